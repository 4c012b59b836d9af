// The generic draw tool in a document view that really draws: while a line
// is drawn its rubber band shows over the ground in the line's colour, with
// the running length as a label, and cancelling or finishing the line takes
// both away (CTest label "display"; run under xvfb-run).

#include "Framework/Tools/DrawTools/DrawToolTestSupport.h"
#include "Framework/Views/ViewTestSupport.h"

#include <Framework/KvonApplication.h>
#include <Framework/Services/DrawToolSettings.h>
#include <Framework/Tools/DrawTools/DrawTool.h>
#include <Framework/Tools/DrawTools/PlaygroundSceneGraphicsGizmo.h>

#include <Oriv_Data/StandardClasses.h>
#include <Oriv_Flarex/TextGizmo.h>
#include <Oriv_Platform/ObjectInfo.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/RenderList.h>
#include <Oriv_Visualization/SceneMesh.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>

#include <cmath>

using kvon::Vec3d;

namespace drawnband {

// Far from the sample's own features, on level ground at height 0.
constexpr double kBandX = 500250.0, kBandY = 5500250.0;

// The fixture looks straight down on a flat square of ground and keeps one draw tool current in
// the view. Tests name points as offsets from (kBandX, kBandY); pixel() turns them into view
// pixels, click() and mouse() send them to the view as Qt events, and bandNear() and brightIn()
// read the result from a drawn frame.
class DrawnRubberBand : public viewtest::DrawnDocumentViewFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(showDrawnDocument(400, 300));
        gc = view->GetGC();
        ASSERT_NE(gc, nullptr);
        // With the eye 80 above the target and +y as up, offsets in x run to the right and offsets
        // in y run up the screen, and (0, 0) falls on the view's centre.
        view->setViewPoint(kvon::ViewPoint({kBandX, kBandY, 80}, {kBandX, kBandY, 0}, {0, 1, 0}));
        auto ground = std::make_shared<kvon::SceneMesh>();
        // The triangles 0-1-2 and 0-2-3 make up a 400 by 400 square. Its green (90, 140, 60) fails
        // the colour tests of both bandNear() and brightIn(), so the bare ground counts as neither
        // band nor label.
        ground->addFeature(kvon::ObjectInfo(1, 1),
                           {{kBandX - 200, kBandY - 200, 0},
                            {kBandX + 200, kBandY - 200, 0},
                            {kBandX + 200, kBandY + 200, 0},
                            {kBandX - 200, kBandY + 200, 0}},
                           {0, 1, 2, 0, 2, 3}, kvon::Color(90, 140, 60));
        gc->renderList()->setTile(1, kvon::TileCoords(0, 0, 0), {ground}, true);

