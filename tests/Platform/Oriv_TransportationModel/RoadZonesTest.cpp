// A design road keeps its zones with its definition: the road model's
// zone editor changes them, the road's feature update stores them in the
// model file, and a road read anew has them back.

#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/Road.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/DrawToolController.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IFeatureUpdate.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelCore/IZoneEditor.h>
#include <Oriv_TransportationModel/ConstraintUtils.h>
#include <Oriv_TransportationModel/DesignRoadModel.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/ITopologyUpdater.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_TransportationModel/IntersectionModel.h>
#include <Oriv_TransportationModel/RoadTopology.h>
#include <Oriv_TransportationModel/RoadWidthSolver.h>
#include <Oriv_TransportationModel/RoadSideGradings.h>
#include <Oriv_TransportationModel/RoadZones.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ModelCore = kvon::ModelCore;
using kvon::ClassFeatureID;
using kvon::Dom;
using kvon::Vec3d;
using Key = kvon::Transitions::TransitionKey;

namespace roadzonestest {

// Each test gets a fresh model file in a temporary folder, with two road classes that differ in
// whether their rows can hold lanes and grading. Roads drawn by the helpers run along x from
// (1000, 2000) to (1400, 2000), so a station is x less 1000: station 250 lies at x 1250.
class RoadZones : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Filled by the calls below, so that a failed assertion prints the database's own message.
        QString error;
        db = kvon::Database::Create(dir.filePath(QStringLiteral("Z.sqlite")).toStdWString(), L"EPSG:32633", &error);
        ASSERT_TRUE(db) << error.toStdString();
        // Both classes have the parent columns that link a drawn road to its definition; the lane
        // and grading columns are there on request only.
        const auto columns = [](bool lanes) {
            std::vector<fdo::ColumnDef> c{
                {kvon::CityObject::_ParentGuid(), fdo::DataType_String},
                {kvon::CityObject::_ParentTable(), fdo::DataType_String}};
            if (lanes) {
                c.push_back({kvon::Road::_LanesForward(), fdo::DataType_Int32});
                c.push_back({kvon::Road::_GradingData(), fdo::DataType_String});
            }
            return c;
        };
        component = db->AddClass(L"Street", kvon::ClassType_Road, columns(true), &error);
        // Without the two columns its roads have no stored lane count or grading to start their
        // zones from.
        plain = db->AddClass(L"Road", kvon::ClassType_Road, columns(false), &error);
        ASSERT_GE(component, 0) << error.toStdString();
        ASSERT_GE(plain, 0) << error.toStdString();
        ctx = ModelCore::CacheManager::GenerateContext(db.get());
        // The cache finds the database by the context, so the session must be registered before a
        // test asks for a model.
        cache()->registerSession(ctx, db.get());
        kvon::DesignRoadModel::RegisterRoadModelFactory();
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse order while the database is still open, since the members are
        // destroyed only after TearDown.
        kvon::DesignRoadModel::UnregisterRoadModelFactory();
        cache()->unregisterSession(ctx);
    }
    static ModelCore::CacheManager* cache() { return ModelCore::CacheManager::Instance(); }

    // A straight road 400 long of the class; its definition.
    ClassFeatureID drawRoad(kvon::ClassID cls, int lanesForward, const std::wstring& grading = std::wstring())
    {
        // The controller takes an origin first and then points relative to it, so (400, 0, 0) ends
        // the road at x 1400.
        kvon::DesignGeometry::DrawToolController controller(
            std::make_unique<kvon::DesignGeometryFeaturizerBase>(db.get()));
        // EXPECT and not ASSERT in this helper: the fatal macros return without a value, which a
        // function that returns an ID can't do.
        EXPECT_TRUE(controller.initialize({Vec3d(1000, 2000, 0), Vec3d()}, cls));
        EXPECT_TRUE(controller.addPoint(Vec3d(400, 0, 0)));
        const ClassFeatureID road = controller.commitDesignGeometry();
        EXPECT_TRUE(road.isValid());
        // A negative count leaves the row as it was drawn, which roads of the class without lane
        // columns need. The grading is written in this branch too, so it is ignored when the count
        // is negative.
        if (lanesForward >= 0) {
            kvon::CityFeature row(db.get(), cls);
            EXPECT_TRUE(row.queryID(road.featureID));
            row.set(kvon::Road::_LanesForward(), fdo::Value(lanesForward));
            if (!grading.empty())
                row.set(kvon::Road::_GradingData(), fdo::Value(grading));
            EXPECT_TRUE(row.update());
        }
        // The ID returned is the constrained definition's and not the road row's: the tests load
        // models and edit zones by the definition.
        return kvon::ConstraintUtils::getConstrainedDefIDFromRoadID(db.get(), road);
    }
    std::shared_ptr<ModelCore::IRoadModel> model(const ClassFeatureID& definition, bool anew = false)
    {
        // Dropping the cached model makes the next line build another one. Without this, a test of
        // storage would get back the object it has just edited and would pass even if nothing had
        // been written.
        if (anew)
            cache()->removeFeatureFromCache(ctx, definition);
        return cache()->getFeatureAs<ModelCore::IRoadModel>(ctx, definition);
    }
    // (start, end, value) of each zone of the property.
    static std::vector<std::tuple<double, double, int64_t>> zonesOf(const ModelCore::IRoadModel& road,
                                                                   const std::wstring& property)
    {
        std::vector<std::tuple<double, double, int64_t>> out;
        const auto reader = road.zoneReader();
        // A road without a reader gives an empty list, so the comparison in the test fails instead
        // of the loop dereferencing null.
        for (int64_t i = 0; reader && i < reader->zoneCount(property); ++i) {
            double s = 0, e = 0;
            Dom v;
            EXPECT_TRUE(reader->zoneStationRange(property, i, s, e));
            EXPECT_TRUE(reader->zoneValue(property, i, v));
            // -1 stands for a value that isn't an integer; no test expects it, so such a value
            // shows up as a mismatch.
            out.emplace_back(s, e, v.asInt(-1));
        }
        return out;
    }

    // Declared before the database, so it is destroyed after it: the file is closed before its
    // folder is deleted.
    QTemporaryDir dir;
    std::unique_ptr<kvon::Database> db;
    kvon::ClassID component = -1, plain = -1;
    int64_t ctx = 0;
};

