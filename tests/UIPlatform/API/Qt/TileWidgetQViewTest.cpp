#include <UIPlatform/API/Qt/TileWidgetQView.h>

#include <common/TestSupport.h>

#include <QApplication>
#include <QScrollBar>
#include <QWidget>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

using kvon::uiplatform::qt::TileWidgetQView;

namespace {

// A view 300 x 200 with tiles 90 x 90 and spacing 10 (pitch 100): three
// columns, two rows in view.
class TileWidgetQViewTest : public ::testing::Test {
protected:
    TileWidgetQViewTest()
        : holder((oriv::test::app(), std::make_unique<TileWidgetQView>(nullptr, QSize(90, 90), 10,
                                                                        TileWidgetQView::FlushTilesToBorders)))
        , view(*holder)
    {
        view.setFrameShape(QFrame::NoFrame);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.resize(300, 200);
        view.setTileDelegate([this](int index, int place, int count) -> QWidget* {
            asked.push_back(index);
            lastCount = count;
            if (index == nullIndex)
                return nullptr;
            QWidget*& tile = tiles[index];
            if (!tile)
                tile = new QWidget(view.getContentsQWidget());
            (void)place;
            return tile;
        });
        view.show();
        QApplication::processEvents();
    }

    std::unique_ptr<TileWidgetQView> holder;
    TileWidgetQView& view;
    std::map<int, QWidget*> tiles;
    std::vector<int> asked;
    int lastCount = 0;
    int nullIndex = -1;
};

TEST_F(TileWidgetQViewTest, AsksOnlyForTheTilesInViewAndPlacesThemInRows)
{
    EXPECT_EQ(view.viewColumns(), 3);
    EXPECT_EQ(view.viewRows(), 2);
    asked.clear();
    view.dataChanged(20);
    // Three columns times (rows in view + 1).
    EXPECT_EQ(asked, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(lastCount, 9);
    EXPECT_EQ(view.totalRows(), 7);
    EXPECT_EQ(tiles[0]->geometry(), QRect(0, 0, 90, 90));
    EXPECT_EQ(tiles[4]->geometry(), QRect(105, 100, 90, 90)) << "the gap flushes the tiles to the borders";
    EXPECT_EQ(view.verticalScrollBar()->maximum(), 7 * 100 - 10 - 200);

    // Scrolling past a row boundary asks from the new first row.
    asked.clear();
    view.verticalScrollBar()->setValue(250);
    EXPECT_EQ(view.firstVisibleRow(), 2);
    EXPECT_EQ(view.topLeftIndex(), 6);
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.front(), 6);
}

TEST_F(TileWidgetQViewTest, ANewCountScrollsToTheTopAndHidesWhatIsNotAskedFor)
{
    view.dataChanged(20);
    view.verticalScrollBar()->setValue(300);
    view.dataChanged(20);
    EXPECT_EQ(view.verticalScrollBar()->value(), 300) << "the same count keeps the place";
    view.dataChanged(2);
    EXPECT_EQ(view.verticalScrollBar()->value(), 0);
    EXPECT_TRUE(tiles[0]->isVisible());
    EXPECT_TRUE(tiles[1]->isVisible());
    EXPECT_FALSE(tiles[2]->isVisible()) << "beyond the count";

    nullIndex = 1;
    view.dataChanged(3);
    EXPECT_FALSE(tiles[1]->isVisible()) << "a null answer leaves the place empty";
}

} // namespace
