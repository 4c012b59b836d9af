#pragma once

// A data provider for a database server reached through a feature-store
// server provider ("OSGeo.PostgreSQL", "OSGeo.MySQL", "OSGeo.SQLServerSpatial"):
// lists the server's data stores (databases) and connects one of them,
// one data source per table. The data sources' sources name the server,
// user, database and table, never the password, which stays in this
// process's memory (fdo::ServerCredentials).

#include <Oriv_CoreAPI/IDataProvider.h>

#include <string>
#include <vector>

namespace fdo {
struct ServerConnection;
}

namespace kvon {
namespace api {

class FdoServerDataProvider : public IDataProvider {
public:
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
    // be reached or listed.
    bool listDataStores(const fdo::ServerConnection& connection, std::vector<std::wstring>& names,
                        std::wstring& error) const;
    // One configuration per table of the connection's database (only the
    // tables with geometry when `geometryOnly`); the password is kept for
    // the imports of this process. False, with the reason in `errors`,
    // when nothing could be connected.
    bool connectServer(CoreModel* model, const DataImportConfigSink& sink, const fdo::ServerConnection& connection,
                       bool geometryOnly, const TextSink& errors);

    // The stored record as a feature data source, when its source names a server.
    static std::shared_ptr<DataImportConfig> ConfigForStoredSource(const DataImportConfig& record);

private:
    std::wstring m_name;
};

} // namespace api
} // namespace kvon
