// The road service's profiles while a model with terrain is open in a view:
// the existing ground under a sample road, as the profile view plots it, and
// the answers once no model is active.

#include "Framework/Views/ViewTestSupport.h"

#include <Framework/Graphs/GraphFactory.h>
#include <Framework/Graphs/GraphPanel.h>
#include <Framework/Graphs/GraphWidget.h>
#include <Framework/Services/RoadServicesImpl.h>
#include <Framework/Tools/DrawTools/DesignGeometry/ProfileViewSession.h>

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/SpatialObject.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryDef.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Tin/SamplePointData.h>

#include <cmath>

namespace roadprofilestest {

using kvon::SamplePointData;
using kvon::Vec3d;

constexpr kvon::ClassType kTerrain = kvon::ClassType_TerrainSurface;

// A tilted plane: the ground's bilinear heights between grid nodes are exact
// on it, so every sample has one right answer.
double roadProfilesPlane(double x, double y)
{
    return 200.0 + 0.02 * x - 0.01 * y - 0.02 * 500000.0 + 0.01 * 5500000.0;
}

// The sample model with an elevation grid of that plane over all it holds.
class RoadServicesProfiles : public viewtest::DocumentViewBase {
protected:
    void SetUp() override
    {
        openView([this] { return view = new viewtest::TestView; });
    }

    void prepareDatabase(kvon::Database& db) override
    {
        kvon::BBox2d extent;
        for (kvon::ClassID cls : db.GetAllClassIDs())
            extent.extend(kvon::DatabaseTable(&db, cls).queryExtent());
        ASSERT_FALSE(extent.isEmpty());
        QString why;
        const kvon::ClassID terrain =
            db.AddClass(L"Terrain", kTerrain, {{L"Elevation", fdo::DataType_Double}}, &why);
        ASSERT_GE(terrain, 0) << why.toStdString();
        kvon::CityObject node(&db, terrain);
        const int n = 6;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                const double x = extent.min[0] - 20.0 + (extent.max[0] - extent.min[0] + 40.0) * i / (n - 1);
                const double y = extent.min[1] - 20.0 + (extent.max[1] - extent.min[1] + 40.0) * j / (n - 1);
                kvon::GeometryBuffer g(1, kvon::GeometryBuffer::Dim_XYZ, false);
                g.SetGeometryType(kvon::GeometryBuffer::GT_Point);
                g.MoveTo(x, y, roadProfilesPlane(x, y));
                node.setGeometryBuffer(g);
                node.set(L"Elevation", roadProfilesPlane(x, y));
                ASSERT_GT(node.insert(), 0);
            }

        // The sample's roads have extents only: one more with its line.
        kvon::CityObject road(&db, std::wstring(L"Road"));
        kvon::GeometryBuffer line(4, kvon::GeometryBuffer::Dim_XYZ, false);
        line.SetGeometryType(kvon::GeometryBuffer::GT_LineString);
        const double x0 = extent.min[0], y0 = extent.min[1];
        const double w = extent.max[0] - x0, h = extent.max[1] - y0;
        line.MoveTo(x0 + 0.05 * w, y0 + 0.05 * h, 0.0);
        line.LineTo(x0 + 0.4 * w, y0 + 0.3 * h, 0.0);
        line.LineTo(x0 + 0.4 * w + 1.0, y0 + 0.3 * h, 0.0); // a short piece
        line.LineTo(x0 + 0.9 * w, y0 + 0.8 * h, 0.0);
        road.setGeometryBuffer(line);
        road.set(L"Name", std::wstring(L"Profile Road"));
        ASSERT_GT(road.insert(), 0);
    }

    SamplePointData firstRoad() const
    {
        SamplePointData line;
        kvon::SpatialObject road(model->Db(), std::wstring(L"Road"));
        kvon::GeometryBuffer g;
        if (!road.querySequential())
            return line;
        while (line.size() < 2 && road.readNext())
            if (road.getGeometryBuffer(g) && g.point_count() >= 2)
                for (size_t i = 0; i < g.point_count(); ++i)
                    line.addPoint(g.GetPoint(i));
        return line;
    }

    QPointer<viewtest::TestView> view;
};

