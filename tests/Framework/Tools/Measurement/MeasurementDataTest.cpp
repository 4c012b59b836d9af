// The measurement data of the measuring tools: lengths, perimeters and plan
// areas kept up to date with the points, lines of sight, copies, and the
// value texts of labels.

#include <Framework/Tools/Measurement/MeasurementData.h>
#include <Oriv_Platform/Geo/LocalCS.h>
#include <Oriv_Platform/Units/UnitConverter.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include "common/LogCapture.h"
#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <QString>

#include <cmath>
#include <limits>
#include <memory>

namespace measurementdatatest {

using namespace kvon;

// Checks the measurement types with points whose results can be worked out by hand, reading
// lengths, areas and angles back after each change. Unit labels in the expected texts come from
// UIPlatform through this helper, so the tests do not depend on the label's wording or on which
// length unit is displayed. Most cases need no model; the last one shows what remains when the
// surface calculation cannot run for lack of one.
std::wstring unitText(Unit unit)
{
    return QString::fromStdString(uiplatform::service::UIPlatform::GetTrUnitString(unit, true)).toStdWString();
}

TEST(MeasurementData, PolylineLengthFollowsEveryChangeOfThePoints)
{
    oriv::test::app();
    PolylineMeasurementData line;
    std::wstring text;
    line.lengthStr(text);
    // A line without points still reads as a zero with its unit, not as an empty text.
    EXPECT_EQ(text, L"0.0 " + unitText(uiplatform::service::UIPlatform::GetUnit(UT_Length)));
    line.addPoint(Vec3d(1, 2, 3));
    EXPECT_EQ(line.length(), 0.0);
    line.addPoint(Vec3d(4, 6, 3));
    line.addPoint(Vec3d(4, 6, 15));
    // The first segment is a 3-4-5 triangle at constant height, and the rise from 3 to 15 adds 12.
    EXPECT_DOUBLE_EQ(line.length(), 17.0);
    line.updatePointAt(Vec3d(4, 6, 8), 2);
    EXPECT_DOUBLE_EQ(line.length(), 10.0);
    line.updatePointAt(Vec3d(100, 100, 100), 3); // out of range: nothing
    line.removePointAt(7);
    // Index 3 equals the size here, so the update must not append a point.
    EXPECT_EQ(line.size(), 3u);
    line.removePointAt(0);
    // Taking the first point away leaves only the rise from 3 to 8.
    EXPECT_DOUBLE_EQ(line.length(), 5.0);
    EXPECT_EQ(line.pointAt(0), Vec3d(4, 6, 3));
    line.setPoints({Vec3d(0, 0, 0), Vec3d(0, 0, 2), Vec3d(0, 0, 0)});
    // The way out and the way back both count, 2 + 2.
    EXPECT_DOUBLE_EQ(line.length(), 4.0);
    line.clear();
    EXPECT_TRUE(line.empty());
    EXPECT_EQ(line.length(), 0.0);
}

TEST(MeasurementData, PolygonPerimeterClosesFromThreePointsAndAreaIsPlan)
{
    PolygonMeasurementData polygon;
    polygon.addPoint(Vec3d(0, 0, 0));
    polygon.addPoint(Vec3d(3, 0, 0));
    EXPECT_DOUBLE_EQ(polygon.length(), 3.0); // a single segment, not closed
    EXPECT_EQ(polygon.area2D(), 0.0);
    polygon.addPoint(Vec3d(3, 4, 0));
    // The third point brings in the closing side: 3 + 4 + 5. The plan area is 3 * 4 / 2.
    EXPECT_DOUBLE_EQ(polygon.length(), 12.0);
    EXPECT_DOUBLE_EQ(polygon.area2D(), 6.0);
    // Heights lengthen the perimeter, not the plan area.
    polygon.updatePointAt(Vec3d(3, 4, 12), 2);
    // Raising the corner to 12 changes two sides: from (3, 0, 0) it is the root of 16 + 144, and
    // back to the origin the root of 9 + 16 + 144, which is 13.
    EXPECT_NEAR(polygon.length(), 3.0 + std::sqrt(160.0) + 13.0, 1e-12);
    EXPECT_DOUBLE_EQ(polygon.area2D(), 6.0);
    // The surface area does not follow the points as the plan area does; it is still zero, as
    // calculate3DProperties has not been called.
    EXPECT_EQ(polygon.area3D(), 0.0);
    // Back at two points the closing side has to go again, or the length would be 6.
    polygon.removePointAt(2);
    EXPECT_DOUBLE_EQ(polygon.length(), 3.0);
    EXPECT_EQ(polygon.area2D(), 0.0);
}

TEST(MeasurementData, LineOfSightHeadingAndInclination)
{
    struct Case {
        Vec3d start, end;
        // Degrees. Heading runs clockwise from +y within 0 to 360, so -x is 270 and not -90.
        // Inclination is positive looking down: 10 down over 10 along gives 45, 1 up over 1 along
        // gives -45. Coinciding points give zeros, not NaN.
        double heading, inclination, length;
    } const cases[] = {
        {{0, 0, 10}, {0, 10, 0}, 0.0, 45.0, std::sqrt(200.0)},
        {{0, 0, 0}, {-1, 0, 0}, 270.0, 0.0, 1.0},
        {{0, 0, 0}, {0, -1, 0}, 180.0, 0.0, 1.0},
        {{0, 0, 0}, {1, 0, 1}, 90.0, -45.0, std::sqrt(2.0)},
        {{0, 0, 0}, {-1, 1, 0}, 315.0, 0.0, std::sqrt(2.0)},
        {{5, 5, 5}, {5, 5, 5}, 0.0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        // Without a frame the coordinates are taken directly as east, north and up. The 2.5 is a
        // given value that is handed back unchanged; it is not derived from the points, whose
        // heights differ by 10 in the first case.
        RangeData range(nullptr, c.start, c.end, 2.5, true);
        EXPECT_NEAR(range.heading(), c.heading, 1e-12) << c.end.x << "," << c.end.y;
        EXPECT_NEAR(range.inclination(), c.inclination, 1e-12) << c.end.x << "," << c.end.y;
        EXPECT_NEAR(range.length(), c.length, 1e-12);
        EXPECT_EQ(range.verticalDistance(), 2.5);
    }
}

TEST(MeasurementData, LineOfSightFromWorldPointsGoesThroughTheFrame)
{
    // A frame on the earth: world (earth-centred) points turn into east,
    // north, up there; the length stays that of the stored points.
    LocalCS cs;
    const Vec3d origin(4000000.0, 1000000.0, 4800000.0);
    cs.initialize(origin);
    // In the frame the target lies 10 east of the eye and 10 below it, hence heading 90,
    // inclination 45 and the root of 200 as length.
    const Vec3d eye = cs.local2WorldPoint(Vec3d(0, 0, 10)), target = cs.local2WorldPoint(Vec3d(10, 0, 0));
    RangeData range(&cs);
    range.set(eye, target, 3.0, false);
    // The tolerance is wider than for local points: with coordinates in the millions a double
    // resolves only about 1e-9, and the frame's rotation adds its own rounding.
    EXPECT_NEAR(range.heading(), 90.0, 1e-6);
    EXPECT_NEAR(range.inclination(), 45.0, 1e-6);
    EXPECT_NEAR(range.length(), std::sqrt(200.0), 1e-6);
    EXPECT_EQ(range.startPoint(), eye);

    // The two-point set of a plain line does not apply to it.
    LineMeasurementData& line = range;
    line.set(Vec3d(0, 0, 0), Vec3d(1, 1, 1));
    EXPECT_EQ(range.endPoint(), target);

    // Clearing resets the angles and the given vertical distance too, not only the points.
    range.clear();
    EXPECT_TRUE(range.empty());
    EXPECT_EQ(range.heading(), 0.0);
    EXPECT_EQ(range.inclination(), 0.0);
    EXPECT_EQ(range.verticalDistance(), 0.0);
    EXPECT_EQ(range.length(), 0.0);
}

TEST(MeasurementData, ClonesAndCopiesKeepTypeAndEveryField)
{
    LineMeasurementData line;
    line.set(Vec3d(0, 0, 0), Vec3d(3, 4, 0));
    line.set(Vec3d(0, 0, 0), Vec3d(6, 8, 0)); // overwrites, stays two points
    EXPECT_EQ(line.size(), 2u);
    EXPECT_DOUBLE_EQ(line.length(), 10.0);

    RangeData range(nullptr, Vec3d(0, 0, 10), Vec3d(0, 10, 0), 7.0, true);
    // The caller owns what clone returns, so it goes straight into a unique_ptr.
    std::unique_ptr<AMeasurementData> copy(range.clone());
    // The clone arrives as a base pointer; the cast shows that it is still a full RangeData and
    // not a sliced base.
    auto* clone = dynamic_cast<RangeData*>(copy.get());
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->inclination(), range.inclination());
    EXPECT_EQ(clone->verticalDistance(), 7.0);
    EXPECT_EQ(clone->size(), 2u);
    // A clone goes its own way.
    range.clear();
    EXPECT_EQ(clone->size(), 2u);

    PolygonMeasurementData polygon;
    polygon.setPoints({Vec3d(0, 0, 0), Vec3d(2, 0, 0), Vec3d(2, 2, 0)});
    std::unique_ptr<AMeasurementData> p(polygon.clone());
    ASSERT_TRUE(dynamic_cast<PolygonMeasurementData*>(p.get()));
    EXPECT_EQ(static_cast<PolygonMeasurementData*>(p.get())->area2D(), 2.0);
    PolygonMeasurementData assigned;
    assigned = polygon;
    EXPECT_EQ(assigned.size(), 3u);
    EXPECT_EQ(assigned.length(), polygon.length());
}

TEST(MeasurementData, ValueTexts)
{
    oriv::test::app();
    const double inf = std::numeric_limits<double>::infinity();
    const std::wstring undefined = L"Undefined";
    struct Case {
        const char* what;
        // Inputs are in metres or square metres: 3.048 m is 10.0 feet, and 12345 square metres are
        // 1.2345 hectares, shown as 1.2. One decimal is kept, so -0.26 reads -0.3.
        std::function<void(std::wstring&)> format;
        std::wstring expected;
    } const cases[] = {
        {"angle", [](std::wstring& o) { AMeasurementData::AsAngleString(12.34, o); }, L"12.3\u00B0"},
        {"negative angle", [](std::wstring& o) { AMeasurementData::AsAngleString(-0.26, o); }, L"-0.3\u00B0"},
        {"angle +inf", [&](std::wstring& o) { AMeasurementData::AsAngleString(inf, o); }, undefined},
        {"angle NaN", [](std::wstring& o) { AMeasurementData::AsAngleString(std::nan(""), o); }, undefined},
        {"feet", [](std::wstring& o) { AMeasurementData::AsUnitString(3.048, UOM_Foot, o); },
         L"10.0 " + unitText(UOM_Foot)},
        {"hectares", [](std::wstring& o) { AMeasurementData::AsUnitString(12345.0, UOM_Hectare, o); },
         L"1.2 " + unitText(UOM_Hectare)},
        {"unit +inf", [&](std::wstring& o) { AMeasurementData::AsUnitString(inf, UOM_Meter, o); }, undefined},
        {"unit -inf is a number",
         [&](std::wstring& o) { AMeasurementData::AsUnitString(-inf, UOM_Meter, o); },
         QString::number(-inf, 'f', 1).toStdWString() + L" " + unitText(UOM_Meter)},
        {"length in display unit", [](std::wstring& o) { AMeasurementData::AsLengthString(2.25, o); },
         QString::number(UnitConverter::MetersToUnit(uiplatform::service::UIPlatform::GetUnit(UT_Length), 2.25), 'f', 1).toStdWString()
             + L" " + unitText(uiplatform::service::UIPlatform::GetUnit(UT_Length))},
        {"volume +inf", [&](std::wstring& o) { AMeasurementData::AsVolumeString(inf, o); }, undefined},
    };
    for (const Case& c : cases) {
        // The old content shows that each formatter replaces the text and does not append to it.
        std::wstring out = L"stale";
        c.format(out);
        EXPECT_EQ(out, c.expected) << c.what;
    }
}

TEST(MeasurementData, TakeOffWithoutAModelLeavesUndefinedAndKeepsThePlanValues)
{
    oriv::test::app();
    PolygonMeasurementData polygon;
    polygon.setPoints({Vec3d(0, 0, 0), Vec3d(10, 0, 0), Vec3d(10, 10, 0)});
    LocalCS cs;
    // The capture has to exist before the call, as the errors are logged during it.
    oriv::test::LogCapture log(Log::Warning);
    EXPECT_FALSE(polygon.calculate3DProperties(&cs));
    // Without a model no point reaches database coordinates: each is logged.
    EXPECT_EQ(log.count(Log::Error, L"Transformation from localEditCS to DBCS failed."), 3u);
    // Positive infinity marks a value that could not be calculated; the text functions below turn
    // it into "Undefined".
    EXPECT_EQ(polygon.area3D(), std::numeric_limits<double>::infinity());
    EXPECT_EQ(polygon.net(), std::numeric_limits<double>::infinity());
    EXPECT_EQ(polygon.cut(), std::numeric_limits<double>::infinity());
    EXPECT_EQ(polygon.fill(), std::numeric_limits<double>::infinity());
    std::wstring text;
    polygon.area3DStr(text);
    EXPECT_EQ(text, L"Undefined");
    AMeasurementData::AsVolumeString(polygon.net(), text);
    EXPECT_EQ(text, L"Undefined");
    // The failed calculation leaves the plan values alone: 10 * 10 / 2 for the area, and two sides
    // of 10 plus the diagonal for the perimeter.
    EXPECT_EQ(polygon.area2D(), 50.0);
    EXPECT_DOUBLE_EQ(polygon.length(), 20.0 + std::sqrt(200.0));
}

} // namespace measurementdatatest
