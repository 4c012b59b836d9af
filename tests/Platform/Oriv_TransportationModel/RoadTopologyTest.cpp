// Roads crossing at grade meet in a junction made by the topology engine:
// real model files, road rows as a drawing tool leaves them, the junction
// rows and the cut-backs read back as the mesher reads them.

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/ITopologyUpdater.h>
#include <Oriv_Data/JunctionCutBacks.h>
#include <Oriv_Data/JunctionSurface.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_TransportationModel/IntersectionModel.h>
#include <Oriv_TransportationModel/RoadTopology.h>
#include <Oriv_Generator/TileMeshGenerator.h>
#include <Oriv_Visualization/SceneMesh.h>

#include "common/TileMeshModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <vector>

namespace ModelCore = kvon::ModelCore;
using kvon::ClassFeatureID;
using kvon::Vec3d;

namespace roadtopologytest {

class RoadTopologyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QString error;
        db = kvon::Database::Create(dir.filePath(QStringLiteral("T%1.sqlite").arg(++models)).toStdWString(), L"EPSG:32633",
                                    &error);
        ASSERT_TRUE(db) << error.toStdString();
        ctx = ModelCore::CacheManager::GenerateContext(db.get());
        ModelCore::CacheManager::Instance()->registerSession(ctx, db.get());
        roads = db->AddClass(L"Road", kvon::ClassType_Road, {{L"Lanes", fdo::DataType_Int32}}, &error);
        ASSERT_GE(roads, 0) << error.toStdString();
        kvon::RoadTopology::Register();
    }
    void TearDown() override
    {
        kvon::RoadTopology::SetRefusalPresenter({});
        kvon::RoadTopology::Unregister();
        ModelCore::CacheManager::Instance()->clearCache(ctx);
        ModelCore::CacheManager::Instance()->unregisterSession(ctx);
        db.reset();
    }

    static kvon::GeometryBuffer line(const std::vector<Vec3d>& points, bool threeD)
    {
        kvon::GeometryBuffer g(8, threeD ? kvon::GeometryBuffer::Dim_XYZ : kvon::GeometryBuffer::Dim_XY, false);
        g.SetGeometryType(kvon::GeometryBuffer::GT_LineString);
        for (size_t i = 0; i < points.size(); ++i)
            g.AddPoint(i == 0, points[i]);
        return g;
    }
    ClassFeatureID addRoad(const std::vector<Vec3d>& points, bool threeD = false, int lanes = 2)
    {
        kvon::DatabaseTable table(db.get(), roads);
        table.clearPending();
        table.set(L"Lanes", fdo::Value(lanes));
        table.setGeometryBuffer(line(points, threeD));
        return ClassFeatureID(roads, table.insert());
    }
    void moveRoad(const ClassFeatureID& road, const std::vector<Vec3d>& points)
    {
        kvon::DatabaseTable table(db.get(), roads);
        ASSERT_TRUE(table.queryID(road.featureID));
        table.setGeometryBuffer(line(points, false));
        ASSERT_TRUE(table.update());
    }
    // Runs the engine as a tool does after a change of `changed`.
    std::set<ClassFeatureID> topology(const std::vector<ClassFeatureID>& changed, const kvon::BBox2d& extent = {})
    {
        const auto updater = kvon::ITopologyUpdater::Create(db.get(), extent);
        EXPECT_TRUE(updater);
        if (!updater)
            return {};
        for (const ClassFeatureID& id : changed)
            updater->addFeature(id);
        return updater->update();
    }
    // The junction records of the model.
    std::vector<std::pair<int64_t, QJsonObject>> junctions() const
    {
        std::vector<std::pair<int64_t, QJsonObject>> out;
        for (const kvon::ClassID cls : db->GetClassIDs(kvon::ClassType_Intersection)) {
            kvon::DatabaseTable table(db.get(), cls);
            if (!table.querySequential())
                continue;
            while (table.readNext())
                out.emplace_back(table.getID(),
                                 QJsonDocument::fromJson(QString::fromStdWString(
                                                             table.get(kvon::IntersectionModel::_JunctionData()).AsString())
                                                             .toUtf8())
                                     .object());
        }
        return out;
    }
    int64_t regionRows() const
    {
        const auto classes = db->GetClassIDs(kvon::ClassType_IntersectionRegion);
        return classes.empty() ? 0 : kvon::DatabaseTable(db.get(), classes.front()).queryCount();
    }
    std::vector<std::pair<double, double>> cuts(const ClassFeatureID& road) const
    {
        kvon::DatabaseTable table(db.get(), road.classID);
        EXPECT_TRUE(table.queryID(road.featureID));
        return kvon::JunctionCutBacks::ForRoad(db.get(), road, table.getExtent());
    }

    QTemporaryDir dir;
    std::unique_ptr<kvon::Database> db;
    int64_t ctx = 0;
    kvon::ClassID roads = -1;
    int models = 0;
};

