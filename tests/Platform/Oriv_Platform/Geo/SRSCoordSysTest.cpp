/*
 * Checks how coordinate systems are made from codes, names and definitions, and what they report
 * about themselves. Texts go into Create, which answers a system or null with a logged warning,
 * and the tests compare code, kind, unit, precision and WKT of the result. Further tests cover
 * equivalence, the choice of a UTM zone for an area, and start-up: LL84 has to work during Init,
 * without Init, and fail cleanly when the PROJ database is missing. The last two cases run in
 * child processes, because they need a start-up state or environment of their own.
 */
#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Geo/SRSTransform.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Tasks.h>

#include "common/LogCapture.h"

#include <gtest/gtest.h>

#include <QString>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <mutex>
#include <string>
#include <vector>

using namespace kvon;

namespace {

TEST(SRSCoordSys, SystemsByCodeNameAndDefinition)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* code;
        SRSCoordSys::Kind kind;
        Unit unit;
        int precision; // GetPrecision(-2): centimetres
    };
    // Codes are normalised: surrounding blanks and letter case are ignored, a bare number is read
    // as an EPSG code, and a full name or OGC:CRS84 leads to the code listed. Precision counts
    // decimals in the system's own unit: a centimetre is about 0.00000009 degrees, so 8 places,
    // but 10 whole millimetres, so 0.
    const Case cases[] = {
        {L"LL84", L"LL84", SRSCoordSys::Kind::Geographic, UOM_Degree, 8},
        {L" ll84 ", L"LL84", SRSCoordSys::Kind::Geographic, UOM_Degree, 8},
        {L"EPSG:4326", L"EPSG:4326", SRSCoordSys::Kind::Geographic, UOM_Degree, 8},
        {L"EPSG:3857", L"EPSG:3857", SRSCoordSys::Kind::Projected, UOM_Meter, 2},
        {L"32633", L"EPSG:32633", SRSCoordSys::Kind::Projected, UOM_Meter, 2},
        {L"WGS 84 / UTM zone 33N", L"EPSG:32633", SRSCoordSys::Kind::Projected, UOM_Meter, 2},
        {L"EPSG:2263", L"EPSG:2263", SRSCoordSys::Kind::Projected, UOM_UsSurveyFoot, 2},
        {L"EPSG:2256", L"EPSG:2256", SRSCoordSys::Kind::Projected, UOM_Foot, 2},
        {L"EPSG:7415", L"EPSG:7415", SRSCoordSys::Kind::Projected, UOM_Meter, 2}, // compound: plan + height
        {L"OGC:CRS84", L"LL84", SRSCoordSys::Kind::Geographic, UOM_Degree, 8},
        {L"XY-FT", L"XY-FT", SRSCoordSys::Kind::Arbitrary, UOM_Foot, 2},
        {L"xy-mm", L"XY-MM", SRSCoordSys::Kind::Arbitrary, UOM_Millimeter, 0},
    };
    for (const Case& c : cases) {
        const std::shared_ptr<SRSCoordSys> sys = SRSCoordSys::Create(c.text);
        ASSERT_TRUE(sys) << QString::fromWCharArray(c.text).toStdString();
        EXPECT_EQ(sys->GetCode(), c.code);
        EXPECT_EQ(sys->GetKind(), c.kind);
        EXPECT_EQ(sys->IsGeographic(), c.kind == SRSCoordSys::Kind::Geographic);
        EXPECT_EQ(sys->IsArbitrary(), c.kind == SRSCoordSys::Kind::Arbitrary);
        EXPECT_EQ(sys->GetUnit(), c.unit) << sys->GetCode();
        EXPECT_EQ(sys->GetPrecision(-2), c.precision) << sys->GetCode();
        EXPECT_FALSE(sys->GetWKT(0).empty());
        EXPECT_EQ(sys->GetCode(true), c.code);
    }
    // The US survey foot is 1200/3937 m, about 0.3048006 m. The tight tolerance tells it from the
    // international foot of 0.3048 m.
    EXPECT_NEAR(SRSCoordSys::Create(L"EPSG:2263")->GetUnitFactor(), 1200.0 / 3937.0, 1e-15);
}

