/*
 * Drives the timeline's view adapter with frames written by the tests and checks what reaches the
 * view: camera, fade, captions and sky. A frame goes from the scripted timeline's render through
 * the adapter's calls before and after the world into the graphics context, the gizmo manager and
 * the current tool. Most tests call those two steps directly through frame(); one lets the view's
 * own paint events do it. In the switch pairs the first entry says that a frame carries a value
 * and the second that it is enabled. Tests change captured variables between frames to play a
 * storyboard's course.
 */
#include <Framework/TimelineViewAdapter.h>
#include <Framework/Tools/NavToolBase.h>
#include <Framework/Tools/Tool.h>
#include <Framework/Tools/ToolManager.h>
#include <Framework/Widgets/BrivoView.h>
#include <Framework/Widgets/CanvasGizmoManager.h>
#include <Framework/Widgets/WatermarkGizmo.h>

#include <Oriv_Chronell/TextContentRenderer.h>
#include <Oriv_Chronell/TimelineModelQt.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/VisOptions.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPaintEvent>

#include <functional>
#include <vector>

using kvon::TimelineFrame;
using kvon::TimelineViewAdapter;

namespace timelineviewtest {

// A timeline whose frames the test writes.
class ScriptedTimeline : public kvon::TimelineModelQt {
public:
    // Without a script the frame is left as it came, which stands for a storyboard that has
    // nothing to show.
    void render(double time, TimelineFrame& frame) override
    {
        if (script)
            script(time, frame);
    }
    std::function<void(double, TimelineFrame&)> script;
};

// Counts how often it is suspended and resumed.
class CountingTool : public kvon::Tool {
public:
    // Counts and then passes the call on, so that suspended() still tells the tool's real state.
    void setSuspended(bool suspended) override
    {
        (suspended ? suspends : resumes)++;
        Tool::setSuspended(suspended);
    }
    int suspends = 0;
    int resumes = 0;
};

class TimelineViewAdapterTest : public ::testing::Test {
protected:
    // The fixture holds widgets: the application must exist before it does.
    static void SetUpTestSuite() { oriv::test::app(); }
    void SetUp() override
    {
        oriv::test::app();
        // The graphics context and tool manager used below belong to the view, so it is
        // initialised before anything else is set up.
        ASSERT_TRUE(view.Initialize(L"/resources/", true, true));
        view.GetGC()->setSize(800, 600);
        view.GetToolManager()->PushDefaultTool(&tool);
        adapter.setModel(&timeline);
    }
    void TearDown() override
    {
        // The members are destroyed in reverse order: adapter, timeline, tool, view. The adapter
        // lets go of the timeline first, and the view is emptied of its tools because `tool` is
        // gone before the view is.
        adapter.setModel(nullptr);
        view.EmptyToolManager();
    }

    // One frame: before and after the world.
    void frame(double time)
    {
        adapter.BeforeRenderWorld(time, false);
        adapter.AfterRenderWorld(time, false);
    }

    // Builds a caption with a fixed anchor and a small offset in y. The key is what identifies a
    // caption from frame to frame, not its text.
    static kvon::TextContent caption(const std::string& key, const std::string& text)
    {
        kvon::TextContent content;
        content.key = key;
        content.text = text;
        content.anchor = 7;
        content.position[1] = 0.05;
        return content;
    }

    kvon::BrivoView view;
    CountingTool tool;
    ScriptedTimeline timeline;
    TimelineViewAdapter adapter{&view};
};

} // namespace timelineviewtest

using timelineviewtest::TimelineViewAdapterTest;

TEST_F(TimelineViewAdapterTest, AReleasedFadeHoldsOneFrameThenFadesOutAtTwoPerSecond)
{
    bool fading = true;
    timeline.script = [&](double, TimelineFrame& frame) {
        frame.fadeSwitch[0] = true; // present; enabled only while fading
        frame.fadeSwitch[1] = fading;
        frame.fadeColor[0] = 1.0f;
        frame.fadeOpacity = 0.8;
    };
    frame(10.0);
    EXPECT_FLOAT_EQ(adapter.fadeOpacity(), 0.8f);
    EXPECT_DOUBLE_EQ(adapter.fadeHoldTime(), 10.0);
    EXPECT_FLOAT_EQ(adapter.fadeColor()[0], 1.0f);

    fading = false;
    struct Step {
        double time;
        float opacity;
        double hold;
    };
    // The first frame after the release keeps 0.8 and clears the hold time. From then on opacity
    // falls by 2 per second: 0.2 s later it is 0.8 - 0.4 = 0.4, and another 0.3 s would give -0.2,
    // which is held at 0.
    for (const Step& step : {Step{10.2, 0.8f, 0.0}, Step{10.4, 0.4f, 0.0}, Step{10.7, 0.0f, 0.0}}) {
        frame(step.time);
        EXPECT_NEAR(adapter.fadeOpacity(), step.opacity, 1e-5) << "at " << step.time;
        EXPECT_DOUBLE_EQ(adapter.fadeHoldTime(), step.hold);
    }
    EXPECT_EQ(adapter.fadeDraws(), 0) << "no OpenGL frame here to draw into";
}

