#include <UIPlatform/API/PanelMonitor.h>

#include "UiTestWidgets.h"

#include <gtest/gtest.h>

using kvon::uiplatform::PanelMonitor;

namespace {

TEST(PanelMonitorTest, OneMonitorHoldingTheViewAndTheDockedArea)
{
    oriv::test::app();
    PanelMonitor* monitor = PanelMonitor::Instance();
    EXPECT_EQ(monitor, PanelMonitor::Instance());
    EXPECT_EQ(monitor->getCurrentView(), nullptr);

    int published = 0;
    kvon::BBox<2, int> last;
    auto subscription = monitor->dockedPanelBoundsChanged.connect([&](const kvon::BBox<2, int>& box) {
        ++published;
        last = box;
    });
    auto view = std::make_shared<oriv::test::TestInput>("view");
    monitor->setView(view);
    EXPECT_EQ(monitor->getCurrentView(), view);
    EXPECT_EQ(published, 0);

    monitor->dockedPanelBoundsChanged.emit(true, kvon::BBox<2, int>());
    EXPECT_EQ(published, 1);
    EXPECT_EQ(last.min, (kvon::Vec<2, int>(2147483647, 2147483647)));
    EXPECT_EQ(last.max, (kvon::Vec<2, int>(-2147483647 - 1, -2147483647 - 1)));

    monitor->setView(nullptr);
    EXPECT_EQ(monitor->getCurrentView(), nullptr);
    subscription.disconnect();
}

} // namespace
