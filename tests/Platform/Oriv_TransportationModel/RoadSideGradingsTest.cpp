// A design road's side gradings over a ground that rises to the left of a
// straight, level road: the left side is cut, the right side filled, each
// slope reaching the ground at its daylight line, and the gradings, applied
// as the terrain library applies them, lay the ground onto the road and
// grade only the band between each edge and its daylight line.

#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/DiffStat.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryDef.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/DrawToolController.h>
#include <Oriv_DesignGeometryCore/HorizGeomInfo.h>
#include <Oriv_Generator/GradedRoadMesh.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/RoadComponentFeaturePartID.h>
#include <Oriv_Tessaly/TerrainAPI.h>
#include <Oriv_Tin/TerrainOperation.h>
#include <Oriv_TransportationModel/DesignRoadModel.h>
#include <Oriv_TransportationModel/DesignRoadSideWidths.h>
#include <Oriv_TransportationModel/RoadSideGradings.h>
#include <Oriv_TransportationModel/RoadWidthTapers.h>
#include <Oriv_Data/Road.h>
#include <Oriv_TransportationModel/RoadZones.h>

#include "common/TileMeshModel.h"

#include <Oriv_Visualization/SceneMesh.h>

#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace roadsidegradingstest {

using kvon::Dom;
using kvon::RoadSideGradings;
using kvon::Vec3d;
namespace dg = kvon::DesignGeom;

// Rises 0.2 a metre to the left (+y) of the road; 100 under its line.
bool rsgtGround(double, double y, double& z)
{
    z = 100.0 + 0.2 * (y - 2000.0);
    return true;
}

std::shared_ptr<kvon::DesignGeometryDef> rsgtRoad()
{
    auto geometry = std::make_shared<kvon::DesignGeometryDef>();
    geometry->setReferencePoint(Vec3d(1000.0, 2000.0, 0.0), nullptr);
    geometry->getConstraintManager()->horizontal() = dg::HAlignment({{0.0, 0.0}, {100.0, 0.0}});
    geometry->getConstraintManager()->vertical() = dg::VProfile({{0.0, 100.0, 0.0}, {100.0, 100.0, 0.0}});
    return geometry;
}

// The side's grading and its daylight distance from the edge at the middle.
struct RsgtSide {
    std::shared_ptr<kvon::Grading> grading;
    double reach = 0.0;
    double daylightZ = 0.0;
};

RsgtSide rsgtSide(const std::vector<RoadSideGradings::Made>& made, int kind)
{
    RsgtSide side;
    for (const auto& m : made) {
        int k = 0, region = 0;
        int64_t value = 0;
        kvon::decodeRoadComponentFeaturePartID(m.part, k, value, region);
        if (k != kind)
            continue;
        side.grading = m.grading;
        const auto& daylight = m.grading->boundaries().daylight;
        const Vec3d middle = daylight[daylight.size() / 2];
        side.reach = std::abs(middle.y - 2000.0) - 3.5;
        side.daylightZ = middle.z;
    }
    return side;
}

TEST(RoadSideGradings, EachSideSlopesFromItsEdgeToWhereItMeetsTheGround)
{
    const auto geometry = rsgtRoad();
    const double edge = 100.0 - RoadSideGradings::NormalCrossSlope * 3.5;
    // Edge heights 99.93; the ground at the left edge 100.7 (cut), at the
    // right edge 99.3 (fill); the slope meets it where 99.93 + s d equals
    // the ground 0.2 d further out.
    const struct {
        const char* name;
        Dom grading; // the road's own grading for both sides; null: none
        double left, right; // daylight distances from the edge
    } cases[] = {
        {"fixed slope 1:2", Dom::FromJson(R"({"gradingComponent": {"type": 3, "gradingLimit": 20, "cutSlope": 0.5,
            "fillSlope": 0.5, "direction": 3}})"),
         (100.7 - edge) / 0.3, (edge - 99.3) / 0.3},
        {"fixed slope 1:1 in cut, 1:4 in fill", Dom::FromJson(R"({"gradingComponent": {"type": 3, "gradingLimit": 20,
            "cutSlope": 1.0, "fillSlope": 0.25, "direction": 3}})"),
         (100.7 - edge) / 0.8, (edge - 99.3) / 0.05},
        {"slopes beyond the limit stop there", Dom::FromJson(R"({"gradingComponent": {"type": 3, "gradingLimit": 3,
            "cutSlope": 0.25, "fillSlope": 0.25, "direction": 3}})"),
         3.0, 3.0},
        {"no grading of its own: fixed width, 10 m", Dom(), 10.0, 10.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kvon::RoadZones::Defaults defaults;
        defaults.grading = c.grading;
        const kvon::RoadZones zones(geometry, std::make_shared<kvon::HorizGeomInfo>(geometry), defaults);
        const auto made = RoadSideGradings::Make(*geometry, 7.0, &zones, &rsgtGround);
        ASSERT_EQ(made.size(), 2u);
        const RsgtSide left = rsgtSide(made, 1), right = rsgtSide(made, 2);
        ASSERT_TRUE(left.grading && right.grading);
        EXPECT_NEAR(left.reach, c.left, 1e-3);
        EXPECT_NEAR(right.reach, c.right, 1e-3);
        // The part ids are the zones' own.
        EXPECT_EQ(made[0].part, kvon::RoadZones::gradingPartOfKey(0, {kvon::RoadZones::gradingSideProperty(0), L"0"}));

        // Applied in turn over the ground: across the road at its middle.
        const auto graded = [&](double y) {
            double z = 0.0;
            rsgtGround(1050.0, 2000.0 + y, z);
            bool has = true;
            for (const auto& m : made)
                m.grading->apply(1050.0, 2000.0 + y, has, z);
            return z;
        };
        EXPECT_NEAR(graded(0.2), 100.0 - 0.02 * 0.2, 0.01) << "on the road: its surface";
        EXPECT_NEAR(graded(-2.0), 100.0 - 0.02 * 2.0, 0.01);
        if (c.grading.isNull())
            continue;
        const double cut = c.grading["gradingComponent"]["cutSlope"].asDouble();
        const double d = std::min(1.0, left.reach / 2.0);
        EXPECT_NEAR(graded(3.5 + d), edge + cut * d, 1e-6) << "in the cut";
        double beyond = 0.0;
        rsgtGround(0.0, 2003.5 + left.reach + 1.0, beyond);
        EXPECT_DOUBLE_EQ(graded(3.5 + left.reach + 1.0), beyond) << "past the daylight line";
    }
}

// A grading zone of its own over the second half of the right side: its
// slope, not the road's, reaches the ground there; the first half and the
// left side keep the road's.
TEST(RoadSideGradings, AGradingZonesSlopeGradesItsStationsOnly)
{
    const auto geometry = rsgtRoad();
    kvon::RoadZones::Defaults defaults;
    defaults.grading = Dom::FromJson(R"({"gradingComponent": {"type": 3, "gradingLimit": 20, "cutSlope": 0.5,
        "fillSlope": 0.5, "direction": 3}})");
    kvon::RoadZones zones(geometry, std::make_shared<kvon::HorizGeomInfo>(geometry), defaults);
    int64_t index = -1;
    ASSERT_TRUE(zones.splitZone(kvon::RoadZones::gradingSideProperty(1), 50,
                                Dom::FromJson(R"({"gradingComponent": {"type": 3, "gradingLimit": 20, "cutSlope": 0.5,
                                    "fillSlope": 0.25, "direction": 3}})"),
                                index));
    const auto made = RoadSideGradings::Make(*geometry, 7.0, &zones, &rsgtGround);
    ASSERT_EQ(made.size(), 3u);
    const double edge = 100.0 - RoadSideGradings::NormalCrossSlope * 3.5;
    // Fill below the right edge: the slope s down meets the ground 0.2 d lower.
    const auto reachAt = [&](const kvon::Grading& g, double x) {
        double best = NAN, gap = INFINITY;
        for (const Vec3d& p : g.boundaries().daylight)
            if (std::abs(p.x - x) < gap) {
                gap = std::abs(p.x - x);
                best = std::abs(p.y - 2000.0) - 3.5;
            }
        return best;
    };
    int right = 0;
    for (const auto& m : made) {
        int kind = 0, region = 0;
        int64_t value = 0;
        kvon::decodeRoadComponentFeaturePartID(m.part, kind, value, region);
        if (kind != 2)
            continue;
        const auto& daylight = m.grading->boundaries().daylight;
        const double x = (daylight.front().x + daylight.back().x) / 2.0;
        const double expected = (edge - 99.3) / (x > 1050.0 ? 0.25 - 0.2 : 0.5 - 0.2);
        EXPECT_NEAR(reachAt(*m.grading, x), expected, 1e-3) << "at x " << x;
        ++right;
    }
    EXPECT_EQ(right, 2);
}

// Over a bridge from 40 to 60 the road keeps no earthwork: each side is
// graded in two pieces with ids of their own, no neighbours across the gap,
// and the ground there stays as surveyed.
TEST(RoadSideGradings, ABridgesStretchIsLeftUngraded)
{
    const auto geometry = rsgtRoad();
    const kvon::RoadZones zones(geometry, std::make_shared<kvon::HorizGeomInfo>(geometry), kvon::RoadZones::Defaults());
    const auto made = RoadSideGradings::Make(*geometry, RoadSideGradings::SideWidths{3.5, 3.5}, &zones, &rsgtGround, {}, {{40.0, 60.0}});
    ASSERT_EQ(made.size(), 4u);
    std::vector<int64_t> parts;
    for (const auto& m : made) {
        parts.push_back(m.part);
        const kvon::GeometryBuffer& footprint = m.grading->geometry();
        for (size_t i = 0; i < footprint.point_count(); ++i) {
            const double x = footprint.GetPoint(i).x - 1000.0;
            EXPECT_FALSE(x > 40.0 + 1e-6 && x < 60.0 - 1e-6) << "a footprint point over the bridge at " << x;
        }
        EXPECT_EQ(m.grading->boundaries().previous, -1);
        EXPECT_EQ(m.grading->boundaries().next, -1);
    }
    std::sort(parts.begin(), parts.end());
    EXPECT_EQ(std::unique(parts.begin(), parts.end()), parts.end()) << "each piece its own id";
    EXPECT_EQ(made[0].part, kvon::RoadZones::gradingPartOfKey(0, {kvon::RoadZones::gradingSideProperty(0), L"0"}));

    const auto graded = [&](double x, double y) {
        double z = 0.0;
        rsgtGround(x, y, z);
        bool has = true;
        for (const auto& m : made)
            m.grading->apply(x, y, has, z);
        return z;
    };
    double surveyed = 0.0;
    rsgtGround(1050.0, 2000.2, surveyed);
    EXPECT_DOUBLE_EQ(graded(1050.0, 2000.2), surveyed) << "under the bridge";
    EXPECT_NEAR(graded(1020.0, 2000.2), 100.0 - 0.02 * 0.2, 0.01) << "on the road before it";
    EXPECT_NEAR(graded(1080.0, 2000.2), 100.0 - 0.02 * 0.2, 0.01) << "and after it";
}

