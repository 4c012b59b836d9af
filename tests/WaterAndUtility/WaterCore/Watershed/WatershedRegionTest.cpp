/*
 * Checks how a watershed outline is split into land-use and soil pieces, how each pair of codes
 * gets a curve number from an SQLite table, and how those numbers average by area into one
 * composite. The fixture opens a sample model, makes it the active one through a registered
 * service, and writes catalogue documents into the model's data folder. A test picks its
 * catalogues first, since the change notification comes after the documents are written, then
 * builds a region from polygons keyed by code. Results are read back as the composite, the covered
 * area, the region trees and a JSON statistics file. The last test also times a large case.
 */
#include <WaterAndUtility/WaterCore/ApplicationContextDrainage.h>
#include <WaterAndUtility/WaterCore/LandUse/LandUseModel.h>
#include <WaterAndUtility/WaterCore/Soil/SoilModel.h>
#include <WaterAndUtility/WaterCore/Utils/DrainageUtils.h>
#include <WaterAndUtility/WaterCore/Utils/WaterCoreUtils.h>
#include <WaterAndUtility/WaterCore/Watershed/CurveNumberTable.h>
#include <WaterAndUtility/WaterCore/Watershed/WatershedRegion.h>

#include "../ShippedLibraryModel.h"
#include "../TestModelCoreServices.h"

#include <common/LogCapture.h>

#include <Oriv_Json/Dom.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <iostream>

#include <sqlite3.h>

using namespace kvon;

namespace {

// Corners run counter-clockwise when x0 < x1 and y0 < y1, and the first corner is not repeated at
// the end. The second member of the polygon stays empty.
PlanPolygon rect(double x0, double y0, double x1, double y1)
{
    return PlanPolygon{{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, {}};
}

} // namespace

// A sample model made active with land-use and soil documents, and a
// curve-number table of the test's own rows.
class WatershedRegionTest : public ::testing::Test {
protected:
    class ActiveModelServices : public water_test::ModelCoreServices {
    public:
        // Not owned: it points into the fixture's shipped model, so the service has to be
        // unregistered before that model goes. TearDown does this, as it runs before the fixture's
        // members are destroyed.
        api::CoreModel* model = nullptr;
        api::CoreModel* activeModel() const override { return model; }
    };

    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(shipped.open(error)) << error.toStdString();
        // The results are unused; the calls make sure both singletons exist before a test sends
        // onActiveModelChanged.
        LandUseModel::Instance();
        SoilModel::Instance();
        services = std::make_shared<ActiveModelServices>();
        services->model = shipped.model.get();
        water_test::ModelCoreServices::registerService(services);
    }
    void TearDown() override { water_test::ModelCoreServices::unregisterService(); }