using Zones = std::vector<std::tuple<double, double, int64_t>>;
const std::wstring& forward() { return kvon::Road::_LanesForward(); }

// Zones need not have been edited to be readable: a new road answers with one zone over its whole
// length, its value taken from the row or, with no lane column, one lane.
TEST_F(RoadZones, AStoredRoadStartsAsOneZoneOfItsRowsValue)
{
    const auto withoutLanes = model(drawRoad(plain, -1));
    ASSERT_TRUE(withoutLanes);
    EXPECT_FALSE(withoutLanes->isGeometryOnly());
    EXPECT_EQ(zonesOf(*withoutLanes, forward()), (Zones{{0, 400, 1}})) << "no lane column: one lane";

    const auto road = model(drawRoad(component, 3));
    ASSERT_TRUE(road);
    EXPECT_FALSE(road->isGeometryOnly());
    ASSERT_TRUE(road->zoneEditor());
    EXPECT_EQ(zonesOf(*road, forward()), (Zones{{0, 400, 3}}));
    // An unknown property has no zones at all, not a default one over the road.
    EXPECT_EQ(road->zoneReader()->zoneCount(L"NoSuchProperty"), 0);
    // A transition lies between two zones, so n zones have n - 1 keys and a single zone has none.
    EXPECT_TRUE(road->zoneReader()->transitionKeys(forward()).empty());
}

