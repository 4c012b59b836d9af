#include <Oriv_Flarex/BrivoViewBase.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <Oriv_Platform/ObjectInfo.h>
#include <Oriv_Visualization/RenderList.h>
#include <Oriv_Visualization/SceneMesh.h>

#include <common/LogCapture.h>
#include <common/TestSupport.h>

#include <QPaintEvent>

#include <gtest/gtest.h>

namespace {

class CountingViewBase : public kvon::BrivoViewBase {
public:
    kvon::ToolManager* GetToolManager() override { return nullptr; }
    int postInitializeCalls = 0;
    bool hadCanvasInPostInitialize = false;

    void paintNow()
    {
        QPaintEvent event(rect());
        paintEvent(&event);
    }

protected:
    void PostInitialize() override
    {
        ++postInitializeCalls;
        hadCanvasInPostInitialize = canvas() != nullptr;
    }
};

} // namespace

TEST(BrivoViewBase, InitializeMakesTheCanvasOnceAndCallsPostInitialize)
{
    oriv::test::app();
    CountingViewBase view;
    EXPECT_EQ(view.canvas(), nullptr);
    EXPECT_FALSE(view.Initialize(L"", false)) << "a resource folder is needed";
    ASSERT_TRUE(view.Initialize(L"/res/", false));
    EXPECT_TRUE(view.hadCanvasInPostInitialize);
    EXPECT_FALSE(view.Initialize(L"/res/", false));
    EXPECT_EQ(view.postInitializeCalls, 1);

    view.resize(320, 200);
    auto* gc = dynamic_cast<kvon::BrivoGraphicsContext*>(view.canvas());
    ASSERT_NE(gc, nullptr);
    view.show();
    EXPECT_TRUE(oriv::test::waitFor([&] { return gc->width() == 320 && gc->height() == 200; }));

    view.UnInitialize();
    EXPECT_EQ(view.canvas(), nullptr);
    EXPECT_TRUE(view.Initialize(L"/res/", false)) << "a view may be initialised again after UnInitialize";
}

TEST(BrivoViewBase, WithoutOpenGLDrawsNothingAndSaysSoOnce)
{
    oriv::test::app(); // offscreen: no OpenGL context
    oriv::test::LogCapture log(kvon::Log::Error);
    CountingViewBase view;
    view.paintNow();
    EXPECT_EQ(view.framesDrawn(), 0) << "no canvas yet";
    ASSERT_TRUE(view.Initialize(L"/res/", false));
    for (const QSize size : {QSize(0, 0), QSize(64, 48)}) {
        view.resize(size);
        view.show();
        view.paintNow();
        view.paintNow();
    }
    EXPECT_EQ(view.framesDrawn(), 0);
    EXPECT_FALSE(view.graphicsAvailable());
    EXPECT_EQ(log.count(), 1u) << "one log line however often it paints";
    EXPECT_TRUE(log.contains(L"the 3-D view draws nothing"));
}

TEST(BrivoViewBase, HitTestsThroughItsCanvas)
{
    oriv::test::app();
    CountingViewBase view;
    kvon::Vec3d world;
    EXPECT_FALSE(view.hitTest(kvon::Vec<2, int>(10, 10), -1, &world, nullptr)) << "no canvas";
    ASSERT_TRUE(view.Initialize(L"/res/", false));
    auto* gc = dynamic_cast<kvon::BrivoGraphicsContext*>(view.canvas());
    gc->setSize(100, 100);
    gc->setViewPoint(kvon::ViewPoint(kvon::Vec3d(0, 0, 10), kvon::Vec3d(0, 0, 0), kvon::Vec3d(0, 1, 0)));
    auto mesh = std::make_shared<kvon::SceneMesh>();
    mesh->addFeature(kvon::ObjectInfo(4, 2), {kvon::Vec3d(-9, -9, 0), kvon::Vec3d(9, -9, 0), kvon::Vec3d(0, 9, 0)},
                     {0, 1, 2}, kvon::Color(1, 2, 3, 255));
    gc->renderList()->setTile(1, kvon::TileCoords(), {mesh});
    kvon::ObjectInfo object;
    ASSERT_TRUE(view.hitTest(kvon::Vec<2, int>(50, 50), -1, &world, &object));
    EXPECT_EQ(object, kvon::ObjectInfo(4, 2));
    EXPECT_NEAR(world.z, 0.0, 1e-6);
}
