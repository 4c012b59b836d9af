// Generation through the model with a real document view: the feature-list
// form, the area and whole-model forms, the announcements, the stamping of
// the tile caches, the view reset, the calls without an active view or
// document, and SynchronizeTileCacheToDb.

#include "ModelTestSupport.h"

#include "Framework/Views/ViewTestSupport.h"

#include <Framework/Widgets/BrivoView.h>

#include <Oriv_Platform/Services/EventManager.h>

#include <common/LogCapture.h>

#include <QSignalSpy>

using namespace kvon;

namespace {

// The platform events of one name, with their data pointers, while it lives.
class ModelTestEventLog {
public:
    explicit ModelTestEventLog(const std::string& name) : m_name(name)
    {
        m_id = EventManager::instance().registerToEvent(name, [this](void* data) {
            ++count;
            if (data)
                database = *static_cast<Database**>(data);
            animationPaused = BrivoView::pauseAnimationCount() > 0;
        });
    }
    ~ModelTestEventLog() { EventManager::instance().unregisterToEvent(m_name, m_id); }

    int count = 0;
    Database* database = nullptr;
    bool animationPaused = true;

private:
    std::string m_name;
    int m_id = 0;
};

class ModelTestRecordingNav : public NavToolBase {
public:
    void setSuspended(bool suspended) override
    {
        calls.push_back(suspended ? "suspend" : "resume");
        NavToolBase::setSuspended(suspended);
    }
    void SetViewPoint(const ViewPoint& viewPoint) override
    {
        calls.push_back("viewpoint");
        NavToolBase::SetViewPoint(viewPoint);
    }
    std::vector<std::string> calls;
};

} // namespace

class KvonModelGenerateTest : public viewtest::DocumentViewFixture {
protected:
    ClassFeatureID first(const std::wstring& className, size_t index = 0) const
    {
        DatabaseTable table(model->Db(), className);
        return ClassFeatureID(table.getClassID(), table.queryIDs().at(index));
    }
    BBox2d extent(const ClassFeatureID& id) const
    {
        DatabaseTable table(model->Db(), id.classID);
        return table.queryID(id.featureID) ? table.getExtent() : BBox2d();
    }
};

TEST_F(KvonModelGenerateTest, TheViewRegisteredTheModelsTileCaches)
{
    EXPECT_FALSE(TileCacheUpdater::Instance()->tileSets().empty());
    EXPECT_EQ(TileCacheUpdater::Instance()->generationContext()->database(), model->Db());
}

TEST_F(KvonModelGenerateTest, AnEmptyFeatureListDoesNothing)
{
    ModelTestEventLog start("ModelGenerateStart");
    QSignalSpy refresh(model.get(), &KvonModel::CityRefreshStarted);
    QSignalSpy layers(model.get(), &KvonModel::LayersChanged);
    const std::vector<std::wstring> stamps = modeltest::stampedIds();
    model->Generate(std::vector<ClassFeatureID>{}, true);
    EXPECT_EQ(start.count, 0);
    EXPECT_EQ(refresh.count(), 0);
    EXPECT_EQ(layers.count(), 0);
    EXPECT_EQ(modeltest::stampedIds(), stamps);
}

TEST_F(KvonModelGenerateTest, AFeatureListOfTwoClassesRefreshesTheirExtents)
{
    ModelTestEventLog start("ModelGenerateStart");
    ModelTestEventLog refreshStart("CityRefreshStart");
    QSignalSpy refresh(model.get(), &KvonModel::CityRefreshStarted);
    QSignalSpy layers(model.get(), &KvonModel::LayersChanged);

    const ClassFeatureID b0 = first(L"Building", 0);
    const ClassFeatureID b1 = first(L"Building", 1);
    const ClassID roads = first(L"Road").classID;
    // Sorted by class, then id; a missing feature adds no box but its class
    // still gets an entry.
    std::vector<ClassFeatureID> features = {b0, b1, {b0.classID, 999999}, {roads, 999999}};
    std::sort(features.begin(), features.end());
    model->Generate(features, true);

    EXPECT_EQ(start.count, 1);
    EXPECT_EQ(start.database, model->Db());
    // Announced first, then the animation pauses for the refresh.
    EXPECT_FALSE(start.animationPaused);
    EXPECT_EQ(refreshStart.count, 1);
    EXPECT_TRUE(refreshStart.animationPaused);
    EXPECT_EQ(layers.count(), 0);
    ASSERT_EQ(refresh.count(), 1);
    const auto areas = refresh[0][0].value<ClassAreaMap>();
    ASSERT_EQ(areas.size(), 2u);
    EXPECT_EQ(areas.at(b0.classID), (std::vector<BBox2d>{extent(b0), extent(b1)}));
    EXPECT_TRUE(areas.at(roads).empty());
    EXPECT_EQ(BrivoView::pauseAnimationCount(), 0);

    // Waited for: nothing pending, and the caches carry the current state.
    EXPECT_EQ(TileCacheUpdater::Instance()->pendingTileCount(), 0u);
    const std::wstring head = modeltest::lastCommitId(*model);
    EXPECT_EQ(modeltest::stampedIds(), std::vector<std::wstring>(modeltest::stampedIds().size(), head));
}

