// The surface layer tree: its moves, the show / hide context menu and its
// size, over the rows of a real model.

#include "SurfaceLayerFixture.h"

#include <Studio/Visibility/GSVTreeView.h>

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QSignalSpy>

namespace {

using kvon::GSVModel;
using kvon::GSVTreeView;
using surfacelayertest::box;
using surfacelayertest::rowTexts;

// Runs the tree's own commands on a GSVModel built over a real model, without the dialog around
// it. A test binds a model, selects rows of one group, calls a move or show / hide, and reads the
// order back from the rows. Commands act on the current selection, and a move takes the selection
// with it, so several calls can follow one another without selecting again. None of this is
// committed: the changes stay in the rows.
class GSVTreeViewTest : public surfacelayertest::SurfaceLayerFixture {
protected:
    // The model is set before initialize is called, so the tree is set up with its rows already
    // there.
    void bind(kvon::KvonModel* source)
    {
        rows = std::make_unique<GSVModel>(source);
        tree = std::make_unique<GSVTreeView>();
        tree->setGSVModel(rows.get());
        tree->initialize();
    }
    void TearDown() override
    {
        // The tree refers to the rows without owning them, so it goes first. Both go before the
        // base fixture.
        tree.reset();
        rows.reset();
        SurfaceLayerFixture::TearDown();
    }

