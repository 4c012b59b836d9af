#pragma once

// A file data provider over a feature-store driver, made from the driver's
// name. The feature store here has one file driver, "OSGeo.SQLite"
// (feature databases in SQLite files, ".sqlite" and ".db"): connecting such
// a file gives one data source per data store (table) of the file. A
// provider made from any other name reads no files and is not enabled.

#include <Oriv_CoreAPI/IDataProvider.h>

#include <string>
#include <vector>

namespace kvon {
namespace api {

class FdoFileDataProvider : public IDataProvider {
public:
    static const wchar_t* SQLiteProviderName();

    explicit FdoFileDataProvider(std::wstring fdoProviderName);
    ~FdoFileDataProvider() override;

    std::wstring getName() const override;
    std::wstring getFriendlyName() const override;
    std::wstring getProviderGuid() const override;
    std::wstring getTooltip() const override;
    void getExtensions(const TextSink& sink) const override;
    bool isCloudDataProvider() const override;
    bool isEnabled() const override;
    const char* getTrScope() const override;

    // The source of each data source is "File=<path>;DataStore=<table>".
    bool fileConnect(CoreModel* model, const DataImportConfigSink& sink, const std::wstring& path,
                     const TextSink& errors) override;

private:
    std::wstring m_name;
    std::vector<std::wstring> m_extensions;
};

} // namespace api
} // namespace kvon