TEST(RoadSideGradings, NoGroundGivesNoGradingAndTheTiedEdgeIsStored)
{
    const auto geometry = rsgtRoad();
    EXPECT_TRUE(RoadSideGradings::Make(*geometry, 7.0, nullptr, [](double, double, double&) { return false; }).empty());
    EXPECT_TRUE(RoadSideGradings::Make(*geometry, 0.0, nullptr, &rsgtGround).empty());

    const auto made = RoadSideGradings::Make(*geometry, 7.0, nullptr, &rsgtGround);
    ASSERT_EQ(made.size(), 2u);
    Dom body = Dom::Object();
    made[0].grading->toDom(body);
    const auto read = std::dynamic_pointer_cast<kvon::Grading>(
        kvon::TerrainOperation::Create(kvon::TerrainOperation::GradingKind, made[0].grading->geometry(), body));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->tiedEdge().size(), made[0].grading->tiedEdge().size());
    EXPECT_EQ(read->boundaries().daylight.size(), made[0].grading->boundaries().daylight.size());
    EXPECT_EQ(read->boundaries().next, -1);
    // The lines the boundaries slide along: the side's whole edge.
    EXPECT_NEAR(read->boundaries().startMovingLine.front().x, 1000.0, 1e-9);
    EXPECT_NEAR(read->boundaries().startMovingLine.back().x, 1100.0, 1e-9);

    // A road reaching 2 m to its left and 6 m to its right (a component
    // road's section) is graded from those edges.
    const auto offCentre = RoadSideGradings::Make(*geometry, RoadSideGradings::SideWidths{2.0, 6.0}, nullptr, &rsgtGround);
    ASSERT_EQ(offCentre.size(), 2u);
    for (const auto& [kind, y] : {std::make_pair(1, 2002.0), std::make_pair(2, 1994.0)}) {
        const RsgtSide side = rsgtSide(offCentre, kind);
        ASSERT_TRUE(side.grading);
        for (const Vec3d& p : side.grading->tiedEdge())
            EXPECT_NEAR(p.y, y, 1e-9) << kind;
    }
}

// A curve turning right between stations 40 and 60 at a rate of 6 %: its
// outside (the left) turns from the normal crown through level to the
// rate, the inside follows once the outside passes the reverse crown; the
// road's edges are graded from the slopes they come to.
namespace se = kvon::ModelCore::Superelevation;

// A curve turning right at a rate of 6 %, full between stations 40 and 60.
se::CurveData rsgtCurve()
{
    se::CurveData curve;
    curve.clockwise = true;
    curve.nominalSlope = 0.02;
    curve.rate = 0.06;
    const auto range = [](double a, double b) {
        se::StationRange r;
        r.present = true;
        r.start = a;
        r.end = b;
        return r;
    };
    // Run-out 5 m (0.02 of the run-off's 0.06 over 15 m), run-off 15 m.
    curve.ranges[se::RunoutIn] = range(20.0, 25.0);
    curve.ranges[se::RunoffIn] = range(25.0, 40.0);
    curve.ranges[se::Full] = range(40.0, 60.0);
    curve.ranges[se::RunoffOut] = range(60.0, 75.0);
    curve.ranges[se::RunoutOut] = range(75.0, 80.0);
    return curve;
}

TEST(RoadSideGradings, ASuperelevatedCurveTurnsTheSidesItsWay)
{
    se::CurveData curve = rsgtCurve();
    const struct {
        double station, left, right;
    } cases[] = {
        {10.0, -0.02, -0.02}, // before: untouched (normal crown)
        {20.0, -0.02, -0.02}, {25.0, 0.0, -0.02}, {30.0, 0.02, -0.02}, {35.0, 0.04, -0.04},
        {50.0, 0.06, -0.06},  {70.0, 0.02, -0.02}, {77.5, -0.01, -0.02}, {90.0, -0.02, -0.02},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.station);
        double left = -0.02, right = -0.02;
        const bool within = se::ISuperelevation::SideSlopesAt({curve}, c.station, left, right);
        EXPECT_EQ(within, c.station >= 20.0 && c.station <= 80.0);
        EXPECT_NEAR(left, c.left, 1e-9);
        EXPECT_NEAR(right, c.right, 1e-9);
    }
    // Turning left, the sides swap.
    curve.clockwise = false;
    double left = 0.0, right = 0.0;
    ASSERT_TRUE(se::ISuperelevation::SideSlopesAt({curve}, 50.0, left, right));
    EXPECT_NEAR(left, -0.06, 1e-9);
    EXPECT_NEAR(right, 0.06, 1e-9);

    const auto geometry = rsgtRoad();
    curve.clockwise = true;
    const auto made = RoadSideGradings::Make(*geometry, 7.0, nullptr, &rsgtGround, {curve});
    const RsgtSide leftSide = rsgtSide(made, 1), rightSide = rsgtSide(made, 2);
    ASSERT_TRUE(leftSide.grading && rightSide.grading);
    const auto edgeAt = [](const RsgtSide& side, double x) {
        for (const Vec3d& p : side.grading->tiedEdge())
            if (std::abs(p.x - x) < 1e-6)
                return p.z;
        return double(NAN);
    };
    EXPECT_NEAR(edgeAt(leftSide, 1050.0), 100.0 + 0.06 * 3.5, 1e-9);
    EXPECT_NEAR(edgeAt(rightSide, 1050.0), 100.0 - 0.06 * 3.5, 1e-9);
    EXPECT_NEAR(edgeAt(leftSide, 1010.0), 100.0 - 0.02 * 3.5, 1e-9);
}

// A component road's section swept along a superelevated curve tilts with
// its gradings, whether it is styled with an assembly or keeps its own
// components (drawn or converted): in the full superelevation its outside
// (the left) rises 6 % to its edge, its inside falls 6 %, where the level
// section alone has both level.
TEST(RoadSideGradings, AComponentRoadsSectionTiltsWithItsSuperelevatedGradings)
{
    for (const bool components : {false, true}) {
        SCOPED_TRACE(components ? "keeping its components" : "styled with an assembly");
        using oriv::test::TileMeshModel;
        TileMeshModel m;
        ASSERT_TRUE(m.db) << m.error.toStdString();
        m.addElevationGrid([](double, double) { return 20.0; });
        const kvon::ClassID roads =
            m.addClass(L"Road", kvon::ClassType_Road, {{kvon::CityObject::_ParentGuid(), fdo::DataType_String},
                                                       {kvon::CityFeature::_ManualStyle(), fdo::DataType_String}});
        // A road keeps its components with its definition.
        ASSERT_GE(m.addClass(L"ConstrainedDefinition", kvon::ClassType_ConstrainedDefinition, {}), 0);
        ASSERT_GE(roads, 0) << m.error.toStdString();
        kvon::GeometryBuffer line(2, kvon::GeometryBuffer::Dim_XYZ, false);
        line.SetGeometryType(kvon::GeometryBuffer::GT_LineString);
        line.MoveTo(TileMeshModel::X0, TileMeshModel::Y0 + 50, 30.0);
        line.LineTo(TileMeshModel::X0 + 100, TileMeshModel::Y0 + 50, 30.0);
        const int64_t row = m.add(roads, line, [components](kvon::CityObject& r) {
            if (components)
                r.setParentGuid(L"{road-definition}");
            else
                r.set(kvon::CityFeature::_ManualStyle(), L"{}");
        });
        ASSERT_GT(row, 0);

        auto geometry = std::make_shared<kvon::DesignGeometryDef>();
        geometry->setReferencePoint(Vec3d(TileMeshModel::X0, TileMeshModel::Y0 + 50, 0.0), nullptr);
        geometry->getConstraintManager()->horizontal() = dg::HAlignment({{0.0, 0.0}, {100.0, 0.0}});
        geometry->getConstraintManager()->vertical() = dg::VProfile({{0.0, 30.0, 0.0}, {100.0, 30.0, 0.0}});
        const auto flat = [](double, double, double& z) {
            z = 20.0;
            return true;
        };
        kvon::TerrainAPI terrain(m.db.get());
        const kvon::ClassFeatureID road(roads, row);
        for (const auto& made : RoadSideGradings::Make(*geometry, 6.0, nullptr, flat, {rsgtCurve()}))
            ASSERT_FALSE(terrain.addOperation(kvon::ObjectInfo(road, made.part), *made.grading, L"", L"", L"", -1).empty());
        ASSERT_TRUE(m.db->CommitChanges("Grade", 0));

        kvon::TileMeshGenerator generator(m.db.get());
        kvon::TileMeshGenerator::RoadSection section;
        section.parts = {{{kvon::Vec2d(-3, 0), kvon::Vec2d(3, 0), kvon::Vec2d(3, -0.3), kvon::Vec2d(-3, -0.3)},
                          kvon::Color(10, 0, 0)}};
        // Drawn with the styles' colours, as the program draws.
        generator.setColorProvider([](kvon::ClassType, const std::wstring&) { return kvon::Color(70, 70, 70); });
        if (components)
            generator.setRoadStretchProvider([section](const kvon::Database*, int64_t, auto& stretches) {
                stretches.assign(1, {0.0, 100.0, section, section});
                return true;
            });
        else
            generator.setRoadSectionProvider([section](const std::wstring&, kvon::TileMeshGenerator::RoadSection& out) {
                out = section;
                return true;
            });
        // The section's top corners in the full superelevation, 45 to 55
        // along (the left lies at +y).
        double left = NAN, right = NAN;
        TileMeshModel::forEachMesh(m.db.get(), generator, [&](const auto&, const auto&, const kvon::SceneMesh& mesh) {
            for (size_t t = 0; t < mesh.triangleCount(); ++t) {
                if (mesh.triangleObject(t).featureID() != row || mesh.colors[mesh.indices[3 * t]].r != 10)
                    continue;
                for (int k = 0; k < 3; ++k) {
                    const Vec3d p = mesh.position(mesh.indices[3 * t + k]);
                    if (std::abs(p.x - TileMeshModel::X0 - 50) > 5.0)
                        continue;
                    double& top = p.y > TileMeshModel::Y0 + 50 ? left : right;
                    top = std::isnan(top) ? p.z : std::max(top, p.z);
                }
            }
        });
        EXPECT_NEAR(left, 30.0 + 0.08 * 3, 1e-6);
        EXPECT_NEAR(right, 30.0 - 0.04 * 3, 1e-6);
    }
}

