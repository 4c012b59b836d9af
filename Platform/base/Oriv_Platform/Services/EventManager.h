#pragma once

// Named process-wide events. emit calls every listener of the event at once,
// on the emitting thread, with the emitter's untyped data pointer, which is
// valid only during the call. Any thread may register, unregister and emit.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace kvon {

class EventManager {
public:
    using Callback = std::function<void(void*)>;

    static EventManager& instance();

    // Returns the listener's identifier (never 0). A listener registered with
    // `once` is removed as its first call starts.
    int registerToEvent(const std::string& name, Callback callback, bool once = false);
    // False when the event has no listener with that identifier. When it
    // returns, the listener is not running (unless it is the caller).
    bool unregisterToEvent(const std::string& name, int id);
    // Calls the listeners in the order they registered; a listener added
    // during the emission is called from the next one on.
    void emit(const std::string& name, void* data = nullptr);

    EventManager(const EventManager&) = delete;
    EventManager& operator=(const EventManager&) = delete;

private:
    EventManager();
    ~EventManager();

    struct Listener;

    std::mutex m_mutex;
    std::map<std::string, std::vector<std::shared_ptr<Listener>>> m_listeners;
    int m_lastId = 0;
};

} // namespace kvon
