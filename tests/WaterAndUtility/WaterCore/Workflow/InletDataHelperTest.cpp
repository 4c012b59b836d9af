// Inlet data read from the drainage content: the shipped inlets and small
// fixture families in other length units, through a real model, its
// pipe-connector rows and the parametric generator's reference points.

#include <WaterAndUtility/WaterCore/ApplicationContextDrainage.h>
#include <WaterAndUtility/WaterCore/PavementDrainage/Utils/PavementDrainageUtils.h>
#include <WaterAndUtility/WaterCore/Workflow/InletDataHelper.h>

#include "../SmallSample.h"
#include "../TestModelCoreServices.h"
#include "common/LogCapture.h"
#include "common/SampleModelDir.h"

#include <Oriv_ContentManager/ContentLibrary.h>
#include <Oriv_CoreAPI/CoreModel.h>
#include <Oriv_CoreAPI/CoreModelManager.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_CoreAPI/DatabaseUpgradeJournal.h>
#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_UtilityModelAPI/DrainageContentManager.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using kvon::InletData;

namespace {

constexpr double kFoot = 0.3048;

// A family of the fixture catalogue: its unit and its sizes' records.
QByteArray fixtureFamily(const char* name, const char* unit, const char* records)
{
    return QByteArray(R"({"GlobalName": ")") + name + R"(", "ContentDomain": "DrainageStructure",
        "ContentType": "Parts", "EmbeddedData": {"PartContentDomain": "DrainageStructure",
        "PartFamilyClassName": "Inlet", "PartCategory": "Drainage", "PartFamilyGlobalName": ")" + name
           + R"(", "PartFamilyId": ")" + name + R"(", "PartFamilyLocalName": ")" + name + R"(", "LengthUnit": ")"
           + unit + R"(", "PartRecords": [)" + records + "]}}";
}

} // namespace

