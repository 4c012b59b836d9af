#pragma once

// Named background tasks on the platform's pool of threads.
//
// Tasks::Run returns at once. On a pool thread the task logs
// "task '<name>' started" (level 2), names its thread "kvon::Tasks: <name>",
// runs, logs "task '<name>' ran: <seconds>s" and names the thread
// "kvon::Tasks: <idle>" again. An exception that leaves the function is logged
// at level 6 with the task's name and kept in the returned future. While a
// task runs its name is listed by GetRunningTaskNames.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

namespace kvon {

class LogTiming;

// Threads are added when every one is busy, so a task that waits for another
// task does not starve the pool.
class TaskPool {
public:
    explicit TaskPool(size_t maxThreads = 64);
    ~TaskPool();
    TaskPool(const TaskPool&) = delete;
    TaskPool& operator=(const TaskPool&) = delete;

    // False when the pool has been shut down; the job is then not run.
    bool Queue(std::function<void()> job);

    // Starts threads until the pool holds `count` (at most its maximum), so
    // that tasks queued afterwards find one waiting instead of starting one.
    void Prestart(size_t count);

    // Runs what is queued, then joins every thread. Queue refuses afterwards.
    void Shutdown();
    bool IsShutDown() const;

    size_t ThreadCount() const;

private:
    void startThread(); // under m_mutex
    void workerLoop();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_queue;
    std::vector<std::thread> m_threads;
    size_t m_idle = 0;
    // Started and not yet waiting for their first job.
    size_t m_starting = 0;
    size_t m_maxThreads;
    bool m_stopping = false;
};

class Tasks {
public:
    using OperationId = uint64_t;

    template <typename F>
    static auto Run(const std::wstring& name, F&& function)
        -> std::future<std::invoke_result_t<std::decay_t<F>&>>;

    static std::vector<std::wstring> GetRunningTaskNames();
    static TaskPool& GetTaskPool();

    // The bookkeeping around one task's run; used by Run.
    class Scope {
    public:
        Scope(const std::wstring& name, OperationId id);
        ~Scope();
        void exceptionEscaped(const std::exception_ptr& error);

    private:
        const std::wstring& m_name;
        OperationId m_id;
        std::unique_ptr<LogTiming> m_timing; // "task '<name>' ran: <seconds>s"
    };

    static OperationId BeginOperation(const std::wstring& name);
    static void EndOperation(OperationId id);
    static std::exception_ptr PoolShutDownError(const std::wstring& name);
};

template <typename F>
auto Tasks::Run(const std::wstring& name, F&& function)
    -> std::future<std::invoke_result_t<std::decay_t<F>&>>
{
    using Result = std::invoke_result_t<std::decay_t<F>&>;
    auto promise = std::make_shared<std::promise<Result>>();
    std::future<Result> future = promise->get_future();
    const OperationId id = BeginOperation(name);

    auto job = [promise, id, name, fn = std::decay_t<F>(std::forward<F>(function))]() mutable {
        std::exception_ptr error;
        std::optional<std::conditional_t<std::is_void_v<Result>, bool, Result>> value;
        {
            Scope scope(name, id);
            try {
                if constexpr (std::is_void_v<Result>) {
                    fn();
                    value.emplace(true);
                } else {
                    value.emplace(fn());
                }
            } catch (...) {
                error = std::current_exception();
                scope.exceptionEscaped(error);
            }
        }
        // The future becomes ready only after the task left the running list.
        if (error) {
            promise->set_exception(error);
        } else if constexpr (std::is_void_v<Result>) {
            promise->set_value();
        } else {
            promise->set_value(std::move(*value));
        }
    };

    // std::function needs a copyable target; the function itself may be move-only.
    auto holder = std::make_shared<decltype(job)>(std::move(job));
    if (!GetTaskPool().Queue([holder] { (*holder)(); })) {
        EndOperation(id);
        promise->set_exception(PoolShutDownError(name));
    }
    return future;
}

} // namespace kvon
