#include "DataSourceExplorerFixture.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Oriv_CoreAPI/DataProviderRegistry.h>
#include <Oriv_CoreAPI/FdoDataImportConfig.h>
#include <Oriv_CoreAPI/IDataProvider.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/ITopologyUpdater.h>
#include <Oriv_FeatureStore/Connection.h>
#include <Studio/DataSources/DataSourceExplorer.h>

#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using kvon::DataSourceExplorer;
using kvon::api::DataImportConfig;
using kvon::api::FdoDataImportConfig;

class DataSourceOperationRunnerTest : public datasourcetest::DataSourceExplorerFixture {};

// Records what a run hands the road topology engine.
struct TopologyLog {
    int made = 0;
    std::vector<kvon::ClassFeatureID> added;
    int updates = 0;
};

class RecordingTopology final : public kvon::ITopologyUpdater {
public:
    explicit RecordingTopology(TopologyLog& log) : m_log(log) {}
    void addFeature(const kvon::ClassFeatureID& id) override { m_log.added.push_back(id); }
    std::set<kvon::ClassFeatureID> update() override
    {
        ++m_log.updates;
        return {m_log.added.begin(), m_log.added.end()};
    }

private:
    TopologyLog& m_log;
};

TEST_F(DataSourceOperationRunnerTest, ARefreshOfThreeWithTheSecondFailingReportsItAndKeepsTheOthersInOneStep)
{
    const auto first = streets(QStringLiteral("north"), 2);
    const auto missing = streets(QStringLiteral("gone"), 0);
    const auto third = streets(QStringLiteral("south"), 3);
    ASSERT_TRUE(model->Db()->CommitChanges("Add data source(s)", 0));
    QSignalSpy changed(explorer.data(), &DataSourceExplorer::featureClassesChanged);
    QSignalSpy told(model, &kvon::KvonModel::DataSourceChanged);

    const QString error = explorer->operateOnConfigs(DataSourceExplorer::Refresh, {first, missing, third}, false);

    EXPECT_EQ(error, QStringLiteral("Refresh failed for: gone\n%1").arg(QString::fromStdWString(missing->failedReason())));
    EXPECT_FALSE(missing->failedReason().empty());
    EXPECT_EQ(roads(*first), 2);
    EXPECT_EQ(roads(*third), 3);
    ASSERT_EQ(changed.count(), 2) << "once per changed data source";
    EXPECT_EQ(changed[0][0].toInt(), model->Db()->GetClassID(L"Road"));
    EXPECT_EQ(undoText(), QStringLiteral("Refresh data source(s)"));
    EXPECT_FALSE(model->Db()->HasPendingChanges()) << "one step holds the whole run";
    EXPECT_TRUE(explorer->isEnabled());
    QCoreApplication::processEvents();
    EXPECT_GE(told.count(), 1) << "listeners are told once the model's signals are unblocked";

    // Two failures follow each other without a separator.
    const auto alsoMissing = streets(QStringLiteral("lost"), 0);
    const QString two = explorer->operateOnConfigs(DataSourceExplorer::Refresh, {missing, alsoMissing}, true);
    EXPECT_TRUE(two.startsWith(QStringLiteral("Refresh failed for: gone\n")));
    EXPECT_TRUE(two.contains(QString::fromStdWString(missing->failedReason()) + QStringLiteral("Refresh failed for: lost\n")));
}

TEST_F(DataSourceOperationRunnerTest, RemovingDeletesSourceAndFeaturesAndDeletingFeaturesKeepsTheSource)
{
    const auto kept = streets(QStringLiteral("north"), 2);
    const auto gone = streets(QStringLiteral("south"), 1);
    ASSERT_TRUE(explorer->operateOnConfigs(DataSourceExplorer::Refresh, {kept, gone}, false).isEmpty());
    QSignalSpy changed(explorer.data(), &DataSourceExplorer::featureClassesChanged);

    EXPECT_TRUE(explorer->operateOnConfigs(DataSourceExplorer::RemoveFeatures, {kept}, false).isEmpty());
    EXPECT_EQ(roads(*kept), 0);
    ASSERT_TRUE(model->getDataImportConfig(kept->id()));
    EXPECT_FALSE(model->getDataImportConfig(kept->id())->hasBeenImported());
    EXPECT_EQ(undoText(), QStringLiteral("Remove feature(s)"));

    const int64_t id = gone->id();
    EXPECT_TRUE(explorer->operateOnConfigs(DataSourceExplorer::Remove, {gone}, false).isEmpty());
    EXPECT_EQ(roads(*gone), 0);
    EXPECT_FALSE(model->getDataImportConfig(id));
    EXPECT_EQ(undoText(), QStringLiteral("Remove data source(s)"));
    EXPECT_EQ(changed.count(), 2);

    // A removal counts as a change even without features; a run for undo or redo makes no step.
    const auto empty = streets(QStringLiteral("empty"), 0);
    EXPECT_TRUE(explorer->operateOnConfigs(DataSourceExplorer::Remove, {empty}, true).isEmpty());
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(undoText(), QStringLiteral("Remove data source(s)"));
}

TEST_F(DataSourceOperationRunnerTest, ARefreshHandsEveryImportedRoadToTheRunsTopologyEngine)
{
    TopologyLog log;
    kvon::ITopologyUpdater::SetFactory([&log](kvon::Database*, const kvon::BBox2d&) {
        ++log.made;
        return std::make_shared<RecordingTopology>(log);
    });
    const std::shared_ptr<void> unregister(nullptr, [](void*) { kvon::ITopologyUpdater::SetFactory({}); });
    const auto north = streets(QStringLiteral("north"), 2);
    const auto south = streets(QStringLiteral("south"), 3);

    EXPECT_TRUE(explorer->operateOnConfigs(DataSourceExplorer::Refresh, {north, south}, false).isEmpty());
    EXPECT_EQ(log.made, 1);
    EXPECT_EQ(log.updates, 0) << "roads without geometry leave no extent to rebuild";
    ASSERT_EQ(log.added.size(), 5u);
    const kvon::ClassID roadClass = model->Db()->GetClassID(L"Road");
    for (const kvon::ClassFeatureID& id : log.added) {
        EXPECT_EQ(id.classID, roadClass);
        kvon::CityObject road(model->Db(), L"Road");
        EXPECT_TRUE(road.queryID(id.featureID)) << "the id names a stored road";
    }

    // Removing features adds no roads and, with them gone, there is nothing to rebuild from.
    log = {};
    EXPECT_TRUE(explorer->operateOnConfigs(DataSourceExplorer::RemoveFeatures, {north}, false).isEmpty());
    EXPECT_TRUE(log.added.empty());

    // Once the run is over, an import on its own reaches no updater.
    log = {};
    kvon::BBox2d extent;
    uint64_t added = 0, updated = 0, removed = 0;
    ASSERT_TRUE(north->import(extent, added, updated, removed, false, true));
    EXPECT_EQ(added, 2u);
    EXPECT_TRUE(log.added.empty());
}

} // namespace