// A narrow level road in a shallow cut (1:1 slopes, 0.5 m deep) running
// between the lattice's nodes, 10 m apart: no node falls on the road or its
// slopes, so a whole cell would be drawn at the surveyed 20.5 m over them.
// The ground leaves the road's drawn area to it, lying just under it there,
// and meets its daylight lines; the cells it does not reach stay whole.
TEST(RoadSideGradings, TheGroundIsNotDrawnOverAGradedRoadInAShallowCut)
{
    using oriv::test::TileMeshModel;
    TileMeshModel m;
    ASSERT_TRUE(m.db) << m.error.toStdString();
    const kvon::ClassID grid = m.addElevationGrid([](double, double) { return 20.5; });
    const kvon::ClassID roads =
        m.addClass(L"Road", kvon::ClassType_Road, {{kvon::CityObject::_ParentGuid(), fdo::DataType_String}});
    ASSERT_GE(roads, 0) << m.error.toStdString();
    kvon::GeometryBuffer line(2, kvon::GeometryBuffer::Dim_XYZ, false);
    line.SetGeometryType(kvon::GeometryBuffer::GT_LineString);
    line.MoveTo(TileMeshModel::X0 + 10, TileMeshModel::Y0 + 55, 20.0);
    line.LineTo(TileMeshModel::X0 + 90, TileMeshModel::Y0 + 55, 20.0);
    const int64_t row = m.add(roads, line, [](kvon::CityObject& road) { road.setParentGuid(L"{road-definition}"); });
    ASSERT_GT(row, 0);

    auto geometry = std::make_shared<kvon::DesignGeometryDef>();
    geometry->setReferencePoint(Vec3d(TileMeshModel::X0 + 10, TileMeshModel::Y0 + 55, 0.0), nullptr);
    geometry->getConstraintManager()->horizontal() = dg::HAlignment({{0.0, 0.0}, {80.0, 0.0}});
    geometry->getConstraintManager()->vertical() = dg::VProfile({{0.0, 20.0, 0.0}, {80.0, 20.0, 0.0}});
    kvon::RoadZones::Defaults defaults;
    defaults.grading = Dom::FromJson(R"({"gradingComponent": {"type": 3, "gradingLimit": 20, "cutSlope": 1.0,
        "fillSlope": 1.0, "direction": 3}})");
    const kvon::RoadZones zones(geometry, std::make_shared<kvon::HorizGeomInfo>(geometry), defaults);
    const auto surveyed = [](double, double, double& z) {
        z = 20.5;
        return true;
    };
    kvon::TerrainAPI terrain(m.db.get());
    const auto made = RoadSideGradings::Make(*geometry, 4.0, &zones, surveyed);
    ASSERT_EQ(made.size(), 2u);
    for (const auto& side : made)
        ASSERT_FALSE(terrain.addOperation(kvon::ObjectInfo(kvon::ClassFeatureID(roads, row), side.part), *side.grading,
                                          L"", L"", L"", -1)
                         .empty());
    ASSERT_TRUE(m.db->CommitChanges("Grade", 0));
    // The daylight lines lie 2 + 0.54 m from the centreline.
    const double reach = 2.0 + (20.5 - (20.0 - RoadSideGradings::NormalCrossSlope * 2.0));

    struct Triangle {
        Vec3d a, b, c;
    };
    std::vector<Triangle> ground;
    size_t roadTriangles = 0;
    kvon::TileMeshGenerator generator(m.db.get());
    // Until converted the road has no components: drawn by its style.
    auto converted = std::make_shared<std::atomic<bool>>(false);
    generator.setRoadStretchProvider([converted](const kvon::Database*, int64_t, auto& stretches) {
        if (*converted)
            stretches.assign(1, {0.0, 80.0, {}, {}});
        return bool(*converted);
    });
    TileMeshModel::forEachMesh(m.db.get(), generator, [&](const auto&, const auto&, const kvon::SceneMesh& mesh) {
        for (size_t t = 0; t < mesh.triangleCount(); ++t) {
            const Triangle tri{mesh.position(mesh.indices[3 * t]), mesh.position(mesh.indices[3 * t + 1]),
                               mesh.position(mesh.indices[3 * t + 2])};
            if (mesh.triangleObject(t).classID() == grid)
                ground.push_back(tri);
            else if (mesh.triangleObject(t).classID() == roads)
                ++roadTriangles;
        }
    });
    ASSERT_GT(roadTriangles, 0u);
    ASSERT_FALSE(ground.empty());
    // The drawn ground's heights at a plan point (one per triangle over it).
    const auto groundAt = [&](double x, double y) {
        std::vector<double> heights;
        x += TileMeshModel::X0;
        y += TileMeshModel::Y0;
        for (const Triangle& t : ground) {
            const double d = (t.b.x - t.a.x) * (t.c.y - t.a.y) - (t.b.y - t.a.y) * (t.c.x - t.a.x);
            if (std::abs(d) < 1e-12)
                continue;
            const double u = ((x - t.a.x) * (t.c.y - t.a.y) - (y - t.a.y) * (t.c.x - t.a.x)) / d;
            const double v = ((t.b.x - t.a.x) * (y - t.a.y) - (t.b.y - t.a.y) * (x - t.a.x)) / d;
            if (u >= -1e-9 && v >= -1e-9 && u + v <= 1.0 + 1e-9)
                heights.push_back(t.a.z + u * (t.b.z - t.a.z) + v * (t.c.z - t.a.z));
        }
        return heights;
    };
    // The graded ground: the road's crowned surface, then its 1:1 slopes.
    const auto graded = [](double y) {
        const double off = std::abs(y - 55.0);
        return off <= 2.0 ? 20.0 - RoadSideGradings::NormalCrossSlope * off
                          : std::min(20.5, 20.0 - RoadSideGradings::NormalCrossSlope * 2.0 + (off - 2.0));
    };
    for (const double x : {20.0, 45.0, 50.0, 77.5}) {
        SCOPED_TRACE(x);
        // Under the road and its slopes the ground lies just below them, so
        // what looks for the ground's height there still finds it.
        for (double y = 55.0 - reach + 0.05; y < 55.0 + reach - 0.05; y += 0.25) {
            const std::vector<double> heights = groundAt(x, y);
            ASSERT_FALSE(heights.empty()) << "no ground under the road at y " << y;
            for (const double z : heights) {
                EXPECT_LT(z, graded(y) - 0.01) << "ground over the road or its slopes at y " << y;
                EXPECT_GT(z, graded(y) - 0.1) << y;
            }
        }
        // Just past the daylight lines and well away, the surveyed ground.
        for (const double y : {55.0 - reach - 0.1, 55.0 + reach + 0.1, 45.0, 65.0}) {
            const std::vector<double> heights = groundAt(x, y);
            ASSERT_FALSE(heights.empty()) << "a hole in the ground at y " << y;
            for (const double z : heights)
                EXPECT_NEAR(z, 20.5, 1e-6) << y;
        }
    }
    // Beyond the road's end the ground is whole, falling to meet the end.
    for (const double y : {54.0, 55.0, 56.0}) {
        const std::vector<double> heights = groundAt(5.0, y);
        ASSERT_FALSE(heights.empty()) << y;
        for (const double z : heights) {
            EXPECT_GE(z, 20.0 - 1e-6) << y;
            EXPECT_LE(z, 20.5 + 1e-6) << y;
        }
    }

    // Converted to its components, the road keeps its gradings and is drawn
    // by its sections: the ground stays cut for it, just under it.
    EXPECT_TRUE(generator.modelChanged().empty()) << "nothing changed yet";
    *converted = true;
    generator.modelChanged();
    ground.clear();
    TileMeshModel::forEachMesh(m.db.get(), generator, [&](const auto&, const auto&, const kvon::SceneMesh& mesh) {
        for (size_t t = 0; t < mesh.triangleCount(); ++t)
            if (mesh.triangleObject(t).classID() == grid)
                ground.push_back({mesh.position(mesh.indices[3 * t]), mesh.position(mesh.indices[3 * t + 1]),
                                  mesh.position(mesh.indices[3 * t + 2])});
    });
    for (const double y : {55.0, 56.0}) {
        const std::vector<double> heights = groundAt(45.0, y);
        ASSERT_FALSE(heights.empty()) << y;
        for (const double z : heights) {
            EXPECT_LT(z, graded(y) - 0.01) << "the ground covers the converted road at y " << y;
            EXPECT_GT(z, graded(y) - 0.1) << y;
        }
    }
}

