// The renderer through which camera navigation reaches a view: camera
// records, picks in the view's scene, the world's extent, the neutral
// answers while the navigation manager is missing, and dynamic icons.

#include <Framework/KvonBrivoRenderer.h>
#include <Framework/KvonView.h>
#include <Framework/Widgets/BrivoView.h>

#include <GyrantUI/GyrantOriv/Core/CameraOperations.h>
#include <GyrantUI/GyrantOriv/Core/Icon2D.h>
#include <GyrantUI/KvonGyrantManager.h>

#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/RenderList.h>
#include <Oriv_Visualization/SceneMesh.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace kvon;

namespace {

constexpr int64_t kRendererTestLayer = 3;

class RendererTestDocumentView : public KvonView {
public:
    void activateDefaultTool() override {}
};

} // namespace

// A view of 300 x 300 pixels with camera navigation, looking straight down
// from 100 m onto the origin.
class RendererTestView : public ::testing::Test {
protected:
    // The fixture holds widgets: the application must exist before it does.
    static void SetUpTestSuite() { oriv::test::app(); }
    void SetUp() override
    {
        oriv::test::app();
        view.resize(300, 300);
        ASSERT_TRUE(view.Initialize(L"/res/", true, true));
        gc = view.GetGC();
        ASSERT_NE(gc, nullptr);
        gc->setSize(300, 300);
        gc->setViewPoint(ViewPoint(Vec3d(0, 0, 100), Vec3d(0, 0, 0), Vec3d(0, 1, 0)));
        renderer = view.renderer();
        ASSERT_NE(renderer, nullptr);
    }

    // A horizontal triangle at height 0 that covers the world's x and y
    // from `from` to `to`, wound towards +z.
    void addGround(double from, double to)
    {
        auto mesh = std::make_shared<SceneMesh>();
        mesh->addFeature(ObjectInfo(5, 9), {Vec3d(from, from, 0), Vec3d(to, from, 0), Vec3d(from, to, 0)},
                         {0, 1, 2}, Color(10, 200, 10, 255));
        gc->renderList()->setTile(kRendererTestLayer, TileCoords(), {mesh});
    }

    BrivoView view;
    BrivoGraphicsContext* gc = nullptr;
    KvonBrivoRenderer* renderer = nullptr;
};

TEST_F(RendererTestView, CameraRecordsFollowTheCanvasCamera)
{
    Gyrant::CameraParameters camera;
    camera.orthoWidth = 42.0; // not the renderer's to change
    renderer->QueryCamera(camera);
    EXPECT_DOUBLE_EQ(camera.eye.z, 100.0);
    EXPECT_DOUBLE_EQ(camera.up.y, 1.0);
    EXPECT_DOUBLE_EQ(camera.pivot.x, camera.target.x);
    EXPECT_DOUBLE_EQ(camera.pivot.z, camera.target.z);
    EXPECT_NEAR(camera.leftAngle, 30.0, 1e-9) << "half of pi/3 radians across";
    EXPECT_NEAR(camera.rightAngle, 30.0, 1e-9);
    EXPECT_NEAR(camera.topAngle, 30.0, 1e-9) << "a square view";
    EXPECT_DOUBLE_EQ(camera.projectionBlend, 0.0);
    EXPECT_DOUBLE_EQ(camera.orthoWidth, 42.0);
    EXPECT_DOUBLE_EQ(camera.aux1, 1.0);

    camera.eye = Gyrant::Vector3(5, 6, 70);
    camera.target = Gyrant::Vector3(5, 7, 0);
    camera.up = Gyrant::Vector3(0, 0, 1);
    renderer->ApplyCamera(camera);
    EXPECT_EQ(gc->viewPoint(), ViewPoint(Vec3d(5, 6, 70), Vec3d(5, 7, 0), Vec3d(0, 0, 1)));

    renderer->setCameraParameters(nullptr, &camera); // no camera: nothing
    renderer->setCameraParameters(gc->camera(), nullptr);
    EXPECT_EQ(gc->viewPoint().eye, Vec3d(5, 6, 70));
}

