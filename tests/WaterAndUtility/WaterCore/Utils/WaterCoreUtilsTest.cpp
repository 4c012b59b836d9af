// The shared drainage utilities on a real sample model: the curve-number
// table in both of its soil-code forms, the searches of features meeting a
// polygon, drainage parts, the model's place in LL84, outlets from a
// geocentric position and the style of a design road.

#include <WaterAndUtility/WaterCore/Utils/WaterCoreUtils.h>
#include <WaterAndUtility/WaterCore/Watershed/CurveNumberTable.h>

#include "../PlanBox.h"
#include "../ShippedLibraryModel.h"

#include <common/LogCapture.h>

#include <Oriv_CoreAPI/CoreModel.h>
#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DrainageConnectorColumns.h>
#include <Oriv_Data/StandardClasses.h>
#include <Oriv_Data/WatershedColumns.h>
#include <Oriv_Platform/Geo/GlobeMath.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Geo/SRSTransform.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <QDir>
#include <QString>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <string>

// A namespace of its own: the unity build joins this file with others that
// name the hydrology helpers' DrainageUtils.
namespace water_core_utils_test {

using namespace kvon;

class WaterCoreUtilsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(shipped.open(error)) << error.toStdString();
        db = shipped.model->Db();
        ASSERT_TRUE(StandardClasses::AddMissing(*db, &error)) << error.toStdString();
    }

    ClassFeatureID add(const wchar_t* cls, const GeometryBuffer& g, const std::wstring& column = {},
                       const fdo::Value& value = {})
    {
        CityObject row(db, db->GetClassID(cls));
        row.setGeometryBuffer(g);
        if (!column.empty())
            row.set(column, value);
        return ClassFeatureID(db->GetClassID(cls), row.insert());
    }

    // The model's own curve-number table from SQL run on an empty file.
    void writeOwnTable(const std::string& sql)
    {
        const QString folder = QString::fromStdWString(shipped.model->getModelDataFolder()) + "Drainage/CurveNumber/";
        ASSERT_TRUE(QDir().mkpath(folder));
        const std::string path = (folder + QString::fromWCharArray(CurveNumberTable::FileName)).toStdString();
        sqlite3* file = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &file), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(file, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(file);
    }

    water_test::ShippedLibraryModel shipped;
    Database* db = nullptr;
};

TEST_F(WaterCoreUtilsTest, CurveNumberTableReadsTheSoilGroupAsLetterOrCode)
{
    // A column without a declared type keeps each value as written.
    writeOwnTable("CREATE TABLE CurveNumber (LANDUSECODE INTEGER, SOILCODE, CN INTEGER);"
                  "INSERT INTO CurveNumber VALUES (13, 'C', 74), (13, 'C', 99), (13, 66, 61), (14, '68', 80),"
                  " (15, 'd', 84), (16, 'CC', 50), (17, NULL, 51), (18, 3, 52), (19, ' B ', 58);");
    oriv::test::LogCapture log(Log::Warning);
    const api::CoreModel* model = shipped.model.get();
    struct Case {
        int landUse;
        char soil;
        int cn;
    };
    for (const Case& c : {Case {13, 'C', 74}, // the letter; of two rows the first
                          Case {13, 'B', 61}, // the letter's code
                          Case {14, 'D', 80}, // the code as text
                          Case {15, 'D', 84}, // lower case
                          Case {15, 'd', 84},
                          Case {19, 'B', 58}, // blanks around the letter
                          Case {16, 'C', -1}, // refused rows
                          Case {17, 'C', -1},
                          Case {18, 'C', -1},
                          Case {31, 'C', -1}}) { // no row
        SCOPED_TRACE(std::to_string(c.landUse) + c.soil);
        EXPECT_EQ(kvon::DrainageUtils::GetCurveNumber(model, c.landUse, c.soil), c.cn);
    }
    // Each refused row is named once per reading of the table.
    for (const char* row : {"row 6 (LANDUSECODE 16) has SOILCODE \"CC\"", "row 7 (LANDUSECODE 17) has SOILCODE \"NULL\"",
                            "row 8 (LANDUSECODE 18) has SOILCODE \"3\""}) {
        SCOPED_TRACE(row);
        EXPECT_TRUE(log.contains(QString::fromUtf8(row).toStdWString()));
    }

    EXPECT_TRUE(kvon::DrainageUtils::IsValidCurveNumber(model, 61));
    EXPECT_TRUE(kvon::DrainageUtils::IsValidCurveNumber(model, 99)); // a row gives it, though not the first
    EXPECT_FALSE(kvon::DrainageUtils::IsValidCurveNumber(model, 50)); // only on a refused row
    EXPECT_FALSE(kvon::DrainageUtils::IsValidCurveNumber(model, 1));
    EXPECT_FALSE(kvon::DrainageUtils::IsValidCurveNumber(nullptr, 74));
    EXPECT_EQ(kvon::DrainageUtils::GetCurveNumber(nullptr, 13, 'C'), -1);
}

