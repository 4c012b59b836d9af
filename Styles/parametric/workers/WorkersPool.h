#pragma once

// The pool of generator workers: starts them on demand up to its capacity,
// lends one per request, takes them back, replaces dead ones and those that
// do not know the folders registered since they started, and ends them all
// (their whole process group) when cleared.

#include "WorkersItem.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include <sys/types.h>

namespace kvon {

class WorkerProcess;

class WorkersPool {
public:
    // Capacity 0: one less than the hardware threads, at least 1.
    explicit WorkersPool(uint32_t capacity = 0);
    ~WorkersPool();
    WorkersPool(const WorkersPool&) = delete;
    WorkersPool& operator=(const WorkersPool&) = delete;

    // The one pool of the process.
    static WorkersPool& Global();
    static uint32_t CapacityFor(unsigned hardwareThreads);

    WorkersItem GetWorker(bool largeRequest);
    WorkerProcess* Pop(int64_t timeoutMs);
    void RecycleProcess(WorkerProcess* worker, bool needsCheck);
    WorkerProcess* RequestNewProcess(bool throttled);
    void Clear();

    uint32_t capacity() const { return m_capacity; }
    int liveCount() const { return m_live.load(); }
    size_t idleCount() const;

private:
    // Claims a start when the pool may make one; call with the lock held.
    bool claimStart();
    WorkerProcess* startClaimed(bool throttled);
    void discard(WorkerProcess* worker);
    // Ends the idle workers started before folders were registered; call
    // with the lock held.
    void dropStaleIdle();

    uint32_t m_capacity;
    std::atomic<int> m_live{0};
    std::shared_ptr<std::atomic<bool>> m_throttle = std::make_shared<std::atomic<bool>>(false);
    std::deque<WorkerProcess*> m_idle;
    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<std::thread::id> m_waiting;
    // The process group of this pool's workers (0 before the first start).
    std::atomic<pid_t> m_group{0};
    std::atomic<unsigned> m_generation{0};
};

} // namespace kvon
