// Flow units, durations and the buffering of boundary geometries.

#include <WaterAndUtility/WaterCore/Utils/BufferPolygon.h>
#include <WaterAndUtility/WaterCore/Utils/UnitUtils.h>

#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <limits>
#include <string>
#include <vector>

namespace {

using kvon::WaterCore::FlowUnit;
using kvon::WaterCore::UnitUtils;

class Warnings : public ::testing::Test {
protected:
    void SetUp() override
    {
        handler = kvon::Log::RegisterHandler(
            [this](const kvon::Log::Entry& e) { messages.push_back(e.message); }, kvon::Log::Warning);
    }
    void TearDown() override { kvon::Log::UnregisterCallback(handler); }

    std::vector<std::wstring> take()
    {
        std::vector<std::wstring> out;
        out.swap(messages);
        return out;
    }

    kvon::Log::HandlerId handler = 0;
    std::vector<std::wstring> messages;
};

using UnitUtilsTest = Warnings;

TEST_F(UnitUtilsTest, FlowConversions)
{
    EXPECT_EQ(UnitUtils::UnitToUnit(FlowUnit::Cfs, FlowUnit::Cms, 1.0), 0.028316846999999996);
    EXPECT_EQ(UnitUtils::UnitToUnit(FlowUnit::Cms, FlowUnit::Cfs, 1.0), 35.31466621266132);
    EXPECT_EQ(UnitUtils::UnitToUnit(FlowUnit::Cms, FlowUnit::Cms, 7.5), 7.5);
    EXPECT_TRUE(take().empty());

    EXPECT_EQ(UnitUtils::UnitToUnit(static_cast<FlowUnit>(5), FlowUnit::Cms, 2.5), 2.5);
    EXPECT_EQ(take(), std::vector<std::wstring> {L"Unexpected unit. Conversion failed."});
}

TEST_F(UnitUtilsTest, AbbreviationsAndCultures)
{
    EXPECT_STREQ(UnitUtils::UnitToEnglishAbbr(FlowUnit::Cms), "cms");
    EXPECT_STREQ(UnitUtils::UnitToEnglishAbbr(FlowUnit::Cfs), "cfs");
    EXPECT_EQ(UnitUtils::UnitToEnglishAbbr(static_cast<FlowUnit>(2)), nullptr);
    EXPECT_EQ(take(), std::vector<std::wstring> {L"Unexpected unit"});

    struct Case {
        const wchar_t* text;
        FlowUnit unit;
        bool warned;
    };
    const Case cases[] = {
        {L"cfs", FlowUnit::Cfs, false},
        {L"cms", FlowUnit::Cms, false},
        {L"CFS", FlowUnit::Cms, true},
        {L"cfs ", FlowUnit::Cms, true},
        {L"", FlowUnit::Cms, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text, c.text + std::wcslen(c.text)));
        EXPECT_EQ(UnitUtils::EnglishAbbrToUnit(c.text), c.unit);
        const auto logged = take();
        if (c.warned)
            EXPECT_EQ(logged, std::vector<std::wstring> {L"Can not recognize this english abbr: " + std::wstring(c.text)
                                                         + L", so return the default metric flow unit."});
        else
            EXPECT_TRUE(logged.empty());
    }

    EXPECT_EQ(UnitUtils::GetDefaultUnit(kvon::UC_Metric), FlowUnit::Cms);
    EXPECT_EQ(UnitUtils::GetDefaultUnit(kvon::UC_Imperial), FlowUnit::Cfs);
    EXPECT_EQ(UnitUtils::GetDefaultUnit(static_cast<kvon::UnitCulture>(4)), FlowUnit::Cms);
    EXPECT_EQ(take(), std::vector<std::wstring> {
                          L"Can not recognize this UnitCulture Unknown, so return the default metric flow unit."});
    EXPECT_TRUE(UnitUtils::IsMetric(FlowUnit::Cms));
    EXPECT_FALSE(UnitUtils::IsMetric(FlowUnit::Cfs));
}

TEST_F(UnitUtilsTest, Durations)
{
    EXPECT_EQ(UnitUtils::secondToMinute(90.0), 1.5);
    EXPECT_EQ(UnitUtils::minuteToSecond(1.5), 90.0);
    EXPECT_EQ(UnitUtils::secondToMinute(600.0), 600.0 * 0.016666666666666666);
}

using BufferPolygonTest = Warnings;

kvon::GeometryBuffer square(double side)
{
    kvon::GeometryBuffer g(8, kvon::GeometryBuffer::Dim_XY, false);
    g.SetGeometryType(kvon::GeometryBuffer::GT_Polygon);
    g.MoveTo(0, 0);
    g.LineTo(side, 0);
    g.LineTo(side, side);
    g.LineTo(0, side);
    g.Close();
    return g;
}

TEST_F(BufferPolygonTest, GrowsTheBoundary)
{
    auto g = square(10.0);
    kvon::WaterCore::BufferPolygon(g, 2.0);
    // 14 × 14 minus the four rounded corners: 100 + 4·20 + π·4.
    EXPECT_NEAR(g.PolygonArea(0), 180.0 + M_PI * 4.0, 0.5);
    EXPECT_EQ(g.geom_type(), kvon::GeometryBuffer::GT_Polygon);
    EXPECT_TRUE(take().empty());
}

TEST_F(BufferPolygonTest, LeavesWhatCannotBeBufferedAsItWas)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        kvon::GeometryBuffer geometry;
        double distance;
    };
    const Case cases[] = {
        {"distance not a number", square(10.0), nan},
        {"empty geometry", kvon::GeometryBuffer(8, kvon::GeometryBuffer::Dim_XYZ, true), 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto g = c.geometry;
        kvon::WaterCore::BufferPolygon(g, c.distance);
        EXPECT_EQ(g, c.geometry);
        EXPECT_EQ(take(), std::vector<std::wstring> {L"Failed to buffer the boundary geometry"});
    }
}

} // namespace