TEST_F(WaterCoreUtilsTest, FeaturesMeetingAPolygon)
{
    const double x = 500100.0, y = 5500100.0;
    const ClassFeatureID shed = add(L"Watershed", water_test::planBox(x, y, x + 400, y + 300));
    const ClassFeatureID west = add(L"LandUse", water_test::planBox(x - 50, y - 50, x + 200, y + 350));
    const ClassFeatureID east = add(L"LandUse", water_test::planBox(x + 200, y, x + 400, y + 300));
    add(L"LandUse", water_test::planBox(x + 900, y, x + 950, y + 50)); // far away
    const ClassFeatureID soil = add(L"Soil", water_test::planBox(x, y, x + 400, y + 150));
    ASSERT_TRUE(shed.isValid() && west.isValid() && east.isValid() && soil.isValid());

    std::vector<ClassFeatureID> found {ClassFeatureID(1, 1)};
    ASSERT_TRUE(kvon::DrainageUtils::FindIntersectedAsset(db, shed, west.classID, found));
    EXPECT_EQ(found, (std::vector<ClassFeatureID> {west, east}));
    // The land-use and soil searches append.
    ASSERT_TRUE(kvon::DrainageUtils::FindIntersectedLandUse(db, shed, found));
    ASSERT_TRUE(kvon::DrainageUtils::FindIntersectedSoil(db, shed, found));
    EXPECT_EQ(found, (std::vector<ClassFeatureID> {west, east, west, east, soil}));

    // A polygon that meets nothing: true and empty.
    const ClassFeatureID lonely = add(L"Watershed", water_test::planBox(x + 5000, y, x + 5100, y + 100));
    ASSERT_TRUE(kvon::DrainageUtils::FindIntersectedAsset(db, lonely, west.classID, found));
    EXPECT_TRUE(found.empty());

    // A line, a missing feature, class or database: false, the list kept.
    GeometryBuffer line(2, GeometryBuffer::Dim_XY, false);
    line.SetGeometryType(GeometryBuffer::GT_LineString);
    line.MoveTo(x, y);
    line.LineTo(x + 400, y + 300);
    const ClassFeatureID stream = add(L"Stream", line);
    found = {west};
    EXPECT_FALSE(kvon::DrainageUtils::FindIntersectedAsset(db, stream, west.classID, found));
    EXPECT_FALSE(kvon::DrainageUtils::FindIntersectedAsset(db, ClassFeatureID(shed.classID, shed.featureID + 99),
                                                     west.classID, found));
    EXPECT_FALSE(kvon::DrainageUtils::FindIntersectedAsset(db, shed, -1, found));
    EXPECT_FALSE(kvon::DrainageUtils::FindIntersectedAsset(db, shed, 4000, found));
    EXPECT_FALSE(kvon::DrainageUtils::FindIntersectedAsset(nullptr, shed, west.classID, found));
    EXPECT_EQ(found, std::vector<ClassFeatureID> {west});
    EXPECT_FALSE(kvon::DrainageUtils::FindIntersectedLandUse(nullptr, shed, found));
}

