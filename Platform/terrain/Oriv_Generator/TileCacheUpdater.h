#pragma once

namespace kvon {

// The process's updater of generated tile caches.
class TileCacheUpdater {
public:
    // Most threads one generation runs on. Until set: the machine's
    // hardware threads.
    static void SetMaxGenerationThreadCount(int count);
    static int GetMaxGenerationThreadCount();

    // Ends the updater at application shut-down. Safe when it never ran and
    // when called again.
    static void ShutDown();

    TileCacheUpdater() = delete;
};

} // namespace kvon
