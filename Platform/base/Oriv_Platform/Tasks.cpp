/*
 * Runs queued jobs on a pool that grows on demand, and keeps the list of named operations.
 * Tasks::Run registers a name through BeginOperation and queues a job; a worker takes it and runs
 * it inside a Scope, which logs, names the thread and finally calls EndOperation. The pool's mutex
 * guards its queue, counters and thread list, while the operations have a mutex of their own.
 * Shutdown lets the workers empty the queue before they end.
 */
#include "Tasks.h"

#include "Log.h"
#include "Thread.h"

#include <QString>

#include <algorithm>
#include <map>
#include <stdexcept>

namespace kvon {
namespace {

struct RunningOperations {
    std::mutex mutex; // the run-counter lock
    Tasks::OperationId counter = 0;
    std::map<Tasks::OperationId, std::wstring> running;
};

RunningOperations& operations()
{
    static RunningOperations ops;
    return ops;
}

const char* const kIdleName = "kvon::Tasks: <idle>";

} // namespace

TaskPool::TaskPool(size_t maxThreads)
    : m_maxThreads(maxThreads < 1 ? 1 : maxThreads)
{
    // Tasks log until the pool is gone: make sure the logger outlives it.
    Log::DoAdd(Log::Info);
    // Built before the pool's constructor ends, hence destroyed after the pool, whose last tasks
    // still call EndOperation.
    operations();
}

TaskPool::~TaskPool()
{
    Shutdown();
}

bool TaskPool::Queue(std::function<void()> job)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_stopping)
        return false;
    m_queue.push_back(std::move(job));
    // Compares waiting jobs with the threads free to take them. A notified thread counts as idle
    // until it wakes, so with one idle thread and two queued jobs, 1 < 2 starts another. At the
    // maximum the job waits in the queue.
    if (m_idle + m_starting < m_queue.size() && m_threads.size() < m_maxThreads)
        startThread();
    m_wake.notify_one();
    return true;
}

void TaskPool::Prestart(size_t count)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_stopping)
        return;
    while (m_threads.size() < std::min(count, m_maxThreads))
        startThread();
}

void TaskPool::startThread()
{
    // Counted at once, so that jobs queued before the thread first gets the mutex do not start
    // surplus threads.
    ++m_starting;
    m_threads.emplace_back([this] { workerLoop(); });
}

void TaskPool::Shutdown()
{
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        // Taken out under the mutex but joined without it, because workers need it to drain the
        // queue. A later call finds no threads and returns without waiting.
        threads.swap(m_threads);
    }
    m_wake.notify_all();
    for (std::thread& t : threads) {
        // A thread cannot join itself.
        if (t.get_id() == std::this_thread::get_id())
            t.detach(); // shut down from inside a task: that thread ends on its own
        else if (t.joinable())
            t.join();
    }
}

bool TaskPool::IsShutDown() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_stopping;
}

size_t TaskPool::ThreadCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_threads.size();
}

void TaskPool::workerLoop()
{
    Thread::SetCurrentName(kIdleName);
    std::unique_lock<std::mutex> lock(m_mutex);
    --m_starting;
    for (;;) {
        ++m_idle;
        // Stopping alone does not end a worker: it leaves when the queue is empty as well, so jobs
        // queued earlier still run.
        m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        --m_idle;
        if (m_queue.empty())
            return; // stopping, and nothing left to run
        std::function<void()> job = std::move(m_queue.front());
        m_queue.pop_front();
        lock.unlock();
        job();
        // Destroys what the job captured while the mutex is free, as those destructors may take
        // time or use the pool.
        job = nullptr;
        lock.lock();
    }
}

TaskPool& Tasks::GetTaskPool()
{
    static TaskPool pool;
    return pool;
}

Tasks::OperationId Tasks::BeginOperation(const std::wstring& name)
{
    RunningOperations& ops = operations();
    std::lock_guard<std::mutex> lock(ops.mutex);
    // Ids start at 1 and rise, so the map's order is the order of the BeginOperation calls.
    const OperationId id = ++ops.counter;
    ops.running.emplace(id, name);
    return id;
}

// Goes by id because several operations may share a name.
void Tasks::EndOperation(OperationId id)
{
    RunningOperations& ops = operations();
    std::lock_guard<std::mutex> lock(ops.mutex);
    ops.running.erase(id);
}

// Run registers the name before it queues the job, so tasks still waiting for a thread are listed
// too, oldest first.
std::vector<std::wstring> Tasks::GetRunningTaskNames()
{
    RunningOperations& ops = operations();
    std::lock_guard<std::mutex> lock(ops.mutex);
    std::vector<std::wstring> names;
    names.reserve(ops.running.size());
    for (const auto& entry : ops.running)
        names.push_back(entry.second);
    return names;
}

// Returns the error instead of throwing it, so that Run can store it in the promise and the caller
// meets it at future.get().
std::exception_ptr Tasks::PoolShutDownError(const std::wstring& name)
{
    KVON_LOG(Log::Error, L"task '" << name << L"' was not started: the task pool is shut down");
    return std::make_exception_ptr(
        std::runtime_error("task '" + QString::fromStdWString(name).toStdString()
                           + "' was not started: the task pool is shut down"));
}

// `m_name` is a reference: the string must outlive the scope, as the copy held by Run's job does.
Tasks::Scope::Scope(const std::wstring& name, OperationId id)
    : m_name(name)
    , m_id(id)
    , m_timing(std::make_unique<LogTiming>(L"task '" + name + L"' ran: ", Log::Debug, __FILE__, __LINE__,
                                           __func__))
{
    KVON_LOG(Log::TaskStart, L"task '" << m_name << L"' started");
    Thread::SetCurrentName("kvon::Tasks: " + QString::fromStdWString(m_name).toStdString());
}

Tasks::Scope::~Scope()
{
    m_timing.reset(); // logs before the thread is idle again
    Thread::SetCurrentName(kIdleName);
    EndOperation(m_id);
}

void Tasks::Scope::exceptionEscaped(const std::exception_ptr& error)
{
    try {
        // Rethrowing is the way to get at the type behind an exception_ptr; `error` must not be
        // null.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        KVON_LOG(Log::Fatal, L"exception for async task '" << m_name << L"': " << e.what());
    } catch (...) {
        KVON_LOG(Log::Fatal, L"exception for async task '" << m_name << L"' occured");
    }
}

} // namespace kvon
