// Drawing into real frames: render states, the storyboard fade and the
// watermarks of a view. They need an X server with OpenGL (CTest label
// "display"; run under xvfb-run).

#include <Framework/BrivoDefaultStates.h>
#include <Framework/TimelineViewAdapter.h>
#include <Framework/Widgets/BrivoView.h>
#include <Framework/Widgets/WatermarkGizmo.h>

#include <Oriv_Chronell/TimelineModelQt.h>
#include <Oriv_Image/IImage.h>
#include <Oriv_Image/ImageUtil.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <common/LogCapture.h>
#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions_3_3_Core>

#include <memory>

using kvon::BrivoDefaultStates;

namespace drawingtest {

// An OpenGL 3.3 core context current on an offscreen surface, drawing into
// a small framebuffer.
class GLFrame : public ::testing::Test {
protected:
    // The fixture holds GL objects: the application must exist before it does.
    static void SetUpTestSuite() { oriv::test::app(); }
    // The order matters: the format is set before surface and context are created, and the context
    // must be current before its functions are looked up and the framebuffer is made.
    void SetUp() override
    {
        oriv::test::app();
        QSurfaceFormat format;
        format.setVersion(3, 3);
        format.setProfile(QSurfaceFormat::CoreProfile);
        surface = std::make_unique<QOffscreenSurface>(); // once the application exists
        surface->setFormat(format);
        surface->create();
        context.setFormat(format);
        ASSERT_TRUE(context.create());
        ASSERT_TRUE(context.makeCurrent(surface.get()));
        // Null when the context cannot offer the 3.3 core functions. The context owns the object,
        // so it is not deleted here.
        gl = context.versionFunctions<QOpenGLFunctions_3_3_Core>();
        ASSERT_NE(gl, nullptr);
        ASSERT_TRUE(gl->initializeOpenGLFunctions());
        // Made without a depth attachment, so the tests check depth settings as GL state and not
        // by their effect on pixels.
        fbo = std::make_unique<QOpenGLFramebufferObject>(64, 32);
        fbo->bind();
        // The viewport does not follow the bound framebuffer, so it is set to the same 64 x 32.
        gl->glViewport(0, 0, 64, 32);
    }
    void TearDown() override
    {
        // The framebuffer frees GL objects, which needs the context still current. After a SetUp()
        // that stopped early it is null and the reset does nothing.
        fbo.reset();
        context.doneCurrent();
    }

    int integer(GLenum what)
    {
        GLint value = 0;
        gl->glGetIntegerv(what, &value);
        return value;
    }

    // Members are destroyed in reverse order, so the context goes before the surface it was made
    // current on.
    std::unique_ptr<QOffscreenSurface> surface;
    QOpenGLContext context;
    QOpenGLFunctions_3_3_Core* gl = nullptr;
    std::unique_ptr<QOpenGLFramebufferObject> fbo;
};

// Asks for the same red fade at whatever time it is rendered; a test changes the opacity between
// frames.
class ScriptedTimeline : public kvon::TimelineModelQt {
public:
    void render(double, kvon::TimelineFrame& frame) override
    {
        frame.fadeSwitch[0] = frame.fadeSwitch[1] = true;
        // Sets the red component alone. The pure red the tests expect relies on the other
        // components being zero in the frame passed in.
        frame.fadeColor[0] = 1.0f;
        frame.fadeOpacity = opacity;
    }
    double opacity = 1.0;
};

} // namespace drawingtest

using drawingtest::GLFrame;

