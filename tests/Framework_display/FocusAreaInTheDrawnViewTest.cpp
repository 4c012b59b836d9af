// A focus area drawn into real frames of a view: the view outside the area
// darkens behind the translucent veil and the area keeps its pixels. Needs
// an X server with OpenGL (CTest label "display"; run under xvfb-run).

#include <Framework/Widgets/BrivoView.h>

#include <Oriv_Image/IImage.h>
#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <Oriv_Visualization/BrivoCamera.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/FocusAreaHighlighter.h>
#include <Oriv_Visualization/VisualThemeEngine.h>
#include <Oriv_Visualization/VisualThemeEngineFactory.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <memory>

TEST(FocusAreaInTheDrawnView, TheViewOutsideTheAreaIsVeiledAndTheAreaKeepsItsPixels)
{
    oriv::test::app();
    kvon::BrivoView view;
    ASSERT_TRUE(view.Initialize(L"/resources/", true, true));
    kvon::BrivoGraphicsContext* gc = view.GetGC();
    gc->setSize(200, 100);
    gc->setViewPoint(kvon::ViewPoint(kvon::Vec3d(0, -100, 50), kvon::Vec3d(0, 0, 0), kvon::Vec3d(0, 0, 1)));
    std::unique_ptr<kvon::IImage> plain = gc->screenShot(200, 100, nullptr);
    ASSERT_NE(plain, nullptr) << "needs OpenGL";

    // The middle of the view, from (50, 25) to (150, 75), as world points.
    const kvon::BrivoCamera* camera = gc->camera();
    ASSERT_TRUE(camera);
    std::vector<kvon::Vec3d> outline;
    for (const kvon::Vec3d& s : {kvon::Vec3d(50, 25, 100), kvon::Vec3d(150, 25, 100), kvon::Vec3d(150, 75, 100),
                                 kvon::Vec3d(50, 75, 100), kvon::Vec3d(50, 25, 100)})
        outline.push_back(camera->screen2World(s, 200, 100));

    kvon::LocalCSTransforms cs(nullptr, false);
    {
        kvon::theme::FocusAreaHighlighter highlighter(kvon::VisualThemeEngineFactory::instance().get(gc), &cs);
        highlighter.highlight(outline);
        ASSERT_TRUE(highlighter.isShown());
        std::unique_ptr<kvon::IImage> veiled = gc->screenShot(200, 100, nullptr);
        ASSERT_NE(veiled, nullptr);
        const auto channel = [](const kvon::IImage& image, unsigned x, unsigned y, int c) {
            return int(image.lineData(y)[x * 4 + c]);
        };
        for (int c = 0; c < 3; ++c) {
            // Outside: #333333 at 200 of 255 over the scene.
            const int before = channel(*plain, 10, 10, c);
            EXPECT_NEAR(channel(*veiled, 10, 10, c), (0x33 * 200 + before * 55) / 255, 3) << c;
            EXPECT_NEAR(channel(*veiled, 190, 90, c), (0x33 * 200 + channel(*plain, 190, 90, c) * 55) / 255, 3);
            // Inside: white at 1 of 255, within a level or two.
            EXPECT_NEAR(channel(*veiled, 100, 50, c), channel(*plain, 100, 50, c), 2) << c;
        }
    }
    // The highlighter gone, the frame is as before.
    std::unique_ptr<kvon::IImage> after = gc->screenShot(200, 100, nullptr);
    ASSERT_NE(after, nullptr);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(after->lineData(10)[10 * 4 + c], plain->lineData(10)[10 * 4 + c]);
}