// Not in an anonymous namespace: the tests derive from it in the unity build.
class InletDataHelperTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sample.created) << sample.error.toStdString();
        ASSERT_TRUE(fixture.isValid());
        water_test::useBuiltPartGenerator();
        writeFixtureCatalogue();
        previousTop = ContentManagement::ContentManager::Instance().top();
        ContentManagement::ContentManager::Instance().setTop(std::make_shared<ContentManagement::ContentLibrary>(
            fixture.path().toStdWString(), std::wstring(),
            std::make_shared<ContentManagement::ContentLibrary>(
                QStringLiteral(ORIV_SHIPPED_LOCAL_LIBRARY).toStdWString(), std::wstring(), nullptr)));
        model = models.openCityModel(sample.dbPath, journal);
        ASSERT_TRUE(model);
        services->resources = QStringLiteral(ORIV_SHIPPED_RESOURCES).toStdWString();
        water_test::ModelCoreServices::registerService(services);
        ctx = kvon::ModelCore::CacheManager::GenerateContext(model->Db());
        kvon::ModelCore::CacheManager::Instance()->registerSession(ctx, model->Db());
    }
    void TearDown() override
    {
        kvon::InletDataHelper::clearCache(nullptr);
        kvon::ModelCore::CacheManager::Instance()->unregisterSession(ctx);
        water_test::ModelCoreServices::unregisterService();
        ContentManagement::ContentManager::Instance().setTop(previousTop);
    }

    void writeFixtureCatalogue()
    {
        const QString folder = fixture.filePath(QStringLiteral("Parts/DrainageStructure"));
        const struct {
            const char* name;
            const char* unit;
            const char* records;
        } families[] = {
            {"InchInlet", "in",
             R"({"PartSizeId": "IN-G", "CGLength": 24, "CGWidth": 18, "CurbHeight": 0, "InletOpenWidth": 30,
                 "InletOpenHeight": 4, "SSLength": 36, "SSWidth": 30, "USLength": 36, "USWidth": 0, "USDiameter": 48,
                 "SPLength": 30, "SPWidth": 0, "SPDiameter": 24},
                {"PartSizeId": "IN-C", "CGLength": 0, "CGWidth": 0, "CurbHeight": 6, "InletOpenWidth": 60,
                 "InletOpenHeight": 5, "SSLength": 60, "SSWidth": 36, "CGType": 3},
                {"PartSizeId": "IN-C0", "CGLength": 0, "CGWidth": 0, "CurbHeight": 6, "InletOpenWidth": 0,
                 "InletOpenHeight": 5, "SSLength": 60, "SSWidth": 36},
                {"PartSizeId": "IN-X", "CGLength": 24, "CGWidth": 18, "CurbHeight": 6, "InletOpenWidth": 24,
                 "InletOpenHeight": 0, "SSLength": 36, "SSWidth": 30},
                {"PartSizeId": "IN-N", "CGLength": -24, "CGWidth": 18, "CurbHeight": 0, "SSWidth": 30})"},
            {"MillimetreInlet", "mm",
             R"({"PartSizeId": "MM-A", "CGLength": 0, "CGWidth": 0, "CurbHeight": 150, "InletOpenWidth": 1200,
                 "InletOpenHeight": 100, "SSLength": 1500, "SSWidth": 900, "SPLength": 1200, "SPWidth": 600},
                {"PartSizeId": "MM-B", "CGLength": 900, "CGWidth": 600, "CurbHeight": 150, "InletOpenWidth": 1500,
                 "InletOpenHeight": 100, "SSLength": 1200, "SSWidth": 900})"},
            {"FootInlet", "ft", R"({"PartSizeId": "FT-G", "CGLength": 2, "CGWidth": 2, "CurbHeight": 0})"},
        };
        QByteArray items;
        for (const auto& f : families) {
            ASSERT_TRUE(QDir().mkpath(folder + "/" + f.name));
            QFile item(folder + "/" + f.name + "/" + f.name + ".PraxItem");
            ASSERT_TRUE(item.open(QIODevice::WriteOnly));
            item.write(fixtureFamily(f.name, f.unit, f.records));
            items += QByteArray(items.isEmpty() ? "" : ",") + R"({"Uri": "/Parts/DrainageStructure/)" + f.name + "/"
                     + f.name + R"(.PraxItem"})";
        }
        QFile catalogue(folder + "/Fixture.PraxCat");
        ASSERT_TRUE(catalogue.open(QIODevice::WriteOnly));
        catalogue.write(R"({"GlobalName": "Fixture", "Uri": "/Parts/DrainageStructure/Fixture.PraxCat",
            "ContentDomain": "DrainageStructure", "ContentType": "Parts", "Items": [)" + items + "]}");
    }

    kvon::ClassFeatureID addInlet(const wchar_t* family, const wchar_t* size)
    {
        QString error;
        if (connectors < 0)
            connectors = model->Db()->AddClass(L"Inlets", kvon::ClassType_PipeConnector,
                                               {{kvon::CityFeature::_ManualStyle(), fdo::DataType_String},
                                                {L"PartSizeId", fdo::DataType_String},
                                                {L"Kind", fdo::DataType_Int32}},
                                               &error);
        EXPECT_GE(connectors, 0) << error.toStdString();
        kvon::GeometryBuffer g(1, kvon::GeometryBuffer::Dim_XYZ, false);
        g.SetGeometryType(kvon::GeometryBuffer::GT_Point);
        g.MoveTo(500010.0, 5500020.0, 3.0);
        kvon::CityObject row(model->Db(), connectors);
        row.setGeometryBuffer(g);
        row.set(kvon::CityFeature::_ManualStyle(), std::wstring(family));
        row.set(L"PartSizeId", std::wstring(size));
        row.set(L"Kind", 1);
        const int64_t fid = row.insert();
        EXPECT_GE(fid, 0);
        return kvon::ClassFeatureID(connectors, fid);
    }

    oriv::test::SampleModelDir sample;
    QTemporaryDir fixture;
    kvon::api::CoreModelManager models;
    kvon::DatabaseUpgradeJournal journal;
    std::shared_ptr<kvon::api::CoreModel> model;
    std::shared_ptr<ContentManagement::ContentLibrary> previousTop;
    std::shared_ptr<water_test::ModelCoreServices> services = std::make_shared<water_test::ModelCoreServices>();
    int64_t ctx = 0;
    kvon::ClassID connectors = -1;
};

