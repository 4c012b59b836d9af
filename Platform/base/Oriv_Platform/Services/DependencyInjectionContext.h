/*
 * Keeps instances type-erased in one map keyed by interface type, with a single mutex around
 * registration, removal and lookup.
 */
#pragma once

// Process-wide instances by interface type, for implementations that come
// from outside the libraries that use them (resolve answers null while none
// is registered). Thread-safe.

#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace kvon::dependency {

class DependencyInjectionContext {
public:
    static DependencyInjectionContext& getContext();

    // A later registration for the same Interface replaces the earlier one, and a null instance
    // removes it.
    template <typename Interface>
    void registerInstance(std::shared_ptr<Interface> instance)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (instance)
            m_instances[typeid(Interface)] = std::static_pointer_cast<void>(std::move(instance));
        else
            m_instances.erase(typeid(Interface));
    }
    template <typename Interface>
    void unregisterInstance()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_instances.erase(typeid(Interface));
    }
    // The result shares ownership, so the instance stays alive for the caller even if it is
    // unregistered meanwhile.
    template <typename Interface>
    std::shared_ptr<Interface> resolve() const
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_instances.find(typeid(Interface));
        // The cast back from void is valid because the key is the very type the pointer had when
        // stored. An instance registered under a base interface is therefore not found under its
        // derived type.
        return found == m_instances.end() ? nullptr : std::static_pointer_cast<Interface>(found->second);
    }

    DependencyInjectionContext(const DependencyInjectionContext&) = delete;
    DependencyInjectionContext& operator=(const DependencyInjectionContext&) = delete;

private:
    DependencyInjectionContext() = default;

    mutable std::mutex m_mutex;
    std::unordered_map<std::type_index, std::shared_ptr<void>> m_instances;
};

} // namespace kvon::dependency
