// The view's frame loop on a clock of the test's own: frame budget, frame
// rate, what is drawn and what only presented again.

#include <Framework/Tools/Tool.h>
#include <Framework/Tools/ToolManager.h>
#include <Framework/Widgets/BrivoView.h>

#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/ITileMeshSource.h>
#include <Oriv_Visualization/RenderList.h>
#include <Oriv_Visualization/SceneMesh.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPaintEvent>

#include <condition_variable>
#include <mutex>

using namespace kvon;

namespace {

// Counts instead of drawing; each drawn frame takes `frameCost` seconds of
// the test's clock.
class LoopView : public BrivoView {
public:
    // The clock reads now, so time stands still until a test changes it or Render adds a frame's
    // cost.
    LoopView()
    {
        setClock([this] { return now; });
        resize(200, 100);
    }

    // Calls the paint handler directly, without the event loop, so the counters are final when it
    // returns and each call is exactly one paint.
    void paintNow()
    {
        QPaintEvent event(rect());
        paintEvent(&event);
    }

    double now = 100.0;
    // Seconds that Render adds to now, so a frame drawn from 100.0 ends at 100.005 unless the test
    // sets another cost.
    double frameCost = 0.005;
    bool slow = false;
    int renders = 0;
    int presents = 0;
    int animates = 0;
    double lastElapsed = -1.0;

protected:
    // Moves the clock on while the frame is being drawn, so the view sees a start and an end that
    // lie frameCost apart. A paint that only presents takes no time.
    void Render(double, bool) override
    {
        ++renders;
        now += frameCost;
    }
    // Counts the paints that show the last frame again; a drawn frame is not counted here.
    void Present() override { ++presents; }
    // The call to the base must stay: it passes the elapsed time on to the tools, which
    // CountingTool adds up.
    void animate(double elapsed) override
    {
        ++animates;
        lastElapsed = elapsed;
        BrivoView::animate(elapsed);
    }
    // Replaces the view's own decision with the flag, so a test can choose the slowed state
    // without a real background window.
    bool needSlowdown() const override { return slow; }
};

class CountingTool : public Tool {
public:
    void animate(double elapsed) override { total += elapsed; }
    double total = 0.0;
};

// The shape does not matter, as LoopView draws nothing; the mesh only serves to change a render
// list or to fill a tile.
std::shared_ptr<SceneMesh> loopTriangle(double z)
{
    auto mesh = std::make_shared<SceneMesh>();
    mesh->addFeature(ObjectInfo(1, 1), {Vec3d(0, 0, z), Vec3d(10, 0, z), Vec3d(0, 10, z)}, {0, 1, 2},
                     Color(200, 10, 10, 255));
    return mesh;
}

} // namespace

TEST(BrivoViewFrameLoop, NextPaintWaitsForTheRestOfTheFrameBudget)
{
    oriv::test::app();
    LoopView view;
    // Before Initialize no paint is due, which reads as -1 rather than a delay.
    EXPECT_EQ(view.nextPaintDelay(), -1);
    view.paintNow();
    EXPECT_EQ(view.renders, 0) << "no frame before Initialize";
    ASSERT_TRUE(view.Initialize(L"/res/", true, false));

    struct Case {
        double frameSeconds;
        int delay;
    };
    // The delay is what a frame leaves of 16 ms: 5 ms used leaves 11, and none used leaves all 16.
    // A 20 ms frame is over the budget and still waits 1 ms, never zero or less.
    for (const Case& c : {Case{0.005, 11}, Case{0.020, 1}, Case{0.0, 16}}) {
        view.frameCost = c.frameSeconds;
        // The request is needed from the second case on; without it the paint would only present,
        // and the delay would not come from a frame of the new cost.
        view.RenderLater();
        view.paintNow();
        EXPECT_EQ(view.nextPaintDelay(), c.delay) << "frame of " << c.frameSeconds << " s";
    }
    EXPECT_EQ(view.renders, 3);
}

TEST(BrivoViewFrameLoop, FrameRateIsAQuarterOfTheNewestFrame)
{
    oriv::test::app();
    LoopView view;
    ASSERT_TRUE(view.Initialize(L"/res/", true, false)); // the last frame "ended" at 100
    view.frameCost = 0.020;
    view.paintNow(); // ends at 100.02
    // The rate starts at 0 and each frame gives a quarter of its own rate plus three quarters of
    // the rate before: 20 ms is 50 a second, so 0.25 * 50 = 12.5.
    EXPECT_NEAR(view.Fps(), 0.25 / 0.02, 1e-9);
    view.RenderLater();
    view.paintNow(); // 20 ms later again
    EXPECT_NEAR(view.Fps(), 12.5 + 0.75 * 12.5, 1e-9);
    // The distance to 50 shrinks by a quarter with each frame, so after these 100 it is far below
    // the tolerance.
    for (int i = 0; i < 100; ++i) {
        view.RenderLater();
        view.paintNow();
    }
    EXPECT_NEAR(view.Fps(), 50.0, 1e-6) << "frames 20 ms apart settle at 50 a second";
}