TEST_F(TimelineViewAdapterTest, TheToolIsSuspendedWhileTheTimelineDrivesTheCameraAndResumedOnce)
{
    bool driving = true;
    timeline.script = [&](double, TimelineFrame& frame) {
        frame.cameraSwitch[0] = frame.cameraSwitch[1] = driving;
        frame.camera.eye = kvon::Vec3d(1, 2, 3);
        frame.camera.target = kvon::Vec3d(4, 5, 6);
        frame.skySwitch[0] = true; // keeps the frame busy after the camera is let go
    };
    // Counted from here, so that the resume from SetUp is not taken for one caused by the
    // timeline.
    const int resumesBefore = tool.resumes; // taking the tool on resumes it
    frame(1.0);
    frame(1.1);
    EXPECT_TRUE(adapter.inAnimation());
    // Two frames with a camera, but one suspend: the tool is told at the change and not on every
    // frame.
    EXPECT_EQ(tool.suspends, 1);
    EXPECT_EQ(view.GetGC()->viewPoint().eye, kvon::Vec3d(1, 2, 3));

    driving = false;
    frame(1.2);
    frame(1.3);
    EXPECT_FALSE(adapter.inAnimation());
    // The second frame without a camera must not resume the tool again.
    EXPECT_EQ(tool.resumes, resumesBefore + 1);
    EXPECT_FALSE(tool.suspended());
}

// The view's own frames play the storyboard: each drawn frame asks the
// timeline for the frame loop's time, and a playing storyboard keeps the
// loop drawing until its fade has gone. (Without an active window the loop
// draws at most twice a second: the frames are a second apart.)
TEST_F(TimelineViewAdapterTest, TheViewsFrameLoopPlaysTheStoryboardAtItsOwnTime)
{
    double now = 500.0;
    view.setClock([&] { return now; });
    view.resize(800, 600);
    // sendEvent handles the paint before it returns, so one call draws at most one frame, at the
    // time just set on the clock.
    const auto paint = [&](double time) {
        now = time;
        QPaintEvent event(view.rect());
        QCoreApplication::sendEvent(&view, &event);
    };
    std::vector<double> asked;
    bool driving = true, fading = true;
    timeline.script = [&](double time, TimelineFrame& frame) {
        asked.push_back(time);
        frame.cameraSwitch[0] = frame.cameraSwitch[1] = driving;
        // The eye's x is the time itself, so the view point shows which frame's camera is in
        // place.
        frame.camera.eye = kvon::Vec3d(time, 0, 100);
        frame.camera.target = kvon::Vec3d(time, 50, 0);
        frame.camera.up = kvon::Vec3d(0, 0, 1);
        frame.fadeSwitch[0] = true;
        frame.fadeSwitch[1] = fading;
        frame.fadeOpacity = 0.5;
    };
    // The adapter is not yet registered as a render callback, so a painted view alone must not ask
    // the timeline.
    paint(500.0);
    EXPECT_TRUE(asked.empty()) << "not yet called by the view";

    view.addRenderCallback(&adapter);
    view.Update();
    paint(501.0);
    paint(502.0);
    EXPECT_EQ(asked, (std::vector<double>{501.0, 502.0}));
    EXPECT_EQ(view.GetGC()->viewPoint().eye, kvon::Vec3d(502.0, 0, 100)) << "the camera of the frame's time";
    EXPECT_EQ(tool.suspends, 1);

    driving = fading = false; // the camera is let go, the fade released
    // Taken after the camera frames, so the counts below cover only what is drawn from here on.
    const int drawn = view.renderedFrames();
    for (double t : {503.0, 504.0, 505.0})
        paint(t);
    EXPECT_EQ(view.renderedFrames(), drawn + 3) << "each paint of a playing storyboard draws";
    // The paints are a second apart: 503 holds 0.5, and at 504 the fall of 2 per second is far
    // more than what is left.
    EXPECT_FLOAT_EQ(adapter.fadeOpacity(), 0.0f) << "held at 503, gone at 504";
    EXPECT_FALSE(tool.suspended());

    timeline.script = nullptr; // the storyboard ends: its frames are empty
    paint(506.0);
    paint(507.0);
    // After the script is gone one more frame is drawn, the one that finds the timeline empty. The
    // paint at 507 adds none, so the loop has come to rest.
    EXPECT_EQ(view.renderedFrames(), drawn + 4) << "the last frame stays";

    // The adapter is destroyed before the view, which therefore must not keep it among its
    // callbacks.
    view.removeRenderCallback(&adapter);
    EXPECT_FALSE(view.hasRenderCallback(&adapter));
}

