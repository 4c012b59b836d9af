/*
 * Pins down how signals, connection handles and connection lists behave, on one thread and across
 * several. A signal calls its targets in connect order when emit's first argument is true; a
 * handle can end one target, and a `connections` list ends those it holds when it is destroyed.
 * The threaded tests steer a target with atomic flags, so that a disconnect reliably meets a call
 * in progress. Some tests look into the signal's target list and a connection's running count
 * directly, so they depend on those internals too.
 */
#include "signals.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace {

TEST(Signal, EmitsNothingWithoutTargetsOrWhenDisabled)
{
    signals::signal<void(int)> sig;
    sig.emit(true, 1); // never had a target

    int calls = 0;
    auto c = sig.connect([&](int) { ++calls; });
    // The condition is emit's first argument; with false the connected target is skipped and the
    // count stays 0.
    sig.emit(false, 1);
    EXPECT_EQ(calls, 0);
    sig.emit(true, 1);
    EXPECT_EQ(calls, 1);
}

TEST(Signal, CallsTargetsInConnectOrderAndDropsDisconnectedOnNextConnect)
{
    signals::signal<void()> sig;
    std::string order;
    auto a = sig.connect([&] { order += 'A'; });
    sig.connect([&] { order += 'B'; });
    sig.connect([&] { order += 'C'; });
    sig.emit(true);
    EXPECT_EQ(order, "ABC");

    EXPECT_TRUE(a.disconnect());
    EXPECT_FALSE(a.disconnect()); // already disconnected
    // A default-made handle belongs to no target, so there is nothing to end and the answer is
    // false.
    EXPECT_FALSE(signals::connection().disconnect());
    sig.connect([&] { order += 'D'; });
    // Disconnecting A does not shrink the list by itself; connecting D does, by building a new
    // list from the live targets.
    ASSERT_EQ(sig.targets->size(), 3u); // B, C, D: A was dropped by the copy
    order.clear();
    sig.emit(true);
    EXPECT_EQ(order, "BCD");
}

TEST(Signal, PassesArgumentsAsTheSignatureTakesThem)
{
    signals::signal<void(const std::string&, int)> sig;
    std::string got;
    sig.connect([&](const std::string& s, int n) { got = s + std::to_string(n); });
    sig.emit(true, std::string("x"), 7);
    EXPECT_EQ(got, "x7");
}

TEST(Signal, TargetsConnectedDuringEmissionWaitForTheNextOne)
{
    signals::signal<void()> sig;
    int late = 0;
    bool connected = false;
    sig.connect([&] {
        // The flag keeps the second emission from connecting yet another target, so exactly one
        // late target exists.
        if (!connected) {
            connected = true;
            sig.connect([&] { ++late; });
        }
    });
    sig.emit(true);
    EXPECT_EQ(late, 0);
    sig.emit(true);
    EXPECT_EQ(late, 1);
}

TEST(Signal, TargetDisconnectingItselfFinishesAndIsNotCalledAgain)
{
    signals::signal<void()> sig;
    signals::connection self;
    int calls = 0;
    bool finished = false;
    // `self` is captured by reference because it gets its value only after connect returns; the
    // target first reads it during emit.
    self = sig.connect([&] {
        ++calls;
        // false means do not wait: the running call to wait for would be this very one.
        self.disconnect(false);
        finished = true;
    });
    sig.emit(true);
    sig.emit(true);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(finished);
}

TEST(Signal, DroppingTheHandleKeepsTheTargetConnected)
{
    signals::signal<void()> sig;
    int calls = 0;
    // The returned handle is thrown away at once. Unlike a `connections` list, a lone handle does
    // not disconnect when it is destroyed.
    sig.connect([&] { ++calls; });
    sig.emit(true);
    EXPECT_EQ(calls, 1);
}

TEST(Signal, ExceptionEndsEmissionAndReachesEmitter)
{
    signals::signal<void()> sig;
    int after = 0;
    auto a = sig.connect([] { throw std::runtime_error("boom"); });
    sig.connect([&] { ++after; });
    EXPECT_THROW(sig.emit(true), std::runtime_error);
    EXPECT_EQ(after, 0);
    // A count left at 1 would make a later waiting disconnect wait for a call that has already
    // ended.
    EXPECT_EQ(a.record->running.load(), 0); // the count went down despite the throw
}

TEST(Connections, AddKeepsOnlyLiveHandlesAndDisconnectsAllOnDestruction)
{
    signals::signal<void()> sig;
    int calls = 0;
    {
        signals::connections list;
        auto dead = sig.connect([&] { ++calls; });
        dead.disconnect();
        // Neither an ended handle nor an empty one is taken in, which keeps the list empty until
        // the live one is added.
        list.add(dead);
        list.add(signals::connection());
        EXPECT_TRUE(list.empty());
        list.add(sig.connect([&] { ++calls; }));
        EXPECT_EQ(list.size(), 1u);
    }
    sig.emit(true);
    EXPECT_EQ(calls, 0);
}

// The receiver may be destroyed right after a waiting disconnect returns.
TEST(Signal, WaitingDisconnectReturnsOnlyAfterRunningCallEnds)
{
    signals::signal<void()> sig;
    // The flags mark the stages of the call: `inside` says it has begun, `release` lets it go on,
    // and `callEnded` is set as its last act.
    std::atomic<bool> inside{false};
    std::atomic<bool> release{false};
    std::atomic<bool> callEnded{false};
    auto c = sig.connect([&] {
        inside = true;
        while (!release)
            std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        callEnded = true;
    });
    std::thread emitter([&] { sig.emit(true); });
    while (!inside)
        std::this_thread::yield();

    // The list lock is free while the target runs: connecting does not block.
    auto other = sig.connect([] {});
    EXPECT_TRUE(other.connected());

    // The release has to come from another thread, since this one is blocked in disconnect until
    // the call ends. The pause gives disconnect time to start waiting first.
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        release = true;
    });
    EXPECT_TRUE(c.disconnect(true));
    EXPECT_TRUE(callEnded.load());
    emitter.join();
    releaser.join();
}

TEST(Connections, DestructionWaitsForCallsOnOtherThreads)
{
    signals::signal<void()> sig;
    std::atomic<bool> inside{false};
    std::atomic<bool> callEnded{false};
    // Declared outside the block so it can be joined after the list is gone; destroying a thread
    // that is still joinable ends the program.
    std::thread emitter;
    {
        signals::connections list;
        list.add(sig.connect([&] {
            inside = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            callEnded = true;
        }));
        emitter = std::thread([&] { sig.emit(true); });
        while (!inside)
            std::this_thread::yield();
    }
    // Leaving the block destroyed the list while the target slept; the flag being set shows that
    // the destructor waited.
    EXPECT_TRUE(callEnded.load());
    emitter.join();
}

TEST(Signal, DisconnectAllStopsEveryTarget)
{
    signals::signal<void()> sig;
    int calls = 0;
    auto a = sig.connect([&] { ++calls; });
    sig.connect([&] { ++calls; });
    sig.disconnect_all(true);
    sig.emit(true);
    EXPECT_EQ(calls, 0);
    // The handle learns of the end although it was the signal, not the handle, that cut the
    // connection.
    EXPECT_FALSE(a.connected());
    EXPECT_EQ(sig.size(), 0u);
}

} // namespace
