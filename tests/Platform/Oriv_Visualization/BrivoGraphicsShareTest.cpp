/*
 * Exercises the process-wide graphics share through its static calls: listing antialiasing modes,
 * initializing from a window handle, and replacing the device probe. The share outlives a single
 * test, so each test deletes it before ending and leaves the next one a fresh start. The Qt
 * application is set up first because the widgets need it.
 */
#include <Oriv_Visualization/BrivoGraphicsShare.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>

using kvon::BrivoGraphicsShare;
using kvon::VisOptions;

namespace {

std::vector<int> graphicsShareSampleCounts()
{
    // A leftover 3 would fail the caller's check, which expects the list to start at 2 and double.
    std::vector<VisOptions::AntiAliasingMode> modes{{3}}; // replaced, not appended to
    BrivoGraphicsShare::Instance()->GetAvailableAAModes(modes);
    std::vector<int> counts;
    for (const auto& mode : modes)
        counts.push_back(mode.samples);
    return counts;
}

TEST(BrivoGraphicsShare, OffersPowerOfTwoSampleCountsOfTheDeviceOrNone)
{
    oriv::test::app();
    const std::vector<int> counts = graphicsShareSampleCounts();
    // Counts must run 2, 4, 8 without a gap: for {2, 8} the second comparison is 8 against 4 and
    // fails. An empty list passes, as the loop never runs.
    int expected = 2;
    for (int count : counts) {
        EXPECT_EQ(count, expected);
        expected *= 2;
    }
    EXPECT_EQ(graphicsShareSampleCounts(), counts);

    // Deleted at shut-down, also twice; a later use makes a new share.
    BrivoGraphicsShare::DeleteInstance();
    BrivoGraphicsShare::DeleteInstance();
    EXPECT_EQ(graphicsShareSampleCounts(), counts);
    BrivoGraphicsShare::DeleteInstance();
}


TEST(BrivoGraphicsShare, InitializeSucceedsWhereTheGuiPlatformGivesTheWindowAHandle)
{
    oriv::test::app();
    QWidget window;
    ASSERT_TRUE(BrivoGraphicsShare::Initialize(static_cast<std::uintptr_t>(window.winId()), L"/res/", L"/data/",
                                               L"/app"));
    EXPECT_TRUE(BrivoGraphicsShare::IsInitialized());
    EXPECT_EQ(BrivoGraphicsShare::Instance()->resourceDataPath(), L"/res/");
    EXPECT_EQ(BrivoGraphicsShare::Instance()->dataPath(), L"/data/");
    EXPECT_EQ(BrivoGraphicsShare::Instance()->applicationDirectory(), L"/app");

    // No window handle, no device.
    EXPECT_FALSE(BrivoGraphicsShare::Initialize(0, L"", L"", L""));
    BrivoGraphicsShare::DeleteInstance();
    EXPECT_FALSE(BrivoGraphicsShare::IsInitialized());
}

TEST(BrivoGraphicsShare, AReplacedProbeDecidesUntilTheBuiltInIsBack)
{
    oriv::test::app();
    QWidget window;
    std::vector<std::uintptr_t> asked;
    // The probe's non-empty text makes Initialize fail. The lambda holds a reference to the local
    // list, so it must be uninstalled before the test returns.
    const auto previous = BrivoGraphicsShare::SetDeviceProbe([&asked](std::uintptr_t handle) {
        asked.push_back(handle);
        return std::string("no device");
    });
    EXPECT_FALSE(previous);
    const std::uintptr_t handle = static_cast<std::uintptr_t>(window.winId());
    EXPECT_FALSE(BrivoGraphicsShare::Initialize(handle, L"", L"", L""));
    EXPECT_EQ(asked, std::vector<std::uintptr_t>{handle});
    EXPECT_FALSE(BrivoGraphicsShare::IsInitialized());

    // Passing null brings the built-in probe back and returns the lambda, hence true here, whereas
    // the first replacement returned an empty function.
    EXPECT_TRUE(BrivoGraphicsShare::SetDeviceProbe(nullptr));
    EXPECT_TRUE(BrivoGraphicsShare::Initialize(handle, L"", L"", L""));
    BrivoGraphicsShare::DeleteInstance();
}

} // namespace
