/*
 * Checks named tasks that run on a shared thread pool, and the pool itself. Tasks::Run lists the
 * name while the function runs, sets it as the thread's name, logs start and run time, and hands
 * the result or exception over through a future. The pool tests use pools of their own, since
 * Shutdown is final and the shared pool must stay usable for other tests. Flags, promises and a
 * condition variable fix the order between threads where a check depends on it.
 */
#include "common/LogCapture.h"
#include "common/TestSupport.h"

#include <Oriv_Platform/Tasks.h>
#include <Oriv_Platform/Thread.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

using kvon::Log;
using kvon::Tasks;

namespace {

bool isRunning(const std::wstring& name)
{
    // A snapshot of the names, so the answer is reliable only while the caller holds the task in a
    // known state.
    const auto names = Tasks::GetRunningTaskNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

TEST(Tasks, RunsOnAPoolThreadAndReturnsTheResult)
{
    oriv::test::LogCapture capture(Log::Trace);
    const auto caller = std::this_thread::get_id();
    std::string nameInside;
    auto future = Tasks::Run(L"compute answer", [&] {
        EXPECT_NE(std::this_thread::get_id(), caller);
        nameInside = kvon::Thread::CurrentName();
        return 42;
    });
    EXPECT_EQ(future.get(), 42);
    EXPECT_EQ(nameInside, "kvon::Tasks: compute answer");

    Log::Entry started;
    ASSERT_TRUE(capture.find(L"task 'compute answer' started", &started));
    EXPECT_EQ(started.level, Log::TaskStart);
    EXPECT_TRUE(capture.find(L"task 'compute answer' ran: "));
    EXPECT_FALSE(isRunning(L"compute answer")); // gone before the future was ready
}

TEST(Tasks, ListsRunningTaskNamesAndNamesThreadIdleAfterwards)
{
    std::atomic<bool> release{false};
    std::atomic<bool> inside{false};
    auto future = Tasks::Run(L"long running", [&] {
        // Tells the test that the body has been entered. The loop on release then keeps it there,
        // so the name is certain to be listed when it is checked.
        inside = true;
        while (!release)
            std::this_thread::yield();
    });
    while (!inside)
        std::this_thread::yield();
    EXPECT_TRUE(isRunning(L"long running"));
    release = true;
    future.get();
    EXPECT_FALSE(isRunning(L"long running"));

    // The same pool thread, asked afterwards, carries the idle name.
    std::promise<std::string> idleName;
    // Queue runs a job without naming it, so the job sees the name that the finished task left on
    // the thread.
    Tasks::GetTaskPool().Queue([&] { idleName.set_value(kvon::Thread::CurrentName()); });
    EXPECT_EQ(idleName.get_future().get(), "kvon::Tasks: <idle>");
}

TEST(Tasks, EscapedExceptionIsLoggedWithTheTaskNameAndKeptInTheFuture)
{
    oriv::test::LogCapture capture(Log::Fatal);
    auto failing = Tasks::Run(L"failing task", []() -> int { throw std::runtime_error("disk full"); });
    EXPECT_THROW(failing.get(), std::runtime_error);
    Log::Entry e;
    ASSERT_TRUE(capture.find(L"exception for async task 'failing task': disk full", &e));
    EXPECT_EQ(e.level, Log::Fatal);

    // An int carries no message, so the log names only the task, yet the future must still throw
    // the original type.
    auto odd = Tasks::Run(L"odd task", [] { throw 7; });
    EXPECT_THROW(odd.get(), int);
    EXPECT_TRUE(capture.find(L"exception for async task 'odd task' occured"));
}

TEST(Tasks, AcceptsMoveOnlyFunctionsAndDroppedFutures)
{
    auto value = std::make_unique<int>(5);
    // A lambda that owns a unique_ptr cannot be copied, so Run has to move it all the way to the
    // pool thread.
    auto future = Tasks::Run(L"move only", [v = std::move(value)] { return *v * 2; });
    EXPECT_EQ(future.get(), 10);

    std::atomic<bool> ran{false};
    Tasks::Run(L"dropped future", [&] { ran = true; }); // nobody waits
    EXPECT_TRUE(oriv::test::waitFor([&] { return ran.load(); }));
}

TEST(Tasks, ATaskWaitingForAnotherTaskDoesNotStarveThePool)
{
    // More nested waits than a fixed pool of hardware threads would hold.
    std::function<int(int)> nest = [&](int depth) -> int {
        if (depth == 0)
            return 1;
        // Each level blocks its thread in get until the next one is done. The call with depth 20
        // starts 20 tasks, of which 19 wait while the last one runs, so a pool that did not grow
        // would hang. The result is 1 plus one for each of the 20 levels.
        return Tasks::Run(L"nested", [&, depth] { return nest(depth - 1); }).get() + 1;
    };
    EXPECT_EQ(nest(20), 21);
}

TEST(TaskPool, RunsQueuedJobsBeforeShutdownAndRefusesAfter)
{
    // At most two threads for ten jobs, so jobs are likely still queued when Shutdown is called
    // and it has to finish them first.
    kvon::TaskPool pool(2);
    std::atomic<int> done{0};
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(pool.Queue([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            ++done;
        }));
    EXPECT_LE(pool.ThreadCount(), 2u);
    pool.Shutdown();
    EXPECT_EQ(done.load(), 10);
    EXPECT_TRUE(pool.IsShutDown());
    EXPECT_FALSE(pool.Queue([&] { ++done; }));
}

TEST(TaskPool, JobsQueuedAfterAPrestartRunOnTheThreadsItStarted)
{
    kvon::TaskPool pool(8);
    pool.Prestart(3);
    EXPECT_EQ(pool.ThreadCount(), 3u);
    // Queued at once, before a started thread has waited for work: each job
    // still finds one of the three, and all three run side by side.
    std::mutex mutex;
    std::condition_variable allThere;
    int running = 0;
    std::set<std::thread::id> threads;
    std::vector<std::future<void>> jobs;
    for (int i = 0; i < 3; ++i) {
        auto job = std::make_shared<std::promise<void>>();
        jobs.push_back(job->get_future());
        // The job holds its own reference to the promise, which would otherwise end with the loop
        // pass.
        ASSERT_TRUE(pool.Queue([&, job] {
            std::unique_lock<std::mutex> lock(mutex);
            threads.insert(std::this_thread::get_id());
            ++running;
            allThere.notify_all();
            // Waiting frees the mutex so the other jobs can enter. No job leaves before all three
            // have arrived, which rules out one thread running two of them. The time limit turns a
            // missing thread into a failed check instead of a hang.
            allThere.wait_for(lock, std::chrono::seconds(30), [&] { return running == 3; });
            job->set_value();
        }));
    }
    // Once the jobs are done nothing writes to the set, so it can be read below without the mutex.
    for (auto& job : jobs)
        job.wait();
    EXPECT_EQ(threads.size(), 3u);
    EXPECT_EQ(pool.ThreadCount(), 3u) << "no thread started beside the three";

    // The argument is the number of threads to have, not to add: 2 changes nothing with 3 running,
    // and 20 is cut to the pool's limit of 8.
    pool.Prestart(2);
    EXPECT_EQ(pool.ThreadCount(), 3u) << "a pool that holds enough starts none";
    pool.Prestart(20);
    EXPECT_EQ(pool.ThreadCount(), 8u) << "at most the pool's maximum";
    pool.Shutdown();
    pool.Prestart(4);
    EXPECT_EQ(pool.ThreadCount(), 0u) << "nothing starts once shut down";
}

} // namespace