TEST_F(RoadZones, EditsAreStoredWithTheDefinitionAndReadBack)
{
    const ClassFeatureID definition = drawRoad(component, 2);
    auto road = model(definition);
    ASSERT_TRUE(road);
    const auto editor = road->zoneEditor();
    int64_t index = -1;
    // A split keeps the old value before the station and gives the new one to the part after it:
    // 0-400 with 2 lanes becomes 0-100 with 2 and 100-400 with 3. The index returned is that of
    // the new, later part.
    ASSERT_TRUE(editor->splitZone(forward(), 100, Dom(3), index));
    EXPECT_EQ(index, 1);
    ASSERT_TRUE(editor->splitZone(forward(), 250, Dom(4), index));
    EXPECT_EQ(index, 2);
    // A split must leave some length on both sides, so a station on a transition or on the road's
    // end is refused.
    EXPECT_FALSE(editor->splitZone(forward(), 250, Dom(5), index)) << "a transition is there";
    EXPECT_FALSE(editor->splitZone(forward(), 400, Dom(5), index)) << "the road's end";
    // Compared after the refused splits too, which shows that they changed nothing.
    EXPECT_EQ(zonesOf(*road, forward()), (Zones{{0, 100, 2}, {100, 250, 3}, {250, 400, 4}}));

    ASSERT_TRUE(road->getFeatureUpdate());
    // Edits live in the model until this commit writes them with the definition.
    ASSERT_TRUE(road->getFeatureUpdate()->commit());
    road = model(definition, true);
    ASSERT_TRUE(road);
    EXPECT_EQ(zonesOf(*road, forward()), (Zones{{0, 100, 2}, {100, 250, 3}, {250, 400, 4}}));
    // Keys come in order of station: keys[0] is the transition at 100, keys[1] the one at 250.
    const std::vector<Key> keys = road->zoneReader()->transitionKeys(forward());
    ASSERT_EQ(keys.size(), 2u);
    // A key leads to the zone that starts at it, so the one at 250 gives zone 2 (250-400) and not
    // zone 1, which ends there.
    EXPECT_EQ(road->zoneEditor()->zoneIndexOfKey(keys[1]), 2);
    Key before;
    // The transitions at 250 and 100 are paired as the two ends of zone 1.
    ASSERT_TRUE(road->zoneEditor()->pairedKey(keys[1], before));
    EXPECT_EQ(before, keys[0]);
    Vec3d point;
    ASSERT_TRUE(road->zoneReader()->transitionPoint(keys[1], point));
    EXPECT_NEAR(point.x, 1250, 1e-6);
    // The point is 3 off the road's line; it counts by its station, 120, which falls in 100-250.
    EXPECT_EQ(road->zoneReader()->zoneIndexAtPoint(forward(), Vec3d(1120, 2003, 0)), 1);
    // Past the end the answer is -1; the station isn't clamped to the last zone.
    EXPECT_EQ(road->zoneReader()->zoneIndexAtStation(forward(), 401), -1);
}

TEST_F(RoadZones, TransitionsMoveBetweenTheirNeighboursAndZonesAddAndDelete)
{
    const auto road = model(drawRoad(component, 1));
    const auto editor = road->zoneEditor();
    const auto reader = road->zoneReader();
    int64_t index = -1;
    ASSERT_TRUE(editor->splitZone(forward(), 100, Dom(2), index));
    ASSERT_TRUE(editor->splitZone(forward(), 250, Dom(3), index));
    // Read once and used through the moves below: a key names its transition and stays valid when
    // the station changes.
    std::vector<Key> keys = reader->transitionKeys(forward());
    ASSERT_EQ(keys.size(), 2u);

    EXPECT_FALSE(editor->moveTransition(keys[1], 90)) << "past its neighbour";
    EXPECT_FALSE(editor->moveTransition(keys[1], 401)) << "past the road's end";
    // Only the shared boundary moves: zone 1 ends at 200 and zone 2 starts there, their values
    // unchanged.
    ASSERT_TRUE(editor->moveTransition(keys[1], 200));
    EXPECT_EQ(zonesOf(*road, forward()), (Zones{{0, 100, 1}, {100, 200, 2}, {200, 400, 3}}));
    std::vector<Key> near;
    // The search covers 200 to 220, and the transition sits exactly on its lower bound.
    ASSERT_TRUE(reader->transitionsNear(forward(), 210, 10, near));
    EXPECT_EQ(near, std::vector<Key>{keys[1]}) << "bounds included";
    // Onto its neighbour: the zone between them goes.
    ASSERT_TRUE(editor->moveTransition(keys[1], 100));
    // The zone 100-200 shrank to no length and went with its value 2; the moved transition now
    // parts 1 from 3.
    EXPECT_EQ(zonesOf(*road, forward()), (Zones{{0, 100, 1}, {100, 400, 3}}));

    // Added over a transition; the zone after it keeps its value.
    ASSERT_TRUE(editor->addZone(forward(), Dom(5), 50, 150, index));
    // The new zone follows what is left of the first one, 0-50. The old transition at 100 lay
    // inside 50-150 and is gone, so there are still three zones and not four.
    EXPECT_EQ(index, 1);
    EXPECT_EQ(zonesOf(*road, forward()), (Zones{{0, 50, 1}, {50, 150, 5}, {150, 400, 3}}));
    EXPECT_FALSE(editor->addZone(forward(), Dom(5), 400, 500, index)) << "beyond the road";

    // When the first zone is deleted the next one takes over its stations: 5 now starts at 0
    // instead of 50.
    ASSERT_TRUE(editor->deleteZone(forward(), 0));
    EXPECT_EQ(zonesOf(*road, forward()), (Zones{{0, 150, 5}, {150, 400, 3}}));
    // The last zone has no next one, so the zone before it grows to the road's end instead.
    ASSERT_TRUE(editor->deleteZone(forward(), 1));
    EXPECT_EQ(zonesOf(*road, forward()), (Zones{{0, 400, 5}}));
    // A property keeps at least one zone, so that every station of the road has a value.
    EXPECT_FALSE(editor->deleteZone(forward(), 0)) << "the only zone";
    ASSERT_TRUE(editor->setZoneValue(forward(), 0, Dom(2)));
    EXPECT_EQ(zonesOf(*road, forward()), (Zones{{0, 400, 2}}));
}

