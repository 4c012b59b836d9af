// The road draw tools' featurizers on a real model file: a component road
// is born with one zone of its assembly, a ramp with the profile of its
// station-elevation map.

#include "ComponentRoadTestSupport.h"

#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_DesignGeometryCore/DrawToolController.h>
#include <Oriv_RoadsApp/RampFeaturizer.h>
#include <Oriv_RoadsApp/RoadAlignmentFeaturizer.h>

#include <QTemporaryDir>

namespace {

using kvon::Dom;
using kvon::DesignGeometry::DrawToolController;

class RoadAlignmentFeaturizerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QString error;
        db = kvon::Database::Create(dir.filePath(QStringLiteral("Roads.sqlite")).toStdWString(), L"EPSG:32633",
                                    &error);
        ASSERT_TRUE(db) << error.toStdString();
        road = db->AddClass(L"Road", kvon::ClassType_Road,
                            {{kvon::CityObject::_ParentGuid(), fdo::DataType_String},
                             {kvon::CityObject::_ParentTable(), fdo::DataType_String},
                            {kvon::CityFeature::_ManualStyle(), fdo::DataType_String}},
                            &error);
        ASSERT_GE(road, 0) << error.toStdString();
    }

    // A 300 m road east from (500000, 4000000, 20), committed through the featurizer.
    kvon::ClassFeatureID draw(std::unique_ptr<kvon::RoadAlignmentFeaturizer> featurizer, double length = 300.0)
    {
        DrawToolController controller(std::move(featurizer));
        EXPECT_TRUE(controller.initialize({kvon::Vec3d(500000.0, 4000000.0, 20.0), kvon::Vec3d(0, 0, -1)}, road));
        EXPECT_TRUE(controller.addPoint(kvon::Vec3d(length, 0.0, 0.0)));
        const kvon::ClassFeatureID id = controller.commitDesignGeometry();
        EXPECT_TRUE(id.isValid());
        EXPECT_TRUE(db->CommitChanges("New road", 0));
        return id;
    }
    std::shared_ptr<kvon::DesignGeometryDef> stored(const kvon::ClassFeatureID& id, int64_t* row = nullptr)
    {
        kvon::DesignGeometryFeaturizerBase reader(db.get());
        EXPECT_TRUE(reader.initializeDesignGeometry(id));
        if (row)
            *row = reader.definitionRow();
        return reader.designGeometry();
    }
    std::wstring roadStyle(const kvon::ClassFeatureID& id)
    {
        kvon::CityObject row(db.get(), road);
        EXPECT_TRUE(row.queryID(id.featureID));
        const fdo::Value style = row.get(kvon::CityFeature::_ManualStyle());
        row.endQuery();
        return style.IsNull() ? std::wstring() : style.AsString();
    }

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
    featurizer->setAssemblyReferences(style["EmbeddedData"]["references"]);
    const kvon::ClassFeatureID component = draw(std::move(featurizer));
    const kvon::ClassFeatureID plain = draw(std::make_unique<kvon::RoadAlignmentFeaturizer>(db.get()));

    int64_t row = -1;
    stored(component, &row);
    kvon::ComponentModel::ComponentRoadModel model;
    ASSERT_TRUE(kvon::ComponentModel::ComponentRoadStore::load(db.get(), row, Dom(), model));
    ASSERT_EQ(model.zones().size(), 1u);
    EXPECT_DOUBLE_EQ(model.zones().front().start, 0.0);
    EXPECT_NEAR(model.zones().front().end, 300.0, 1e-9);
    EXPECT_EQ(componentroadtest::describe(model.zones().front().references), "Lane<,Shoulder<,Lane>,Shoulder>");

    stored(plain, &row);
    kvon::ComponentModel::ComponentRoadModel none;
    EXPECT_FALSE(kvon::ComponentModel::ComponentRoadStore::load(db.get(), row, Dom(), none));

    // The road row is drawn in its tool's style; without one it keeps none.
    EXPECT_EQ(roadStyle(component), L"{instanced}");
    EXPECT_EQ(roadStyle(plain), L"");
    auto styled = std::make_unique<kvon::RoadAlignmentFeaturizer>(db.get());
    styled->setOverrideStyle(L"Default/Street");
    EXPECT_EQ(roadStyle(draw(std::move(styled))), L"Default/Street");
}

TEST_F(RoadAlignmentFeaturizerTest, ARampsStationElevationsBecomeItsProfileAboveTheReferencePoint)
{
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
        ASSERT_EQ(profile.getPVICount(), c.pvis.size());
        for (size_t i = 0; i < c.pvis.size(); ++i) {
            EXPECT_NEAR(profile.pvi(i).station, c.pvis[i].first, 1e-9);
            EXPECT_NEAR(profile.pvi(i).elevation, c.pvis[i].second, 1e-9);
        }
    }
}

TEST_F(RoadAlignmentFeaturizerTest, TheRampsTotalLengthIsItsPlanLength)
{
    kvon::RampFeaturizer featurizer(db.get());
    EXPECT_DOUBLE_EQ(featurizer.getTotalLength(), 0.0);
    ASSERT_TRUE(featurizer.initializeDesignGeometry(kvon::Vec3d(0, 0, 0)));
    featurizer.designGeometry()->getConstraintManager()->horizontal() =
        kvon::DesignGeom::HAlignment({kvon::Vec2d(0, 0), kvon::Vec2d(30, 40), kvon::Vec2d(30, 100)});
    EXPECT_NEAR(featurizer.getTotalLength(), 110.0, 1e-6);
}

} // namespace
