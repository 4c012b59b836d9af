// Design-speed transitions: keys in station order, moves that may not pass a
// neighbour, the speed at a station, and the curve defaults.

#include <Oriv_DesignGeometryCore/Kernel/DesignSpeeds.h>

#include <gtest/gtest.h>

namespace {

using namespace kvon::DesignGeom;

TEST(DesignSpeeds, KeysGiveTheSpeedFromTheirStationOn)
{
    DesignSpeeds speeds;
    EXPECT_FALSE(speeds.speedAt(10).has_value());
    // Keys are set out of station order on purpose; the list must come back sorted while each id
    // stays with its key.
    const std::uint32_t b = speeds.setSpeed(500, 80);
    const std::uint32_t a = speeds.setSpeed(0, 60);
    const std::uint32_t c = speeds.setSpeed(1200, 100);
    ASSERT_EQ(speeds.keys().size(), 3u);
    EXPECT_EQ(speeds.keys()[0].id, a);
    EXPECT_EQ(speeds.keys()[1].id, b);
    EXPECT_EQ(speeds.setSpeed(500, 90), b); // same station: the same key
    // Zero is the answer to a refused station, so no key may have the id 0.
    EXPECT_EQ(speeds.setSpeed(NAN, 90), 0u);

    struct Row {
        double station;
        double speed;
    };
    // A key counts from its own station on: 499.9 still gives 60, 500 gives 90. Ahead of the first
    // key its speed applies as well, so -50 gives 60.
    for (const Row& r : {Row{-50, 60}, Row{0, 60}, Row{499.9, 60}, Row{500, 90}, Row{1199, 90}, Row{5000, 100}})
        EXPECT_EQ(speeds.speedAt(r.station).value_or(-1), r.speed) << r.station;
    // Neighbours are strictly before or after; the key at the station itself is not returned.
    EXPECT_EQ(speeds.previousKey(500)->id, a);
    EXPECT_EQ(speeds.nextKey(500)->id, c);
    EXPECT_FALSE(speeds.previousKey(0).has_value());
    EXPECT_FALSE(speeds.nextKey(1200).has_value());

    EXPECT_EQ(speeds.moveKey(b, 700), StatusCode::Ok);
    EXPECT_EQ(speeds.key(b)->station, 700);
    EXPECT_EQ(speeds.moveKey(b, 1300), StatusCode::CurvesOverlap); // would pass the next key
    // Landing exactly on a neighbour's station is refused just like passing it.
    EXPECT_EQ(speeds.moveKey(b, 0), StatusCode::CurvesOverlap);
    EXPECT_EQ(speeds.key(b)->station, 700);
    EXPECT_EQ(speeds.moveKey(99, 10), StatusCode::NotFound);

    const auto ids = speeds.getControlIds();
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_EQ(static_cast<int>(ids[1].second), 2003);
    EXPECT_EQ(ids[1].first.index, b);
    EXPECT_TRUE(speeds.removeKey(b));
    EXPECT_FALSE(speeds.removeKey(b));
    // With the key at 700 gone, the one at 0 holds up to 1200.
    EXPECT_EQ(speeds.speedAt(800).value_or(-1), 60);
}

TEST(DesignSpeeds, DefaultCurveValuesAreTheStaticDefaults)
{
    const CurveValues v = DesignSpeeds::defaultCurveValues(1234.5);
    EXPECT_TRUE(v.allowArc);
    EXPECT_FALSE(v.allowSpiralCurveSpiral);
    EXPECT_EQ(v.radius, 100.0);
    EXPECT_EQ(v.spiralLength1, 50.0);
    EXPECT_EQ(v.spiralLength2, 50.0);
    EXPECT_EQ(v.curveType, 1);
}

} // namespace
