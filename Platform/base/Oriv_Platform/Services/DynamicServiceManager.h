#pragma once

// The process-wide registry of dynamic services: libraries that must not link
// each other meet through interfaces registered under the interface's type.
// Every operation may be called from any thread.

#include <Oriv_Platform/Services/IDynamicServiceObject.h>

#include <memory>
#include <mutex>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace kvon {

class DynamicServiceManager {
public:
    static DynamicServiceManager& instance();

    // Keeps `service` under `type`, replacing a service registered there
    // before. False (and nothing kept) for a null service.
    bool registerService(std::shared_ptr<IDynamicServiceObject> service, std::type_index type);
    // False when nothing was registered under `type`.
    bool unRegisterService(std::type_index type);
    // Empty when nothing is registered under `type`.
    std::shared_ptr<IDynamicServiceObject> getService(std::type_index type) const;

    // The service registered under Interface's type, cast to it; empty when
    // none is registered or the object does not implement Interface.
    template <typename Interface>
    static std::shared_ptr<Interface> getService()
    {
        return std::dynamic_pointer_cast<Interface>(instance().getService(typeid(Interface)));
    }

    DynamicServiceManager(const DynamicServiceManager&) = delete;
    DynamicServiceManager& operator=(const DynamicServiceManager&) = delete;

private:
    DynamicServiceManager();
    ~DynamicServiceManager();

    mutable std::mutex m_mutex;
    std::unordered_map<std::type_index, std::shared_ptr<IDynamicServiceObject>> m_services;
};

} // namespace kvon
