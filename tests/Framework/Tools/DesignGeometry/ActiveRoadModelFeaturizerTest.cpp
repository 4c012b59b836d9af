// The road featurizer over the active document's interaction context: an
// existing design road drawn into the sample model is reached through it
// (and forgotten when the context drops it); a new road starts only when
// the context makes one, from the featurizer's settings.

#include "Framework/Views/ViewTestSupport.h"
#include "ShippedStandardsFolder.h"

#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/Tools/DrawTools/DesignGeometry/ActiveRoadModelFeaturizer.h>

#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/Road.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryDef.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/DrawToolController.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelCore/RoadCreationContext.h>
#include <Oriv_TransportationModel/ConstraintUtils.h>
#include <Oriv_TransportationModel/DesignRoadModel.h>

#include <gtest/gtest.h>


#include <algorithm>

namespace armftest {

using kvon::ActiveRoadModelFeaturizer;
using kvon::ClassFeatureID;
using kvon::Vec3d;

// A road the model core made but did not store yet.
class ArmfNewRoad : public kvon::ModelCore::IRoadModel {
public:
    // The feature ID of -1 means the road has no database row yet. The start tests at the end rely
    // on this: such a road must not show up among the featurizer's own assets.
    ArmfNewRoad(short classID) : IRoadModel(ClassFeatureID(classID, -1), 205, L"{new}", kvon::BBox2d(), 0) {}
    std::shared_ptr<kvon::ModelCore::IZoneReader> zoneReader() const override { return nullptr; }
    bool isGeometryOnly() const override { return true; }
    bool isEditable() const override { return true; }
    bool isEditable(bool&, bool&) const override { return true; }
    bool getReferencePoint(Vec3d&) const override { return false; }
};

// Fixture for tests that run the featurizer against a real document and sample model. The
// featurizer finds its road through the document's interaction context, so tests change the road
// by way of that context, the featurizer or the database, and then compare what the three report.
class ActiveRoadModelFeaturizerTest : public viewtest::DocumentViewFixture {
protected:
    void prepareDatabase(kvon::Database& db) override
    {
        QString error;
        // The two parent columns let a road row point back at the definition that shapes it, and
        // the style and function columns receive the values a new road is started with. PlainRoad
        // below lacks the parent columns, which is enough to make a commit refuse it.
        db.AddClass(L"DesignRoad", 205,
                    {{kvon::CityObject::_ParentGuid(), fdo::DataType_String},
                     {kvon::CityObject::_ParentTable(), fdo::DataType_String},
                     {kvon::CityFeature::_ManualStyle(), fdo::DataType_String},
                     {kvon::Road::_Function(), fdo::DataType_String}},
                    &error);
        // A road class whose rows cannot name a definition.
        db.AddClass(L"PlainRoad", 205, {{kvon::Road::_Function(), fdo::DataType_String}}, &error);
    }
    // The creator is set on the shared CacheManager instance, so it would outlive the test that
    // set it. The tests' lambdas capture local variables by reference, and a later call to one of
    // them would write to variables that no longer exist.
    void TearDown() override
    {
        // Tests replace the program's road creator; give it back.
        kvon::DesignRoadModel::RegisterRoadModelFactory();
        DocumentViewFixture::TearDown();
    }

    kvon::Database* db() const { return model->Db(); }
    // Looked up by name so that no test depends on the number the database gave the class. The
    // cast matches the short used in ClassFeatureID and in the class sets a commit fills.
    short roadClass() const { return static_cast<short>(db()->GetClassID(L"DesignRoad")); }
    kvon::AppLayer::InteractionContext* context() const { return doc->GetInteractionContext(); }

