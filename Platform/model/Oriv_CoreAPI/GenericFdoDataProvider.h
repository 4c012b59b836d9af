#pragma once

// Any provider of the feature store, named by the user, with a connection
// string: the file providers (SQLite and the GDAL file drivers) read the
// file the string names, the database servers and web feature services
// connect as their own pages do. No provider here reads a configuration
// document, so a configuration string is refused rather than ignored.

#include <Oriv_CoreAPI/IDataProvider.h>

#include <string>
#include <vector>

namespace kvon {
namespace api {

class GenericFdoDataProvider : public IDataProvider {
public:
    // The provider names it connects: SQLite, the file drivers, then the
    // servers that have a driver here and the web feature service.
    static std::vector<std::wstring> ListDrivers();
    // A text none of whose keys names a file: "File=<text>" for a file
    // provider (a bare path), the text as it stands for a server.
    static std::wstring MakeConnectionString(const std::wstring& providerName, const std::wstring& text);

    GenericFdoDataProvider();
    ~GenericFdoDataProvider() override;

    std::wstring getName() const override;
    std::wstring getFriendlyName() const override;
    std::wstring getProviderGuid() const override;
    std::wstring getTooltip() const override;
    void getExtensions(const TextSink& sink) const override;
    bool isCloudDataProvider() const override;
    bool isEnabled() const override;
    const char* getTrScope() const override;

    // The configurations of the source; `configuration` null or empty.
    // False, with the reason in `errors`, when nothing could be connected.
    // `describe` is handed to a web feature service as its page does.
    bool connect(CoreModel* model, const DataImportConfigSink& sink, const std::wstring& connectionString,
                 const std::wstring& providerName, const wchar_t* configuration, bool describe,
                 const TextSink& errors);
};

} // namespace api
} // namespace kvon