TEST_F(TimelineViewAdapterTest, CaptionsAreDrawnOnceAndOnlyMovedUntilTheViewChangesSize)
{
    std::vector<kvon::TextContent> captions = {caption("title", "Main Street"), caption("note", "Phase 2")};
    timeline.script = [&](double, TimelineFrame& frame) {
        frame.textSwitch[0] = frame.textSwitch[1] = true;
        frame.texts = captions;
    };
    frame(0.0);
    // This is a copy of the map at this frame; it has to be fetched again after a later frame to
    // see changes.
    auto gizmos = adapter.captionGizmos();
    ASSERT_EQ(gizmos.size(), 2u);
    kvon::WatermarkGizmo* title = gizmos["title"];
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(view.canvasGizmoManager()->Contains(title));
    EXPECT_EQ(title->layout().sizeMode, 2);
    EXPECT_EQ(title->layout().anchor, 7);

    // Moved and faded: the same gizmo, new offset and opacity.
    captions[0].position[0] = 0.25;
    captions[0].opacity = 0.5;
    frame(0.1);
    // The `changed` flag is still off, so the gizmo is kept and only its layout and opacity are
    // updated. A new one for every movement would mean drawing the text each frame.
    EXPECT_EQ(adapter.captionGizmos()["title"], title);
    EXPECT_FLOAT_EQ(title->layout().position.x, 0.25f);
    EXPECT_FLOAT_EQ(title->nodeOpacity(), 0.5f);

    // Changed text is drawn anew; a vanished caption leaves the view.
    captions[0].changed = true;
    captions.pop_back();
    frame(0.2);
    gizmos = adapter.captionGizmos();
    ASSERT_EQ(gizmos.size(), 1u);
    // A different gizmo under the same key shows that the caption was made anew.
    EXPECT_NE(gizmos["title"], title);
    title = gizmos["title"];
    // Switched off again, so that the next redraw can have no other cause than the new size.
    captions[0].changed = false;

    // A new size: every caption is drawn again for it.
    view.GetGC()->setSize(400, 300);
    frame(0.3);
    EXPECT_NE(adapter.captionGizmos()["title"], title);

    // An empty view shows none, and nothing divides by its size.
    view.GetGC()->setSize(0, 0);
    frame(0.4);
    EXPECT_TRUE(adapter.captionGizmos().empty());

    view.GetGC()->setSize(400, 300);
    frame(0.5);
    // The caption is back although its text did not change: after the empty view there was no
    // gizmo left to move.
    EXPECT_EQ(adapter.captionGizmos().size(), 1u);
    // Letting go of the timeline takes the captions out of the view too, not just out of the
    // adapter's map.
    adapter.setModel(nullptr);
    EXPECT_TRUE(adapter.captionGizmos().empty());
    EXPECT_TRUE(view.canvasGizmoManager()->gizmos().empty());
    adapter.setModel(&timeline);
}

TEST_F(TimelineViewAdapterTest, SwitchedOffCaptionsAreHiddenAndFramesWithoutTextRemoveThem)
{
    bool enabled = false;
    bool text = true;
    timeline.script = [&](double, TimelineFrame& frame) {
        frame.textSwitch[0] = text;
        frame.textSwitch[1] = enabled;
        // Keeps the frame from being empty once the text is gone, so the removal below is due to
        // the missing text alone.
        frame.sunSwitch[0] = true;
        if (text)
            frame.texts = {caption("title", "Main Street")};
    };
    frame(0.0);
    kvon::WatermarkGizmo* title = adapter.captionGizmos()["title"];
    ASSERT_NE(title, nullptr);
    // The caption exists while switched off; it is merely hidden.
    EXPECT_FALSE(title->IsShown());
    enabled = true;
    frame(0.1);
    ASSERT_NE(adapter.captionGizmos()["title"], nullptr);
    // Looked up again by key, so the check holds whether the gizmo was kept or replaced on being
    // switched on.
    EXPECT_TRUE(adapter.captionGizmos()["title"]->IsShown());
    text = false;
    frame(0.2);
    EXPECT_TRUE(adapter.captionGizmos().empty());
}

