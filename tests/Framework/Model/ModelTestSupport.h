#pragma once

// A KvonModel over a real sample model in a temporary folder, and reading
// the registered tile caches of the process's tile-cache updater.

#include <Framework/KvonModel.h>

#include <Oriv_CoreAPI/DatabaseUpgradeJournal.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/SampleModel.h>
#include <Oriv_Generator/CityGenerationContext.h>
#include <Oriv_Generator/TileCacheUpdater.h>
#include <Oriv_Git/GitRepo.h>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace modeltest {

// Opens the sample model "Town" of a fresh folder into a new KvonModel.
inline std::shared_ptr<kvon::KvonModel> openSampleModel(const QTemporaryDir& dir, kvon::DatabaseUpgradeJournal& journal)
{
    QString error;
    EXPECT_TRUE(kvon::CreateSampleModel(dir.path(), QStringLiteral("Town"), &error)) << error.toStdString();
    auto model = std::make_shared<kvon::KvonModel>();
    EXPECT_TRUE(model->open((dir.path() + QStringLiteral("/Town.sqlite")).toStdWString(), L"", L"", journal, L""));
    return model;
}

// The transaction id of every registered tile cache, in the updater's order.
inline std::vector<std::wstring> stampedIds()
{
    std::vector<std::wstring> ids;
    for (const auto& set : kvon::TileCacheUpdater::Instance()->tileSets())
        ids.push_back(set->tileCache()->transactionId());
    return ids;
}

inline std::wstring lastCommitId(kvon::KvonModel& model)
{
    kvon::GitCommitId id;
    if (!model.FeatureRepo() || !model.FeatureRepo()->LastCommitId(id, nullptr))
        return {};
    return QString::fromUtf8(id.id).toStdWString();
}

// A pending change: the first building gets another height.
inline void editBuilding(kvon::KvonModel& model, double height)
{
    kvon::DatabaseTable table(model.Db(), L"Building");
    const std::vector<int64_t> ids = table.queryIDs();
    ASSERT_FALSE(ids.empty());
    ASSERT_TRUE(table.queryID(ids.front()));
    table.set(L"Height", fdo::Value(height));
    ASSERT_TRUE(table.update());
}

} // namespace modeltest
