#pragma once

// Sessions and the process-wide registry of module factories by session type.
//
// Factories are filed under a session type name (what ID() of the session
// returns). When a session begins it makes one module from every factory filed
// under its type, in registration order, and loads them (a module whose
// metadata names dependencies loads after them). While it is active,
// GetSession(type) returns it, a factory registered for its type makes and
// loads its module at once, and unregistering a factory unloads and deletes its
// module. When the session ends its modules are unloaded in reverse load order
// and deleted.
//
// Sessions begin and end on the main thread; the registry may be read from
// any thread.

#include <Oriv_Application/ModuleMetaData.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kvon {

class ISessionModule;

// Makes a new module; the session owns what it returns (null makes none).
using SessionModuleFactory = std::function<ISessionModule*()>;

class ISession {
public:
    ISession();
    // Ends the session when it is still active (a warning: its owner should
    // have ended it while the derived parts existed).
    virtual ~ISession();
    ISession(const ISession&) = delete;
    ISession& operator=(const ISession&) = delete;

    // The session type: the key of its factories and of GetSession.
    virtual const char* ID() const = 0;
    // Makes and loads the modules. False when the session is active already
    // or another session of its type is.
    virtual bool beginSession();
    // Unloads and deletes the modules; nothing when not active.
    virtual void endSession();

    bool sessionActive() const;

    // The module made from the factory registered under `name`; null when
    // the session is not active or has no such module.
    ISessionModule* getModule(const char* name) const;
    // Every module of the active session (loaded or not), in the order made.
    std::vector<ISessionModule*> getModules() const;

    // Files a factory under this session's type (see RegisterModuleFactory).
    const char* registerModuleFactory(SessionModuleFactory factory, const char* name = nullptr,
                                      std::shared_ptr<ModuleMetaData> metadata = {});
    bool unregisterModuleFactory(const char* name);

    // Returns the name the factory was filed under: `name`, or a generated
    // one when it is null or empty. Null when the name is taken for the type,
    // or the type or factory is missing. Returned names stay valid for the
    // life of the process.
    static const char* RegisterModuleFactory(const char* sessionType, SessionModuleFactory factory,
                                             const char* name,
                                             std::shared_ptr<ModuleMetaData> metadata);
    // False when nothing was filed under the name.
    static bool UnregisterModuleFactory(const char* sessionType, const char* name);
    static bool FactoryRegistered(const char* sessionType, const char* name);
    // The active session of the type, or null.
    static ISession* GetSession(const char* sessionType);

    // Records of the registry and of the modules (defined in the source).
    struct Registration;
    struct ModuleEntry;

private:

    void makeModule(const Registration& registration);
    void loadWaitingModules();
    void unloadModule(ISessionModule* module);
    void removeModule(const char* name);
    void finish();

    std::string m_type; // ID() at begin; ID() cannot be asked in the destructor
    std::atomic<bool> m_active{false};
    bool m_ending = false;
    bool m_loading = false; // making or loading modules: late ones join that pass
    std::vector<std::unique_ptr<ModuleEntry>> m_modules; // in the order made
    std::vector<ISessionModule*> m_loadOrder;
};

} // namespace kvon
