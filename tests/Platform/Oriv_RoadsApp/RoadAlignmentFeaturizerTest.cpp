// The road draw tools' featurizers on a real model file: a component road
// is born with one zone of its assembly, a ramp with the profile of its
// station-elevation map.

#include "ComponentRoadTestSupport.h"

#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Road.h>
#include <Oriv_DesignGeometryCore/DrawToolController.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_RoadsApp/RampFeaturizer.h>
#include <Oriv_RoadsApp/RoadAlignmentFeaturizer.h>

#include <QTemporaryDir>

#include <cmath>
#include <tuple>

namespace {

using kvon::Dom;
using kvon::DesignGeometry::DrawToolController;

// Fixture that gives a test its own model file with one road class. A test configures a
// featurizer, has draw() commit it, then checks what stored() and roadStyle() read back from the
// database, so the assertions cover what was written and not what the controller held in memory.
class RoadAlignmentFeaturizerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so tests may use db and road
        // without checking them again.
        ASSERT_TRUE(dir.isValid());
        QString error;
        db = kvon::Database::Create(dir.filePath(QStringLiteral("Roads.sqlite")).toStdWString(), L"EPSG:32633",
                                    &error);
        ASSERT_TRUE(db) << error.toStdString();
        // The style, function and speed columns have to exist here because the tests read them
        // back from the road's row. AddClass reports failure as a negative id, hence the check for
        // at least 0.
        road = db->AddClass(L"Road", kvon::ClassType_Road,
                            {{kvon::CityObject::_ParentGuid(), fdo::DataType_String},
                             {kvon::CityObject::_ParentTable(), fdo::DataType_String},
                            {kvon::CityFeature::_ManualStyle(), fdo::DataType_String},
                            {kvon::Road::_Function(), fdo::DataType_String},
                            {kvon::Road::_MaxSpeed(), fdo::DataType_Double}},
                            &error);
        ASSERT_GE(road, 0) << error.toStdString();
    }

    // A 300 m road east from (500000, 4000000, 20), committed through the featurizer.
    kvon::ClassFeatureID draw(std::unique_ptr<kvon::RoadAlignmentFeaturizer> featurizer, double length = 300.0)
    {
        // The controller takes the featurizer over, so style, function, speed or elevation map
        // must be set on it before draw() is called.
        DrawToolController controller(std::move(featurizer));
        EXPECT_TRUE(controller.initialize({kvon::Vec3d(500000.0, 4000000.0, 20.0), kvon::Vec3d(0, 0, -1)}, road));
        // Points are added relative to the start: (300, 0, 0) ends the road 300 m east of x =
        // 500000. The checks here are EXPECT because ASSERT cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(controller.addPoint(kvon::Vec3d(length, 0.0, 0.0)));
        const kvon::ClassFeatureID id = controller.commitDesignGeometry();
        EXPECT_TRUE(id.isValid());
        EXPECT_TRUE(db->CommitChanges("New road", 0));
        return id;
    }
    // Reads the definition back through a fresh featurizer. Pass row to also get the definition's
    // row, which is the key the component road store loads by; it is not the road's feature id.
    std::shared_ptr<kvon::DesignGeometryDef> stored(const kvon::ClassFeatureID& id, int64_t* row = nullptr)
    {
        kvon::DesignGeometryFeaturizerBase reader(db.get());
        EXPECT_TRUE(reader.initializeDesignGeometry(id));
        if (row)
            *row = reader.definitionRow();
        return reader.designGeometry();
    }
    // A null style comes back as an empty string, so callers can't tell an unset style from an
    // empty one. The value is taken before endQuery() ends the query it came from.
    std::wstring roadStyle(const kvon::ClassFeatureID& id)
    {
        kvon::CityObject row(db.get(), road);
        EXPECT_TRUE(row.queryID(id.featureID));
        const fdo::Value style = row.get(kvon::CityFeature::_ManualStyle());
        row.endQuery();
        return style.IsNull() ? std::wstring() : style.AsString();
    }

    // Declared before db so that it is destroyed after it: members go in reverse order, and the
    // database is released before its folder is deleted.
    QTemporaryDir dir;
    std::unique_ptr<kvon::Database> db;
    kvon::ClassID road = -1;
};

