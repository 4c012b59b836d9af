#include "FdoServerDataProvider.h"

#include <Oriv_CoreAPI/FdoDataImportConfig.h>
#include <Oriv_FeatureStore/DatabaseFdo.h>
#include <Oriv_FeatureStore/ServerConnection.h>
#include <Oriv_FeatureStore/ServiceAbort.h>
#include <Oriv_FeatureStore/TableDef.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>

#include <QString>
#include <QUrl>

#include <memory>
#include <utility>

namespace kvon {
namespace api {

namespace {

// What the data sources of a server or a service are made of, read on the
// connect's worker: no call of a driver runs on the calling thread.
struct ServerListing {
    bool ok = false;
    std::wstring error;
    std::vector<std::shared_ptr<const fdo::TableDef>> tables;
    std::vector<bool> geometry;
    std::vector<std::string> wkts;
};

void serverListingRead(const fdo::ServerConnection& server, bool allTables, const std::atomic<bool>& abort,
                       ServerListing& out)
{
    fdo::ServiceAbortScope scope(abort);
    fdo::DatabaseFdo database;
    out.ok = database.ConnectServer(server, allTables);
    if (!out.ok) {
        out.error = database.LastError();
        return;
    }
    for (int i = 0; i < database.Count() && !abort; ++i) {
        out.tables.push_back(database.GetTableDef(i));
        out.geometry.push_back(!database.GeometryColumn(i).empty());
        out.wkts.push_back(database.CoordSysWkt(i));
    }
}

} // namespace

const wchar_t* FdoServerDataProvider::WfsProviderName()
{
    return fdo::ServerConnection::WebServiceProvider();
}

bool FdoServerDataProvider::ParseConnectionString(const std::wstring& text, fdo::ServerConnection& out)
{
    static const std::wstring server = L"FeatureServer=", user = L";Username=", password = L";Password=";
    out = fdo::ServerConnection();
    out.provider = WfsProviderName();
    if (text.compare(0, server.size(), server) != 0)
        return false;
    // The URL and the user name end where the next key starts; the password
    // runs to the closing ';' and may hold anything.
    const size_t last = !text.empty() && text.back() == L';' ? text.size() - 1 : text.size();
    const size_t userAt = text.find(user, server.size());
    const size_t passwordAt = userAt == std::wstring::npos ? std::wstring::npos : text.find(password, userAt);
    out.service = text.substr(server.size(), (userAt == std::wstring::npos ? last : userAt) - server.size());
    if (userAt != std::wstring::npos) {
        const size_t from = userAt + user.size();
        out.user = text.substr(from, (passwordAt == std::wstring::npos ? last : passwordAt) - from);
        if (passwordAt != std::wstring::npos)
            out.password = text.substr(passwordAt + password.size(), last - passwordAt - password.size());
    }
    return !out.service.empty();
}

FdoServerDataProvider::FdoServerDataProvider(std::wstring fdoProviderName)
    : m_name(std::move(fdoProviderName))
{
}

FdoServerDataProvider::~FdoServerDataProvider() = default;

std::wstring FdoServerDataProvider::getName() const
{
    return m_name;
}

std::wstring FdoServerDataProvider::FriendlyName(const std::wstring& fdoProviderName)
{
    if (fdoProviderName == L"OSGeo.PostgreSQL")
        return L"PostgreSQL";
    if (fdoProviderName == L"OSGeo.MySQL")
        return L"MySQL";
    if (fdoProviderName == L"OSGeo.SQLServerSpatial")
        return L"SQL Server Spatial";
    if (fdoProviderName == L"Corvane.Oracle")
        return L"Oracle";
    if (fdoProviderName == WfsProviderName())
        return L"WFS";
    return fdoProviderName;
}

std::wstring FdoServerDataProvider::getFriendlyName() const
{
    return FriendlyName(m_name);
}

std::wstring FdoServerDataProvider::getProviderGuid() const
{
    return L"FdoServer:" + m_name;
}

std::wstring FdoServerDataProvider::getTooltip() const
{
    if (m_name == WfsProviderName())
        return L"Features of a web feature service";
    return L"Feature tables of a " + getFriendlyName() + L" database server";
}

void FdoServerDataProvider::getExtensions(const TextSink&) const {}

bool FdoServerDataProvider::isCloudDataProvider() const
{
    return false;
}

bool FdoServerDataProvider::isEnabled() const
{
    return fdo::ServerConnection::IsServerProvider(m_name) || m_name == WfsProviderName();
}

const char* FdoServerDataProvider::getTrScope() const
{
    return "FdoServerDataProvider";
}

bool FdoServerDataProvider::listDataStores(const fdo::ServerConnection& connection, std::vector<std::wstring>& names,
                                           std::wstring& error) const
{
    names.clear();
    if (!fdo::ServerConnection::IsServerProvider(m_name)) {
        error = L"Connections to " + getFriendlyName() + L" servers are not available.";
        return false;
    }
    fdo::ServerConnection server = connection;
    server.provider = m_name;
    struct Listed {
        bool ok = false;
        std::vector<std::wstring> names;
        std::wstring error;
    };
    auto listed = std::make_shared<Listed>();
    if (!m_worker.run([listed, server](const std::atomic<bool>&) {
            listed->ok = fdo::DatabaseFdo::ListServerDataStores(server, listed->names, listed->error);
        })) {
        error = L"Logging in to the " + server.DescribeServer() + L" was cancelled.";
        return false;
    }
    names = std::move(listed->names);
    error = std::move(listed->error);
    return listed->ok;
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
    const bool service = server.IsWebService();
    if (service) {
        // The address becomes the stored source: a password in it would be kept in the clear.
        const QUrl address(QString::fromStdWString(server.service));
        if (!address.password().isEmpty())
            return report(L"The address " + address.toDisplayString(QUrl::RemovePassword).toStdWString()
                          + L" holds a password: type it in the password field instead.");
    }
    auto listing = std::make_shared<ServerListing>();
    if (!m_worker.run([listing, server, geometryOnly, service](const std::atomic<bool>& abort) {
            serverListingRead(server, service || !geometryOnly, abort, *listing);
        }))
        return report(L"Connecting to the " + server.DescribeServer() + L" was cancelled.");
    if (!listing->ok)
        return report(listing->error);
    if (service && listing->tables.empty())
        return report(L"The " + server.DescribeServer() + L" offers no layers.");
    fdo::ServerCredentials::Remember(server);
    bool any = false;
    for (size_t i = 0; i < listing->tables.size(); ++i) {
        if (!service && geometryOnly && !listing->geometry[i])
            continue;
        const std::shared_ptr<const fdo::TableDef>& def = listing->tables[i];
        auto config = std::make_shared<FdoDataImportConfig>(model);
        config->name = def->Name();
        if (service) {
            config->connectionString = FdoDataImportConfig::MakeServiceConnectionString(server.service, def->Name());
            config->serviceUser = server.user;
        } else {
            fdo::ServerConnection table = server;
            table.table = def->Name();
            table.password.clear();
            config->connectionString = table.ToSource();
        }
        config->providerName = m_name;
        config->setSrcTable(def);
        if (!listing->wkts[i].empty())
            config->srcCS = SRSCoordSys::Create(QString::fromStdString(listing->wkts[i]).toStdWString());
        any = true;
        if (sink && !sink(config))
            break;
    }
    if (!any)
        return report(L"The " + server.Describe() + L" holds no feature tables.");
    return true;
}

bool FdoServerDataProvider::connectServer(CoreModel* model, const DataImportConfigSink& sink,
                                          const std::wstring& connectionString, const wchar_t*, bool,
                                          const TextSink& errors)
{
    fdo::ServerConnection server;
    if (!ParseConnectionString(connectionString, server)) {
        if (errors)
            errors(L"The connection names no server.");
        return false;
    }
    return connectServer(model, sink, server, false, errors);
}

std::shared_ptr<DataImportConfig> FdoServerDataProvider::ConfigForStoredSource(const DataImportConfig& record)
{
    auto config = std::make_shared<FdoDataImportConfig>(nullptr);
    static_cast<DataImportConfig&>(*config) = record;
    fdo::ServerConnection connection;
    if (!config->sourceConnection(connection))
        return nullptr;
    config->providerName = connection.provider;
    return config;
}

} // namespace api
} // namespace kvon
