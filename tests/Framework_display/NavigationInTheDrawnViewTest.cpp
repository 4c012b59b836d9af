// The navigation widgets in a live document view that really draws: a panel
// that moves the cube aside, or a resized view, gets a frame without any
// further input, and the pivot ball is drawn at its size in the view, not a
// multiple of it.

#include "Framework/Views/ViewTestSupport.h"

#include <Framework/KvonBrivoRenderer.h>
#include <Framework/Widgets/BrivoView.h>
#include <Oriv_Flarex/ICanvasCallback.h>

#include <GyrantUI/GyrantOriv/Core/CameraParameters.h>
#include <GyrantUI/GyrantOriv/Core/ViewManager.h>
#include <GyrantUI/GyrantOriv/Nadrix.h>
#include <GyrantUI/GyrantOriv/PivotBall.h>
#include <GyrantUI/KvonGyrantManager.h>

#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace drawnnavigation {

class NavigationInTheDrawnView : public viewtest::DrawnDocumentViewFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(showDrawnDocument(kWidth, kHeight));
        manager = view->gyrantManager();
        ASSERT_TRUE(manager && manager->viewManager() && manager->nadrix());
        settle();
    }

    // Until the loop has drawn nothing new for a while: tiles in, fades done.
    void settle()
    {
        int last = -1, quiet = 0;
        QElapsedTimer watchdog;
        watchdog.start();
        while (quiet < 30 && watchdog.elapsed() < 60000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QCoreApplication::sendPostedEvents();
            const int now = view->renderedFrames();
            quiet = now == last ? quiet + 1 : 0;
            last = now;
            oriv::test::waitFor([] { return false; }, std::chrono::milliseconds(10));
        }
        ASSERT_GE(quiet, 30) << "the view keeps drawing";
    }

    QImage frame() { return nextFrame().convertToFormat(QImage::Format_RGB32); }

    static constexpr int kWidth = 1000, kHeight = 800;
    kvon::KvonGyrantManager* manager = nullptr;
};

} // namespace drawnnavigation

using drawnnavigation::NavigationInTheDrawnView;

TEST_F(NavigationInTheDrawnView, TheCubeMovedAsideIsDrawnThereWithoutFurtherInput)
{
    Gyrant::Nadrix* cube = manager->nadrix();
    const int before = view->renderedFrames();
    // What the property stack does when it opens over the view's right side.
    manager->adjustScreenOffsets(-300, 0);
    // A watchdog only: the loop draws a due frame within 1/60 s.
    EXPECT_TRUE(oriv::test::waitFor([&] { return view->renderedFrames() > before; }, std::chrono::seconds(10)))
        << "a frame follows the move, with no input after it";
    EXPECT_EQ(cube->parameters.screenOffsetX, -300);

    // The frame shows the cube at its new place: its hit test finds a face
    // there and nothing in the old corner.
    const auto overCube = [cube](int xFrom, int xTo) {
        for (int y = 0; y < 250; y += 2)
            for (int x = xFrom; x < xTo; x += 2) {
                cube->SetPointer(x, y);
                if (cube->GetHoveredRegion() >= 0 && cube->GetHoveredRegion() < 26)
                    return true;
            }
        return false;
    };
    EXPECT_TRUE(overCube(kWidth - 300 - 250, kWidth - 300));
    EXPECT_FALSE(overCube(kWidth - 290, kWidth));

    const int moved = view->renderedFrames();
    manager->adjustScreenOffsets(-300, 0);
    settle();
    manager->adjustScreenOffsets(0, 0);
    EXPECT_TRUE(oriv::test::waitFor([&] { return view->renderedFrames() > moved; }, std::chrono::seconds(10)))
        << "and back when it closes";
}

// Notes the frames drawn when the view's targets are reset for a new size.
struct ResetTargetsWatch : public kvon::ICanvasCallback {
    explicit ResetTargetsWatch(kvon::BrivoView* view) : view(view) {}
    void OnResetTargets(int, int) override { framesAtReset = view->renderedFrames(); }
    kvon::BrivoView* view;
    int framesAtReset = -1;
};

TEST_F(NavigationInTheDrawnView, AResizedViewDrawsTheCubeInItsNewCornerWithoutFurtherInput)
{
    // Registered after the navigation manager's hook: it sees the frames
    // drawn once the cube was laid out for the new size.
    ResetTargetsWatch watch(view);
    view->addRenderCallback(&watch);
    view->resize(kWidth + 300, kHeight);
    QCoreApplication::sendPostedEvents();
    ASSERT_GE(watch.framesAtReset, 0) << "the resize reached the callbacks";
    // A watchdog only: the loop draws a due frame within 1/60 s.
    EXPECT_TRUE(oriv::test::waitFor([&] { return view->renderedFrames() > watch.framesAtReset; },
                                    std::chrono::seconds(10)))
        << "a frame follows the layout for the new size, with no input after it";
    view->removeRenderCallback(&watch);

    Gyrant::Nadrix* cube = manager->nadrix();
    bool inNewCorner = false;
    for (int y = 0; y < 250 && !inNewCorner; y += 2)
        for (int x = kWidth; x < kWidth + 300 && !inNewCorner; x += 2) {
            cube->SetPointer(x, y);
            inNewCorner = cube->GetHoveredRegion() >= 0 && cube->GetHoveredRegion() < 26;
        }
    EXPECT_TRUE(inNewCorner) << "the cube sits in the wider view's corner";
}

TEST_F(NavigationInTheDrawnView, ThePivotBallIsTwoAndAHalfHundredthsOfTheViewAcross)
{
    Gyrant::PivotBall* ball = manager->viewManager()->pivotBall;
    ASSERT_TRUE(ball);
    Gyrant::CameraParameters camera;
    view->renderer()->QueryCamera(camera);
    ball->SetLabel(109); // no label over the ball: only the ball is measured
    ball->SetPosition(camera.target);
    ball->UpdateRadius(camera);
    ball->SetVisible(true);
    const QImage with = frame();
    ball->SetVisible(false);
    const QImage without = frame();

    // The drawn ball: the pixels it darkens.
    int left = kWidth, right = -1, top = kHeight, bottom = -1;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (qGray(with.pixel(x, y)) + 12 < qGray(without.pixel(x, y))) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, left) << "the ball is drawn";
    // Scale 0.025 of the larger side on a mesh of radius 0.4 (its rings a
    // little wider): about 0.02 of it across.
    const double across = std::max(right - left + 1, bottom - top + 1);
    const double share = across / double(std::max(kWidth, kHeight));
    RecordProperty("ballPixelsAcross", int(across));
    EXPECT_GT(share, 0.016) << across << " px";
    EXPECT_LT(share, 0.027) << across << " px";
    EXPECT_LT(std::abs((right - left) - (bottom - top)), 4) << "round";
    EXPECT_NEAR((left + right) / 2.0, kWidth / 2.0, 3.0) << "at the view's target";
    EXPECT_NEAR((top + bottom) / 2.0, kHeight / 2.0, 3.0);
}