    // The fixture's classes: 1, 2 and 13 leaves, 10 a category of 11; soils B and C.
    void useFixtureCatalogues()
    {
        write("LandUse", LandUseModel::DocumentName, R"({"LandUseModel": {"Classifications": [
            {"Name": "One", "Code": 1}, {"Name": "Two", "Code": 2},
            {"Name": "Open", "Code": 10, "SubClasses": [{"Name": "Poor", "Code": 11}]},
            {"Name": "Good", "Code": 13}]}})");
        write("Soil", SoilModel::DocumentName,
              R"({"SoilModel": {"SoilTypes": [{"Name": "Group B", "Code": 66}, {"Name": "Group C", "Code": 67}]}})");
        // Has to follow both writes: the notification is what brings the new documents into use
        // for the active model.
        ApplicationContextDrainage::GetInstance()->onActiveModelChanged(shipped.model.get());
    }
    void useShippedCatalogues()
    {
        for (const auto& [folder, name] : {std::pair{"LandUse", LandUseModel::DocumentName},
                                           std::pair{"Soil", SoilModel::DocumentName}}) {
            QFile file(QStringLiteral(ORIV_SHIPPED_RESOURCES "/Drainage/") + folder + "/" +
                       QString::fromWCharArray(name) + ".json");
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            write(folder, name, file.readAll());
        }
        ApplicationContextDrainage::GetInstance()->onActiveModelChanged(shipped.model.get());
    }
    void write(const char* folder, const wchar_t* name, const QByteArray& bytes)
    {
        // No separator is added after the data folder, so getModelDataFolder() must end with one.
        // The result has the form <data folder>LandUse/<name>.json.
        const QString path = QString::fromStdWString(shipped.model->getModelDataFolder()) + folder + "/" +
                             QString::fromWCharArray(name) + ".json";
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    // Each row is land-use code, soil code, curve number; soil codes are the ASCII values of the
    // group letters, so {1, 66, 60} gives 60 for class 1 on group B. The checks are EXPECT because
    // ASSERT cannot be used in a function that returns a value.
    std::shared_ptr<const CurveNumberTable> table(std::initializer_list<std::array<int, 3>> rows)
    {
        // The counter goes up before use, so a test's first table is cn1.sqlite and a second call
        // gets a new file instead of meeting an existing CurveNumber table.
        const std::string path = tableDir.filePath(QString("cn%1.sqlite").arg(++tables)).toStdString();
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        std::string sql = "CREATE TABLE CurveNumber (LANDUSECODE INTEGER, SOILCODE INTEGER, CN INTEGER);";
        for (const auto& row : rows)
            sql += "INSERT INTO CurveNumber VALUES (" + std::to_string(row[0]) + "," + std::to_string(row[1]) + "," +
                   std::to_string(row[2]) + ");";
        // sqlite3_exec runs the whole string of statements in one call, and the connection is
        // closed before the table is read back from the file.
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        return CurveNumberTable::FromFile(QString::fromStdString(path).toStdWString());
    }
    static std::shared_ptr<const CurveNumberTable> shippedTable()
    {
        return CurveNumberTable::FromFile(
            QStringLiteral(ORIV_SHIPPED_RESOURCES "/Drainage/CurveNumber/").toStdWString() + CurveNumberTable::FileName);
    }
    // Sums the pieces that got a curve number. Ground whose pair of codes has no row is left out,
    // so the sum can fall short of the outline's area.
    static double coveredArea(const WatershedRegion& region)
    {
        double area = 0.0;
        for (const auto& r : region.getCurveNumberRegionSet(false, true))
            area += r->area();
        return area;
    }

    water_test::ShippedLibraryModel shipped;
    std::shared_ptr<ActiveModelServices> services;
    QTemporaryDir tableDir;
    int tables = 0;
};