TEST_F(RoadTopologyTest, TwoRoadsCrossingMeetInOneJunctionOfFourArmsAndAreCutBackToIt)
{
    const ClassFeatureID first = addRoad({{0, 100, 0}, {200, 100, 0}});
    const ClassFeatureID second = addRoad({{100, 0, 0}, {100, 200, 0}});
    const std::set<ClassFeatureID> touched = topology({second});

    const auto made = junctions();
    ASSERT_EQ(made.size(), 1u);
    const QJsonObject record = made.front().second;
    EXPECT_EQ(record.value("kind").toInt(-1), 0);
    const QJsonArray centre = record.value("centre").toArray();
    EXPECT_NEAR(centre.at(0).toDouble(), 100.0, 1e-6);
    EXPECT_NEAR(centre.at(1).toDouble(), 100.0, 1e-6);
    const QJsonArray arms = record.value("arms").toArray();
    ASSERT_EQ(arms.size(), 4);
    int onFirst = 0, onSecond = 0;
    for (const QJsonValue& arm : arms) {
        const QJsonArray road = arm.toObject().value("road").toArray();
        onFirst += road.at(1).toInt() == first.featureID;
        onSecond += road.at(1).toInt() == second.featureID;
        EXPECT_NEAR(arm.toObject().value("length").toDouble(), kvon::RoadTopology::ArmLength, 1e-6);
        EXPECT_NEAR(arm.toObject().value("halfWidth").toDouble(), 3.5, 1e-9); // two lanes of 3.5
    }
    EXPECT_EQ(onFirst, 2);
    EXPECT_EQ(onSecond, 2);
    EXPECT_EQ(regionRows(), 4);
    // Both roads are touched: the crossed one is drawn again, cut back.
    EXPECT_TRUE(touched.count(first) && touched.count(second));
    EXPECT_TRUE(touched.count(ClassFeatureID(db->GetClassIDs(kvon::ClassType_Intersection).front(), made.front().first)));
    for (const ClassFeatureID& road : {first, second}) {
        const auto stretch = cuts(road);
        ASSERT_EQ(stretch.size(), 1u);
        // Symmetric about the crossing, past the curb returns (half width plus radius).
        EXPECT_NEAR((stretch[0].first + stretch[0].second) / 2.0, 100.0, 1e-6);
        EXPECT_NEAR(stretch[0].second - 100.0, 3.5 + kvon::RoadTopology::CurbRadius, 1e-6);
    }
    // The junction is a model the cache hands out with its four arms.
    kvon::IntersectionModel::RegisterFeatureFactory();
    const ClassFeatureID id(db->GetClassIDs(kvon::ClassType_Intersection).front(), made.front().first);
    auto model = ModelCore::CacheManager::Instance()->getFeatureAs<kvon::IntersectionModel>(ctx, id);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->armCount(), 4);
    kvon::IntersectionModel::UnregisterFeatureFactory();
}

TEST_F(RoadTopologyTest, HowRoadsMeetDecidesTheJunction)
{
    struct Case {
        const char* name;
        std::vector<Vec3d> second;
        bool threeD;
        int arms; // 0: no junction
    };
    const Case cases[] = {
        {"crossing at grade, 3-D", {{100, 0, 1}, {100, 200, 1}}, true, 4},
        {"passing over by more than the clearance", {{100, 0, 6}, {100, 200, 6}}, true, 0},
        {"a T: the second road ends on the first", {{100, 0, 0}, {100, 100, 0}}, false, 3},
        {"touching the first's end only", {{200, 100, 0}, {300, 100, 0}}, false, 0},
        {"apart", {{100, 150, 0}, {100, 300, 0}}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const ClassFeatureID first = addRoad({{0, 100, 0}, {200, 100, 0}}, c.threeD);
        const ClassFeatureID second = addRoad(c.second, c.threeD);
        topology({second});
        const auto made = junctions();
        if (c.arms == 0) {
            EXPECT_TRUE(made.empty());
            EXPECT_TRUE(cuts(first).empty());
        } else {
            ASSERT_EQ(made.size(), 1u);
            EXPECT_EQ(made.front().second.value("arms").toArray().size(), c.arms);
        }
        TearDown();
    }
}

// Roads that cross so shallowly that their arms still overlap where the
// arms end leave no junction outline that does not cross itself: no
// junction is built, both roads stay whole, and the presenter is told why
// in the junction checks' words. Arms run 30 m; four lanes make an arm 7 m
// to its edge, whose edges meet 7 / tan(9 degrees) = 44.2 m out at 18
// degrees (past the arms' ends) but 7 / tan(15 degrees) = 26.1 m out at 30.
// Two lanes (3.5 m) meet 22.1 m out at 18 degrees: a sharp junction is
// built, as before; they pass the arms' ends below 2 atan(3.5 / 30) = 13.3
// degrees (30.7 m out at 13, 28.5 m at 14).
TEST_F(RoadTopologyTest, ACrossingTooShallowForItsRoadsLeavesThemWholeAndSaysWhy)
{
    struct Case {
        double degrees;
        int lanes;
        bool built;
    };
    const Case cases[] = {{18.0, 4, false}, {18.0, 2, true}, {13.0, 2, false}, {14.0, 2, true},
                          {30.0, 4, true},  {45.0, 4, true}, {90.0, 4, true}};
    std::vector<kvon::RoadTopology::Refusal> told;
    const auto listen = [&told] {
        told.clear();
        kvon::RoadTopology::SetRefusalPresenter([&told](const auto& refusals) {
            told.insert(told.end(), refusals.begin(), refusals.end());
        });
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.degrees << " degrees, " << c.lanes << " lanes");
        SetUp();
        listen();
        const double a = c.degrees * M_PI / 180.0;
        const ClassFeatureID first = addRoad({{0, 100, 0}, {200, 100, 0}}, false, c.lanes);
        const ClassFeatureID second =
            addRoad({{100 - 100 * std::cos(a), 100 - 100 * std::sin(a), 0}, {100 + 100 * std::cos(a), 100 + 100 * std::sin(a), 0}},
                    false, c.lanes);
        const std::set<ClassFeatureID> touched = topology({second});
        EXPECT_EQ(junctions().size(), c.built ? 1u : 0u);
        EXPECT_EQ(cuts(first).empty(), !c.built);
        EXPECT_EQ(cuts(second).empty(), !c.built);
        EXPECT_TRUE(touched.count(first) && touched.count(second));
        if (c.built) {
            EXPECT_TRUE(told.empty());
        } else {
            EXPECT_EQ(regionRows(), 0);
            ASSERT_EQ(told.size(), 1u);
            EXPECT_EQ(told.front().reason, "The arms meet at too sharp an angle.");
            EXPECT_NEAR(told.front().point.x, 100.0, 1e-6);
            EXPECT_NEAR(told.front().point.y, 100.0, 1e-6);
            EXPECT_TRUE((told.front().first == second && told.front().second == first)
                        || (told.front().first == first && told.front().second == second));
        }
        TearDown();
    }

    // A junction whose road is turned to cross too shallowly goes: both
    // roads are whole again, and the presenter hears why.
    SetUp();
    listen();
    const ClassFeatureID first = addRoad({{0, 100, 0}, {200, 100, 0}}, false, 4);
    const ClassFeatureID second = addRoad({{100, 0, 0}, {100, 200, 0}}, false, 4);
    topology({second});
    ASSERT_EQ(junctions().size(), 1u);
    const double a = 18.0 * M_PI / 180.0;
    moveRoad(second, {{100 - 100 * std::cos(a), 100 - 100 * std::sin(a), 0}, {100 + 100 * std::cos(a), 100 + 100 * std::sin(a), 0}});
    const std::set<ClassFeatureID> touched = topology({second});
    EXPECT_TRUE(junctions().empty());
    EXPECT_EQ(regionRows(), 0);
    EXPECT_TRUE(cuts(first).empty() && cuts(second).empty());
    EXPECT_TRUE(touched.count(first) && touched.count(second));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told.front().reason, "The arms meet at too sharp an angle.");
}

