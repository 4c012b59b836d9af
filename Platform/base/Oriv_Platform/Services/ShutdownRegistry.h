#pragma once

// Work to do when the application shuts down, registered by whoever holds
// something that must be released before the process ends.

#include <functional>

namespace kvon {

class ShutdownRegistry {
public:
    using Action = std::function<void()>;

    // Any thread. An action registered while CallActions runs is run by it too.
    static void RegisterAction(Action action);
    // Runs each registered action once, the latest registered first (the way
    // destructors run), and forgets it. An exception that leaves an action is
    // logged and the remaining actions still run.
    static void CallActions();
};

} // namespace kvon