// Grading zones use the same editor and reader as lanes, under one property name for each side,
// and their values are JSON objects instead of numbers.
TEST_F(RoadZones, EachRoadSideKeepsGradingZonesStartingFromTheRowsGrading)
{
    const ClassFeatureID definition = drawRoad(component, 2, LR"({"behavior": 3})");
    const std::wstring sideA = kvon::RoadZones::gradingSideProperty(0);
    const std::wstring sideB = kvon::RoadZones::gradingSideProperty(1);
    // Sides are 0 and 1; another number gives an empty name.
    EXPECT_TRUE(kvon::RoadZones::gradingSideProperty(2).empty());
    auto road = model(definition, true);
    ASSERT_TRUE(road && road->zoneEditor());
    Dom value;
    ASSERT_TRUE(road->zoneReader()->zoneValue(sideA, 0, value));
    EXPECT_EQ(value["behavior"].asInt(-1), 3) << "the row's grading";
    int64_t index = -1;
    // Only side A is split, so after the reload a count of 2 for side B would mean that the two
    // sides share their zones.
    ASSERT_TRUE(road->zoneEditor()->splitZone(sideA, 150, Dom::Object(), index));
    ASSERT_TRUE(road->getFeatureUpdate()->commit());

    road = model(definition, true);
    EXPECT_EQ(road->zoneReader()->zoneCount(sideA), 2);
    EXPECT_EQ(road->zoneReader()->zoneCount(sideB), 1) << "the sides are apart";
}

// A road drawn from its cross section (here 4 m left and 9 m right, its
// lane zone of two lanes forward already in them): its widths over a range
// are its drawn ones, the zone not added again (its bridge decks and
// drainage read them).
TEST_F(RoadZones, ADrawnSectionsWidthsHoldItsLaneZonesOnce)
{
    const auto road = model(drawRoad(plain, -1));
    ASSERT_TRUE(road && road->zoneEditor());
    int64_t index = -1;
    ASSERT_TRUE(road->zoneEditor()->splitZone(kvon::Road::_LanesForward(), 100, Dom(2), index));
    // The providers are set for the whole program. The guard clears them however the test ends,
    // also when an ASSERT returns early; otherwise later tests would get these widths for their
    // own roads.
    struct Unset {
        ~Unset()
        {
            kvon::RoadSideGradings::SetSideWidthProvider(nullptr);
            kvon::RoadSideGradings::SetSideWidthOverProvider(nullptr);
        }
    } unset;
    kvon::RoadSideGradings::SetSideWidthProvider([](const kvon::Database&, const ClassFeatureID&, double& l, double& r) {
        l = 4.0;
        r = 9.0;
        return true;
    });
    // The widths over a range already hold the lanes: 5.5 to the right before station 100, and 9 =
    // 5.5 + 3.5 from there on. If the zone's second lane were added again, station 150 would
    // answer 12.5.
    kvon::RoadSideGradings::SetSideWidthOverProvider(
        [](const kvon::Database&, const ClassFeatureID&, double start, double, double& l, double& r) {
            l = 4.0;
            r = start < 100.0 ? 5.5 : 9.0;
            return true;
        });
    // Both stations lie clear of a taper, and the range has no length, so the answer is the width
    // at that one station.
    for (const auto& [station, right] : {std::pair<double, double>{50.0, 5.5}, {150.0, 9.0}}) {
        double left = -1, r = -1;
        ASSERT_TRUE(road->getRoadWidths(station, station, left, r));
        EXPECT_NEAR(left, 4.0, 1e-9) << station;
        EXPECT_NEAR(r, right, 1e-9) << station;
    }
}