    // The query has no filter, so it lists roads from drawRoad as well as those the featurizer
    // stored. Tests that expect exactly one row must account for both.
    std::vector<int64_t> roadRows(const wchar_t* className) const
    {
        kvon::CityObject table(db(), db()->GetClassID(className));
        return table.queryIDs();
    }
    std::vector<int64_t> definitionRows() const
    {
        kvon::ConstrainedDefinition table(db());
        // A definition table that is not valid counts as empty, so a test can ask for the rows
        // before anything was stored as well as after.
        return table.isValid() ? table.queryIDs() : std::vector<int64_t>();
    }
    // Operations come back in recorded order with repeats kept, so comparing with a one-element
    // list also proves that the operation was reported just once. The record outlasts a single
    // call, and drawing a road may add to it; tests therefore clear it after their setup and
    // before the commits they check.
    static std::vector<std::wstring> operationsUsed()
    {
        std::vector<std::wstring> operations;
        for (const kvon::Analytics::Waypoint& w : kvon::Analytics::RecordedWaypoints())
            if (w.name() == L"Pravo.DrawToolUsed")
                for (const auto& attribute : w.attributes())
                    if (attribute.first == L"Pravo.Operation")
                        operations.push_back(std::get<std::wstring>(attribute.second));
        return operations;
    }
    // Holds the returned ID and the three output arguments of one commit, so a test can keep the
    // results of two commits side by side.
    struct CommitResult {
        ClassFeatureID id;
        std::set<short> classes;
        kvon::BBox2d extents;
        std::map<short, std::vector<kvon::BBox2d>> perClass;
    };
    CommitResult commit(ActiveRoadModelFeaturizer& featurizer) const
    {
        // The outputs start empty here, so whatever they hold afterwards came from this commit.
        // The test for commits that store nothing passes stale values instead.
        CommitResult r;
        r.id = featurizer.commitDesignGeometry(db(), r.classes, r.extents, r.perClass, nullptr);
        return r;
    }
    // Replaces the horizontal points of the featurizer's live geometry; the database changes only
    // at the next commit. Points are relative to the geometry's reference point: with a reference
    // of (500100, 5500100), the local point (200, 200) lies at (500300, 5500300). A failed ASSERT
    // returns from this helper only, so the calling test carries on with the failure recorded.
    static void setPlan(ActiveRoadModelFeaturizer& featurizer, const std::vector<kvon::Vec2d>& local)
    {
        auto geometry = std::dynamic_pointer_cast<kvon::DesignGeometryDef>(featurizer.getDesignGeometry());
        ASSERT_TRUE(geometry);
        ASSERT_EQ(geometry->getConstraintManager()->horizontal().setPoints(local), kvon::DesignGeom::StatusCode::Ok);
    }