TEST_F(InletDataHelperTest, ShippedInletsReadAsTheirKindInFeetWithTheirGutterOffset)
{
    const struct {
        const wchar_t* family;
        const wchar_t* size;
        int type;
        double grateLength, grateWidth, openingLength, openingHeight, structureLength, inset; // metres
    } cases[] = {
        {L"GrateInlet", L"GI-600", InletData::Grate, 0.9, 0.6, 0, 0, 1.2, 0.3},
        {L"CurbOpeningInlet", L"CO-1500", InletData::CurbOpening, 0, 0, 1.5, 0.1, 1.5, 0.45},
        {L"CombinationInlet", L"CI-900", InletData::Combination, 0.9, 0.6, 0.9, 0.1, 1.2, 0.3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromWCharArray(c.size).toStdString());
        InletData data;
        ASSERT_TRUE(kvon::readInletPartData(model.get(), kvon::UC_Metric, c.family, c.size, data));
        EXPECT_EQ(data.inletType, c.type);
        EXPECT_NEAR(data.grateLength, c.grateLength / kFoot, 1e-9);
        EXPECT_NEAR(data.grateWidth, c.grateWidth / kFoot, 1e-9);
        EXPECT_NEAR(data.curbOpeningLength, c.openingLength / kFoot, 1e-9);
        EXPECT_NEAR(data.curbOpeningHeight, c.openingHeight / kFoot, 1e-9);
        EXPECT_NEAR(data.structureLength, c.structureLength / kFoot, 1e-9);
        EXPECT_EQ(data.grateType, 1);
        // The middle of the surface structure's inner edge points, from the generated part.
        EXPECT_NEAR(data.offsetValue, c.inset / kFoot, 1e-6);
    }
}

TEST_F(InletDataHelperTest, LengthsFollowTheFamilysUnitAndTheTypeItsDimensions)
{
    const double in = 1.0 / 12.0, mm = 1.0 / 304.8;
    const struct {
        const wchar_t* family;
        const wchar_t* size;
        bool valid;
        int type, grateType;
        double grateLength, grateWidth, openingLength, structureLength, offset, structureWidthMeters; // feet, m
    } cases[] = {
        // A diameter stands in for the missing structure width; no geometry: minus half the width.
        {L"InchInlet", L"IN-G", true, InletData::Grate, 1, 2.0, 1.5, 30 * in, 36 * in, -15 * in, 1.2192},
        {L"InchInlet", L"IN-C", true, InletData::CurbOpening, 3, 0, 0, 5.0, 5.0, -18 * in, 0},
        {L"InchInlet", L"IN-C0", false, InletData::CurbOpening, 1, 0, 0, 0, 5.0, -18 * in, 0},
        {L"InchInlet", L"IN-X", false, InletData::Combination, 1, 2.0, 1.5, 2.0, 3.0, -15 * in, 0},
        {L"InchInlet", L"IN-N", false, InletData::Grate, 1, -2.0, 1.5, 0, 0, -15 * in, 0},
        {L"MillimetreInlet", L"MM-A", true, InletData::CurbOpening, 1, 0, 0, 1200 * mm, 1500 * mm, -450 * mm, 0},
        {L"MillimetreInlet", L"MM-B", true, InletData::Combination, 1, 900 * mm, 600 * mm, 1500 * mm, 1500 * mm,
         -450 * mm, 0},
    };
    // The culture does not decide the unit.
    for (const kvon::UnitCulture culture : {kvon::UC_Metric, kvon::UC_Imperial})
        for (const auto& c : cases) {
            SCOPED_TRACE(QString::fromWCharArray(c.size).toStdString());
            InletData data;
            EXPECT_EQ(kvon::readInletPartData(model.get(), culture, c.family, c.size, data), c.valid);
            EXPECT_EQ(data.isValid(), c.valid);
            EXPECT_EQ(data.inletType, c.type);
            EXPECT_EQ(data.grateType, c.grateType);
            EXPECT_NEAR(data.grateLength, c.grateLength, 1e-9);
            EXPECT_NEAR(data.grateWidth, c.grateWidth, 1e-9);
            EXPECT_NEAR(data.curbOpeningLength, c.openingLength, 1e-9);
            EXPECT_NEAR(data.structureLength, c.structureLength, 1e-9);
            EXPECT_NEAR(data.offsetValue, c.offset, 1e-9);
            EXPECT_NEAR(data.structureWidthMeters, c.structureWidthMeters, 1e-9);
        }
}

