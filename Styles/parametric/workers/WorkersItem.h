#pragma once

// A borrowed worker: carries requests and gives the worker back to its pool
// when destroyed (to be checked when an exchange failed).

#include <cstdint>
#include <string>

namespace kvon {

class WorkerProcess;
class WorkersPool;

class WorkersItem {
public:
    WorkersItem(WorkersPool* pool, WorkerProcess* worker);
    WorkersItem(WorkersItem&& other) noexcept;
    WorkersItem& operator=(WorkersItem&&) = delete;
    WorkersItem(const WorkersItem&) = delete;
    WorkersItem& operator=(const WorkersItem&) = delete;
    ~WorkersItem();

    // One exchange; empty without a worker or on any failure.
    std::string SendAndWait(const std::string& request, int64_t timeoutMs);
    WorkerProcess* worker() const { return m_worker; }

private:
    WorkersPool* m_pool;
    WorkerProcess* m_worker;
    bool m_needsCheck = false;
};

} // namespace kvon