TEST_F(WaterCoreUtilsTest, DrainageComponentsByClassAndUtilityType)
{
    GeometryBuffer point(1, GeometryBuffer::Dim_XYZ, false);
    point.SetGeometryType(GeometryBuffer::GT_Point);
    point.MoveTo(Vec3d(500100.0, 5500100.0, 10.0));
    const std::wstring& utility = DrainageConnectorColumns::_UtilityType();
    const ClassID ends = db->GetClassID(L"DrainageEndStructure");
    struct Case {
        const char* what;
        ClassFeatureID id;
        bool drainage;
    };
    const Case cases[] = {
        {"end structure that does not exist", ClassFeatureID(ends, 123456), true},
        {"drainage pipe", add(L"Pipeline", point, utility, fdo::Value(int32_t(1))), true},
        {"drainage structure", add(L"PipeConnector", point, utility, fdo::Value(int32_t(1))), true},
        {"pipe of utility 2", add(L"Pipeline", point, utility, fdo::Value(int32_t(2))), false},
        {"structure of no utility", add(L"PipeConnector", point), false},
        {"missing pipe", ClassFeatureID(db->GetClassID(L"Pipeline"), 123456), false},
        {"land use", add(L"LandUse", water_test::planBox(0, 0, 1, 1)), false},
        {"no feature", ClassFeatureID(ends, -1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(kvon::DrainageUtils::IsDrainageComponent(db, c.id), c.drainage);
    }
    EXPECT_FALSE(kvon::DrainageUtils::IsDrainageComponent(nullptr, cases[0].id));
}

TEST_F(WaterCoreUtilsTest, ModelLocationAndOutletFromAGeocentricPosition)
{
    EXPECT_EQ(kvon::DrainageUtils::GetModelLocationInLL84(nullptr), Vec2d(0.0, 0.0));
    const api::CoreModel* model = shipped.model.get();
    const BBox2d extent = model->getExtent();
    const Vec2d centre((extent.min.x + extent.max.x) / 2, (extent.min.y + extent.max.y) / 2);
    const Vec2d ll = kvon::DrainageUtils::GetModelLocationInLL84(model);
    ASSERT_NE(ll, Vec2d(0.0, 0.0));
    // Back into the model's system it is the extent's centre.
    Vec2d back = ll;
    ASSERT_TRUE(SRSTransform::Create(SRSCoordSys::LL84(), db->GetCoordinateSystem())->Transform(back));
    EXPECT_NEAR(back.x, centre.x, 1e-3);
    EXPECT_NEAR(back.y, centre.y, 1e-3);

    // An outlet at the geocentric position of that place, 12 m up, lands
    // at the centre in the model's system.
    Vec3d geocentric(ll.x, ll.y, 12.0);
    GlobeMath::LL2Geocentric(geocentric);
    std::map<ClassID, std::vector<BBox2d>> changed;
    EXPECT_FALSE(kvon::DrainageUtils::CreateOutlet(model, geocentric, L"", changed));
    EXPECT_FALSE(kvon::DrainageUtils::CreateOutlet(nullptr, geocentric, L"Outlet/Blue", changed));
    ASSERT_TRUE(kvon::DrainageUtils::CreateOutlet(model, geocentric, L"Outlet/Blue", changed));
    const ClassID outlets = db->GetClassID(L"PointOfInterest");
    ASSERT_EQ(changed[outlets].size(), 1u);
    CityObject outlet(db, outlets);
    const auto ids = outlet.queryIDs();
    ASSERT_FALSE(ids.empty());
    GeometryBuffer placed;
    ASSERT_TRUE(outlet.queryID(ids.back()) && outlet.getGeometryBuffer(placed));
    EXPECT_NEAR(placed.GetPoint(0).x, centre.x, 1e-3);
    EXPECT_NEAR(placed.GetPoint(0).y, centre.y, 1e-3);
    EXPECT_EQ(outlet.get(CityFeature::_ManualStyle()).AsString(), L"Outlet/Blue");
}

TEST_F(WaterCoreUtilsTest, StyleOfADesignRoad)
{
    QString error;
    if (ConstrainedDefinition::DbClassID(db) == -1) {
        ASSERT_GE(db->AddClass(ConstrainedDefinition::DbTableName(), ClassType_ConstrainedDefinition,
                               {{ConstrainedDefinition::_AssetType(), fdo::DataType_String}}, &error),
                  0)
            << error.toStdString();
    }
    ConstrainedDefinition definition(db);
    definition.setGuid(L"{6D1F0C1E-3C0B-4B77-9A3F-1D2E3F405060}");
    definition.set(ConstrainedDefinition::_AssetType(), std::wstring(L"Road"));
    ASSERT_GE(definition.insert(), 0);

    GeometryBuffer line(2, GeometryBuffer::Dim_XY, false);
    line.SetGeometryType(GeometryBuffer::GT_LineString);
    line.MoveTo(500100.0, 5500100.0);
    line.LineTo(500200.0, 5500100.0);
    const auto road = [&](bool designed, const std::wstring& style) {
        CityFeature row(db, db->GetClassID(L"Road"));
        row.setGeometryBuffer(line);
        if (!style.empty())
            row.set(CityFeature::_ManualStyle(), style);
        if (designed) {
            row.set(CityObject::_ParentTable(), ConstrainedDefinition::DbTableName());
            row.setParentGuid(L"{6D1F0C1E-3C0B-4B77-9A3F-1D2E3F405060}");
        }
        return ClassFeatureID(db->GetClassID(L"Road"), row.insert());
    };

    std::wstring name = L"kept";
    ASSERT_TRUE(kvon::DrainageUtils::GetDesignRoadStyleName(db, road(true, L"Street/Two Lane"), name));
    EXPECT_EQ(name, L"Street/Two Lane");

    oriv::test::LogCapture log(Log::Error);
    name = L"kept";
    EXPECT_FALSE(kvon::DrainageUtils::GetDesignRoadStyleName(db, road(false, L"Street/Two Lane"), name)); // no design
    EXPECT_FALSE(kvon::DrainageUtils::GetDesignRoadStyleName(db, road(true, L""), name));                // no style
    EXPECT_FALSE(kvon::DrainageUtils::GetDesignRoadStyleName(nullptr, road(true, L"Street/Two Lane"), name));
    EXPECT_EQ(name, L"kept");
    EXPECT_EQ(log.count(), 3u);
    EXPECT_TRUE(log.contains(L"Failed to get the style from the road."));
}

} // namespace water_core_utils_test