TEST_F(InletDataHelperTest, TopPlanSizesFollowTheFamilysUnitWithADiameterForAMissingWidth)
{
    const kvon::DrainageContentManager content(model->Db(), kvon::UC_Metric);
    const struct {
        const wchar_t* size;
        bool read;
        double length, width; // metres
    } cases[] = {
        {L"IN-G", true, 30 * 0.0254, 24 * 0.0254}, // no width: the diameter
        {L"MM-A", true, 1.2, 0.6},
        {L"MM-B", true, 0.0, 0.0},  // a size without them reads 0 by 0
        {L"FT-G", false, 7.0, 7.0}, // an unknown unit reads nothing
        {L"", false, 7.0, 7.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromWCharArray(c.size).toStdString());
        double length = 7.0, width = 7.0;
        EXPECT_EQ(kvon::PavementDrainageUtils::getSPDimensions(content, L"", c.size, length, width), c.read);
        EXPECT_NEAR(length, c.length, 1e-9);
        EXPECT_NEAR(width, c.width, 1e-9);
    }
}

TEST_F(InletDataHelperTest, AnUnknownLengthUnitOrAMissingSizeReadsNothing)
{
    oriv::test::LogCapture log(kvon::Log::Warning);
    InletData data;
    data.grateLength = 7.0;
    EXPECT_FALSE(kvon::readInletPartData(model.get(), kvon::UC_Imperial, L"FootInlet", L"FT-G", data));
    EXPECT_TRUE(log.contains(L"Unknown length unit \"ft\" of the inlet part size: FT-G"));
    EXPECT_EQ(data.grateLength, 7.0);
    EXPECT_FALSE(kvon::readInletPartData(model.get(), kvon::UC_Metric, L"GrateInlet", L"GI-404", data));
    EXPECT_FALSE(kvon::readInletPartData(model.get(), kvon::UC_Metric, L"GrateInlet", L"", data));
    EXPECT_FALSE(kvon::readInletPartData(nullptr, kvon::UC_Metric, L"GrateInlet", L"GI-600", data));
    EXPECT_EQ(data.grateLength, 7.0);

    // The helper leaves the record as it was too, and caches nothing.
    const kvon::InletDataHelper helper(model.get());
    helper.getInletDataByPart(L"FootInlet", L"FT-G", data);
    EXPECT_EQ(data.grateLength, 7.0);
    EXPECT_EQ(log.count(kvon::Log::Warning, L"Unknown length unit"), 3u); // once more for each culture
}

TEST_F(InletDataHelperTest, AnInletFeatureGivesItsPartsDataCachedUntilTheModelCloses)
{
    const kvon::InletDataHelper helper(model.get());
    InletData untouched;
    untouched.grateLength = 7.0;
    for (const kvon::ClassFeatureID unset : {kvon::ClassFeatureID(-1, 7), kvon::ClassFeatureID(12, -1)}) {
        InletData data = untouched;
        helper.getInletData(unset, data);
        EXPECT_EQ(data.grateLength, 7.0);
        EXPECT_EQ(data.inletType, 0);
    }
    const kvon::ClassFeatureID grate = addInlet(L"GrateInlet", L"GI-900");
    InletData data;
    helper.getInletData(grate, data);
    EXPECT_EQ(data.inletType, InletData::Grate);
    EXPECT_NEAR(data.grateLength, 1.2 / kFoot, 1e-9);

    // A second read is served from the cache: the resource folder is not asked again.
    services->asked = 0;
    InletData again;
    helper.getInletDataByPart(L"GrateInlet", L"GI-900", again);
    EXPECT_NEAR(again.grateLength, 1.2 / kFoot, 1e-9);
    EXPECT_EQ(services->asked, 1); // the culture only
    // Another family of the same size id is another key.
    InletData other;
    helper.getInletDataByPart(L"CombinationInlet", L"GI-900", other);
    EXPECT_GT(services->asked, 2);

    // Closing the model empties its entries.
    kvon::ApplicationContextDrainage::GetInstance()->onDocumentClosing(model.get());
    services->asked = 0;
    helper.getInletDataByPart(L"GrateInlet", L"GI-900", again);
    EXPECT_GT(services->asked, 1);
    EXPECT_NEAR(again.grateLength, 1.2 / kFoot, 1e-9);
}

