/*
 * Writes pipes and end structures into fresh SQLite models, reads them back through the feature
 * cache, edits and commits them, and reopens the file to see what stayed. SetUp fills one model
 * with a pipe and an end structure, and open then ends the running session, opens the file again
 * and registers a new session, so that a value read after it comes from the file and not from
 * memory. A commit returns false when the class has no column for a changed value, so the upgrade
 * tests run AddMissing between two openings and then repeat the edit. The last test goes the same
 * way with a file, a session and an older class of its own.
 */
#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DrainageConnectorColumns.h>
#include <Oriv_Data/StandardClasses.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/ModelWater/IDrainageEndStructureModelManip.h>
#include <Oriv_ModelCore/ModelWater/IDrainagePipelineModelManip.h>

#include <gtest/gtest.h>

#include <QTemporaryDir>

using kvon::ModelCore::CacheManager;
using kvon::ModelCore::ModelWater::IDrainageEndStructureModelManip;
using kvon::ModelCore::ModelWater::IDrainagePipelineModelManip;

// A pipe of an older model (its class keeps only a diameter) and an end
// structure of a new one, each read back from the reopened file. Not in an
// anonymous namespace: the tests derive from it in the unity build.
class DrainagePipelineTest : public ::testing::Test {
protected:
    // Builds the model through a local db that hides the member of the same name and is closed
    // when this method ends; the member stays empty until a test calls open. A failed ASSERT here
    // leaves the method early and gtest then skips the test body.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("Pipes.sqlite")).toStdWString();
        QString error;
        std::unique_ptr<kvon::Database> db = kvon::Database::Create(path, L"EPSG:32633", &error);
        ASSERT_TRUE(db) << error.toStdString();
        // The only measure this class has a column for is Diameter. There is none for a material,
        // a second dimension or the inverts, which is what makes the first commit of the upgrade
        // test fail.
        const kvon::ClassID pipes = db->AddClass(L"PIPES", kvon::ClassType_Pipeline,
                                                 {{kvon::CityObject::_Name(), fdo::DataType_String},
                                                  {kvon::CityFeature::_ManualStyle(), fdo::DataType_String},
                                                  {L"Diameter", fdo::DataType_Double}},
                                                 &error);
        ASSERT_GE(pipes, 0) << error.toStdString();
        kvon::GeometryBuffer line(2, kvon::GeometryBuffer::Dim_XYZ, false);
        line.SetGeometryType(kvon::GeometryBuffer::GT_LineString);
        // The line goes 30 m east and 40 m north, so its plan length is sqrt(900 + 1600) = 50, and
        // it falls from 98.25 to 98.0, a slope of 0.25 / 50 = 0.005. The first test expects just
        // these two numbers, so a change here has to be carried over there.
        line.MoveTo(500000.0, 5500000.0, 98.25);
        line.LineTo(500030.0, 5500040.0, 98.0);
        kvon::CityObject pipe(db.get(), pipes);
        pipe.setGeometryBuffer(line);
        pipe.set(L"Diameter", 0.45);
        // insert gives the row's feature id, and a negative one means that the row was not
        // written. Class and feature id together are the key by which the tests find the pipe
        // after reopening.
        pipeId = kvon::ClassFeatureID(pipes, pipe.insert());
        ASSERT_GE(pipeId.featureID, 0);
        // The end structure's class is taken from the standard list with its name and columns, so
        // this table follows the current definition while the pipe's class above is spelled out by
        // hand.
        for (const kvon::StandardClasses::Class& c : kvon::StandardClasses::List())
            if (c.type == kvon::ClassType_DrainageEndStructure) {
                const kvon::ClassID ends = db->AddClass(c.name, c.type, c.columns, &error);
                ASSERT_GE(ends, 0) << error.toStdString();
                kvon::GeometryBuffer at(1, kvon::GeometryBuffer::Dim_XYZ, false);
                at.SetGeometryType(kvon::GeometryBuffer::GT_Point);
                at.MoveTo(500040.0, 5500050.0, 97.5);
                kvon::CityObject end(db.get(), ends);
                end.setGeometryBuffer(at);
                // The third test reads these values back under other names: PartType as the part
                // type, ConnectionDiameter as the connection size and the manual style as the part
                // family's name.
                end.set(L"PartType", 3);
                end.set(L"ConnectionDiameter", 0.45);
                end.set(kvon::CityFeature::_ManualStyle(), std::wstring(L"FlaredEnd"));
                endId = kvon::ClassFeatureID(ends, end.insert());
            }
        ASSERT_GE(endId.featureID, 0);
        // Has to succeed before the local db goes away at the end of the method, since the tests
        // see only what the reopened file holds.
        ASSERT_TRUE(db->FlushUndoStack());
    }

    // Gives the feature of this id, as the interface T, from a newly opened file. Each call
    // replaces db and ctx, so a feature fetched earlier belongs to a session that has ended, and
    // callers fetch theirs again. The result is null when the file does not open, hence the
    // ASSERT_TRUE after the calls.
    template <typename T>
    std::shared_ptr<T> open(const kvon::ClassFeatureID& id)
    {
        // The cache was given a bare pointer to the database, so the session is ended before the
        // database is destroyed. On the first call there is nothing to close yet: ctx is 0 and db
        // is empty.
        CacheManager::Instance()->unregisterSession(ctx);
        db.reset();
        QString error;
        db = kvon::Database::Open(path, &error);
        // An ASSERT returns without a value and so does not compile in a function that returns a
        // pointer; the EXPECT reports the error and the test below it leaves by hand.
        EXPECT_TRUE(db) << error.toStdString();
        if (!db)
            return nullptr;
        ctx = CacheManager::GenerateContext(db.get());
        CacheManager::Instance()->registerSession(ctx, db.get());
        return CacheManager::Instance()->getFeatureAs<T>(ctx, id);
    }

    // Runs after a failed assertion too, so no session stays registered with the process-wide
    // cache once its database is gone.
    void TearDown() override
    {
        CacheManager::Instance()->unregisterSession(ctx);
        db.reset();
    }

    // Declared first and therefore destroyed last: the directory is removed after the other
    // members, the database handle among them, are gone.
    QTemporaryDir dir;
    std::wstring path;
    kvon::ClassFeatureID pipeId, endId;
    std::unique_ptr<kvon::Database> db;
    // Key of the current session in the cache; 0 until open has registered one.
    int64_t ctx = 0;
};

