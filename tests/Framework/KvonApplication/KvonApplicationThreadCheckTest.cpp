// Entry points of the application that belong to the main thread refuse a
// call from another thread: a sanitizer build aborts naming the function.

#include "TestKvonApp.h"

#include <Oriv_Platform/ThreadCheck.h>

#include <gtest/gtest.h>

#include <thread>

using kapptest::KvonAppTest;

class KvonApplicationThreadCheckTest : public KvonAppTest {};

TEST_F(KvonApplicationThreadCheckTest, MainThreadIsTheApplicationsThread)
{
    makeApp();
    EXPECT_TRUE(kvon::ThreadCheck::IsMainThread());
    bool onWorker = true;
    std::thread worker([&] { onWorker = kvon::ThreadCheck::IsMainThread(); });
    worker.join();
    EXPECT_FALSE(onWorker);
}

TEST_F(KvonApplicationThreadCheckTest, CallFromAnotherThreadAbortsNamingTheFunction)
{
    if (!kvon::ThreadCheck::IsFatal())
        GTEST_SKIP() << "this build only logs a call off the main thread";
    kapptest::TestKvonApp& app = makeApp();
    EXPECT_DEATH(
        {
            std::thread worker([&] { app.SetNavigationFlags(kvon::KvonApplication::NavInvertButtons); });
            worker.join();
        },
        "called off the main thread: .*SetNavigationFlags");
    EXPECT_EQ(app.NavigationFlags(), 0) << "the parent process never made the call";
}
