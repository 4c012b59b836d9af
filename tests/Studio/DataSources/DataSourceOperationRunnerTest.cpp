#include "DataSourceExplorerFixture.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Oriv_CoreAPI/DataProviderRegistry.h>
#include <Oriv_CoreAPI/FdoDataImportConfig.h>
#include <Oriv_CoreAPI/IDataProvider.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_FeatureStore/Connection.h>
#include <Studio/DataSources/DataSourceExplorer.h>

#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>
#include <string>

namespace {

using kvon::DataSourceExplorer;
using kvon::api::DataImportConfig;
using kvon::api::FdoDataImportConfig;

class DataSourceOperationRunnerTest : public datasourcetest::DataSourceExplorerFixture {};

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

} // namespace