TEST_F(WatershedRegionTest, CompositeCurveNumbers)
{
    useFixtureCatalogues();
    // There is deliberately no row for 13 on 67, the pair that ground without polygons falls back
    // to; that is what leaves half of the second case uncovered.
    const auto rows = table({{1, 66, 60}, {2, 66, 80}, {1, 67, 75}, {10, 66, 80}});
    const PlanPolygon square = rect(0, 0, 10, 10);
    const struct {
        const char* name;
        PlanPolygon outline;
        WatershedRegion::PolygonMap landUse, soil;
        int expected;
        double covered;
    } cases[] = {
        {"pieces of CN 60 and 80", square, {{1, {rect(0, 0, 4, 10)}}, {2, {rect(4, 0, 10, 10)}}},
         {{66, {square}}}, 72, 100},
        {"half of CN 75, the rest refused (13 on C has no row)", square, {{1, {rect(0, 0, 5, 10)}}}, {}, 75, 50},
        // 0.6 × 60 + 0.4 × 80; counting the overlap twice would give 84 over 12,000.
        {"overlapping land use counts once", rect(0, 0, 100, 100),
         {{1, {rect(0, 0, 60, 100)}}, {2, {rect(40, 0, 100, 100)}}}, {{66, {rect(0, 0, 100, 100)}}}, 68, 10000},
        {"polygons beyond the outline are cut to it", square, {{1, {rect(-50, -50, 4, 50)}}, {2, {rect(4, 0, 90, 10)}}},
         {{66, {rect(-5, -5, 15, 15)}}}, 72, 100},
    };
    // The composite is weighted over covered area, not the outline: in the second case 75 × 50 /
    // 50 stays 75, where dividing by the full 100 would give 37.5.
    for (const auto& c : cases) {
        const WatershedRegion region(c.outline, L"WatershedData-Watershed(1)", c.landUse, c.soil, rows);
        EXPECT_EQ(region.compositeCurveNumber(), c.expected) << c.name;
        EXPECT_NEAR(coveredArea(region), c.covered, 1e-6) << c.name;
    }

    // A category's piece is refused by the land-use tree but counted in the curve numbers.
    const WatershedRegion category(square, L"W", {{10, {rect(0, 0, 10, 10)}}}, {{66, {square}}}, rows);
    EXPECT_EQ(category.compositeCurveNumber(), 80);
    const auto top = category.getLandUseRegionSet(1, false, false);
    // The four top-level classes come in the order 1, 2, 10, 13, so index 2 is category 10. It is
    // listed with no area here, and the same call with its last argument true returns nothing.
    ASSERT_EQ(top.size(), 4u);
    EXPECT_EQ(top[2]->classification()->code(), 10);
    EXPECT_EQ(top[2]->area(), 0.0);
    EXPECT_TRUE(category.getLandUseRegionSet(1, false, true).empty());

    // Not found: no area, no name, no file.
    oriv::test::LogCapture log(Log::Warning);
    const WatershedRegion missing(PlanPolygon{}, L"", {}, {}, rows);
    EXPECT_EQ(missing.compositeCurveNumber(), -1);
    EXPECT_TRUE(missing.name().empty());
    EXPECT_FALSE(missing.OutputStatistics());
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdWString(shipped.model->getModelDataFolder()) +
                                   "Resources/WatershedAnalysis/.json"));
}

// The sample's two watersheds on the shipped catalogues and table.
TEST_F(WatershedRegionTest, ShippedTableAndStatistics)
{
    // The returned table is dropped; only the file matters, copied below into the model's own
    // folder.
    table({{13, 67, 12}}); // cn1.sqlite
    useShippedCatalogues();
    const auto rows = shippedTable();
    ASSERT_TRUE(rows);
    // The model's own table stands over the shipped one.
    const QString own = QString::fromStdWString(shipped.model->getModelDataFolder()) + "Drainage/CurveNumber/";
    ASSERT_TRUE(QDir().mkpath(own));
    ASSERT_TRUE(QFile::copy(tableDir.filePath("cn1.sqlite"), own + QString::fromWCharArray(CurveNumberTable::FileName)));
    EXPECT_EQ(kvon::DrainageUtils::GetCurveNumber(shipped.model.get(), 13, 'C'), 12);
    // The shipped table holds 94 for 31 on C, so -1 shows that the model's table replaces it
    // whole, with no fallback for single rows.
    EXPECT_EQ(kvon::DrainageUtils::GetCurveNumber(shipped.model.get(), 31, 'C'), -1);
    EXPECT_EQ(kvon::DrainageUtils::GetCurveNumber(nullptr, 13, 'C'), -1);
    // With both maps empty the whole outline counts as 13 on C, 74 in the shipped table. The
    // model's own 12 plays no part because the rows are handed in directly.
    EXPECT_EQ(WatershedRegion(rect(0, 0, 100, 100), L"W", {}, {}, rows).compositeCurveNumber(), 74);

    // 400 × 300 m: 42 west, 63 east, soil B north, C south: (75 + 83 + 55 + 70)/4 = 70.75.
    const WatershedRegion north(rect(0, 0, 400, 300), L"WatershedData-Watershed(7)",
                                {{42, {rect(0, 0, 200, 300)}}, {63, {rect(200, 0, 400, 300)}}},
                                {{66, {rect(0, 150, 400, 300)}}, {67, {rect(0, 0, 400, 150)}}}, rows);
    EXPECT_EQ(north.compositeCurveNumber(), 71);
    // 300 × 200 m on C, a third commercial: (94 + 2 × 74)/3 = 80.7.
    const WatershedRegion south(rect(0, 0, 300, 200), L"W2", {{31, {rect(0, 0, 100, 200)}}},
                                {{67, {rect(0, 0, 300, 200)}}}, rows);
    EXPECT_EQ(south.compositeCurveNumber(), 81);

    ASSERT_TRUE(north.OutputStatistics());
    QFile file(QString::fromStdWString(shipped.model->getModelDataFolder()) +
               "Resources/WatershedAnalysis/WatershedData-Watershed(7).json");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Checked on the raw bytes because parsing would hide a change in line endings, indentation or
    // the place of the first key.
    EXPECT_TRUE(bytes.contains("{\r\n\t\"compositeCurveNumber\": 71,\r\n"));
    Dom stats;
    ASSERT_TRUE(DomReaderJson::FromFilename(file.fileName().toStdWString(), stats));
    const Dom& s = stats;
    ASSERT_EQ(s["LandUseRegions"].array().size(), 2u);
    // The cast is needed for index 0: a plain literal 0 could also convert to a null character
    // pointer, making the call ambiguous with lookup by key.
    EXPECT_EQ(s["LandUseRegions"][size_t(0)]["Children"].array().size(), 2u); // categories 40 and 60
    EXPECT_EQ(s["LandUseRegions"][size_t(1)]["Children"].array().size(), 2u); // leaves 42 and 63
    EXPECT_EQ(s["SoilRegions"][size_t(1)]["Code"].asString(), "67");
    EXPECT_EQ(s["CNRegions"].array().size(), 4u);
    // The four pieces have 55, 70, 75 and 83, each 200 × 150 m = 30,000 m². The last entry is the
    // highest, 42 on C.
    const Dom& piece = s["CNRegions"][size_t(3)]["Children"][size_t(0)];
    EXPECT_EQ(piece["CN"].asInt(), 83);
    EXPECT_EQ(piece["SoilCode"].asInt(), 67);
    EXPECT_EQ(piece["LandUseCode"].asInt(), 42);
    EXPECT_NEAR(piece["Area"].asDouble(), 30000, 1e-6);
}

