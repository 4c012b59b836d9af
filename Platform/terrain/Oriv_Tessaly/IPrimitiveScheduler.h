#pragma once

// Schedules the building of the terrain library's display primitives.
// This build generates none (see README): flushing and recreating have no
// work to do.

namespace kvon {

class IPrimitiveTracker;

// A model's scheduler (api::CoreModel::getPrimitiveScheduler) is an object;
// this build makes none, since it keeps no primitives.
class IPrimitiveScheduler {
public:
    virtual ~IPrimitiveScheduler();

    // Writes the primitives scheduled so far; `tracker` hears of each one
    // (null: nobody).
    static void FlushModelPrimitives(IPrimitiveTracker* tracker = nullptr);

    // Rebuilds the primitives of the model's features of the kinds `flags`
    // names (0: all); with `wait`, returns when they are built.
    virtual void RecreateModelPrimitives(int flags, bool wait) = 0;

protected:
    IPrimitiveScheduler() = default;
    IPrimitiveScheduler(const IPrimitiveScheduler&) = default;
    IPrimitiveScheduler& operator=(const IPrimitiveScheduler&) = default;
};

// Rebuilds the primitives of every feature of the current model (flags 0:
// all kinds).
void RecreateAllModelPrimitives(int flags);

} // namespace kvon
