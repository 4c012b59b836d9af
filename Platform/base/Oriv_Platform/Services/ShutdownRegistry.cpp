/*
 * Keeps a process-wide stack of shutdown actions behind a mutex. RegisterAction pushes on it, and
 * CallActions pops and runs until it finds the stack empty, which is why actions added meanwhile
 * are run as well.
 */
#include "ShutdownRegistry.h"

#include <Oriv_Platform/Log.h>

#include <exception>
#include <mutex>
#include <vector>

namespace kvon {
namespace {

struct ShutdownActions {
    std::mutex mutex;
    std::vector<ShutdownRegistry::Action> actions;
};

ShutdownActions& shutdownActions()
{
    static ShutdownActions registry;
    return registry;
}

} // namespace

void ShutdownRegistry::RegisterAction(Action action)
{
    // Calling an empty std::function would throw, so it is not stored.
    if (!action)
        return;
    ShutdownActions& r = shutdownActions();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.actions.push_back(std::move(action));
}

void ShutdownRegistry::CallActions()
{
    ShutdownActions& r = shutdownActions();
    for (;;) {
        // Declared outside the locked block: the action runs and is destroyed with the mutex free,
        // so it can call RegisterAction without deadlocking.
        Action action;
        {
            // Taken out one at a time, so an action may register another and
            // a second caller never runs the same action.
            std::lock_guard<std::mutex> lock(r.mutex);
            if (r.actions.empty())
                return;
            action = std::move(r.actions.back());
            r.actions.pop_back();
        }
        try {
            action();
        } catch (const std::exception& e) {
            KVON_LOG(Log::Error, "shutdown action failed: " << e.what());
        } catch (...) {
            KVON_LOG(Log::Error, "shutdown action failed with an unknown exception");
        }
    }
}

} // namespace kvon