TEST_F(RoadAlignmentFeaturizerTest, AComponentRoadIsStoredWithOneZoneOfItsAssemblyAndAPlainRoadWithNone)
{
    Dom style;
    ASSERT_TRUE(kvon::DomReaderJson::FromFilename(componentroadtest::shippedStyle(L"Component/Two Lane Rural"), style));
    auto featurizer = std::make_unique<kvon::RoadAlignmentFeaturizer>(db.get());
    featurizer->setOverrideStyle(L"{instanced}");
    // The assembly is handed over as the references embedded in the shipped style; the plain road
    // below gets none, and that is the difference the zone checks rest on.
    featurizer->setAssemblyReferences(style["EmbeddedData"]["references"]);
    const kvon::ClassFeatureID component = draw(std::move(featurizer));
    const kvon::ClassFeatureID plain = draw(std::make_unique<kvon::RoadAlignmentFeaturizer>(db.get()));

    int64_t row = -1;
    stored(component, &row);
    kvon::ComponentModel::ComponentRoadModel model;
    ASSERT_TRUE(kvon::ComponentModel::ComponentRoadStore::load(db.get(), row, Dom(), model));
    // One zone spanning the whole road, from 0 to draw()'s default length of 300.
    ASSERT_EQ(model.zones().size(), 1u);
    EXPECT_DOUBLE_EQ(model.zones().front().start, 0.0);
    EXPECT_NEAR(model.zones().front().end, 300.0, 1e-9);
    EXPECT_EQ(componentroadtest::describe(model.zones().front().references), "Lane<,Shoulder<,Lane>,Shoulder>");

    stored(plain, &row);
    kvon::ComponentModel::ComponentRoadModel none;
    // For a road without an assembly, load() returning false is the expected result, not an error.
    EXPECT_FALSE(kvon::ComponentModel::ComponentRoadStore::load(db.get(), row, Dom(), none));

    // The road row is drawn in its tool's style; without one it keeps none.
    EXPECT_EQ(roadStyle(component), L"{instanced}");
    EXPECT_EQ(roadStyle(plain), L"");
    auto styled = std::make_unique<kvon::RoadAlignmentFeaturizer>(db.get());
    styled->setOverrideStyle(L"Default/Street");
    EXPECT_EQ(roadStyle(draw(std::move(styled))), L"Default/Street");

    // The function and speed chosen for it are the road's class; a road
    // drawn without them keeps none.
    auto classed = std::make_unique<kvon::RoadAlignmentFeaturizer>(db.get());
    classed->setFunction(L"Collector");
    classed->setDefaultDesignSpeed(60.0);
    const kvon::ClassFeatureID collector = draw(std::move(classed));
    // The plain road serves as the control: its null columns are mapped to "" and 0.0 below, so
    // one comparison fits both rows.
    for (const auto& [id, function, speed] :
         {std::tuple(collector, L"Collector", 60.0), std::tuple(plain, L"", 0.0)}) {
        kvon::CityObject row(db.get(), road);
        ASSERT_TRUE(row.queryID(id.featureID));
        const fdo::Value f = row.get(kvon::Road::_Function()), v = row.get(kvon::Road::_MaxSpeed());
        EXPECT_EQ(f.IsNull() ? std::wstring() : f.AsString(), function);
        EXPECT_DOUBLE_EQ(v.IsNull() ? 0.0 : v.AsReal(), speed);
        row.endQuery();
    }
}

