#include "../StudioDocumentFixture.h"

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

class DataSourceOperationRunnerTest : public studiodoctest::StudioDocumentFixture {
protected:
    void SetUp() override
    {
        StudioDocumentFixture::SetUp();
        ASSERT_TRUE(files.isValid());
        window->show();
        ASSERT_TRUE(sample.created) << sample.error.toStdString();
        ASSERT_NE(app->OpenDocument(QString::fromStdWString(sample.dbPath), false, false, false, nullptr), nullptr);
        model = app->GetActiveModel();
        ASSERT_NE(model, nullptr);
        explorer = new DataSourceExplorer(window);
    }

    void TearDown() override
    {
        delete explorer.data();
        if (app && app->ActiveDocument())
            app->CloseDocument();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        StudioDocumentFixture::TearDown();
    }

    // A stored data source of streets (a feature database table without
    // geometry) mapped onto the model's roads.
    std::shared_ptr<FdoDataImportConfig> streets(const QString& name, int count)
    {
        const std::wstring path = files.filePath(name + QStringLiteral(".sqlite")).toStdWString();
        if (count > 0) {
            std::wstring error;
            auto db = fdo::Database::Open(path, fdo::Database::Open_Create, &error);
            EXPECT_TRUE(db);
            EXPECT_TRUE(db->Exec("CREATE TABLE Streets(id INTEGER PRIMARY KEY, NAME TEXT, LANES INTEGER)"));
            for (int i = 0; i < count; ++i)
                EXPECT_TRUE(db->Exec("INSERT INTO Streets(NAME, LANES) VALUES(?, ?)",
                                     {fdo::Value(QStringLiteral("%1 %2").arg(name).arg(i).toStdWString()),
                                      fdo::Value(static_cast<long long>(i + 1))}));
        }
        auto config = std::make_shared<FdoDataImportConfig>(model);
        config->name = name.toStdWString();
        config->connectionString = FdoDataImportConfig::MakeConnectionString(path, L"Streets");
        config->targetClassName = L"Road";
        config->attributeMappings[L"Name"] = {L"NAME", kvon::UOM_None};
        config->attributeMappings[L"Lanes"] = {L"LANES", kvon::UOM_None};
        EXPECT_TRUE(config->save(false));
        return config;
    }

    int64_t roads(const DataImportConfig& config) const
    {
        kvon::CityObject table(model->Db(), L"Road");
        return table.queryCount(kvon::CityObject::CreateFilterByDataSourceID(config.guid()));
    }

    QString undoText() const
    {
        const char* text = model->UndoMessage();
        return text ? QString::fromUtf8(text) : QString();
    }

    oriv::test::SampleModelDir sample;
    QTemporaryDir files;
    kvon::KvonModel* model = nullptr;
    QPointer<DataSourceExplorer> explorer;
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

} // namespace
