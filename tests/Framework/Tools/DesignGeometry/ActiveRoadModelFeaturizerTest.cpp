// The road featurizer over the active document's interaction context: an
// existing design road drawn into the sample model is reached through it
// (and forgotten when the context drops it); a new road starts only when
// the context makes one, from the featurizer's settings.

#include "Framework/Views/ViewTestSupport.h"

#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/Tools/DrawTools/DesignGeometry/ActiveRoadModelFeaturizer.h>

#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/Road.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/DrawToolController.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelCore/RoadCreationContext.h>
#include <Oriv_TransportationModel/ConstraintUtils.h>

#include <gtest/gtest.h>

namespace armftest {

using kvon::ActiveRoadModelFeaturizer;
using kvon::ClassFeatureID;
using kvon::Vec3d;

// A road the model core made but did not store yet.
class ArmfNewRoad : public kvon::ModelCore::IRoadModel {
public:
    ArmfNewRoad(short classID) : IRoadModel(ClassFeatureID(classID, -1), 205, L"{new}", kvon::BBox2d(), 0) {}
    std::shared_ptr<kvon::ModelCore::IZoneReader> zoneReader() const override { return nullptr; }
    bool isGeometryOnly() const override { return true; }
    bool isEditable() const override { return true; }
    bool isEditable(bool&, bool&) const override { return true; }
    bool getReferencePoint(Vec3d&) const override { return false; }
};

class ActiveRoadModelFeaturizerTest : public viewtest::DocumentViewFixture {
protected:
    void prepareDatabase(kvon::Database& db) override
    {
        QString error;
        db.AddClass(L"DesignRoad", 205,
                    {{kvon::CityObject::_ParentGuid(), fdo::DataType_String},
                     {kvon::CityObject::_ParentTable(), fdo::DataType_String}},
                    &error);
    }
    void TearDown() override
    {
        kvon::ModelCore::CacheManager::Instance()->setFeatureCreator(nullptr);
        DocumentViewFixture::TearDown();
    }

    kvon::Database* db() const { return model->Db(); }
    short roadClass() const { return static_cast<short>(db()->GetClassID(L"DesignRoad")); }
    kvon::AppLayer::InteractionContext* context() const { return doc->GetInteractionContext(); }

    // A three-PI design road drawn and stored as the draw tool stores it.
    ClassFeatureID drawRoad(ClassFeatureID& definition)
    {
        kvon::DesignGeometry::DrawToolController controller(
            std::make_unique<kvon::DesignGeometryFeaturizerBase>(db()));
        EXPECT_TRUE(controller.initialize({Vec3d(500100, 5500100, 0), Vec3d()}, roadClass()));
        EXPECT_TRUE(controller.addPoint(Vec3d(200, 0, 0)));
        EXPECT_TRUE(controller.addPoint(Vec3d(200, 200, 0)));
        const ClassFeatureID road = controller.commitDesignGeometry();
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
    values.radius = -7;
    EXPECT_FALSE(featurizer.getDefaultHorizontalCurveValues(1e6, kvon::UC_Metric, values, false));
    EXPECT_EQ(values.radius, -7);
    EXPECT_TRUE(featurizer.getDefaultHorizontalCurveValues(featurizer.getMyHorizInfo()->getStartStation() + 10,
                                                           kvon::UC_Metric, values, false));
    EXPECT_EQ(values.radius, 100.0);
    EXPECT_EQ(values.spiralLength1, 50.0);
    EXPECT_EQ(values.curveType, 1);

    // A feature of no design road leaves the road it has.
    const ClassFeatureID building(db()->GetClassID(L"Building"), 1);
    EXPECT_FALSE(featurizer.initializeDesignGeometry(db(), building));
    EXPECT_FALSE(featurizer.initializeDesignGeometry(nullptr, road));
    EXPECT_EQ(featurizer.id(), definition);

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

    const auto commit = [this](ActiveRoadModelFeaturizer& featurizer, kvon::Database* database) {
        std::set<short> classes{42};
        kvon::BBox2d extents;
        extents.extend(kvon::Vec2d(1, 2));
        std::map<short, std::vector<kvon::BBox2d>> perClass{{42, {extents}}};
        const ClassFeatureID id = featurizer.commitDesignGeometry(database, classes, extents, perClass, nullptr);
        EXPECT_FALSE(extents.isValid());
        EXPECT_TRUE(perClass.empty());
        EXPECT_EQ(classes.count(42), 0u);
        return id;
    };

    ActiveRoadModelFeaturizer none;
    EXPECT_FALSE(commit(none, db()).isValid()); // class -1
    ActiveRoadModelFeaturizer existing;
    ASSERT_TRUE(existing.initializeDesignGeometry(db(), road));
    EXPECT_FALSE(commit(existing, nullptr).isValid());
    // The road models here write nothing back of their own: no update, no
    // identity, and no way point of a draw-tool use.
    EXPECT_FALSE(commit(existing, db()).isValid());
    for (const kvon::Analytics::Waypoint& w : kvon::Analytics::RecordedWaypoints())
        EXPECT_NE(w.name(), L"Pravo.DrawToolUsed");
}

TEST_F(ActiveRoadModelFeaturizerTest, ANewRoadStartsOnlyWhenTheContextMakesOne)
{
    ASSERT_TRUE(view);
    const kvon::Dom noOptions;
    ActiveRoadModelFeaturizer featurizer;
    EXPECT_FALSE(featurizer.initializeDesignGeometry(nullptr, Vec3d(), roadClass(), L"S", false, &noOptions));
    EXPECT_FALSE(featurizer.initializeDesignGeometry(db(), Vec3d(), -1, L"S", false, &noOptions));
    EXPECT_EQ(featurizer.getFeaturizedAssetClassID(), -1);
    EXPECT_FALSE(featurizer.initializeDesignGeometry(db(), Vec3d()));

    // No road library makes new roads here: the start says so.
    EXPECT_FALSE(featurizer.initializeDesignGeometry(db(), Vec3d(1, 2, 3), roadClass(), L"Street", true, &noOptions));
    EXPECT_FALSE(featurizer.getMyRoadModel());
    EXPECT_TRUE(featurizer.isNewGeometry());

    struct Case {
        const char* options;
        const wchar_t* overrideStyle;
        const wchar_t* function;
        double speed;
        const wchar_t* style;
    };
    const Case cases[] = {
        {R"({"Function": "Arterial", "MaxSpeed": 0.2})", L"", L"Arterial", 0.2, L"Street"},
        {R"({"MaxSpeed": "fast", "Lanes": 2})", L"Avenue", L"", 0.0, L"Avenue"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        kvon::ModelCore::RoadCreationContext seen;
        const kvon::Dom* seenOptions = nullptr;
        kvon::ModelCore::CacheManager::Instance()->setFeatureCreator(
            [&](kvon::Database*, int64_t, kvon::ModelCore::RoadCreationContext* ctx) {
                seen = *ctx;
                seenOptions = ctx->options;
                return std::make_shared<ArmfNewRoad>(roadClass());
            });
        const kvon::Dom options = kvon::Dom::FromJson(c.options);
        ActiveRoadModelFeaturizer road;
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
        EXPECT_FALSE(road.belongsToMe(ClassFeatureID(roadClass(), -1)));

        // A null options tree keeps the copy it has.
        ASSERT_TRUE(road.initializeDesignGeometry(db(), Vec3d(), roadClass(), L"Street", true, nullptr));
        EXPECT_EQ(*road.options(), options);
    }
}

} // namespace armftest