    // A three-PI design road drawn and stored as the draw tool stores it.
    ClassFeatureID drawRoad(ClassFeatureID& definition)
    {
        // The base featurizer is used on purpose: the road reaches the database without the
        // featurizer under test, so that one meets it as an existing road.
        kvon::DesignGeometry::DrawToolController controller(
            std::make_unique<kvon::DesignGeometryFeaturizerBase>(db()));
        // The first point becomes the reference, and the points added after it are offsets from
        // it. The plan is (0,0), (200,0), (200,200), which covers x 500100 to 500300 and y 5500100
        // to 5500300.
        EXPECT_TRUE(controller.initialize({Vec3d(500100, 5500100, 0), Vec3d()}, roadClass()));
        EXPECT_TRUE(controller.addPoint(Vec3d(200, 0, 0)));
        EXPECT_TRUE(controller.addPoint(Vec3d(200, 200, 0)));
        const ClassFeatureID road = controller.commitDesignGeometry();
        // This commit returns the road's ID, while ActiveRoadModelFeaturizer's commit returns the
        // definition's. The definition is therefore looked up from the road and handed back
        // separately.
        definition = kvon::ConstraintUtils::getConstrainedDefIDFromRoadID(db(), road);
        return road;
    }
};

TEST_F(ActiveRoadModelFeaturizerTest, AnExistingDesignRoadIsReachedUntilTheContextDropsIt)
{
    ASSERT_TRUE(view);
    ClassFeatureID definition;
    const ClassFeatureID road = drawRoad(definition);
    ASSERT_TRUE(road.isValid());
    ASSERT_TRUE(definition.isValid());

    ActiveRoadModelFeaturizer featurizer;
    ASSERT_TRUE(featurizer.initializeDesignGeometry(db(), road));
    ASSERT_TRUE(featurizer.getMyRoadModel());
    EXPECT_FALSE(featurizer.isNewGeometry());
    // The featurizer identifies itself by the definition, not by the road it was opened with, yet
    // its asset class below is the road's. Both features count as its own.
    EXPECT_EQ(featurizer.id(), definition);
    EXPECT_EQ(featurizer.getFeaturizedAssetClassID(), roadClass());
    EXPECT_EQ(featurizer.startState().feature, definition);
    EXPECT_EQ(featurizer.getMyDatabaseAssets(), (std::set<ClassFeatureID>{definition, road}));
    EXPECT_TRUE(featurizer.belongsToMe(road));
    EXPECT_FALSE(featurizer.belongsToMe(ClassFeatureID(road.classID, road.featureID + 1)));
    ASSERT_TRUE(featurizer.getDesignGeometry());
    ASSERT_TRUE(featurizer.getMyHorizInfo());

    // Defaults along the road; off it the caller's values stay.
    kvon::DesignGeom::CurveValues values;
    // A marker no default would produce, so the check after the failed call can tell an untouched
    // value from one that was overwritten.
    values.radius = -7;
    // The road is only some 400 long, so station 1e6 is far beyond its end. The call must fail
    // without writing to the values.
    EXPECT_FALSE(featurizer.getDefaultHorizontalCurveValues(1e6, kvon::UC_Metric, values, false));
    EXPECT_EQ(values.radius, -7);
    // Stations need not start at 0, so the offset is added to the road's own start station to land
    // on the road.
    EXPECT_TRUE(featurizer.getDefaultHorizontalCurveValues(featurizer.getMyHorizInfo()->getStartStation() + 10,
                                                           kvon::UC_Metric, values, false));
    EXPECT_EQ(values.radius, 100.0);
    EXPECT_EQ(values.spiralLength1, 50.0);
    EXPECT_EQ(values.curveType, 1);

    // A feature of no design road leaves the road it has.
    const ClassFeatureID building(db()->GetClassID(L"Building"), 1);
    // Neither a feature without a design road nor a null database may disturb the current state.
    // The ID check after the two calls shows that a failed start leaves the earlier road in place.
    EXPECT_FALSE(featurizer.initializeDesignGeometry(db(), building));
    EXPECT_FALSE(featurizer.initializeDesignGeometry(nullptr, road));
    EXPECT_EQ(featurizer.id(), definition);

    // Nothing is called on the featurizer itself here. Its answers change because it asks the
    // context for the active road, so each getter must cope with the road vanishing between two
    // calls: it gives null, false, an invalid ID or an empty set.
    context()->deactivateRoadModel(true);
    EXPECT_FALSE(featurizer.getMyRoadModel());
    EXPECT_TRUE(featurizer.isNewGeometry());
    EXPECT_FALSE(featurizer.id().isValid());
    EXPECT_FALSE(featurizer.belongsToMe(road));
    EXPECT_TRUE(featurizer.getMyDatabaseAssets().empty());
    EXPECT_FALSE(featurizer.getDesignGeometry());
    EXPECT_FALSE(featurizer.getProfileManip());
    EXPECT_FALSE(featurizer.getDefaultHorizontalCurveValues(10, kvon::UC_Metric, values, false));
}

TEST_F(ActiveRoadModelFeaturizerTest, ACommitThatStoresNothingResetsItsOutputsAndSaysSo)
{
    ASSERT_TRUE(view);
    ClassFeatureID definition;
    const ClassFeatureID road = drawRoad(definition);
    kvon::Analytics::ClearRecorded();

    // This local lambda hides the fixture's commit helper in order to pass outputs that already
    // hold something: class 42, a valid box and one box per class. A commit that returns early
    // without resetting them would leave these values for its caller to take as results.
    const auto commit = [this](ActiveRoadModelFeaturizer& featurizer, kvon::Database* database) {
        std::set<short> classes{42};
        kvon::BBox2d extents;
        extents.extend(kvon::Vec2d(1, 2));
        std::map<short, std::vector<kvon::BBox2d>> perClass{{42, {extents}}};
        const ClassFeatureID id = featurizer.commitDesignGeometry(database, classes, extents, perClass, nullptr);
        EXPECT_FALSE(extents.isValid());
        EXPECT_TRUE(perClass.empty());
        // Only the stale entry is checked, so the test does not say whether the set holds other
        // classes after a failed commit.
        EXPECT_EQ(classes.count(42), 0u);
        return id;
    };

    ActiveRoadModelFeaturizer none;
    EXPECT_FALSE(commit(none, db()).isValid()); // class -1
    ActiveRoadModelFeaturizer existing;
    ASSERT_TRUE(existing.initializeDesignGeometry(db(), road));
    // The road is a real one here, so the null database alone stops the commit.
    EXPECT_FALSE(commit(existing, nullptr).isValid());
    // A new road of one point stores nothing, and stays new.
    ActiveRoadModelFeaturizer single;
    // No plan is set after this start, so the road has just its starting point when it is
    // committed.
    ASSERT_TRUE(single.initializeDesignGeometry(db(), Vec3d(500000, 5500000, 0), roadClass(), L"", false, nullptr));
    const std::size_t definitionsBefore = definitionRows().size();
    EXPECT_FALSE(commit(single, db()).isValid());
    EXPECT_TRUE(single.isNewGeometry());
    EXPECT_EQ(definitionRows().size(), definitionsBefore);
    // Covers all three refused commits. The record was cleared after drawRoad, so an entry here
    // could only come from a commit that reported an operation without storing anything.
    EXPECT_TRUE(operationsUsed().empty());
}

TEST_F(ActiveRoadModelFeaturizerTest, ANewRoadIsStoredAsADesignRoadAndLaterCommitsUpdateIt)
{
    ASSERT_TRUE(view);
    kvon::Analytics::ClearRecorded();
    const kvon::Dom options = kvon::Dom::FromJson(R"({"Function": "Arterial"})");
    ActiveRoadModelFeaturizer featurizer;
    ASSERT_TRUE(featurizer.initializeDesignGeometry(db(), Vec3d(500100, 5500100, 0), roadClass(), L"Street", false,
                                                    &options));
    ASSERT_TRUE(featurizer.getMyRoadModel());
    EXPECT_TRUE(featurizer.isNewGeometry());
    ASSERT_TRUE(featurizer.getDesignGeometry());
    // The start position becomes the reference point, which is why the plan set next is given in
    // small local numbers.
    EXPECT_EQ(featurizer.getDesignGeometry()->getReferencePoint(), Vec3d(500100, 5500100, 0));
    setPlan(featurizer, {kvon::Vec2d(0, 0), kvon::Vec2d(200, 0), kvon::Vec2d(200, 200)});

    const CommitResult created = commit(featurizer);
    ASSERT_TRUE(created.id.isValid());
    EXPECT_FALSE(featurizer.isNewGeometry());
    EXPECT_EQ(featurizer.id(), created.id);
    const short definitionClass = static_cast<short>(kvon::ConstrainedDefinition::DbClassID(db()));
    EXPECT_EQ(created.id.classID, definitionClass);
    // A first commit writes two rows, one definition and one road, and must name both classes so
    // that callers can refresh both.
    EXPECT_EQ(created.classes, (std::set<short>{definitionClass, roadClass()}));
    ASSERT_TRUE(created.extents.isValid());
    // The extents are in model coordinates: 500100 + 0 gives the smallest x, and 5500100 + 200 the
    // largest y.
    EXPECT_NEAR(created.extents.min.x, 500100, 0.01);
    EXPECT_NEAR(created.extents.max.y, 5500300, 0.01);
    // The boxes per class are filled only when a road is first stored. The later commit in this
    // test updates existing rows and leaves the map empty.
    ASSERT_EQ(created.perClass.count(roadClass()), 1u);
    EXPECT_EQ(created.perClass.at(roadClass()).size(), 1u);
    EXPECT_EQ(operationsUsed(), std::vector<std::wstring>{L"Create"});
    // The stored road stays the context's active one; the cache hands out
    // that very road, so an edit made through the cache shows everywhere.
    ASSERT_TRUE(context()->isActiveRoadModel(created.id));
    // Compares addresses, not contents. Two equal but separate road objects would drift apart as
    // soon as one of them was edited.
    EXPECT_EQ(kvon::ModelCore::CacheManager::Instance()->getFeature(doc->sessionHandler(), created.id).get(),
              static_cast<kvon::ModelCore::IFeature*>(featurizer.getMyRoadModel().get()));

    // One definition naming the road class, one road row under it with the
    // style and function it was started with.
    ASSERT_EQ(definitionRows(), std::vector<int64_t>{created.id.featureID});
    const std::vector<int64_t> roads = roadRows(L"DesignRoad");
    ASSERT_EQ(roads.size(), 1u);
    const ClassFeatureID road(roadClass(), roads.front());
    EXPECT_EQ(kvon::ConstraintUtils::getConstrainedDefIDFromRoadID(db(), road), created.id);
    kvon::CityFeature row(db(), roadClass());
    ASSERT_TRUE(row.queryID(road.featureID));
    EXPECT_EQ(row.get(kvon::CityFeature::_ManualStyle()).AsString(), L"Street");
    EXPECT_EQ(row.get(kvon::Road::_Function()).AsString(), L"Arterial");
    // Ends the read of this row before the second commit below writes to it.
    row.endQuery();
    EXPECT_EQ(featurizer.getMyDatabaseAssets(), (std::set<ClassFeatureID>{created.id, road}));
    EXPECT_TRUE(featurizer.belongsToMe(road));

    // The next commit of the same road updates its two rows.
    setPlan(featurizer, {kvon::Vec2d(0, 0), kvon::Vec2d(300, 0), kvon::Vec2d(300, 300)});
    const CommitResult updated = commit(featurizer);
    EXPECT_EQ(updated.id, created.id);
    EXPECT_TRUE(updated.perClass.empty());
    EXPECT_NEAR(updated.extents.max.y, 5500400, 0.01);
    EXPECT_EQ(definitionRows().size(), 1u);
    // The row IDs are the same as before, so the road was updated in place and not deleted and
    // inserted again. Anything that refers to it by ID stays valid.
    EXPECT_EQ(roadRows(L"DesignRoad"), roads);
    // Loaded afresh from the database, because the featurizer's live geometry would show the new
    // points even if nothing had been written.
    const auto stored = kvon::DesignGeometryFeaturizerBase::LoadDefinition(db(), created.id.featureID);
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->getConstraintManager()->horizontal().vertexCount(), 3u);
    EXPECT_NEAR(stored->getConstraintManager()->horizontal().vertex(2).point.y, 300, 1e-6);
    kvon::CityFeature moved(db(), roadClass());
    ASSERT_TRUE(moved.queryID(road.featureID));
    // The definition keeps local points, while the road row has its extents in model coordinates.
    // Both must follow the edit, hence the expected 300 above and 5500400 here.
    EXPECT_NEAR(moved.getExtent().max.y, 5500400, 0.01);
    moved.endQuery();
}

