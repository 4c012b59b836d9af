/*
 * Carries requests to one borrowed worker over its socket; destruction hands the worker back to
 * the pool, flagged for a check once any exchange came back empty.
 */
#include "WorkersItem.h"

#include "WorkerFrame.h"
#include "WorkerProcess.h"
#include "WorkersPool.h"

#include <Oriv_Platform/Log.h>

#include <exception>

namespace kvon {

WorkersItem::WorkersItem(WorkersPool* pool, WorkerProcess* worker) : m_pool(pool), m_worker(worker) {}

WorkersItem::WorkersItem(WorkersItem&& other) noexcept
    : m_pool(other.m_pool), m_worker(other.m_worker), m_needsCheck(other.m_needsCheck)
{
    // The emptied source skips the recycle in its destructor, so the worker goes back once.
    other.m_worker = nullptr;
}

WorkersItem::~WorkersItem()
{
    if (m_worker && m_pool)
        m_pool->RecycleProcess(m_worker, m_needsCheck);
}

std::string WorkersItem::SendAndWait(const std::string& request, int64_t timeoutMs)
{
    if (!m_worker)
        return std::string();
    std::string reply;
    try {
        reply = SendRequest(m_worker->pipeName(), request, timeoutMs);
    } catch (const std::exception& e) {
        KVON_LOG(Log::Error, e.what());
    } catch (...) {
        KVON_LOG(Log::Error, "Failed to contact child process.\n");
    }
    // Exceptions end here too, since they leave the reply empty.
    if (reply.empty())
        m_needsCheck = true;
    return reply;
}

} // namespace kvon
