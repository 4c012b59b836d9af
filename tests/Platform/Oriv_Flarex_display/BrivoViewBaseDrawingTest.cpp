// The view widget draws its canvas: the render list through the canvas
// camera, hidden layers left out, the overlay painters last. Needs an X
// server with OpenGL (label "display").

#include <Oriv_Flarex/BrivoViewBase.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/RenderList.h>
#include <Oriv_Visualization/SceneMesh.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <QPainter>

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
