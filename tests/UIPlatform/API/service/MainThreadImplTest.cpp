#include <UIPlatform/API/service/MainThreadImpl.h>

#include "common/TestSupport.h"

#include <QApplication>
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using kvon::MainThread;
using kvon::MainThreadImpl;

namespace {

class MainThreadImplTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        oriv::test::app();
        MainThreadImpl::Initialize();
        ASSERT_TRUE(MainThread::IsInitialized());
    }
    void TearDown() override { QCoreApplication::processEvents(); }
};

TEST_F(MainThreadImplTest, WorkerCallbacksRunOnGuiThreadByPriority)
{
    std::vector<int> order;
    std::vector<bool> onMain;
    std::thread worker([&] {
        EXPECT_FALSE(MainThread::CurrentThreadIsMainThread());
        for (int p : {0, 1, 2}) {
            MainThread::InvokeAsync([&order, &onMain, p] {
                order.push_back(p);
                onMain.push_back(MainThread::CurrentThreadIsMainThread());
            }, static_cast<MainThread::Priority>(p));
        }
    });
    worker.join();
    EXPECT_TRUE(order.empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(order, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(onMain, (std::vector<bool>{true, true, true}));
}

TEST_F(MainThreadImplTest, NeverRunsInsideInvokeAsyncEvenOnGuiThread)
{
    bool ran = false;
    ASSERT_TRUE(MainThread::CurrentThreadIsMainThread());
    MainThread::InvokeAsync([&] { ran = true; }, MainThread::High);
    EXPECT_FALSE(ran);
    MainThread::NotifyWaitingForDestruction(); // one pass of the event loop
    EXPECT_TRUE(ran);
}

TEST_F(MainThreadImplTest, NotifyWaitingOnWorkerRunsNothing)
{
    std::atomic<bool> ran{false};
    MainThread::InvokeAsync([&] { ran = true; });
    std::thread worker([] { MainThread::NotifyWaitingForDestruction(); });
    worker.join();
    EXPECT_FALSE(ran.load());
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran.load());
}

TEST_F(MainThreadImplTest, SecondInitializeKeepsTheInstalledDispatcher)
{
    int first = 0;
    MainThread::InvokeAsync([&] { ++first; });
    MainThreadImpl::Initialize(); // no-op
    EXPECT_TRUE(MainThread::IsInitialized());
    QCoreApplication::processEvents();
    EXPECT_EQ(first, 1); // the callback posted before still arrived, once
}

TEST_F(MainThreadImplTest, ThrowingCallbackIsDestroyedAndExceptionLeavesEvent)
{
    struct Probe {
        explicit Probe(bool* flag) : destroyed(flag) {}
        ~Probe() { *destroyed = true; }
        bool* destroyed;
    };
    bool destroyed = false;
    auto probe = std::make_shared<Probe>(&destroyed);
    // Deliver by hand so the exception is caught here, not in Qt's loop.
    class Catcher : public kvon::AsyncCallback {
    public:
        std::shared_ptr<Probe> p;
        void operator()() override { throw std::runtime_error("callback failed"); }
    };
    auto cb = std::make_unique<Catcher>();
    cb->p = std::move(probe);
    auto dispatcher = std::make_shared<MainThreadImpl>();
    dispatcher->invokeAsync(std::move(cb), MainThread::Normal);
    EXPECT_FALSE(destroyed);
    EXPECT_THROW(QCoreApplication::sendPostedEvents(dispatcher.get(), MainThreadImpl::EventType()),
                 std::runtime_error);
    EXPECT_TRUE(destroyed);
}

void destroyApplicationInChild()
{
    int argc = 1;
    char name[] = "child";
    char* argv[] = {name, nullptr};
    bool delivered = false;
    {
        QCoreApplication app(argc, argv);
        MainThreadImpl::Initialize();
        if (!MainThread::IsInitialized())
            std::exit(2);
        MainThread::InvokeAsync([&] { delivered = true; }); // never delivered
    }
    std::exit(!MainThread::IsInitialized() && !delivered ? 0 : 3);
}

void invokeWithoutDispatcherInChild()
{
    bool ran = false;
    const bool posted = MainThread::InvokeAsync([&] { ran = true; });
    std::exit(!posted && !ran && !MainThread::CurrentThreadIsMainThread() ? 0 : 1);
}

TEST(MainThreadImplLifetime, DestroyingTheApplicationUninstallsTheDispatcher)
{
    EXPECT_EXIT(destroyApplicationInChild(), ::testing::ExitedWithCode(0), "");
}

TEST(MainThreadNotInstalled, InvokeAsyncDropsTheCallbackAndSaysSo)
{
    EXPECT_EXIT(invokeWithoutDispatcherInChild(), ::testing::ExitedWithCode(0), "");
}

} // namespace