TEST_F(ActiveRoadModelFeaturizerTest, AnEditedExistingRoadIsWrittenBackAndReportsBothExtents)
{
    ASSERT_TRUE(view);
    ClassFeatureID definition;
    const ClassFeatureID road = drawRoad(definition);
    ASSERT_TRUE(road.isValid());
    kvon::Analytics::ClearRecorded();

    ActiveRoadModelFeaturizer featurizer;
    ASSERT_TRUE(featurizer.initializeDesignGeometry(db(), road));
    // Only the first point moves, from local x 0 to -100. In model coordinates the road now starts
    // at 500100 - 100 = 500000.
    setPlan(featurizer, {kvon::Vec2d(-100, 0), kvon::Vec2d(200, 0), kvon::Vec2d(200, 200)});
    const CommitResult result = commit(featurizer);
    ASSERT_EQ(result.id, definition);
    EXPECT_EQ(result.classes, (std::set<short>{static_cast<short>(definition.classID), roadClass()}));
    EXPECT_TRUE(result.perClass.empty());
    // Before: 500100..500300; now from 500000: the union of both.
    EXPECT_NEAR(result.extents.min.x, 500000, 0.01);
    EXPECT_NEAR(result.extents.max.y, 5500300, 0.01);
    // The same commit call reports Edit for a road that was already stored and Create for a new
    // one.
    EXPECT_EQ(operationsUsed(), std::vector<std::wstring>{L"Edit"});
    const auto stored = kvon::DesignGeometryFeaturizerBase::LoadDefinition(db(), definition.featureID);
    ASSERT_TRUE(stored);
    EXPECT_NEAR(stored->getConstraintManager()->horizontal().vertex(0).point.x, -100, 1e-6);
    EXPECT_EQ(roadRows(L"DesignRoad"), std::vector<int64_t>{road.featureID});
}

