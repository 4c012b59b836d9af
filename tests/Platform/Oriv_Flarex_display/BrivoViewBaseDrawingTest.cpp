// The view widget draws its canvas: the render list through the canvas
// camera, hidden layers left out, render callbacks around the world, the
// overlay painters last, screenshots over the view's background, and the
// frames of a drag over the scene's kept image. Needs an X server with
// OpenGL (label "display").

#include <Oriv_Data/Database.h>
#include <Oriv_Data/Layer.h>
#include <Oriv_Data/SampleModel.h>
#include <Oriv_Flarex/BrivoViewBase.h>
#include <Oriv_Generator/TileMeshGenerator.h>
#include <Oriv_Flarex/ICanvasCallback.h>
#include <Oriv_Image/IImage.h>
#include <Oriv_VisAPI/Gizmo3D.h>
#include <Oriv_VisAPI/SceneGraph.h>
#include <Oriv_VisAPI/SimpleShapes.h>
#include <Oriv_Visualization/AnnoAPI.h>
#include <Oriv_Visualization/BrivoCamera.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/GizmoLayer.h>
#include <Oriv_Visualization/GizmoManager.h>
#include <Oriv_Visualization/OffscreenRenderer.h>
#include <Oriv_Visualization/RenderList.h>
#include <Oriv_Visualization/SceneMesh.h>
#include <Oriv_Visualization/SceneParts.h>
#include <Oriv_Visualization/SceneRenderer.h>

#include <common/TestSupport.h>
#include <Platform/Oriv_Visualization/TileDetailRowSource.h>

#include <gtest/gtest.h>

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <limits>

#include <functional>
#include <memory>
#include <vector>

using namespace kvon;

namespace {

class DrawingView : public BrivoViewBase {
public:
    ToolManager* GetToolManager() override { return nullptr; }
};

// A square of 20 m at height 0 around the origin, seen from above.
std::shared_ptr<SceneMesh> drawingSquare(const Color& colour)
{
    auto mesh = std::make_shared<SceneMesh>();
    mesh->addFeature(ObjectInfo(1, 1), {Vec3d(-10, -10, 0), Vec3d(10, -10, 0), Vec3d(10, 10, 0), Vec3d(-10, 10, 0)},
                     {0, 1, 2, 0, 2, 3}, colour);
    return mesh;
}

} // namespace

TEST(BrivoViewBaseDrawing, DrawsTheRenderListAndTheOverlayLast)
{
    oriv::test::app();
    DrawingView view;
    view.resize(200, 150);
    ASSERT_TRUE(view.Initialize(L"/res/", false));
    auto* gc = static_cast<BrivoGraphicsContext*>(view.canvas());
    gc->setViewPoint(ViewPoint(Vec3d(0, 0, 30), Vec3d(0, 0, 0), Vec3d(0, 1, 0)));
    const Color red(220, 30, 30, 255);
    gc->renderList()->setTile(4, TileCoords(), {drawingSquare(red)});
    gc->addOverlayPainter([](QPainter& painter, const BrivoCamera&, int, int) {
        painter.fillRect(QRect(0, 0, 10, 10), QColor(0, 0, 255));
    });
    view.show();
    ASSERT_TRUE(oriv::test::waitFor([&] { return view.framesDrawn() > 0 || !view.graphicsAvailable(); }));
    ASSERT_TRUE(view.graphicsAvailable()) << "no OpenGL: run under xvfb-run";

    QImage frame = view.grabFramebuffer();
    ASSERT_EQ(frame.size(), QSize(200, 150));
    EXPECT_EQ(frame.pixelColor(100, 75), QColor(220, 30, 30)) << "the square, facing the camera";
    EXPECT_EQ(frame.pixelColor(3, 3), QColor(0, 0, 255)) << "the overlay over the scene";
    EXPECT_NE(frame.pixelColor(190, 140), QColor(220, 30, 30)) << "beside the square";

    gc->setLayerVisible(4, false);
    frame = view.grabFramebuffer(); // draws again
    EXPECT_NE(frame.pixelColor(100, 75), QColor(220, 30, 30)) << "hidden layers are not drawn";
}

namespace {

// Its background is a vertical gradient, darker for a camera further up, so
// a screenshot shows whose camera it was made for.
class SkyView : public DrawingView {
protected:
    QImage backgroundImage() const override { return background(30.0); }
    QImage screenShotBackground(const BrivoCamera& camera, int, int) const override
    {
        return background(camera.viewPoint().eye.z);
    }

private:
    static QImage background(double height)
    {
        QImage sky(4, 2, QImage::Format_RGB32);
        const int blue = height > 40.0 ? 120 : 240;
        for (int x = 0; x < 4; ++x) {
            sky.setPixel(x, 0, qRgb(0, 0, blue));
            sky.setPixel(x, 1, qRgb(0, 200, blue));
        }
        return sky;
    }
};

// Notes what it is called with and draws green over the whole world.
class CountingCallback : public ICanvasCallback {
public:
    void BeforeRenderWorld(double time, bool) override
    {
        ++before;
        lastTime = time;
    }
    void AfterRenderWorld(double, bool) override
    {
        ++after;
        contextCurrent = QOpenGLContext::currentContext() != nullptr;
        if (contextCurrent) {
            QOpenGLFunctions* gl = QOpenGLContext::currentContext()->functions();
            gl->glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
            gl->glClear(GL_COLOR_BUFFER_BIT);
        }
    }
    int before = 0, after = 0;
    double lastTime = -1.0;
    bool contextCurrent = false;
};

} // namespace

