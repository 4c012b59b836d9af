// Commits through the model: the commit lock, the stamping of the
// registered tile caches with the feature repository's last commit id, and
// UndoCommitted after a commit that happened.

#include "ModelTestSupport.h"

#include <Oriv_CoreAPI/UndoType.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/RenderList.h>
#include <Oriv_Visualization/SceneMesh.h>

#include <common/TestSupport.h>

#include <QSignalSpy>

using namespace kvon;

class KvonModelCommitTest : public testing::Test {
protected:
    void SetUp() override
    {
        model = modeltest::openSampleModel(dir, journal);
        ASSERT_TRUE(model->Db());
    }
    void TearDown() override
    {
        if (model)
            model->UnregisterTileCache(&gc);
        model.reset();
    }

    QTemporaryDir dir;
    DatabaseUpgradeJournal journal;
    BrivoGraphicsContext gc;
    std::shared_ptr<KvonModel> model;
};

TEST_F(KvonModelCommitTest, OpenGivesTheModelATileCacheStorage)
{
    EXPECT_NE(model->tcStorage(), nullptr);
}

TEST_F(KvonModelCommitTest, CommitsOfTypes0And2StampEveryRegisteredCacheType1DoesNot)
{
    ASSERT_TRUE(model->RegisterTileCache(&gc));
    ASSERT_GE(TileCacheUpdater::Instance()->tileSets().size(), 2u);
    QSignalSpy committed(model.get(), &KvonModel::UndoCommitted);

    struct Case {
        UndoType type;
        bool stamps;
    };
    double height = 10;
    for (const Case c : {Case{UndoType_Default, true}, Case{UndoType_NoTileCache, false}, Case{UndoType_Both, true}}) {
        const std::vector<std::wstring> before = modeltest::stampedIds();
        modeltest::editBuilding(*model, height += 1);
        ASSERT_TRUE(model->CommitChanges("Edit feature", c.type)) << c.type;
        const std::wstring head = modeltest::lastCommitId(*model);
        ASSERT_EQ(head.size(), 40u);
        const std::vector<std::wstring> after = modeltest::stampedIds();
        if (c.stamps)
            EXPECT_EQ(after, std::vector<std::wstring>(after.size(), head)) << c.type;
        else
            EXPECT_EQ(after, before) << c.type;
    }
    EXPECT_EQ(committed.count(), 3);
}

TEST_F(KvonModelCommitTest, NothingIsStampedWithoutRegisteredTileSets)
{
    QSignalSpy committed(model.get(), &KvonModel::UndoCommitted);
    modeltest::editBuilding(*model, 42);
    EXPECT_TRUE(model->CommitChanges("Edit feature", UndoType_Default));
    EXPECT_EQ(committed.count(), 1);
    EXPECT_TRUE(TileCacheUpdater::Instance()->tileSets().empty());
}

TEST_F(KvonModelCommitTest, AFailedCommitRaisesNothing)
{
    KvonModel closed; // never opened: its commit fails
    QSignalSpy committed(&closed, &KvonModel::UndoCommitted);
    EXPECT_FALSE(closed.CommitChanges("Edit feature", UndoType_Default));
    EXPECT_FALSE(closed.CommitChanges("Edit feature", UndoType_NoTileCache));
    EXPECT_EQ(committed.count(), 0);
}

TEST_F(KvonModelCommitTest, CacheOfAnotherModelIsNotStamped)
{
    // The updater holds this model's tile sets; another model's commit must
    // not write its commit id into them.
    ASSERT_TRUE(model->RegisterTileCache(&gc));
    modeltest::editBuilding(*model, 5);
    ASSERT_TRUE(model->CommitChanges("Edit feature", UndoType_Default));
    const std::vector<std::wstring> stamped = modeltest::stampedIds();

    QTemporaryDir otherDir;
    DatabaseUpgradeJournal otherJournal;
    auto other = modeltest::openSampleModel(otherDir, otherJournal);
    modeltest::editBuilding(*other, 6);
    ASSERT_TRUE(other->CommitChanges("Edit feature", UndoType_Default));
    EXPECT_NE(modeltest::lastCommitId(*other), modeltest::lastCommitId(*model));
    EXPECT_EQ(modeltest::stampedIds(), stamped);
}

TEST_F(KvonModelCommitTest, CommitsFromAPoolThreadStampAndSignalThere)
{
    ASSERT_TRUE(model->RegisterTileCache(&gc));
    modeltest::editBuilding(*model, 7);
    std::thread::id signalled;
    QObject::connect(model.get(), &KvonModel::UndoCommitted, [&] { signalled = std::this_thread::get_id(); });
    bool ok = false;
    std::thread worker([&] { ok = model->CommitChanges("Delete features", UndoType_Default); });
    const std::thread::id workerId = worker.get_id();
    worker.join();
    EXPECT_TRUE(ok);
    EXPECT_EQ(signalled, workerId);
    const std::wstring head = modeltest::lastCommitId(*model);
    EXPECT_EQ(modeltest::stampedIds(), std::vector<std::wstring>(modeltest::stampedIds().size(), head));
}

TEST_F(KvonModelCommitTest, RegisteringDrawsTheModelsFeaturesInTheContext)
{
    oriv::test::app(); // the meshes are swapped in through the event loop
    ASSERT_TRUE(model->RegisterTileCache(&gc));
    ASSERT_NE(gc.tileMeshSource(), nullptr);
    ASSERT_TRUE(oriv::test::waitFor([&] { return gc.pendingTileMeshes() == 0; }));
    QCoreApplication::processEvents();
    size_t triangles = 0;
    for (const auto& entry : gc.renderList()->snapshot())
        for (const auto& mesh : entry->meshes)
            triangles += mesh->mesh().objects.size();
    EXPECT_GT(triangles, 0u);

    model->UnregisterTileCache(&gc);
    EXPECT_EQ(gc.tileMeshSource(), nullptr);
    EXPECT_TRUE(gc.renderList()->snapshot().empty());
}

TEST_F(KvonModelCommitTest, AGraphicsContextDestroyedFirstIsForgotten)
{
    auto gone = std::make_unique<BrivoGraphicsContext>();
    ASSERT_TRUE(model->RegisterTileCache(gone.get()));
    gone.reset(); // its view went without unregistering
    // A new driver over the context at hand, not the dead one.
    ASSERT_TRUE(model->RegisterTileCache(&gc));
    EXPECT_NE(gc.tileMeshSource(), nullptr);
    model.reset();
    EXPECT_EQ(gc.tileMeshSource(), nullptr);
}

TEST_F(KvonModelCommitTest, DestroyingTheModelUnregistersItsTileSets)
{
    // Left registered, the updater's thread would read a closed database,
    // and the view's context would go on generating meshes from it.
    ASSERT_TRUE(model->RegisterTileCache(&gc));
    ASSERT_FALSE(TileCacheUpdater::Instance()->tileSets().empty());
    ASSERT_NE(gc.tileMeshSource(), nullptr);
    model.reset(); // while the first tiles are still being generated
    EXPECT_TRUE(TileCacheUpdater::Instance()->tileSets().empty());
    EXPECT_EQ(TileCacheUpdater::Instance()->generationContext(), nullptr);
    EXPECT_EQ(gc.tileMeshSource(), nullptr);
    EXPECT_EQ(gc.pendingTileMeshes(), 0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(gc.renderList()->snapshot().empty());
}