// Two design roads on the level ground of a new model, crossing at right
// angles, meshed as the view draws them: at every point of the roads and of
// the junction's outline near the crossing, a road or the junction is the
// top surface; no ground shows through (the junction's crown sank its edges
// under the ground the roads lie on).
TEST_F(RoadTopologyTest, TheCrossingOfTwoDesignRoadsOnTheGroundIsPavedThroughout)
{
    QString error;
    const kvon::ClassID grid = db->AddClass(L"Grid", kvon::ClassType(102), {{L"Elevation", fdo::DataType_Double}}, &error);
    const kvon::ClassID design = db->AddClass(
        L"DesignRoad", kvon::ClassType_Road, {{L"Lanes", fdo::DataType_Int32}, {kvon::CityObject::_ParentGuid(), fdo::DataType_String}},
        &error);
    ASSERT_GE(grid, 0) << error.toStdString();
    ASSERT_GE(design, 0) << error.toStdString();
    for (int i = 0; i <= 20; ++i)
        for (int j = 0; j <= 20; ++j) {
            kvon::CityObject node(db.get(), grid);
            kvon::GeometryBuffer g(1, kvon::GeometryBuffer::Dim_XYZ, false);
            g.SetGeometryType(kvon::GeometryBuffer::GT_Point);
            g.MoveTo(10.0 * i, 10.0 * j, 0.0);
            node.setGeometryBuffer(g);
            node.set(L"Elevation", fdo::Value(0.0));
            ASSERT_GT(node.insert(), 0);
        }
    const auto addDesignRoad = [&](const std::vector<Vec3d>& points, const wchar_t* guid) {
        kvon::CityObject road(db.get(), design);
        road.setGeometryBuffer(line(points, true));
        road.set(L"Lanes", fdo::Value(2));
        road.setParentGuid(guid);
        return ClassFeatureID(design, road.insert());
    };
    addDesignRoad({{0, 100, 0}, {200, 100, 0}}, L"{first}");
    const ClassFeatureID second = addDesignRoad({{100, 0, 0}, {100, 200, 0}}, L"{second}");
    topology({second});
    const auto made = junctions();
    ASSERT_EQ(made.size(), 1u);
    const kvon::ClassID junctionClass = db->GetClassIDs(kvon::ClassType_Intersection).front();
    kvon::GeometryBuffer outline;
    {
        kvon::DatabaseTable table(db.get(), junctionClass);
        ASSERT_TRUE(table.queryID(made.front().first));
        ASSERT_TRUE(table.getGeometryBuffer(outline));
    }

    struct Triangle {
        Vec3d a, b, c;
        bool paved;
    };
    std::vector<Triangle> triangles;
    kvon::TileMeshGenerator generator(db.get());
    oriv::test::TileMeshModel::forEachMesh(db.get(), generator, [&](const auto&, const auto&, const kvon::SceneMesh& mesh) {
        for (size_t t = 0; t < mesh.triangleCount(); ++t) {
            const kvon::ClassID cls = mesh.triangleObject(t).classID();
            if (cls == grid || cls == design || cls == junctionClass)
                triangles.push_back({mesh.position(mesh.indices[3 * t]), mesh.position(mesh.indices[3 * t + 1]),
                                     mesh.position(mesh.indices[3 * t + 2]), cls != grid});
        }
    });
    // The top surface at a plan point: its height and whether it is paved.
    const auto top = [&](double x, double y) {
        std::optional<std::pair<double, bool>> best;
        for (const Triangle& t : triangles) {
            const double d = (t.b.x - t.a.x) * (t.c.y - t.a.y) - (t.b.y - t.a.y) * (t.c.x - t.a.x);
            if (std::abs(d) < 1e-12)
                continue;
            const double u = ((x - t.a.x) * (t.c.y - t.a.y) - (y - t.a.y) * (t.c.x - t.a.x)) / d;
            const double v = ((t.b.x - t.a.x) * (y - t.a.y) - (t.b.y - t.a.y) * (x - t.a.x)) / d;
            if (u < -1e-9 || v < -1e-9 || u + v > 1.0 + 1e-9)
                continue;
            const double z = t.a.z + u * (t.b.z - t.a.z) + v * (t.c.z - t.a.z);
            // Within a millimetre the depth test cannot tell: that is ground showing.
            if (!best || z > best->first + 1e-3 || (t.paved && !best->second && z > best->first - 1e-3))
                best = std::make_pair(z, t.paved);
        }
        return best;
    };
    const auto inOutline = [&outline](double x, double y) {
        bool in = false;
        for (size_t i = 0, n = outline.point_count(), j = n - 1; i < n; j = i++) {
            const Vec3d a = outline.GetPoint(i), b = outline.GetPoint(j);
            if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
                in = !in;
        }
        return in;
    };
    int samples = 0, bare = 0;
    std::string first;
    for (double x = 75.1; x < 125.0; x += 0.5)
        for (double y = 75.1; y < 125.0; y += 0.5) {
            const bool onRoad = std::abs(x - 100.0) < 3.4 || std::abs(y - 100.0) < 3.4;
            if (!onRoad && !inOutline(x, y))
                continue;
            ++samples;
            const auto surface = top(x, y);
            if (!surface || !surface->second) {
                if (first.empty())
                    first = std::to_string(x) + ", " + std::to_string(y);
                ++bare;
            }
        }
    EXPECT_GT(samples, 1000);
    EXPECT_EQ(bare, 0) << "ground or nothing shows at " << bare << " of " << samples << " points, first at " << first;
}