TEST(BrivoViewBaseDrawing, ScreenshotsShowTheBackgroundForTheirOwnCameraTiledOrNot)
{
    oriv::test::app();
    SkyView view;
    view.resize(200, 150);
    ASSERT_TRUE(view.Initialize(L"/res/", false));
    auto* gc = static_cast<BrivoGraphicsContext*>(view.canvas());
    gc->setSize(200, 150);
    gc->setViewPoint(ViewPoint(Vec3d(0, 0, 30), Vec3d(0, 0, 0), Vec3d(0, 1, 0)));
    gc->renderList()->setTile(4, TileCoords(), {drawingSquare(Color(220, 30, 30, 255))});

    const auto pixel = [](const IImage& image, unsigned x, unsigned y) {
        const uint8_t* p = image.lineData(y) + x * 4;
        return QColor(p[0], p[1], p[2]);
    };
    for (const int tile : {0, 64}) {
        SCOPED_TRACE(tile ? "tiled" : "whole");
        gc->offscreenRenderer()->setMaxTileSize(tile);
        std::unique_ptr<IImage> shot = gc->screenShot(200, 150, nullptr);
        ASSERT_NE(shot, nullptr) << "no OpenGL: run under xvfb-run";
        EXPECT_EQ(pixel(*shot, 100, 75), QColor(220, 30, 30)) << "the scene over the background";
        EXPECT_EQ(pixel(*shot, 5, 2).blue(), 240) << "the sky beside it";
        EXPECT_LT(pixel(*shot, 5, 2).green(), 20) << "the top row of the background at the top";
        EXPECT_GT(pixel(*shot, 5, 147).green(), 180) << "its bottom row at the bottom";
    }
    BrivoCamera higher;
    higher.setViewPoint(ViewPoint(Vec3d(0, 0, 60), Vec3d(0, 0, 0), Vec3d(0, 1, 0)));
    std::unique_ptr<IImage> shot = gc->screenShot(200, 150, &higher);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(pixel(*shot, 5, 2).blue(), 120) << "made for the screenshot's camera";
    const std::vector<ObjectInfo> none;
    std::vector<ObjectInfo> ids;
    ASSERT_TRUE(gc->getIDsInRegion(Vec<2, int>(0, 0), Vec<2, int>(20, 20), ~0u, ids));
    EXPECT_EQ(ids, none) << "the background names no feature";
}

TEST(BrivoViewBaseDrawing, RenderCallbacksRunAroundTheWorldOfEachDrawnFrame)
{
    oriv::test::app();
    DrawingView view;
    view.resize(120, 90);
    ASSERT_TRUE(view.Initialize(L"/res/", false));
    auto* gc = static_cast<BrivoGraphicsContext*>(view.canvas());
    gc->setViewPoint(ViewPoint(Vec3d(0, 0, 30), Vec3d(0, 0, 0), Vec3d(0, 1, 0)));
    gc->renderList()->setTile(4, TileCoords(), {drawingSquare(Color(220, 30, 30, 255))});
    gc->addOverlayPainter([](QPainter& painter, const BrivoCamera&, int, int) {
        painter.fillRect(QRect(0, 0, 10, 10), QColor(0, 0, 255));
    });
    CountingCallback callback;
    view.addRenderCallback(&callback);
    view.addRenderCallback(&callback);
    view.show();
    ASSERT_TRUE(oriv::test::waitFor([&] { return view.framesDrawn() > 0 || !view.graphicsAvailable(); }));
    ASSERT_TRUE(view.graphicsAvailable()) << "no OpenGL: run under xvfb-run";

    const QImage frame = view.grabFramebuffer();
    EXPECT_EQ(callback.before, callback.after);
    EXPECT_EQ(callback.after, view.framesDrawn()) << "once a frame, however often added";
    EXPECT_TRUE(callback.contextCurrent);
    EXPECT_EQ(frame.pixelColor(60, 45), QColor(0, 255, 0)) << "after the world";
    EXPECT_EQ(frame.pixelColor(3, 3), QColor(0, 0, 255)) << "before the overlay";

    view.removeRenderCallback(&callback);
    const int calls = callback.after;
    view.grabFramebuffer();
    EXPECT_EQ(callback.after, calls);
}

namespace {

std::shared_ptr<SceneGraph> drawingBox(const Vec3f& centre, float side, float height, const Color& colour)
{
    auto graph = std::make_shared<SceneGraph>();
    graph->addShape(SimpleShapes::CreateBox(centre, Vec3f(side, side, height), colour));
    return graph;
}

bool drawingNear(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 && std::abs(a.blue() - b.blue()) < 40;
}

} // namespace

