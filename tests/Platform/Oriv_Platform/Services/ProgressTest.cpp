/*
 * Checks progress entries that register themselves in a shared tree while they are in scope. A new
 * entry nests under the innermost open entry of its own thread, or becomes a root if there is none
 * or nesting is turned off. Work reports through updateValue and incValue, whose result tells it
 * whether to go on, while an observer on another thread walks the roots under the registry lock
 * and cancels. The last test measures the time estimate against the real clock, with bounds that
 * hold on a slow machine.
 */
#include <Oriv_Platform/Services/Progress.h>

#include "common/LogCapture.h"
#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

// A copy of the registry's roots, taken under its lock.
std::vector<kvon::Progress*> progressRoots()
{
    kvon::Progress::LockProgressInfo();
    // The vector is copied but the entries are not. Once the lock is released an entry may end, so
    // callers compare the pointers or test for emptiness and do not reach through them.
    std::vector<kvon::Progress*> roots = kvon::Progress::GetRootElements();
    kvon::Progress::UnlockProgressInfo();
    return roots;
}

std::vector<kvon::Progress*> progressChildren(const kvon::Progress& p)
{
    kvon::Progress::LockProgressInfo();
    std::vector<kvon::Progress*> children = p.children();
    kvon::Progress::UnlockProgressInfo();
    return children;
}

TEST(Progress, ScopesNestOnTheirThreadAndLeaveTheRegistryWhenTheyEnd)
{
    // The comparisons below name the exact list of roots, so an entry left open elsewhere would
    // break them.
    ASSERT_TRUE(progressRoots().empty());
    {
        kvon::Progress outer(L"Exporting to File...", 2);
        EXPECT_EQ(progressRoots(), std::vector<kvon::Progress*>{&outer});
        {
            kvon::Progress inner; // nested by default
            // The last argument turns nesting off: the entry is a root although outer and inner
            // are still open on this thread.
            kvon::Progress root(L"Activity", 0, false, false);
            EXPECT_EQ(progressChildren(outer), std::vector<kvon::Progress*>{&inner});
            EXPECT_EQ(progressRoots(), (std::vector<kvon::Progress*>{&outer, &root}));
            {
                // Goes under root, not inner, because root is the latest entry opened on this
                // thread even though it has no parent itself.
                kvon::Progress innermost(L"under the root scope");
                EXPECT_EQ(progressChildren(root), std::vector<kvon::Progress*>{&innermost});
            }
            EXPECT_TRUE(progressChildren(root).empty());

            // Another thread's scope is a root of its own.
            std::vector<kvon::Progress*> seenFromThread;
            // Kept for comparing addresses only; the entry has ended by the time join returns.
            kvon::Progress* threadsOwn = nullptr;
            std::thread([&] {
                kvon::Progress own(L"task");
                threadsOwn = &own;
                seenFromThread = progressRoots();
            }).join();
            EXPECT_EQ(seenFromThread, (std::vector<kvon::Progress*>{&outer, &root, threadsOwn}));
        }
        EXPECT_TRUE(progressChildren(outer).empty());
        EXPECT_EQ(progressRoots(), std::vector<kvon::Progress*>{&outer});
    }
    EXPECT_TRUE(progressRoots().empty());
}

TEST(Progress, ChildrenOfAnEntryThatEndsFirstMoveUp)
{
    // Held by pointers so that the parent can end before its child, which plain nested scopes do
    // not allow.
    auto parent = std::make_unique<kvon::Progress>(L"parent");
    auto child = std::make_unique<kvon::Progress>(L"child");
    ASSERT_EQ(progressChildren(*parent), std::vector<kvon::Progress*>{child.get()});
    parent.reset();
    EXPECT_EQ(progressRoots(), std::vector<kvon::Progress*>{child.get()});
    child.reset();
    EXPECT_TRUE(progressRoots().empty());
}

TEST(Progress, PercentAndFinishedFollowValueAndTotal)
{
    // One row of input and expected state. The percentage is value / total * 100, held between 0
    // and 100: 4235 of 10000 gives 42.35, 350 of 200 stays at 100, and -20 of 200 stays at 0. A
    // total of zero or less means the amount of work is unknown, so such an entry has no
    // percentage and does not finish.
    struct Case {
        int64_t total;
        int64_t value;
        double percent;
        bool indeterminate;
        bool finished;
    };
    const Case cases[] = {
        {0, 5, 0.0, true, false},
        {-3, 5, 0.0, true, false},
        {200, 0, 0.0, false, false},
        {200, 50, 25.0, false, false},
        {10000, 4235, 42.35, false, false},
        {200, 200, 100.0, false, true},
        {200, 350, 100.0, false, true},
        {200, -20, 0.0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "total " << c.total << ", value " << c.value);
        kvon::Progress p(L"", c.total);
        p.updateValue(c.value);
        EXPECT_DOUBLE_EQ(p.percent(), c.percent);
        EXPECT_EQ(p.isIndeterminate(), c.indeterminate);
        EXPECT_EQ(p.isFinished(), c.finished);
    }

    kvon::Progress p(L"Creating video...", 0);
    // Without an argument the step is 1. The value is kept when the total arrives later, so 1 of 4
    // gives 25 percent, and 3 more reach the total.
    EXPECT_TRUE(p.incValue());
    EXPECT_TRUE(p.isIndeterminate());
    p.updateTotalValue(4);
    EXPECT_DOUBLE_EQ(p.percent(), 25.0);
    p.incValue(3);
    EXPECT_TRUE(p.isFinished());
    p.updateDescription(L"done");
    EXPECT_EQ(p.description(), L"done");
}