// Two roads at different heights within the clearance: the changed one goes
// through at its own height, the junction ramps to the other's stored
// heights by the mouths of its arms, and its stored outline lies on that
// surface.
TEST_F(RoadTopologyTest, AJunctionMeetsItsRoadsAtTheirOwnHeights)
{
    // Rising 2 % eastwards, at 10 m where it is crossed.
    addRoad({{0, 100, 8}, {200, 100, 12}}, true);
    const ClassFeatureID second = addRoad({{100, 0, 11.5}, {100, 200, 11.5}}, true);
    topology({second});
    const auto made = junctions();
    ASSERT_EQ(made.size(), 1u);
    const QJsonObject record = made.front().second;
    EXPECT_NEAR(record.value("centre").toArray().at(2).toDouble(), 11.5, 1e-9) << "not the mean of both heights";
    const std::wstring text = QString::fromUtf8(QJsonDocument(record).toJson()).toStdWString();
    const std::optional<kvon::JunctionSurface> surface = kvon::JunctionSurface::FromRecord(text);
    ASSERT_TRUE(surface);
    double east = 0.0;
    for (const QJsonValue& value : record.value("arms").toArray()) {
        const QJsonObject arm = value.toObject();
        const bool onSecond = arm.value("road").toArray().at(1).toInt() == second.featureID;
        EXPECT_EQ(arm.value("main").toBool(), onSecond);
        if (arm.value("direction").toArray().at(0).toDouble() > 0.5)
            east = arm.value("mouth").toDouble();
    }
    ASSERT_GT(east, 3.5);
    struct Case {
        const char* name;
        double x, y, z;
    };
    const Case cases[] = {
        {"the crossing", 100, 100, 11.5},
        {"across the road that goes through", 100, 130, 11.5},
        {"on its edge, over the other road", 103.4, 100, 11.5},
        {"the other road's mouth", 100 + east, 100, 10.0 + 0.02 * east},
        {"past it, on the other road", 100 + east + 5.0, 100, 10.0 + 0.02 * (east + 5.0)},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(surface->heightAt(c.x, c.y), c.z, 1e-6) << c.name;
    // Half way to the mouth: between the two.
    const double half = surface->heightAt(100 + (3.5 + east) / 2.0, 100);
    EXPECT_GT(half, 10.0 + 0.02 * east);
    EXPECT_LT(half, 11.5);

    kvon::DatabaseTable table(db.get(), db->GetClassIDs(kvon::ClassType_Intersection).front());
    ASSERT_TRUE(table.queryID(made.front().first));
    kvon::GeometryBuffer outline;
    ASSERT_TRUE(table.getGeometryBuffer(outline));
    ASSERT_TRUE(outline.Is3D());
    for (size_t i = 0; i < outline.point_count(); ++i) {
        const Vec3d p = outline.GetPoint(i);
        EXPECT_NEAR(p.z, surface->heightAt(p.x, p.y), 1e-6);
    }
}

// A planning road (sketched: a markup's row) across a design road makes a
// junction that cannot be edited; a design road across an existing road of
// the model's data (a plain row), or two roads of one kind, make one that
// can; the planning road gone, the design roads' junction can be edited again.
TEST_F(RoadTopologyTest, APlanningRoadAmongADesignRoadsArmsMakesAJunctionThatCannotBeEdited)
{
    QString error;
    const kvon::ClassID design = db->AddClass(
        L"DesignRoad", kvon::ClassType_Road,
        {{L"Lanes", fdo::DataType_Int32}, {kvon::CityObject::_ParentGuid(), fdo::DataType_String},
         {kvon::CityObject::_ParentTable(), fdo::DataType_String}},
        &error);
    ASSERT_GE(design, 0) << error.toStdString();
    int guids = 0;
    // Drawn with a sketch tool: a markup's, a planning road too.
    const auto sketched = [&](const std::vector<Vec3d>& points) {
        kvon::CityObject road(db.get(), design);
        road.setGeometryBuffer(line(points, false));
        road.set(L"Lanes", fdo::Value(2));
        road.set(kvon::CityObject::_ParentTable(), fdo::Value(std::wstring(L"Markup")));
        road.setParentGuid(L"{a-markup}");
        return ClassFeatureID(design, road.insert());
    };
    enum Kind { Design, Existing, Sketched };
    const auto add = [&](Kind kind, const std::vector<Vec3d>& points) {
        if (kind == Existing)
            return addRoad(points);
        if (kind == Sketched)
            return sketched(points);
        kvon::CityObject road(db.get(), design);
        road.setGeometryBuffer(line(points, false));
        road.set(L"Lanes", fdo::Value(2));
        road.setParentGuid(QStringLiteral("{design-%1}").arg(++guids).toStdWString());
        return ClassFeatureID(design, road.insert());
    };
    const auto remove = [&](const ClassFeatureID& road) {
        const auto updater = kvon::ITopologyUpdater::Create(db.get(), kvon::BBox2d());
        updater->addFeature(road);
        ASSERT_TRUE(kvon::DatabaseTable(db.get(), road.classID).removeID(road.featureID));
        updater->update();
    };
    const auto canEdit = [&] {
        const auto made = junctions();
        EXPECT_EQ(made.size(), 1u);
        if (made.size() != 1u)
            return std::optional<bool>();
        kvon::IntersectionModel::RegisterFeatureFactory();
        const ClassFeatureID junction(db->GetClassIDs(kvon::ClassType_Intersection).front(), made.front().first);
        ModelCore::CacheManager::Instance()->removeFeatureFromCache(ctx, junction);
        auto model = ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IIntersectionModel>(ctx, junction);
        kvon::IntersectionModel::UnregisterFeatureFactory();
        EXPECT_TRUE(model);
        return model ? std::make_optional(model->canEdit()) : std::nullopt;
    };
    const struct {
        Kind first, second;
        bool editable;
    } cases[] = {{Design, Design, true},    {Existing, Existing, true}, {Design, Existing, true},
                 {Design, Sketched, false}, {Sketched, Design, false},  {Sketched, Sketched, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "road kinds: " << c.first << ", " << c.second);
        const ClassFeatureID first = add(c.first, {{0, 100, 0}, {200, 100, 0}});
        const ClassFeatureID second = add(c.second, {{100, 0, 0}, {100, 200, 0}});
        topology({second});
        EXPECT_EQ(canEdit(), std::make_optional(c.editable));
        // Stored as it would be made: the next update leaves it as it is.
        const auto stored = junctions();
        topology({first});
        const auto again = junctions();
        ASSERT_EQ(again.size(), 1u);
        EXPECT_EQ(again.front().second, stored.front().second);
        remove(second);
        remove(first);
        ASSERT_TRUE(junctions().empty());
    }

    // The planning road gone, a design road across: editable again.
    const ClassFeatureID main = add(Design, {{0, 100, 0}, {200, 100, 0}});
    const ClassFeatureID planning = add(Sketched, {{100, 0, 0}, {100, 200, 0}});
    topology({planning});
    EXPECT_EQ(canEdit(), std::make_optional(false));
    remove(planning);
    const ClassFeatureID crossing = add(Design, {{100, 0, 0}, {100, 200, 0}});
    topology({crossing});
    EXPECT_EQ(canEdit(), std::make_optional(true));
    EXPECT_TRUE(main.isValid());
}

TEST_F(RoadTopologyTest, AMovedRoadMovesItsJunctionAndADeletedOrPartedOneTakesItAway)
{
    const ClassFeatureID first = addRoad({{0, 100, 0}, {200, 100, 0}});
    const ClassFeatureID second = addRoad({{100, 0, 0}, {100, 200, 0}});
    topology({second});
    const auto before = junctions();
    ASSERT_EQ(before.size(), 1u);
    QJsonObject edited = before.front().second;
    // A radius the user set is kept when the junction moves.
    QJsonArray regions = edited.value("regions").toArray();
    const ClassFeatureID junction(db->GetClassIDs(kvon::ClassType_Intersection).front(), before.front().first);
    {
        kvon::IntersectionModel::RegisterFeatureFactory();
        auto model = ModelCore::CacheManager::Instance()->getFeatureAs<kvon::IntersectionModel>(ctx, junction);
        ASSERT_TRUE(model);
        kvon::BBox2d changed;
        ASSERT_TRUE(model->applyUpdate(
            [](ModelCore::IIntersectionModel& m) { return m.regionManip()->setRadius(0, 12.0); }, changed));
        kvon::IntersectionModel::UnregisterFeatureFactory();
    }

    // Moved 20 m east: the same junction row, at the new crossing.
    moveRoad(second, {{120, 0, 0}, {120, 200, 0}});
    kvon::BBox2d extent;
    extent.extend(kvon::Vec2d(100, 0));
    extent.extend(kvon::Vec2d(120, 200));
    topology({second}, extent);
    auto after = junctions();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after.front().first, before.front().first);
    EXPECT_NEAR(after.front().second.value("centre").toArray().at(0).toDouble(), 120.0, 1e-6);
    EXPECT_NEAR(after.front().second.value("regions").toArray().at(0).toObject().value("radius").toDouble(), 12.0, 1e-9);
    EXPECT_EQ(regionRows(), 4);
    EXPECT_NEAR((cuts(first).front().first + cuts(first).front().second) / 2.0, 120.0, 1e-6);

    // Moved off the first road: no junction, no regions, no cut.
    moveRoad(second, {{120, 150, 0}, {120, 300, 0}});
    topology({second});
    EXPECT_TRUE(junctions().empty());
    EXPECT_EQ(regionRows(), 0);
    EXPECT_TRUE(cuts(first).empty());

    // Back across, then deleted: handed over before its row goes.
    moveRoad(second, {{100, 0, 0}, {100, 200, 0}});
    topology({second});
    ASSERT_EQ(junctions().size(), 1u);
    const auto updater = kvon::ITopologyUpdater::Create(db.get(), kvon::BBox2d());
    updater->addFeature(second);
    ASSERT_TRUE(kvon::DatabaseTable(db.get(), roads).removeID(second.featureID));
    const std::set<ClassFeatureID> touched = updater->update();
    EXPECT_TRUE(junctions().empty());
    EXPECT_TRUE(cuts(first).empty());
    EXPECT_TRUE(touched.count(first)) << "the road left uncut is drawn again";
}

