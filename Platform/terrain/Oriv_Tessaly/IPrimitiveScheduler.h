#pragma once

// Schedules the building of the terrain library's display primitives.
// This build generates none (see README): flushing and recreating have no
// work to do.

namespace kvon {

class IPrimitiveTracker;

class IPrimitiveScheduler {
public:
    // Writes the primitives scheduled so far; `tracker` hears of each one
    // (null: nobody).
    static void FlushModelPrimitives(IPrimitiveTracker* tracker = nullptr);

    IPrimitiveScheduler() = delete;
};

// Rebuilds the primitives of every feature of the current model (flags 0:
// all kinds).
void RecreateAllModelPrimitives(int flags);

} // namespace kvon
