/*
 * Builds small trees of subset items under one feature item in a standard item model and checks
 * what the subsets answer. Layer, visibility, LOD and selectability come from the feature at the
 * top of the parent chain, while colour and highlighting are the subset's own. The same chain
 * supplies the joined filter path and the path of ids, so a subset must hang under its parent
 * before these are asked for. Cloning is checked last: a copy gets new ids and GUIDs down the
 * tree, and its own id depends on the siblings of its source.
 */
#include "Framework/Widgets/ModelExplorerTree/ModelExplorerItemsTestSupport.h"
#include "common/TestSupport.h"

#include <Framework/Widgets/ModelExplorerTree/FeatureTypeItem.h>
#include <Framework/Widgets/ModelExplorerTree/SubTypeItem.h>

#include <gtest/gtest.h>

#include <QColor>
#include <QRegularExpression>
#include <QStandardItemModel>

#include <memory>

using kvon::AModelExplorerItem;
using kvon::FeatureTypeItem;
using kvon::SubTypeItem;

namespace {

// A model holding one feature item "Road" of class "ROAD"; subsets hang below.
class SubTypeItemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        oriv::test::app(); // items carry icons
        feature = new FeatureTypeItem("Road", 1001, QString());
        feature->setData("ROAD", AModelExplorerItem::ClassNameRole);
        // The row list starts with the item itself, followed by its cells. Once appended, the
        // model owns them all, and `feature` is only a borrowed pointer for the tests.
        QList<QStandardItem*> row;
        feature->createRow(row);
        model.appendRow(row);
    }

    // A new subset with the given Id as the last row under `parent`.
    static SubTypeItem* addSubset(QStandardItem* parent, const QString& filter, quint64 id,
                                  const QString& name = "Subset")
    {
        // Ownership passes to `parent` with appendRow, so callers must not delete the returned
        // subset. Its id is set by hand here, which lets a test leave gaps or repeat ids on
        // different levels.
        auto* subset = new SubTypeItem(name, filter, QString());
        subset->setData(id, AModelExplorerItem::IdRole);
        subset->setData("ROAD", AModelExplorerItem::ClassNameRole);
        QList<QStandardItem*> row;
        subset->createRow(row);
        parent->appendRow(row);
        return subset;
    }

    static bool isGuid(const QVariant& value)
    {
        // Accepts only lower-case hex digits in groups of 8-4-4-4-12, without braces. Placeholders
        // such as "{guid}" or "b-guid" fail the match, so a clone that merely copied its source's
        // GUID would be noticed.
        static const QRegularExpression guid("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$");
        return guid.match(value.toString()).hasMatch();
    }

    QStandardItemModel model;
    FeatureTypeItem* feature = nullptr;
};

TEST_F(SubTypeItemTest, AnswersTheFeatureClassStateFromAboveAndItsOwnHighlighting)
{
    // The feature gets values opposite to those stored in the subsets below, so each answer shows
    // which item it came from.
    feature->setData(false, AModelExplorerItem::SelectableRole);
    feature->setData(false, AModelExplorerItem::VisibleRole);
    feature->setData(false, AModelExplorerItem::LodRole);
    feature->setData(true, AModelExplorerItem::LayerRole);
    SubTypeItem* top = addSubset(feature, "A", 1);
    // Two levels below the feature, so the lookup has to pass through `top`, whose own selectable
    // value of true must not stop it.
    SubTypeItem* nested = addSubset(top, "B", 1);
    top->setData(true, AModelExplorerItem::SelectableRole); // not consulted
    nested->setData(true, AModelExplorerItem::VisibleRole);
    nested->setData(QColor(Qt::red), AModelExplorerItem::ColorRole);
    nested->setData(true, AModelExplorerItem::HighlightedRole);

    EXPECT_EQ(nested->data(AModelExplorerItem::SelectableRole), QVariant(false));
    EXPECT_EQ(nested->data(AModelExplorerItem::VisibleRole), QVariant(false));
    EXPECT_EQ(nested->data(AModelExplorerItem::LodRole), QVariant(false));
    EXPECT_EQ(nested->data(AModelExplorerItem::LayerRole), QVariant(true));
    EXPECT_EQ(nested->data(AModelExplorerItem::ColorRole), QVariant(QColor(Qt::red)));
    EXPECT_EQ(nested->data(AModelExplorerItem::HighlightedRole), QVariant(true));
    // Highlighting does not spread upwards: the nested subset is highlighted and its parent still
    // answers false.
    EXPECT_EQ(top->data(AModelExplorerItem::HighlightedRole), QVariant(false));
    EXPECT_EQ(nested->data(AModelExplorerItem::ItemTypeRole), QVariant(1006));

    // Through the model as views read it, and following a later change.
    feature->setData(true, AModelExplorerItem::VisibleRole);
    EXPECT_EQ(model.data(nested->index(), AModelExplorerItem::VisibleRole), QVariant(true));
}

