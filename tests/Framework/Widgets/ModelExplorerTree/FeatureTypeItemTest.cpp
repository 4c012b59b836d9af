/*
 * Checks a feature type item's starting states and the row of cells it builds. The row test sets
 * all states on the item first, lets createRow() fill the list and hands it to a parent item, then
 * compares cell kinds and check marks. Its cases vary whether the item is a layer and whether the
 * model can be edited.
 */
#include "Framework/Widgets/ModelExplorerTree/ModelExplorerItemsTestSupport.h"
#include "common/TestSupport.h"

#include <Framework/Widgets/ModelExplorerTree/FeatureTypeItem.h>

#include <gtest/gtest.h>

using kvon::AModelExplorerItem;
using kvon::FeatureTypeItem;

namespace {

// Items carry icons, which need a GUI application.
class FeatureTypeItemTest : public ::testing::Test {
protected:
    void SetUp() override { oriv::test::app(); }
};

TEST_F(FeatureTypeItemTest, IsShownAtAdaptiveDetailWithTheTypeItWasGiven)
{
    // 0x4000 is a bit that 1001 does not use, so the type becomes 17385; type() must return it
    // whole, with the extra bit still in place.
    FeatureTypeItem item("Road", 1001 | 0x4000, QString());
    EXPECT_EQ(item.type(), 1001 | 0x4000);
    EXPECT_EQ(item.data(AModelExplorerItem::VisibleRole), QVariant(true));
    EXPECT_EQ(item.data(AModelExplorerItem::LodRole), QVariant(true));
}

TEST_F(FeatureTypeItemTest, CreateRowFollowsLayerRoleAndTheEditingCheck)
{
    using namespace kvon::mxtest;
    struct Case {
        bool layer;
        bool editable;
        // Expected kinds of the cells in columns 1 to 5; column 0 is the item itself.
        std::vector<int> flags;
        Qt::CheckState selectability;
    };
    // Selectable, hidden, maximum detail, highlighted.
    const Case cases[] = {
        {false, true, {CheckCell, CheckCell, CheckCell, CheckCell, EmptyCell}, Qt::Checked},
        {true, true, {EmptyCell, EmptyCell, CheckCell, CheckCell, EmptyCell}, Qt::Checked},
        // A read-only model shows every class locked, selectable or not.
        {false, false, {CheckCell, CheckCell, LockedSelectabilityCell, CheckCell, EmptyCell}, Qt::Unchecked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "layer " << c.layer << " editable " << c.editable);
        ModelEditingScope scope(c.editable);
        QStandardItem root;
        // A plain pointer, because the item goes into its own row and root deletes it with the
        // other cells.
        auto* item = new FeatureTypeItem("Road", 1001, QString());
        item->setData(c.layer, AModelExplorerItem::LayerRole);
        item->setData(true, AModelExplorerItem::SelectableRole);
        item->setData(false, AModelExplorerItem::VisibleRole);
        item->setData(false, AModelExplorerItem::LodRole);
        item->setData(true, AModelExplorerItem::HighlightedRole);

        QList<QStandardItem*> row;
        item->createRow(row);
        root.appendRow(row);

        ASSERT_EQ(row.size(), 6);
        EXPECT_EQ(row[0], item);
        EXPECT_EQ(cellFlags(row), c.flags);
        // A layer has empty cells in these two columns, so there is no check mark to compare.
        if (!c.layer) {
            EXPECT_EQ(row[1]->checkState(), Qt::Unchecked);
            EXPECT_EQ(row[2]->checkState(), Qt::Unchecked);
        }
        // SelectableRole is true in all three cases; the read-only one still expects an unchecked
        // cell.
        EXPECT_EQ(row[3]->checkState(), c.selectability);
        EXPECT_EQ(row[4]->checkState(), Qt::Checked);
        EXPECT_EQ(root.child(0, 0), item);
        EXPECT_EQ(root.columnCount(), 6);
    }
}

} // namespace
