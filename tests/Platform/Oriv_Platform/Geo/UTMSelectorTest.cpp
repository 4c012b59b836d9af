#include <Oriv_Platform/Geo/ITransform.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Geo/SRSTransform.h>
#include <Oriv_Platform/Geo/UTMSelector.h>

#include <gtest/gtest.h>

using namespace kvon;

TEST(UTMSelector, PicksTheZoneOfTheBoxCentre)
{
    struct Case {
        const char* name;
        const wchar_t* system; // null: the model has none
        BBox2d box;
        bool transforms;
        Vec2d lonLat, expected; // when it transforms: a point and where it lands
    };
    const BBox2d nearGreenwich(Vec2d(-1.0, 51.0), Vec2d(-0.5, 51.5));
    const Case cases[] = {
        // Longitude 15 is zone 33's central meridian: easting 500 km.
        {"geographic", L"LL84", BBox2d(Vec2d(14.9, -0.1), Vec2d(15.1, 0.1)), true, Vec2d(15.0, 0.0),
         Vec2d(500000.0, 0.0)},
        // South of the equator the zone's false northing is 10000 km.
        {"southern", L"LL84", BBox2d(Vec2d(-69.1, -0.2), Vec2d(-68.9, -0.1)), true, Vec2d(-69.0, 0.0),
         Vec2d(500000.0, 10000000.0)},
        {"already in the zone", L"EPSG:32633", BBox2d(Vec2d(400000, 0), Vec2d(600000, 10000)), false, {}, {}},
        // Zone 33 coordinates far east of it lie in zone 34 (central meridian 21).
        {"the next zone", L"EPSG:32633", BBox2d(Vec2d(1100000, 0), Vec2d(1200000, 100)), true,
         Vec2d(21.0, 0.0), Vec2d(500000.0, 0.0)},
        {"arbitrary", L"XY-M", BBox2d(Vec2d(0, 0), Vec2d(10, 10)), false, {}, {}},
        {"empty box", L"LL84", BBox2d(), false, {}, {}},
        {"no system", nullptr, nearGreenwich, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<const SRSCoordSys> system = c.system ? SRSCoordSys::Create(c.system) : nullptr;
        ASSERT_TRUE(!c.system || system);
        const UTMSelector selector(system);
        const std::shared_ptr<const ITransform> transform = selector.getTransform(c.box);
        ASSERT_EQ(transform != nullptr, c.transforms);
        if (!transform)
            continue;
        EXPECT_EQ(selector.getTransform(c.box), transform) << "a zone's transformation is remembered";
        Vec2d p = c.lonLat;
        ASSERT_TRUE(SRSTransform::Create(SRSCoordSys::LL84(), system)->Transform(p));
        ASSERT_TRUE(transform->Transform(p));
        EXPECT_NEAR(p.x, c.expected.x, 1.0);
        EXPECT_NEAR(p.y, c.expected.y, 1.0);
    }
}