// Without a profile an existing road's row follows the ground it is given
// when it is edited (it was stored at the reference height, under rising
// ground). A road made through the road model starts with a profile fitted
// to that ground: its row lies on the profile, within half a metre of the
// ground, and stays on it where the road is drawn past the profile's end.
TEST_F(ActiveRoadModelFeaturizerTest, ARoadWithoutAProfileIsStoredOnTheGroundWhenMadeOrEdited)
{
    ASSERT_TRUE(view);
    // Rising 1 m in 10 eastwards.
    const auto slope = [](double x, double, double& z) {
        z = 40.0 + (x - 500000.0) / 10.0;
        return true;
    };
    const auto onSlope = [this](const ClassFeatureID& road, const char* what) {
        SCOPED_TRACE(what);
        kvon::CityObject row(db(), roadClass());
        kvon::GeometryBuffer stored;
        ASSERT_TRUE(row.queryID(road.featureID) && row.getGeometryBuffer(stored));
        // Makes sure there are points to check; with an empty geometry the loop below would pass
        // without testing anything.
        ASSERT_GE(stored.point_count(), 3u);
        for (size_t i = 0; i < stored.point_count(); ++i) {
            const Vec3d p = stored.GetPoint(i);
            EXPECT_NEAR(p.z, 40.0 + (p.x - 500000.0) / 10.0, 1e-6) << "point " << i << " at x " << p.x;
        }
    };

    ClassFeatureID definition;
    const ClassFeatureID drawn = drawRoad(definition);
    ASSERT_TRUE(drawn.isValid());
    ActiveRoadModelFeaturizer existing;
    // The ground is supplied before the road is opened or started, in this half and the next. A
    // new road needs it early, since its first profile is fitted to it.
    existing.setGroundElevation(slope);
    ASSERT_TRUE(existing.initializeDesignGeometry(db(), drawn));
    setPlan(existing, {kvon::Vec2d(-100, 0), kvon::Vec2d(200, 0), kvon::Vec2d(200, 200)});
    ASSERT_EQ(commit(existing).id, definition);
    onSlope(drawn, "an existing road edited");

    const kvon::Dom options = kvon::Dom::FromJson(R"({"Function": "Local"})");
    ActiveRoadModelFeaturizer made;
    made.setGroundElevation(slope);
    ASSERT_TRUE(made.initializeDesignGeometry(db(), Vec3d(500400, 5500100, 0), roadClass(), L"", false, &options));
    setPlan(made, {kvon::Vec2d(0, 0), kvon::Vec2d(200, 0), kvon::Vec2d(200, 200)});
    ASSERT_TRUE(commit(made).id.isValid());
    // The class now holds two roads. Removing the one drawn earlier leaves the row that the new
    // road's commit stored.
    std::vector<int64_t> rows = roadRows(L"DesignRoad");
    rows.erase(std::remove(rows.begin(), rows.end(), drawn.featureID), rows.end());
    ASSERT_EQ(rows.size(), 1u);
    const ClassFeatureID road(roadClass(), rows.front());
    // Each point of the row at the stored profile's height there, and how
    // far that is from the slope.
    const auto onProfile = [this](const ClassFeatureID& row, int64_t definitionRow, double offGround, const char* what) {
        SCOPED_TRACE(what);
        const auto geometry = kvon::DesignGeometryFeaturizerBase::LoadDefinition(db(), definitionRow);
        ASSERT_TRUE(geometry);
        const auto manager = geometry->getConstraintManager();
        ASSERT_TRUE(manager->hasProfile());
        // The loop compares row heights directly with profile elevations, which works only while
        // the reference point adds no height of its own.
        EXPECT_EQ(geometry->getReferencePoint().z, 0.0) << "profile heights are model heights";
        kvon::CityObject rowOf(db(), roadClass());
        kvon::GeometryBuffer stored;
        ASSERT_TRUE(rowOf.queryID(row.featureID) && rowOf.getGeometryBuffer(stored));
        const Vec3d reference = geometry->getReferencePoint();
        for (size_t i = 0; i < stored.point_count(); ++i) {
            const Vec3d p = stored.GetPoint(i);
            double station = 0.0, elevation = 0.0;
            // Row points are in model coordinates and the constraint manager works in local ones,
            // so the reference is subtracted before the station is looked up.
            ASSERT_TRUE(manager->getStationAtPoint(Vec3d(p.x - reference.x, p.y - reference.y, 0), station));
            ASSERT_TRUE(manager->getElevationAtStation(station, elevation)) << "point " << i << " beyond the profile";
            EXPECT_NEAR(p.z, elevation, 1e-3) << "point " << i;
            EXPECT_NEAR(p.z, 40.0 + (p.x - 500000.0) / 10.0, offGround + 1e-6) << "point " << i << " at x " << p.x;
        }
    };
    // After a commit the featurizer's ID is the definition's, so its feature ID can be used to
    // load the definition.
    const int64_t madeDefinition = made.id().featureID;
    onProfile(road, madeDefinition, 0.5, "a new road");
    // Drawn on past the profile's end: the new end has a PVI on the ground.
    setPlan(made, {kvon::Vec2d(0, 0), kvon::Vec2d(200, 0), kvon::Vec2d(200, 300)});
    ASSERT_TRUE(commit(made).id.isValid());
    onProfile(road, madeDefinition, 0.5, "the new road drawn on");
}

