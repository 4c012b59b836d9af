#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/DrainageConnectorColumns.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/ModelWater/IDrainageConnectorModelManip.h>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cmath>

using kvon::ClassFeatureID;
using kvon::Database;
using kvon::DrainageConnectorColumns;
using kvon::ModelCore::CacheManager;
using kvon::ModelCore::ModelWater::IDrainageConnectorModelInfo;
using kvon::ModelCore::ModelWater::IDrainageConnectorModelManip;

// A model of an older layout: its pipe connectors keep only a style, a size,
// a rotation and their kind. Not in an anonymous namespace: the tests derive
// from it in the unity build.
class DrainageConnectorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("Drainage.sqlite")).toStdWString();
        QString error;
        std::unique_ptr<Database> db = Database::Create(path, L"EPSG:32633", &error);
        ASSERT_TRUE(db) << error.toStdString();
        const kvon::ClassID cls = db->AddClass(L"INLETS", kvon::ClassType_PipeConnector,
                                               {{kvon::CityObject::_Name(), fdo::DataType_String},
                                                {kvon::CityFeature::_ManualStyle(), fdo::DataType_String},
                                                {L"PartSizeId", fdo::DataType_String},
                                                {L"ModelRotateZ", fdo::DataType_Double},
                                                {L"Kind", fdo::DataType_Int32}},
                                               &error);
        ASSERT_GE(cls, 0) << error.toStdString();
        kvon::GeometryBuffer g(1, kvon::GeometryBuffer::Dim_XYZ, false);
        g.SetGeometryType(kvon::GeometryBuffer::GT_Point);
        g.MoveTo(500010.0, 5500020.0, 3.0);
        kvon::CityObject row(db.get(), cls);
        row.setGeometryBuffer(g);
        row.set(kvon::CityObject::_Name(), std::wstring(L"Inlet A"));
        row.set(kvon::CityFeature::_ManualStyle(), std::wstring(L"GrateInlet"));
        row.set(L"PartSizeId", std::wstring(L"GI-900"));
        row.set(L"ModelRotateZ", 90.0);
        row.set(L"Kind", 1);
        const int64_t fid = row.insert();
        ASSERT_GE(fid, 0);
        id = ClassFeatureID(cls, fid);
        ASSERT_TRUE(db->FlushUndoStack());
    }

    // The connector of the reopened model, its session registered.
    std::shared_ptr<IDrainageConnectorModelManip> open()
    {
        CacheManager::Instance()->unregisterSession(ctx);
        db.reset();
        QString error;
        db = Database::Open(path, &error);
        EXPECT_TRUE(db) << error.toStdString();
        if (!db)
            return nullptr;
        ctx = CacheManager::GenerateContext(db.get());
        CacheManager::Instance()->registerSession(ctx, db.get());
        return CacheManager::Instance()->getFeatureAs<IDrainageConnectorModelManip>(ctx, id);
    }

    void TearDown() override
    {
        CacheManager::Instance()->unregisterSession(ctx);
        db.reset();
    }

    QTemporaryDir dir;
    std::wstring path;
    ClassFeatureID id;
    std::unique_ptr<Database> db;
    int64_t ctx = 0;
};

TEST_F(DrainageConnectorTest, ReadsTheRowOfAnOlderModel)
{
    const auto inlet = open();
    ASSERT_TRUE(inlet);
    EXPECT_EQ(inlet->featureType(), kvon::ModelCore::FeatureType_DrainageConnector);
    EXPECT_EQ(inlet->getConnectorKind(), IDrainageConnectorModelInfo::ConnectorKind_Inlet);
    EXPECT_TRUE(inlet->isInlet());
    EXPECT_EQ(inlet->getPartFamilyName(), L"GrateInlet");
    EXPECT_EQ(inlet->getPartSizeId(), L"GI-900");
    EXPECT_DOUBLE_EQ(inlet->getRotation(), 90.0);
    ASSERT_EQ(inlet->getGeometry().point_count(), 1u);
    EXPECT_DOUBLE_EQ(inlet->getGeometry().GetPoint(0).z, 3.0);
    // What the row has no column for reads as none.
    EXPECT_EQ(inlet->getUtilityType(), 0);
    EXPECT_TRUE(std::isnan(inlet->getRimElevation())) << "unknown, not 0";
    EXPECT_TRUE(inlet->getNetworkName().empty());
}

TEST_F(DrainageConnectorTest, AValueWithoutAColumnIsRefusedNotLost)
{
    const auto inlet = open();
    ASSERT_TRUE(inlet);
    inlet->setPartSizeId(L"GI-1200");
    inlet->setRimElevation(3.05);
    EXPECT_FALSE(inlet->commit());
    // Nothing was written, not even the size the class could keep.
    const auto again = open();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->getPartSizeId(), L"GI-900");
}