// The same edit is tried twice, before the upgrade, where the commit must fail, and after it,
// where the values must come back from the reopened file.
TEST_F(DrainagePipelineTest, AnOlderPipeIsCircularAndKeepsItsEditsAfterTheUpgrade)
{
    auto pipe = open<IDrainagePipelineModelManip>(pipeId);
    ASSERT_TRUE(pipe);
    EXPECT_EQ(pipe->getPipeType(), kvon::PipelineType_Circular);
    // The one stored diameter serves as both width and height.
    EXPECT_EQ(pipe->getSize(), kvon::Vec2d(0.45, 0.45));
    EXPECT_EQ(pipe->getForDrainage(), 0);
    // The length is measured in plan. Along the slope it would be about 50.0006, which this
    // comparison would not accept.
    EXPECT_DOUBLE_EQ(pipe->getLength(), 50.0);
    EXPECT_NEAR(pipe->getSlope(), 0.005, 1e-12);
    // A material the class cannot keep is refused, not lost on reopen.
    pipe->setMaterial(L"PVC");
    EXPECT_FALSE(pipe->commit());

    // The upgrade is given the path and not the open database, so the test opens the file again
    // afterwards to work with a class that has the new columns. NeedUpgrade is asked on both sides
    // of it: true before, false once nothing is missing.
    ASSERT_TRUE(kvon::DrainageConnectorColumns::NeedUpgrade(path));
    QString error;
    ASSERT_TRUE(kvon::DrainageConnectorColumns::AddMissing(path, &error)) << error.toStdString();
    EXPECT_FALSE(kvon::DrainageConnectorColumns::NeedUpgrade(path));
    pipe = open<IDrainagePipelineModelManip>(pipeId);
    ASSERT_TRUE(pipe);
    pipe->setMaterial(L"PVC");
    // Two different numbers on purpose: a single diameter could not give back both 0.9 and 0.6.
    pipe->setSize({0.9, 0.6});
    // Six decimals and a tolerance of 1e-6 show that the invert is not rounded on its way to the
    // file; kept to the millimetre it would read 98.123 and miss by 0.000456.
    pipe->setStartInvert(98.123456);
    pipe->setEndInvert(97.9);
    ASSERT_TRUE(pipe->commit());
    pipe = open<IDrainagePipelineModelManip>(pipeId);
    ASSERT_TRUE(pipe);
    EXPECT_EQ(pipe->getMaterial(), L"PVC");
    EXPECT_EQ(pipe->getSize(), kvon::Vec2d(0.9, 0.6));
    EXPECT_NEAR(pipe->getStartInvert(), 98.123456, 1e-6);
    EXPECT_NEAR(pipe->getEndInvert(), 97.9, 1e-6);
}