// Gizmos go over the scene, even under a roof of it, hide one another by
// depth, and a pick at their pixel names them.
TEST(BrivoViewBaseDrawing, GizmosShowOverTheSceneAndArePickedWhereTheyShow)
{
    oriv::test::app();
    DrawingView view;
    view.resize(200, 150);
    ASSERT_TRUE(view.Initialize(L"/res/", false));
    auto* gc = static_cast<BrivoGraphicsContext*>(view.canvas());
    gc->setSize(200, 150);
    gc->setViewPoint(ViewPoint(Vec3d(0, 0, 30), Vec3d(0, 0, 0), Vec3d(0, 1, 0)));
    // 10 m up, between the gizmos and the camera.
    auto roof = std::make_shared<SceneMesh>();
    roof->addFeature(ObjectInfo(1, 2), {Vec3d(-15, -15, 10), Vec3d(15, -15, 10), Vec3d(15, 15, 10), Vec3d(-15, 15, 10)},
                     {0, 1, 2, 0, 2, 3}, Color(30, 30, 220, 255));
    gc->renderList()->setTile(4, TileCoords(), {drawingSquare(Color(220, 30, 30, 255)), roof});

    const QColor green(0, 200, 0), yellow(230, 230, 0);
    Gizmo3D near(gc, nullptr, Vec3f(0, 0, 0));
    Gizmo3D far(gc, nullptr, Vec3f(0, 0, 0));
    // The far one is added first and is larger: it shows around the near one.
    far.addShape(drawingBox(Vec3f(0, 0, -4), 8.0f, 2.0f, Color(230, 230, 0, 255)), 0, "");
    const int box = near.addShape(drawingBox(Vec3f(0, 0, 1), 4.0f, 2.0f, Color(0, 200, 0, 255)), 0, "");
    view.show();
    ASSERT_TRUE(oriv::test::waitFor([&] { return view.framesDrawn() > 0 || !view.graphicsAvailable(); }));
    ASSERT_TRUE(view.graphicsAvailable()) << "no OpenGL: run under xvfb-run";

    QImage frame = view.grabFramebuffer();
    EXPECT_TRUE(drawingNear(frame.pixelColor(100, 75), green)) << "the near gizmo over the roof";
    EXPECT_TRUE(drawingNear(frame.pixelColor(118, 75), yellow)) << "the far gizmo around it";
    EXPECT_TRUE(drawingNear(frame.pixelColor(190, 140), QColor(30, 30, 220))) << "the roof elsewhere";

    ObjectInfo picked;
    ASSERT_TRUE(gc->hitTest(Vec2i(100, 75), -1, nullptr, &picked));
    EXPECT_EQ(picked, near.shapeSelectionID(box));
    ASSERT_TRUE(gc->hitTest(Vec2i(118, 75), -1, nullptr, &picked));
    EXPECT_EQ(picked.featureID(), far.SelectionID());
    ASSERT_TRUE(gc->hitTest(Vec2i(190, 140), -1, nullptr, &picked));
    EXPECT_FALSE(IsGizmo(picked));

    near.Hide();
    frame = view.grabFramebuffer();
    EXPECT_TRUE(drawingNear(frame.pixelColor(100, 75), yellow)) << "a hidden gizmo is not drawn";
}

// A gizmo's selection colour shows while it (or one shape) is selected, its
// hover colour while the pointer is over it; neither: its own colours.
TEST(BrivoViewBaseDrawing, GizmosShowTheirSelectionAndHoverColours)
{
    oriv::test::app();
    DrawingView view;
    view.resize(200, 150);
    ASSERT_TRUE(view.Initialize(L"/res/", false));
    auto* gc = static_cast<BrivoGraphicsContext*>(view.canvas());
    gc->setSize(200, 150);
    gc->setViewPoint(ViewPoint(Vec3d(0, 0, 30), Vec3d(0, 0, 0), Vec3d(0, 1, 0)));
    gc->renderList()->setTile(4, TileCoords(), {drawingSquare(Color(30, 30, 220, 255))});

    const QColor green(0, 200, 0), orange(247, 140, 40), violet(160, 40, 220);
    Gizmo3D grip(gc, nullptr, Vec3f(0, 0, 0));
    const int box = grip.addShape(drawingBox(Vec3f(0, 0, 1), 4.0f, 2.0f, Color(0, 200, 0, 255)), 0, "");
    grip.setSelectionColor(Color(247, 140, 40, 255));
    grip.setHighlighting(Color(160, 40, 220, 255));
    view.show();
    ASSERT_TRUE(oriv::test::waitFor([&] { return view.framesDrawn() > 0 || !view.graphicsAvailable(); }));
    ASSERT_TRUE(view.graphicsAvailable()) << "no OpenGL: run under xvfb-run";
    // Shading darkens a colour laid over a shape: compared by hue.
    const auto looks = [&](const QColor& colour) {
        const QColor seen = view.grabFramebuffer().pixelColor(100, 75);
        return std::abs(seen.hsvHue() - colour.hsvHue()) < 15 && seen.hsvSaturation() > 100;
    };

    EXPECT_TRUE(looks(green)) << "its own colour";
    ObjectInfo hovered;
    ASSERT_TRUE(grip.hitTest(Vec2f(100, 75), 2, hovered));
    EXPECT_TRUE(looks(violet)) << "hovered";
    grip.SetSelected(true);
    EXPECT_TRUE(looks(orange)) << "selected wins over hovered";
    grip.SetSelected(false);
    grip.hitTest(Vec2f(5, 5), 2, hovered);
    EXPECT_TRUE(looks(green)) << "neither any more";
    grip.setShapeSelected(box, true);
    EXPECT_TRUE(looks(orange)) << "a selected shape";
    grip.Hide();
    grip.Show();
    EXPECT_TRUE(looks(orange)) << "shown again, still selected";
    grip.setSelectionColor(Color());
    EXPECT_TRUE(looks(green)) << "no selection colour";
    EXPECT_EQ(gc->drawnHighlights()->size(), 0u);
}