TEST_F(RoadServicesProfiles, ProfileViewPlotsTheGroundUnderASampleRoad)
{
    const SamplePointData road = firstRoad();
    ASSERT_GE(road.size(), 2u);
    const kvon::RoadServicesImpl roads;
    std::vector<std::shared_ptr<SamplePointData>> profiles;
    ASSERT_TRUE(roads.computeExistingGroundProfiles({std::make_shared<SamplePointData>(road)}, profiles));
    ASSERT_EQ(profiles.size(), 1u);
    const SamplePointData& ground = *profiles.front();

    // What the roads plug-in gets through the function object is the same.
    SamplePointData viaComputer;
    ASSERT_TRUE(roads.profileComputer()(kTerrain, road, viaComputer));
    ASSERT_EQ(viaComputer.size(), ground.size());

    QVector<QPointF> curve;
    for (size_t i = 0; i < ground.size(); ++i) {
        const Vec3d& p = ground.samples[i].point;
        EXPECT_NEAR(p.z, roadProfilesPlane(p.x, p.y), 1e-6) << i;
        EXPECT_EQ(viaComputer.samples[i].point.z, p.z) << i;
        curve.append(QPointF(ground.samples[i].station, p.z));
    }

    const auto panel = kvon::GraphFramework::GraphFactory::Instance().getGraph(
        kvon::GraphFramework::GraphType::ProfileView);
    ASSERT_TRUE(panel);
    kvon::GraphFramework::GraphCanvas* canvas = panel->graphCanvas();
    ASSERT_TRUE(canvas);
    canvas->setCurve(QStringLiteral("Existing Ground"), curve);

    // The plotted ground passes under every vertex of the road at its station.
    const QVector<QPointF> plotted = canvas->curvePoints(QStringLiteral("Existing Ground"));
    ASSERT_EQ(plotted.size(), curve.size());
    double station = 0.0;
    int found = 0;
    for (size_t v = 0; v < road.size(); ++v) {
        const Vec3d& p = road.samples[v].point;
        if (v > 0)
            station += std::hypot(p.x - road.samples[v - 1].point.x, p.y - road.samples[v - 1].point.y);
        for (const QPointF& q : plotted)
            if (std::abs(q.x() - station) < 1e-6 && std::abs(q.y() - roadProfilesPlane(p.x, p.y)) < 1e-6) {
                ++found;
                break;
            }
    }
    EXPECT_EQ(found, int(road.size()));
    EXPECT_NEAR(plotted.back().x(), station, 1e-6);
    kvon::GraphFramework::GraphFactory::Instance().clearAll();
}

TEST_F(RoadServicesProfiles, TheFunctionObjectFollowsTheActiveModel)
{
    const SamplePointData road = firstRoad();
    const kvon::RoadServicesImpl roads;
    // The function object may outlive the service that made it.
    const auto computer = kvon::RoadServicesImpl().profileComputer();
    SamplePointData profile;
    ASSERT_TRUE(computer(kTerrain, road, profile));
    // A road class has no surface here.
    EXPECT_FALSE(roads.computeProfile(kvon::ClassType_Road, road, profile));

    // Without its view no model is active, and the profiles answer false.
    window->SetActiveView(nullptr);
    ASSERT_EQ(app->GetActiveModel(), nullptr);
    EXPECT_FALSE(computer(kTerrain, road, profile));
    std::vector<std::shared_ptr<SamplePointData>> profiles;
    EXPECT_FALSE(roads.computeExistingGroundProfiles({std::make_shared<SamplePointData>(road)}, profiles));
}

TEST(RoadServicesWithoutModel, ProfilesAnswerFalse)
{
    oriv::test::destroyApp();
    const kvon::RoadServicesImpl roads;
    SamplePointData line, profile;
    line.addPoint(Vec3d(0.0, 0.0, 0.0));
    line.addPoint(Vec3d(10.0, 0.0, 0.0));
    EXPECT_FALSE(roads.computeProfile(kTerrain, line, profile));
    EXPECT_FALSE(roads.profileComputer()(kTerrain, line, profile));
    std::vector<std::shared_ptr<SamplePointData>> profiles;
    EXPECT_FALSE(roads.computeExistingGroundProfiles({std::make_shared<SamplePointData>(line)}, profiles));
}

// The profile view's ground under a design geometry: its alignment, in the
// geometry's frame, is sampled in model coordinates.
TEST_F(RoadServicesProfiles, TheProfileViewsGroundFollowsADesignGeometrysAlignment)
{
    const SamplePointData road = firstRoad();
    ASSERT_GE(road.size(), 2u);
    const Vec3d origin = road.samples.front().point;
    kvon::DesignGeometryDef geometry;
    geometry.setReferencePoint(origin, model->Db());
    geometry.getConstraintManager()->horizontal() = kvon::DesignGeom::HAlignment({{0, 0}, {40, 0}, {40, 30}}, 100.0);

    const auto ground = kvon::ProfileViewSession::groundAlong(geometry, 14);
    ASSERT_GE(ground.size(), 15u);
    EXPECT_NEAR(ground.front().first, 100.0, 1e-6);
    EXPECT_NEAR(ground.back().first, 170.0, 1e-3);
    for (const auto& sample : ground) {
        Vec3d p;
        ASSERT_TRUE(geometry.getConstraintManager()->getPointAtStation(sample.first, p)) << sample.first;
        EXPECT_NEAR(sample.second, roadProfilesPlane(p.x + origin.x, p.y + origin.y), 1e-3) << sample.first;
    }

    // Without an active model there is no ground.
    window->SetActiveView(nullptr);
    EXPECT_TRUE(kvon::ProfileViewSession::groundAlong(geometry).empty());
}

} // namespace roadprofilestest