        // The colour has to come out as magenta, strong in red and blue and weak in green, because
        // that is what bandNear() searches for.
        makeTool(R"({"Tool": {"GeometryType": "LineString",
            "MarkupStyle": {"BaseAssetType": "Barrier", "Color": "#FF00FFFF"}}})");
    }
    // A tool from a real settings file, current in the view.
    void makeTool(const char* json)
    {
        // The tool manager is handed a raw pointer, so the old tool is popped before it is
        // destroyed. This matters when a test calls makeTool() again after SetUp() has already
        // made a line tool.
        if (tool) {
            view->GetToolManager()->PopTool();
            tool.reset();
        }
        const std::shared_ptr<kvon::DrawToolSettings> settings =
            drawtooltestsupport::loadSettings(model->Db(), modelDir.filePath("Shape.json"), json);
        ASSERT_TRUE(settings);
        tool = std::make_unique<kvon::DrawTool>(settings);
        view->GetToolManager()->PushTool(tool.get(), false);
        ASSERT_EQ(view->GetToolManager()->CurrentTool(), tool.get());
    }
    void TearDown() override
    {
        // The manager lets go of the tool before the tool is destroyed, and the base teardown
        // comes after both. The check covers a SetUp() that stopped before there was a view.
        if (view)
            view->EmptyToolManager();
        tool.reset();
        DocumentViewFixture::TearDown();
    }
    void prepareDatabase(kvon::Database& db) override { ASSERT_TRUE(kvon::StandardClasses::AddMissing(db)); }
    // True because prepareDatabase() does the same for every test; it must change if the
    // preparation ever depends on the test.
    bool preparesTheSameSampleForEachTest() const override { return true; }

    // Uses the camera as it is at the call, so the result fits only frames drawn from the same
    // view point and size.
    QPoint pixel(double x, double y) const
    {
        const Vec3d s = gc->world2Screen(Vec3d(kBandX + x, kBandY + y, 0));
        return QPoint(int(std::lround(s.x)), int(std::lround(s.y)));
    }
    void mouse(QEvent::Type type, QPoint at)
    {
        // Qt wants the button that caused the event and, apart from it, the buttons held
        // afterwards: left and left for a press, left and none for a release, none and none for a
        // move. Moves are therefore hovering, not dragging.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonPress ? Qt::MouseButtons(Qt::LeftButton) : Qt::MouseButtons();
        QMouseEvent event(type, at, view->mapToGlobal(at), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &event);
    }
    void click(double x, double y)
    {
        mouse(QEvent::MouseButtonPress, pixel(x, y));
        mouse(QEvent::MouseButtonRelease, pixel(x, y));
    }
    // The next frame the view draws.
    // Whether a pixel of the band's colour lies within 3 pixels of `at`.
    static bool bandNear(const QImage& frame, QPoint at)
    {
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
                const QPoint p = at + QPoint(dx, dy);
                // Pixels off the frame are skipped, so a point well outside it gives false, just
                // as a missing band does.
                if (!frame.rect().contains(p))
                    continue;
                const QRgb c = frame.pixel(p);
                // The limits leave room for smoothed edges: magenta covering three quarters of a
                // ground pixel gives about (214, 35, 206) and passes, while half cover gives about
                // (172, 70, 157) and does not.
                if (qRed(c) > 180 && qGreen(c) < 100 && qBlue(c) > 180)
                    return true;
            }
        return false;
    }
    // Near-white pixels (the label's letters) inside the rectangle.
    static int brightIn(const QImage& frame, const QRect& box)
    {
        int n = 0;
        // QRect's bottom() and right() are the last row and column inside the rectangle, hence <=
        // in both loops.
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) {
                if (!frame.rect().contains(x, y))
                    continue;
                const QRgb c = frame.pixel(x, y);
                n += qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) > 200;
            }
        return n;
    }

    kvon::BrivoGraphicsContext* gc = nullptr;
    // Owned here; the view's tool manager only borrows it.
    std::unique_ptr<kvon::DrawTool> tool;
};

} // namespace drawnband

using drawnband::DrawnRubberBand;