TEST(Progress, CancelIsSeenByTheWorkAndReachesChildren)
{
    // The third argument makes the entry cancelable, the fourth lets it nest.
    kvon::Progress root(L"Saving snapshot...", 100, true, true);
    kvon::Progress child(L"", 10);
    EXPECT_TRUE(root.isCancelable());
    EXPECT_TRUE(root.updateValue(10));
    EXPECT_TRUE(child.incValue());

    root.cancel(false); // only the entry itself
    // The false result is how the working code learns that it should stop.
    EXPECT_FALSE(root.updateValue(11));
    EXPECT_FALSE(root.incValue());
    EXPECT_TRUE(root.isCanceled());
    EXPECT_FALSE(child.isCanceled());
    EXPECT_TRUE(child.updateValue(2));

    // The entry is already canceled, but the call must still pass the cancel on to its children.
    root.cancel(true);
    EXPECT_TRUE(child.isCanceled());
    EXPECT_FALSE(child.updateValue(3));
    // Nests under child, the innermost open entry, and takes over its canceled state, so work
    // started after the cancel stops as well.
    kvon::Progress late(L"nested after the cancel");
    EXPECT_TRUE(late.isCanceled());

    kvon::Progress notCancelable(L"Caching the model...", 0, false, true);
    EXPECT_FALSE(notCancelable.isCancelable());
}

TEST(Progress, AnObserverCancelsWorkRunningOnAnotherThread)
{
    std::atomic<bool> stopped{false};
    std::thread worker([&] {
        kvon::Progress p(L"Retrieving extent from file...", 1000000, true, true);
        // The sleeps alone add up to 100 s (1000000 times 100 microseconds), so the loop does not
        // end by itself while the test waits for the cancel.
        for (int64_t row = 0; row < 1000000; ++row) {
            if (!p.updateValue(row))
                break;
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        stopped = true;
    });
    // The worker's entry must be listed first, or the loop below would find nothing to cancel.
    ASSERT_TRUE(oriv::test::waitFor([] { return !progressRoots().empty(); }));
    // What a progress window does when the user cancels.
    kvon::Progress::LockProgressInfo();
    // Calls into the entries, so it works on the live list with the lock held instead of a copy.
    // This also means that cancel has to work while the calling thread owns the registry lock.
    for (kvon::Progress* entry : kvon::Progress::GetRootElements())
        if (entry->isCancelable())
            entry->cancel(true);
    kvon::Progress::UnlockProgressInfo();
    EXPECT_TRUE(oriv::test::waitFor([&] { return stopped.load(); }));
    worker.join();
}

TEST(Progress, RemainingTimeFollowsTheRateSinceTheTotalWasSet)
{
    using Clock = std::chrono::steady_clock;
    const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    // The entry takes its start time somewhere between beforeStart and afterStart, which gives the
    // estimate a lower and an upper bound without knowing the exact moment.
    const Clock::time_point beforeStart = Clock::now();
    kvon::Progress p(L"", 100);
    const Clock::time_point afterStart = Clock::now();
    EXPECT_EQ(p.timeRemaining(), 0.0); // nothing done yet: no estimate
    EXPECT_EQ(p.timeRemainingString(), L"");

    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    p.updateValue(50);
    // Half done: as long again to go as has gone by since the start, however
    // long that was on this machine.
    const double least = seconds(Clock::now() - afterStart);
    // With 50 of 100 done the estimate equals the elapsed time, about 0.2 s here. The clock is
    // read before and after the call, so a pause in between widens the bounds and does not fail
    // the test.
    const double remaining = p.timeRemaining();
    const double most = seconds(Clock::now() - beforeStart);
    // The small slack allows for rounding in the conversion to double.
    EXPECT_GE(remaining, least - 1e-9);
    EXPECT_LE(remaining, most + 1e-9);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+ s$"))
                    .match(QString::fromStdWString(p.timeRemainingString()))
                    .hasMatch());

    // A new total measures from now on.
    p.updateTotalValue(1000000);
    // The value is still 50, but it now counts as the starting point. Nothing has been done since
    // then, so there is no estimate.
    EXPECT_EQ(p.timeRemaining(), 0.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // 10 steps in 0.02 s are 500 per second, and the 999940 left then take about 2000 s, or 33
    // minutes. A slow machine may pass the hour, so the pattern below accepts both long forms.
    p.updateValue(60); // 10 done in about 0.02 s: more than a minute left
    EXPECT_GT(p.timeRemaining(), 60.0);
    const QString text = QString::fromStdWString(p.timeRemainingString());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^(\\d+ min \\d\\d s|\\d+ h \\d\\d min)$")).match(text).hasMatch())
        << text.toStdString();

    p.updateValue(1000000);
    EXPECT_EQ(p.timeRemaining(), 0.0); // finished

    kvon::Progress indeterminate;
    indeterminate.updateValue(5);
    EXPECT_EQ(indeterminate.timeRemaining(), 0.0);
}

} // namespace
