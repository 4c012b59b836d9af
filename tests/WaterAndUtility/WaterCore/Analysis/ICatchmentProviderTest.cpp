// The catchment summary that both catchment providers give: SI units for the
// engines, and nothing touched when the catchment cannot be computed.

#include <WaterAndUtility/WaterCore/Analysis/ICatchmentProvider.h>

#include <gtest/gtest.h>

namespace {

class FixedCatchmentProvider : public kvon::ICatchmentProvider {
public:
    bool calculateCatchment(const kvon::ClassFeatureID&, kvon::InletCatchment& catchment) override
    {
        if (!succeed)
            return false;
        catchment = value;
        return true;
    }
    bool getCatchmentConfig(const kvon::ClassFeatureID&, kvon::analysis::CatchmentConfig&) override { return false; }

    bool succeed = true;
    kvon::InletCatchment value;
};

TEST(CatchmentSummaryTest, AreaFromHectaresAndGutterWidthFromFeet)
{
    struct Case {
        double hectares, widthFt, areaM2, widthM;
    };
    const Case cases[] = {{0.2, 2.0, 2000.0, 0.6096}, {0.05, 1.5, 500.0, 0.4572}, {0.0, 0.0, 0.0, 0.0}};
    for (const Case& c : cases) {
        FixedCatchmentProvider provider;
        provider.value.Area = c.hectares;
        provider.value.RunoffCoefficient = 0.9;
        provider.value.TimeOfConcentration = 600.0;
        provider.value.InletLocation = 1;
        provider.value.Gutter.Gutter = {0.016, 0.01, 0.02, 0.08, c.widthFt};
        kvon::CatchmentSummary summary;
        ASSERT_TRUE(provider.getCatchmentSummary(kvon::ClassFeatureID(210, 7), summary));
        EXPECT_NEAR(summary.AreaM2, c.areaM2, 1e-9) << c.hectares;
        EXPECT_NEAR(summary.GutterWidthM, c.widthM, 1e-12) << c.widthFt;
        EXPECT_DOUBLE_EQ(summary.RunoffCoefficient, 0.9);
        EXPECT_DOUBLE_EQ(summary.TimeOfConcentrationSeconds, 600.0);
        EXPECT_DOUBLE_EQ(summary.Manning, 0.016);
        EXPECT_DOUBLE_EQ(summary.LongtitudeSlope, 0.01);
        EXPECT_DOUBLE_EQ(summary.SX, 0.02);
        EXPECT_DOUBLE_EQ(summary.SW, 0.08);
        EXPECT_EQ(summary.InletLocation, 1);
    }
}

TEST(CatchmentSummaryTest, AFailedCatchmentLeavesTheSummaryAsItWas)
{
    FixedCatchmentProvider provider;
    provider.succeed = false;
    kvon::CatchmentSummary summary;
    summary.AreaM2 = 42.0;
    summary.InletLocation = 2;
    EXPECT_FALSE(provider.getCatchmentSummary(kvon::ClassFeatureID(210, 7), summary));
    EXPECT_DOUBLE_EQ(summary.AreaM2, 42.0);
    EXPECT_EQ(summary.InletLocation, 2);
}

} // namespace
