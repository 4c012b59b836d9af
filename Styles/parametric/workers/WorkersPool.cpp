/*
 * Lends worker processes to requests and holds starts on demand to a capacity. GetWorker claims a
 * start when nothing is idle, and otherwise Pop waits for a returned worker or for its turn to
 * start one. The WorkersItem it hands out later calls RecycleProcess, which parks the worker as
 * idle again or discards it. The mutex guards the idle and waiting deques; the live count,
 * throttle, group and generation are atomics because they are also used outside the lock.
 */
#include "WorkersPool.h"

#include "WorkerProcess.h"

#include <Oriv_Platform/Log.h>

#include <algorithm>
#include <chrono>
#include <csignal>

namespace kvon {

namespace {

constexpr int64_t PoolWaitTimeoutMs = 60000;
constexpr auto PoolThrottlePeriod = std::chrono::seconds(2);
// How often a waiting thread looks whether it may start a replacement.
constexpr auto PoolWaitSlice = std::chrono::milliseconds(100);

} // namespace

// 8 threads give 7 workers; 1 gives 1, and so does 0, which hardware_concurrency may report when
// it cannot tell.
uint32_t WorkersPool::CapacityFor(unsigned hardwareThreads)
{
    return hardwareThreads > 1 ? hardwareThreads - 1 : 1;
}

WorkersPool::WorkersPool(uint32_t capacity)
    : m_capacity(capacity ? capacity : CapacityFor(std::thread::hardware_concurrency()))
{
}

WorkersPool::~WorkersPool()
{
    // At the end of the program the workers are ended outright: their group
    // is killed and each idle one reaped.
    std::deque<WorkerProcess*> idle;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        idle.swap(m_idle);
    }
    // The group is tested before the kill because kill with 0 would signal the program's own
    // process group.
    const pid_t group = m_group.exchange(0);
    if (group > 0)
        ::kill(-group, SIGKILL);
    for (WorkerProcess* worker : idle)
        delete worker;
}

WorkersPool& WorkersPool::Global()
{
    static WorkersPool pool(0);
    return pool;
}

size_t WorkersPool::idleCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_idle.size();
}

// Counts the worker before it exists, so that another caller cannot claim the same slot while the
// process starts. A successful claim must be followed by startClaimed, which gives the slot back
// on failure.
bool WorkersPool::claimStart()
{
    if (m_live.load() >= int(m_capacity) || m_throttle->load())
        return false;
    ++m_live;
    return true;
}

// Expects m_live to be raised already. The throttle holds back further claims while the worker
// starts and for two seconds after.
WorkerProcess* WorkersPool::startClaimed(bool throttled)
{
    if (throttled)
        m_throttle->store(true);
    WorkerProcess* worker = WorkerProcess::Create(m_group.load());
    if (worker) {
        worker->generation = m_generation.load();
        // Stored only while no group is known, so a later start does not replace the group that
        // new workers join.
        pid_t none = 0;
        m_group.compare_exchange_strong(none, worker->group());
    } else if (m_live.fetch_sub(1) <= 0) {
        m_live.store(0);
    }
    if (throttled) {
        try {
            // The thread holds its own share of the flag, so it can still write to it after the
            // pool is gone.
            std::thread([flag = m_throttle] {
                std::this_thread::sleep_for(PoolThrottlePeriod);
                flag->store(false);
            }).detach();
        } catch (...) {
            // Without a timer thread nothing would clear the flag later, and claimStart would keep
            // refusing.
            m_throttle->store(false);
        }
    }
    return worker;
}

// Asks neither capacity nor throttle, so the live count can go above the capacity. The caller gets
// a bare pointer, null on failure, and has to return it through RecycleProcess.
WorkerProcess* WorkersPool::RequestNewProcess(bool throttled)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_live;
    }
    return startClaimed(throttled);
}

void WorkersPool::dropStaleIdle()
{
    const unsigned version = WorkerProcess::FoldersVersion();
    for (auto it = m_idle.begin(); it != m_idle.end();) {
        if ((*it)->foldersVersion == version) {
            ++it;
            continue;
        }
        discard(*it);
        it = m_idle.erase(it);
    }
}