TEST_F(RendererTestView, RayQueriesFindTheVisibleScene)
{
    addGround(-50, 50);
    Gyrant::Vector3 hit(7, 7, 7), normal;
    ASSERT_TRUE(renderer->queryRay(Gyrant::Vector3(0, 0, 10), Gyrant::Vector3(0, 0, -5), hit, normal));
    EXPECT_NEAR(hit.x, 0.0, 1e-9);
    EXPECT_NEAR(hit.y, 0.0, 1e-9);
    EXPECT_NEAR(hit.z, 0.0, 1e-9);
    EXPECT_NEAR(std::abs(normal.z), 1.0, 1e-9);
    EXPECT_NEAR(std::hypot(normal.x, normal.y), 0.0, 1e-9);

    struct Miss {
        const char* what;
        Gyrant::Vector3 origin, direction;
    };
    for (const Miss& m : {Miss{"beside the triangle", {100, 100, 10}, {0, 0, -1}},
                          Miss{"away from it", {0, 0, 10}, {0, 0, 1}},
                          Miss{"no direction", {0, 0, 10}, {0, 0, 0}}}) {
        Gyrant::Vector3 untouched(7, 7, 7);
        EXPECT_FALSE(renderer->QueryRaySceneIntersection(m.origin, m.direction, untouched)) << m.what;
        EXPECT_EQ(untouched.x, 7.0) << m.what;
    }
    gc->setLayerVisible(kRendererTestLayer, false);
    EXPECT_FALSE(renderer->QueryRaySceneIntersection(Gyrant::Vector3(0, 0, 10), Gyrant::Vector3(0, 0, -1), hit))
        << "hidden layers are not hit";
}

TEST_F(RendererTestView, MouseRayCountsPixelsFromTheBottom)
{
    // Ground only in the upper half of the picture (world y > 0).
    auto upper = std::make_shared<SceneMesh>();
    upper->addFeature(ObjectInfo(5, 9), {Vec3d(-100, 1, 0), Vec3d(100, 1, 0), Vec3d(100, 100, 0), Vec3d(-100, 100, 0)},
                      {0, 1, 2, 0, 2, 3}, Color(10, 200, 10, 255));
    gc->renderList()->setTile(kRendererTestLayer, TileCoords(), {upper});

    // Widget pixel (150, 60) lies in the upper half; from the bottom it is row 239.
    Gyrant::Vector3 hit;
    ASSERT_TRUE(renderer->QueryMouseRaySceneIntersection(150, 300 - 60 - 1, {}, {}, hit));
    EXPECT_GT(hit.y, 1.0);
    EXPECT_FALSE(renderer->QueryMouseRaySceneIntersection(150, 60, {}, {}, hit)) << "row 60 from the bottom is empty";
}

// The navigation wheel's look-at: the point under the mouse and the way
// back to the eye, which the shot views the point from.
TEST_F(RendererTestView, MouseoverComponentIsThePointUnderTheMouseFacingTheEye)
{
    addGround(-100, 100); // the half of the picture left of and below its diagonal
    Gyrant::CameraOperations* operations = view.gyrantManager()->cameraOperations();
    ASSERT_NE(operations, nullptr);
    operations->QueryCameraParameters(operations->GetCurrentCamera()); // as every frame does

    Gyrant::Vector3 position(7, 7, 7), normal(7, 7, 7);
    ASSERT_TRUE(renderer->GetMouseoverComponent(Gyrant::Vector2(100.7, 100.2), position, normal));
    Vec3d expected;
    ASSERT_TRUE(view.hitTest(Vec<2, int>(100, 300 - 100 - 1), -1, &expected, nullptr)) << "pixels from the bottom";
    EXPECT_DOUBLE_EQ(position.x, expected.x);
    EXPECT_DOUBLE_EQ(position.y, expected.y);
    EXPECT_LT(position.x, -1.0) << "left of the centre";
    EXPECT_LT(position.y, -1.0) << "below the centre";
    const Vec3d towardsEye = (Vec3d(0, 0, 100) - expected).normalized();
    EXPECT_NEAR(normal.x, towardsEye.x, 1e-9);
    EXPECT_NEAR(normal.y, towardsEye.y, 1e-9);
    EXPECT_NEAR(normal.z, towardsEye.z, 1e-9);

    Gyrant::Vector3 untouched(7, 7, 7);
    EXPECT_FALSE(renderer->GetMouseoverComponent(Gyrant::Vector2(250, 250), untouched, normal)) << "nothing there";
    EXPECT_EQ(untouched.x, 7.0);
}

TEST_F(RendererTestView, WorldExtentOfPlainViewsIsWhatIsDrawn)
{
    addGround(-5, 20);
    BBox<3, float> box;
    renderer->worldExtent(box);
    EXPECT_FLOAT_EQ(box.min.x, -5.0f);
    EXPECT_FLOAT_EQ(box.max.y, 20.0f);
}

TEST(KvonBrivoRenderer, DocumentViewWithoutCityHasAnEmptyExtent)
{
    oriv::test::app();
    RendererTestDocumentView view;
    ASSERT_TRUE(view.Initialize(L"/res/", true, true));
    ASSERT_NE(view.renderer(), nullptr);
    BBox<3, float> box(Vec<3, float>(1, 2, 3), Vec<3, float>(4, 5, 6));
    view.renderer()->worldExtent(box);
    EXPECT_EQ(box.min.x, std::numeric_limits<float>::infinity());
    EXPECT_EQ(box.max.z, -std::numeric_limits<float>::infinity());
}

