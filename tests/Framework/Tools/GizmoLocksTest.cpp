// The process-wide gizmo locks: one object each, not recursive, independent.

#include <Framework/Tools/DrawTools/GizmoLocks.h>

#include <gtest/gtest.h>

#include <future>

namespace {

// Checks the two gizmo locks with a probe that tries the mutex on another thread, since try_lock
// on a std::mutex the calling thread already holds is undefined. The probe unlocks what it gets,
// so it leaves the lock as it found it. The test probes each lock before, while and after holding
// it.
bool gizmoLocksTestFreeElsewhere(std::mutex& lock)
{
    return std::async(std::launch::async, [&lock] {
        if (!lock.try_lock())
            return false;
        lock.unlock();
        return true;
    }).get();
}

} // namespace

TEST(GizmoLocks, OneLockPerPurposeSharedByAllUsers)
{
    struct Lock {
        const char* name;
        std::mutex& (*get)();
        // The lock that has to stay free while the one from get is held.
        std::mutex& (*other)();
    };
    const Lock locks[] = {
        {"markup style", &kvon::DesignGeometryMarkupStyleLock, &kvon::PolylineGizmoLock},
        {"polyline", &kvon::PolylineGizmoLock, &kvon::DesignGeometryMarkupStyleLock},
    };
    for (const Lock& l : locks) {
        SCOPED_TRACE(l.name);
        EXPECT_EQ(&l.get(), &l.get());
        ASSERT_TRUE(gizmoLocksTestFreeElsewhere(l.get())) << "unlocked after load";
        {
            const std::lock_guard<std::mutex> held(l.get());
            // Every user reaches the same lock, and the other one stays free.
            EXPECT_FALSE(gizmoLocksTestFreeElsewhere(l.get()));
            EXPECT_TRUE(gizmoLocksTestFreeElsewhere(l.other()));
        }
        EXPECT_TRUE(gizmoLocksTestFreeElsewhere(l.get()));
    }
}
