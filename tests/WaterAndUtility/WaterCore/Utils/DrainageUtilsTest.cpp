#include <WaterAndUtility/WaterCore/Utils/DrainageUtils.h>

#include <gtest/gtest.h>

using kvon::ModelCore::ModelWater::DrainageUtils;

namespace {

// Answers the duration it was asked for, so the conversion shows.
class DurationEcho : public solvane::TabularRainfall {
public:
    double intensityAt(double, double durationSec) const override { return durationSec; }
};

} // namespace

TEST(DrainageUtils, CalculateInMinuteAsksInSecondsAndConvertsTheUnit)
{
    const auto echo = std::make_shared<DurationEcho>();
    EXPECT_EQ(DrainageUtils::calculateInMinute(echo, 10, 15), 900.0);
    EXPECT_DOUBLE_EQ(DrainageUtils::calculateInMinute(echo, 10, 15, solvane::RainfallUnit_MillimeterPerHour),
                     900.0 * 25.4);
    for (double minutes : {0.0, 15.0, 1e6}) {
        EXPECT_EQ(DrainageUtils::calculateInMinute(nullptr, 10, minutes), 0.0);
        EXPECT_EQ(DrainageUtils::calculateInMinute(nullptr, 10, minutes, solvane::RainfallUnit_InchPerHour), 0.0);
    }
}