TEST(SRSCoordSys, BadDefinitionsAreReportedNotMade)
{
    // Has to exist before the calls to Create, so that their warnings are captured.
    oriv::test::LogCapture log(Log::Warning);
    EXPECT_FALSE(SRSCoordSys::Create(L""));
    EXPECT_FALSE(SRSCoordSys::Create(L"   "));
    EXPECT_FALSE(SRSCoordSys::Create(L"EPSG:999999"));
    EXPECT_TRUE(log.contains(L"cannot make a coordinate system of 'EPSG:999999'"));
    EXPECT_FALSE(SRSCoordSys::Create(L"no such system"));
    EXPECT_FALSE(SRSCoordSys::Create(L"PROJCS[\"broken\""));
    EXPECT_FALSE(SRSCoordSys::Create(L"+proj=utm +zone=33")); // an operation, not a system
    EXPECT_FALSE(SRSCoordSys::Create(L"EPSG:5773"));          // heights only
    EXPECT_TRUE(log.contains(L"has no horizontal coordinates"));
}

TEST(SRSCoordSys, WktRoundTripsToTheSameSystem)
{
    for (const wchar_t* code : {L"EPSG:32633", L"EPSG:2263", L"XY-FT", L"LL84"}) {
        const std::shared_ptr<SRSCoordSys> sys = SRSCoordSys::Create(code);
        ASSERT_TRUE(sys);
        // A form that exists must be readable by Create and describe an equivalent system; only
        // format 0 must also bring back the same code.
        for (int format : {0, 1, 2}) {
            const std::wstring wkt = sys->GetWKT(format);
            if (wkt.empty())
                continue; // not every system has every form
            const std::shared_ptr<SRSCoordSys> again = SRSCoordSys::Create(wkt);
            ASSERT_TRUE(again) << "format " << format;
            EXPECT_TRUE(again->IsEquivalent(*sys)) << "format " << format;
            if (format == 0) { // WKT1 may lose the identity (LL84 becomes EPSG:4326)
                EXPECT_EQ(again->GetCode(), sys->GetCode());
            }
        }
    }
    // An unknown format number gives an empty string, not an error.
    EXPECT_EQ(SRSCoordSys::LL84()->GetWKT(7), L"");
}

TEST(SRSCoordSys, SystemWithoutCodeAnswersItsWkt)
{
    // A central meridian of 7.3 degrees matches no registered system. The +type=crs at the end
    // makes PROJ read the text as a system; without it the text would describe an operation, which
    // Create refuses.
    const std::shared_ptr<SRSCoordSys> custom =
        SRSCoordSys::Create(L"+proj=tmerc +lat_0=0 +lon_0=7.3 +k=1 +x_0=100 +y_0=0 +ellps=GRS80 +units=m +type=crs");
    ASSERT_TRUE(custom);
    EXPECT_EQ(custom->GetCode(), L"");
    // With true, GetCode falls back to the WKT when there is no code, so its answer can always be
    // stored and given to Create again.
    const std::wstring creatable = custom->GetCode(true);
    EXPECT_EQ(creatable, custom->GetWKT(0));
    const std::shared_ptr<SRSCoordSys> again = SRSCoordSys::Create(creatable);
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->IsEquivalent(*custom));
}

TEST(SRSCoordSys, Equivalence)
{
    const auto ll84 = SRSCoordSys::LL84();
    // EPSG:4326 officially puts latitude first and LL84 longitude, yet the two count as
    // equivalent.
    EXPECT_TRUE(ll84->IsEquivalent(*SRSCoordSys::Create(L"EPSG:4326"))) << "axis order aside";
    EXPECT_TRUE(SRSCoordSys::Create(L"EPSG:32633")->IsEquivalent(*SRSCoordSys::Create(L"32633")));
    EXPECT_FALSE(SRSCoordSys::Create(L"EPSG:32633")->IsEquivalent(*SRSCoordSys::Create(L"EPSG:32632")));
    // A different unit is enough to make two arbitrary systems differ.
    EXPECT_FALSE(SRSCoordSys::Create(L"XY-M")->IsEquivalent(*SRSCoordSys::Create(L"XY-FT")));
}