TEST(BrivoViewFrameLoop, DrawsOnlyWhatChanged)
{
    oriv::test::app();
    LoopView view;
    ASSERT_TRUE(view.Initialize(L"/res/", true, false));
    BrivoGraphicsContext* gc = view.GetGC();
    view.paintNow();
    ASSERT_EQ(view.renders, 1) << "the first frame is drawn";
    view.paintNow();
    EXPECT_EQ(view.renders, 1);
    EXPECT_EQ(view.presents, 1) << "nothing changed: the last frame stays";

    // Each entry is a separate reason to draw. None but the last asks the view for a frame
    // outright; the view has to notice the others itself.
    const std::function<void()> changes[] = {
        [&] { gc->setViewPoint(ViewPoint(Vec3d(0, 0, 50), Vec3d(0, 0, 0), Vec3d(0, 1, 0))); }, // camera
        [&] { gc->renderList()->setTile(7, TileCoords(), {loopTriangle(0.0)}); },               // meshes
        [&] { gc->tilesModified(nullptr, nullptr, nullptr); },                                // tiles
        [&] { view.resize(300, 120); },                                                        // size
        [&] { view.Update(); },                                                                // asked
    };
    int expected = 1;
    // The first paint after a change must draw and the second must not, which shows that drawing
    // uses the change up. One that stayed pending would be drawn again and fail the second check.
    for (const auto& change : changes) {
        change();
        view.paintNow();
        EXPECT_EQ(view.renders, ++expected);
        view.paintNow();
        EXPECT_EQ(view.renders, expected) << "drawn once per change";
    }
}

TEST(BrivoViewFrameLoop, PausedViewsNeitherAnimateNorDraw)
{
    oriv::test::app();
    CountingTool tool; // outlives the view's stack
    LoopView view;
    ASSERT_TRUE(view.Initialize(L"/res/", true, false));
    view.GetToolManager()->PushTool(&tool, false);
    view.paintNow();
    const int renders = view.renders, animates = view.animates;

    // Pauses nest: two calls need two unpauses, and unpauseAnimation returns how many are left.
    // The count is static, so an unbalanced pause would outlast this view.
    BrivoView::pauseAnimation();
    BrivoView::pauseAnimation();
    view.RenderLater();
    // This second passes while paused and is still handed to the tool by the first frame
    // afterwards.
    view.now += 1.0;
    view.paintNow();
    EXPECT_EQ(BrivoView::unpauseAnimation(), 1);
    view.paintNow();
    EXPECT_EQ(view.renders, renders);
    EXPECT_EQ(view.animates, animates);
    EXPECT_EQ(view.presents, 2) << "paused paints present the last frame";

    EXPECT_EQ(BrivoView::unpauseAnimation(), 0);
    view.paintNow();
    EXPECT_EQ(view.renders, renders + 1) << "the request made while paused is drawn";
    EXPECT_EQ(view.animates, animates + 1);
    // The clock ends at 101.010, but animate ran before the last Render added its 0.005, so the
    // tool has been given 1.005 seconds, the paused second included.
    EXPECT_NEAR(tool.total, view.now - 100.0 - view.frameCost, 1e-9) << "the tool animates for the time passed";
    view.GetToolManager()->Reset();
}

TEST(BrivoViewFrameLoop, BackgroundDrawsAtMostTwiceASecond)
{
    oriv::test::app();
    LoopView view;
    ASSERT_TRUE(view.Initialize(L"/res/", true, false));
    view.paintNow();
    // The half second counts from the end of the last frame, here 100.005, not from its start.
    const double lastEnd = view.now;
    view.slow = true;
    view.RenderLater();
    view.now = lastEnd + 0.3;
    view.paintNow();
    EXPECT_EQ(view.renders, 1) << "0.3 s after the last frame: presented only";
    // No new RenderLater: the request that was only presented at 0.3 s is kept and drawn now.
    view.now = lastEnd + 0.5;
    view.paintNow();
    EXPECT_EQ(view.renders, 2) << "0.5 s after it: drawn";
}

