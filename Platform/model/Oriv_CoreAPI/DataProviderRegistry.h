#pragma once

// The data providers of the process, in the order they were registered;
// the feature store's SQLite file provider comes first.
// Callers find providers by the file extension they read or by their
// provider GUID. Any thread: the list is guarded, and the collector runs
// outside the lock, so it may look up or register providers itself.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace kvon {
namespace api {

class IDataProvider;

class DataProviderRegistry {
public:
    // One call per matching provider in registry order; false stops.
    using Collector = std::function<bool(const std::shared_ptr<IDataProvider>&)>;

    static DataProviderRegistry& Instance();

    // Appends the provider; a provider already registered, or null, is not
    // added again. Returns whether it was added.
    bool Register(const std::shared_ptr<IDataProvider>& provider);
    bool Unregister(const std::shared_ptr<IDataProvider>& provider);

    // Providers that read files with that extension (leading dot, any case).
    void Enumerate(const std::wstring& extension, const Collector& collector) const;
    void EnumerateByProviderGuid(const std::wstring& providerGuid, const Collector& collector) const;

    std::vector<std::shared_ptr<IDataProvider>> Providers() const;

private:
    DataProviderRegistry();

    mutable std::mutex m_mutex;
    std::vector<std::shared_ptr<IDataProvider>> m_providers;
};

} // namespace api
} // namespace kvon