TEST_F(TimelineViewAdapterTest, TheSkyIsOverriddenWhileTheTimelineSetsItAndThenTheViewsOwnReturns)
{
    bool sky = true;
    timeline.script = [&](double, TimelineFrame& frame) {
        frame.skySwitch[0] = true;
        frame.skySwitch[1] = sky;
        // The three values arrive as cloudiness, cloud angle and cloud speed, in this order.
        frame.sky[0] = 0.9f;
        frame.sky[1] = 45.0f;
        frame.sky[2] = 0.5f;
    };
    // A copy taken before the first frame, to show afterwards that the view's own options were
    // neither changed nor lost.
    const kvon::VisOptions own = view.GetGC()->getVisOptions();
    frame(0.0);
    // Drawn with the storyboard's clouds; the view's own options (saved
    // with the view) keep theirs.
    EXPECT_TRUE(view.GetGC()->dynamicSkyOverridden());
    EXPECT_FLOAT_EQ(view.GetGC()->drawnVisOptions().cloudiness, 0.9f);
    EXPECT_FLOAT_EQ(view.GetGC()->drawnVisOptions().cloudAngle, 45.0f);
    EXPECT_FLOAT_EQ(view.GetGC()->drawnVisOptions().cloudSpeed, 0.5f);
    EXPECT_EQ(view.GetGC()->getVisOptions(), own);
    // A sun moving the options in between does not take the storyboard's
    // sky off the next frame.
    view.GetGC()->setVisOptions(view.GetGC()->getVisOptions());
    frame(0.05);
    EXPECT_FLOAT_EQ(view.GetGC()->drawnVisOptions().cloudiness, 0.9f);
    // The frame still carries sky values but no longer enables them, which is enough to end the
    // override.
    sky = false;
    frame(0.1);
    EXPECT_FALSE(view.GetGC()->dynamicSkyOverridden());
    EXPECT_EQ(view.GetGC()->drawnVisOptions(), own);
}

TEST_F(TimelineViewAdapterTest, CurrentViewAndThumbnailsFollowTheCanvasAndTheNavigationTool)
{
    view.GetGC()->setViewPoint(kvon::ViewPoint(kvon::Vec3d(1, 2, 3), kvon::Vec3d(1, 12, 3), kvon::Vec3d(0, 0, 1)));
    const kvon::TimelineViewInfo info = adapter.getCurrentView();
    EXPECT_EQ(info.camera.eye, kvon::Vec3d(1, 2, 3));
    EXPECT_EQ(info.zAxis, kvon::Vec3d(0, 0, 1));

    // Not a navigation tool: nothing moves.
    kvon::TimelineCamera elsewhere;
    elsewhere.eye = kvon::Vec3d(50, 50, 50);
    // The tool in charge is a plain Tool, and the adapter moves the view only through a navigation
    // tool.
    adapter.setCurrentView(elsewhere);
    EXPECT_EQ(view.GetGC()->viewPoint().eye, kvon::Vec3d(1, 2, 3));

    // Larger than the canvas, or no canvas: no thumbnail.
    EXPECT_EQ(adapter.createSceneThumbnail(elsewhere, 801, 10), nullptr);
    // Never initialised, so it has no canvas; the adapter must still answer, with no thumbnail and
    // a default camera.
    kvon::BrivoView bare;
    TimelineViewAdapter detached(&bare);
    EXPECT_EQ(detached.createSceneThumbnail(elsewhere, 8, 8), nullptr);
    EXPECT_EQ(detached.getCurrentView().camera.target, kvon::Vec3d(0, 10, 0)) << "the fixed default";
}

TEST(TimelineCaptions, LongSidesAreLimitedTo4096Pixels)
{
    struct Case {
        QSize picture, shown;
    };
    // The longer side is cut to 4096 and the other keeps the proportion, rounded up: 2000 x 4096 /
    // 10000 = 819.2 becomes 820. A side of exactly 4096 is left as it is, and small pictures are
    // not enlarged.
    for (const Case& c : {Case{{10000, 2000}, {4096, 820}}, Case{{2000, 10000}, {820, 4096}},
                          Case{{5000, 5000}, {4096, 4096}}, Case{{4096, 10}, {4096, 10}}, Case{{300, 40}, {300, 40}}})
        EXPECT_EQ(TimelineViewAdapter::CaptionPictureSize(c.picture), c.shown) << c.picture.width();

    oriv::test::app();
    kvon::TextContent text;
    text.text = "Caption";
    EXPECT_FALSE(kvon::TextContentRenderer::Render(text, 1920, 1080).isNull());
    // A view without width and a caption without text both give a null picture, so callers have to
    // check for it.
    EXPECT_TRUE(kvon::TextContentRenderer::Render(text, 0, 1080).isNull());
    text.text.clear();
    EXPECT_TRUE(kvon::TextContentRenderer::Render(text, 1920, 1080).isNull());
}