TEST_F(RendererTestView, WithoutNavigationManagerAnswersAreNeutral)
{
    ASSERT_NE(renderer->gyrantManager(), nullptr) << "the view's renderer serves the view's manager";
    EXPECT_EQ(renderer->gyrantManager(), view.gyrantManager());
    EXPECT_FALSE(renderer->OpenMenu(Gyrant::CubeMenu)) << "a hidden view opens no modal menu";

    KvonBrivoRenderer unmanaged(nullptr, &view, gc);
    EXPECT_FALSE(unmanaged.Create());
    EXPECT_TRUE(unmanaged.LoadStringResource(12).empty());
    EXPECT_TRUE(unmanaged.AcquireImages(Gyrant::TextureID(3)).isEmpty());
    EXPECT_FALSE(unmanaged.SetCursorPosition(10, 20));
    EXPECT_FALSE(unmanaged.OpenMenu(Gyrant::CubeMenu));
    EXPECT_FALSE(unmanaged.OpenUCSMenu(1, 2));
    Gyrant::Vector3 position, normal;
    EXPECT_FALSE(unmanaged.GetMouseoverComponent(Gyrant::Vector2(1, 1), position, normal));
    EXPECT_TRUE(unmanaged.BeginMouseoverComponent(true)) << "the view has a graphics context";
    EXPECT_TRUE(unmanaged.EndMouseoverComponent());

    KvonBrivoRenderer detached(nullptr, nullptr, nullptr);
    EXPECT_FALSE(detached.BeginMouseoverComponent(true));
    Gyrant::CameraParameters camera;
    detached.QueryCamera(camera);
    EXPECT_DOUBLE_EQ(camera.projectionBlend, -1.0) << "no view: the record stays";
    EXPECT_TRUE(detached.createSceneThumbnail(&camera, 8, 8).isNull());
}

TEST_F(RendererTestView, ThumbnailsAreRefusedBeyondTheCanvas)
{
    Gyrant::CameraParameters camera;
    renderer->QueryCamera(camera);
    EXPECT_TRUE(renderer->createSceneThumbnail(nullptr, 64, 64).isNull()) << "no camera record";
    EXPECT_TRUE(renderer->createSceneThumbnail(&camera, 301, 64).isNull());
    EXPECT_TRUE(renderer->createSceneThumbnail(&camera, 64, 301).isNull());
    EXPECT_EQ(renderer->CreateSceneScreenshot(301, 301, camera), nullptr);
}

TEST_F(RendererTestView, DynamicIconsBelongToTheirRenderer)
{
    QImage texture(8, 4, QImage::Format_RGBA8888);
    texture.fill(Qt::red);
    Gyrant::DynamicIcon2D* icon = renderer->CreateDynamicIcon(texture, true);
    ASSERT_NE(icon, nullptr);
    EXPECT_DOUBLE_EQ(icon->Width(), 8.0);
    EXPECT_DOUBLE_EQ(icon->Height(), 4.0);
    EXPECT_TRUE(icon->flipVertically);
    EXPECT_EQ(renderer->LookupDynamicTexture(icon->GetId()).size(), QSize(8, 4));
    EXPECT_EQ(renderer->CreateDynamicIcon(QImage(), false), nullptr);

    Gyrant::DynamicIcon2D foreign(icon->GetId() + 100);
    Gyrant::DynamicIcon2D* foreignPointer = &foreign;
    EXPECT_FALSE(renderer->DestroyIcon(foreignPointer));
    EXPECT_EQ(foreignPointer, &foreign);

    const int id = icon->GetId();
    EXPECT_TRUE(renderer->DestroyIcon(icon));
    EXPECT_EQ(icon, nullptr);
    EXPECT_TRUE(renderer->LookupDynamicTexture(id).isNull());
}

TEST(KvonBrivoRenderer, OnlyViewsWithCameraNavigationHaveOne)
{
    oriv::test::app();
    BrivoView view;
    ASSERT_TRUE(view.Initialize(L"/res/", true, false));
    EXPECT_EQ(view.renderer(), nullptr);
    BrivoView navigated;
    ASSERT_TRUE(navigated.Initialize(L"/res/", true, true));
    ASSERT_NE(navigated.renderer(), nullptr);
    EXPECT_EQ(navigated.renderer()->sceneCamera(), navigated.GetGC()->camera());
    navigated.UnInitialize();
    EXPECT_EQ(navigated.renderer(), nullptr);
}
