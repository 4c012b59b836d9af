/*
 * Keeps a process-wide table of module factories by session type and runs the life of the modules
 * made from them. Beginning a session claims the type's single active slot, copies its
 * registrations, makes the modules and loads them in dependency order; finish() undoes this and
 * frees the slot last. Registering or unregistering a factory also adds or removes the module in a
 * running session. The registry mutex guards only the table: factories and module callbacks run
 * after it is released, because they may call the registry themselves and the mutex is not
 * recursive.
 */
#include "ISession.h"

#include "ISessionModule.h"

#include <Oriv_Platform/Log.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <map>
#include <mutex>
#include <set>

namespace kvon {

// Copied out of the table by value, so a session can go on using its copy after the factory is
// unregistered.
struct ISession::Registration {
    const char* name; // interned
    SessionModuleFactory factory;
    std::shared_ptr<ModuleMetaData> metadata;
};

// Held through unique_ptr, so references to an entry stay valid when the member vector grows
// during an onLoad().
struct ISession::ModuleEntry {
    const char* name;
    std::shared_ptr<ModuleMetaData> metadata;
    std::unique_ptr<ISessionModule> module;
    bool settled = false; // loaded, rejected or failed: never tried again
};

namespace {

struct SessionTypeRecord {
    std::vector<ISession::Registration> registrations; // in registration order
    // The session that holds the slot of this type, not owned; set in beginSession() and cleared
    // in finish(), both under the mutex.
    ISession* current = nullptr;
};

struct SessionRegistry {
    std::mutex mutex;
    std::map<std::string, SessionTypeRecord, std::less<>> types;
    // Every name handed out, so that returned pointers outlive unregistering.
    std::set<std::string, std::less<>> names;
    // Shared by all types, so generated numbers need not be consecutive within one type.
    unsigned long long unnamedCount = 0;

    // Set nodes do not move when others are inserted, so the pointer stays good; interning the
    // same text again returns the same pointer. The caller holds the mutex.
    const char* intern(const std::string& name) { return names.insert(name).first->c_str(); }

