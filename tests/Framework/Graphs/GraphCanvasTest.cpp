// The graph canvas: named lines and markers of a real Qwt plot, the extent
// of everything drawn, zoom and pan of the visible range, and the input
// hooks through which handlers take mouse presses before the graph pans.

#include <Framework/Graphs/GraphCanvas.h>
#include <Framework/Graphs/GraphWidget.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

using kvon::GraphCanvas;

TEST(GraphCanvas, WithoutAPlotNothingIsDrawnAndNothingFails)
{
    oriv::test::app();
    GraphCanvas canvas;
    EXPECT_FALSE(canvas.initialize(nullptr, 100, 100));
    canvas.setCurve("a", {{0, 0}, {1, 1}});
    canvas.setPoint("p", {1, 1}, Qt::red);
    canvas.zoomToBox(QRectF());
    EXPECT_TRUE(canvas.curveNames().isEmpty());
    EXPECT_TRUE(canvas.bounds().isNull());
    EXPECT_TRUE(canvas.visibleBox().isNull());
}

TEST(GraphCanvas, ExtentsCoverLinesAndMarkersAndZoomAndPanMoveTheVisibleBox)
{
    oriv::test::app();
    kvon::GraphFramework::GraphWidget widget;
    widget.initializeCanvas();
    ASSERT_TRUE(widget.canvas() && widget.canvas()->isInitialized());
    GraphCanvas& canvas = *widget.canvas();
    canvas.setCurve("line", {{0, 10}, {100, 20}}, QColor(1, 117, 57));
    canvas.setPoint("grip", {150, 5}, Qt::red);
    canvas.setLabel("label", {50, 30}, "L=40");
    EXPECT_EQ(canvas.bounds(), QRectF(QPointF(0, 5), QPointF(150, 30)));
    EXPECT_EQ(canvas.markerText("label"), "L=40");

    canvas.zoomToBox(QRectF());
    EXPECT_EQ(canvas.visibleBox(), canvas.bounds());
    canvas.scaleBy(0.5);
    EXPECT_EQ(canvas.visibleBox(), QRectF(QPointF(37.5, 11.25), QPointF(112.5, 23.75)));
    canvas.panBy(10, -1);
    EXPECT_EQ(canvas.visibleBox(), QRectF(QPointF(47.5, 10.25), QPointF(122.5, 22.75)));

    // Replacing keeps one item of a name; removing takes it out of the extent.
    canvas.setPoint("grip", {120, 5}, Qt::red);
    EXPECT_EQ(canvas.markerNames().count("grip"), 1);
    EXPECT_TRUE(canvas.removeMarker("grip"));
    EXPECT_FALSE(canvas.removeMarker("grip"));
    EXPECT_EQ(canvas.bounds(), QRectF(QPointF(0, 10), QPointF(100, 30)));
    canvas.clear();
    EXPECT_TRUE(canvas.bounds().isNull());
    const QRectF kept = canvas.visibleBox();
    canvas.zoomToBox(QRectF());
    EXPECT_EQ(canvas.visibleBox(), kept) << "nothing drawn: the range stays";
}

TEST(GraphCanvas, InputHooksAreAskedInTurnUntilOneTakesTheEvent)
{
    oriv::test::app();
    kvon::GraphFramework::GraphWidget widget;
    widget.initializeCanvas();
    ASSERT_TRUE(widget.canvas() && widget.canvas()->isInitialized());
    GraphCanvas& canvas = *widget.canvas();
    int first = 0, second = 0;
    const int a = 0, b = 0;
    canvas.addInputHook(&a, [&](const GraphCanvas::MouseInput&) { return ++first, false; });
    canvas.addInputHook(&b, [&](const GraphCanvas::MouseInput&) { return ++second, true; });
    EXPECT_TRUE(canvas.offerMouse({}));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);

    // A hook that removes the next one during its turn: that one is not asked.
    canvas.addInputHook(&a, [&](const GraphCanvas::MouseInput&) {
        canvas.removeInputHook(&b);
        return ++first, false;
    });
    EXPECT_FALSE(canvas.offerMouse({}));
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 1);
    canvas.removeInputHook(&a);
    EXPECT_FALSE(canvas.offerMouse({}));
    EXPECT_EQ(first, 2);
}