// A new road with no speed given (|speed| <= 0.1) takes its function's
// default speed from the model's road design standards (one lane each way
// when no function is given or the standards do not list it).
TEST_F(ActiveRoadModelFeaturizerTest, ANewRoadWithoutASpeedTakesItsFunctionsSpeedFromTheModelsStandards)
{
    ASSERT_TRUE(view);
    const dgstandards::ShippedStandardsFolder standardsFolder;
    ASSERT_TRUE(standardsFolder.ready());

    struct Case {
        const wchar_t* standards;
        const char* options;
        double speed;
    };
    // The limit applies to the absolute value: 0.05 and -0.1 count as no speed and give the
    // defaults 70 and 110, while 0.2 is kept as typed. A missing function and an unlisted one both
    // end at 50, and the lane count in the options does not change that. Standards that cannot be
    // found give 0. So does a name with a path in it, although its last part alone is found in the
    // rows above.
    const Case cases[] = {
        {L"AASHTO_Metric_2011", R"({"Function": "Collector", "MaxSpeed": 0.05})", 70.0},
        {L"AASHTO_Metric_2011", R"({"Function": "Collector", "MaxSpeed": 0.2})", 0.2},
        {L"AASHTO_Metric_2011", R"({"Function": "Freeway", "MaxSpeed": -0.1})", 110.0},
        {L"AASHTO_Metric_2011", R"({"Lanes": 6})", 50.0},
        {L"AASHTO_Metric_2011", R"({"Function": "Boulevard"})", 50.0},
        {L"AASHTO_Imperial_2011", R"({"Function": "Arterial"})", 55.0},
        {L"NoSuchStandards", R"({"Function": "Arterial"})", 0.0},
        {L"../Standards/AASHTO_Metric_2011", R"({"Function": "Arterial"})", 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << QString::fromWCharArray(c.standards).toStdString() << " " << c.options);
        // Set before the start, because the default speed is worked out while the road is being
        // started.
        model->setDesignStandards(0, c.standards);
        kvon::ModelCore::RoadCreationContext seen;
        kvon::ModelCore::CacheManager::Instance()->setFeatureCreator(
            [&](kvon::Database*, int64_t, kvon::ModelCore::RoadCreationContext* ctx) {
                // The creator is the one place where the finished settings can be seen. They are
                // copied so that they can be checked after the start has returned.
                seen = *ctx;
                return std::make_shared<ArmfNewRoad>(roadClass());
            });
        const kvon::Dom options = kvon::Dom::FromJson(c.options);
        ActiveRoadModelFeaturizer road;
        ASSERT_TRUE(road.initializeDesignGeometry(db(), Vec3d(), roadClass(), L"Street", false, &options));
        // The standards name is passed on unchanged even when no such standards exist; only the
        // speed shows that the lookup failed.
        EXPECT_EQ(seen.designStandards, c.standards);
        EXPECT_DOUBLE_EQ(seen.designSpeed, c.speed);
    }
}