TEST_F(SubTypeItemTest, WithoutParentAnswersItsOwnState)
{
    // Lives on the stack and is never given to a model, which would otherwise try to delete it.
    // With no feature above, the stored value is the answer, and a role that was not set reads as
    // false.
    SubTypeItem loose("Loose", "A", QString());
    loose.setData(true, AModelExplorerItem::VisibleRole);
    EXPECT_EQ(loose.data(AModelExplorerItem::VisibleRole), QVariant(true));
    EXPECT_EQ(loose.data(AModelExplorerItem::LayerRole), QVariant(false));
}

TEST_F(SubTypeItemTest, FilterPathJoinsTheFiltersOnTheWayDown)
{
    SubTypeItem* a = addSubset(feature, "LANES > 2", 1);
    // The pattern contains "%1", which QString::arg would take for a placeholder. Joining the
    // filters has to leave it as it stands.
    SubTypeItem* b = addSubset(a, "NAME LIKE 'A%1'", 1);
    SubTypeItem* c = addSubset(b, "SPEED = 50 OR SPEED = 30", 4);

    EXPECT_EQ(a->fdoExpression(), "LANES > 2");
    EXPECT_EQ(a->fdoExpressionPath(), "LANES > 2"); // no parentheses of its own
    EXPECT_EQ(b->fdoExpression(), "NAME LIKE 'A%1'");
    EXPECT_EQ(b->fdoExpressionPath(), "(LANES > 2) AND (NAME LIKE 'A%1')");
    // Each level brackets the path so far and its own filter, then joins the two with AND. The
    // brackets matter for the last filter: AND binds tighter than OR, so without them SPEED = 30
    // alone would satisfy the whole path.
    EXPECT_EQ(c->fdoExpressionPath(), "((LANES > 2) AND (NAME LIKE 'A%1')) AND (SPEED = 50 OR SPEED = 30)");
    const fdo::Expression parsed = c->fdoFilterPath();
    ASSERT_TRUE(parsed.IsValid());
    // The parsed form drops the brackets that AND does not need and keeps those around the OR.
    EXPECT_EQ(parsed.ToString(), L"\"LANES\" > 2 AND \"NAME\" LIKE 'A%1' AND (\"SPEED\" = 50 OR \"SPEED\" = 30)");

    // A filter that would reach out of its brackets never widens its parent.
    SubTypeItem* escape = addSubset(a, "x = 1) OR (y = 2", 2);
    // Plain joining would give "(LANES > 2) AND (x = 1) OR (y = 2)", which is well formed but also
    // lets through features with y = 2 and too few lanes. The path is therefore invalid, and its
    // text is the subset's filter alone, which does not parse either.
    EXPECT_FALSE(escape->fdoFilterPath().IsValid());
    EXPECT_EQ(escape->fdoExpressionPath(), "x = 1) OR (y = 2");
    EXPECT_FALSE(
        fdo::Expression::FromFilterString(escape->fdoExpressionPath().toStdWString(), nullptr, nullptr).IsValid());
    // A harmless filter does not make the path valid again, because the broken one above is still
    // part of it.
    SubTypeItem* below = addSubset(escape, "z = 3", 1);
    EXPECT_FALSE(below->fdoFilterPath().IsValid()) << "nor the subsets below it";
}

TEST_F(SubTypeItemTest, SubsetPathListsTheIdsFromTheTop)
{
    // Takes the first row, so that the subset with id 3 sits in row 1. A path built from row
    // numbers instead of ids would then differ from "/3".
    addSubset(feature, "A", 1);
    SubTypeItem* three = addSubset(feature, "A", 3);
    SubTypeItem* threeOne = addSubset(three, "B", 1);
    SubTypeItem* deep = addSubset(threeOne, "C", 12);
    EXPECT_EQ(three->subsetPath(), "/3");
    EXPECT_EQ(threeOne->subsetPath(), "/3/1");
    EXPECT_EQ(deep->subsetPath(), "/3/1/12");
}

