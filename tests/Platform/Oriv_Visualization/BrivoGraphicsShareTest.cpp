#include <Oriv_Visualization/BrivoGraphicsShare.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <vector>

using kvon::BrivoGraphicsShare;
using kvon::VisOptions;

namespace {

std::vector<int> graphicsShareSampleCounts()
{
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

} // namespace