// The view's frames refine the tiles' detail: after the camera moves to the
// other end of a row of tiles, drawing makes the tiles now near it full.
TEST(BrivoViewBaseDrawing, AFrameAfterTheCameraMovedMakesTheNearTilesFull)
{
    oriv::test::app();
    DrawingView view;
    view.resize(200, 150);
    ASSERT_TRUE(view.Initialize(L"/res/", false));
    auto* gc = static_cast<BrivoGraphicsContext*>(view.canvas());
    gc->setFullDetailBudget(2 * kTileDetailFull + kTileDetailFull / 2);
    const auto lookAt = [gc](double x) {
        gc->setViewPoint(ViewPoint(Vec3d(x, 5, 40), Vec3d(x, 5, 0), Vec3d(0, 1, 0)));
    };
    lookAt(5.0);
    gc->setTileMeshSource(std::make_shared<TileDetailRowSource>(8));
    gc->LoadTileCache(TileDetailSet(), L"");
    view.show();
    ASSERT_TRUE(oriv::test::waitFor([&] { return view.framesDrawn() > 0 || !view.graphicsAvailable(); }));
    ASSERT_TRUE(view.graphicsAvailable()) << "no OpenGL: run under xvfb-run";
    // Tiles made at once may take the budget out of order: the frames put the
    // nearest in full.
    ASSERT_TRUE(oriv::test::waitFor([&] {
        view.update();
        const auto drawn = TileDetailDrawn(*gc);
        return gc->pendingTileMeshes() == 0 && gc->coarseTiles() == 6 && drawn.size() == 8
            && drawn.at(0) == kTileDetailFull && drawn.at(1) == kTileDetailFull;
    }));
    EXPECT_LT(TileDetailDrawn(*gc).at(7), kTileDetailFull);

    lookAt(75.0);
    ASSERT_TRUE(oriv::test::waitFor([&] {
        view.update();
        const auto drawn = TileDetailDrawn(*gc);
        return gc->pendingTileMeshes() == 0 && drawn.at(7) == kTileDetailFull && drawn.at(6) == kTileDetailFull;
    }));
    EXPECT_LT(TileDetailDrawn(*gc).at(0), kTileDetailFull);
    EXPECT_EQ(gc->fullDetailTriangles(), 2 * kTileDetailFull);
}

TEST(BrivoViewBaseDrawing, LabelsAreDrawnOverTheFrameAtTheirAnchorAndFollowTheCamera)
{
    // The label layer comes from its atlas, not the overlay image: the frame
    // changes only inside the label's box, which is darkened over the square.
    oriv::test::app();
    DrawingView view;
    view.resize(200, 150);
    ASSERT_TRUE(view.Initialize(L"/res/", false));
    auto* gc = static_cast<BrivoGraphicsContext*>(view.canvas());
    gc->setViewPoint(ViewPoint(Vec3d(0, 0, 30), Vec3d(0, 0, 0), Vec3d(0, 1, 0)));
    gc->renderList()->setTile(4, TileCoords(), {drawingSquare(Color(220, 30, 30, 255))});
    view.show();
    ASSERT_TRUE(oriv::test::waitFor([&] { return view.framesDrawn() > 0 || !view.graphicsAvailable(); }));
    ASSERT_TRUE(view.graphicsAvailable()) << "no OpenGL: run under xvfb-run";
    const QImage bare = view.grabFramebuffer();

    AnnoAPI* labels = gc->getAnnoAPI();
    const AnnoID id = labels->addAnno(AnnoConfig(), Vec3d(2, 1, 0));
    labels->updateContent(id, L"Building 7");
    for (const Vec3d& eye : {Vec3d(0, 0, 30), Vec3d(-3, 2, 30)}) {
        gc->setViewPoint(ViewPoint(eye, Vec3d(eye.x, eye.y, 0), Vec3d(0, 1, 0)));
        const QImage plain = eye == Vec3d(0, 0, 30) ? bare : [&] {
            labels->hideAnno(id);
            const QImage frame = view.grabFramebuffer();
            labels->showAnno(id);
            return frame;
        }();
        const QImage frame = view.grabFramebuffer();
        const BBox<2, float> box = labels->getAnnoScreenBBox(id);
        ASSERT_FALSE(box.isEmpty());
        const QRect inBox(QPoint(int(box.min.x), int(box.min.y)), QPoint(int(box.max.x), int(box.max.y)));
        const Vec3d anchor = gc->camera()->world2Screen(Vec3d(2, 1, 0), 200, 150);
        EXPECT_TRUE(inBox.contains(int(anchor.x), int(anchor.y)));
        int changedOutside = 0, changedInside = 0;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x) {
                const bool changed = frame.pixel(x, y) != plain.pixel(x, y);
                (inBox.contains(x, y) ? changedInside : changedOutside) += changed;
            }
        EXPECT_EQ(changedOutside, 0);
        EXPECT_GT(changedInside, inBox.width() * inBox.height() / 2);
        const QColor corner = frame.pixelColor(inBox.topLeft() + QPoint(1, 1));
        EXPECT_LT(corner.red(), 150) << "the label's half-dark ground over the red square";
    }
}