// A road 7 m wide by its row (no Width or Lanes: one lane each way, 3.5 m
// each): its lane zones widen each side by a lane width a lane, tapering
// over 7.5 m inside the narrower zone (at most half of it), as the road
// model and the width solver answer.
TEST_F(RoadZones, LaneZonesWidenTheirSideOfTheRoadOverTheirStations)
{
    const auto road = model(drawRoad(plain, -1));
    ASSERT_TRUE(road && road->zoneEditor());
    const auto editor = road->zoneEditor();
    const std::wstring& backward = kvon::Road::_LanesBackward();
    int64_t index = -1;
    // Forward: 1 | 2 from 100 | 1 from 250 | 2 over 300 to 304 | 1 from 304 | 2 from 308.
    ASSERT_TRUE(editor->splitZone(forward(), 100, Dom(2), index));
    ASSERT_TRUE(editor->splitZone(forward(), 250, Dom(1), index));
    ASSERT_TRUE(editor->splitZone(forward(), 300, Dom(2), index));
    ASSERT_TRUE(editor->splitZone(forward(), 304, Dom(1), index));
    ASSERT_TRUE(editor->splitZone(forward(), 308, Dom(2), index));
    // Backward: none from 0 to 50, then 3.
    ASSERT_TRUE(editor->splitZone(backward, 50, Dom(3), index));
    // Set after the split, so that it empties only 0-50. The split gave its 3 lanes to the part
    // from 50 on.
    ASSERT_TRUE(editor->setZoneValue(backward, 0, Dom(0)));

    // Made after the splits and used again after the later edit; the 7.0 is the road's full width
    // by its row, 3.5 on each side.
    const kvon::RoadWidthSolver solver(road, 7.0);
    // Widths are 3.5 a lane, straight between the ends of a taper. At 45 the left side is 2.5 into
    // its taper from 42.5 to 50, from 0 to 10.5: 10.5 * 2.5 / 7.5 = 3.5.
    const struct {
        double station, left, right;
    } cases[] = {
        {20, 0.0, 3.5},                       // no lane backward: the left side is gone
        {45, 3.5, 3.5},                       // the taper lies in the narrower zone, before the wider
        {50, 10.5, 3.5},                      // three lanes backward from its start on
        {92.5, 10.5, 3.5},                    // the forward taper starts 7.5 before the zone
        {95, 10.5, 3.5 + 3.5 * 2.5 / 7.5},
        {100, 10.5, 7.0},
        {175, 10.5, 7.0},
        {250, 10.5, 7.0},                     // narrowing: the taper lies after the zone
        {253.75, 10.5, 5.25},
        {257.5, 10.5, 3.5},
        {302, 10.5, 7.0},
        {305, 10.5, 3.5 + 3.5 / 2},           // 4 m between wider zones: 2 m tapers each way
        {306, 10.5, 3.5},
        {380, 10.5, 7.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "station " << c.station);
        double left = -1, right = -1;
        ASSERT_TRUE(road->getRoadWidths(c.station, c.station, left, right));
        EXPECT_NEAR(left, c.left, 1e-9);
        EXPECT_NEAR(right, c.right, 1e-9);
        double w1 = 0, w2 = 0;
        ASSERT_TRUE(solver.getRoadWidths(c.station, w1, w2));
        // The solver gives offsets with the left side negative, while the model gives both sides
        // as positive widths.
        EXPECT_NEAR(w1, -c.left, 1e-9);
        EXPECT_NEAR(w2, c.right, 1e-9);
    }
    // Over a range: the widest of it.
    double left = 0, right = 0;
    // The left side is at its widest from 50 on; the right still has one lane, since its first
    // taper starts at 92.5.
    ASSERT_TRUE(road->getRoadWidths(0, 90, left, right));
    EXPECT_NEAR(left, 10.5, 1e-9);
    EXPECT_NEAR(right, 3.5, 1e-9);
    // The widest point is the range's start, 255, still 2.5 short of the end of the narrowing
    // taper at 257.5. The range stops at 290, before the taper towards the zone at 300 begins at
    // 292.5.
    ASSERT_TRUE(solver.getRoadWidths(255, 290, left, right));
    EXPECT_NEAR(right, 3.5 + 3.5 * 2.5 / 7.5, 1e-9);
    EXPECT_FALSE(road->getRoadWidths(0, 401, left, right)) << "beyond the road";

    // Edited after the solver answered: it answers for the zones as they
    // are now, as a solver made anew does.
    ASSERT_TRUE(editor->setZoneValue(forward(), 1, Dom(3)));
    const kvon::RoadWidthSolver fresh(road, 7.0);
    // Stations both inside and away from the edited zone, so a width kept from before the edit
    // would differ from the fresh solver's.
    for (double station : {20.0, 95.0, 175.0, 253.75, 305.0}) {
        SCOPED_TRACE(testing::Message() << "after the edit, station " << station);
        double w1 = 0, w2 = 0, f1 = 0, f2 = 0;
        ASSERT_TRUE(solver.getRoadWidths(station, w1, w2));
        ASSERT_TRUE(fresh.getRoadWidths(station, f1, f2));
        EXPECT_DOUBLE_EQ(w1, f1);
        EXPECT_DOUBLE_EQ(w2, f2);
    }
    double w1 = 0, w2 = 0;
    ASSERT_TRUE(solver.getRoadWidths(175, w1, w2));
    EXPECT_NEAR(w2, 3.5 * 3, 1e-9) << "three lanes forward from 100";
}

