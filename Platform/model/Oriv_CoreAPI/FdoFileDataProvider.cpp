#include "FdoFileDataProvider.h"

#include <Oriv_CoreAPI/DataImportConfig.h>
#include <Oriv_FeatureStore/Connection.h>
#include <Oriv_Platform/Files/File.h>

#include <memory>
#include <utility>

namespace kvon {
namespace api {

const wchar_t* FdoFileDataProvider::SQLiteProviderName()
{
    return L"OSGeo.SQLite";
}

FdoFileDataProvider::FdoFileDataProvider(std::wstring fdoProviderName)
    : m_name(std::move(fdoProviderName))
{
    if (m_name == SQLiteProviderName())
        m_extensions = {L".sqlite", L".db"};
}

FdoFileDataProvider::~FdoFileDataProvider() = default;

std::wstring FdoFileDataProvider::getName() const
{
    return m_name;
}

std::wstring FdoFileDataProvider::getFriendlyName() const
{
    return m_name == SQLiteProviderName() ? std::wstring(L"SQLite") : m_name;
}

std::wstring FdoFileDataProvider::getProviderGuid() const
{
    return L"FdoFile:" + m_name;
}

std::wstring FdoFileDataProvider::getTooltip() const
{
    return m_extensions.empty() ? std::wstring() : L"Feature data in " + getFriendlyName() + L" files";
}

void FdoFileDataProvider::getExtensions(const TextSink& sink) const
{
    if (!sink)
        return;
    for (const std::wstring& extension : m_extensions)
        if (!sink(extension.c_str()))
            return;
}

bool FdoFileDataProvider::isCloudDataProvider() const
{
    return false;
}

bool FdoFileDataProvider::isEnabled() const
{
    return !m_extensions.empty();
}

const char* FdoFileDataProvider::getTrScope() const
{
    return "FdoFileDataProvider";
}

bool FdoFileDataProvider::fileConnect(CoreModel* model, const DataImportConfigSink& sink, const std::wstring& path,
                                      const TextSink& errors)
{
    auto report = [&errors](const std::wstring& text) {
        if (errors)
            errors(text.c_str());
        return false;
    };
    if (!isEnabled())
        return report(L"The provider '" + m_name + L"' is not available.");

    std::wstring error;
    const std::unique_ptr<fdo::Database> db = fdo::Database::Open(path, fdo::Database::Open_ReadOnly, &error);
    std::vector<std::wstring> stores;
    if (!db)
        return report(L"Cannot open '" + path + L"': " + error);
    if (!db->ListDataStores(stores))
        return report(L"Cannot read the data stores of '" + path + L"': " + db->LastError());
    if (stores.empty())
        return report(L"'" + path + L"' holds no feature data.");

    const std::wstring baseName = File::BaseName(path);
    for (const std::wstring& store : stores) {
        auto config = std::make_shared<DataImportConfig>(model);
        config->name = stores.size() == 1 ? baseName : baseName + L" - " + store;
        config->connectionString = L"File=" + path + L";DataStore=" + store;
        if (sink && !sink(config))
            break;
    }
    return true;
}

} // namespace api
} // namespace kvon