TEST_F(KvonModelGenerateTest, WholeModelGenerationRaisesLayersChangedAndFillsTheCaches)
{
    QSignalSpy refresh(model.get(), &KvonModel::CityRefreshStarted);
    QSignalSpy layers(model.get(), &KvonModel::LayersChanged);
    model->Generate(nullptr, true, false, false, false);
    EXPECT_EQ(layers.count(), 1);
    EXPECT_EQ(refresh.count(), 0);
    const auto sets = TileCacheUpdater::Instance()->tileSets();
    ASSERT_FALSE(sets.empty());
    for (const auto& set : sets)
        EXPECT_FALSE(set->tileCache()->tiles().empty()) << QString::fromStdWString(set->name()).toStdString();
    EXPECT_EQ(TileCacheUpdater::Instance()->pendingTileCount(), 0u);
}

TEST_F(KvonModelGenerateTest, ResetViewGoesThroughTheSuspendedNavigationTool)
{
    ModelTestRecordingNav nav;
    view->GetToolManager()->PushTool(&nav, false);
    nav.calls.clear();
    model->Generate(nullptr, true, true, false, false);
    EXPECT_EQ(nav.calls, (std::vector<std::string>{"suspend", "viewpoint", "resume"}));
    view->GetToolManager()->PopTool();
}

TEST_F(KvonModelGenerateTest, WithoutAnActiveViewNothingHappens)
{
    window->SetActiveView(nullptr);
    ASSERT_EQ(app->ActiveDocumentView(), nullptr);
    ModelTestEventLog start("ModelGenerateStart");
    QSignalSpy layers(model.get(), &KvonModel::LayersChanged);
    oriv::test::LogCapture log(Log::Warning);
    model->Generate(nullptr, true, false, false, false);
    model->Generate(std::vector<ClassFeatureID>{first(L"Building")}, true);
    EXPECT_EQ(start.count, 0);
    EXPECT_EQ(layers.count(), 0);
    EXPECT_TRUE(log.contains(L"there is no active document view"));
    EXPECT_EQ(BrivoView::pauseAnimationCount(), 0);

    // Neither is there a document to synchronise.
    model->SynchronizeTileCacheToDb();
    EXPECT_TRUE(log.contains(L"there is no active document"));
    EXPECT_EQ(layers.count(), 0);
}

TEST_F(KvonModelGenerateTest, SynchronisingRegeneratesOnlyWhenTheCachesAreBehind)
{
    model->Generate(nullptr, true, false, false, false); // stamped with the current state
    QSignalSpy layers(model.get(), &KvonModel::LayersChanged);
    model->SynchronizeTileCacheToDb();
    EXPECT_EQ(layers.count(), 0);

    // An edit committed without stamping leaves the caches behind: the
    // store tells what changed since, and only that is generated again.
    QSignalSpy refreshes(model.get(), &KvonModel::CityRefreshStarted);
    modeltest::editBuilding(*model, 99);
    ASSERT_TRUE(model->CommitChanges("Edit feature", UndoType_NoTileCache));
    ASSERT_NE(modeltest::stampedIds().front(), modeltest::lastCommitId(*model));
    model->SynchronizeTileCacheToDb();
    EXPECT_EQ(layers.count(), 0);
    ASSERT_EQ(refreshes.count(), 1);
    const auto regions = refreshes.first().at(0).value<ClassAreaMap>();
    EXPECT_EQ(regions.count(model->Db()->GetClassID(L"Building")), 1u);
    EXPECT_EQ(modeltest::stampedIds().front(), modeltest::lastCommitId(*model));
}

TEST_F(KvonModelGenerateTest, FinishAndCancelGeneration)
{
    TileCacheUpdater* updater = TileCacheUpdater::Instance();
    updater->pauseUpdateThread(true);
    std::set<TileCoords> tiles;
    ASSERT_TRUE(updater->newTransaction(model->Db(), nullptr, nullptr, 0, tiles));
    ASSERT_GT(updater->pendingTileCount(), 0u);
    uint64_t done = 0, total = 0;
    model->FinishGeneration([&](uint64_t d, uint64_t t) {
        done = d;
        total = t;
    });
    EXPECT_EQ(updater->pendingTileCount(), 0u);
    EXPECT_GT(done, 0u);
    EXPECT_EQ(done, total);
    EXPECT_EQ(BrivoView::pauseAnimationCount(), 0);

    ASSERT_TRUE(updater->newTransaction(model->Db(), nullptr, nullptr, 0, tiles));
    model->CancelGeneration();
    EXPECT_EQ(updater->pendingTileCount(), 0u);
    updater->resumeUpdateThread();
}

TEST_F(KvonModelGenerateTest, ProposalSwitchAndGeneratorLifetime)
{
    // The view's registration made the driver; switching re-registers the
    // tile sets under the new proposal.
    model->SwitchProposal(view->GetGC(), L"alt", nullptr);
    EXPECT_EQ(TileCacheUpdater::Instance()->generationContext()->proposal(), L"alt");

    // Without a driver a switch changes nothing.
    model->ResetGenerator();
    model->SwitchProposal(view->GetGC(), L"master", nullptr);
    EXPECT_EQ(TileCacheUpdater::Instance()->generationContext()->proposal(), L"alt");

    // Unregistering without a driver still unregisters.
    model->UnregisterTileCache(view->GetGC());
    EXPECT_TRUE(TileCacheUpdater::Instance()->tileSets().empty());
}
