#include <UIPlatform/API/Qt/DragHandleQWidget.h>
#include <UIPlatform/API/Qt/QFlowLayout.h>
#include <UIPlatform/API/Qt/TileWidgetQView.h>

#include <common/TestSupport.h>

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using kvon::uiplatform::qt::DragHandleQWidget;
using kvon::uiplatform::qt::QFlowLayout;
using kvon::uiplatform::qt::TileWidgetQView;

namespace {

TEST(TileWidgetQViewSizesTest, DegenerateTileSizesNeverDivideByZero)
{
    oriv::test::app();
    struct Case {
        QSize tile;
        int spacing;
    };
    // Zero or negative tiles, and pitches of zero or less (tile + spacing).
    const std::vector<Case> cases = {
        {QSize(0, 0), 0}, {QSize(0, 0), 8}, {QSize(-10, -10), 10}, {QSize(-20, -20), 10}, {QSize(90, 0), 0},
        {QSize(0, 90), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tile.width() << "x" << c.tile.height() << " spacing " << c.spacing);
        TileWidgetQView view(nullptr, QSize(90, 90), 10, TileWidgetQView::SpreadSpacingEvenly);
        int asked = 0;
        view.setTileDelegate([&](int, int, int) -> QWidget* {
            ++asked;
            return nullptr;
        });
        view.resize(300, 200);
        view.show();
        view.dataChanged(12);
        view.setTileSize(c.tile);
        view.setSpacing(c.spacing);
        view.setJustification(TileWidgetQView::FlushTilesToBorders);
        view.verticalScrollBar()->setValue(50);
        (void)view.viewColumns();
        (void)view.viewRows();
        (void)view.totalRows();
        (void)view.topLeftIndex();
        view.dataChanged(30);
        QApplication::processEvents();
    }
}

TEST(QFlowLayoutTest, WrapsItemsIntoLinesAndReportsHeightForWidth)
{
    oriv::test::app();
    QWidget host;
    auto* layout = new QFlowLayout(&host, 0, 5, 4);
    std::vector<QWidget*> boxes;
    for (int i = 0; i < 5; ++i) {
        auto* box = new QWidget(&host);
        box->setFixedSize(40, 20);
        layout->addWidget(box);
        boxes.push_back(box);
    }
    EXPECT_EQ(layout->count(), 5);
    EXPECT_EQ(layout->itemAt(5), nullptr);
    EXPECT_EQ(layout->takeAt(-1), nullptr);
    EXPECT_TRUE(layout->hasHeightForWidth());
    // 100 wide: two boxes (40 + 5 + 40) per line, three lines.
    EXPECT_EQ(layout->heightForWidth(100), 3 * 20 + 2 * 4);
    EXPECT_EQ(layout->heightForWidth(1000), 20);
    layout->setGeometry(QRect(0, 0, 100, 200));
    EXPECT_EQ(boxes[1]->geometry(), QRect(45, 0, 40, 20));
    EXPECT_EQ(boxes[2]->geometry(), QRect(0, 24, 40, 20));
    // A first item wider than the room stays on its line.
    EXPECT_EQ(layout->heightForWidth(10), 5 * 20 + 4 * 4);
    EXPECT_EQ(layout->minimumSize(), QSize(40, 20));
}

TEST(DragHandleQWidgetTest, ReportsTheDragAndForgetsABuddyDestroyedElsewhere)
{
    oriv::test::app();
    QWidget window;
    window.resize(200, 100);
    auto* handle = new DragHandleQWidget(&window);
    handle->setGeometry(0, 0, 40, 20);
    std::vector<QPoint> moves;
    int started = 0;
    int finished = 0;
    handle->dragStarted.connect([&] { ++started; });
    handle->dragMoved.connect([&](QPoint step) { moves.push_back(step); });
    handle->dragFinished.connect([&] { ++finished; });
    window.show();

    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(handle->isDragging());
    QMouseEvent move(QEvent::MouseMove, QPointF(12, 9), handle->mapToGlobal(QPoint(12, 9)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &move);
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, QPoint(12, 9));
    EXPECT_EQ(started, 1);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(moves, (std::vector<QPoint>{QPoint(7, 4)}));
    EXPECT_EQ(handle->globalDragPos(), handle->mapToGlobal(QPoint(12, 9)) - QPoint(5, 5));
    EXPECT_FALSE(handle->isDragging());

    // A buddy that its own parent deletes leaves no dangling pointer behind.
    auto* area = new QWidget(&window);
    handle->setHoveringBuddy(area);
    delete area;
    EXPECT_EQ(handle->hoveringBuddy(), nullptr);
    handle->setHoveringBuddy(&window);
    EXPECT_EQ(handle->hoveringBuddy(), &window);

    handle->setFadingDuration(0);
    EXPECT_EQ(handle->getFadingDuration(), 0);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(&window, &enter);
    EXPECT_DOUBLE_EQ(handle->opacity(), 1.0) << "the hover over the buddy brightens the handle";
}

} // namespace