TEST(BrivoViewFrameLoop, RunsWhileShownAndRestsWhileHidden)
{
    oriv::test::app();
    LoopView view;
    view.setClock(nullptr); // the real clock: Qt's timers drive this one
    ASSERT_TRUE(view.Initialize(L"/res/", true, false));
    view.show();
    ASSERT_TRUE(oriv::test::waitFor([&] { return view.renders >= 1; }));
    view.GetGC()->setViewPoint(ViewPoint(Vec3d(0, 0, 50), Vec3d(0, 0, 0), Vec3d(0, 1, 0)));
    const int before = view.renders;
    EXPECT_TRUE(oriv::test::waitFor([&] { return view.renders > before; })) << "a camera move is drawn";

    view.hide();
    EXPECT_TRUE(oriv::test::waitFor([&] { return !view.frameLoopRunning(); })) << "the loop rests";
    const int hidden = view.renders;
    view.Update();
    // Gives a loop that wrongly woke up the chance to draw, so that the unchanged count means
    // something.
    QCoreApplication::processEvents();
    EXPECT_EQ(view.renders, hidden);
    view.show();
    EXPECT_TRUE(oriv::test::waitFor([&] { return view.renders > hidden; })) << "showing draws the request";
}

namespace {

// A tile source whose one tile is made only once the test opens its gate.
class GatedTileSource : public ITileMeshSource {
public:
    int tileLevel() const override { return 8; }
    std::vector<TileCoords> tiles(const TileSetInfo&) const override { return {TileCoords(8, 1, 1)}; }
    // Blocks its caller until release, which the test's own thread calls, so the view has to make
    // tiles on another thread.
    std::vector<std::shared_ptr<const SceneMesh>> generateTile(const TileSetInfo&, const TileCoords&) const override
    {
        std::unique_lock<std::mutex> lock(mutex);
        // The condition is checked before waiting, so a gate opened earlier does not block, and a
        // wake-up without release goes back to waiting.
        opened.wait(lock, [this] { return open; });
        return {loopTriangle(0.0)};
    }
    // The gate never closes again, so a second call does no harm and later tiles pass straight
    // through.
    void release()
    {
        std::lock_guard<std::mutex> lock(mutex);
        open = true;
        opened.notify_all();
    }
    mutable std::mutex mutex;
    mutable std::condition_variable opened;
    bool open = false;
};

} // namespace

// While an edit's tiles are on their way the frame before stays, whatever
// asks for a frame meanwhile; the last tile, the bound, a camera move or a
// new size draws at once, and once ended the frames run as before.
TEST(BrivoViewFrameLoop, FramesHeldForAnEditsTilesEndWithTheTilesOrWhatMoves)
{
    oriv::test::app();
    struct Case {
        const char* name;
        std::function<void(LoopView&, GatedTileSource&)> end;
    };
    const Case cases[] = {
        {"the last tile taken",
         [](LoopView& view, GatedTileSource& source) {
             source.release();
             // A failed assertion here leaves only the lambda; the checks after it in the test
             // still run.
             ASSERT_TRUE(oriv::test::waitFor([&] { return view.GetGC()->pendingTileMeshes() == 0; }));
         }},
        {"the bound passed", [](LoopView& view, GatedTileSource&) { view.now += 0.3; }},
        {"the camera moved",
         [](LoopView& view, GatedTileSource&) {
             view.GetGC()->setViewPoint(ViewPoint(Vec3d(0, 0, 80), Vec3d(0, 0, 0), Vec3d(0, 1, 0)));
         }},
        {"a new size", [](LoopView& view, GatedTileSource&) { view.resize(260, 100); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto source = std::make_shared<GatedTileSource>();
        {
            LoopView view;
            ASSERT_TRUE(view.Initialize(L"/res/", true, false));
            BrivoGraphicsContext* gc = view.GetGC();
            view.paintNow();
            ASSERT_EQ(view.renders, 1);
            gc->setTileMeshSource(source);
            gc->LoadTileCache(std::make_shared<const TileSetInfo>(7, L"Layer", std::vector<short>{7}, false, nullptr),
                              L"");
            // With no tile pending there would be nothing to hold frames for, and the checks below
            // would prove nothing.
            ASSERT_GT(gc->pendingTileMeshes(), 0);
            // The bound is 0.25 s on the test's clock, which stands still here, so only the case
            // that adds 0.3 s can pass it.
            view.holdFramesForTiles(0.25);
            // An explicit request and a changed render list would each draw a frame by themselves;
            // the hold must keep back both.
            view.Update();
            gc->renderList()->setTile(9, TileCoords(), {loopTriangle(1.0)});
            view.paintNow();
            EXPECT_EQ(view.renders, 1) << "held: the frame before stays";
            EXPECT_TRUE(view.framesHeldForTiles());

            c.end(view, *source);
            view.paintNow();
            EXPECT_EQ(view.renders, 2) << "drawn at once";
            EXPECT_FALSE(view.framesHeldForTiles());
            view.Update();
            view.paintNow();
            EXPECT_EQ(view.renders, 3) << "the frames run as before";
            // In the cases that never opened the gate a tile is still waiting in generateTile; it
            // has to be let go before the view is destroyed at the end of this block.
            source->release();
        }
    }
}