TEST_F(RoadTopologyTest, AJunctionConvertedToARoundaboutKeepsItsRoadsCutBackAndFollowsThemAsOne)
{
    const ClassFeatureID first = addRoad({{0, 100, 0}, {200, 100, 0}});
    const ClassFeatureID second = addRoad({{100, 0, 0}, {100, 200, 0}});
    topology({second});
    ASSERT_EQ(junctions().size(), 1u);
    const ClassFeatureID junction(db->GetClassIDs(kvon::ClassType_Intersection).front(), junctions().front().first);
    const auto intersectionCut = cuts(first);
    kvon::IntersectionModel::RegisterFeatureFactory();
    {
        auto model = ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IJunctionModel>(ctx, junction);
        ASSERT_TRUE(model && model->typeConverter());
        ASSERT_TRUE(model->typeConverter()->convert(true));
    }
    ASSERT_EQ(junctions().front().second.value("kind").toInt(), 1);
    EXPECT_EQ(regionRows(), 0);
    // Each road is cut back to the blend points, beyond the intersection's mouths.
    for (const ClassFeatureID& road : {first, second}) {
        const auto stretch = cuts(road);
        ASSERT_EQ(stretch.size(), 1u);
        EXPECT_NEAR((stretch[0].first + stretch[0].second) / 2.0, 100.0, 1e-6);
        EXPECT_GT(stretch[0].second, intersectionCut[0].second);
    }

    // Moved 10 m east: still the same roundabout, at the new crossing.
    moveRoad(second, {{110, 0, 0}, {110, 200, 0}});
    topology({second});
    ASSERT_EQ(junctions().size(), 1u);
    EXPECT_EQ(junctions().front().first, junction.featureID);
    EXPECT_EQ(junctions().front().second.value("kind").toInt(), 1);
    EXPECT_NEAR(junctions().front().second.value("reference").toArray().at(0).toDouble(), 110.0, 1e-6);
    EXPECT_NEAR((cuts(first).front().first + cuts(first).front().second) / 2.0, 110.0, 1e-6);

    // Back to an intersection, the roads still cut back to its mouths.
    {
        ModelCore::CacheManager::Instance()->removeFeatureFromCache(ctx, junction);
        auto model = ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IJunctionModel>(ctx, junction);
        ASSERT_TRUE(model && model->junctionKind() == 1);
        ASSERT_TRUE(model->typeConverter()->convert(false));
    }
    EXPECT_EQ(junctions().front().second.value("kind").toInt(), 0);
    ASSERT_EQ(cuts(first).size(), 1u);
    EXPECT_NEAR((cuts(first).front().first + cuts(first).front().second) / 2.0, 110.0, 1e-6);
    kvon::IntersectionModel::UnregisterFeatureFactory();

    // A roundabout whose road is deleted goes with it.
    {
        ModelCore::CacheManager::Instance()->removeFeatureFromCache(ctx, junction);
        kvon::IntersectionModel::RegisterFeatureFactory();
        auto model = ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IJunctionModel>(ctx, junction);
        ASSERT_TRUE(model && model->typeConverter()->convert(true));
        kvon::IntersectionModel::UnregisterFeatureFactory();
    }
    const auto updater = kvon::ITopologyUpdater::Create(db.get(), kvon::BBox2d());
    updater->addFeature(second);
    ASSERT_TRUE(kvon::DatabaseTable(db.get(), roads).removeID(second.featureID));
    updater->update();
    EXPECT_TRUE(junctions().empty());
    EXPECT_TRUE(cuts(first).empty());
}

