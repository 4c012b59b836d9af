// The triangle under a point-to-point slope measurement, its slope and the
// percentage text of the slope label.

#include <Framework/Tools/Measurement/MeasurementData.h>
#include <Framework/Tools/Measurement/SlopeTriangle.h>

#include <gtest/gtest.h>

#include <QLocale>

#include <cmath>
#include <string>

namespace slopetriangletest {

using namespace kvon;

std::wstring slopeLabel(const Vec3d& start, const Vec3d& end)
{
    SlopeTriangle triangle;
    EXPECT_TRUE(SlopeTriangle::fromData(LineMeasurementData(start, end), triangle));
    std::wstring text;
    SlopeTriangle::percentText(triangle.slope(), text);
    return text;
}

TEST(SlopeTriangle, LegsRunThroughTheCornerBelowTheEnd)
{
    const LineMeasurementData line(Vec3d(0, 0, 0), Vec3d(3, 4, 1));
    SlopeTriangle triangle;
    ASSERT_TRUE(SlopeTriangle::fromData(line, triangle));
    EXPECT_EQ(triangle.corner(), Vec3d(3, 4, 0));
    EXPECT_DOUBLE_EQ(triangle.slope(), 0.2);
    EXPECT_DOUBLE_EQ(line.length(), std::sqrt(26.0)); // what the tool records

    const LineMeasurementData horizontal = triangle.element(SlopeTriangle::HorizontalLeg);
    EXPECT_EQ(horizontal.startPoint(), Vec3d(3, 4, 0));
    EXPECT_EQ(horizontal.endPoint(), Vec3d(0, 0, 0));
    EXPECT_DOUBLE_EQ(horizontal.length(), 5.0);
    const LineMeasurementData vertical = triangle.element(SlopeTriangle::VerticalLeg);
    EXPECT_EQ(vertical.startPoint(), Vec3d(3, 4, 1));
    EXPECT_EQ(vertical.endPoint(), Vec3d(3, 4, 0));
    EXPECT_DOUBLE_EQ(vertical.length(), 1.0);
    const LineMeasurementData slopeLine = triangle.element(SlopeTriangle::SlopeLine);
    EXPECT_EQ(slopeLine.startPoint(), Vec3d(0, 0, 0));
    EXPECT_EQ(slopeLine.endPoint(), Vec3d(3, 4, 1));

    // Level points: the vertical leg collapses. Plumb points: the horizontal one.
    ASSERT_TRUE(SlopeTriangle::fromData(LineMeasurementData(Vec3d(1, 1, 2), Vec3d(4, 5, 2)), triangle));
    EXPECT_EQ(triangle.element(SlopeTriangle::VerticalLeg).length(), 0.0);
    ASSERT_TRUE(SlopeTriangle::fromData(LineMeasurementData(Vec3d(1, 1, 2), Vec3d(1, 1, 7)), triangle));
    EXPECT_EQ(triangle.element(SlopeTriangle::HorizontalLeg).length(), 0.0);
    EXPECT_DOUBLE_EQ(triangle.element(SlopeTriangle::VerticalLeg).length(), 5.0);
}

TEST(SlopeTriangle, OnlyTwoPointsMakeATriangle)
{
    SlopeTriangle triangle;
    ASSERT_TRUE(SlopeTriangle::fromData(LineMeasurementData(Vec3d(1, 2, 3), Vec3d(4, 5, 6)), triangle));
    PolylineMeasurementData path;
    for (int count = 0; count <= 3; ++count) {
        if (count != 2) {
            EXPECT_FALSE(SlopeTriangle::fromData(path, triangle)) << count << " points";
        }
        path.addPoint(Vec3d(10.0 * count, 0, count));
    }
    // A refused path leaves the previous triangle as it was.
    EXPECT_EQ(triangle.start(), Vec3d(1, 2, 3));
    EXPECT_EQ(triangle.end(), Vec3d(4, 5, 6));
    EXPECT_EQ(triangle.corner(), Vec3d(4, 5, 3));
}

TEST(SlopeTriangle, LabelTextOfMeasuredLines)
{
    const struct {
        Vec3d start, end;
        const wchar_t* text;
    } cases[] = {
        {{0, 0, 0}, {3, 4, 1}, L"20%"},
        {{0, 0, 10}, {100, 0, 0}, L"-10%"},
        {{5, 5, 3}, {-5, 5, 3}, L"0%"},
        {{2, 2, 0}, {2, 2, 50}, L"0%"},               // plumb: no run at all
        {{0, 0, 0}, {0.0001, 0, 1}, L"0%"},           // a run of 1e-4 counts as none
        {{0, 0, 0}, {0.0002, 0, 1}, L"500000%"},      // just above it the slope is real
        {{0, 0, 0}, {-8, -6, 1.5}, L"15%"},           // run measured in plan, any direction
    };
    for (const auto& c : cases)
        EXPECT_EQ(slopeLabel(c.start, c.end), c.text) << c.end.x << ' ' << c.end.z;
}

TEST(SlopeTriangle, PercentRoundsToHundredthsInSixDigits)
{
    const struct {
        double slope;
        const wchar_t* text;
    } cases[] = {
        {0.0, L"0%"},
        {0.125, L"12.5%"},
        {0.123456, L"12.35%"},
        {0.00004, L"0%"},
        {0.00006, L"0.01%"},
        {0.00005, L"0.01%"},      // halves go up...
        {-0.00005, L"0%"},        // ...also below zero
        {-0.00006, L"-0.01%"},
        {-0.123456, L"-12.35%"},
        {123.456789, L"12345.7%"},
        {12345.678, L"1.23457e+06%"},
        {1.0, L"100%"},
    };
    for (const auto& c : cases) {
        std::wstring text;
        SlopeTriangle::percentText(c.slope, text);
        EXPECT_EQ(text, c.text) << c.slope;
    }
    EXPECT_DOUBLE_EQ(SlopeTriangle::roundedPercent(0.123456), 12.35);
    EXPECT_DOUBLE_EQ(SlopeTriangle::roundedPercent(-0.1), -10.0);

    // A decimal comma in the user's locale does not reach the label.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    std::wstring text;
    SlopeTriangle::percentText(0.123456, text);
    QLocale::setDefault(previous);
    EXPECT_EQ(text, L"12.35%");
}

} // namespace slopetriangletest