// The arms of a junction on a design road are as wide as the road where
// they meet it: a zone of three lanes forward over the crossing makes its
// arms there reach 3.5 + 7 m to that side (an arm is centred).
TEST_F(RoadZones, AJunctionsArmsOnADesignRoadAreAsWideAsItsLanesThere)
{
    const ClassFeatureID definition = drawRoad(plain, -1);
    auto road = model(definition);
    ASSERT_TRUE(road && road->zoneEditor());
    int64_t index = -1;
    // The three lanes run from 150 to the end, so the crossing at 200 is well past the taper,
    // which ends at 150.
    ASSERT_TRUE(road->zoneEditor()->splitZone(forward(), 150, Dom(3), index));
    // The zone has to be stored before the topology update below works on the database.
    ASSERT_TRUE(road->getFeatureUpdate()->commit());

    // A plain road across it at station 200.
    kvon::GeometryBuffer across(2, kvon::GeometryBuffer::Dim_XY, false);
    // These coordinates are absolute, unlike those of the draw tool. The line meets the design
    // road at (1200, 2000), inside both roads, so each gives two arms.
    across.SetGeometryType(kvon::GeometryBuffer::GT_LineString);
    across.AddPoint(true, Vec3d(1200, 1900, 0));
    across.AddPoint(false, Vec3d(1200, 2100, 0));
    kvon::DatabaseTable table(db.get(), plain);
    table.clearPending();
    // Written straight as a row, without the draw tool that gives a road its definition.
    table.setGeometryBuffer(across);
    const ClassFeatureID crossing(plain, table.insert());
    ASSERT_GT(crossing.featureID, 0);

    kvon::RoadTopology::Register();
    // Takes the topology handling away again however the test ends, so that other tests run
    // without it.
    struct Unregister {
        ~Unregister() { kvon::RoadTopology::Unregister(); }
    } unregister;
    const auto updater = kvon::ITopologyUpdater::Create(db.get(), {});
    ASSERT_TRUE(updater);
    updater->addFeature(crossing);
    updater->update();
    // The test creates no intersection class, so the one found here comes from the update.
    const auto classes = db->GetClassIDs(kvon::ClassType_Intersection);
    ASSERT_EQ(classes.size(), 1u);
    kvon::DatabaseTable junctions(db.get(), classes.front());
    ASSERT_TRUE(junctions.querySequential());
    ASSERT_TRUE(junctions.readNext());
    const QJsonArray arms =
        QJsonDocument::fromJson(
            QString::fromStdWString(junctions.get(kvon::IntersectionModel::_JunctionData()).AsString()).toUtf8())
            .object()
            .value("arms")
            .toArray();
    // Text that doesn't parse gives an empty array, so bad junction data fails here and the loop
    // below can't pass by having nothing to check.
    ASSERT_EQ(arms.size(), 4);
    for (const QJsonValue& arm : arms) {
        // Both roads are rows of the same class, so the feature ID, the second entry of "road",
        // tells their arms apart.
        const bool onCrossing = arm.toObject().value("road").toArray().at(1).toInt() == crossing.featureID;
        // An arm has one half width for both sides, so the wider side decides: three lanes
        // forward, 10.5, against one backward, 3.5. The plain road has 3.5 on each side.
        EXPECT_NEAR(arm.toObject().value("halfWidth").toDouble(), onCrossing ? 3.5 : 10.5, 1e-9);
    }
}

