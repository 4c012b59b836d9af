// Culvert rows of the sample model as the feature cache hands them out:
// the standard water classes' columns reach older classes, Mill Brook
// crosses Harbour Avenue, and a culvert edit is analysed in its commit.

#include <WaterAndUtility/WaterCore/Culvert/CulvertFeature.h>
#include <WaterAndUtility/WaterCore/Culvert/CulvertsContentCatalog.h>

#include <Oriv_ContentManager/ContentLibrary.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/CulvertColumns.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/StandardClasses.h>
#include <Oriv_FlowSolver/CulvertAnalysisUtils.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace kvon;
using kvon::ModelCore::ModelWater::ICulvertModelManip;

// Builds a sample database for each test with an external program, then checks it through the
// database classes and the feature cache. SetUp swaps process-wide state (the top content library,
// the culvert catalogue, the entrance types) and TearDown puts the former library back. Both tests
// upgrade the source columns by file path before open(). The second also registers a session and
// the culvert factory, then edits a cached culvert and compares what commit() leaves in the
// feature with the stored row.
class CulvertFeatureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QProcess maker;
        maker.start(QStringLiteral(ORIV_SAMPLE_MAKER), QStringList{dir.path(), QStringLiteral("Small")});
        ASSERT_TRUE(maker.waitForFinished(120000));
        ASSERT_EQ(maker.exitCode(), 0) << maker.readAllStandardError().toStdString();
        path = dir.filePath(QStringLiteral("Small.sqlite")).toStdWString();
        // Kept before setTop replaces it, because the manager is a singleton and TearDown has to
        // hand the former library back to later tests.
        previousTop = ContentManagement::ContentManager::Instance().top();
        ContentManagement::ContentManager::Instance().setTop(std::make_shared<ContentManagement::ContentLibrary>(
            QStringLiteral(ORIV_SHIPPED_LOCAL_LIBRARY).toStdWString(), std::wstring(), nullptr));
        // Cleared after the library is swapped, so that part lookups start from the shipped one;
        // TearDown clears again before restoring the former library.
        CulvertsContentCatalog::Clear();
        ASSERT_TRUE(solvane::CulvertAnalysisUtils::LoadEntranceTypes(
            QStringLiteral(ORIV_SHIPPED_RESOURCES).toStdWString()));
    }

    void TearDown() override
    {
        WaterCore::CulvertFeature::UnregisterFactory();
        // The context is generated from the database pointer, so the session must be unregistered
        // before the reset below. db is null when a test stopped before open().
        if (db)
            ModelCore::CacheManager::Instance()->unregisterSession(ModelCore::CacheManager::GenerateContext(db.get()));
        db.reset();
        CulvertsContentCatalog::Clear();
        ContentManagement::ContentManager::Instance().setTop(previousTop);
    }

    // Not part of SetUp, because the column upgrade works on the file by path and both tests run
    // it first.
    void open()
    {
        QString error;
        db = Database::Open(path, &error);
        ASSERT_TRUE(db) << error.toStdString();
    }

    // Declared before db, so it is destroyed after it: the database is closed before the directory
    // is deleted.
    QTemporaryDir dir;
    std::wstring path;
    std::unique_ptr<Database> db;
    std::shared_ptr<ContentManagement::ContentLibrary> previousTop;
};

TEST_F(CulvertFeatureTest, SampleHasMillBrookAndOlderClassesGetTheWaterColumns)
{
    // The sample's own culvert class predates the culvert columns.
    ASSERT_TRUE(StandardClasses::SourceColumnsNeedUpgrade(path));
    QString error;
    ASSERT_TRUE(StandardClasses::UpgradeSourceColumns(path, &error)) << error.toStdString();
    EXPECT_FALSE(StandardClasses::SourceColumnsNeedUpgrade(path));
    open();
    // The first entry spells out the pair type, and the braced entries after it take theirs from
    // it.
    for (const auto& [cls, column] : {std::pair<const wchar_t*, std::wstring>{L"Culvert", CulvertColumns::_Analysis()},
                                      {L"Culvert", CulvertColumns::_TailwaterElevation()},
                                      {L"Water", L"BufferWidth"},
                                      {L"Watershed", L"OutletGeometry"}}) {
        SCOPED_TRACE(QString::fromWCharArray(cls).toStdString());
        DatabaseTable table(db.get(), db->GetClassID(cls));
        ASSERT_TRUE(table.isValid());
        EXPECT_GE(table.getTableDef()->IndexOf(column), 0);
    }

    const ClassID streams = db->GetClassID(L"Stream");
    DatabaseTable table(db.get(), streams);
    const auto ids = table.queryIDs();
    ASSERT_EQ(ids.size(), 1u);
    CityObject brook(db.get(), streams);
    ASSERT_TRUE(brook.queryID(ids[0]));
    EXPECT_EQ(brook.get(CityObject::_Name()).AsString(), L"Mill Brook");
    EXPECT_EQ(brook.get(L"Order").AsInt64(), 2);
    EXPECT_EQ(brook.get(L"Magnitude").AsInt64(), 3);
    GeometryBuffer line;
    brook.getGeometryBuffer(line);
    ASSERT_EQ(line.point_count(), 2u);
    // Harbour Avenue's first segment runs along y 5500120 from x 500020 to 500150.
    const double t = (5500120.0 - line.GetPoint(0).y) / (line.GetPoint(1).y - line.GetPoint(0).y);
    // t is the fraction of the brook's length at which it reaches y 5500120, and x is its position
    // there. Ends at y 5500100 and 5500200, for example, would give t 0.2. Both strictly inside
    // their ranges means that the two segments really cross. A brook running due east would divide
    // by zero and fail the checks on t.
    const double x = line.GetPoint(0).x + t * (line.GetPoint(1).x - line.GetPoint(0).x);
    EXPECT_GT(t, 0.0);
    EXPECT_LT(t, 1.0);
    EXPECT_GT(x, 500020.0);
    EXPECT_LT(x, 500150.0);
}

