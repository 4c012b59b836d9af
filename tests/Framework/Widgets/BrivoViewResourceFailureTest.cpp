// What the view's frame loop does with graphics resource failures: the
// waypoint's figures, and a lost device that ends the program once no
// dialog is open. (A real out-of-memory frame: tests/Framework_display.)

#include "Framework/KvonMainWindow/MainWindowTestApp.h"

#include <Framework/Widgets/BrivoView.h>

#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_Visualization/BrivoGraphicsShare.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPaintEvent>

#include <variant>

namespace {

class FailingView : public kvon::BrivoView {
public:
    FailingView() { resize(200, 100); }
    void paintNow()
    {
        QPaintEvent event(rect());
        paintEvent(&event);
    }
    using BrivoView::handleResourceFailure;
};

const kvon::Analytics::Waypoint* lastFailure(const std::vector<kvon::Analytics::Waypoint>& all)
{
    const kvon::Analytics::Waypoint* found = nullptr;
    for (const auto& w : all)
        if (w.name() == L"Pravo.DirectXResourceFailure")
            found = &w;
    return found;
}

} // namespace

TEST(BrivoViewResourceFailure, TheWaypointSaysHowFarTheGpuMemoryWentOverItsBudget)
{
    oriv::test::app();
    FailingView view;
    struct Case {
        bool obtained;
        long long used, budget;
        int64_t bytes;
        double percent;
    } cases[] = {
        {true, 3LL << 30, 2LL << 30, 1LL << 30, 0.5},
        {true, 1000, 4000, -3000, -0.75},
        {false, 0, 0, 0, 0.0}, // a budget of 0 counts as 1
        {true, 7, 0, 7, 7.0},
    };
    for (const Case& c : cases) {
        view.handleResourceFailure(c.obtained, c.used, c.budget);
        const auto all = kvon::Analytics::RecordedWaypoints();
        const kvon::Analytics::Waypoint* w = lastFailure(all);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->state(), L"Pravo.DirectXResourceFailure_State");
        const auto* bytes = w->attribute(L"Pravo.GpuMemoryExceededBytes");
        const auto* percent = w->attribute(L"Pravo.GpuMemoryExceededPercent");
        ASSERT_TRUE(bytes && std::holds_alternative<int64_t>(*bytes));
        ASSERT_TRUE(percent && std::holds_alternative<double>(*percent));
        EXPECT_EQ(std::get<int64_t>(*bytes), c.bytes) << c.used << " of " << c.budget;
        EXPECT_DOUBLE_EQ(std::get<double>(*percent), c.percent) << c.used << " of " << c.budget;
    }
}

// A failure reported during a frame is told once; one that leaves the device
// lost slows the loop and closes the main window, but not under a dialog.
// (A suite of its own: the lost device stays for the rest of the process.)
class BrivoViewLostDevice : public oriv::test::MainWindowFixture {};

TEST_F(BrivoViewLostDevice, ALostDeviceClosesTheMainWindowOnceNoDialogIsOpen)
{
    using kvon::BrivoGraphicsShare;
    window->show();
    FailingView view;
    ASSERT_TRUE(view.Initialize(L"/resources/", true, false));
    ASSERT_FALSE(BrivoGraphicsShare::ResourceFailurePending());

    // Out of memory: told once, the device stays.
    BrivoGraphicsShare::ReportResourceFailure(BrivoGraphicsShare::ResourceFailure::OutOfMemory);
    EXPECT_TRUE(BrivoGraphicsShare::ResourceFailureOccured());
    EXPECT_FALSE(BrivoGraphicsShare::ResourceFailureOccured());
    EXPECT_FALSE(BrivoGraphicsShare::ResourceFailurePending());
    view.RenderLater();
    view.paintNow();
    EXPECT_LE(view.nextPaintDelay(), 17);
    EXPECT_TRUE(window->isVisible());

    // Lost: under a modal dialog the loop only slows down.
    BrivoGraphicsShare::ReportResourceFailure(BrivoGraphicsShare::ResourceFailure::ContextLost);
    QDialog dialog;
    dialog.setModal(true);
    dialog.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
    view.RenderLater();
    view.paintNow();
    EXPECT_EQ(view.nextPaintDelay(), 500);
    EXPECT_TRUE(window->isVisible());
    dialog.hide();
    view.paintNow();
    EXPECT_EQ(view.nextPaintDelay(), 500);
    flushDeletes();
    EXPECT_TRUE(window.isNull() || !window->isVisible());
}
