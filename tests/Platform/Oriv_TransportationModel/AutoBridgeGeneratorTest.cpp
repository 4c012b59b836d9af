// The stretches where a road at elevation 0 runs high above a surveyed
// ground (an elevation grid every 10 m, level at 0 but for valleys). Roads
// run along grid lines, where the ground is that of the line's own nodes, so
// one model serves roads over several grounds.

#include <Oriv_TransportationModel/AutoBridgeGenerator.h>

#include "common/TileMeshModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace kvon;
using oriv::test::TileMeshModel;

namespace {

using AutoBridgeRanges = std::vector<std::pair<double, double>>;

// Grid nodes every 10 m over 100 m x 100 m; `ground` gives a node's height
// from its x and y offsets.
struct AutoBridgeGround : TileMeshModel {
    explicit AutoBridgeGround(const std::function<double(int, int)>& ground)
    {
        if (!db)
            return;
        addElevationGrid(ground);
    }

    // A level road along y through the given x offsets.
    AutoBridgeRanges ranges(const AutoBridgeSettings& settings, double y, std::vector<double> xs = {0, 100},
                            bool* found = nullptr)
    {
        GeometryBuffer road(xs.size(), GeometryBuffer::Dim_XYZ, false);
        road.SetGeometryType(GeometryBuffer::GT_LineString);
        for (size_t i = 0; i < xs.size(); ++i)
            road.AddPoint(i == 0, Vec3d(X0 + xs[i], Y0 + y, 0.0));
        AutoBridgeRanges out{{-1, -1}};
        const bool any = AutoBridgeGenerator(road, db.get(), nullptr, nullptr, settings)
                             .ProcessPossiblePathAreasIntersections(out);
        EXPECT_EQ(any, !out.empty());
        if (found)
            *found = any;
        return out;
    }
};

void autoBridgeExpect(const AutoBridgeRanges& got, const AutoBridgeRanges& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].first, want[i].first, 1e-6) << i;
        EXPECT_NEAR(got[i].second, want[i].second, 1e-6) << i;
    }
}

} // namespace

TEST(AutoBridgeGenerator, FindsTheStretchesHighAboveTheGround)
{
    // Along y = 0 level ground; 20: just below the clearance; 40: a valley
    // at x = 50; 60: valleys at 30 and 70; 80: one at the road's start.
    AutoBridgeGround model([](int x, int y) {
        switch (y) {
        case 20: return -4.9;
        case 40: return x == 50 ? -20.0 : 0.0;
        case 60: return x == 30 || x == 70 ? -20.0 : 0.0;
        case 80: return x <= 10 ? -20.0 : 0.0;
        default: return 0.0;
        }
    });
    ASSERT_TRUE(model.db) << model.error.toStdString();
    const AutoBridgeSettings settings{true, 5.0, 6.0, 12.0, 30.0};
    AutoBridgeSettings shortest = settings;
    shortest.minimumLength = 20;
    AutoBridgeSettings wideSpan = settings;
    wideSpan.maximumSpan = 30;
    AutoBridgeSettings unsplit = wideSpan;
    unsplit.maximumLength = 0;
    AutoBridgeSettings off = settings;
    off.enabled = false;
    struct Case {
        const char* name;
        double y;
        AutoBridgeSettings settings;
        AutoBridgeRanges want;
    };
    const Case cases[] = {
        // Clearance 5 is reached a quarter of the way down each slope.
        {"one valley", 40, settings, {{42.5, 15}}},
        {"level ground", 0, settings, {}},
        {"ground just below the clearance", 20, settings, {}},
        {"too short a stretch", 40, shortest, {}},
        {"two valleys apart", 60, settings, {{22.5, 15}, {62.5, 15}}},
        {"two valleys one span apart, split", 60, wideSpan, {{22.5, 27.5}, {50, 27.5}}},
        {"two valleys one span apart", 60, unsplit, {{22.5, 55}}},
        {"high at the road's start", 80, settings, {{0, 17.5}}},
        {"not enabled", 40, off, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        autoBridgeExpect(model.ranges(c.settings, c.y), c.want);
    }

    // Out along the valley's line and back: it is crossed twice.
    autoBridgeExpect(model.ranges(settings, 40, {0, 70, 20}), {{42.5, 15}, {82.5, 15}});
    bool found = true;
    EXPECT_TRUE(model.ranges(settings, 40, {200, 300}, &found).empty()) << "no ground out there";
    EXPECT_FALSE(found);
    EXPECT_TRUE(model.ranges(settings, 40, {50}, &found).empty()) << "a single point";
    EXPECT_FALSE(found);
}

TEST(AutoBridgeGenerator, NothingWithoutAModel)
{
    const AutoBridgeSettings settings{true, 5.0, 6.0, 12.0, 30.0};
    GeometryBuffer road(2, GeometryBuffer::Dim_XYZ, false);
    road.SetGeometryType(GeometryBuffer::GT_LineString);
    road.AddPoint(true, Vec3d(0, 0, 10));
    road.AddPoint(false, Vec3d(50, 0, 10));
    AutoBridgeRanges out{{1, 2}};
    EXPECT_FALSE(AutoBridgeGenerator(road, nullptr, nullptr, nullptr, settings).ProcessPossiblePathAreasIntersections(out));
    EXPECT_TRUE(out.empty());
}