TEST_F(SubTypeItemTest, CreateRowHasOnlyTheHighlightingCell)
{
    using namespace kvon::mxtest;
    SubTypeItem* subset = addSubset(feature, "A", 1);
    subset->setData(true, AModelExplorerItem::HighlightedRole);
    QList<QStandardItem*> row;
    // The subset already hangs in the model. A second call builds new cells around the same item,
    // so row[0] still belongs to the feature.
    subset->createRow(row);
    ASSERT_EQ(row.size(), 6);
    EXPECT_EQ(row[0], subset);
    // The flags cover columns 1 to 5, leaving out the item itself. Index 3 is therefore column 4,
    // the cell whose check state is read next.
    EXPECT_EQ(cellFlags(row), (std::vector<int>{EmptyCell, EmptyCell, EmptyCell, CheckCell, EmptyCell}));
    EXPECT_EQ(row[4]->checkState(), Qt::Checked);
    // Starts at 1 because the new cells have no owner yet, while column 0 is the subset that the
    // model will delete.
    for (int column = 1; column < row.size(); ++column)
        delete row[column];
}

TEST_F(SubTypeItemTest, CloneIsANewUnhighlightedSubsetWithAFreeIdBesideTheSource)
{
    // The siblings have ids 1, 5 and 2. The free id is one above the highest, 5 + 1 = 6, and
    // neither the gap at 3 nor the source's own id plus one.
    addSubset(feature, "A", 1);
    addSubset(feature, "A", 5);
    SubTypeItem* source = addSubset(feature, "LANES > 2", 2, "Wide roads");
    source->setData(QColor(10, 20, 30, 40), AModelExplorerItem::ColorRole);
    source->setData("proposal-7", AModelExplorerItem::ProposalNameRole);
    source->setData("{guid}", AModelExplorerItem::GuidRole);
    source->setData(true, AModelExplorerItem::HighlightedRole);
    source->setData("https://example.org", AModelExplorerItem::LinkRole);
    source->setData("Tip", Qt::ToolTipRole);
    // The source stores true but shows false, the feature's value. The parentless copy answers
    // from its own store, so the clone must have written down the shown value.
    source->setData(true, AModelExplorerItem::SelectableRole);
    feature->setData(false, AModelExplorerItem::SelectableRole);

    std::unique_ptr<SubTypeItem> copy(source->clone());
    EXPECT_EQ(copy->type(), 1006);
    EXPECT_EQ(copy->text(), "Wide roads");
    EXPECT_EQ(copy->fdoExpression(), "LANES > 2");
    EXPECT_EQ(copy->iconPath(), source->iconPath());
    EXPECT_EQ(copy->flags(), source->flags());
    EXPECT_EQ(copy->data(AModelExplorerItem::ClassNameRole), QVariant("ROAD"));
    EXPECT_EQ(copy->data(AModelExplorerItem::ColorRole), QVariant(QColor(10, 20, 30, 40)));
    EXPECT_EQ(copy->data(AModelExplorerItem::ProposalNameRole), QVariant("proposal-7"));
    EXPECT_EQ(copy->data(Qt::ToolTipRole), QVariant("Tip"));
    // The state the source showed (its feature's) goes with it.
    EXPECT_EQ(copy->data(AModelExplorerItem::SelectableRole), QVariant(false));
    EXPECT_EQ(copy->data(AModelExplorerItem::HighlightedRole), QVariant(false));
    // The link stays behind: the role is not even set on the copy.
    EXPECT_FALSE(copy->data(AModelExplorerItem::LinkRole).isValid());

    EXPECT_EQ(copy->data(AModelExplorerItem::IdRole).toULongLong(), 6u);
    EXPECT_TRUE(isGuid(copy->data(AModelExplorerItem::GuidRole)));
    // Cloning the same source twice must still give two different GUIDs.
    std::unique_ptr<SubTypeItem> second(source->clone());
    EXPECT_NE(second->data(AModelExplorerItem::GuidRole), copy->data(AModelExplorerItem::GuidRole));
}

