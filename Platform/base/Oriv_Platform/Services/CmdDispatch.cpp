/*
 * Looks handlers up in a map under a mutex but runs them with the mutex released. Exec shares
 * ownership of the entry it runs, so removal from the map cannot destroy a handler in mid-call.
 * Replacing, removing and destroying first detach the entry, then close its gate, which waits for
 * calls on other threads and bars later ones.
 */
#include "CmdDispatch.h"

#include "CallbackGate.h"

#include <Oriv_Platform/Log.h>

#include <exception>

namespace kvon {

struct CmdDispatch::Entry {
    explicit Entry(Handler h)
        : handler(std::move(h))
    {
    }
    Handler handler;
    detail::CallbackGate gate;
};

CmdDispatch::CmdDispatch() = default;

CmdDispatch::~CmdDispatch()
{
    // Gates are closed after unlocking because close() may wait for a handler that itself needs
    // the mutex to finish.
    std::map<std::string, std::shared_ptr<Entry>> handlers;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        handlers.swap(m_handlers);
    }
    for (auto& entry : handlers)
        entry.second->gate.close();
}

void CmdDispatch::AddHandler(const std::string& name, Handler handler)
{
    auto entry = std::make_shared<Entry>(std::move(handler));
    std::shared_ptr<Entry> replaced;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::shared_ptr<Entry>& slot = m_handlers[name];
        // The slot is null for a new name, and then there is no gate to close.
        replaced = std::move(slot);
        slot = std::move(entry);
    }
    if (replaced)
        replaced->gate.close();
}

bool CmdDispatch::RemoveHandler(const std::string& name)
{
    std::shared_ptr<Entry> removed;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_handlers.find(name);
        if (it == m_handlers.end())
            return false;
        removed = std::move(it->second);
        m_handlers.erase(it);
    }
    removed->gate.close();
    return true;
}

bool CmdDispatch::Exec(const std::string& name, const Dom& args)
{
    std::shared_ptr<Entry> entry;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_handlers.find(name);
        if (it != m_handlers.end())
            entry = it->second;
    }
    // From here on only locals are touched: the handler may destroy this dispatcher.
    if (entry) {
        // The handler may have been removed since the lookup; the closed gate then leads to the
        // "no handler" warning. The call is destroyed before `entry`, whose gate its destructor
        // still uses.
        detail::CallbackGate::Call call(entry->gate);
        if (call) {
            try {
                entry->handler(args);
                return true;
            } catch (const std::exception& e) {
                KVON_LOG(Log::Error, "command '" << name << "' failed: " << e.what());
            } catch (...) {
                KVON_LOG(Log::Error, "command '" << name << "' failed with an unknown exception");
            }
            return false;
        }
    }
    KVON_LOG(Log::Warning, "no handler for the command '" << name << "'");
    return false;
}

} // namespace kvon