TEST(SRSCoordSys, BestFittingUtm)
{
    const auto ll84 = SRSCoordSys::LL84();
    struct Case {
        double lon, lat;
        const wchar_t* code;
    };
    // Zones are 6 degrees wide, counted from -180: for 15.1, (15.1 + 180) / 6 = 32.5, which is
    // zone 33. Codes 326xx are north and 327xx south. The cases at -180 and at 6.0, 0.0 sit on
    // zone borders, the latter on the equator too, where the expected answers are the zone to the
    // east and the northern half.
    const Case cases[] = {
        {15.1, 52.2, L"EPSG:32633"},   {-70.65, -33.45, L"EPSG:32719"}, {-180.0, 10.0, L"EPSG:32601"},
        {179.99, -1.0, L"EPSG:32760"}, {6.0, 0.0, L"EPSG:32632"},
    };
    for (const Case& c : cases) {
        // The box reaches 0.01 degrees to each side, so on a border it lies in two zones and one
        // must still be chosen.
        const BBox2d box(Vec2d(c.lon - 0.01, c.lat - 0.01), Vec2d(c.lon + 0.01, c.lat + 0.01));
        const auto utm = ll84->GetBestFittingUTM84Projection(box);
        ASSERT_TRUE(utm);
        EXPECT_EQ(utm->GetCode(), c.code) << c.lon << " " << c.lat;
    }

    // Given in another system: Vienna in web mercator metres.
    const auto mercator = SRSCoordSys::Create(L"EPSG:3857");
    // The x values divided by 111319.49 m per degree give about 16.3 to 16.4 degrees east, inside
    // zone 33.
    const BBox2d vienna(Vec2d(1818000, 6140000), Vec2d(1830000, 6150000));
    EXPECT_EQ(mercator->GetBestFittingUTM84Projection(vienna)->GetCode(), L"EPSG:32633");

    // An empty box has no position, and an arbitrary system has no place on the earth, so neither
    // gets a zone.
    EXPECT_FALSE(ll84->GetBestFittingUTM84Projection(BBox2d()));
    EXPECT_FALSE(SRSCoordSys::Create(L"XY-M")->GetBestFittingUTM84Projection(vienna));
}

TEST(SRSCoordSys, InitInTheBackgroundWhileLL84IsUsed)
{
    // Init may still be running, or not have begun, when LL84 is asked for on this thread; either
    // way LL84 must answer a usable system. The get below waits for the task before Init is called
    // again.
    std::future<bool> init = Tasks::Run(L"initializing coordinate systems (test)", [] { return SRSCoordSys::Init(); });
    const auto ll84 = SRSCoordSys::LL84();
    ASSERT_TRUE(ll84);
    EXPECT_EQ(ll84->GetCode(), L"LL84");
    EXPECT_TRUE(init.get());
    EXPECT_TRUE(SRSCoordSys::Init()) << "later calls answer as the first";
}

// In a fresh process: nothing has called Init.
TEST(SRSCoordSysDeathTest, LL84WithoutInit)
{
    // The statement runs in a child process that reports through its exit code and stderr.
    // GoogleTest runs suites named DeathTest before the others, so the tests above have not
    // initialised anything yet. The expected x is 10 degrees times 111319.4908 m.
    EXPECT_EXIT(
        {
            const auto ll84 = SRSCoordSys::LL84();
            const auto mercator = SRSCoordSys::Create(L"EPSG:3857");
            const auto toMercator = SRSTransform::Create(ll84, mercator);
            Vec3d p(10, 50, 0);
            const bool ok = ll84 && toMercator && toMercator->Transform(p) && std::abs(p.x - 1113194.908) < 1e-3;
            std::fprintf(stderr, ok ? "LL84 ready\n" : "LL84 missing\n");
            std::exit(ok ? 0 : 1);
        },
        testing::ExitedWithCode(0), "LL84 ready");
}

// PROJ without its database: every entry point says so and nothing is made.
TEST(SRSCoordSysDeathTest, MissingDatabaseIsReported)
{
    // The variables are set in the child only, so the other tests keep their database. Both names
    // are set because PROJ_LIB is the older name of PROJ_DATA, and they must be in place before
    // the first call that uses PROJ. The text is matched against what the child writes to stderr.
    EXPECT_EXIT(
        {
            setenv("PROJ_DATA", "/nonexistent/proj-data", 1);
            setenv("PROJ_LIB", "/nonexistent/proj-data", 1);
            const bool ok = !SRSCoordSys::LL84() && !SRSCoordSys::Init() && !SRSCoordSys::Create(L"EPSG:4326");
            std::exit(ok ? 0 : 1);
        },
        testing::ExitedWithCode(0), "cannot find its database proj.db");
}

} // namespace