TEST_F(SubTypeItemTest, CloneCopiesNestedSubsetsWithNewIdentities)
{
    // The nested ids 4, 7 and 9 are chosen so that none of them equals the id its copy should get.
    SubTypeItem* source = addSubset(feature, "A", 1);
    SubTypeItem* b = addSubset(source, "B", 4);
    addSubset(b, "D", 9);
    SubTypeItem* c = addSubset(source, "C", 7);
    b->setData("b-guid", AModelExplorerItem::GuidRole);
    c->setData("c-guid", AModelExplorerItem::GuidRole);
    c->setData(true, AModelExplorerItem::HighlightedRole);

    // Held as a plain pointer because the feature takes ownership when the row is appended below.
    SubTypeItem* copy = source->clone();
    // Put where the explorer puts a copy: beside the source.
    QList<QStandardItem*> row;
    copy->createRow(row);
    feature->appendRow(row);

    // The source, with id 1, was the feature's only subset when it was cloned, so the copy gets 2.
    EXPECT_EQ(copy->data(AModelExplorerItem::IdRole).toULongLong(), 2u);
    ASSERT_EQ(copy->rowCount(), 2);
    EXPECT_EQ(copy->columnCount(), 6);
    auto* copyB = dynamic_cast<SubTypeItem*>(copy->child(0, 0));
    auto* copyC = dynamic_cast<SubTypeItem*>(copy->child(1, 0));
    ASSERT_TRUE(copyB && copyC);
    EXPECT_EQ(copyB->text(), "Subset");
    EXPECT_EQ(copyB->fdoExpression(), "B");
    // Nested copies are numbered afresh from 1 within their own parent: B goes from 4 to 1 and C
    // from 7 to 2, keeping their order.
    EXPECT_EQ(copyB->data(AModelExplorerItem::IdRole).toULongLong(), 1u);
    EXPECT_EQ(copyC->data(AModelExplorerItem::IdRole).toULongLong(), 2u);
    EXPECT_TRUE(isGuid(copyB->data(AModelExplorerItem::GuidRole)));
    EXPECT_TRUE(isGuid(copyC->data(AModelExplorerItem::GuidRole)));
    EXPECT_NE(copyB->data(AModelExplorerItem::GuidRole), copyC->data(AModelExplorerItem::GuidRole));
    EXPECT_EQ(copyC->data(AModelExplorerItem::HighlightedRole), QVariant(false));
    // Each nested copy has its full row, so the explorer can show it.
    EXPECT_NE(copy->child(1, 4), nullptr);
    EXPECT_EQ(copy->child(1, 4)->flags(), Qt::ItemFlags(kvon::mxtest::CheckCell));

    ASSERT_EQ(copyB->rowCount(), 1);
    auto* copyD = dynamic_cast<SubTypeItem*>(copyB->child(0, 0));
    ASSERT_NE(copyD, nullptr);
    EXPECT_EQ(copyD->data(AModelExplorerItem::IdRole).toULongLong(), 1u);
    // Reads as copy 2, its first child 1 and that child's first child 1. It only works because the
    // copy was hung under the feature before.
    EXPECT_EQ(copyD->subsetPath(), "/2/1/1");
    EXPECT_EQ(copyD->fdoExpression(), "D");
    EXPECT_EQ(dynamic_cast<SubTypeItem*>(copyD->parent()), copyB) << "the copy keeps its chain of filters";

    // The source is untouched.
    EXPECT_EQ(b->data(AModelExplorerItem::IdRole).toULongLong(), 4u);
    EXPECT_EQ(source->rowCount(), 2);
}

TEST_F(SubTypeItemTest, CloneWithoutParentTakesTheNextIdAfterItsOwn)
{
    // With no siblings to look at, the source's own id is the highest known one: 3 gives 4. An
    // item whose id was never set counts as 0, so its copy gets 1.
    SubTypeItem loose("Loose", "A", QString());
    loose.setData(quint64(3), AModelExplorerItem::IdRole);
    std::unique_ptr<SubTypeItem> copy(loose.clone());
    EXPECT_EQ(copy->data(AModelExplorerItem::IdRole).toULongLong(), 4u);

    SubTypeItem fresh("Fresh", "A", QString());
    std::unique_ptr<SubTypeItem> freshCopy(fresh.clone());
    EXPECT_EQ(freshCopy->data(AModelExplorerItem::IdRole).toULongLong(), 1u);
}

} // namespace