TEST_F(DrawnRubberBand, TheBandAndItsLengthShowWhileDrawingAndEscapeTakesThemAway)
{
    kvon::KvonApplication::Instance()->SetNavigationFlags(kvon::KvonApplication::NavShowStatisticsInEditMode);
    // Two vertices, then the cursor off to the side: the committed segment
    // and the one to the cursor, with the label at the band's centre of
    // length (15, 5), clear of both.
    const QPoint committed = pixel(0, 0) + (pixel(20, 0) - pixel(0, 0)) / 2;
    // The two sample points are the middles of the segments, (10, 0) and (20, 10) as offsets.
    const QPoint toCursor = pixel(20, 0) + (pixel(20, 20) - pixel(20, 0)) / 2;
    const QImage before = nextFrame();
    // Without this check, something magenta already lying there would let the later expectations
    // pass with no band drawn.
    ASSERT_FALSE(bandNear(before, committed));
    ASSERT_FALSE(bandNear(before, toCursor));

    click(0, 0);
    click(20, 0);
    mouse(QEvent::MouseMove, pixel(20, 20));
    // The move adds no vertex: two points are committed, and the stretch to the cursor belongs to
    // the band alone.
    ASSERT_EQ(tool->geometry().point_count(), 2u);
    ASSERT_NE(tool->rubberBandGizmo(), nullptr);
    const QImage drawing = nextFrame();
    EXPECT_TRUE(bandNear(drawing, committed)) << "between the clicked points";
    EXPECT_TRUE(bandNear(drawing, toCursor)) << "on to the cursor";

    ASSERT_NE(tool->labelGizmo(), nullptr);
    EXPECT_TRUE(tool->labelGizmo()->IsShown());
    EXPECT_EQ(QString::fromStdString(tool->labelGizmo()->Text()), tool->labelText());
    // Kept as a copy because the gizmo is gone after Escape, when the same rectangle is searched
    // again.
    const QRect label = tool->labelGizmo()->bounds(view->width(), view->height());
    // Both segments are 20 long, so the centre by length is the mean of their middles (10, 0) and
    // (20, 10), which is (15, 5). The centre of the bounding box would be (10, 10).
    EXPECT_TRUE(label.contains(pixel(15, 5))) << "centred on the band";
    EXPECT_FALSE(label.contains(pixel(10, 10))) << "not the centre of its box";
    EXPECT_GT(brightIn(drawing, label), 5) << "the running length is painted";

    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &escape);
    EXPECT_EQ(tool->geometry().point_count(), 0u);
    EXPECT_EQ(tool->rubberBandGizmo(), nullptr);
    EXPECT_EQ(tool->labelGizmo(), nullptr);
    const QImage cancelled = nextFrame();
    EXPECT_FALSE(bandNear(cancelled, committed));
    EXPECT_FALSE(bandNear(cancelled, toCursor));
    // No bright pixel in the same rectangle now shows that those counted before were the label's.
    EXPECT_EQ(brightIn(cancelled, label), 0);

    // A new drawing starts clean and shows its own band.
    click(-20, 0);
    // This line lies to the left of x = 0, away from the cancelled one, so the two bands cannot be
    // mistaken for each other.
    click(-20, 20);
    mouse(QEvent::MouseMove, pixel(-40, 20));
    const QImage again = nextFrame();
    EXPECT_TRUE(bandNear(again, pixel(-20, 10)));
    EXPECT_FALSE(bandNear(again, committed)) << "nothing left of the cancelled band";

    // Finishing the line takes its band and label away too.
    QKeyEvent finish(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &finish);
    EXPECT_EQ(tool->rubberBandGizmo(), nullptr);
    EXPECT_EQ(tool->labelGizmo(), nullptr);
    // Needs a fresh frame, since the band was still found at this point in the last one.
    EXPECT_FALSE(bandNear(nextFrame(), pixel(-20, 10)));
}

TEST_F(DrawnRubberBand, APolygonsBandIsClosedThroughTheCursorAndShowsItsArea)
{
    makeTool(R"({"Tool": {"GeometryType": "Polygon",
        "MarkupStyle": {"BaseAssetType": "Coverage", "Color": "#FF00FFFF"}}})");
    // A failed ASSERT in makeTool() returns only from makeTool(), so the test has to stop itself
    // before it uses the tool.
    ASSERT_FALSE(HasFatalFailure());
    kvon::KvonApplication::Instance()->SetNavigationFlags(kvon::KvonApplication::NavShowStatisticsInEditMode);
    click(0, 0);
    click(20, 0);
    mouse(QEvent::MouseMove, pixel(20, 20));
    const QImage drawing = nextFrame();
    EXPECT_TRUE(bandNear(drawing, pixel(10, 0)));
    EXPECT_TRUE(bandNear(drawing, pixel(20, 10)));
    // The closing edge runs along y = x from (20, 20) to (0, 0). No click or move went along it,
    // so a band at (5, 5) must come from closing the ring.
    EXPECT_TRUE(bandNear(drawing, pixel(5, 5))) << "from the cursor back to the first vertex";
    ASSERT_NE(tool->labelGizmo(), nullptr);
    EXPECT_TRUE(tool->labelText().startsWith(QLatin1String("Area: "))) << tool->labelText().toStdString();
    // The centre of the triangle (0, 0), (20, 0), (20, 20) is the mean of its corners: x = 40 / 3
    // and y = 20 / 3.
    EXPECT_TRUE(tool->labelGizmo()->bounds(view->width(), view->height()).contains(pixel(40.0 / 3.0, 20.0 / 3.0)))
        << "at the triangle's centre of area";

    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &escape);
    const QImage cancelled = nextFrame();
    EXPECT_FALSE(bandNear(cancelled, pixel(5, 5)));
    EXPECT_EQ(tool->labelGizmo(), nullptr);
}