// In a real model over a level survey at 20 m: a design road drawn and
// committed has its two sides graded in the same change; its profile raised
// 10 m at its middle and committed again, the graded ground under the road
// rises with it and the ground well beside it stays; undone, the earlier
// gradings are back.
// A road converted to its components meets a junction over 30 to 50 m of
// its 80: it is drawn up to the junction's edges and not across it, as
// before the conversion.
TEST(RoadSideGradings, AConvertedRoadIsCutBackToItsJunctions)
{
    using oriv::test::TileMeshModel;
    TileMeshModel m;
    ASSERT_TRUE(m.db) << m.error.toStdString();
    m.addElevationGrid([](double, double) { return 19.0; });
    const kvon::ClassID roads =
        m.addClass(L"Road", kvon::ClassType_Road, {{kvon::CityObject::_ParentGuid(), fdo::DataType_String}});
    const kvon::ClassID junctions =
        m.addClass(L"Intersection", kvon::ClassType_Intersection, {{L"JunctionData", fdo::DataType_String}});
    // The model keeps design definitions, as one with design roads does.
    ASSERT_GE(m.addClass(kvon::ConstrainedDefinition::DbTableName(), kvon::ClassType_ConstrainedDefinition), 0)
        << m.error.toStdString();
    ASSERT_GE(junctions, 0) << m.error.toStdString();
    kvon::GeometryBuffer line(2, kvon::GeometryBuffer::Dim_XYZ, false);
    line.SetGeometryType(kvon::GeometryBuffer::GT_LineString);
    line.MoveTo(TileMeshModel::X0 + 10, TileMeshModel::Y0 + 55, 20.0);
    line.LineTo(TileMeshModel::X0 + 90, TileMeshModel::Y0 + 55, 20.0);
    const int64_t row = m.add(roads, line, [](kvon::CityObject& road) { road.setParentGuid(L"{road-definition}"); });
    ASSERT_GT(row, 0);
    const std::string record = R"({"kind": 0, "arms": [{"road": [)" + std::to_string(roads) + ", " + std::to_string(row)
                               + R"(], "cutBack": [30, 50]}]})";
    ASSERT_GT(m.add(junctions, TileMeshModel::square(38, 43, 24),
                    [&](kvon::CityObject& j) { j.set(L"JunctionData", QString::fromStdString(record).toStdWString()); }),
              0);

    auto geometry = std::make_shared<kvon::DesignGeometryDef>();
    geometry->setReferencePoint(Vec3d(TileMeshModel::X0 + 10, TileMeshModel::Y0 + 55, 0.0), nullptr);
    geometry->getConstraintManager()->horizontal() = dg::HAlignment({{0.0, 0.0}, {80.0, 0.0}});
    geometry->getConstraintManager()->vertical() = dg::VProfile({{0.0, 20.0, 0.0}, {80.0, 20.0, 0.0}});
    kvon::RoadZones::Defaults defaults;
    defaults.grading = Dom::FromJson(R"({"gradingComponent": {"type": 3, "gradingLimit": 20, "cutSlope": 1.0,
        "fillSlope": 1.0, "direction": 3}})");
    const kvon::RoadZones zones(geometry, std::make_shared<kvon::HorizGeomInfo>(geometry), defaults);
    const auto surveyed = [](double, double, double& z) {
        z = 19.0;
        return true;
    };
    kvon::TerrainAPI terrain(m.db.get());
    for (const auto& side : RoadSideGradings::Make(*geometry, 4.0, &zones, surveyed))
        ASSERT_FALSE(terrain.addOperation(kvon::ObjectInfo(kvon::ClassFeatureID(roads, row), side.part), *side.grading,
                                          L"", L"", L"", -1)
                         .empty());
    ASSERT_TRUE(m.db->CommitChanges("Grade", 0));

    kvon::TileMeshGenerator generator(m.db.get());
    generator.setColorProvider([](kvon::ClassType, const std::wstring&) { return kvon::Color(90, 90, 90); });
    generator.setRoadStretchProvider([](const kvon::Database*, int64_t, auto& stretches) {
        kvon::TileMeshGenerator::RoadSection section;
        section.parts.push_back({{{-2.0, 0.0}, {2.0, 0.0}, {2.0, -0.2}, {-2.0, -0.2}}, kvon::Color(40, 40, 40), 0});
        stretches.assign(1, {0.0, 80.0, section, section});
        return true;
    });
    size_t across = 0, beside = 0;
    TileMeshModel::forEachMesh(m.db.get(), generator, [&](const auto&, const auto&, const kvon::SceneMesh& mesh) {
        for (size_t t = 0; t < mesh.triangleCount(); ++t) {
            if (mesh.triangleObject(t).classID() != roads)
                continue;
            const Vec3d c = (mesh.position(mesh.indices[3 * t]) + mesh.position(mesh.indices[3 * t + 1])
                             + mesh.position(mesh.indices[3 * t + 2]))
                            * (1.0 / 3.0);
            const double x = c.x - TileMeshModel::X0, off = std::abs(c.y - TileMeshModel::Y0 - 55.0);
            if (off > 2.05)
                continue; // off the road
            if (x > 40.5 && x < 59.5)
                ++across;
            else
                ++beside;
        }
    });
    EXPECT_GT(beside, 0u) << "the converted road is not drawn";
    EXPECT_EQ(across, 0u) << "the converted road is drawn across its junction";
}

// A component road 8 m wide (its section's top level, 4 m each side, a
// 0.1 m gutter dip at each edge) along a level 20 m profile across ground
// rising 5 % to its left, graded 1:2 (a rise of 0.5 a metre): the edges of
// its gradings' footprints lie at 20 - 0.02 x 4 = 19.92 m. Left, the ground
// at the edge is 20.2 m: cut, 19.92 + 0.5 d = 20.2 + 0.05 d, d = 0.6222 m,
// the daylight 4.6222 m out; right, 19.8 m: fill, 19.92 - 0.5 d = 19.8 -
// 0.05 d, d = 0.2667 m, at 4.2667 m. Drawn by its sections, the road has
// its slopes drawn out to those lines, the ground leaves them and the road
// to it and lies under the gutters, and meets the daylight lines.
TEST(RoadSideGradings, AComponentRoadCutsAndFillsTheGroundToItsDaylightLines)
{
    for (const bool converted : {true, false}) {
        SCOPED_TRACE(converted ? "converted" : "styled with an assembly");
        using oriv::test::TileMeshModel;
        TileMeshModel m;
        ASSERT_TRUE(m.db) << m.error.toStdString();
        const auto surveyedAt = [](double, double y) { return 20.0 + 0.05 * (y - 55.0); };
        const kvon::ClassID grid = m.addElevationGrid(surveyedAt);
        const kvon::ClassID roads =
            m.addClass(L"Road", kvon::ClassType_Road, {{kvon::CityObject::_ParentGuid(), fdo::DataType_String},
                                                       {kvon::CityFeature::_ManualStyle(), fdo::DataType_String}});
        const kvon::ClassID sheds = m.addClass(L"Watershed", kvon::ClassType_Watershed);
        ASSERT_TRUE(roads >= 0 && sheds >= 0) << m.error.toStdString();
        ASSERT_GT(m.add(sheds, TileMeshModel::square(1.0, 1.0, 98.0)), 0);
        kvon::GeometryBuffer line(2, kvon::GeometryBuffer::Dim_XYZ, false);
        line.SetGeometryType(kvon::GeometryBuffer::GT_LineString);
        line.MoveTo(TileMeshModel::X0 + 10, TileMeshModel::Y0 + 55, 20.0);
        line.LineTo(TileMeshModel::X0 + 90, TileMeshModel::Y0 + 55, 20.0);
        const int64_t row = m.add(roads, line, [converted](kvon::CityObject& road) {
            if (converted)
                road.setParentGuid(L"{road-definition}");
            else
                road.set(kvon::CityFeature::_ManualStyle(), L"{assembly}");
        });
        ASSERT_GT(row, 0);
        auto geometry = std::make_shared<kvon::DesignGeometryDef>();
        geometry->setReferencePoint(Vec3d(TileMeshModel::X0 + 10, TileMeshModel::Y0 + 55, 0.0), nullptr);
        geometry->getConstraintManager()->horizontal() = dg::HAlignment({{0.0, 0.0}, {80.0, 0.0}});
        geometry->getConstraintManager()->vertical() = dg::VProfile({{0.0, 20.0, 0.0}, {80.0, 20.0, 0.0}});
        kvon::RoadZones::Defaults defaults;
        defaults.grading = Dom::FromJson(R"({"gradingComponent": {"type": 3, "gradingLimit": 20, "cutSlope": 0.5,
            "fillSlope": 0.5, "direction": 3}})");
        const kvon::RoadZones zones(geometry, std::make_shared<kvon::HorizGeomInfo>(geometry), defaults);
        const auto surveyed = [&](double x, double y, double& z) {
            z = surveyedAt(x - TileMeshModel::X0, y - TileMeshModel::Y0);
            return true;
        };
        // As wide as its section, as the component sections tell the gradings.
        kvon::TerrainAPI terrain(m.db.get());
        const RoadSideGradings::SideWidths widths(4.0, 4.0);
        for (const auto& side : RoadSideGradings::Make(*geometry, widths, &zones, surveyed))
            ASSERT_FALSE(terrain.addOperation(kvon::ObjectInfo(kvon::ClassFeatureID(roads, row), side.part),
                                              *side.grading, L"", L"", L"", -1)
                             .empty());
        ASSERT_TRUE(m.db->CommitChanges("Grade", 0));

        kvon::TileMeshGenerator generator(m.db.get());
        kvon::TileMeshGenerator::RoadSection section;
        section.parts.push_back({{{-4.0, -0.1}, {-3.5, 0.0}, {3.5, 0.0}, {4.0, -0.1}, {4.0, -0.3}, {-4.0, -0.3}},
                                 kvon::Color(40, 40, 40), 0});
        if (converted)
            generator.setRoadStretchProvider([section](const kvon::Database*, int64_t, auto& stretches) {
                stretches.assign(1, {0.0, 80.0, section, section});
                return true;
            });
        else
            generator.setRoadSectionProvider([section](const std::wstring&, kvon::TileMeshGenerator::RoadSection& out) {
                out = section;
                return true;
            });
        struct Triangle {
            Vec3d a, b, c;
        };
        std::vector<Triangle> ground;
        double left = 0.0, right = 0.0; // the slopes' reach each side
        size_t surface = 0, shedOnSlopes = 0;
        TileMeshModel::forEachMesh(m.db.get(), generator, [&](const auto&, const auto&, const kvon::SceneMesh& mesh) {
            for (size_t t = 0; t < mesh.triangleCount(); ++t) {
                const Triangle tri{mesh.position(mesh.indices[3 * t]), mesh.position(mesh.indices[3 * t + 1]),
                                   mesh.position(mesh.indices[3 * t + 2])};
                if (mesh.triangleObject(t).classID() == grid) {
                    ground.push_back(tri);
                    continue;
                }
                shedOnSlopes += mesh.onEarthwork && mesh.triangleObject(t).classID() == sheds;
                if (mesh.triangleObject(t).classID() != roads)
                    continue;
                if (!mesh.earthwork) {
                    ++surface;
                    continue;
                }
                for (const Vec3d& p : {tri.a, tri.b, tri.c}) {
                    const double x = p.x - TileMeshModel::X0, off = p.y - TileMeshModel::Y0 - 55.0;
                    if (x > 20.0 && x < 80.0)
                        (off > 0.0 ? left : right) = std::max(off > 0.0 ? left : right, std::abs(off));
                }
            }
        });
        ASSERT_GT(surface, 0u) << "the component road is not drawn";
        EXPECT_GT(shedOnSlopes, 0u) << "the watershed does not lie on the slopes";
        EXPECT_NEAR(left, 4.6222, 4.6222 * 0.01) << "the cut slope does not reach its daylight line";
        EXPECT_NEAR(right, 4.2667, 4.2667 * 0.01) << "the fill slope does not reach its daylight line";

        const auto groundAt = [&](double x, double y) {
            std::vector<double> heights;
            x += TileMeshModel::X0;
            y += TileMeshModel::Y0;
            for (const Triangle& t : ground) {
                const double d = (t.b.x - t.a.x) * (t.c.y - t.a.y) - (t.b.y - t.a.y) * (t.c.x - t.a.x);
                if (std::abs(d) < 1e-12)
                    continue;
                const double u = ((x - t.a.x) * (t.c.y - t.a.y) - (y - t.a.y) * (t.c.x - t.a.x)) / d;
                const double v = ((t.b.x - t.a.x) * (y - t.a.y) - (t.b.y - t.a.y) * (x - t.a.x)) / d;
                if (u >= -1e-9 && v >= -1e-9 && u + v <= 1.0 + 1e-9)
                    heights.push_back(t.a.z + u * (t.b.z - t.a.z) + v * (t.c.z - t.a.z));
            }
            return heights;
        };
        for (const double x : {35.0, 50.0, 62.5}) {
            SCOPED_TRACE(x);
            // Under the road, the ground lies below its gutters (19.9 m at
            // the edges): never drawn over the road.
            for (double y = 51.1; y < 58.9; y += 0.25) {
                const std::vector<double> heights = groundAt(x, y);
                ASSERT_FALSE(heights.empty()) << "a hole in the ground under the road at y " << y;
                for (const double z : heights)
                    EXPECT_LT(z, 19.9 - 0.01) << "the ground covers the component road at y " << y;
            }
            // Past the daylight lines, the surveyed ground.
            for (const double y : {55.0 + 4.6222 + 0.1, 55.0 - 4.2667 - 0.1, 70.0, 40.0}) {
                const std::vector<double> heights = groundAt(x, y);
                ASSERT_FALSE(heights.empty()) << "a hole in the ground at y " << y;
                for (const double z : heights)
                    EXPECT_NEAR(z, surveyedAt(x, y), 1e-3) << y; // a millimetre: the cut along the daylight line
            }
        }
    }
}

