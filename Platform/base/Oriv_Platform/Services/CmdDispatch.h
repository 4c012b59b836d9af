#pragma once

// Runs named commands: handlers are registered by name and run with the
// command's Dom arguments (usually an array read by position). Commands come
// from the canvas UI; any thread may register, remove and run them, and a
// handler runs on the thread that calls Exec. Bindable UIs derive from it.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace kvon {

class Dom;

namespace detail {
class CallbackGate;
}

class CmdDispatch {
public:
    using Handler = std::function<void(const Dom&)>;

    CmdDispatch();
    virtual ~CmdDispatch();
    CmdDispatch(const CmdDispatch&) = delete;
    CmdDispatch& operator=(const CmdDispatch&) = delete;

    // Registers `handler` under the UTF-8 `name`, replacing a handler of that
    // name. A replaced or removed handler is not running when this returns
    // (unless it is the caller).
    void AddHandler(const std::string& name, Handler handler);
    // False when no handler had that name.
    bool RemoveHandler(const std::string& name);

    // Runs the handler registered under `name` with `args`. False, with a
    // logged warning, when there is none; false, with a logged error, when the
    // handler throws. A handler may remove itself or destroy the dispatcher.
    bool Exec(const std::string& name, const Dom& args);

private:
    struct Entry;

    std::mutex m_mutex;
    std::map<std::string, std::shared_ptr<Entry>> m_handlers;
};

} // namespace kvon
