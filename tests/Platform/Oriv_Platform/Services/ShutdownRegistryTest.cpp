/*
 * Checks the list of clean-up actions run at shutdown and the start and stop of the platform
 * library around it. Actions run latest first and once each, and ShutdownPlatformLib also runs
 * those registered since the last CallActions, finishes queued tasks and closes the task pool for
 * good. As that cannot be undone, the sequence runs in a child process that reports through its
 * exit code.
 */
#include <Oriv_Platform/Services/PlatformLib.h>
#include <Oriv_Platform/Services/ShutdownRegistry.h>

#include "common/LogCapture.h"

#include <Oriv_Platform/Tasks.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

TEST(ShutdownRegistry, RunsEachActionOnceLatestFirst)
{
    oriv::test::LogCapture log(kvon::Log::Error);
    std::string order;
    kvon::ShutdownRegistry::RegisterAction([&] { order += "A"; });
    // Placed between A and B, so A is reached only if the run goes on after a failure.
    kvon::ShutdownRegistry::RegisterAction([&] { throw std::runtime_error("release failed"); });
    kvon::ShutdownRegistry::RegisterAction([&] {
        order += "B";
        // Added during the run, it becomes the latest action and comes next: C, B, late, the
        // failing one, then A.
        kvon::ShutdownRegistry::RegisterAction([&] { order += "late"; });
    });
    kvon::ShutdownRegistry::RegisterAction([&] { order += "C"; });

    kvon::ShutdownRegistry::CallActions();
    EXPECT_EQ(order, "CBlateA");
    EXPECT_TRUE(log.find(L"shutdown action failed: release failed"));

    kvon::ShutdownRegistry::CallActions();
    EXPECT_EQ(order, "CBlateA");
}

// Shutting the platform down is for good, so it runs in a process of its own.
int platformShutdownFailures()
{
    int failures = 0;
    // Counts failures instead of using gtest checks, because only the exit code gets back to the
    // parent process.
    auto check = [&](bool ok, const char* what) {
        if (!ok) {
            std::fprintf(stderr, "failed: %s\n", what);
            ++failures;
        }
    };
    oriv::test::LogCapture log(kvon::Log::Error);

    check(kvon::StartupPlatformLib(), "startup");
    check(kvon::StartupPlatformLib(), "a second startup while running");

    std::string order;
    kvon::ShutdownRegistry::RegisterAction([&] { order += "first "; });
    kvon::ShutdownRegistry::RegisterAction([&] { order += "second "; });
    kvon::ShutdownRegistry::CallActions(); // as the application does before ShutdownPlatformLib
    // Registered after CallActions, so it is left for ShutdownPlatformLib to run.
    kvon::ShutdownRegistry::RegisterAction([&] { order += "late "; });

    std::atomic<bool> queuedTaskRan{false};
    kvon::Tasks::Run(L"last task", [&] {
        // Keeps the task busy while the shutdown begins, so the flag is set only if the shutdown
        // waits for it.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        queuedTaskRan = true;
    });
    kvon::ShutdownPlatformLib();
    check(order == "second first late ", "each shutdown action ran once, latest first");
    check(queuedTaskRan.load(), "a task queued before the shutdown finished");
    check(kvon::Tasks::GetTaskPool().IsShutDown(), "the task pool is shut down");

    bool refused = false;
    // Run itself still returns a future; the refusal comes out as an exception from get.
    auto future = kvon::Tasks::Run(L"too late", [] { return 1; });
    try {
        future.get();
    } catch (const std::runtime_error&) {
        refused = true;
    }
    check(refused, "Tasks::Run refuses after the shutdown");
    check(log.find(L"task 'too late' was not started"), "the refusal is logged");

    check(!kvon::StartupPlatformLib(), "no startup after the shutdown");
    check(log.find(L"cannot start again"), "the refused startup is logged");
    kvon::ShutdownPlatformLib(); // a second shutdown does nothing
    check(order == "second first late ", "no action ran twice");
    return failures;
}

TEST(PlatformLib, ShutdownRunsLateActionsAndStopsTheTaskPoolForGood)
{
    EXPECT_EXIT(std::exit(platformShutdownFailures()), testing::ExitedWithCode(0), "");
}

} // namespace