TEST(RoadSideGradings, EveryCommitOfADesignRoadFilesItsGradingsAnew)
{
    using oriv::test::TileMeshModel;
    TileMeshModel m;
    ASSERT_TRUE(m.db) << m.error.toStdString();
    m.addElevationGrid([](double, double) { return 20.0; });
    const kvon::ClassID roads = m.addClass(L"Road", kvon::ClassType_Road,
                                           {{kvon::CityObject::_ParentGuid(), fdo::DataType_String},
                                            {kvon::CityObject::_ParentTable(), fdo::DataType_String},
                                            {L"Width", fdo::DataType_Double}});
    ASSERT_GE(roads, 0) << m.error.toStdString();
    ASSERT_TRUE(m.db->CommitChanges("Survey", 0));
    kvon::DesignRoadModel::RegisterRoadModelFactory();
    struct Unregister {
        ~Unregister() { kvon::DesignRoadModel::UnregisterRoadModelFactory(); }
    } unregister;

    // Along y = 50 from x = 10 to 90, 20 m all along.
    kvon::DesignGeometry::DrawToolController controller(std::make_unique<kvon::DesignGeometryFeaturizerBase>(m.db.get()));
    ASSERT_TRUE(controller.initialize({Vec3d(TileMeshModel::X0 + 10, TileMeshModel::Y0 + 50, 0), Vec3d()}, roads));
    ASSERT_TRUE(controller.addPoint(Vec3d(80, 0, 0)));
    const auto manager = controller.featurizer()->designGeometry()->getConstraintManager();
    manager->vertical() = dg::VProfile({{0.0, 20.0, 0.0}, {80.0, 20.0, 0.0}});
    const kvon::ClassFeatureID road = controller.commitDesignGeometry();
    ASSERT_TRUE(road.isValid());
    ASSERT_TRUE(m.db->CommitChanges("New feature", 0));

    const kvon::TerrainAPI terrain(m.db.get());
    const auto gradingsFiled = [&] {
        return terrain
            .operationNames(kvon::TerrainAPI::OperationFilter(kvon::ObjectInfo(road), 0, std::wstring(), BBox2d(),
                                                              kvon::TerrainOperationType_Grading))
            .size();
    };
    const auto graded = [&](double x, double y) {
        Vec3d p(TileMeshModel::X0 + x, TileMeshModel::Y0 + y, -999.0);
        return terrain.fitElevation(p, kvon::TerrainType_Graded) ? p.z : NAN;
    };
    EXPECT_EQ(gradingsFiled(), 2u);
    EXPECT_NEAR(graded(50, 50), 20.0, 1e-6);

    // Raised 10 m at x = 50: the road and the ground under it with it.
    manager->vertical() = dg::VProfile({{0.0, 20.0, 0.0}, {40.0, 30.0, 0.0}, {80.0, 20.0, 0.0}});
    ASSERT_TRUE(controller.commitDesignGeometry().isValid());
    ASSERT_TRUE(m.db->CommitChanges("Edit vertical geometry", 0));
    EXPECT_EQ(gradingsFiled(), 2u);
    EXPECT_NEAR(graded(50, 50), 30.0, 1e-6);
    const double half = kvon::RoadSideGradings::RowWidth(*m.db, road) / 2.0;
    ASSERT_GT(half, 1.0);
    EXPECT_NEAR(graded(50, 50 + half / 2), 30.0 - RoadSideGradings::NormalCrossSlope * half / 2, 1e-3);
    EXPECT_NEAR(graded(50, 50 - half / 2), 30.0 - RoadSideGradings::NormalCrossSlope * half / 2, 1e-3);
    EXPECT_NEAR(graded(50, 50 + half + 30), 20.0, 1e-6) << "beyond the grading's reach";

    // Drawn: its surface facing up at the profile's heights, its side
    // slopes down to the ground in the fill colour.
    const kvon::TileMeshGenerator generator(m.db.get());
    const kvon::Color fillColor = kvon::TileMeshGenerator::FillColor();
    size_t fill = 0, up = 0, down = 0;
    double top = -INFINITY, lowestFill = INFINITY;
    TileMeshModel::forEachMesh(m.db.get(), generator, [&](const auto&, const auto&, const kvon::SceneMesh& mesh) {
        for (size_t t = 0; t < mesh.triangleCount(); ++t) {
            if (mesh.triangleObject(t).classID() != roads || mesh.triangleObject(t).featureID() != road.featureID)
                continue;
            const Vec3d a = mesh.position(mesh.indices[3 * t]), b = mesh.position(mesh.indices[3 * t + 1]),
                        c = mesh.position(mesh.indices[3 * t + 2]);
            const kvon::Color colour = mesh.colors[mesh.indices[3 * t]];
            if (colour.r == fillColor.r && colour.g == fillColor.g && colour.b == fillColor.b) {
                ++fill;
                lowestFill = std::min({lowestFill, a.z, b.z, c.z});
                continue;
            }
            ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) > 0 ? up : down) += 1;
            top = std::max({top, a.z, b.z, c.z});
        }
    });
    EXPECT_GT(fill, 0u);
    EXPECT_NEAR(lowestFill, 20.0, 0.1) << "the fill reaches the ground (the edge dips below it at the ends)";
    EXPECT_GT(up, 0u);
    EXPECT_EQ(down, 0u);
    EXPECT_NEAR(top, 30.0 + kvon::TileMeshGenerator::DrapeOffset, 1e-3);

    kvon::DiffStat diff;
    ASSERT_TRUE(m.db->UndoCommit(diff));
    EXPECT_EQ(gradingsFiled(), 2u);
    EXPECT_NEAR(graded(50, 50), 20.0, 1e-6);
}

// A road 7 m wide (one lane each way) along y = 50 from x = 10 to 90, 5 m
// over flat ground; a lane zone of two lanes forward from station 40 on:
// committed, the right side (south) is graded and drawn 7 m out from there,
// 3.5 m before the taper (32.5 to 40), the left side 3.5 m all along.
// How far a road's drawn surface reaches to each side (south, north) across
// it at points of its line, which starts at x = 10: by default 17.5 m along,
// before the taper, and 60 m along, in the zone. Its side slopes do not count.
struct DrawnReach {
    std::vector<double> south, north;
};

DrawnReach drawnReach(kvon::Database* db, const kvon::TileMeshGenerator& generator, kvon::ClassID roads,
                      const kvon::ClassFeatureID& road, const std::vector<double>& across = {17.5, 60.0})
{
    using oriv::test::TileMeshModel;
    const auto isSlope = [](const kvon::Color& c) {
        const kvon::Color cut = kvon::TileMeshGenerator::CutColor(), fill = kvon::TileMeshGenerator::FillColor();
        return (c.r == cut.r && c.g == cut.g && c.b == cut.b) || (c.r == fill.r && c.g == fill.g && c.b == fill.b);
    };
    DrawnReach reach{std::vector<double>(across.size(), 0.0), std::vector<double>(across.size(), 0.0)};
    TileMeshModel::forEachMesh(db, generator, [&](const auto&, const auto&, const kvon::SceneMesh& mesh) {
        for (size_t t = 0; t < mesh.triangleCount(); ++t) {
            if (mesh.triangleObject(t).classID() != roads || mesh.triangleObject(t).featureID() != road.featureID
                || isSlope(mesh.colors[mesh.indices[3 * t]]))
                continue;
            // Where the triangle's edges cross each line across the road.
            for (int k = 0; k < 3; ++k) {
                const Vec3d p = mesh.position(mesh.indices[3 * t + k]), q = mesh.position(mesh.indices[3 * t + (k + 1) % 3]);
                const double px = p.x - TileMeshModel::X0 - 10, qx = q.x - TileMeshModel::X0 - 10;
                for (size_t s = 0; s < across.size(); ++s) {
                    if ((px - across[s]) * (qx - across[s]) > 0 || px == qx)
                        continue;
                    const double y = p.y + (q.y - p.y) * (across[s] - px) / (qx - px) - TileMeshModel::Y0 - 50;
                    reach.south[s] = std::max(reach.south[s], -y);
                    reach.north[s] = std::max(reach.north[s], y);
                }
            }
        }
    });
    return reach;
}

