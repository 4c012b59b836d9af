#pragma once

// A data provider for a server reached through a feature-store server
// provider: a database server ("OSGeo.PostgreSQL", "OSGeo.MySQL",
// "OSGeo.SQLServerSpatial"), whose data stores (databases) it lists and
// connects, one data source per table; or a web feature service
// ("OSGeo.WFS": OGC API Features, else WFS 1.0/1.1/2.0 at an http or https
// address), one data source per layer (collection). The data sources'
// sources never hold the password, which stays in this process's memory
// (fdo::ServerCredentials).

#include <Oriv_CoreAPI/IDataProvider.h>
#include <Oriv_CoreAPI/ServerWorker.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace fdo {
struct ServerConnection;
}

namespace kvon {
namespace api {

class FdoServerDataProvider : public IDataProvider {
public:
    static const wchar_t* WfsProviderName();

    // A web feature service's connection string: "FeatureServer=<url>;" then
    // optionally "Username=<user>;" and "Password=<password>;". Fills the
    // service (the URL), user and password; the provider is "OSGeo.WFS".
    static bool ParseConnectionString(const std::wstring& text, fdo::ServerConnection& out);
    // "PostgreSQL", "MySQL", ... for a feature-store provider name; the name
    // itself when it is none of these.
    static std::wstring FriendlyName(const std::wstring& fdoProviderName);

    explicit FdoServerDataProvider(std::wstring fdoProviderName);
    ~FdoServerDataProvider() override;

    std::wstring getName() const override;
    std::wstring getFriendlyName() const override;
    std::wstring getProviderGuid() const override;
    std::wstring getTooltip() const override;
    void getExtensions(const TextSink& sink) const override;
    bool isCloudDataProvider() const override;
    // False for a provider that has no driver here (Oracle).
    bool isEnabled() const override;
    const char* getTrScope() const override;

    // The databases of the server; false, with the reason, when it cannot
    // be reached or listed (a web feature service has none), or when the
    // worker's wait was cancelled.
    bool listDataStores(const fdo::ServerConnection& connection, std::vector<std::wstring>& names,
                        std::wstring& error) const;
    // One configuration per table of the connection's database (only the
    // tables with geometry when `geometryOnly`), or per layer of a web
    // feature service (`service` its URL, `geometryOnly` not used); the
    // password is kept for the imports of this process. False, with the
    // reason naming the server in `errors`, when nothing could be connected.
    bool connectServer(CoreModel* model, const DataImportConfigSink& sink, const fdo::ServerConnection& connection,
                       bool geometryOnly, const TextSink& errors);
    // A web feature service by its connection string (ParseConnectionString);
    // `configuration` and `describe` are not used.
    bool connectServer(CoreModel* model, const DataImportConfigSink& sink, const std::wstring& connectionString,
                       const wchar_t* configuration, bool describe, const TextSink& errors = {});

    // What connectServer and listDataStores wait on: a server or a web
    // feature service is reached on its thread while the calling thread
    // keeps handling its events; the worker's cancel (from those events: a
    // Cancel button, or another thread) ends the wait within a moment, and
    // they return false with the worker's cancelled() true.
    ServerWorker& worker() const { return m_worker; }

    // The stored record as a feature data source, when its source names a
    // database server or a web feature service's layer.
    static std::shared_ptr<DataImportConfig> ConfigForStoredSource(const DataImportConfig& record);

private:
    std::wstring m_name;
    mutable ServerWorker m_worker;
};

} // namespace api
} // namespace kvon