TEST_F(CulvertFeatureTest, HydraulicEditsAreAnalysedInTheirCommit)
{
    QString error;
    ASSERT_TRUE(StandardClasses::UpgradeSourceColumns(path, &error)) << error.toStdString();
    open();
    const ClassID culverts = db->GetClassID(L"Culvert");
    GeometryBuffer g(2, GeometryBuffer::Dim_XYZ, false);
    g.SetGeometryType(GeometryBuffer::GT_LineString);
    // Drawn against the flow on purpose: the entrance has to be found by height, not by point
    // order. The fall is 0.2 m over about 20 m, or 1 %.
    g.MoveTo(500085.0, 5500110.0, 99.8); // the lower end first
    g.LineTo(500085.5, 5500130.0, 100.0);
    CityObject row(db.get(), culverts);
    row.setGeometryBuffer(g);
    row.set(CulvertColumns::_PartFamilyId(), std::wstring(L"f0b4b0b2-325a-42fc-8aa2-9279841375ae"));
    row.set(CulvertColumns::_PartSizeId(), std::wstring(L"RCP-1-HeadwallWingwalls-Metric-900"));
    row.set(CulvertColumns::_BarrelCount(), 1);
    row.set(CulvertColumns::_Shape(), 1);
    row.set(CulvertColumns::_Material(), 1);
    row.set(CulvertColumns::_Manning(), 0.012);
    row.set(CulvertColumns::_EntranceType(), 1);
    row.set(CulvertColumns::_DesignFlow(), 1.0);
    row.set(CulvertColumns::_TailwaterType(), 1);
    // Inserted directly, with no analysis set, so the analysis read further down comes from the
    // feature's commits.
    const int64_t id = row.insert();
    ASSERT_GT(id, 0);

    const int64_t ctx = ModelCore::CacheManager::GenerateContext(db.get());
    auto* cache = ModelCore::CacheManager::Instance();
    // Session and factory both have to be registered before the cache is asked for the culvert.
    cache->registerSession(ctx, db.get());
    WaterCore::CulvertFeature::RegisterFactory();
    auto culvert = cache->getFeatureAs<ICulvertModelManip>(ctx, ClassFeatureID(culverts, id));
    ASSERT_TRUE(culvert);
    EXPECT_EQ(culvert->getEntrance().z, 100.0);
    EXPECT_EQ(culvert->getExit().z, 99.8);

    // Differs from the row's 1.0, so the commit has a hydraulic change to analyse.
    culvert->setDesignFlow(1.5);
    ASSERT_TRUE(culvert->commit());
    EXPECT_EQ(culvert->getCulvertStatus(), ICulvertModelManip::Status_Current);
    const Dom one = Dom::FromJson(culvert->getAnalysis());
    const double oneBarrel = one["Headwater"].asDouble();
    EXPECT_GT(oneBarrel, 0.0);
    // Headwater is a depth above the entrance at z 100.0: a depth of 1.2 would give an elevation
    // of 101.2.
    EXPECT_NEAR(one["HeadwaterElevation"].asDouble(), 100.0 + oneBarrel, 1e-9);

    // The same flow of 1.5 now has two barrels to pass through, so the water must stand lower at
    // the entrance.
    culvert->setBarrelCount(2);
    ASSERT_TRUE(culvert->commit());
    const double twoBarrels = Dom::FromJson(culvert->getAnalysis())["Headwater"].asDouble();
    EXPECT_GT(twoBarrels, 0.0);
    EXPECT_LT(twoBarrels, oneBarrel);
    // Read through a separate object, to show that the commit reached the database and not just
    // the cached feature.
    CityObject stored(db.get(), culverts);
    ASSERT_TRUE(stored.queryID(id));
    EXPECT_EQ(stored.get(CulvertColumns::_BarrelCount()).AsInt64(), 2);
    EXPECT_EQ(Dom::FromJson(ToUtf8(stored.get(CulvertColumns::_Analysis()).AsString()))["Headwater"].asDouble(),
              twoBarrels);

    // A name is no hydraulic input: the analysis stays as it was.
    const std::string before = culvert->getAnalysis();
    culvert->setName(L"Mill Brook culvert");
    ASSERT_TRUE(culvert->commit());
    EXPECT_EQ(culvert->getAnalysis(), before);
    EXPECT_FALSE(culvert->commit()); // nothing left to write

    // A failed analysis does not block the edit: commit() still returns true, the status becomes
    // out of date and the analysis text carries the error instead.
    culvert->setEntranceType(7);
    ASSERT_TRUE(culvert->commit());
    EXPECT_EQ(culvert->getCulvertStatus(), ICulvertModelManip::Status_OutOfDate);
    EXPECT_EQ(Dom::FromJson(culvert->getAnalysis())["Error"].asString(), "Entrance type 7 has no coefficients");
}

} // namespace