TEST_F(DrainagePipelineTest, TheCacheListsDrainageFeaturesByType)
{
    // Called for its side effect, the registered session behind ctx; the pipe itself is not
    // needed.
    ASSERT_TRUE(open<IDrainagePipelineModelManip>(pipeId));
    using namespace kvon::ModelCore;
    auto* cache = CacheManager::Instance();
    // The model has no row of the connector type. Asking for it must still succeed and give an
    // empty list, so an empty result is told apart from a failed call.
    const struct {
        FeatureType type;
        std::vector<kvon::ClassFeatureID> ids;
    } cases[] = {
        {FeatureType_DrainagePipeline, {pipeId}},
        {FeatureType_DrainageEndStructure, {endId}},
        {FeatureType_DrainageConnector, {}},
    };
    for (const auto& c : cases) {
        std::vector<std::shared_ptr<IFeature>> features;
        ASSERT_TRUE(cache->getFeatures(ctx, c.type, nullptr, features)) << c.type;
        std::vector<kvon::ClassFeatureID> ids;
        for (const auto& f : features) {
            EXPECT_EQ(f->featureType(), c.type);
            ids.push_back(f->id());
        }
        EXPECT_EQ(ids, c.ids) << c.type;
    }
    // Dropping one type keeps the others cached.
    const auto end = cache->getFeature(ctx, endId);
    cache->removeFeaturesFromCache(ctx, FeatureType_DrainagePipeline);
    EXPECT_EQ(cache->getFeature(ctx, endId), end);
}

TEST_F(DrainagePipelineTest, AnEndStructureMovesItsInsertionPoint)
{
    auto end = open<IDrainageEndStructureModelManip>(endId);
    ASSERT_TRUE(end);
    EXPECT_EQ(end->getPartType(), 3);
    EXPECT_EQ(end->getPartFamilyName(), L"FlaredEnd");
    EXPECT_EQ(end->getConnectionSize(), 0.45);
    // commit also returns false when nothing was set, so false alone does not tell a refused value
    // from an empty edit.
    EXPECT_FALSE(end->commit()) << "nothing changed";
    // Only the height changes, from 97.5 to 97.4; x and y are passed again because the setter
    // takes the whole point.
    end->setInsertionPoint({500040.0, 5500050.0, 97.4});
    ASSERT_TRUE(end->commit());
    end = open<IDrainageEndStructureModelManip>(endId);
    ASSERT_TRUE(end);
    EXPECT_NEAR(end->getInsertionPoint().z, 97.4, 1e-9);
}