TEST_F(RoadAlignmentFeaturizerTest, ARampsStationElevationsBecomeItsProfileAboveTheReferencePoint)
{
    // The map goes from station to height above the reference point, which draw() puts at 20. The
    // entry {20, 2} therefore becomes a PVI at station 20 with elevation 22.
    struct Case {
        const char* name;
        std::map<double, double> map;
        std::vector<std::pair<double, double>> pvis; // station, model elevation
    } cases[] = {
        {"tied at both ends", {{0, 1}, {20, 2}, {280, 3}, {300, 4}}, {{0, 21}, {20, 22}, {280, 23}, {300, 24}}},
        {"free end", {{0, 1}, {20, 2}, {300, 5}}, {{0, 21}, {20, 22}, {300, 25}}},
        {"empty map keeps the drawn road flat", {}, {}},
        {"a single entry is no profile", {{0, 1}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto featurizer = std::make_unique<kvon::RampFeaturizer>(db.get());
        featurizer->setStationElevationMap(c.map);
        const auto geometry = stored(draw(std::move(featurizer)));
        ASSERT_TRUE(geometry);
        const auto& profile = geometry->getConstraintManager()->vertical();
        // Fatal, since the loop below indexes the profile by the expected count. Where no profile
        // is expected the count is 0 and the loop doesn't run.
        ASSERT_EQ(profile.getPVICount(), c.pvis.size());
        for (size_t i = 0; i < c.pvis.size(); ++i) {
            EXPECT_NEAR(profile.pvi(i).station, c.pvis[i].first, 1e-9);
            EXPECT_NEAR(profile.pvi(i).elevation, c.pvis[i].second, 1e-9);
        }
    }
}

// A new road drawn over a hill starts with a profile on that ground: PVIs at
// both ends and where the ground bends, each on the ground, the ground
// nowhere more than half a metre off it, and the stored outline on the
// profile. The profile's heights are model heights, so the reference point
// goes to height 0. Without ground, or on a road that had none, nothing is
// made up.
TEST_F(RoadAlignmentFeaturizerTest, ANewRoadStartsWithAProfileOnTheGroundItWasDrawnOver)
{
    const kvon::Vec3d origin(500000.0, 4000000.0, 20.0);
    // Takes model coordinates. Along the first leg the ground starts at 30, crests at 38 after
    // about 63 m and dips to 22 after about 188 m; along the second it climbs evenly by 1.5 over
    // 150 m. The crest and dip are what force PVIs between the ends.
    const auto hill = [&](double x, double y, double& z) {
        z = 30.0 + 8.0 * std::sin((x - origin.x) / 40.0) + 0.01 * (y - origin.y);
        return true;
    };
    // Draws an L of 200 m east and 150 m north, so the profile also has to follow the ground round
    // a corner. A null function stands for no ground.
    const auto drawOver = [&](kvon::DesignGeometryFeaturizerBase::GroundElevation ground) {
        auto featurizer = std::make_unique<kvon::RoadAlignmentFeaturizer>(db.get());
        featurizer->setGroundElevation(std::move(ground));
        DrawToolController controller(std::move(featurizer));
        EXPECT_TRUE(controller.initialize({origin, kvon::Vec3d(0, 0, -1)}, road));
        EXPECT_TRUE(controller.addPoint(kvon::Vec3d(200.0, 0.0, 0.0)));
        EXPECT_TRUE(controller.addPoint(kvon::Vec3d(200.0, 150.0, 0.0)));
        const kvon::ClassFeatureID id = controller.commitDesignGeometry();
        EXPECT_TRUE(id.isValid());
        return id;
    };

    const kvon::ClassFeatureID id = drawOver(hill);
    const auto geometry = stored(id);
    ASSERT_TRUE(geometry);
    const auto manager = geometry->getConstraintManager();
    const kvon::DesignGeom::VProfile& profile = manager->vertical();
    const kvon::DesignGeom::HAlignment& h = manager->horizontal();
    ASSERT_GE(profile.getPVICount(), 3u) << "the ground bends: more than the two ends";
    EXPECT_NEAR(profile.pvi(0).station, h.startStation(), 1e-6);
    EXPECT_NEAR(profile.pvi(profile.getPVICount() - 1).station, h.endStation(), 1e-6);
    EXPECT_EQ(geometry->getReferencePoint().z, 0.0);
    const kvon::Vec3d reference = geometry->getReferencePoint();
    // The alignment is stored relative to the reference point, so its x and y are added before
    // asking the hill, which expects model coordinates.
    auto groundAt = [&](double station) {
        kvon::Vec2d p;
        EXPECT_TRUE(h.pointAt(station, p));
        double z = 0.0;
        hill(reference.x + p.x, reference.y + p.y, z);
        return z;
    };
    // At the PVIs the profile must match the ground almost exactly; the half metre of slack in the
    // next loop is for the stretches between them.
    for (std::size_t i = 0; i < profile.getPVICount(); ++i)
        EXPECT_NEAR(profile.pvi(i).elevation, groundAt(profile.pvi(i).station), 1e-6) << "PVI " << i;
    for (double station = h.startStation(); station <= h.endStation(); station += 10.0) {
        double elevation = 0.0;
        ASSERT_TRUE(profile.elevationAt(station, elevation));
        EXPECT_NEAR(elevation, groundAt(station), 0.5 + 1e-6) << "at " << station;
    }
    kvon::CityObject row(db.get(), road);
    ASSERT_TRUE(row.queryID(id.featureID));
    kvon::GeometryBuffer outline;
    ASSERT_TRUE(row.getGeometryBuffer(outline));
    row.endQuery();
    ASSERT_GT(outline.point_count(), 2u);
    // Every fifth outline point is put back on the alignment to find its station, then compared
    // with the profile there. The point is made relative to the reference first, as
    // getStationAtPoint works in the alignment's coordinates.
    for (size_t i = 0; i < outline.point_count(); i += 5) {
        const kvon::Vec3d p = outline.GetPoint(i);
        double station = 0.0, elevation = 0.0;
        ASSERT_TRUE(manager->getStationAtPoint(kvon::Vec3d(p.x - reference.x, p.y - reference.y, 0), station));
        ASSERT_TRUE(profile.elevationAt(station, elevation));
        EXPECT_NEAR(p.z, elevation, 1e-3) << "outline point " << i;
    }

    // No ground under the drawing: no profile, the reference height kept.
    const auto flat = stored(drawOver(nullptr));
    ASSERT_TRUE(flat);
    EXPECT_FALSE(flat->getConstraintManager()->hasProfile());
    EXPECT_EQ(flat->getReferencePoint().z, origin.z);

    // Drawing on from the end of a road without a profile gives it none.
    const kvon::ClassFeatureID old = drawOver(nullptr);
    auto featurizer = std::make_unique<kvon::RoadAlignmentFeaturizer>(db.get());
    // The hill is offered on purpose: the road must stay without a profile although ground is
    // available, because it had none when drawing resumed.
    featurizer->setGroundElevation(hill);
    DrawToolController continued(std::move(featurizer));
    ASSERT_TRUE(continued.initialize(old));
    // Still measured from the road's reference point: the old end is at (200, 150), so this adds
    // 60 m to the east.
    ASSERT_TRUE(continued.addPoint(kvon::Vec3d(260.0, 150.0, 0.0)));
    ASSERT_TRUE(continued.commitDesignGeometry().isValid());
    EXPECT_FALSE(stored(old)->getConstraintManager()->hasProfile());
}

TEST_F(RoadAlignmentFeaturizerTest, TheRampsTotalLengthIsItsPlanLength)
{
    kvon::RampFeaturizer featurizer(db.get());
    // Before a design geometry is initialized the length is 0, so it can be asked for at any time.
    EXPECT_DOUBLE_EQ(featurizer.getTotalLength(), 0.0);
    ASSERT_TRUE(featurizer.initializeDesignGeometry(kvon::Vec3d(0, 0, 0)));
    featurizer.designGeometry()->getConstraintManager()->horizontal() =
        kvon::DesignGeom::HAlignment({kvon::Vec2d(0, 0), kvon::Vec2d(30, 40), kvon::Vec2d(30, 100)});
    // The legs are 50 m (30 across, 40 up) and 60 m, 110 m together.
    EXPECT_NEAR(featurizer.getTotalLength(), 110.0, 1e-6);
}

} // namespace