    // Selects rows of one group and makes the first number given the current row.
    void select(int groupNumber, const std::vector<int>& rowNumbers)
    {
        tree->selectionModel()->clearSelection();
        const QModelIndex group = rows->groupIndex(groupNumber);
        for (int r : rowNumbers)
            tree->selectionModel()->select(rows->index(r, 0, group),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // NoUpdate moves the current index without touching the selection, which would otherwise
        // shrink to one row when several are selected.
        if (!rowNumbers.empty())
            tree->selectionModel()->setCurrentIndex(rows->index(rowNumbers.front(), 0, group),
                                                    QItemSelectionModel::NoUpdate);
    }
    QStringList selectedTexts() const
    {
        QModelIndexList selected = tree->selectionModel()->selectedRows(0);
        // The selection model promises no order for its rows. Sorting by row number is enough
        // because a test's selection stays within one group.
        std::sort(selected.begin(), selected.end(),
                  [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
        QStringList texts;
        for (const QModelIndex& index : selected)
            texts << index.data().toString();
        return texts;
    }
    QStringList texts(int groupNumber) const { return rowTexts(*rows, rows->groupIndex(groupNumber)); }
    // Sends a right click to the viewport, where a scroll area receives its mouse input, and tells
    // whether the menu came up. The menu is hidden again so that the next call starts from a
    // closed one.
    bool menuOpensOnRightClick()
    {
        QMenu* menu = tree->findChild<QMenu*>();
        EXPECT_NE(menu, nullptr);
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), tree->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(tree->viewport(), &event);
        const bool open = menu && menu->isVisible();
        if (menu)
            menu->hide();
        return open;
    }

    std::unique_ptr<GSVModel> rows;
    std::unique_ptr<GSVTreeView> tree;
};

TEST_F(GSVTreeViewTest, WithoutAModelTheTreeHasNoSizeAndNoMenu)
{
    tree = std::make_unique<GSVTreeView>();
    EXPECT_EQ(tree->sizeHint(), QSize(0, 0));
    EXPECT_FALSE(menuOpensOnRightClick());

    bind(openLayeredModel().get());
    // Row heights vary with style and font, so the height is only compared with a low bound.
    EXPECT_GT(tree->sizeHint().height(), 4 * 5) << "four groups and their rows";
    EXPECT_FALSE(menuOpensOnRightClick()) << "nothing selected";
    select(2, {2});
    EXPECT_TRUE(menuOpensOnRightClick());
}

TEST_F(GSVTreeViewTest, HidingASelectedGroupUnchecksAllOfItsEntries)
{
    auto model = openLayeredModel();
    bind(model.get());
    // Selects the group row itself, which the select helper cannot do because it takes child rows.
    tree->selectionModel()->select(rows->groupIndex(2), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Here hide and show are commands on the selected entries: they set the check boxes, not the
    // visibility of the widget.
    tree->hide();

    const QModelIndex imagery = rows->groupIndex(2);
    for (int r = 0; r < rows->rowCount(imagery); ++r) {
        EXPECT_EQ(rows->index(r, 1, imagery).data(Qt::CheckStateRole).toInt(), Qt::Unchecked) << r;
        EXPECT_FALSE(rows->index(r, 0, imagery).data(GSVModel::VisibleRole).toBool()) << r;
    }
    EXPECT_EQ(rows->index(0, 1, rows->groupIndex(1)).data(Qt::CheckStateRole).toInt(), Qt::Checked)
        << "other groups stay";
    EXPECT_TRUE(rows->isDirty());

    // With a single entry selected, show brings back just that one: Aerial B is checked and Aerial
    // A stays hidden.
    select(2, {3});
    tree->show();
    EXPECT_EQ(rows->index(3, 1, imagery).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(rows->index(2, 1, imagery).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
}

TEST_F(GSVTreeViewTest, MoveBeginAndEndStopAtTheSketchedRowsAndTheGroupEnd)
{
    bind(openLayeredModel().get());
    const QStringList original = texts(2);
    ASSERT_EQ(original, QStringList({"Sketched Coverage", "Sketched Land Area", "Aerial A", "Aerial B", "Aerial C"}));

    select(2, {2}); // already first below the sketched rows
    tree->moveBegin();
    EXPECT_EQ(texts(2), original);
    EXPECT_FALSE(rows->isDirty());

    select(2, {4});
    tree->moveBegin();
    EXPECT_EQ(texts(2), QStringList({"Sketched Coverage", "Sketched Land Area", "Aerial C", "Aerial A", "Aerial B"}));
    EXPECT_EQ(selectedTexts(), QStringList({"Aerial C"}));
    EXPECT_EQ(tree->currentIndex().data().toString(), "Aerial C");

    // Works on the row just moved, since the selection followed it from 4 to 2. Moving it to the
    // end restores the original order.
    tree->moveEnd();
    EXPECT_EQ(texts(2), original);
    EXPECT_EQ(selectedTexts(), QStringList({"Aerial C"}));
    tree->moveEnd(); // the last row stays
    EXPECT_EQ(texts(2), original);

    select(2, {0});
    tree->moveEnd(); // sketched rows keep their place
    EXPECT_EQ(texts(2), original);
}

TEST_F(GSVTreeViewTest, BlocksMoveOneStepAndKeepTheirSelection)
{
    auto model = openLayeredModel(false);
    content->addClass(L"Terrain", kvon::ClassType_TerrainSurface);
    // Priorities run from 4 down to 1, so T1 is listed first and T4 last.
    for (int i = 1; i <= 4; ++i)
        content->addSource(QStringLiteral("T%1").arg(i).toStdWString(), L"Terrain", 5 - i, box(0, 0, 1, 1));
    bind(model.get());
    ASSERT_EQ(texts(1), QStringList({"T1", "T2", "T3", "T4"}));

    select(1, {2, 3});
    tree->moveUp();
    // The block keeps its inner order and trades places with the row above: T2 drops from position
    // 1 to 3.
    EXPECT_EQ(texts(1), QStringList({"T1", "T3", "T4", "T2"}));
    EXPECT_EQ(selectedTexts(), QStringList({"T3", "T4"}));
    EXPECT_EQ(tree->currentIndex().data().toString(), "T3");

    tree->moveDown();
    EXPECT_EQ(texts(1), QStringList({"T1", "T2", "T3", "T4"}));
    EXPECT_EQ(selectedTexts(), QStringList({"T3", "T4"}));
    tree->moveDown(); // the block's last row is the group's last
    EXPECT_EQ(texts(1), QStringList({"T1", "T2", "T3", "T4"}));

    select(1, {0});
    tree->moveUp();
    EXPECT_EQ(texts(1), QStringList({"T1", "T2", "T3", "T4"}));
    // A target outside the group leaves that row where it is.
    tree->moveRows({rows->index(0, 0, rows->groupIndex(1)), rows->index(3, 0, rows->groupIndex(1))}, -1);
    // Row 0 would go to -1 and stays, while row 3 still goes to 2, so T4 and T3 change places. One
    // blocked row does not cancel the whole call.
    EXPECT_EQ(texts(1), QStringList({"T1", "T2", "T4", "T3"}));
}

TEST_F(GSVTreeViewTest, RoadsAndRailwaysAreNeverReordered)
{
    bind(openLayeredModel().get());
    const QStringList original = texts(5);
    ASSERT_EQ(original, QStringList({"Sketched Road", "Rail import", "Road import"}));
    // The single rows have room to move and would do so in another group: row 2 could go up to 1,
    // and row 1 down to 2. It is the group that forbids it.
    const struct {
        const char* name;
        void (GSVTreeView::*move)();
        std::vector<int> selection;
    } cases[] = {
        {"begin", &GSVTreeView::moveBegin, {2}}, {"end", &GSVTreeView::moveEnd, {1}},
        {"up", &GSVTreeView::moveUp, {2}},       {"down", &GSVTreeView::moveDown, {1}},
        {"up both", &GSVTreeView::moveUp, {1, 2}},
    };
    for (const auto& c : cases) {
        select(5, c.selection);
        (tree.get()->*c.move)();
        EXPECT_EQ(texts(5), original) << c.name;
    }
    EXPECT_FALSE(rows->isDirty());
}

} // namespace
