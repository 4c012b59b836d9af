#include "FdoServerDataProvider.h"

#include <Oriv_CoreAPI/FdoDataImportConfig.h>
#include <Oriv_FeatureStore/DatabaseFdo.h>
#include <Oriv_FeatureStore/ServerConnection.h>
#include <Oriv_FeatureStore/ServiceAbort.h>
#include <Oriv_FeatureStore/TableDef.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QString>
#include <QThread>
#include <QUrl>

#include <memory>
#include <thread>
#include <utility>

namespace kvon {
namespace api {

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
    if (m_name == WfsProviderName())
        return L"WFS";
    return m_name;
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
    if (server.IsWebService())
        return connectService(model, sink, server, errors);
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

bool FdoServerDataProvider::connectService(CoreModel* model, const DataImportConfigSink& sink,
                                           const fdo::ServerConnection& server, const TextSink& errors)
{
    const auto report = [&errors](const std::wstring& text) {
        if (errors)
            errors(text.c_str());
        return false;
    };
    // The address becomes the stored source: a password in it would be kept in the clear.
    const QUrl address(QString::fromStdWString(server.service));
    if (!address.password().isEmpty())
        return report(L"The address " + address.toDisplayString(QUrl::RemovePassword).toStdWString()
                      + L" holds a password: type it in the password field instead.");
    fdo::DatabaseFdo service;
    m_cancel = false;
    bool opened = false;
    {
        // The calling thread's events go on (the dialog answers, its Cancel
        // works) while the worker waits on the server.
        QEventLoop loop;
        std::atomic<bool> done{false};
        std::thread worker([&] {
            fdo::ServiceAbortScope abort(m_cancel);
            opened = service.ConnectServer(server, true);
            done = true;
            QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
        });
        if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread()) {
            while (!done)
                loop.exec();
        }
        worker.join();
    }
    if (m_cancel)
        return report(L"Connecting to the " + server.DescribeServer() + L" was cancelled.");
    if (!opened)
        return report(service.LastError());
    if (service.Count() == 0)
        return report(L"The " + server.DescribeServer() + L" offers no layers.");
    fdo::ServerCredentials::Remember(server);
    for (int i = 0; i < service.Count(); ++i) {
        const std::shared_ptr<const fdo::TableDef> def = service.GetTableDef(i);
        auto config = std::make_shared<FdoDataImportConfig>(model);
        config->name = def->Name();
        config->connectionString = FdoDataImportConfig::MakeServiceConnectionString(server.service, def->Name());
        config->providerName = m_name;
        config->serviceUser = server.user;
        config->setSrcTable(def);
        const std::string wkt = service.CoordSysWkt(i);
        if (!wkt.empty())
            config->srcCS = SRSCoordSys::Create(QString::fromStdString(wkt).toStdWString());
        if (sink && !sink(config))
            break;
    }
    return true;
}

void FdoServerDataProvider::cancelConnect()
{
    m_cancel = true;
}

bool FdoServerDataProvider::connectCancelled() const
{
    return m_cancel;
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