// The crossing of AJunctionMeetsItsRoadsAtTheirOwnHeights made a
// roundabout: it is no flat plate at the crossing's height but goes through
// at the level road's height and ramps to the rising road's own heights by
// its blend points, its stored outline on that surface; rebuilt by the
// topology and converted back, the heights stay.
TEST_F(RoadTopologyTest, ARoundaboutMeetsItsRoadsAtTheirOwnHeights)
{
    addRoad({{0, 100, 8}, {200, 100, 12}}, true);
    const ClassFeatureID second = addRoad({{100, 0, 11.5}, {100, 200, 11.5}}, true);
    topology({second});
    ASSERT_EQ(junctions().size(), 1u);
    const ClassFeatureID junction(db->GetClassIDs(kvon::ClassType_Intersection).front(), junctions().front().first);
    kvon::IntersectionModel::RegisterFeatureFactory();
    const auto convert = [&](bool toRoundabout) {
        ModelCore::CacheManager::Instance()->removeFeatureFromCache(ctx, junction);
        auto model = ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IJunctionModel>(ctx, junction);
        ASSERT_TRUE(model && model->typeConverter());
        ASSERT_TRUE(model->typeConverter()->convert(toRoundabout));
    };
    convert(true);
    const auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        const QJsonObject record = junctions().front().second;
        ASSERT_EQ(record.value("kind").toInt(), 1);
        const std::optional<kvon::JunctionSurface> surface = kvon::JunctionSurface::FromRecord(
            QString::fromUtf8(QJsonDocument(record).toJson()).toStdWString());
        ASSERT_TRUE(surface);
        double east = 0.0, west = 0.0;
        for (const QJsonValue& value : record.value("arms").toArray()) {
            const QJsonObject arm = value.toObject();
            EXPECT_EQ(arm.value("main").toBool(), arm.value("road").toArray().at(1).toInt() == second.featureID);
            const double dx = arm.value("direction").toArray().at(0).toDouble();
            if (dx > 0.5)
                east = arm.value("mouth").toDouble();
            else if (dx < -0.5)
                west = arm.value("mouth").toDouble();
        }
        const double reference = record.value("reference").toArray().at(0).toDouble();
        ASSERT_GT(east, 10.0);
        ASSERT_GT(west, 10.0);
        const struct {
            const char* name;
            double x, y, z;
        } cases[] = {
            {"the crossing", reference, 100, 11.5},
            {"across the road that goes through", reference, 125, 11.5},
            {"the east blend point", reference + east, 100, 8.0 + 0.02 * (reference + east)},
            {"the west blend point", reference - west, 100, 8.0 + 0.02 * (reference - west)},
        };
        for (const auto& c : cases)
            EXPECT_NEAR(surface->heightAt(c.x, c.y), c.z, 1e-6) << c.name;
        kvon::DatabaseTable table(db.get(), junction.classID);
        ASSERT_TRUE(table.queryID(junction.featureID));
        kvon::GeometryBuffer outline;
        ASSERT_TRUE(table.getGeometryBuffer(outline));
        double low = INFINITY, high = -INFINITY;
        for (size_t i = 0; i < outline.point_count(); ++i) {
            const Vec3d p = outline.GetPoint(i);
            EXPECT_NEAR(p.z, surface->heightAt(p.x, p.y), 1e-6);
            low = std::min(low, p.z);
            high = std::max(high, p.z);
        }
        EXPECT_GT(high - low, 0.5) << "a flat outline";
    };
    check("converted");

    // The level road moved 10 m east: the roundabout is laid out again.
    kvon::DatabaseTable table(db.get(), roads);
    ASSERT_TRUE(table.queryID(second.featureID));
    table.setGeometryBuffer(line({{110, 0, 11.5}, {110, 200, 11.5}}, true));
    ASSERT_TRUE(table.update());
    topology({second});
    ASSERT_EQ(junctions().size(), 1u);
    check("rebuilt");

    convert(false);
    const QJsonObject back = junctions().front().second;
    EXPECT_EQ(back.value("kind").toInt(), 0);
    EXPECT_TRUE(kvon::JunctionSurface::FromRecord(QString::fromUtf8(QJsonDocument(back).toJson()).toStdWString()))
        << "an intersection again, still at the roads' heights";
    kvon::IntersectionModel::UnregisterFeatureFactory();
}

