// Normal depth in an irregular section against the trapezoid's closed form.

#include <Oriv_StreamAnalysis/StreamAnalysis.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using solvane::StreamAnalysis;

// A trapezoidal channel: bottom 3 m wide at 100, side slopes 2:1, banks at 103.
const std::vector<double> kStations{0, 6, 9, 15};
// Paired by index with kStations. Each bank runs 6 m for a 3 m rise, so at depth y the width is 3
// + 4y and each wetted side is y times the square root of 5.
const std::vector<double> kElevations{103, 100, 100, 103};

// Only n's length is passed on, so nStations must hold as many entries; out needs room for five
// values.
short normalDepth(double flow, const std::vector<double>& n, const std::vector<double>& nStations, double* out)
{
    return StreamAnalysis::IXS_CalculateNormalDepth(flow, 0.0001, static_cast<short>(kStations.size()),
                                                    kStations.data(), kElevations.data(),
                                                    static_cast<short>(n.size()), n.data(), nStations.data(),
                                                    0.002, true, out);
}

TEST(StreamAnalysisTest, UniformRoughnessMatchesTheTrapezoidsClosedForm)
{
    double out[5] = {};
    ASSERT_EQ(normalDepth(10.0, {0.035}, {0.0}, out), StreamAnalysis::NormalDepthFound);
    // The closed-form checks build on the depth found and so can be tight; the literal values are
    // held to 1 %.
    const double y = out[2];
    EXPECT_NEAR(y, 1.44, 0.0144);
    EXPECT_NEAR(out[0], 100.0 + y, 1e-9);
    EXPECT_NEAR(out[1], (3.0 + 2.0 * y) * y, 1e-6);
    EXPECT_NEAR(out[1], 8.43, 0.0843);
    EXPECT_NEAR(out[3], 3.0 + 4.0 * y, 1e-6);
    // Mean velocity, flow over area: 10 / 8.43 is about 1.19.
    EXPECT_NEAR(out[4], 1.19, 0.0119);
    // Manning's equation on the closed form at the depth found.
    const double area = (3.0 + 2.0 * y) * y, perimeter = 3.0 + 2.0 * y * std::sqrt(5.0);
    EXPECT_NEAR(area * std::pow(area / perimeter, 2.0 / 3.0) * std::sqrt(0.002) / 0.035, 10.0, 0.01);
}

TEST(StreamAnalysisTest, RoughnessHoldsFromItsStationToTheNext)
{
    double out[5] = {};
    // Rougher left bank: the water stands higher.
    ASSERT_EQ(normalDepth(10.0, {0.060, 0.035}, {0.0, 6.0}, out), StreamAnalysis::NormalDepthFound);
    EXPECT_NEAR(out[2], 1.48, 0.0148);
    // A station repeating the same n does not divide the section.
    double uniform[5] = {}, single[5] = {};
    ASSERT_EQ(normalDepth(10.0, {0.035, 0.035}, {0.0, 7.5}, uniform), StreamAnalysis::NormalDepthFound);
    ASSERT_EQ(normalDepth(10.0, {0.035}, {0.0}, single), StreamAnalysis::NormalDepthFound);
    // Agreement here is to rounding, not to the 1 % used for the literal depths.
    EXPECT_DOUBLE_EQ(uniform[2], single[2]);
    EXPECT_LT(uniform[2], out[2]);
}

TEST(StreamAnalysisTest, RefusesFlowsThatOverflowAndBadSections)
{
    double out[5] = {};
    // Filled to its banks, y = 3, the section has area 27 and perimeter 16.42 and carries about
    // 48.1, less than the 50 asked.
    EXPECT_EQ(normalDepth(50.0, {0.035}, {0.0}, out), StreamAnalysis::FlowDoesNotFit);
    EXPECT_EQ(normalDepth(10.0, {0.0}, {0.0}, out), StreamAnalysis::SectionRefused);
    EXPECT_EQ(normalDepth(-1.0, {0.035}, {0.0}, out), StreamAnalysis::SectionRefused);
    // The stations step back from 6 to 5 while the elevations stay valid, so the order alone is at
    // fault. The helper always passes kStations, hence the direct call.
    const double backwards[] = {0, 6, 5, 15};
    const double n = 0.035, nSta = 0;
    EXPECT_EQ(StreamAnalysis::IXS_CalculateNormalDepth(10.0, 0.0001, 4, backwards, kElevations.data(), 1, &n, &nSta,
                                                       0.002, true, out),
              StreamAnalysis::SectionRefused);
}

} // namespace