// An end structure of a model made before its class kept the barrels'
// offset and spacing and the second wingwall: the row survives the upgrade
// and then keeps the new measures too.
TEST(DrainageEndStructureUpgradeTest, AnOlderEndStructureKeepsItsRowAndTakesTheNewMeasures)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::wstring path = dir.filePath(QStringLiteral("Ends.sqlite")).toStdWString();
    QString error;
    kvon::ClassFeatureID id;
    {
        // This db lives only inside the braces. It is closed before the file is opened through the
        // outer db, so the checks below read what was stored.
        std::unique_ptr<kvon::Database> db = kvon::Database::Create(path, L"EPSG:32633", &error);
        ASSERT_TRUE(db) << error.toStdString();
        // With the seven doubles added in the loop this is the older set of columns: no second
        // wingwall, no barrel offset or spacing.
        std::vector<fdo::ColumnDef> columns = {{kvon::CityObject::_Name(), fdo::DataType_String},
                                               {kvon::CityFeature::_ManualStyle(), fdo::DataType_String},
                                               {L"PartSizeId", fdo::DataType_String},
                                               {L"PartType", fdo::DataType_Int32}};
        for (const wchar_t* name : {L"ModelRotateZ", L"ConnectionDiameter", L"HeadWallHeight", L"HeadWallWidth",
                                    L"HeadWallThickness", L"WingWallLength", L"FlareAngle"})
            columns.push_back({name, fdo::DataType_Double});
        const kvon::ClassID cls = db->AddClass(L"DrainageEndStructure", kvon::ClassType_DrainageEndStructure,
                                               columns, &error);
        ASSERT_GE(cls, 0) << error.toStdString();
        kvon::GeometryBuffer at(1, kvon::GeometryBuffer::Dim_XYZ, false);
        at.SetGeometryType(kvon::GeometryBuffer::GT_Point);
        at.MoveTo(500040.0, 5500050.0, 97.5);
        kvon::CityObject row(db.get(), cls);
        row.setGeometryBuffer(at);
        row.set(kvon::CityFeature::_ManualStyle(), std::wstring(L"HeadwallWithWingwall"));
        row.set(L"PartSizeId", std::wstring(L"HWW-450"));
        row.set(L"PartType", 2);
        row.set(L"HeadWallWidth", 1.05);
        row.set(L"WingWallLength", 1.062);
        id = kvon::ClassFeatureID(cls, row.insert());
        ASSERT_GE(id.featureID, 0);
        ASSERT_TRUE(db->FlushUndoStack());
    }
    std::unique_ptr<kvon::Database> db;
    int64_t ctx = 0;
    // Counterpart of the fixture's open for this test's single end structure. It captures by
    // reference, so every call replaces the db and ctx declared above.
    const auto open = [&]() -> std::shared_ptr<IDrainageEndStructureModelManip> {
        CacheManager::Instance()->unregisterSession(ctx);
        db = kvon::Database::Open(path, &error);
        if (!db)
            return nullptr;
        ctx = CacheManager::GenerateContext(db.get());
        CacheManager::Instance()->registerSession(ctx, db.get());
        return CacheManager::Instance()->getFeatureAs<IDrainageEndStructureModelManip>(ctx, id);
    };
    auto end = open();
    ASSERT_TRUE(end);
    IDrainageEndStructureModelManip::Part part = end->getPart();
    EXPECT_DOUBLE_EQ(part.wingwallLength, 1.062);
    // A measure without a column reads as 0.0 and is no error; only writing one that is not zero
    // makes the commit fail.
    EXPECT_DOUBLE_EQ(part.wingwallLength2, 0.0) << "no column yet: none";
    // A second wingwall the class cannot keep is refused, not lost on reopen.
    part.wingwallLength2 = 2.0;
    // setPart takes the whole part, so the one measure without a column makes the commit fail
    // although the others could be stored.
    end->setPart(part);
    EXPECT_FALSE(end->commit());

    // Released from the inside out, first the feature, then its session, then the database, so
    // this test has no handle on the file left when AddMissing changes its tables.
    end.reset();
    CacheManager::Instance()->unregisterSession(ctx);
    db.reset();
    ASSERT_TRUE(kvon::DrainageConnectorColumns::NeedUpgrade(path));
    ASSERT_TRUE(kvon::DrainageConnectorColumns::AddMissing(path, &error)) << error.toStdString();
    EXPECT_FALSE(kvon::DrainageConnectorColumns::NeedUpgrade(path));
    end = open();
    ASSERT_TRUE(end);
    part = end->getPart();
    EXPECT_EQ(part.family, L"HeadwallWithWingwall");
    EXPECT_EQ(part.sizeId, L"HWW-450");
    EXPECT_EQ(part.partType, 2);
    EXPECT_DOUBLE_EQ(part.headwallWidth, 1.05);
    EXPECT_DOUBLE_EQ(part.wingwallLength, 1.062);
    // The edit starts from the part just read, so the older measures are handed back along with
    // the new ones; headwallWidth is checked again at the end to show that it came through
    // unchanged.
    part.connectionCount = 2;
    part.headwallBaseHeight = 0.2;
    part.barrelOffset = 0.3;
    part.barrelSpacing = 0.25;
    part.wingwallLength2 = 2.0;
    part.flareAngle2 = 30.0;
    part.wingwallFrontHeight = 0.3;
    part.wingwallFrontHeight2 = 0.35;
    part.wingwallTopLength = 0.4;
    end->setPart(part);
    ASSERT_TRUE(end->commit());
    // A commit that returns true is not proof enough: the measures are compared only after another
    // reopening.
    end = open();
    ASSERT_TRUE(end);
    const IDrainageEndStructureModelManip::Part again = end->getPart();
    EXPECT_EQ(again.connectionCount, 2);
    const std::pair<double, double> measures[] = {
        {again.headwallBaseHeight, 0.2},   {again.barrelOffset, 0.3},         {again.barrelSpacing, 0.25},
        {again.wingwallLength2, 2.0},      {again.flareAngle2, 30.0},         {again.wingwallFrontHeight, 0.3},
        {again.wingwallFrontHeight2, 0.35}, {again.wingwallTopLength, 0.4},   {again.headwallWidth, 1.05},
    };
    for (const auto& [read, written] : measures)
        EXPECT_DOUBLE_EQ(read, written);
    // The feature and its session go before db, which is destroyed at the end of the scope, ahead
    // of the directory declared above it.
    end.reset();
    CacheManager::Instance()->unregisterSession(ctx);
}