TEST(RoadSideGradings, ALaneZoneWidensTheGradedAndDrawnRoadOverItsStations)
{
    using oriv::test::TileMeshModel;
    TileMeshModel m;
    ASSERT_TRUE(m.db) << m.error.toStdString();
    m.addElevationGrid([](double, double) { return 20.0; });
    const kvon::ClassID roads = m.addClass(L"Road", kvon::ClassType_Road,
                                           {{kvon::CityObject::_ParentGuid(), fdo::DataType_String},
                                            {kvon::CityObject::_ParentTable(), fdo::DataType_String}});
    ASSERT_GE(roads, 0) << m.error.toStdString();
    ASSERT_TRUE(m.db->CommitChanges("Survey", 0));
    kvon::DesignRoadModel::RegisterRoadModelFactory();
    struct Unregister {
        ~Unregister() { kvon::DesignRoadModel::UnregisterRoadModelFactory(); }
    } unregister;

    kvon::DesignGeometry::DrawToolController controller(std::make_unique<kvon::DesignGeometryFeaturizerBase>(m.db.get()));
    ASSERT_TRUE(controller.initialize({Vec3d(TileMeshModel::X0 + 10, TileMeshModel::Y0 + 50, 0), Vec3d()}, roads));
    ASSERT_TRUE(controller.addPoint(Vec3d(80, 0, 0)));
    const auto geometry = controller.featurizer()->designGeometry();
    geometry->getConstraintManager()->vertical() = dg::VProfile({{0.0, 25.0, 0.0}, {80.0, 25.0, 0.0}});
    const kvon::ClassFeatureID road = controller.commitDesignGeometry();
    ASSERT_TRUE(road.isValid());
    ASSERT_TRUE(m.db->CommitChanges("New feature", 0));
    kvon::RoadZones zones(geometry, std::make_shared<kvon::HorizGeomInfo>(geometry), kvon::RoadZones::Defaults());
    int64_t index = -1;
    ASSERT_TRUE(zones.splitZone(kvon::Road::_LanesForward(), 40, Dom(2), index));
    ASSERT_TRUE(controller.commitDesignGeometry().isValid());
    ASSERT_TRUE(m.db->CommitChanges("Edit feature region", 0));

    const kvon::TerrainAPI terrain(m.db.get());
    const auto graded = [&](double x, double y) {
        Vec3d p(TileMeshModel::X0 + x, TileMeshModel::Y0 + y, -999.0);
        return terrain.fitElevation(p, kvon::TerrainType_Graded) ? p.z : NAN;
    };
    const double slope = RoadSideGradings::NormalCrossSlope;
    EXPECT_NEAR(graded(70, 50 - 5), 25.0 - slope * 5, 1e-3) << "on the widened road";
    EXPECT_LT(graded(20, 50 - 5), 25.0 - slope * 3.5 - 0.1) << "on the fill slope beyond the narrow road";
    EXPECT_NEAR(graded(70, 50 + 3), 25.0 - slope * 3, 1e-3) << "the left side as it was";
    EXPECT_LT(graded(70, 50 + 5), 25.0 - slope * 3.5 - 0.1);

    // Drawn: how far the road's surface reaches to each side, by stretch.
    const kvon::TileMeshGenerator generator(m.db.get());
    const DrawnReach drawn = drawnReach(m.db.get(), generator, roads, road);
    EXPECT_NEAR(drawn.south[0], 3.5, 0.035);
    EXPECT_NEAR(drawn.south[1], 7.0, 0.07);
    EXPECT_NEAR(drawn.north[0], 3.5, 0.035);
    EXPECT_NEAR(drawn.north[1], 3.5, 0.035);

    // A road of its row's 7 m runs on from its end at x = 90: filed anew,
    // its right side narrows to 3.5 m over its last 7.5 m, graded and drawn.
    // (An end touches another within 0.5 m in three dimensions: at its height.)
    kvon::GeometryBuffer line(2, kvon::GeometryBuffer::Dim_XYZ, false);
    line.SetGeometryType(kvon::GeometryBuffer::GT_LineString);
    line.MoveTo(TileMeshModel::X0 + 90, TileMeshModel::Y0 + 50, 25.0);
    line.LineTo(TileMeshModel::X0 + 99, TileMeshModel::Y0 + 50, 25.0);
    ASSERT_GE(m.add(roads, line), 0);
    ASSERT_TRUE(m.db->CommitChanges("Plain road", 0));
    ASSERT_TRUE(controller.commitDesignGeometry().isValid());
    ASSERT_TRUE(m.db->CommitChanges("Edit feature region", 0));
    EXPECT_NEAR(graded(80, 50 - 6.5), 25.0 - slope * 6.5, 1e-3) << "its zone's width 10 m from the end";
    EXPECT_LT(graded(86.25, 50 - 6.5), 25.0 - slope * 5.25 - 0.1) << "beyond the taper, 5.25 m out there";
    EXPECT_NEAR(graded(86.25, 50 - 5), 25.0 - slope * 5, 1e-2);
    const kvon::TileMeshGenerator regenerated(m.db.get());
    const DrawnReach tapered = drawnReach(m.db.get(), regenerated, roads, road, {70.0, 76.25, 79.5});
    EXPECT_NEAR(tapered.south[0], 7.0, 0.07);
    EXPECT_NEAR(tapered.south[1], 5.25, 0.0525);
    EXPECT_NEAR(tapered.south[2], 3.5 + 3.5 * 0.5 / 7.5, 0.04);
    EXPECT_NEAR(tapered.north[1], 3.5, 0.035);
}

// With no ground under it the road is not graded: its ribbon, drawn from
// its line, reaches as far as its lanes, a zone's lanes backward to the left.
TEST(RoadSideGradings, LaneZonesWidenTheRibbonOfARoadWithNoGroundUnderIt)
{
    using oriv::test::TileMeshModel;
    TileMeshModel m;
    ASSERT_TRUE(m.db) << m.error.toStdString();
    const kvon::ClassID roads = m.addClass(L"Road", kvon::ClassType_Road,
                                           {{kvon::CityObject::_ParentGuid(), fdo::DataType_String},
                                            {kvon::CityObject::_ParentTable(), fdo::DataType_String}});
    ASSERT_GE(roads, 0) << m.error.toStdString();
    ASSERT_TRUE(m.db->CommitChanges("Survey", 0));
    kvon::DesignRoadModel::RegisterRoadModelFactory();
    struct Unregister {
        ~Unregister() { kvon::DesignRoadModel::UnregisterRoadModelFactory(); }
    } unregister;

    kvon::DesignGeometry::DrawToolController controller(std::make_unique<kvon::DesignGeometryFeaturizerBase>(m.db.get()));
    ASSERT_TRUE(controller.initialize({Vec3d(TileMeshModel::X0 + 10, TileMeshModel::Y0 + 50, 0), Vec3d()}, roads));
    ASSERT_TRUE(controller.addPoint(Vec3d(80, 0, 0)));
    const auto geometry = controller.featurizer()->designGeometry();
    const kvon::ClassFeatureID road = controller.commitDesignGeometry();
    ASSERT_TRUE(road.isValid());
    ASSERT_TRUE(m.db->CommitChanges("New feature", 0));

    kvon::TileMeshGenerator generator(m.db.get());
    generator.setRoadSideWidthProvider(kvon::DesignRoadSideWidths::Provider());
    const DrawnReach plain = drawnReach(m.db.get(), generator, roads, road);
    ASSERT_NEAR(plain.south[1], 3.5, 0.035) << "no zones: the row's width";
    ASSERT_NEAR(plain.north[1], 3.5, 0.035);

    kvon::RoadZones zones(geometry, std::make_shared<kvon::HorizGeomInfo>(geometry), kvon::RoadZones::Defaults());
    int64_t index = -1;
    ASSERT_TRUE(zones.splitZone(kvon::Road::_LanesForward(), 40, Dom(3), index));
    ASSERT_TRUE(zones.splitZone(kvon::Road::_LanesBackward(), 40, Dom(2), index));
    ASSERT_TRUE(controller.commitDesignGeometry().isValid());
    ASSERT_TRUE(m.db->CommitChanges("Edit feature region", 0));
    const DrawnReach zoned = drawnReach(m.db.get(), generator, roads, road);
    EXPECT_NEAR(zoned.south[0], 3.5, 0.035) << "before the zone";
    EXPECT_NEAR(zoned.north[0], 3.5, 0.035);
    EXPECT_NEAR(zoned.south[1], 10.5, 0.1) << "two lanes more forward";
    EXPECT_NEAR(zoned.north[1], 7.0, 0.07) << "one lane more backward";

    // A bridge over 45 to 55 m along cuts the ribbon; the pieces either side
    // keep their zones' widths.
    const kvon::ClassID bridges = m.addClass(L"Bridge", kvon::ClassType_Bridge,
                                             {{L"HostRoadClass", fdo::DataType_Int64},
                                              {L"HostRoadID", fdo::DataType_Int64},
                                              {L"StartStation", fdo::DataType_Double},
                                              {L"EndStation", fdo::DataType_Double}});
    ASSERT_GE(bridges, 0) << m.error.toStdString();
    kvon::GeometryBuffer deck(2, kvon::GeometryBuffer::Dim_XY, false);
    deck.SetGeometryType(kvon::GeometryBuffer::GT_LineString);
    deck.MoveTo(TileMeshModel::X0 + 55, TileMeshModel::Y0 + 50, 0.0);
    deck.LineTo(TileMeshModel::X0 + 65, TileMeshModel::Y0 + 50, 0.0);
    m.add(bridges, deck, [&](kvon::CityObject& row) {
        row.set(L"HostRoadClass", fdo::Value(int64_t(road.classID)));
        row.set(L"HostRoadID", fdo::Value(road.featureID));
        row.set(L"StartStation", fdo::Value(45.0));
        row.set(L"EndStation", fdo::Value(55.0));
    });
    ASSERT_TRUE(m.db->CommitChanges("Bridge", 0));
    bool overBridge = false; // any of the road's surface across 50 m along
    TileMeshModel::forEachMesh(m.db.get(), generator, [&](const auto&, const auto&, const kvon::SceneMesh& mesh) {
        for (size_t t = 0; t < mesh.triangleCount(); ++t)
            for (int k = 0; k < 3 && mesh.triangleObject(t).featureID() == road.featureID
                                && mesh.triangleObject(t).classID() == roads;
                 ++k) {
                const double px = mesh.position(mesh.indices[3 * t + k]).x - TileMeshModel::X0 - 60;
                const double qx = mesh.position(mesh.indices[3 * t + (k + 1) % 3]).x - TileMeshModel::X0 - 60;
                overBridge = overBridge || px * qx < 0.0;
            }
    });
    EXPECT_FALSE(overBridge) << "the bridge's stretch is cut out";
    const DrawnReach bridged = drawnReach(m.db.get(), generator, roads, road);
    EXPECT_NEAR(bridged.south[0], 3.5, 0.035) << "before the bridge";
    EXPECT_NEAR(bridged.south[1], 10.5, 0.1) << "after the bridge, its zone's lanes";
    EXPECT_NEAR(bridged.north[1], 7.0, 0.07);
}

