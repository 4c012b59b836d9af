// The terrain model-session module on a real document of a sample model: it
// points the terrain library at the model while loaded, and its handler
// hears of the model's edits, so a terrain object kept across an edit of the
// ground answers the ground as it is now.

#include "Framework/Views/ViewTestSupport.h"

#include <Framework/KvonModelSession.h>
#include <Framework/SharedPanels/TerrainModelSessionModule.h>

#include <Oriv_CoreAPI/TerrainUpdateEventHandler.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/DiffStat.h>
#include <Oriv_Generator/TileMeshGenerator.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Platform/Services/EventManager.h>
#include <Oriv_Tessaly/TerrainAPI.h>

#include <gtest/gtest.h>

using namespace kvon;

namespace terrainmoduletest {

// Shared fixture: prepareDatabase fills the sample ground, begin() registers the module factory
// and starts a session on the fixture's document, and TearDown undoes both. The two members at the
// end carry that state between them, so a test that ends its session by hand has to leave them in
// a form TearDown can still handle.
class TerrainModuleTestBase : public viewtest::DocumentViewFixture {
protected:
    // A ground of 3 x 3 points, 100 m apart, 50 m high.
    void prepareDatabase(Database& db) override
    {
        QString why;
        // A negative class id means the class was not added; the reason is then in `why`, which
        // the assertion prints.
        const ClassID grid = db.AddClass(L"Terrain", TileMeshGenerator::ElevationGridType,
                                         {{L"Elevation", fdo::DataType_Double}}, &why);
        ASSERT_GE(grid, 0) << why.toStdString();
        CityObject nodes(&db, grid);
        for (int i = 0; i < 9; ++i) {
            GeometryBuffer point(1, GeometryBuffer::Dim_XYZ, false);
            point.SetGeometryType(GeometryBuffer::GT_Point);
            // i % 3 picks the column and i / 3 the row: i = 5 gives x = 500200, y = 5500100, and
            // the middle node i = 4 lies at 500100, 5500100.
            point.MoveTo(500000.0 + 100.0 * (i % 3), 5500000.0 + 100.0 * (i / 3), 50.0);
            nodes.setGeometryBuffer(point);
            // The height is stored twice, in the point's z and in this attribute. raiseGround
            // later changes the attribute alone, so that is the value the terrain is expected to
            // follow.
            nodes.set(L"Elevation", 50.0);
            ASSERT_GT(nodes.insert(), 0);
            // One CityObject writes all nine rows; clearing the pending values keeps one row's
            // values out of the next insert.
            nodes.clearPending();
        }
        ASSERT_TRUE(db.CommitChanges("Terrain", 0));
    }

    void TearDown() override
    {
        // The session goes first, since it holds a module made by the factory and a raw pointer to
        // the model. Only then is the factory unregistered, and the base fixture torn down last.
        if (session)
            session->endSession();
        session.reset();
        if (!factory.empty()) {
            EXPECT_TRUE(KvonModelSession::UnregisterModuleFactory(factory.c_str()));
        }
        DocumentViewFixture::TearDown();
    }

    // Returns null when the session has no module under the filed name or one of another type, so
    // callers assert on the result before using it.
    TerrainModelSessionModule* begin()
    {
        // The name that counts is the one returned, not the one passed in: it is kept for finding
        // the module and for unregistering the factory. Null means that nothing was filed and
        // leaves `factory` empty.
        const char* filed = KvonModelSession::RegisterModuleFactory(
            [] { return new TerrainModelSessionModule; }, "TerrainModelSessionModuleTest", {});
        EXPECT_NE(filed, nullptr);
        factory = filed ? filed : "";
        session = std::make_shared<KvonModelSession>(model.get());
        // The session is told of the document and view before it begins.
        session->onDocumentLoaded(doc, view);
        EXPECT_TRUE(session->beginSession());
        return dynamic_cast<TerrainModelSessionModule*>(session->getModule(factory.c_str()));
    }

    // -1 stands for a missing module or handler, so it cannot be mistaken for a handler that has
    // heard nothing yet, which gives 0.
    int changes(TerrainModelSessionModule* module) const
    {
        return module && module->handler() ? module->handler()->changes() : -1;
    }

    // Every node of the elevation grid raised by `by`, committed.
    void raiseGround(double by)
    {
        Database* db = model->Db();
        const std::vector<ClassID> grids = db->GetClassIDs(TileMeshGenerator::ElevationGridType);
        ASSERT_FALSE(grids.empty());
        CityObject nodes(db, grids.front());
        for (int64_t id : nodes.queryIDs()) {
            ASSERT_TRUE(nodes.queryID(id));
            // The height is read back from each row, so repeated raises add up instead of starting
            // from 50 again.
            const double z = nodes.get(L"Elevation").AsReal();
            nodes.set(L"Elevation", z + by);
            ASSERT_TRUE(nodes.update());
        }
        // Committed through the model, not on the database as prepareDatabase does, because this
        // edit has to be noticed by the running session.
        ASSERT_TRUE(model->CommitChanges("Raise the ground", UndoType_Default));
    }