// Large requests start their worker without setting the throttle. A failed start falls through to
// the wait, and after a timeout the item holds no worker.
WorkersItem WorkersPool::GetWorker(bool largeRequest)
{
    bool start = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        dropStaleIdle();
        start = m_idle.empty() && claimStart();
    }
    // Started outside the lock, so returning workers are not held up.
    if (start) {
        if (WorkerProcess* worker = startClaimed(!largeRequest))
            return WorkersItem(this, worker);
    }
    return WorkersItem(this, Pop(PoolWaitTimeoutMs));
}

// Takes the most recently returned worker. With a timeout of 0 it looks once and does not wait;
// otherwise waiters are served in queue order, and only the first may take a worker or start one.
WorkerProcess* WorkersPool::Pop(int64_t timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    WorkerProcess* taken = nullptr;
    dropStaleIdle();
    if (!m_idle.empty()) {
        taken = m_idle.back();
        m_idle.pop_back();
    } else if (timeoutMs > 0) {
        const std::thread::id me = std::this_thread::get_id();
        m_waiting.push_back(me);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            dropStaleIdle();
            const bool first = m_waiting.front() == me;
            if (first && !m_idle.empty()) {
                taken = m_idle.back();
                m_idle.pop_back();
                break;
            }
            // A worker that died while starts were throttled is replaced
            // once the throttle clears, so waiters do not wait in vain.
            if (first && claimStart()) {
                // Create waits for the new process to answer, so the lock is released meanwhile.
                // This thread stays at the front of the queue and keeps its turn.
                lock.unlock();
                WorkerProcess* started = startClaimed(true);
                lock.lock();
                if (started) {
                    taken = started;
                    break;
                }
            }
            const auto now = std::chrono::steady_clock::now();
            if (now >= deadline)
                break;
            // The clearing of the throttle notifies nobody, so the wait ends after 100 ms at the
            // latest to try claimStart again.
            m_cv.wait_until(lock, std::min(deadline, now + PoolWaitSlice));
        }
        m_waiting.erase(std::find(m_waiting.begin(), m_waiting.end(), me));
    }
    if (!taken)
        KVON_LOG(Log::Error, "Timed out waiting for new worker");
    // Leaving may have put another thread at the front, which has to wake to notice it.
    if (!m_idle.empty() || !m_waiting.empty())
        m_cv.notify_all();
    return taken;
}

void WorkersPool::discard(WorkerProcess* worker)
{
    // A worker of a cleared generation was counted before the clear.
    if (worker->generation == m_generation.load() && m_live.fetch_sub(1) <= 0)
        m_live.store(0);
    delete worker;
}

void WorkersPool::RecycleProcess(WorkerProcess* worker, bool needsCheck)
{
    if (!worker)
        return;
    if (worker->generation != m_generation.load()) {
        discard(worker); // its group was ended by a clear
        return;
    }
    // Folders were registered since it started: a new worker takes its place.
    if (worker->foldersVersion != WorkerProcess::FoldersVersion()) {
        discard(worker);
        m_cv.notify_all();
        return;
    }
    if (needsCheck && !WorkerProcess::Ping(worker)) {
        // Discarding first frees the slot: with 7 of 7 live, claimStart would refuse the
        // replacement.
        discard(worker);
        bool start = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            start = claimStart();
        }
        worker = start ? startClaimed(true) : nullptr;
        if (!worker) {
            m_cv.notify_all();
            return;
        }
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_idle.push_back(worker);
    }
    m_cv.notify_all();
}

// The pool stays usable afterwards. Raising the generation marks lent workers as old, so their
// later return does not lower the count of the new ones.
void WorkersPool::Clear()
{
    std::deque<WorkerProcess*> idle;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        idle.swap(m_idle);
        ++m_generation;
    }
    // Zeroed before the shutdowns, so a worker started from here on founds a new group rather than
    // joining the one about to be killed.
    const pid_t group = m_group.exchange(0);
    while (!idle.empty()) {
        WorkerProcess::Shutdown(idle.back());
        idle.pop_back();
    }
    // Lent workers end with their group; they fail their check on return.
    if (group > 0)
        ::kill(-group, SIGKILL);
    m_live.store(0);
}

} // namespace kvon