// A structure standing alone (no pipes) has a rim but no bottom or sump:
// those read as unknown, stay null through an edit of something else, and
// a bottom set later is kept.
TEST_F(DrainageConnectorTest, ElevationsTheRowDoesNotKeepStayUnknown)
{
    QString error;
    ASSERT_TRUE(DrainageConnectorColumns::AddMissing(path, &error)) << error.toStdString();
    auto inlet = open();
    ASSERT_TRUE(inlet);
    inlet->setRimElevation(297.0);
    ASSERT_TRUE(inlet->commit());
    inlet = open();
    ASSERT_TRUE(inlet);
    EXPECT_DOUBLE_EQ(inlet->getRimElevation(), 297.0);
    EXPECT_TRUE(std::isnan(inlet->getBottomElevation()));
    EXPECT_TRUE(std::isnan(inlet->getSumpDepth()));
    inlet->setRotation(45.0);
    ASSERT_TRUE(inlet->commit());
    {
        kvon::DatabaseTable row(db.get(), id.classID);
        ASSERT_TRUE(row.queryID(id.featureID));
        EXPECT_TRUE(row.isNull(DrainageConnectorColumns::_BottomElevation()));
        EXPECT_TRUE(row.isNull(DrainageConnectorColumns::_SumpDepth()));
    }
    inlet->setBottomElevation(295.5);
    ASSERT_TRUE(inlet->commit());
    inlet = open();
    ASSERT_TRUE(inlet);
    EXPECT_DOUBLE_EQ(inlet->getBottomElevation(), 295.5);
    EXPECT_DOUBLE_EQ(inlet->getRotation(), 45.0);
}

TEST_F(DrainageConnectorTest, ValuesStoredAfterTheColumnsWereAddedReadBackAfterReopen)
{
    EXPECT_TRUE(DrainageConnectorColumns::NeedUpgrade(path));
    QString error;
    ASSERT_TRUE(DrainageConnectorColumns::AddMissing(path, &error)) << error.toStdString();
    EXPECT_FALSE(DrainageConnectorColumns::NeedUpgrade(path));

    auto inlet = open();
    ASSERT_TRUE(inlet);
    // The older values survive the upgrade; the row has no floor.
    EXPECT_EQ(inlet->getPartSizeId(), L"GI-900");
    EXPECT_DOUBLE_EQ(inlet->getBaseFloorThickness(), 0.0);
    EXPECT_FALSE(inlet->commit()) << "nothing changed";
    inlet->setUtilityType(1);
    inlet->setPartFamilyName(L"CombinationInlet");
    inlet->setPartSizeId(L"CI-1200");
    inlet->setRotation(180.0);
    inlet->setNetworkName(L"Drainage Network");
    inlet->setRimElevation(3.05);
    inlet->setBottomElevation(1.2);
    inlet->setSumpDepth(0.6);
    inlet->setLocalDepression(0.05);
    inlet->setLongitudinalSlope(0.02);
    inlet->setCrossSlope(0.025);
    inlet->setStructureHeight(-1.85);
    inlet->setBaseFloorThickness(0.15);
    inlet->setPosition(500012.0, 5500020.5, 3.05);
    // The setters read back at once, before the store.
    EXPECT_DOUBLE_EQ(inlet->getCrossSlope(), 0.025);
    ASSERT_TRUE(inlet->getFeatureUpdate());
    EXPECT_TRUE(inlet->getFeatureUpdate()->commit());
    EXPECT_NEAR(inlet->extent().min[0], 500012.0, 1e-9);

    inlet = open();
    ASSERT_TRUE(inlet);
    EXPECT_EQ(inlet->getUtilityType(), 1);
    EXPECT_EQ(inlet->getConnectorKind(), 1);
    EXPECT_EQ(inlet->getStyleName(), L"CombinationInlet");
    EXPECT_EQ(inlet->getPartSizeId(), L"CI-1200");
    EXPECT_DOUBLE_EQ(inlet->getRotation(), 180.0);
    EXPECT_EQ(inlet->getNetworkName(), L"Drainage Network");
    EXPECT_DOUBLE_EQ(inlet->getRimElevation(), 3.05);
    EXPECT_DOUBLE_EQ(inlet->getBottomElevation(), 1.2);
    EXPECT_DOUBLE_EQ(inlet->getSumpDepth(), 0.6);
    EXPECT_DOUBLE_EQ(inlet->getLocalDepression(), 0.05);
    EXPECT_DOUBLE_EQ(inlet->getLongitudinalSlope(), 0.02);
    EXPECT_DOUBLE_EQ(inlet->getCrossSlope(), 0.025);
    EXPECT_DOUBLE_EQ(inlet->getStructureHeight(), -1.85);
    EXPECT_DOUBLE_EQ(inlet->getBaseFloorThickness(), 0.15);
    const kvon::Vec3d p = inlet->getGeometry().GetPoint(0);
    EXPECT_DOUBLE_EQ(p.x, 500012.0);
    EXPECT_DOUBLE_EQ(p.y, 5500020.5);
    EXPECT_DOUBLE_EQ(p.z, 3.05);
    EXPECT_EQ(inlet->getName(), L"Inlet A");
}
