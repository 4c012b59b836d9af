// The graph canvas: named lines and markers of a real Qwt plot, the extent
// of everything drawn, zoom and pan of the visible range, and the input
// hooks through which handlers take mouse presses before the graph pans.

#include <Framework/Graphs/GraphCanvas.h>
#include <Framework/Graphs/GraphWidget.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <Oriv_TextRendering/QtTextRenderer.h>

#include <cmath>
#include <string>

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

    // A hook of a higher priority is asked first, whenever it came.
    std::string order;
    const int c = 0;
    canvas.addInputHook(&a, [&](const GraphCanvas::MouseInput&) { return order += "a", false; });
    canvas.addInputHook(&c, [&](const GraphCanvas::MouseInput&) { return order += "c", false; }, 2);
    canvas.addInputHook(&b, [&](const GraphCanvas::MouseInput&) { return order += "b", false; }, 1);
    EXPECT_FALSE(canvas.offerMouse({}));
    EXPECT_EQ(order, "cba");
}

TEST(GraphCanvas, APixelPicksTheNearestMarkerFirstThenTheNearestLine)
{
    oriv::test::app();
    kvon::GraphFramework::GraphWidget widget;
    widget.resize(600, 600);
    widget.initializeCanvas();
    widget.show();
    ASSERT_TRUE(widget.canvas());
    GraphCanvas& canvas = *widget.canvas();
    canvas.setCurve("low", {{0, 0}, {100, 0}});
    canvas.setCurve("high", {{0, 10}, {100, 10}});
    canvas.setPoint("grip", {50, 10}, Qt::red);
    canvas.zoomToBox(QRectF(-10, -10, 120, 30));
    QCoreApplication::processEvents();
    const QPointF onHigh = canvas.toPixel({20, 10});
    const double ppuY = (canvas.toPixel({0, 0}) - canvas.toPixel({0, 1})).y();
    ASSERT_GT(ppuY, 5.0);

    EXPECT_NEAR(canvas.curveDistancePixels("high", {20, 10}), 0.0, 1e-6);
    EXPECT_NEAR(canvas.curveDistancePixels("high", {20, 10 - 2 / ppuY}), 2.0, 1e-6);
    EXPECT_TRUE(std::isinf(canvas.curveDistancePixels("none", {20, 10})));
    struct Case {
        QPointF pixel;
        bool hit;
        const char* name;
    };
    const Case cases[] = {
        {onHigh + QPointF(0, 3), true, "high"},                    // beside a line
        {canvas.toPixel({50, 10}) + QPointF(4, 4), true, "grip"},  // a marker before the line it stands on
        {canvas.toPixel({20, 0}) - QPointF(0, 5), true, "low"},
        {canvas.toPixel({20, 5}), false, ""},                      // between the lines, far from both
        {canvas.toPixel({150, 10}), false, ""},                    // past a line's end
    };
    for (const Case& c : cases) {
        QString name;
        QPointF at;
        EXPECT_EQ(canvas.pick(c.pixel, 8.0, name, at), c.hit) << c.name;
        if (c.hit) {
            EXPECT_EQ(name, c.name);
        }
    }
    canvas.setItemVisible("grip", false);
    QString name;
    QPointF at;
    ASSERT_TRUE(canvas.pick(canvas.toPixel({50, 10}), 8.0, name, at));
    EXPECT_EQ(name, "high") << "a hidden marker is not picked";
    EXPECT_NEAR(at.x(), 50, 0.5);
}

// Initialised, the canvas holds a text renderer with the in-canvas text
// styles of the resource folder; without the file (or a folder) it still
// initialises, with no styles.
TEST(GraphCanvas, InitialisingTakesTheInCanvasTextStylesOfTheResourceFolder)
{
    oriv::test::app();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile styles(folder.filePath(QStringLiteral("incanvas-styles-default.json")));
    ASSERT_TRUE(styles.open(QIODevice::WriteOnly));
    styles.write(R"({"styles": [{"id": 7, "textColor": "#ff102030", "pointSize": 13}]})");
    styles.close();
    kvon::GraphFramework::GraphWidget widget;
    widget.initializeCanvas();
    ASSERT_TRUE(widget.canvas() && widget.canvas()->plot());
    const struct {
        QString folder;
        bool styled;
    } cases[] = {{folder.path(), true}, {QString(), false}, {folder.filePath(QStringLiteral("none")), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        GraphCanvas canvas;
        ASSERT_TRUE(canvas.initialize(widget.canvas()->plot(), 200, 100, c.folder.toStdWString()));
        const auto* texts = dynamic_cast<const kvon::QtTextRenderer*>(canvas.getTextRenderer().get());
        ASSERT_TRUE(texts);
        EXPECT_EQ(texts->resourceDataPath(), c.folder.toStdWString());
        EXPECT_EQ(texts->hasStyle(7), c.styled);
        if (c.styled) {
            EXPECT_EQ(texts->loadStyle(7).textColor, QColor(0x10, 0x20, 0x30));
            EXPECT_EQ(texts->loadStyle(7).font.pointSize(), 13);
        }
    }
}