// Two lanes forward over 100 to 200 and a bridge over 150 to 250: the
// road's widths over the bridge are the deck's (its layout reads them), and
// after it the right side narrows from the deck's 7 m to 3.5 m over 7.5 m,
// as the road model and the width solver answer.
TEST_F(RoadZones, AfterABridgeTheLanesTaperFromTheDecksWidth)
{
    const ClassFeatureID definition = drawRoad(plain, -1);
    const auto road = model(definition);
    ASSERT_TRUE(road && road->zoneEditor());
    int64_t index = -1;
    ASSERT_TRUE(road->zoneEditor()->splitZone(forward(), 100, Dom(2), index));
    // The second lane ends at 200, in the middle of the bridge. Without the bridge the right side
    // would narrow from 200 to 207.5; with it the 7 m holds to 250 and the taper starts there.
    ASSERT_TRUE(road->zoneEditor()->splitZone(forward(), 200, Dom(1), index));
    QString error;
    const kvon::ClassID bridges = db->AddClass(L"Bridge", kvon::ClassType_Bridge,
                                               {{L"HostRoadClass", fdo::DataType_Int64},
                                                {L"HostRoadID", fdo::DataType_Int64},
                                                {L"StartStation", fdo::DataType_Double},
                                                {L"EndStation", fdo::DataType_Double}},
                                               &error);
    ASSERT_GE(bridges, 0) << error.toStdString();
    kvon::CityObject bridge(db.get(), bridges);
    kvon::GeometryBuffer deck(2, kvon::GeometryBuffer::Dim_XY, false);
    deck.SetGeometryType(kvon::GeometryBuffer::GT_LineString);
    // Stations 150 to 250 of the road, the same range as the columns set below.
    deck.MoveTo(1150, 2000, 0);
    deck.LineTo(1250, 2000, 0);
    bridge.setGeometryBuffer(deck);
    // The host is the road's definition, the same ID that the model is loaded by.
    bridge.set(L"HostRoadClass", fdo::Value(int64_t(definition.classID)));
    bridge.set(L"HostRoadID", fdo::Value(definition.featureID));
    bridge.set(L"StartStation", fdo::Value(150.0));
    bridge.set(L"EndStation", fdo::Value(250.0));
    ASSERT_GE(bridge.insert(), 0);

    const kvon::RoadWidthSolver solver(road, 7.0);
    const struct {
        double station, right;
    } cases[] = {{140, 7.0}, {250, 7.0}, {253.75, 5.25}, {256, 3.5 + 3.5 * 1.5 / 7.5}, {260, 3.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "station " << c.station);
        double left = -1, right = -1;
        ASSERT_TRUE(road->getRoadWidths(c.station, c.station, left, right));
        EXPECT_NEAR(left, 3.5, 1e-9);
        EXPECT_NEAR(right, c.right, 1e-9);
        double w1 = 0, w2 = 0;
        ASSERT_TRUE(solver.getRoadWidths(c.station, w1, w2));
        EXPECT_NEAR(w2, c.right, 1e-9);
    }
    double left = 0, right = 0;
    // 3.5 to the left and 7 to the right, although from 200 on the lane zone alone would give 3.5
    // to the right.
    ASSERT_TRUE(road->getRoadWidths(150, 250, left, right));
    EXPECT_NEAR(left + right, 10.5, 1e-9) << "the deck laid out from them stays as wide";
}

} // namespace roadzonestest
