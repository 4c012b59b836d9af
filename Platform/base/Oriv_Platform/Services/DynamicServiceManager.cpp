/*
 * Maps an interface type to one shared service object under a mutex. Registration and removal move
 * the old object into a local that outlives the lock, so its destructor runs unlocked unless
 * others still hold it. Lookups hand out shared ownership, which keeps a service usable after it
 * is unregistered.
 */
#include "DynamicServiceManager.h"

#include <Oriv_Platform/Log.h>

#include <cxxabi.h>

#include <cstdlib>
#include <string>

namespace kvon {
namespace {

// Gives the readable type name for log lines and falls back to the mangled one when demangling
// fails.
std::string serviceTypeName(std::type_index type)
{
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : type.name();
    // __cxa_demangle allocates its result with malloc, hence free; a null pointer is allowed here.
    std::free(demangled);
    return name;
}

} // namespace

DynamicServiceManager& DynamicServiceManager::instance()
{
    static DynamicServiceManager manager;
    return manager;
}

DynamicServiceManager::DynamicServiceManager()
{
    // Services may log when the manager destroys them at exit: the logger must outlive it.
    Log::DoAdd(Log::Info);
}

DynamicServiceManager::~DynamicServiceManager() = default;

bool DynamicServiceManager::registerService(std::shared_ptr<IDynamicServiceObject> service,
                                            std::type_index type)
{
    // Refused before the map is touched, so a service already registered under the type stays in
    // place.
    if (!service) {
        KVON_LOG(Log::Error, "DynamicServiceManager: refused a null service for " << serviceTypeName(type));
        return false;
    }
    std::shared_ptr<IDynamicServiceObject> replaced;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::shared_ptr<IDynamicServiceObject>& slot = m_services[type];
        replaced = std::move(slot);
        slot = std::move(service);
    }
    if (replaced)
        KVON_LOG(Log::Info, "DynamicServiceManager: replaced the service registered for " << serviceTypeName(type));
    // `replaced` is released here, outside the lock: its destructor may use the manager.
    return true;
}

bool DynamicServiceManager::unRegisterService(std::type_index type)
{
    // Declared outside the locked block: released inside it, a destructor calling the manager
    // would deadlock on the non-recursive mutex.
    std::shared_ptr<IDynamicServiceObject> removed;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_services.find(type);
        if (it == m_services.end())
            return false;
        removed = std::move(it->second);
        m_services.erase(it);
    }
    return true;
}

std::shared_ptr<IDynamicServiceObject> DynamicServiceManager::getService(std::type_index type) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_services.find(type);
    return it == m_services.end() ? nullptr : it->second;
}

} // namespace kvon