TEST(InletDataRefPoints, TheGeneratorsMetadataGivesTheSurfaceStructurePoints)
{
    const auto points = [](const char* json, kvon::Vec3d* p) {
        return kvon::getSurfaceStructureRefPointsFromInfo(kvon::Dom::FromJson(json), p[0], p[1], p[2], p[3], p[4]);
    };
    kvon::Vec3d p[5];
    ASSERT_TRUE(points(R"({"BoundingBox": {"Min": [-0.5, -0.6, -1], "Max": [0.5, 0, 0]},
        "RefPoints": {"SurfaceStructure": {"P1": [-0.5, -0.3, 0], "P2": [-0.5, -0.5, 0.1], "P3": [1, 2],
        "P4": [0.5, -0.1, 0], "P5": [0, -0.4, 0]}}})", p));
    EXPECT_DOUBLE_EQ(p[1].y, -0.5);
    EXPECT_EQ(p[2], kvon::Vec3d(0, 0, 0)); // two elements are no point
    EXPECT_DOUBLE_EQ(kvon::getHalfOffsetDistance(p[0], p[3]), 0.1);
    EXPECT_EQ(kvon::getOffsetHeightMidpoint(p[0], p[1]), kvon::Vec3d(0, -0.4, 0.05));
    // Without a box the points are still read; an empty box gives none.
    ASSERT_TRUE(points(R"({"RefPoints": {"SurfaceStructure": {"P1": [0, 0.25, 0]}}})", p));
    EXPECT_DOUBLE_EQ(p[0].y, 0.25);
    EXPECT_FALSE(points(R"({"BoundingBox": {"Min": [1, 1, 1], "Max": [1, 1, 1]},
        "RefPoints": {"SurfaceStructure": {"P1": [0, 0.25, 0]}}})", p));
}

TEST_F(InletDataHelperTest, TheDrainageContentIsReadOncePerLibraryAndCultureUntilTheModelCloses)
{
    const auto metric = kvon::SharedDrainageContent(model->Db(), kvon::UC_Metric);
    ASSERT_TRUE(metric);
    EXPECT_EQ(kvon::SharedDrainageContent(model->Db(), kvon::UC_Metric), metric);
    EXPECT_NE(kvon::SharedDrainageContent(model->Db(), kvon::UC_Imperial), metric);
    EXPECT_FALSE(kvon::SharedDrainageContent(nullptr, kvon::UC_Metric));
    EXPECT_FALSE(metric->getPartSizeProperties("FT-G", std::string()).empty());

    // The family's size renamed on disk: the read content stands until the
    // model closes, then the content is read anew.
    QFile item(fixture.filePath(QStringLiteral("Parts/DrainageStructure/FootInlet/FootInlet.PraxItem")));
    ASSERT_TRUE(item.open(QIODevice::WriteOnly));
    item.write(fixtureFamily("FootInlet", "ft", R"({"PartSizeId": "FT-H", "CGLength": 2, "CGWidth": 2, "CurbHeight": 0})"));
    item.close();
    EXPECT_TRUE(kvon::SharedDrainageContent(model->Db(), kvon::UC_Metric)->getPartSizeProperties("FT-H", std::string()).empty());
    kvon::ApplicationContextDrainage::GetInstance()->onDocumentClosing(model.get());
    const auto reread = kvon::SharedDrainageContent(model->Db(), kvon::UC_Metric);
    EXPECT_NE(reread, metric);
    EXPECT_FALSE(reread->getPartSizeProperties("FT-H", std::string()).empty());
    EXPECT_TRUE(reread->getPartSizeProperties("FT-G", std::string()).empty());
}