TEST_F(RoadTopologyTest, OnlyTheJunctionsOfTheChangedRoadAreRebuilt)
{
    // A long road crossed by four others; a change to one crossing road
    // leaves the other three junctions' rows as they were.
    const ClassFeatureID main = addRoad({{0, 100, 0}, {1000, 100, 0}});
    std::vector<ClassFeatureID> crossing;
    for (int i = 1; i <= 4; ++i) {
        crossing.push_back(addRoad({{200.0 * i, 0, 0}, {200.0 * i, 200, 0}}));
        topology({crossing.back()});
    }
    ASSERT_EQ(junctions().size(), 4u);
    const auto before = junctions();
    moveRoad(crossing[1], {{410, 0, 0}, {410, 200, 0}});
    const std::set<ClassFeatureID> touched = topology({crossing[1]});
    const auto after = junctions();
    ASSERT_EQ(after.size(), 4u);
    int changed = 0;
    for (size_t i = 0; i < after.size(); ++i)
        changed += after[i].second != before[i].second;
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(cuts(main).size(), 4u);
    for (const ClassFeatureID& other : {crossing[0], crossing[2], crossing[3]})
        EXPECT_FALSE(touched.count(other));
}

TEST_F(RoadTopologyTest, ReshapingARoadAtOneEndRebuildsOnlyTheJunctionsThereAsAWholeRebuildWould)
{
    // A long road with a bend at x = 500, crossed at x = 200, 400, 600 and
    // 800; its far end moves 40 m north, so the crossings at 600 and 800
    // move and those at 200 and 400 stay.
    const std::vector<Vec3d> movedMain{{0, 100, 0}, {500, 100, 0}, {1000, 140, 0}};
    const auto build = [this](const std::vector<Vec3d>& mainLine) {
        const ClassFeatureID mainRoad = addRoad(mainLine);
        std::vector<ClassFeatureID> crossing;
        for (int i = 1; i <= 4; ++i) {
            crossing.push_back(addRoad({{200.0 * i, 0, 0}, {200.0 * i, 250, 0}}));
            topology({crossing.back()});
        }
        return std::make_pair(mainRoad, crossing);
    };
    // The records by their centre's x, their region rows left out; and
    // each junction's outline.
    const auto records = [this] {
        std::map<long, QString> out;
        for (auto [id, record] : junctions()) {
            QJsonArray regions = record.value("regions").toArray();
            for (int i = 0; i < regions.size(); ++i) {
                QJsonObject region = regions.at(i).toObject();
                region.remove("row");
                regions[i] = region;
            }
            record.insert("regions", regions);
            kvon::DatabaseTable table(db.get(), db->GetClassIDs(kvon::ClassType_Intersection).front());
            EXPECT_TRUE(table.queryID(id));
            kvon::GeometryBuffer outline;
            EXPECT_TRUE(table.getGeometryBuffer(outline));
            QString text = QString::fromUtf8(QJsonDocument(record).toJson(QJsonDocument::Compact));
            for (size_t p = 0; p < outline.point_count(); ++p) {
                const Vec3d point = outline.GetPoint(p);
                text += QStringLiteral(" %1,%2").arg(point.x, 0, 'g', 17).arg(point.y, 0, 'g', 17);
            }
            out[std::lround(record.value("centre").toArray().at(0).toDouble())] = text;
        }
        return out;
    };
    const auto regionsOf = [this] {
        std::map<long, QJsonArray> out;
        for (const auto& [id, record] : junctions())
            out[std::lround(record.value("centre").toArray().at(0).toDouble())] = record.value("regions").toArray();
        return out;
    };

    const auto [mainRoad, crossing] = build({{0, 100, 0}, {500, 100, 0}, {1000, 100, 0}});
    ASSERT_EQ(junctions().size(), 4u);
    const auto regionsBefore = regionsOf();
    moveRoad(mainRoad, movedMain);
    const std::set<ClassFeatureID> touched = topology({mainRoad});
    const auto partial = records();
    const auto regionsAfter = regionsOf();
    ASSERT_EQ(partial.size(), 4u);
    EXPECT_EQ(regionRows(), 16);
    EXPECT_EQ(cuts(mainRoad).size(), 4u);
    // The two near the start keep their rows and regions, and neither they
    // nor their crossing roads are drawn again; the two that moved are.
    for (const long x : {200L, 400L})
        EXPECT_EQ(regionsAfter.at(x), regionsBefore.at(x)) << x;
    for (const long x : {600L, 800L})
        EXPECT_NE(regionsAfter.at(x), regionsBefore.at(x)) << x;
    EXPECT_FALSE(touched.count(crossing[0]));
    EXPECT_FALSE(touched.count(crossing[1]));
    EXPECT_TRUE(touched.count(crossing[2]));
    EXPECT_TRUE(touched.count(crossing[3]));
    EXPECT_TRUE(touched.count(mainRoad));

    // The same roads drawn in that shape from the start give the same junctions.
    TearDown();
    SetUp();
    build(movedMain);
    EXPECT_EQ(records(), partial);
}

