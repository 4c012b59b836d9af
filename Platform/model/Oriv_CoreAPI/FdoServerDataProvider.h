#pragma once

// A server data provider made from a feature-store provider name. Only
// "OSGeo.WFS" reads servers here: web feature services (OGC API Features,
// else WFS 1.0/1.1/2.0) at an http or https address, one data source per
// layer (collection). A provider of any other name is not enabled.

#include <Oriv_CoreAPI/IDataProvider.h>

#include <string>

namespace kvon {
namespace api {

class FdoServerDataProvider : public IDataProvider {
public:
    static const wchar_t* WfsProviderName();

    // What a connection string names: "FeatureServer=<url>;" then
    // optionally "Username=<user>;" and "Password=<password>;".
    struct ServerConnection {
        std::wstring url;
        std::wstring user;
        std::wstring password;
    };
    static bool ParseConnectionString(const std::wstring& text, ServerConnection& out);

    explicit FdoServerDataProvider(std::wstring fdoProviderName);
    ~FdoServerDataProvider() override;

    std::wstring getName() const override;
    std::wstring getFriendlyName() const override;
    std::wstring getProviderGuid() const override;
    std::wstring getTooltip() const override;
    void getExtensions(const TextSink& sink) const override;
    bool isCloudDataProvider() const override;
    bool isEnabled() const override;
    const char* getTrScope() const override;

    // Hands one feature data source per layer of the server to the sink,
    // each with its columns and coordinate system, their source
    // "FeatureServer=<url>;DataStore=<layer>" (no password: the password is
    // kept for this session only). `configuration` and `describe` are not
    // used. False, with the reason naming the server in `errors`, when the
    // server cannot be reached or read.
    bool connectServer(CoreModel* model, const DataImportConfigSink& sink, const std::wstring& connectionString,
                       const wchar_t* configuration, bool describe, const TextSink& errors = {});

private:
    std::wstring m_name;
};

} // namespace api
} // namespace kvon