    std::shared_ptr<KvonModelSession> session;
    std::string factory;
};

class TerrainModuleTest : public TerrainModuleTestBase {
protected:
    // The meta value is the only difference between the two derived fixtures, and it is in the
    // database before any session begins.
    void prepareDatabase(Database& db) override
    {
        TerrainModuleTestBase::prepareDatabase(db);
        db.SetMetaValue("TessalyMode", L"1");
    }
};

// The same ground without the meta value: the module loads, but its handler should hear of undo
// steps alone.
class TerrainModuleOutsideTessalyTest : public TerrainModuleTestBase {};

TEST_F(TerrainModuleTest, AKeptTerrainAnswersTheGroundAsEditedWhileTheModuleIsLoaded)
{
    TerrainModelSessionModule* module = begin();
    ASSERT_TRUE(module && module->handler());
    EXPECT_EQ(TerrainAPI::getCurrentDb(), model->Db());
    EXPECT_EQ(TerrainAPI::getCurrentModel().modelDataFolder, model->getModelDataFolder());

    const std::vector<ClassID> grids = model->Db()->GetClassIDs(TileMeshGenerator::ElevationGridType);
    ASSERT_FALSE(grids.empty());
    const BBox2d extent = CityObject(model->Db(), grids.front()).queryExtent();
    // Created before the edit and asked on both sides of it: a fresh object after the edit would
    // not show whether old heights are let go.
    const TerrainAPI kept;
    // The middle of the extent, which falls on the centre node. z starts at 0 and fitElevation
    // overwrites it with the ground's height.
    Vec3d point((extent.min.x + extent.max.x) / 2.0, (extent.min.y + extent.max.y) / 2.0, 0.0);
    ASSERT_TRUE(kept.fitElevation(point, TerrainType_Surveyed));
    const double before = point.z;
    // A fatal assertion inside a helper leaves only that helper; this wrapper makes it end the
    // test as well.
    ASSERT_NO_FATAL_FAILURE(raiseGround(10.0));
    ASSERT_TRUE(kept.fitElevation(point, TerrainType_Surveyed));
    EXPECT_NEAR(point.z, before + 10.0, 1e-6);

    // Ended here to look at the library afterwards. TearDown ends the same session once more, so a
    // second endSession must do no harm.
    session->endSession();
    EXPECT_EQ(TerrainAPI::getCurrentDb(), nullptr);
    EXPECT_TRUE(TerrainAPI::getCurrentModel().modelDataFolder.empty());
}

// Which notifications reach the handler, in and out of Tessaly mode; each
// registration is made once, also after the session ends and begins again.
TEST_F(TerrainModuleTest, TheModelsNotificationsReachTheHandlerOnce)
{
    // The second round makes a new session and module on the same model and document; each
    // notification must again raise the count by exactly one step.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        TerrainModelSessionModule* module = begin();
        ASSERT_TRUE(module);
        // The starting count is read instead of taken as 0, so the steps below are all relative to
        // it.
        int seen = changes(module);
        EventManager::instance().emit("ModelGenerateStart", nullptr);
        EXPECT_EQ(changes(module), seen) << "no payload";
        ClassAreaMap areas{{1, {BBox2d(Vec2d(0, 0), Vec2d(1, 1))}}};
        // The record only points at the areas, which therefore have to live until emit returns.
        ModelGenerationRecord record{model->Db(), &areas};
        EventManager::instance().emit("ModelGenerateStart", &record);
        EXPECT_EQ(changes(module), ++seen);
        Q_EMIT model->UndoCommitted();
        EXPECT_EQ(changes(module), ++seen);
        Q_EMIT doc->UndoStarting();
        EXPECT_EQ(changes(module), ++seen);
        model->dataSourceChanged.emit(true);
        EXPECT_EQ(changes(module), ++seen);
        // The document replays a rollback as an undo step: that reaches the handler too.
        model->rolledBack.emit(true, DiffStat());
        // One step comes from the model's rollback and one from the document's undo step. Outside
        // Tessaly mode the same signal adds just the second.
        EXPECT_EQ(changes(module), seen += 2);
        // `module` dangles from here on, so changes(module) may not be called again in this round.
        session->endSession(); // the module is deleted with it
        EXPECT_EQ(TerrainAPI::getCurrentDb(), nullptr);
        session.reset();
        EXPECT_TRUE(KvonModelSession::UnregisterModuleFactory(factory.c_str()));
        // With the name emptied, TearDown does not try to unregister the factory a second time.
        factory.clear();
    }
}

TEST_F(TerrainModuleOutsideTessalyTest, OnlyUndoStepsReachTheHandler)
{
    TerrainModelSessionModule* module = begin();
    ASSERT_TRUE(module && module->handler());
    ClassAreaMap areas{{1, {BBox2d(Vec2d(0, 0), Vec2d(1, 1))}}};
    ModelGenerationRecord record{model->Db(), &areas};
    EventManager::instance().emit("ModelGenerateStart", &record);
    Q_EMIT model->UndoCommitted();
    model->dataSourceChanged.emit(true);
    // One check covers the three notifications above: had any of them got through, the count would
    // not be 0.
    EXPECT_EQ(changes(module), 0);
    Q_EMIT doc->UndoStarting();
    EXPECT_EQ(changes(module), 1);
    model->rolledBack.emit(true, DiffStat());
    EXPECT_EQ(changes(module), 2) << "as the document's undo step only";
}

} // namespace terrainmoduletest