TEST(BrivoViewBaseDrawing, AFrameDrawnInStripsAtOnceShowsWhatOneRendererShows)
{
    oriv::test::app();
    // The same scene, gizmos and overlay, in one piece and as three strips.
    const auto drawFrame = [](const char* parts) {
        qputenv("ORIV_FRAME_PARTS", parts);
        DrawingView view;
        view.resize(200, 150);
        EXPECT_TRUE(view.Initialize(L"/res/", false));
        auto* gc = static_cast<BrivoGraphicsContext*>(view.canvas());
        gc->setSize(200, 150);
        gc->setViewPoint(ViewPoint(Vec3d(-25, -30, 40), Vec3d(0, 0, 0), Vec3d(0, 0, 1)));
        auto roof = std::make_shared<SceneMesh>();
        roof->addFeature(ObjectInfo(1, 2), {Vec3d(-5, -5, 6), Vec3d(15, -5, 6), Vec3d(15, 15, 6), Vec3d(-5, 15, 6)},
                         {0, 1, 2, 0, 2, 3}, Color(30, 30, 220, 255));
        gc->renderList()->setTile(4, TileCoords(), {drawingSquare(Color(220, 30, 30, 255)), roof});
        Gizmo3D gizmo(gc, nullptr, Vec3f(0, 0, 0));
        gizmo.addShape(drawingBox(Vec3f(-6, -6, 2), 4.0f, 2.0f, Color(0, 200, 0, 255)), 0, "");
        gc->addOverlayPainter([](QPainter& painter, const BrivoCamera&, int, int) {
            painter.fillRect(QRect(90, 0, 20, 150), QColor(255, 255, 255, 128));
        });
        view.show();
        EXPECT_TRUE(oriv::test::waitFor([&] { return view.framesDrawn() > 0 || !view.graphicsAvailable(); }));
        const bool split = view.sceneParts() != nullptr;
        const QImage frame = view.graphicsAvailable() ? view.grabFramebuffer() : QImage();
        return std::make_pair(frame, split);
    };
    const auto [one, inOne] = drawFrame("1");
    const auto [strips, inStrips] = drawFrame("3");
    qunsetenv("ORIV_FRAME_PARTS");
    ASSERT_FALSE(one.isNull()) << "no OpenGL: run under xvfb-run";
    EXPECT_FALSE(inOne);
    ASSERT_TRUE(inStrips);
    ASSERT_EQ(strips.size(), one.size());
    int differ = 0;
    for (int y = 0; y < one.height(); ++y)
        for (int x = 0; x < one.width(); ++x)
            differ += !drawingNear(one.pixelColor(x, y), strips.pixelColor(x, y));
    EXPECT_EQ(differ, 0) << "no seam along the cuts";
    EXPECT_TRUE(drawingNear(strips.pixelColor(100, 5), one.pixelColor(100, 5))) << "the overlay drawn once, over all";
}

TEST(BrivoViewBaseDrawing, AFrameInStripsBringsUpNoMoreNewTrianglesThanOneRendererWould)
{
    oriv::test::app();
    qputenv("ORIV_FRAME_PARTS", "3");
    DrawingView view;
    view.resize(300, 100);
    ASSERT_TRUE(view.Initialize(L"/res/", false));
    auto* gc = static_cast<BrivoGraphicsContext*>(view.canvas());
    gc->setViewPoint(ViewPoint(Vec3d(0, 0, 160), Vec3d(0, 0, 0), Vec3d(0, 1, 0)));
    // 30 tiles side by side across the view, each a grid of 20,000 triangles:
    // three times the frame's budget in all.
    constexpr int quads = 100;
    constexpr size_t perTile = 2 * quads * quads;
    for (int t = 0; t < 30; ++t) {
        std::vector<Vec3d> corners;
        std::vector<uint32_t> indices;
        for (int i = 0; i <= quads; ++i)
            for (int j = 0; j <= quads; ++j)
                corners.push_back(Vec3d(-150.0 + 10.0 * t + 10.0 * i / quads, -50.0 + 100.0 * j / quads, 0));
        for (int i = 0; i < quads; ++i)
            for (int j = 0; j < quads; ++j) {
                const uint32_t a = uint32_t(i * (quads + 1) + j), b = a + uint32_t(quads + 1);
                indices.insert(indices.end(), {a, b, b + 1, a, b + 1, a + 1});
            }
        auto mesh = std::make_shared<SceneMesh>();
        mesh->addFeature(ObjectInfo(1, t + 1), corners, indices, Color(uint8_t(100 + 5 * t), 120, 80, 255));
        gc->renderList()->setTile(4, TileCoords(5, t, 0), {mesh});
    }
    view.show();
    EXPECT_TRUE(oriv::test::waitFor([&] { return view.framesDrawn() > 0 || !view.graphicsAvailable(); }));
    qunsetenv("ORIV_FRAME_PARTS");
    ASSERT_TRUE(view.graphicsAvailable()) << "no OpenGL: run under xvfb-run";
    ASSERT_NE(view.sceneParts(), nullptr);
    // Each strip may end one mesh past its share, no more.
    const size_t brought = view.sceneParts()->lastDrawCounts().meshesUploaded;
    EXPECT_GT(brought, 0u);
    EXPECT_LE(brought * perTile, BrivoViewBase::kFrameUploadTriangles + 3 * perTile);
    EXPECT_TRUE(view.drawingIncomplete());
    // The rest follows in the next frames.
    EXPECT_TRUE(oriv::test::waitFor([&] { return !view.drawingIncomplete(); }));
}