TEST_F(GLFrame, PresetsAreSetAndNestedScopesRestoreTheOuterState)
{
    // The enabled depth test, the culling and the line mode differ both from GL's defaults and
    // from the presets checked below, so finding them again at the end shows a restore and not a
    // reset.
    gl->glEnable(GL_DEPTH_TEST);
    gl->glDepthFunc(GL_LESS);
    gl->glEnable(GL_CULL_FACE);
    gl->glCullFace(GL_FRONT);
    gl->glDisable(GL_BLEND);
    gl->glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    {
        BrivoDefaultStates::Scope outer(&context);
        // Set after the outer scope has begun: the inner scope must bring this blending back, and
        // the outer one must undo it.
        gl->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        gl->glEnable(GL_BLEND);
        {
            BrivoDefaultStates::Scope inner(&context);
            oriv::test::LogCapture log(kvon::Log::Warning);
            BrivoDefaultStates::SetBlendState(&context);
            BrivoDefaultStates::SetRasterizerState(&context);
            BrivoDefaultStates::SetDepthStencilState(&context);
            EXPECT_EQ(log.count(), 0u);
            EXPECT_TRUE(gl->glIsEnabled(GL_BLEND));
            // Blending for premultiplied colour: the source is added whole to the target times one
            // minus alpha. Half-opaque red, stored as (0.5, 0, 0, 0.5), over blue gives (0.5, 0,
            // 0.5).
            EXPECT_EQ(integer(GL_BLEND_SRC_RGB), GL_ONE);
            EXPECT_EQ(integer(GL_BLEND_DST_RGB), GL_ONE_MINUS_SRC_ALPHA);
            EXPECT_FALSE(gl->glIsEnabled(GL_DEPTH_TEST));
            // Starts at the opposite of the expected value, so a query that wrote nothing would
            // fail the check.
            GLboolean depthWrites = GL_TRUE;
            gl->glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
            EXPECT_EQ(depthWrites, GL_FALSE);
            EXPECT_FALSE(gl->glIsEnabled(GL_CULL_FACE));
            EXPECT_EQ(integer(GL_POLYGON_MODE), GL_FILL);
        }
        EXPECT_TRUE(gl->glIsEnabled(GL_BLEND)) << "the outer frame's blending";
        EXPECT_EQ(integer(GL_BLEND_SRC_RGB), GL_SRC_ALPHA);
        EXPECT_TRUE(gl->glIsEnabled(GL_DEPTH_TEST));
        // Changes the depth state with no scope of its own, so the depth checks after the brace
        // pass only if the outer scope restores it.
        BrivoDefaultStates::SetDepthStencilState(&context);
    }
    EXPECT_FALSE(gl->glIsEnabled(GL_BLEND));
    EXPECT_TRUE(gl->glIsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(integer(GL_DEPTH_FUNC), GL_LESS);
    GLboolean depthWrites = GL_FALSE;
    gl->glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    EXPECT_EQ(depthWrites, GL_TRUE);
    EXPECT_TRUE(gl->glIsEnabled(GL_CULL_FACE));
    EXPECT_EQ(integer(GL_CULL_FACE_MODE), GL_FRONT);
    EXPECT_EQ(integer(GL_POLYGON_MODE), GL_LINE);
    gl->glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

TEST_F(GLFrame, TheFadeCoversTheFrameAndLeavesItsStatesAsTheyWere)
{
    // The view is neither initialised nor shown; the adapter's calls draw into the fixture's
    // framebuffer, where the fade can be read back.
    kvon::BrivoView view;
    drawingtest::ScriptedTimeline timeline;
    kvon::TimelineViewAdapter adapter(&view);
    adapter.setModel(&timeline);
    // Each frame starts as pure blue under a red fade, so the two channels show how much of each
    // is left. Depth testing is switched on to see whether it survives the fade.
    const auto drawFrame = [&](double time) {
        gl->glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
        gl->glClear(GL_COLOR_BUFFER_BIT);
        gl->glEnable(GL_DEPTH_TEST);
        adapter.BeforeRenderWorld(time, false);
        adapter.AfterRenderWorld(time, false);
        return fbo->toImage().pixel(10, 10);
    };

    QRgb pixel = drawFrame(1.0);
    EXPECT_EQ(adapter.fadeDraws(), 1);
    EXPECT_EQ(qRed(pixel), 255);
    EXPECT_EQ(qBlue(pixel), 0);
    EXPECT_TRUE(gl->glIsEnabled(GL_DEPTH_TEST)) << "restored after the fade";

    timeline.opacity = 0.5;
    pixel = drawFrame(2.0);
    // Half opacity leaves 255 * 0.5 = 127.5 of the red fade and as much of the blue ground; the
    // tolerance takes up the rounding.
    EXPECT_NEAR(qRed(pixel), 128, 2);
    EXPECT_NEAR(qBlue(pixel), 128, 2);
    adapter.setModel(nullptr);
}

TEST(ViewWatermarks, AppearInScreenshotsButCaptionsStayOutOfThumbnails)
{
    oriv::test::app();
    kvon::BrivoView view;
    ASSERT_TRUE(view.Initialize(L"/resources/", true, true));
    // The view is not shown in this test, so the size goes straight to the graphics context and
    // matches the shots taken below.
    view.GetGC()->setSize(200, 100);

    std::shared_ptr<kvon::IImage> green = kvon::ImageUtil::CreateImage(8, 8, kvon::IImage::RGBA8);
    for (unsigned row = 0; row < 8; ++row)
        for (unsigned x = 0; x < 8; ++x) {
            // Four bytes a pixel: byte 1 is green and byte 3 is alpha.
            green->lineData(row)[x * 4 + 1] = 255;
            green->lineData(row)[x * 4 + 3] = 255;
        }
    kvon::WatermarkGizmo::Layout layout;
    // Laid out like this, the image covers 100 x 50 of the 200 x 100 shot from the top left: (20,
    // 20) lies inside it and (180, 80) outside.
    layout.image = green;
    layout.anchor = 0;
    layout.sizeMode = 2;
    layout.size = kvon::Vec2f(0.5f, 0.5f);
    kvon::WatermarkGizmo watermark(&view, layout);
    view.AddCanvasGizmo(&watermark);

    std::unique_ptr<kvon::IImage> shot = view.GetGC()->screenShot(200, 100, nullptr);
    ASSERT_NE(shot, nullptr) << "needs OpenGL";
    EXPECT_EQ(shot->lineData(20)[20 * 4 + 1], 255) << "top-left quarter";
    EXPECT_NE(shot->lineData(80)[180 * 4 + 1], 255);

    // Taken off so that the later pictures can differ by the caption alone, and before the local
    // gizmo goes out of scope.
    view.RemoveCanvasGizmo(&watermark);

    // A storyboard caption shows in screenshots, not in thumbnails.
    struct CaptionTimeline : kvon::TimelineModelQt {
        void render(double, kvon::TimelineFrame& frame) override
        {
            frame.textSwitch[0] = frame.textSwitch[1] = true;
            kvon::TextContent text;
            // The key under which the caption's gizmo is looked up below.
            text.key = "title";
            text.text = "TITLE";
            text.fontPixels = 400;
            frame.texts = {text};
        }
    } timeline;
    kvon::TimelineViewAdapter adapter(&view);
    adapter.setModel(&timeline);
    // This call alone creates the caption gizmos; no frame has to be drawn first.
    adapter.BeforeRenderWorld(0.0, false);
    ASSERT_EQ(adapter.captionGizmos().size(), 1u);
    // Compares colour without alpha, and row by row through lineData(), so padding between rows
    // would not count.
    const auto rgb = [](const kvon::IImage& image) {
        std::vector<uint8_t> bytes;
        for (unsigned row = 0; row < image.height(); ++row)
            for (unsigned x = 0; x < image.width(); ++x)
                bytes.insert(bytes.end(), image.lineData(row) + x * 4, image.lineData(row) + x * 4 + 3);
        return bytes;
    };
    // Takes over the current view point, so the thumbnail and the screenshots show the same scene.
    kvon::TimelineCamera camera;
    camera.eye = view.GetGC()->viewPoint().eye;
    camera.target = view.GetGC()->viewPoint().target;
    camera.up = view.GetGC()->viewPoint().up;
    std::shared_ptr<kvon::IImage> thumbnail = adapter.createSceneThumbnail(camera, 200, 100);
    ASSERT_NE(thumbnail, nullptr);
    EXPECT_EQ(thumbnail->lineData(50)[100 * 4 + 3], 255) << "opaque";
    std::unique_ptr<kvon::IImage> withCaption = view.GetGC()->screenShot(200, 100, nullptr);
    EXPECT_NE(rgb(*withCaption), rgb(*thumbnail));
    // With the caption hidden the screenshot must equal the thumbnail, which proves that the
    // caption was the whole difference before.
    adapter.captionGizmos()["title"]->Hide();
    std::unique_ptr<kvon::IImage> without = view.GetGC()->screenShot(200, 100, nullptr);
    EXPECT_EQ(rgb(*without), rgb(*thumbnail));
    adapter.setModel(nullptr);
}

// The view's own frame loop plays the storyboard: its fade lands in the
// live frame, between the world and the overlay.
TEST(ViewFrames, AStoryboardsFadeIsDrawnIntoTheLiveFrame)
{
    oriv::test::app();
    kvon::BrivoView view;
    view.resize(120, 90);
    ASSERT_TRUE(view.Initialize(L"/resources/", true, true));
    drawingtest::ScriptedTimeline timeline;
    kvon::TimelineViewAdapter adapter(&view);
    adapter.setModel(&timeline);
    // From here the view's own frames call the adapter; the test never calls its render methods
    // itself.
    view.addRenderCallback(&adapter);
    view.show();
    // Also ends when graphics turn out to be unavailable, so that case fails at once with its
    // message and not by running out the wait.
    ASSERT_TRUE(oriv::test::waitFor([&] { return adapter.fadeDraws() > 0 || !view.graphicsAvailable(); }));
    ASSERT_TRUE(view.graphicsAvailable()) << "no OpenGL: run under xvfb-run";
    const QImage frame = view.grabFramebuffer();
    // The middle of the 120 x 90 view. At opacity 1 the fade hides the world completely, so the
    // colour is exact red.
    EXPECT_EQ(frame.pixelColor(60, 45), QColor(255, 0, 0));
    adapter.setModel(nullptr);
}