// A design road with no ground under it along y = 50 from x = 10 to 90
// (stations 0 to 80), 7 m wide by its row; its ribbon drawn with its lanes.
struct RibbonRoad {
    oriv::test::TileMeshModel m;
    kvon::ClassID roads = -1;
    kvon::TileMeshGenerator generator{m.db.get()};

    RibbonRoad()
    {
        roads = m.addClass(L"Road", kvon::ClassType_Road,
                           {{kvon::CityObject::_ParentGuid(), fdo::DataType_String},
                            {kvon::CityObject::_ParentTable(), fdo::DataType_String}});
        generator.setRoadSideWidthProvider(kvon::DesignRoadSideWidths::Provider());
        kvon::DesignRoadModel::RegisterRoadModelFactory();
    }
    ~RibbonRoad() { kvon::DesignRoadModel::UnregisterRoadModelFactory(); }

    // A design road from x0 along 80 m east, with `zones` applied to it.
    kvon::ClassFeatureID draw(double x0, const std::function<void(kvon::RoadZones&)>& zones = {})
    {
        using oriv::test::TileMeshModel;
        kvon::DesignGeometry::DrawToolController controller(
            std::make_unique<kvon::DesignGeometryFeaturizerBase>(m.db.get()));
        if (!controller.initialize({Vec3d(TileMeshModel::X0 + x0, TileMeshModel::Y0 + 50, 0), Vec3d()}, roads)
            || !controller.addPoint(Vec3d(80, 0, 0)))
            return kvon::ClassFeatureID();
        const auto geometry = controller.featurizer()->designGeometry();
        kvon::ClassFeatureID road = controller.commitDesignGeometry();
        if (!road.isValid() || !m.db->CommitChanges("New feature", 0))
            return kvon::ClassFeatureID();
        if (zones) {
            kvon::RoadZones edited(geometry, std::make_shared<kvon::HorizGeomInfo>(geometry),
                                   kvon::RoadZones::Defaults());
            zones(edited);
            if (!controller.commitDesignGeometry().isValid() || !m.db->CommitChanges("Edit feature region", 0))
                return kvon::ClassFeatureID();
        }
        return road;
    }

    // A bridge carrying `road` from station a to b (x = 10 + station).
    void bridge(const kvon::ClassFeatureID& road, double a, double b)
    {
        using oriv::test::TileMeshModel;
        const kvon::ClassID bridges = m.addClass(L"Bridge", kvon::ClassType_Bridge,
                                                 {{L"HostRoadClass", fdo::DataType_Int64},
                                                  {L"HostRoadID", fdo::DataType_Int64},
                                                  {L"StartStation", fdo::DataType_Double},
                                                  {L"EndStation", fdo::DataType_Double}});
        kvon::GeometryBuffer deck(2, kvon::GeometryBuffer::Dim_XY, false);
        deck.SetGeometryType(kvon::GeometryBuffer::GT_LineString);
        deck.MoveTo(TileMeshModel::X0 + 10 + a, TileMeshModel::Y0 + 50, 0.0);
        deck.LineTo(TileMeshModel::X0 + 10 + b, TileMeshModel::Y0 + 50, 0.0);
        m.add(bridges, deck, [&](kvon::CityObject& row) {
            row.set(L"HostRoadClass", fdo::Value(int64_t(road.classID)));
            row.set(L"HostRoadID", fdo::Value(road.featureID));
            row.set(L"StartStation", fdo::Value(a));
            row.set(L"EndStation", fdo::Value(b));
        });
        m.db->CommitChanges("Bridge", 0);
    }

    // Half widths (left: north, right: south) of a road's drawn surface
    // at stations measured from x = 10 + `origin`.
    void expectWidths(const kvon::ClassFeatureID& road, const std::vector<std::array<double, 3>>& cases,
                      double origin = 0.0)
    {
        std::vector<double> across;
        for (const auto& c : cases)
            across.push_back(c[0] + origin);
        const DrawnReach drawn = drawnReach(m.db.get(), generator, roads, road, across);
        for (size_t i = 0; i < cases.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "station " << cases[i][0]);
            EXPECT_NEAR(drawn.north[i], cases[i][1], cases[i][1] / 100.0);
            EXPECT_NEAR(drawn.south[i], cases[i][2], cases[i][2] / 100.0);
        }
    }
};

// Two lanes forward (the right side 7 m) from 40 to 60, a bridge over 50 to
// 70: the deck is as wide as the zone, so after it the road narrows from the
// deck's 7 m to its own 3.5 m over 7.5 m (70 to 77.5), where without the deck
// it would already be back to 3.5 m at 67.5.
TEST(RoadSideGradings, ADesignRoadTapersFromABridgeDeckToItsOwnWidth)
{
    RibbonRoad r;
    ASSERT_TRUE(r.m.db && r.roads >= 0) << r.m.error.toStdString();
    const kvon::ClassFeatureID road = r.draw(10, [](kvon::RoadZones& zones) {
        int64_t index = -1;
        ASSERT_TRUE(zones.splitZone(kvon::Road::_LanesForward(), 40, Dom(2), index));
        ASSERT_TRUE(zones.splitZone(kvon::Road::_LanesForward(), 60, Dom(1), index));
    });
    ASSERT_TRUE(road.isValid());
    r.bridge(road, 50, 70);
    r.expectWidths(road, {{{45, 3.5, 7.0}},
                          {{73.75, 3.5, 7.0 - 3.5 * 3.75 / 7.5}},
                          {{76, 3.5, 7.0 - 3.5 * 6.0 / 7.5}},
                          {{79, 3.5, 3.5}}});
}

// Three lanes forward (the right side 10.5 m) from 40 to its end at 80. It
// runs on into a road 7 m wide: over its last 7.5 m its right side narrows
// to that road's 3.5 m; a design road there instead, of its own 7 m, takes
// half the blend: they meet at 10.5 m across, centred.
TEST(RoadSideGradings, ADesignRoadTapersToTheRoadItRunsOnInto)
{
    using oriv::test::TileMeshModel;
    RibbonRoad r;
    ASSERT_TRUE(r.m.db && r.roads >= 0) << r.m.error.toStdString();
    const auto threeForward = [](kvon::RoadZones& zones) {
        int64_t index = -1;
        ASSERT_TRUE(zones.splitZone(kvon::Road::_LanesForward(), 40, Dom(3), index));
    };
    const kvon::ClassFeatureID road = r.draw(10, threeForward);
    ASSERT_TRUE(road.isValid());
    r.expectWidths(road, {{{76.25, 3.5, 10.5}}, {{79.5, 3.5, 10.5}}});

    kvon::GeometryBuffer line(2, kvon::GeometryBuffer::Dim_XY, false);
    line.SetGeometryType(kvon::GeometryBuffer::GT_LineString);
    line.MoveTo(TileMeshModel::X0 + 90, TileMeshModel::Y0 + 50, 0.0);
    line.LineTo(TileMeshModel::X0 + 150, TileMeshModel::Y0 + 50, 0.0);
    const int64_t plain = r.m.add(r.roads, line);
    ASSERT_GE(plain, 0);
    ASSERT_TRUE(r.m.db->CommitChanges("Plain road", 0));
    r.expectWidths(road, {{{70, 3.5, 10.5}}, {{76.25, 3.5, 7.0}}, {{79.5, 3.5, 3.5 + 7.0 * 0.5 / 7.5}}});
    // Its style's default transition length of 15 m where its row keeps none.
    kvon::RoadWidthTapers::SetDefaultLengthProvider([](const kvon::Database&, const kvon::ClassFeatureID&) { return 15.0; });
    struct Unset {
        ~Unset() { kvon::RoadWidthTapers::SetDefaultLengthProvider(nullptr); }
    } unset;
    r.expectWidths(road, {{{62, 3.5, 10.5}}, {{68.75, 3.5, 3.5 + 7.0 * 11.25 / 15}}, {{76.25, 3.5, 5.25}}});
    kvon::RoadWidthTapers::SetDefaultLengthProvider(nullptr);


    // A design road of its row's 7 m there instead: each takes half the
    // blend, 14 m and 7 m meeting at 10.5 m, centred (5.25 m a side).
    RibbonRoad two;
    ASSERT_TRUE(two.m.db && two.roads >= 0) << two.m.error.toStdString();
    const kvon::ClassFeatureID first = two.draw(10, threeForward), second = two.draw(90);
    ASSERT_TRUE(first.isValid() && second.isValid());
    two.expectWidths(first, {{{70, 3.5, 10.5}}, {{76.25, 5.25 + (3.5 - 5.25) / 2, 5.25 + (10.5 - 5.25) / 2}}});
    two.expectWidths(second, {{{0.5, 5.25 - 1.75 * 0.5 / 7.5, 5.25 - 1.75 * 0.5 / 7.5}},
                              {{3.75, 5.25 - 1.75 / 2, 5.25 - 1.75 / 2}},
                              {{20, 3.5, 3.5}}},
                      80.0);
}

} // namespace roadsidegradingstest

