#include "FdoServerDataProvider.h"

#include <Oriv_CoreAPI/FdoDataImportConfig.h>
#include <Oriv_FeatureStore/DatabaseFdo.h>
#include <Oriv_FeatureStore/ServerConnection.h>
#include <Oriv_FeatureStore/TableDef.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>

#include <QString>

#include <memory>
#include <utility>

namespace kvon {
namespace api {

FdoServerDataProvider::FdoServerDataProvider(std::wstring fdoProviderName)
    : m_name(std::move(fdoProviderName))
{
}

FdoServerDataProvider::~FdoServerDataProvider() = default;

std::wstring FdoServerDataProvider::getName() const
{
    return m_name;
}

std::wstring FdoServerDataProvider::getFriendlyName() const
{
    if (m_name == L"OSGeo.PostgreSQL")
        return L"PostgreSQL";
    if (m_name == L"OSGeo.MySQL")
        return L"MySQL";
    if (m_name == L"OSGeo.SQLServerSpatial")
        return L"SQL Server Spatial";
    if (m_name == L"Corvane.Oracle")
        return L"Oracle";
    return m_name;
}

std::wstring FdoServerDataProvider::getProviderGuid() const
{
    return L"FdoServer:" + m_name;
}

std::wstring FdoServerDataProvider::getTooltip() const
{
    return L"Feature tables of a " + getFriendlyName() + L" database server";
}

void FdoServerDataProvider::getExtensions(const TextSink&) const {}

bool FdoServerDataProvider::isCloudDataProvider() const
{
    return false;
}

bool FdoServerDataProvider::isEnabled() const
{
    return fdo::ServerConnection::IsServerProvider(m_name);
}

const char* FdoServerDataProvider::getTrScope() const
{
    return "FdoServerDataProvider";
}

bool FdoServerDataProvider::listDataStores(const fdo::ServerConnection& connection, std::vector<std::wstring>& names,
                                           std::wstring& error) const
{
    names.clear();
    if (!isEnabled()) {
        error = L"Connections to " + getFriendlyName() + L" servers are not available.";
        return false;
    }
    fdo::ServerConnection server = connection;
    server.provider = m_name;
    return fdo::DatabaseFdo::ListServerDataStores(server, names, error);
}

bool FdoServerDataProvider::connectServer(CoreModel* model, const DataImportConfigSink& sink,
                                          const fdo::ServerConnection& connection, bool geometryOnly,
                                          const TextSink& errors)
{
    const auto report = [&errors](const std::wstring& text) {
        if (errors)
            errors(text.c_str());
        return false;
    };
    fdo::ServerConnection server = connection;
    server.provider = m_name;
    server.table.clear();
    if (!isEnabled())
        return report(L"Connections to " + getFriendlyName() + L" servers are not available.");
    fdo::DatabaseFdo database;
    if (!database.ConnectServer(server, !geometryOnly))
        return report(database.LastError());
    fdo::ServerCredentials::Remember(server);
    bool any = false;
    for (int i = 0; i < database.Count(); ++i) {
        if (geometryOnly && database.GeometryColumn(i).empty())
            continue;
        const std::shared_ptr<const fdo::TableDef> def = database.GetTableDef(i);
        fdo::ServerConnection table = server;
        table.table = def->Name();
        table.password.clear();
        auto config = std::make_shared<FdoDataImportConfig>(model);
        config->name = def->Name();
        config->connectionString = table.ToSource();
        config->providerName = m_name;
        config->setSrcTable(def);
        const std::string wkt = database.CoordSysWkt(i);
        if (!wkt.empty())
            config->srcCS = SRSCoordSys::Create(QString::fromStdString(wkt).toStdWString());
        any = true;
        if (sink && !sink(config))
            break;
    }
    if (!any)
        return report(L"The " + server.Describe() + L" holds no feature tables.");
    return true;
}

std::shared_ptr<DataImportConfig> FdoServerDataProvider::ConfigForStoredSource(const DataImportConfig& record)
{
    fdo::ServerConnection connection;
    if (!fdo::ServerConnection::FromSource(record.connectionString, connection))
        return nullptr;
    auto config = std::make_shared<FdoDataImportConfig>(nullptr);
    static_cast<DataImportConfig&>(*config) = record;
    config->providerName = connection.provider;
    return config;
}

} // namespace api
} // namespace kvon
