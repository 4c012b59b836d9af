// The core model's data-source records (see DataImportConfig).

#include "CoreModel.h"
#include "DataImportConfig.h"
#include "FdoFileDataProvider.h"
#include "FdoServerDataProvider.h"
#include "PointCloudDataProvider.h"
#include "ThreeDimensionalModelDataProvider.h"

#include <QString>

#include <algorithm>

#include <Oriv_Data/Database.h>

#include <string>

namespace kvon {
namespace api {

namespace {

// The columns in the order DataImportConfig::readRow takes them; a table
// made before the mapping was kept reads an empty one.
std::string dataSourceSelectSql(bool withMapping)
{
    return std::string("SELECT id, guid, name, description, source, target_class, render_priority, visible, imported, ")
           + (withMapping ? "mapping" : "''") + " FROM kvon_datasource";
}

// The record as the kind its source names, so that it can be imported again.
std::shared_ptr<DataImportConfig> dataSourceKindOf(std::shared_ptr<DataImportConfig> record)
{
    std::shared_ptr<DataImportConfig> kind = FdoFileDataProvider::ConfigForStoredSource(*record);
    if (!kind)
        kind = FdoServerDataProvider::ConfigForStoredSource(*record);
    if (!kind)
        kind = PointCloudDataProvider::ConfigForStoredSource(*record);
    if (!kind)
        kind = ThreeDimensionalModelDataProvider::ConfigForStoredSource(*record);
    return kind ? kind : record;
}

} // namespace

// Reads through the calling thread's connection; a model that never stored a
// record has no table and so no records.
void CoreModel::getDataImportConfigs(const std::function<bool(std::shared_ptr<DataImportConfig>)>& sink) const
{
    const Database* db = Db();
    if (!db || !sink)
        return;
    std::vector<std::shared_ptr<DataImportConfig>> records;
    {
        const fdo::DbHandle connection = db->GetPooledConnection();
        if (!connection || !connection->HasTable(L"kvon_datasource"))
            return;
        fdo::Statement st = connection->Prepare(
            dataSourceSelectSql(DataImportConfig::hasMappingColumn(*connection)) + " ORDER BY id");
        while (st.step()) {
            auto record = std::make_shared<DataImportConfig>(const_cast<CoreModel*>(this));
            record->readRow(st);
            records.push_back(dataSourceKindOf(std::move(record)));
            records.back()->applyStoredMapping();
        }
    }
    // The sink runs without the connection: it may read or store records itself.
    for (auto& record : records)
        if (!sink(std::move(record)))
            break;
}

void CoreModel::MakeDataSourceNamesUnique(std::wstring& name) const
{
    std::vector<QString> taken;
    getDataImportConfigs([&taken](std::shared_ptr<DataImportConfig> record) {
        taken.push_back(QString::fromStdWString(record->name));
        return true;
    });
    const auto isTaken = [&taken](const QString& candidate) {
        return std::any_of(taken.begin(), taken.end(), [&candidate](const QString& t) {
            return t.compare(candidate, Qt::CaseInsensitive) == 0;
        });
    };
    const QString base = QString::fromStdWString(name);
    QString candidate = base;
    for (int n = 2; isTaken(candidate); ++n)
        candidate = base + QStringLiteral(" (%1)").arg(n);
    name = candidate.toStdWString();
}

std::shared_ptr<DataImportConfig> CoreModel::getDataImportConfig(int64_t id) const
{
    const Database* db = Db();
    if (!db)
        return nullptr;
    const fdo::DbHandle connection = db->GetPooledConnection();
    if (!connection || !connection->HasTable(L"kvon_datasource"))
        return nullptr;
    fdo::Statement st = connection->Prepare(
        dataSourceSelectSql(DataImportConfig::hasMappingColumn(*connection)) + " WHERE id = ?");
    if (!st.bind(1, fdo::Value(static_cast<long long>(id))) || !st.step())
        return nullptr;
    auto record = std::make_shared<DataImportConfig>(const_cast<CoreModel*>(this));
    record->readRow(st);
    std::shared_ptr<DataImportConfig> kind = dataSourceKindOf(std::move(record));
    kind->applyStoredMapping();
    return kind;
}

std::shared_ptr<IPrimitiveScheduler> CoreModel::getPrimitiveScheduler() const
{
    return nullptr;
}

} // namespace api
} // namespace kvon
