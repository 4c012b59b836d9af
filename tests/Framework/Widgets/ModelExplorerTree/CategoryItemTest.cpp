/*
 * Checks which of its states a category item answers from its children and which from itself, and
 * what cells its row gets. The outcome depends on two roles that mark a category as a layer or a
 * class layer, and the helpers build each kind and attach child rows with chosen states. The tests
 * mostly give parent and child opposite values, so an answer reveals where it came from. The last
 * test runs the kinds through createRow() under an editing scope.
 */
#include "Framework/Widgets/ModelExplorerTree/ModelExplorerItemsTestSupport.h"
#include "common/TestSupport.h"

#include <Framework/Widgets/ModelExplorerTree/CategoryItem.h>
#include <Framework/Widgets/ModelExplorerTree/FeatureTypeItem.h>

#include <gtest/gtest.h>

#include <memory>

using kvon::AModelExplorerItem;
using kvon::CategoryItem;
using kvon::FeatureTypeItem;

namespace {

// The kinds differ in their roles only: Plain has neither role set to true, Layer has LayerRole,
// and ClassLayer has both LayerRole and ClassLayerRole.
enum class CategoryKind { Plain, Layer, ClassLayer };

std::unique_ptr<CategoryItem> makeCategory(CategoryKind kind)
{
    auto category = std::make_unique<CategoryItem>("Transportation", "Verkehr", QString());
    category->setData(kind != CategoryKind::Plain, AModelExplorerItem::LayerRole);
    category->setData(kind == CategoryKind::ClassLayer, AModelExplorerItem::ClassLayerRole);
    return category;
}

// Appends a feature row with the given states to `category`.
void addFeature(CategoryItem& category, bool selectable, bool visible, bool lod)
{
    auto* feature = new FeatureTypeItem("Road", 1001, QString());
    // The states are set before createRow(), which builds the check cells from them.
    feature->setData(selectable, AModelExplorerItem::SelectableRole);
    feature->setData(visible, AModelExplorerItem::VisibleRole);
    feature->setData(lod, AModelExplorerItem::LodRole);
    QList<QStandardItem*> row;
    feature->createRow(row);
    // The category takes ownership of the whole row, the feature itself included, so nothing is
    // deleted here.
    category.appendRow(row);
}

struct StateAnswer {
    bool selectable, visible, lod;
};

StateAnswer statesOf(const CategoryItem& category)
{
    return {category.data(AModelExplorerItem::SelectableRole).toBool(),
            category.data(AModelExplorerItem::VisibleRole).toBool(),
            category.data(AModelExplorerItem::LodRole).toBool()};
}

// Items carry icons, which need a GUI application.
class CategoryItemTest : public ::testing::Test {
protected:
    void SetUp() override { oriv::test::app(); }
};

TEST_F(CategoryItemTest, KeepsItsUntranslatedNameBesideTheShownText)
{
    CategoryItem category("Transportation", "Verkehr", QString());
    EXPECT_EQ(category.categoryName(), "Transportation");
    EXPECT_EQ(category.text(), "Verkehr");
    EXPECT_EQ(category.type(), 1008);
}

TEST_F(CategoryItemTest, WithoutChildrenAnswersTrueForTheAggregatedRoles)
{
    // With a read-only model a feature would start unselectable; the category still answers true,
    // so its answer does not come from the editing state.
    kvon::mxtest::ModelEditingScope readOnly(false);
    const auto plain = makeCategory(CategoryKind::Plain);
    plain->setData(false, AModelExplorerItem::VisibleRole); // hidden by the aggregate
    const StateAnswer answer = statesOf(*plain);
    EXPECT_TRUE(answer.selectable);
    EXPECT_TRUE(answer.visible);
    EXPECT_TRUE(answer.lod);
    EXPECT_EQ(plain->data(AModelExplorerItem::SelectableRole).type(), QVariant::Bool);

    // A layer category keeps its own visibility and level of detail.
    const auto layer = makeCategory(CategoryKind::Layer);
    EXPECT_TRUE(layer->data(AModelExplorerItem::SelectableRole).toBool());
    // Nothing was stored and a layer does not aggregate this role, so the answer is an invalid
    // variant, not the true of a plain category.
    EXPECT_FALSE(layer->data(AModelExplorerItem::VisibleRole).isValid());
}

TEST_F(CategoryItemTest, PlainCategoryIsFalseAsSoonAsOneChildIs)
{
    const auto category = makeCategory(CategoryKind::Plain);
    // The answers are a logical AND over the children: selectable is true, false, true and gives
    // false; visible is true three times and gives true; detail is true, true, false and gives
    // false.
    addFeature(*category, true, true, true);
    addFeature(*category, false, true, true);
    addFeature(*category, true, true, false);
    const StateAnswer answer = statesOf(*category);
    EXPECT_FALSE(answer.selectable);
    EXPECT_TRUE(answer.visible);
    EXPECT_FALSE(answer.lod);

    // Other roles are its own.
    category->setData(true, AModelExplorerItem::HighlightedRole);
    EXPECT_TRUE(category->data(AModelExplorerItem::HighlightedRole).toBool());
}

TEST_F(CategoryItemTest, LayerCategoryAggregatesOnlySelectability)
{
    const auto layer = makeCategory(CategoryKind::Layer);
    // Visibility and detail are the opposite of the child's, so false and true below can only be
    // the layer's own. Selectability is not set here and comes out false because of the child.
    layer->setData(false, AModelExplorerItem::VisibleRole);
    layer->setData(true, AModelExplorerItem::LodRole);
    addFeature(*layer, false, true, false);
    const StateAnswer answer = statesOf(*layer);
    EXPECT_FALSE(answer.selectable);
    EXPECT_FALSE(answer.visible);
    EXPECT_TRUE(answer.lod);
}

TEST_F(CategoryItemTest, ClassLayerAnswersItsOwnStateWhateverItsChildrenSay)
{
    const auto classLayer = makeCategory(CategoryKind::ClassLayer);
    // All three states contradict the child's, selectability included, which a mere layer would
    // take from its children.
    classLayer->setData(true, AModelExplorerItem::SelectableRole);
    classLayer->setData(false, AModelExplorerItem::VisibleRole);
    classLayer->setData(true, AModelExplorerItem::LodRole);
    addFeature(*classLayer, false, true, false);
    const StateAnswer answer = statesOf(*classLayer);
    EXPECT_TRUE(answer.selectable);
    EXPECT_FALSE(answer.visible);
    EXPECT_TRUE(answer.lod);
}

TEST_F(CategoryItemTest, CreateRowBuildsTheCellsOfEachKind)
{
    using namespace kvon::mxtest;
    struct Case {
        CategoryKind kind;
        bool editable;
        // The five cells after the item itself, in column order: visibility, level of detail,
        // selectability, highlighting and a last one that stays empty.
        std::vector<int> flags;
    };
    const Case cases[] = {
        {CategoryKind::Plain, true, {EmptyCell, EmptyCell, EmptyCell, EmptyCell, EmptyCell}},
        {CategoryKind::Layer, true, {CheckCell, CheckCell, EmptyCell, EmptyCell, EmptyCell}},
        {CategoryKind::ClassLayer, true, {CheckCell, EmptyCell, CheckCell, EmptyCell, EmptyCell}},
        {CategoryKind::ClassLayer, false, {CheckCell, EmptyCell, LockedSelectabilityCell, EmptyCell, EmptyCell}},
    };
    for (const Case& c : cases) {
        // The trace number joins kind and editing state: a plain editable category is 1, a layer
        // 11, a class layer 21, or 20 when read-only.
        SCOPED_TRACE(int(c.kind) * 10 + c.editable);
        ModelEditingScope scope(c.editable);
        // Takes over the row below and deletes its cells at the end of each pass.
        QStandardItem root;
        auto category = makeCategory(c.kind);
        category->setData(false, AModelExplorerItem::VisibleRole);
        category->setData(true, AModelExplorerItem::LodRole);
        category->setData(true, AModelExplorerItem::SelectableRole);
        // Kept for the comparison below, since release() leaves the smart pointer empty.
        CategoryItem* item = category.get();

        // Starts with a stray null entry; if createRow() only appended, the row would have seven
        // entries and not six.
        QList<QStandardItem*> row{nullptr}; // emptied first
        // The item becomes the first cell of its own row, so the smart pointer has to give it up
        // or it would be deleted twice.
        category.release()->createRow(row);
        root.appendRow(row);

        ASSERT_EQ(row.size(), 6);
        EXPECT_EQ(row[0], item);
        EXPECT_EQ(cellFlags(row), c.flags);
        if (c.kind != CategoryKind::Plain) {
            EXPECT_EQ(row[1]->checkState(), Qt::Unchecked);
        }
        if (c.kind == CategoryKind::Layer) {
            EXPECT_EQ(row[2]->checkState(), Qt::Checked);
        }
        if (c.kind == CategoryKind::ClassLayer) {
            // SelectableRole is true in both cases, yet the locked cell of a read-only model shows
            // no check mark.
            EXPECT_EQ(row[3]->checkState(), c.editable ? Qt::Checked : Qt::Unchecked);
        }
    }
}

} // namespace