namespace {

// A ground square under a roof over its east half, a box drawn in the
// scene's depth that passes under the roof's edge, and one over everything.
struct HeldSceneFixture {
    DrawingView view;
    BrivoGraphicsContext* gc = nullptr;
    std::unique_ptr<Gizmo3D> inScene, onTop;

    HeldSceneFixture()
    {
        view.resize(200, 150);
        EXPECT_TRUE(view.Initialize(L"/res/", false));
        gc = static_cast<BrivoGraphicsContext*>(view.canvas());
        gc->setSize(200, 150);
        gc->setViewPoint(ViewPoint(Vec3d(0, -8, 30), Vec3d(0, 0, 0), Vec3d(0, 1, 0)));
        auto roof = std::make_shared<SceneMesh>();
        roof->addFeature(ObjectInfo(1, 2), {Vec3d(0, -15, 10), Vec3d(15, -15, 10), Vec3d(15, 15, 10), Vec3d(0, 15, 10)},
                         {0, 1, 2, 0, 2, 3}, Color(30, 30, 220, 255));
        gc->renderList()->setTile(4, TileCoords(), {drawingSquare(Color(220, 30, 30, 255)), roof});
        inScene = std::make_unique<Gizmo3D>(gc, nullptr, Vec3f(-6, 0, 0));
        inScene->setDrawnInSceneDepth(true);
        inScene->addShape(drawingBox(Vec3f(0, 0, 1), 4.0f, 2.0f, Color(0, 200, 0, 255)), 0, "");
        onTop = std::make_unique<Gizmo3D>(gc, nullptr, Vec3f(-6, 6, 0));
        onTop->addShape(drawingBox(Vec3f(0, 0, 1), 2.0f, 2.0f, Color(230, 230, 0, 255)), 0, "");
        view.show();
        EXPECT_TRUE(oriv::test::waitFor([&] { return view.framesDrawn() > 0 || !view.graphicsAvailable(); }));
    }
    // Where a drag has taken the grips.
    void dragTo(float x)
    {
        inScene->SetPosition(Vec3f(x, 0, 0));
        onTop->SetPosition(Vec3f(x, 6, 0));
    }
};

// Pixels further apart than the blit's copy could ever make them.
int heldSceneDiffer(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return a.width() * a.height();
    int differ = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            differ += std::abs(p.red() - q.red()) > 2 || std::abs(p.green() - q.green()) > 2
                      || std::abs(p.blue() - q.blue()) > 2;
        }
    return differ;
}

} // namespace

// While a drag holds the scene, the scene is drawn once and each move puts
// only the gizmos over its kept image, hidden by the roof where they pass
// under it: the picture is the full frame's, and so are the picked ids.
TEST(BrivoViewBaseDrawing, ADragDrawsTheSceneOnceAndOnlyItsGizmosOverItsImage)
{
    oriv::test::app();
    HeldSceneFixture f;
    ASSERT_TRUE(f.view.graphicsAvailable()) << "no OpenGL: run under xvfb-run";
    const std::vector<float> moves{-6.0f, -2.0f, 2.0f, 6.0f};

    f.view.grabFramebuffer();
    std::shared_ptr<void> hold = f.gc->gizmoLayer()->holdScene();
    f.view.grabFramebuffer(); // the frame the drag starts on
    EXPECT_FALSE(f.view.lastFrameKeptScene());
    const int scenes = f.view.scenesDrawn();
    std::vector<QImage> held;
    std::vector<std::vector<ObjectInfo>> heldIds;
    for (const float x : moves) {
        f.dragTo(x);
        held.push_back(f.view.grabFramebuffer());
        EXPECT_TRUE(f.view.lastFrameKeptScene()) << "move to " << x;
        heldIds.emplace_back();
        EXPECT_TRUE(f.gc->getIDsInRegion(Vec<2, int>(0, 0), Vec<2, int>(199, 149), ~0u, heldIds.back()));
    }
    EXPECT_EQ(f.view.scenesDrawn(), scenes) << "no move drew the scene";

    hold.reset();
    f.view.grabFramebuffer();
    EXPECT_FALSE(f.view.lastFrameKeptScene()) << "the release draws the whole scene";
    EXPECT_EQ(f.view.scenesDrawn(), scenes + 1);
    for (size_t i = 0; i < moves.size(); ++i) {
        f.dragTo(moves[i]);
        const QImage full = f.view.grabFramebuffer();
        EXPECT_EQ(heldSceneDiffer(held[i], full), 0) << "move to " << moves[i];
        std::vector<ObjectInfo> ids;
        EXPECT_TRUE(f.gc->getIDsInRegion(Vec<2, int>(0, 0), Vec<2, int>(199, 149), ~0u, ids));
        EXPECT_EQ(heldIds[i], ids) << "move to " << moves[i];
    }
    // The box in the scene's depth: seen in the open, hidden under the roof.
    const Vec3d open = f.gc->camera()->world2Screen(Vec3d(-6, 0, 2), 200, 150);
    const Vec3d under = f.gc->camera()->world2Screen(Vec3d(6, 0, 2), 200, 150);
    EXPECT_TRUE(drawingNear(held.front().pixelColor(int(open.x), int(open.y)), QColor(0, 200, 0)));
    EXPECT_TRUE(drawingNear(held.back().pixelColor(int(under.x), int(under.y)), QColor(30, 30, 220)));
}