// A level crossing is a junction as a crossing of roads is, in a model of
// any mode: a railway crossing a road or another railway at grade gets one
// with an arm along each, both cut back to it; moved apart, it goes.
TEST_F(RoadTopologyTest, RailwaysCrossingRoadsOrRailwaysMeetInAJunctionAsRoadsDo)
{
    QString error;
    kvon::ClassID railways = -1;
    const auto addRailway = [&](const std::vector<Vec3d>& points) {
        kvon::DatabaseTable table(db.get(), railways);
        table.clearPending();
        table.setGeometryBuffer(line(points, false));
        return ClassFeatureID(railways, table.insert());
    };
    struct Case {
        const char* name;
        bool firstIsRoad;
        double firstHalfWidth;
    };
    // A railway without a drawing that knows better is as wide as its class's ribbon (1 m).
    for (const Case& c : {Case{"a railway across a road", true, 3.5}, Case{"a railway across a railway", false, 0.5}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        railways = db->AddClass(L"Railway", kvon::ClassType_Railway, {}, &error);
        ASSERT_GE(railways, 0) << error.toStdString();
        ASSERT_FALSE(db->IsTessalyMode());
        const ClassFeatureID first =
            c.firstIsRoad ? addRoad({{0, 100, 0}, {200, 100, 0}}) : addRailway({{0, 100, 0}, {200, 100, 0}});
        const ClassFeatureID railway = addRailway({{100, 0, 0}, {100, 200, 0}});
        const std::set<ClassFeatureID> touched = topology({railway});
        const auto made = junctions();
        ASSERT_EQ(made.size(), 1u);
        const QJsonArray arms = made.front().second.value("arms").toArray();
        ASSERT_EQ(arms.size(), 4);
        std::map<int64_t, int> perFeature;
        for (const QJsonValue& arm : arms) {
            const QJsonArray road = arm.toObject().value("road").toArray();
            const ClassFeatureID on(kvon::ClassID(road.at(0).toInt()), int64_t(road.at(1).toDouble()));
            ++perFeature[on == first ? 1 : on == railway ? 2 : 0];
            EXPECT_NEAR(arm.toObject().value("halfWidth").toDouble(), on == railway ? 0.5 : c.firstHalfWidth, 1e-9);
        }
        EXPECT_EQ(perFeature[1], 2);
        EXPECT_EQ(perFeature[2], 2);
        EXPECT_TRUE(touched.count(first) && touched.count(railway));
        for (const ClassFeatureID& feature : {first, railway}) {
            const auto stretch = cuts(feature);
            ASSERT_EQ(stretch.size(), 1u);
            EXPECT_NEAR((stretch[0].first + stretch[0].second) / 2.0, 100.0, 1e-6);
        }
        // The railway moved off the crossing: the junction goes, the first is whole again.
        kvon::DatabaseTable table(db.get(), railways);
        ASSERT_TRUE(table.queryID(railway.featureID));
        table.setGeometryBuffer(line({{300, 0, 0}, {300, 200, 0}}, false));
        ASSERT_TRUE(table.update());
        table.endQuery();
        topology({railway});
        EXPECT_TRUE(junctions().empty());
        EXPECT_TRUE(cuts(first).empty());
    }
}

} // namespace roadtopologytest