TEST_F(ActiveRoadModelFeaturizerTest, ANewRoadOfAClassWithoutParentColumnsWritesNothing)
{
    ASSERT_TRUE(view);
    kvon::Analytics::ClearRecorded();
    ActiveRoadModelFeaturizer featurizer;
    const short plain = static_cast<short>(db()->GetClassID(L"PlainRoad"));
    // The start accepts this class. The refusal comes only at the commit, so a successful start
    // does not promise that the road can be stored.
    ASSERT_TRUE(featurizer.initializeDesignGeometry(db(), Vec3d(500100, 5500100, 0), plain, L"", false, nullptr));
    // Two points are given so that the plan is more than the single point refused in an earlier
    // test, which leaves the class as the reason for the refusal.
    setPlan(featurizer, {kvon::Vec2d(0, 0), kvon::Vec2d(200, 0)});
    const CommitResult result = commit(featurizer);
    EXPECT_FALSE(result.id.isValid());
    EXPECT_TRUE(featurizer.isNewGeometry());
    // Checking both tables rules out a half-finished commit, such as a definition left behind
    // without a road.
    EXPECT_TRUE(definitionRows().empty());
    EXPECT_TRUE(roadRows(L"PlainRoad").empty());
    EXPECT_TRUE(operationsUsed().empty());
}

