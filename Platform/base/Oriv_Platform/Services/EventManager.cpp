/*
 * Delivers named events to listeners kept in registration order for each name. emit copies the
 * list under the mutex and calls the listeners unlocked, so a callback may register, unregister or
 * emit again. Since a copied list can go out of date, each listener's gate decides at the last
 * moment whether its callback still runs.
 */
#include "EventManager.h"

#include "CallbackGate.h"

#include <Oriv_Platform/Log.h>

#include <algorithm>
#include <exception>

namespace kvon {

// Shared by the map and the lists copied by running emissions, so it outlives its removal until
// the last of them is done.
struct EventManager::Listener {
    int id = 0;
    bool once = false;
    Callback callback;
    detail::CallbackGate gate;
};

EventManager& EventManager::instance()
{
    static EventManager manager;
    return manager;
}

EventManager::EventManager()
{
    // Listeners' state may log when destroyed at exit: the logger must outlive it.
    Log::DoAdd(Log::Info);
}

EventManager::~EventManager() = default;

int EventManager::registerToEvent(const std::string& name, Callback callback, bool once)
{
    auto listener = std::make_shared<Listener>();
    listener->once = once;
    listener->callback = std::move(callback);
    std::lock_guard<std::mutex> lock(m_mutex);
    // Incremented before use, so the first identifier is 1; the counter is shared by the events of
    // all names.
    listener->id = ++m_lastId;
    m_listeners[name].push_back(listener);
    return listener->id;
}

bool EventManager::unregisterToEvent(const std::string& name, int id)
{
    std::shared_ptr<Listener> removed;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_listeners.find(name);
        if (it == m_listeners.end())
            return false;
        auto& list = it->second;
        auto found = std::find_if(list.begin(), list.end(),
                                  [id](const std::shared_ptr<Listener>& l) { return l->id == id; });
        if (found == list.end())
            return false;
        removed = *found;
        list.erase(found);
        // Names without listeners are dropped, so the map does not grow with events no longer
        // listened to.
        if (list.empty())
            m_listeners.erase(it);
    }
    // Closed after unlocking: the callback being waited for may itself need the mutex.
    removed->gate.close();
    return true;
}

void EventManager::emit(const std::string& name, void* data)
{
    std::vector<std::shared_ptr<Listener>> listeners;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_listeners.find(name);
        if (it == m_listeners.end())
            return;
        listeners = it->second;
    }
    for (const std::shared_ptr<Listener>& listener : listeners) {
        // For a one-shot listener, passing the gate also closes it, so of two threads emitting at
        // once just one gets through.
        detail::CallbackGate::Call call(listener->gate, listener->once);
        // The listener was unregistered, or its single call was taken, after the list was copied.
        if (!call)
            continue;
        if (listener->once) {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Looked up afresh, because the map may have changed while the mutex was free. As
            // removal precedes the callback, a one-shot listener that unregisters itself from
            // inside its call gets false.
            auto it = m_listeners.find(name);
            if (it != m_listeners.end()) {
                auto& list = it->second;
                list.erase(std::remove(list.begin(), list.end(), listener), list.end());
                if (list.empty())
                    m_listeners.erase(it);
            }
        }
        // One failing listener must not keep the event from the others.
        try {
            listener->callback(data);
        } catch (const std::exception& e) {
            KVON_LOG(Log::Error, "listener of the event '" << name << "' failed: " << e.what());
        } catch (...) {
            KVON_LOG(Log::Error, "listener of the event '" << name << "' failed with an unknown exception");
        }
    }
}

} // namespace kvon
