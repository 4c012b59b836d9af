#include <Framework/Services/QuantitiesServicesImpl.h>

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Data/Database.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/DrawToolController.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_TransportationModel/ConstraintUtils.h>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <set>
#include <vector>

TEST(QuantitiesServicesImpl, StartsSuspendedAndSignalsOnlyChanges)
{
    kvon::QuantitiesServicesImpl service;
    kvon::ModelCore::IQuantitiesServices& quantities = service;
    EXPECT_TRUE(quantities.isSuspended());

    std::vector<bool> heard;
    bool flagSeenByListener = true;
    auto connection = quantities.suspendedChanged.connect([&](bool suspended) {
        heard.push_back(suspended);
        flagSeenByListener = quantities.isSuspended();
    });
    quantities.setSuspended(true); // the same value: nothing
    quantities.setSuspended(false);
    quantities.setSuspended(false);
    quantities.setSuspended(true);
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
    EXPECT_TRUE(flagSeenByListener);
    EXPECT_TRUE(quantities.isSuspended());
    connection.disconnect();
}

namespace quantitiestest {

using kvon::BBox2d;
using kvon::ClassFeatureID;
using kvon::Vec2d;

// A model with a feature in each of a few class types, two of them outside
// quantity take-off (211 and 103), a plain road and a drawn design road.
class QuantityFeatures : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        db = kvon::Database::Create(dir.filePath(QStringLiteral("Q.sqlite")).toStdWString(), L"EPSG:32633", &error);
        ASSERT_TRUE(db) << error.toStdString();
        road = db->AddClass(L"Road", kvon::ClassType_Road,
                            {{kvon::CityObject::_ParentGuid(), fdo::DataType_String},
                             {kvon::CityObject::_ParentTable(), fdo::DataType_String}},
                            &error);
        const kvon::ClassID parcel = db->AddClass(L"Parcel", kvon::ClassType_Parcel, {}, &error);
        const kvon::ClassID excluded = db->AddClass(L"Trail", kvon::ClassType_Unlisted211, {}, &error);
        const kvon::ClassID cloud = db->AddClass(L"PointCloud", kvon::ClassType_PlatformPointCloud, {}, &error);
        ASSERT_TRUE(road >= 0 && parcel >= 0 && excluded >= 0 && cloud >= 0) << error.toStdString();
        plainRoad = add(road, BBox2d(Vec2d(0, 0), Vec2d(100, 10)));
        parcelRow = add(parcel, BBox2d(Vec2d(20, 20), Vec2d(40, 40)));
        add(excluded, BBox2d(Vec2d(0, 0), Vec2d(50, 50)));
        add(cloud, BBox2d(Vec2d(0, 0), Vec2d(50, 50)));

        kvon::DesignGeometry::DrawToolController controller(
            std::make_unique<kvon::DesignGeometryFeaturizerBase>(db.get()));
        ASSERT_TRUE(controller.initialize({kvon::Vec3d(1000, 2000, 0), kvon::Vec3d()}, road));
        ASSERT_TRUE(controller.addPoint(kvon::Vec3d(300, 0, 0)));
        ASSERT_TRUE(controller.addPoint(kvon::Vec3d(300, 300, 0)));
        designRoadRow = controller.commitDesignGeometry();
        ASSERT_TRUE(designRoadRow.isValid());
        definition = kvon::ConstraintUtils::getConstrainedDefIDFromRoadID(db.get(), designRoadRow);
        ASSERT_TRUE(definition.isValid());

        // A road row tied to a definition that makes a parcel, not a road:
        // the row counts, its definition is no design road.
        kvon::ConstrainedDefinition parcelDefinition(db.get());
        parcelDefinition.setGuid(L"{0B6C2B8E-5E2A-4F0B-8C51-7A9D2E1F3A40}");
        parcelDefinition.set(kvon::ConstrainedDefinition::_AssetType(), std::wstring(L"Parcel"));
        ASSERT_GE(parcelDefinition.insert(), 0);
        kvon::CityObject tied(db.get(), road);
        tied.setGeometryBuffer(kvon::GeometryBuffer(BBox2d(Vec2d(600, 600), Vec2d(700, 610))));
        tied.set(kvon::CityObject::_ParentTable(), kvon::ConstrainedDefinition::DbTableName());
        tied.setParentGuid(L"{0B6C2B8E-5E2A-4F0B-8C51-7A9D2E1F3A40}");
        tiedRoad = ClassFeatureID(road, tied.insert());
        ASSERT_TRUE(tiedRoad.isValid());
        ASSERT_TRUE(kvon::ConstraintUtils::getConstrainedDefIDFromRoadID(db.get(), tiedRoad).isValid());
    }

    ClassFeatureID add(kvon::ClassID cls, const BBox2d& extent)
    {
        kvon::CityObject row(db.get(), cls);
        row.setGeometryBuffer(kvon::GeometryBuffer(extent));
        const int64_t id = row.insert();
        EXPECT_GE(id, 0);
        return ClassFeatureID(cls, id);
    }

    QTemporaryDir dir;
    std::unique_ptr<kvon::Database> db;
    kvon::ClassID road = -1;
    ClassFeatureID plainRoad, parcelRow, designRoadRow, definition, tiedRoad;
};

TEST_F(QuantityFeatures, FeaturesOfQuantityClassesInTheBoxWithTheirDesignRoads)
{
    const kvon::QuantitiesServicesImpl service;
    const BBox2d everywhere(Vec2d(-1e7, -1e7), Vec2d(1e7, 1e7));
    // A road of no design road adds only itself: no empty identity.
    EXPECT_EQ(service.quantityFeatures(db.get(), everywhere),
              (std::set<ClassFeatureID>{plainRoad, parcelRow, designRoadRow, definition, tiedRoad}));

    struct Case {
        BBox2d box;
        std::set<ClassFeatureID> want;
    };
    const Case cases[] = {
        {BBox2d(Vec2d(0, 0), Vec2d(15, 15)), {plainRoad}},
        {BBox2d(Vec2d(30, 30), Vec2d(35, 35)), {parcelRow}},
        {BBox2d(Vec2d(590, 590), Vec2d(710, 620)), {tiedRoad}},
        {BBox2d(Vec2d(-500, -500), Vec2d(-400, -400)), {}},
        {BBox2d(), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(service.quantityFeatures(db.get(), c.box), c.want);
    EXPECT_TRUE(service.quantityFeatures(nullptr, everywhere).empty());
}

TEST(QuantityClassTypes, FortyTypesAndNoneOfTheGaps)
{
    const auto& types = kvon::QuantitiesServicesImpl::QuantityClassTypes();
    EXPECT_EQ(types.size(), 40u);
    for (const kvon::ClassType absent : {200, 211, 212, 215, 217, 218, 219, 221, 246, 2000, 2002, 2003})
        EXPECT_EQ(std::count(types.begin(), types.end(), absent), 0) << absent;
    for (const kvon::ClassType present : {201, 205, 209, 210, 213, 226, 237, 245, 2001, 2004})
        EXPECT_EQ(std::count(types.begin(), types.end(), present), 1) << present;
}

} // namespace quantitiestest
