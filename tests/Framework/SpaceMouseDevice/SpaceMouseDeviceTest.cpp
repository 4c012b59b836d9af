// The 3-D mouse: no daemon here, so no device; the motion pass on its own.

#include <Framework/SpaceMouseDevice/SpaceMouseDevice.h>

#include "common/LogCapture.h"
#include "common/MappedLibrary.h"
#include "common/TestSupport.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

using kvon::I3DEventHandler;
using kvon::SpaceMouseDevice;
using kvon::SpaceMouseMotion;
using kvon::SpaceMouseParameters;

namespace {

// Counts the motion events that arrive, so a count of 0 shows that the device sent none.
struct SpaceMouseTestHandler : I3DEventHandler {
    int events = 0;
    bool OnMove3D(const SpaceMouseEvent&) override
    {
        ++events;
        return true;
    }
};

} // namespace

TEST(SpaceMouseDevice, WithoutADaemonThereIsNoDeviceAndOneLogLine)
{
    oriv::test::app();
    oriv::test::LogCapture log(kvon::Log::Info);
    EXPECT_FALSE(SpaceMouseDevice::isDevicePresent());
    // Asked twice on purpose: the second question must not log a second line.
    EXPECT_FALSE(SpaceMouseDevice::isDevicePresent());
    int lines = 0;
    for (const auto& entry : log.entries())
        lines += entry.message.find(L"SpaceMouse: no 3-D mouse") != std::wstring::npos ? 1 : 0;
    // At most one, not exactly one: if the question was already asked earlier in this process, the
    // line was written before this capture began.
    EXPECT_LE(lines, 1) << "said once per process";
    // The daemon was asked through the client library loaded for the question.
    EXPECT_TRUE(oriv::test::isLibraryMapped("libspnav.so"));

    // A device object made anyway works with its menu and sends nothing.
    QWidget view;
    SpaceMouseTestHandler handler;
    {
        // The inner block destroys the device before the handler and the view whose pointers it
        // was given.
        SpaceMouseDevice device(&view, &handler);
        QStringList texts;
        for (QAction* action : device.menu()->actions())
            if (!action->isSeparator())
                texts << action->text();
        EXPECT_EQ(texts, (QStringList{"Rotate", "PanZoom", "Speed", "Object Mode", "Camera Mode"}));
        QSignalSpy downs(&device, &SpaceMouseDevice::spaceMouseKeyDown);
        // Key presses are announced by signal even without a daemon, and they do not count as
        // motion events for the handler.
        device.onKeyDown(5);
        EXPECT_EQ(downs.count(), 1);
        device.onMenuIsPanZoomChanged(false);
        EXPECT_FALSE(device.parameters().panZoomEnabled);
    }
    EXPECT_EQ(handler.events, 0);
}

// The code depends on product and button together: button 16 gives 1 for 0xC625 but 0 for 0xC627.
// For the product 0x1234 the button number comes back unchanged, 5 for 5.
TEST(SpaceMouseDevice, ButtonsMapToKeyCodesPerProduct)
{
    const struct {
        int product, button, code;
    } cases[] = {{0xC625, 16, 1}, {0xC625, 15, 2}, {0xC625, 21, 0}, {0xC627, 12, 1}, {0xC627, 16, 0}, {0x1234, 5, 5}};
    for (const auto& c : cases)
        EXPECT_EQ(SpaceMouseDevice::keyCode(c.product, c.button), c.code) << c.product << " " << c.button;
}

TEST(SpaceMouseMotion, ScalesByLevelAndIntervalAndNegatesInCameraMode)
{
    // Only the first and third values are set, with opposite signs, so a swapped axis or a lost
    // sign shows up.
    const float report[6] = {100, 0, -50, 0, 0, 0};
    struct Case {
        const char* name;
        int level;
        bool panZoom;
        int mode;
        double x, z;
    } cases[] = {
        {"default, camera mode", 2, true, 1, -0.0128, 0.0064},
        {"object mode", 2, true, 0, 0.0128, -0.0064},
        {"high speed", 4, true, 1, -0.0512, 0.0256},
        {"pan and zoom off", 4, false, 1, 0.0, 0.0},
    };
    // At level 2 and 16 ms, 100 becomes 0.0128 in object mode and -0.0128 in camera mode. Level 4
    // gives four times that, 0.0512.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new motion object for each case, so no report is carried over.
        SpaceMouseMotion motion;
        SpaceMouseParameters parameters;
        parameters.speedLevel = c.level;
        parameters.panZoomEnabled = c.panZoom;
        parameters.navigationMode = c.mode;
        motion.report(7, report);
        const auto events = motion.pass(parameters, 16, true);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_NEAR(events[0].values[0], c.x, 1e-6);
        EXPECT_EQ(events[0].values[1], 0.0);
        EXPECT_NEAR(events[0].values[2], c.z, 1e-6);
        // Holds for the case with pan and zoom off as well: its event is all zeros, yet the device
        // stays listed because the switch affects the event and not the stored report.
        EXPECT_EQ(motion.devices().size(), 1u) << "the stored translation is not zero";
    }
}

TEST(SpaceMouseMotion, AQuietDeviceIsZeroedAfterFivePassesAndNoWindowStopsAtOnce)
{
    SpaceMouseParameters parameters;
    SpaceMouseMotion motion;
    const float report[6] = {10, 10, 10, 1, 1, 1};
    motion.report(1, report);
    EXPECT_EQ(motion.pass(parameters, 10, true).size(), 1u);
    // The first pass sent the report; passes two to four have nothing new and send nothing. The
    // fifth sends one event of zeros, so that movement stops, and forgets the device.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(motion.pass(parameters, 10, true).empty());
    const auto last = motion.pass(parameters, 10, true);
    ASSERT_EQ(last.size(), 1u);
    for (const double value : last[0].values)
        EXPECT_EQ(value, 0.0);
    EXPECT_TRUE(motion.devices().empty());

    motion.report(1, report);
    motion.report(2, report);
    // With false as the last argument the fresh reports are not sent: both devices get their zero
    // event in this first pass and are dropped.
    const auto stopped = motion.pass(parameters, 10, false);
    ASSERT_EQ(stopped.size(), 2u);
    for (const auto& event : stopped)
        for (const double value : event.values)
            EXPECT_EQ(value, 0.0);
    EXPECT_TRUE(motion.devices().empty());
}