namespace roadsidegradingstest {

// Rises 0.5 a metre to the left (+y) of the road; 100 under its line.
bool rsgtSteepGround(double, double y, double& z)
{
    z = 100.0 + 0.5 * (y - 2000.0);
    return true;
}

// The grading zone's benches shape its cut: the daylight line, the graded
// ground and the drawn faces follow a section worked by hand.
TEST(RoadSideGradings, BenchesInTheCutShapeTheSlopeTheGroundAndItsFaces)
{
    const auto geometry = rsgtRoad();
    kvon::RoadZones::Defaults defaults;
    // Two benches in the cut: faces of 1:1 climbing 2 m, benches 2 m wide,
    // then the cut slope of 2:1.
    defaults.grading = Dom::FromJson(R"({"gradingComponent": {"type": 3, "gradingLimit": 40, "cutSlope": 2.0,
        "fillSlope": 2.0, "direction": 3}, "benching": {"number": 2, "direction": "Cut", "slope": 1.0, "width": 2.0,
        "height": 2.0}})");
    const kvon::RoadZones zones(geometry, std::make_shared<kvon::HorizGeomInfo>(geometry), defaults);
    const auto made = RoadSideGradings::Make(*geometry, 7.0, &zones, &rsgtSteepGround);
    ASSERT_EQ(made.size(), 2u);
    const RsgtSide left = rsgtSide(made, 1), right = rsgtSide(made, 2);
    ASSERT_TRUE(left.grading && right.grading);
    // Edge 99.93; the ground 1.82 + 0.5 d over it at d out. The face is
    // d to 2, 2 to 4, 2 + (d - 4) to 6, 4 to 8, then 4 + 2 (d - 8): it meets
    // the ground where 1.5 d = 13.82, d = 9.2133, at 106.3567. Without
    // benches 2 d = 1.82 + 0.5 d would give 1.2133.
    EXPECT_NEAR(left.reach, 13.82 / 1.5, 0.01 * 13.82 / 1.5);
    EXPECT_NEAR(left.daylightZ, 99.93 + 1.82 + 0.5 * 13.82 / 1.5, 0.01);
    // The fill keeps its plain 2:1 slope: 99.93 - 2 d = 98.25 - 0.5 d.
    EXPECT_NEAR(right.reach, 1.68 / 1.5, 1e-3);

    const auto graded = [&](double out) {
        double z = 0.0;
        rsgtSteepGround(1050.0, 2003.5 + out, z);
        bool has = true;
        for (const auto& m : made)
            m.grading->apply(1050.0, 2003.5 + out, has, z);
        return z;
    };
    const struct {
        double out, z;
    } section[] = {{1.0, 100.93}, {3.0, 101.93}, {5.0, 102.93}, {7.0, 103.93}, {9.0, 105.93}};
    for (const auto& s : section)
        EXPECT_NEAR(graded(s.out), s.z, 1e-6) << s.out << " m out";

    // The drawn cut bends at the benches' corners: level at 101.93 from
    // 2 to 4 m out and at 103.93 from 6 to 8.
    kvon::GradedRoadMesh::Piece cut, fill;
    kvon::GradedRoadMesh::Faces({left.grading}, cut, fill);
    EXPECT_TRUE(fill.corners.empty());
    for (const double y : {2005.5, 2007.5, 2009.5, 2011.5}) {
        const double z = y < 2009.0 ? 101.93 : 103.93;
        const bool met = std::any_of(cut.corners.begin(), cut.corners.end(), [&](const Vec3d& p) {
            return std::abs(p.y - y) < 1e-6 && std::abs(p.z - z) < 1e-6;
        });
        EXPECT_TRUE(met) << "a corner " << y - 2003.5 << " m out at " << z;
    }
}

// A retaining wall in the fill: the fill is held level with the edge out
// to the wall, whose solid stands from its footing to over the road.
TEST(RoadSideGradings, AWallInTheFillHoldsTheGroundAndIsDrawnAsASolid)
{
    const auto geometry = rsgtRoad();
    kvon::RoadZones::Defaults defaults;
    defaults.grading = Dom::FromJson(R"({"gradingComponent": {"type": 6, "gradingLimit": 20, "cutSlope": 0.5,
        "fillSlope": 0.5, "limit": 20}, "retainingWall": {"direction": "Fill", "thickness": 0.5,
        "maximumHeightAboveGround": 3, "heightBelowGround": 1, "distance": 1, "height": 1}})");
    const kvon::RoadZones zones(geometry, std::make_shared<kvon::HorizGeomInfo>(geometry), defaults);
    const auto made = RoadSideGradings::Make(*geometry, 7.0, &zones, &rsgtSteepGround);
    const RsgtSide left = rsgtSide(made, 1), right = rsgtSide(made, 2);
    ASSERT_TRUE(left.grading && right.grading);
    // The right edge 99.93 over ground 98.25 - 0.5 d: held level to the
    // wall's back 1.5 m out, where the ground lies at 97.5, 2.43 m down.
    EXPECT_NEAR(right.reach, 1.5, 1e-3);
    EXPECT_NEAR(right.daylightZ, 97.5, 1e-3);
    // The cut keeps its plain 1:2 slope: 99.93 + 0.5 d = 101.75 + 0.5 d
    // never meets the ground within its limit.
    EXPECT_NEAR(left.reach, 20.0, 1e-3);

    bool has = true;
    double z = 0.0;
    rsgtSteepGround(1050.0, 1995.5, z);
    for (const auto& m : made)
        m.grading->apply(1050.0, 1995.5, has, z);
    EXPECT_NEAR(z, 99.93, 1e-6) << "filled level 1 m out";

    kvon::GradedRoadMesh::Piece walls;
    kvon::GradedRoadMesh::Walls({left.grading, right.grading}, walls);
    ASSERT_FALSE(walls.indices.empty());
    double low = INFINITY, high = -INFINITY, near = INFINITY, far = -INFINITY;
    for (const Vec3d& p : walls.corners) {
        low = std::min(low, p.z);
        high = std::max(high, p.z);
        near = std::min(near, 1996.5 - p.y);
        far = std::max(far, 1996.5 - p.y);
    }
    // Its foot 1 m under the 2.43 m it holds, its top 1 m over the road.
    EXPECT_NEAR(low, 99.93 - 2.43 - 1.0, 1e-3);
    EXPECT_NEAR(high, 99.93 + 1.0, 1e-3);
    EXPECT_NEAR(near, 1.0, 1e-3);
    EXPECT_NEAR(far, 1.5, 1e-3);
}

} // namespace roadsidegradingstest

namespace roadsidegradingstest {

// A road 1.5 m over a level survey, filed with a retaining wall on each
// side: the view draws the walls as concrete solids beside the road, from
// their footing to their height over the road, each picked as the grading
// zone it stands in.
TEST(RoadSideGradings, AFiledWallIsDrawnBesideTheRoad)
{
    using oriv::test::TileMeshModel;
    TileMeshModel m;
    ASSERT_TRUE(m.db) << m.error.toStdString();
    m.addElevationGrid([](double, double) { return 18.5; });
    const kvon::ClassID roads =
        m.addClass(L"Road", kvon::ClassType_Road, {{kvon::CityObject::_ParentGuid(), fdo::DataType_String}});
    ASSERT_GE(roads, 0) << m.error.toStdString();
    kvon::GeometryBuffer line(2, kvon::GeometryBuffer::Dim_XYZ, false);
    line.SetGeometryType(kvon::GeometryBuffer::GT_LineString);
    line.MoveTo(TileMeshModel::X0 + 10, TileMeshModel::Y0 + 55, 20.0);
    line.LineTo(TileMeshModel::X0 + 90, TileMeshModel::Y0 + 55, 20.0);
    const int64_t row = m.add(roads, line, [](kvon::CityObject& road) { road.setParentGuid(L"{road-definition}"); });
    ASSERT_GT(row, 0);
    auto geometry = std::make_shared<kvon::DesignGeometryDef>();
    geometry->setReferencePoint(Vec3d(TileMeshModel::X0 + 10, TileMeshModel::Y0 + 55, 0.0), nullptr);
    geometry->getConstraintManager()->horizontal() = dg::HAlignment({{0.0, 0.0}, {80.0, 0.0}});
    geometry->getConstraintManager()->vertical() = dg::VProfile({{0.0, 20.0, 0.0}, {80.0, 20.0, 0.0}});
    kvon::RoadZones::Defaults defaults;
    defaults.grading = Dom::FromJson(R"({"gradingComponent": {"type": 6, "gradingLimit": 20, "cutSlope": 0.5,
        "fillSlope": 0.5, "limit": 20}, "retainingWall": {"direction": "Fill", "thickness": 0.4,
        "maximumHeightAboveGround": 3, "heightBelowGround": 0.5, "distance": 0.5, "height": 1}})");
    const kvon::RoadZones zones(geometry, std::make_shared<kvon::HorizGeomInfo>(geometry), defaults);
    const auto surveyed = [](double, double, double& z) {
        z = 18.5;
        return true;
    };
    kvon::TerrainAPI terrain(m.db.get());
    const auto made = RoadSideGradings::Make(*geometry, 4.0, &zones, surveyed);
    ASSERT_EQ(made.size(), 2u);
    for (const auto& side : made)
        ASSERT_FALSE(terrain.addOperation(kvon::ObjectInfo(kvon::ClassFeatureID(roads, row), side.part), *side.grading,
                                          L"", L"", L"", -1)
                         .empty());
    ASSERT_TRUE(m.db->CommitChanges("Grade", 0));

    const kvon::Color concrete = kvon::TileMeshGenerator::WallColor();
    double low = INFINITY, high = -INFINITY, nearest = INFINITY, farthest = 0.0;
    size_t walls = 0;
    kvon::TileMeshGenerator generator(m.db.get());
    TileMeshModel::forEachMesh(m.db.get(), generator, [&](const auto&, const auto&, const kvon::SceneMesh& mesh) {
        for (size_t t = 0; t < mesh.triangleCount(); ++t) {
            const uint32_t first = mesh.indices[3 * t];
            const kvon::Color c = mesh.colors.empty() ? kvon::Color() : mesh.colors[first];
            if (mesh.triangleObject(t).classID() != roads || c.r != concrete.r || c.g != concrete.g || c.b != concrete.b)
                continue;
            ++walls;
            // Picked as its side's grading zone.
            const int64_t part = mesh.triangleObject(t).featurePartID();
            EXPECT_TRUE(part == made[0].part || part == made[1].part) << part;
            for (int k = 0; k < 3; ++k) {
                const Vec3d p = mesh.position(mesh.indices[3 * t + k]);
                low = std::min(low, p.z);
                high = std::max(high, p.z);
                const double out = std::abs(p.y - (TileMeshModel::Y0 + 55)) - 2.0;
                nearest = std::min(nearest, out);
                farthest = std::max(farthest, out);
            }
        }
    });
    ASSERT_GT(walls, 0u) << "no wall drawn";
    const double edge = 20.0 - RoadSideGradings::NormalCrossSlope * 2.0;
    // Holding the 1.46 m down to the ground on a 0.5 m footing; 1 m over the road.
    EXPECT_NEAR(low, 18.5 - 0.5, 1e-3);
    EXPECT_NEAR(high, edge + 1.0, 1e-3);
    EXPECT_NEAR(nearest, 0.5, 1e-3);
    EXPECT_NEAR(farthest, 0.9, 1e-3);
}

} // namespace roadsidegradingstest
