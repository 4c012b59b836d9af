/*
 * Moves one mutex-guarded state forward, from not started to running to shut down, with no way
 * back. Startup holds the mutex while it touches the logger, the task pool and the registries, so
 * that their static objects exist before the state says running. Shutdown holds it just for the
 * state change, then runs the shutdown actions and stops the pool.
 */
#include "PlatformLib.h"

#include "DynamicServiceManager.h"
#include "EventManager.h"
#include "FeatureToggles.h"
#include "Progress.h"
#include "ShutdownRegistry.h"

#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Tasks.h>

#include <mutex>

namespace kvon {
namespace {

enum class PlatformLibState { NotStarted, Running, ShutDown };

struct PlatformLibControl {
    std::mutex mutex;
    PlatformLibState state = PlatformLibState::NotStarted;
};

PlatformLibControl& platformLibControl()
{
    static PlatformLibControl control;
    return control;
}

} // namespace

bool StartupPlatformLib()
{
    PlatformLibControl& c = platformLibControl();
    std::lock_guard<std::mutex> lock(c.mutex);
    switch (c.state) {
    case PlatformLibState::Running:
        return true;
    case PlatformLibState::ShutDown:
        KVON_LOG(Log::Error, "StartupPlatformLib: the platform library was shut down and cannot start again");
        return false;
    case PlatformLibState::NotStarted:
        break;
    }
    // Made now, these are destroyed after whatever the application makes later.
    Log::DoAdd(Log::Info);
    Tasks::GetTaskPool();
    DynamicServiceManager::instance();
    EventManager::instance();
    FeatureToggles::instance();
    // The lock and unlock pair changes nothing; it is there to build the progress registry's
    // static.
    Progress::LockProgressInfo();
    Progress::UnlockProgressInfo();
    c.state = PlatformLibState::Running;
    KVON_LOG(Log::Info, "platform library started");
    return true;
}

void ShutdownPlatformLib()
{
    PlatformLibControl& c = platformLibControl();
    {
        std::lock_guard<std::mutex> lock(c.mutex);
        if (c.state == PlatformLibState::ShutDown)
            return;
        // Set before the work starts, so a second caller returns at once, and an action that calls
        // back into this function does not deadlock.
        c.state = PlatformLibState::ShutDown;
    }
    // Actions registered after the application's own CallActions still run.
    ShutdownRegistry::CallActions();
    // Comes after the actions, which may still queue tasks.
    Tasks::GetTaskPool().Shutdown();
    KVON_LOG(Log::Info, "platform library shut down");
}

} // namespace kvon