// A 1 km square cut by 2,000 overlapping land-use cells (42 and 63 by
// column, each 1 m wider than its column on every side) and 500 soil cells
// (B and C by row). Made disjoint, 42 keeps 54.9 % of the area: 0.549 × 79 +
// 0.451 × 62.5 = 71.56. The time goes to the README's benchmark.
TEST_F(WatershedRegionTest, ManyPieces)
{
    useShippedCatalogues();
    WatershedRegion::PolygonMap landUse, soil;
    // Even columns are 42 and odd ones 63. Where they overlap 42 wins, so its 25 columns keep 22 m
    // each, except the first, cut to 21 m at the outline: 24 × 22 + 21 = 549 m of 1,000.
    for (int i = 0; i < 50; ++i)
        for (int k = 0; k < 40; ++k)
            landUse[i % 2 ? 63 : 42].push_back(rect(20 * i - 1, 25 * k - 1, 20 * i + 21, 25 * k + 26));
    // Soil cells share edges without overlapping, and the rows alternate evenly, so each land use
    // lies half on B and half on C: 42 averages (75 + 83) / 2 = 79 and 63 averages (55 + 70) / 2 =
    // 62.5.
    for (int j = 0; j < 25; ++j)
        for (int m = 0; m < 20; ++m)
            soil[m % 2 ? 67 : 66].push_back(rect(40 * j, 50 * m, 40 * j + 40, 50 * m + 50));
    // The measured time includes loading the shipped table, which is an argument of the
    // constructor call.
    QElapsedTimer timer;
    timer.start();
    const WatershedRegion region(rect(0, 0, 1000, 1000), L"W", landUse, soil, shippedTable());
    const int composite = region.compositeCurveNumber();
    std::cout << "[ benchmark ] region tree and curve number of 2000 land-use and 500 soil polygons: "
              << timer.elapsed() << " ms" << std::endl;
    EXPECT_EQ(composite, 72);
    // The pieces must add up to the full square: overlaps counted twice would exceed 1e6, and
    // slivers lost in the cutting would fall below it.
    EXPECT_NEAR(coveredArea(region), 1e6, 1e-3);
}