    static bool hasName(const SessionTypeRecord& record, const char* name)
    {
        return std::any_of(record.registrations.begin(), record.registrations.end(),
                           [name](const ISession::Registration& r) {
                               return std::strcmp(r.name, name) == 0;
                           });
    }
};

// Never destroyed: plug-ins may unregister while the process ends.
SessionRegistry& sessionRegistry()
{
    // A function-local static is initialised once even when several threads arrive together.
    static SessionRegistry* registry = new SessionRegistry;
    return *registry;
}

bool isMissingRegistryName(const char* text)
{
    return !text || !*text;
}

} // namespace

ISession::ISession() = default;

ISession::~ISession()
{
    if (m_active) {
        KVON_LOG(Log::Warning, "Session \"" << m_type << "\" destroyed while active; ending it.");
        // finish() is called rather than the virtual endSession(), and it relies on the stored
        // m_type instead of ID(), which has no implementation left at this point.
        finish();
    }
}

bool ISession::beginSession()
{
    if (m_active)
        return false;
    const std::string type = ID() ? ID() : "";
    std::vector<Registration> registrations;
    {
        SessionRegistry& registry = sessionRegistry();
        std::lock_guard<std::mutex> lock(registry.mutex);
        SessionTypeRecord& record = registry.types[type];
        if (record.current) {
            KVON_LOG(Log::Warning, "Session \"" << type << "\" not begun: another one of its type is active.");
            return false;
        }
        // Claiming the slot and copying the list under one lock means that a factory registered at
        // about the same time is either in the copy or finds this session as current, so it is
        // neither missed nor made twice.
        record.current = this;
        registrations = record.registrations;
    }
    m_type = type;
    m_active = true;
    // Active (and found by GetSession) before any module loads, so that
    // modules reach their session and each other in onLoad.
    m_loading = true;
    // With m_loading set, a factory that registers another one gets that module made but not
    // loaded, so loading starts only when all of these modules exist.
    for (const Registration& registration : registrations)
        makeModule(registration);
    m_loading = false;
    // The flag has to be cleared first, since this call returns at once while it is set.
    loadWaitingModules();
    return true;
}

void ISession::endSession()
{
    if (m_active)
        finish();
}

void ISession::finish()
{
    // While this is set, removeModule() does nothing and new registrations make no module here, so
    // the lists walked below stay unchanged.
    m_ending = true;
    for (auto it = m_loadOrder.rbegin(); it != m_loadOrder.rend(); ++it)
        unloadModule(*it);
    m_loadOrder.clear();
    // Deleted in reverse order, outside the member list, so that a module's
    // destructor that asks the session finds nothing half-deleted.
    std::vector<std::unique_ptr<ModuleEntry>> modules;
    modules.swap(m_modules);
    // Deletion reverses the order of making, unloading the order of loading, and the two can
    // differ. If A is made first but needs B, the load order is B, A; A unloads before B, yet B is
    // deleted before A.
    while (!modules.empty())
        modules.pop_back();
    {
        SessionRegistry& registry = sessionRegistry();
        std::lock_guard<std::mutex> lock(registry.mutex);
        auto it = registry.types.find(m_type);
        // The slot is freed after the modules are gone, so GetSession() still finds the session
        // from onUnload() and from module destructors.
        if (it != registry.types.end() && it->second.current == this)
            it->second.current = nullptr;
    }
    m_active = false;
    m_ending = false;
}

bool ISession::sessionActive() const
{
    return m_active;
}

ISessionModule* ISession::getModule(const char* name) const
{
    if (isMissingRegistryName(name))
        return nullptr;
    // Modules that failed to load or were rejected are found too; a result says that the module
    // exists, not that it is loaded.
    for (const auto& entry : m_modules)
        if (std::strcmp(entry->name, name) == 0)
            return entry->module.get();
    return nullptr;
}

std::vector<ISessionModule*> ISession::getModules() const
{
    std::vector<ISessionModule*> modules;
    modules.reserve(m_modules.size());
    for (const auto& entry : m_modules)
        modules.push_back(entry->module.get());
    return modules;
}

void ISession::makeModule(const Registration& registration)
{
    // Stays null when the factory throws, so an exception and a null result both end in the
    // warning below and the session goes on without the module.
    ISessionModule* module = nullptr;
    try {
        module = registration.factory();
    } catch (const std::exception& e) {
        KVON_LOG(Log::Error, "Session \"" << m_type << "\": factory of module \"" << registration.name
                                          << "\" failed: " << e.what());
    } catch (...) {
        KVON_LOG(Log::Error, "Session \"" << m_type << "\": factory of module \"" << registration.name
                                          << "\" failed.");
    }
    if (!module) {
        KVON_LOG(Log::Warning, "Session \"" << m_type << "\": no module \"" << registration.name << "\" made.");
        return;
    }
    // Set after the factory returns: a module can reach its session from onLoad() on, but not
    // through this field in its constructor.
    module->m_session = this;
    auto entry = std::make_unique<ModuleEntry>();
    entry->name = registration.name;
    entry->metadata = registration.metadata;
    entry->module.reset(module);
    m_modules.push_back(std::move(entry));
}

void ISession::loadWaitingModules()
{
    // A dependency counts once its onLoad() has returned. One that threw keeps m_loaded false, so
    // the modules that need it are rejected in turn.
    auto isLoaded = [this](const std::string& name) {
        const ISessionModule* module = getModule(name.c_str());
        return module && module->m_loaded;
    };
    if (m_loading)
        return; // the running pass takes the new module
    m_loading = true;
    // Passes in registration order until nothing more can load; what is left
    // waits for a dependency that is missing, rejected or circular.
    bool progress = true;
    // Say A needs B, B needs nothing and C needs an absent D, made in that order. The first pass
    // loads B, the second loads A, the third changes nothing and ends the loop; C is left for
    // rejection.
    while (progress) {
        progress = false;
        // By index: a module's onLoad may register a factory, which adds one.
        for (size_t i = 0; i < m_modules.size() && !m_ending; ++i) {
            ModuleEntry& entry = *m_modules[i];
            if (entry.settled)
                continue;
            if (entry.metadata
                && !std::all_of(entry.metadata->dependencies.begin(), entry.metadata->dependencies.end(),
                                isLoaded))
                continue;
            // Marked before the call, so a module whose onLoad() throws is not tried again in the
            // next pass.
            entry.settled = true;
            progress = true;
            ISessionModule* module = entry.module.get();
            try {
                module->onLoad();
            } catch (const std::exception& e) {
                KVON_LOG(Log::Error, "Session \"" << m_type << "\": module \"" << entry.name
                                                  << "\" failed to load: " << e.what());
                continue;
            } catch (...) {
                KVON_LOG(Log::Error, "Session \"" << m_type << "\": module \"" << entry.name
                                                  << "\" failed to load.");
                continue;
            }
            module->m_loaded = true;
            // Only modules that loaded are listed here, so failed and rejected ones get no
            // onUnload() when the session ends.
            m_loadOrder.push_back(module);
        }
    }
    // Rejection is final. If A needs B and is registered in a running session before B, A is
    // rejected at once, and registering B later does not load it.
    for (size_t i = 0; i < m_modules.size() && !m_ending; ++i) {
        ModuleEntry& entry = *m_modules[i];
        if (entry.settled)
            continue;
        entry.settled = true;
        KVON_LOG(Log::Warning, "Session \"" << m_type << "\": module \"" << entry.name
                                            << "\" rejected: a module it needs is not loaded.");
        entry.module->onLoadRejected();
    }
    m_loading = false;
}

void ISession::unloadModule(ISessionModule* module)
{
    // Exceptions stop here so that one failing module does not keep the others from being
    // unloaded.
    try {
        module->onUnload();
    } catch (const std::exception& e) {
        KVON_LOG(Log::Error, "Session \"" << m_type << "\": a module failed to unload: " << e.what());
    } catch (...) {
        KVON_LOG(Log::Error, "Session \"" << m_type << "\": a module failed to unload.");
    }
    module->m_loaded = false;
}

void ISession::removeModule(const char* name)
{
    if (m_ending)
        return;
    auto it = std::find_if(m_modules.begin(), m_modules.end(),
                           [name](const std::unique_ptr<ModuleEntry>& e) { return std::strcmp(e->name, name) == 0; });
    if (it == m_modules.end())
        return;
    // Taken out of the list before unloading, so getModule() no longer returns the module during
    // its onUnload(). The local owner deletes it at the end of the function, loaded or not.
    std::unique_ptr<ModuleEntry> entry = std::move(*it);
    m_modules.erase(it);
    ISessionModule* module = entry->module.get();
    if (module->m_loaded) {
        m_loadOrder.erase(std::remove(m_loadOrder.begin(), m_loadOrder.end(), module), m_loadOrder.end());
        unloadModule(module);
    }
}

const char* ISession::registerModuleFactory(SessionModuleFactory factory, const char* name,
                                            std::shared_ptr<ModuleMetaData> metadata)
{
    return RegisterModuleFactory(ID(), std::move(factory), name, std::move(metadata));
}

bool ISession::unregisterModuleFactory(const char* name)
{
    return UnregisterModuleFactory(ID(), name);
}

const char* ISession::RegisterModuleFactory(const char* sessionType, SessionModuleFactory factory,
                                            const char* name, std::shared_ptr<ModuleMetaData> metadata)
{
    if (isMissingRegistryName(sessionType) || !factory) {
        KVON_LOG(Log::Warning, "Module factory not registered: no session type or no factory.");
        return nullptr;
    }
    // The name stays null until one is chosen under the lock.
    Registration registration{nullptr, std::move(factory), std::move(metadata)};
    ISession* current = nullptr;
    {
        SessionRegistry& registry = sessionRegistry();
        std::lock_guard<std::mutex> lock(registry.mutex);
        SessionTypeRecord& record = registry.types[sessionType];
        if (isMissingRegistryName(name)) {
            std::string generated;
            // Names given by callers may look like generated ones: if "Application.Module1" is
            // already filed and the counter is 0, the first try collides and the second gives
            // "Application.Module2".
            do
                generated = std::string(sessionType) + ".Module" + std::to_string(++registry.unnamedCount);
            while (SessionRegistry::hasName(record, generated.c_str()));
            registration.name = registry.intern(generated);
        } else if (SessionRegistry::hasName(record, name)) {
            KVON_LOG(Log::Warning, "Module factory \"" << name << "\" of session \"" << sessionType
                                                        << "\" is registered already.");
            return nullptr;
        } else {
            registration.name = registry.intern(name);
        }
        // The table gets a copy; the local registration is still needed below to make the module
        // without the lock.
        record.registrations.push_back(registration);
        current = record.current;
    }
    // A session of the type that runs already gets the module now (plug-ins
    // register after the user session began).
    if (current && !current->m_ending) {
        current->makeModule(registration);
        current->loadWaitingModules(); // joins a pass that runs already
    }
    // The name tells that the factory was filed, even if it made no module or the module failed to
    // load.
    return registration.name;
}

bool ISession::UnregisterModuleFactory(const char* sessionType, const char* name)
{
    if (isMissingRegistryName(sessionType) || isMissingRegistryName(name))
        return false;
    ISession* current = nullptr;
    const char* interned = nullptr;
    {
        SessionRegistry& registry = sessionRegistry();
        std::lock_guard<std::mutex> lock(registry.mutex);
        auto type = registry.types.find(sessionType);
        if (type == registry.types.end())
            return false;
        auto& registrations = type->second.registrations;
        auto it = std::find_if(registrations.begin(), registrations.end(),
                               [name](const Registration& r) { return std::strcmp(r.name, name) == 0; });
        if (it == registrations.end())
            return false;
        // Read before the erase; the interned text outlives the registration and can be used after
        // the lock is released.
        interned = it->name;
        registrations.erase(it);
        current = type->second.current;
    }
    // With no active session, taking the factory out of the table is all there is to do, and the
    // result is still true.
    if (current)
        current->removeModule(interned);
    return true;
}

bool ISession::FactoryRegistered(const char* sessionType, const char* name)
{
    if (isMissingRegistryName(sessionType) || isMissingRegistryName(name))
        return false;
    SessionRegistry& registry = sessionRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    auto type = registry.types.find(sessionType);
    // Uses find() so that asking about an unknown type does not create an empty record for it.
    return type != registry.types.end() && SessionRegistry::hasName(type->second, name);
}

ISession* ISession::GetSession(const char* sessionType)
{
    if (isMissingRegistryName(sessionType))
        return nullptr;
    SessionRegistry& registry = sessionRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    auto type = registry.types.find(sessionType);
    // A type can have a record without a running session, which also gives null. The pointer is
    // not owned, and the lock does not keep the session alive after the return.
    return type == registry.types.end() ? nullptr : type->second.current;
}

} // namespace kvon