TEST_F(ActiveRoadModelFeaturizerTest, ANewRoadStartsOnlyWhenTheContextMakesOne)
{
    ASSERT_TRUE(view);
    const kvon::Dom noOptions;
    ActiveRoadModelFeaturizer featurizer;
    EXPECT_FALSE(featurizer.initializeDesignGeometry(nullptr, Vec3d(), roadClass(), L"S", false, &noOptions));
    EXPECT_FALSE(featurizer.initializeDesignGeometry(db(), Vec3d(), -1, L"S", false, &noOptions));
    EXPECT_EQ(featurizer.getFeaturizedAssetClassID(), -1);
    // This overload takes no asset class, and none was set by the refused starts before it, so
    // there is no class to make a road of.
    EXPECT_FALSE(featurizer.initializeDesignGeometry(db(), Vec3d()));

    // A class the model lacks makes no road: the start says so.
    EXPECT_FALSE(featurizer.initializeDesignGeometry(db(), Vec3d(1, 2, 3), 999, L"Street", true, &noOptions));
    EXPECT_FALSE(featurizer.getMyRoadModel());
    EXPECT_TRUE(featurizer.isNewGeometry());

    struct Case {
        const char* options;
        const wchar_t* overrideStyle;
        const wchar_t* function;
        double speed;
        const wchar_t* style;
    };
    // In the first case the empty override leaves the style from the call, Street. In the second
    // the override Avenue wins, the missing function becomes an empty string and the speed "fast",
    // not being a number, is read as 0 instead of failing the start.
    const Case cases[] = {
        {R"({"Function": "Arterial", "MaxSpeed": 0.2})", L"", L"Arterial", 0.2, L"Street"},
        {R"({"MaxSpeed": "fast", "Lanes": 2})", L"Avenue", L"", 0.0, L"Avenue"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        kvon::ModelCore::RoadCreationContext seen;
        // The pointer is kept apart from the copied settings because its identity matters: the
        // creator must receive the featurizer's own options, not the caller's tree. The content is
        // compared separately further down.
        const kvon::Dom* seenOptions = nullptr;
        kvon::ModelCore::CacheManager::Instance()->setFeatureCreator(
            [&](kvon::Database*, int64_t, kvon::ModelCore::RoadCreationContext* ctx) {
                seen = *ctx;
                seenOptions = ctx->options;
                return std::make_shared<ArmfNewRoad>(roadClass());
            });
        const kvon::Dom options = kvon::Dom::FromJson(c.options);
        ActiveRoadModelFeaturizer road;
        // The override has to be in place before the start, since the style is handed to the
        // creator during it.
        road.setOverrideStyle(c.overrideStyle);
        ASSERT_TRUE(road.initializeDesignGeometry(db(), Vec3d(1, 2, 3), roadClass(), L"Street", true, &options));
        EXPECT_EQ(seen.className, L"DesignRoad");
        EXPECT_EQ(seen.roadFunction, c.function);
        EXPECT_EQ(seen.designSpeed, c.speed);
        EXPECT_EQ(seen.styleName, c.style);
        EXPECT_EQ(seen.position, Vec3d(1, 2, 3));
        EXPECT_EQ(seenOptions, road.options());
        ASSERT_TRUE(road.options());
        EXPECT_EQ(*road.options(), options);

        // Not stored yet: nothing is its own.
        EXPECT_TRUE(road.isNewGeometry());
        EXPECT_FALSE(road.id().isValid());
        EXPECT_TRUE(road.getMyDatabaseAssets().empty());
        // The unstored road carries exactly this ID, class and -1. Matching on it would make the
        // featurizer claim any other road that is not stored yet.
        EXPECT_FALSE(road.belongsToMe(ClassFeatureID(roadClass(), -1)));

        // A null options tree keeps the copy it has.
        ASSERT_TRUE(road.initializeDesignGeometry(db(), Vec3d(), roadClass(), L"Street", true, nullptr));
        EXPECT_EQ(*road.options(), options);
    }
}

} // namespace armftest