// Whatever the kept image shows changing during a drag draws the scene
// again, once, and the moves after it use the new image; a gizmo's own
// colour is not the scene's.
TEST(BrivoViewBaseDrawing, ADragDrawsTheSceneAgainWhenWhatItShowsChanges)
{
    oriv::test::app();
    HeldSceneFixture f;
    ASSERT_TRUE(f.view.graphicsAvailable()) << "no OpenGL: run under xvfb-run";
    struct Change {
        const char* what;
        std::function<void()> apply;
        bool redraws;
    };
    const std::vector<Change> changes{
        {"the camera moved", [&] { f.gc->setViewPoint(ViewPoint(Vec3d(1, -8, 30), Vec3d(1, 0, 0), Vec3d(0, 1, 0))); },
         true},
        {"the view resized",
         [&] {
             f.view.resize(220, 150);
             f.gc->setSize(220, 150);
         },
         true},
        {"a tile came", [&] { f.gc->renderList()->setTile(5, TileCoords(), {drawingSquare(Color(90, 90, 90, 255))}); },
         true},
        {"a feature highlighted", [&] { f.gc->setHighlights({{ObjectInfo(1, 1), Color(250, 250, 250, 255)}}); }, true},
        {"a layer hidden", [&] { f.gc->setLayerVisible(5, false); }, true},
        {"the grip selected", [&] {
             f.onTop->setSelectionColor(Color(247, 140, 40, 255));
             f.onTop->SetSelected(true);
         },
         false},
    };
    std::shared_ptr<void> hold = f.gc->gizmoLayer()->holdScene();
    f.view.grabFramebuffer();
    float x = -6.0f;
    for (const Change& change : changes) {
        f.dragTo(x += 1.0f);
        f.view.grabFramebuffer();
        ASSERT_TRUE(f.view.lastFrameKeptScene()) << "before: " << change.what;
        const int scenes = f.view.scenesDrawn();
        change.apply();
        f.view.grabFramebuffer();
        // (A resize draws at once: the frame after it finds the new image.)
        EXPECT_EQ(f.view.scenesDrawn(), scenes + (change.redraws ? 1 : 0)) << change.what;
        if (!change.redraws) {
            EXPECT_TRUE(f.view.lastFrameKeptScene()) << change.what;
        }
        f.dragTo(x += 1.0f);
        f.view.grabFramebuffer();
        EXPECT_TRUE(f.view.lastFrameKeptScene()) << "the move after: " << change.what;
        EXPECT_EQ(f.view.scenesDrawn(), scenes + (change.redraws ? 1 : 0)) << change.what;
    }
    // Without a hold every frame draws the scene.
    hold.reset();
    const int scenes = f.view.scenesDrawn();
    f.dragTo(0.0f);
    f.view.grabFramebuffer();
    f.dragTo(1.0f);
    f.view.grabFramebuffer();
    EXPECT_EQ(f.view.scenesDrawn(), scenes + 2);
}

// Through a drag the overlay's image is kept from frame to frame: what a
// painter painted in one frame and not in the next leaves nothing behind,
// and what it paints now shows over the kept scene.
TEST(BrivoViewBaseDrawing, TheOverlayOfADragShowsOnlyWhatEachFramePainted)
{
    oriv::test::app();
    HeldSceneFixture f;
    ASSERT_TRUE(f.view.graphicsAvailable()) << "no OpenGL: run under xvfb-run";
    QRect at(0, 140, 60, 10);
    f.gc->addOverlayPainter([&at](QPainter& painter, const BrivoCamera&, int, int) {
        painter.fillRect(at, QColor(255, 255, 255));
    });
    const QImage bare = [&] {
        const QRect was = at;
        at = QRect();
        const QImage frame = f.view.grabFramebuffer();
        at = was;
        return frame;
    }();
    std::shared_ptr<void> hold = f.gc->gizmoLayer()->holdScene();
    for (const QRect& next : {QRect(0, 140, 60, 10), QRect(140, 0, 60, 10), QRect(), QRect(70, 70, 5, 5)}) {
        at = next;
        const QImage frame = f.view.grabFramebuffer();
        int stale = 0, shown = 0;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x) {
                const bool white = frame.pixelColor(x, y) == QColor(255, 255, 255);
                if (next.contains(x, y))
                    shown += white;
                else
                    stale += frame.pixel(x, y) != bare.pixel(x, y) && white;
            }
        EXPECT_EQ(shown, next.width() * next.height()) << next.x() << "," << next.y();
        EXPECT_EQ(stale, 0) << next.x() << "," << next.y();
    }
    EXPECT_TRUE(f.view.lastFrameKeptScene());
}

namespace {

// A view of a sample model's tiles as the real tile workers make them, all
// in full with their coarser levels, at `bias` times the still error while
// its camera moves.
struct MovingDetailView {
    DrawingView view;
    BrivoGraphicsContext* gc = nullptr;

