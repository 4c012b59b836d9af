#pragma once

// The run level of the application: how far it has come up. Checks follow it
// to know when the objects their facts live on exist.

#include <signals.h>

namespace kvon {

enum RunLevelType : int {
    RunLevelNone = 0,        // no application object
    RunLevelApplication = 1, // the application exists; its sessions have not begun
    RunLevelSession = 2,     // the application session runs: its modules exist
    RunLevelEditSession = 3, // an edit session (an open document) is active
};

// Global notifications, fired on the thread that changes the level (the main
// thread), Changed first; only the application changes the level.
class RunLevel {
public:
    RunLevel() = delete;

    static signals::signal<void(RunLevelType)> Entered;
    static signals::signal<void(RunLevelType, RunLevelType)> Changed; // from, to

    static RunLevelType Current();

private:
    friend class IApplication;
    // Sets the level and notifies when it differs from the current one.
    static void Enter(RunLevelType level);
};

} // namespace kvon
