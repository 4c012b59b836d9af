/*
 * Keeps a process-wide, mutex-guarded list of data providers and finds them by file extension or
 * provider GUID. The constructor seeds the list with the file, point cloud and 3D model providers;
 * later registrations are appended behind them. Both lookups walk a copy of the list taken by
 * Providers(), so a collector that registers or removes a provider changes the list for later
 * lookups and not for the one in progress.
 */
#include "DataProviderRegistry.h"

#include <Oriv_CoreAPI/FdoFileDataProvider.h>
#include <Oriv_CoreAPI/IDataProvider.h>
#include <Oriv_CoreAPI/PointCloudDataProvider.h>
#include <Oriv_CoreAPI/ThreeDimensionalModelDataProvider.h>

#include <QString>

#include <algorithm>

namespace kvon {
namespace api {

DataProviderRegistry::DataProviderRegistry()
{
    // The file providers that ship with the core: the feature store's drivers.
    m_providers.push_back(std::make_shared<FdoFileDataProvider>(FdoFileDataProvider::SQLiteProviderName()));
    for (const std::wstring& driver : FdoFileDataProvider::FileDriverNames())
        m_providers.push_back(std::make_shared<FdoFileDataProvider>(driver));
    m_providers.push_back(std::make_shared<PointCloudDataProvider>());
    m_providers.push_back(std::make_shared<ThreeDimensionalModelDataProvider>());
}

DataProviderRegistry& DataProviderRegistry::Instance()
{
    static DataProviderRegistry registry;
    return registry;
}

bool DataProviderRegistry::Register(const std::shared_ptr<IDataProvider>& provider)
{
    if (!provider)
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    // Compares pointers, so only the same object counts as a duplicate; two objects that report
    // the same GUID can both be listed.
    if (std::find(m_providers.begin(), m_providers.end(), provider) != m_providers.end())
        return false;
    m_providers.push_back(provider);
    return true;
}

bool DataProviderRegistry::Unregister(const std::shared_ptr<IDataProvider>& provider)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = std::find(m_providers.begin(), m_providers.end(), provider);
    if (it == m_providers.end())
        return false;
    m_providers.erase(it);
    return true;
}

std::vector<std::shared_ptr<IDataProvider>> DataProviderRegistry::Providers() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The copy is made while the lock is held, and its shared pointers keep a provider alive
    // through an enumeration even if another thread unregisters it meanwhile.
    return m_providers;
}

void DataProviderRegistry::Enumerate(const std::wstring& extension, const Collector& collector) const
{
    if (extension.empty() || !collector)
        return;
    const QString wanted = QString::fromStdWString(extension);
    for (const std::shared_ptr<IDataProvider>& provider : Providers()) {
        bool reads = false;
        provider->getExtensions([&](const wchar_t* text) {
            // The flag holds the result of the last comparison, so the false returned on a match
            // has to end the listing for that match to stand.
            reads = text && wanted.compare(QString::fromWCharArray(text), Qt::CaseInsensitive) == 0;
            return !reads;
        });
        if (reads && !collector(provider))
            return;
    }
}

void DataProviderRegistry::EnumerateByProviderGuid(const std::wstring& providerGuid, const Collector& collector) const
{
    if (!collector)
        return;
    const QString wanted = QString::fromStdWString(providerGuid);
    for (const std::shared_ptr<IDataProvider>& provider : Providers()) {
        if (wanted.compare(QString::fromStdWString(provider->getProviderGuid()), Qt::CaseInsensitive) == 0
            && !collector(provider))
            return;
    }
}

} // namespace api
} // namespace kvon