    MovingDetailView(Database* db, const ViewPoint& start, double bias)
    {
        view.resize(480, 270);
        EXPECT_TRUE(view.Initialize(L"/res/", false));
        view.setMovingLevelBias(bias);
        gc = static_cast<BrivoGraphicsContext*>(view.canvas());
        gc->setSize(480, 270);
        gc->setViewPoint(start);
        gc->setFullDetailBudget(std::numeric_limits<size_t>::max());
        gc->setTileMeshSource(std::make_shared<TileMeshGenerator>(db));
        for (const Layer& layer : Layer::GetLayers(db))
            gc->LoadTileCache(std::make_shared<const TileSetInfo>(layer.getID(), layer.getName(), layer.getClassIDs(),
                                                                  layer.isGround(), nullptr),
                              L"");
        view.show();
    }
    bool complete() const { return gc->pendingTileMeshes() == 0 && !view.drawingIncomplete(); }
    // Draws a frame and says what it drew.
    std::pair<QImage, SceneRenderer::DrawCounts> frame()
    {
        QImage image = view.grabFramebuffer();
        return {image, view.sceneParts() ? view.sceneParts()->lastDrawCounts() : view.sceneRenderer()->lastDrawCounts()};
    }
    std::vector<ObjectInfo> ids() const
    {
        std::vector<ObjectInfo> found;
        EXPECT_TRUE(gc->getIDsInRegion(Vec2i(0, 0), Vec2i(479, 269), ~0u, found));
        std::sort(found.begin(), found.end());
        return found;
    }
};

} // namespace

// While the camera moves the view draws far tiles coarser than at rest; once
// it has rested for the settle delay the view draws a frame by itself, with
// exactly the levels and pixels of a view whose every frame was still, and
// the id image is the still one all along.
TEST(BrivoViewBaseDrawing, AMovingCameraDrawsCoarserLevelsAndTheFrameAfterItRestsTheStillOnes)
{
    oriv::test::app();
    QTemporaryDir dir;
    QString error;
    SampleModelOptions options;
    options.features = 3000;
    options.size = 500.0; // the density of 100,000 features over 3 km
    ASSERT_TRUE(CreateSampleModel(dir.path(), "Moving", options, &error)) << error.toStdString();
    auto db = Database::Open(dir.filePath("Moving.sqlite").toStdWString(), &error, Database::OpenMode::ReadOnly);
    ASSERT_TRUE(db) << error.toStdString();
    const Vec3d centre(options.originX + options.size / 2, options.originY + options.size / 2, 0.0);
    const auto orbit = [&](double angle) {
        const Vec3d eye = centre + Vec3d(std::cos(angle), std::sin(angle), 0.9) * (1.1 * options.size);
        return ViewPoint(eye, centre, Vec3d(0, 0, 1));
    };
    // In one piece: strips share the frame out by their timings, and count
    // a tile once for each strip it lies in.
    qputenv("ORIV_FRAME_PARTS", "1");
    MovingDetailView moving(db.get(), orbit(0.0), SceneRenderer::MovingLevelBias);
    MovingDetailView still(db.get(), orbit(0.0), 1.0); // every frame drawn as at rest
    qunsetenv("ORIV_FRAME_PARTS");
    ASSERT_TRUE(oriv::test::waitFor([&] {
        return (moving.complete() && still.complete()) || !moving.view.graphicsAvailable();
    }));
    ASSERT_TRUE(moving.view.graphicsAvailable()) << "no OpenGL: run under xvfb-run";
    const std::vector<ObjectInfo> idsAtRest = moving.ids();
    ASSERT_FALSE(idsAtRest.empty());

    size_t movingTriangles = 0, stillTriangles = 0;
    for (int step = 1; step <= 8; ++step) {
        SCOPED_TRACE(step);
        moving.gc->setViewPoint(orbit(0.1 * step));
        still.gc->setViewPoint(orbit(0.1 * step));
        const auto [movingImage, movingCounts] = moving.frame();
        const auto [stillImage, stillCounts] = still.frame();
        EXPECT_TRUE(moving.view.cameraMoving());
        EXPECT_EQ(movingCounts.tiles, stillCounts.tiles);
        EXPECT_GE(movingCounts.coarseTiles, stillCounts.coarseTiles);
        EXPECT_LE(movingCounts.triangles, stillCounts.triangles);
        movingTriangles += movingCounts.triangles;
        stillTriangles += stillCounts.triangles;
    }
    EXPECT_LT(movingTriangles, stillTriangles * 9 / 10) << "the moving frames draw fewer triangles";

    // The id image while moving is the one at rest.
    moving.gc->setViewPoint(orbit(0.0));
    moving.frame();
    EXPECT_TRUE(moving.view.cameraMoving());
    EXPECT_EQ(moving.ids(), idsAtRest);

    still.gc->setViewPoint(orbit(0.0));
    const auto [stillImage, stillCounts] = still.frame();
    const int drawnBefore = moving.view.framesDrawn();
    ASSERT_TRUE(oriv::test::waitFor([&] { return !moving.view.cameraMoving(); }));
    EXPECT_GT(moving.view.framesDrawn(), drawnBefore) << "the settled frame is drawn without being asked";
    const auto [settledImage, settledCounts] = moving.frame();
    EXPECT_FALSE(moving.view.cameraMoving());
    EXPECT_EQ(settledCounts.coarseTiles, stillCounts.coarseTiles);
    EXPECT_EQ(settledCounts.triangles, stillCounts.triangles);
    EXPECT_EQ(settledImage, stillImage);
    EXPECT_EQ(moving.ids(), idsAtRest);
}
