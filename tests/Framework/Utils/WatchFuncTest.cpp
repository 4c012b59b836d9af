/*
 * Runs operations through WatchFunc and checks that the calling thread keeps handling events until
 * they end. The operations mostly wait on an atomic flag that a timer on the calling thread sets,
 * so a call that blocked without processing events would hang the test. The other checks cover
 * exceptions, the delayed progress dialog and the override cursor, which must be gone after each
 * outer call.
 */
#include <common/TestSupport.h>

#include <Framework/ProgressDialogEx.h>
#include <Framework/Utils/WatchFunc.h>
#include <Oriv_Platform/Log.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QString>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using kvon::WatchFunc;

TEST(WatchFuncTest, TheOperationRunsOnAnotherThreadWhileTheCallerKeepsProcessingEvents)
{
    oriv::test::app();
    // Written by the operation and read only after exec() has returned, so it needs no lock. The
    // release flag is shared while both threads run and is therefore atomic.
    std::thread::id ranOn;
    std::atomic<bool> release{false};
    int timerTicks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        // Events run while the operation waits: let it finish after some.
        if (++timerTicks == 3)
            release = true;
    });
    timer.start(5);

    WatchFunc::exec(
        [&] {
            ranOn = std::this_thread::get_id();
            while (!release)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        },
        QStringLiteral("Watched"), WatchFunc::AllowUserInput, false);
    EXPECT_NE(ranOn, std::this_thread::get_id());
    EXPECT_GE(timerTicks, 3);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the cursor is restored";
}

TEST(WatchFuncTest, AThrowingOperationIsLoggedAndReturnsNormally)
{
    oriv::test::app();
    // The handler may be called on the operation's thread, so the lines are guarded.
    std::mutex mutex;
    std::vector<std::wstring> lines;
    const kvon::Log::HandlerId id = kvon::Log::RegisterHandler(
        [&](const kvon::Log::Entry& entry) {
            std::lock_guard<std::mutex> lock(mutex);
            lines.push_back(entry.message);
        },
        kvon::Log::Fatal);
    WatchFunc::exec([] { throw std::runtime_error("boom"); }, QStringLiteral("Throwing"),
                    WatchFunc::ExcludeUserInput, false);
    const int result = WatchFunc::execReturning([]() -> int { throw std::runtime_error("again"); },
                                                QStringLiteral("Throwing"), WatchFunc::AllowUserInput, false);
    // The handler refers to the local mutex and lines, so it has to be removed before they go out
    // of scope.
    kvon::Log::UnregisterCallback(id);

    EXPECT_EQ(result, 0) << "a value-initialised result";
    EXPECT_EQ(WatchFunc::execReturning([] { return QStringLiteral("done"); }, QStringLiteral("Returning"),
                                       WatchFunc::AllowUserInput, true),
              QStringLiteral("done"));
    std::lock_guard<std::mutex> lock(mutex);
    ASSERT_FALSE(lines.empty());
    // The first line belongs to the first throwing call and carries both its title and the
    // exception's text.
    EXPECT_NE(lines[0].find(L"Throwing"), std::wstring::npos);
    EXPECT_NE(lines[0].find(L"boom"), std::wstring::npos);
}

// Whether a progress window shows anywhere.
bool watchFuncTestDialogVisible()
{
    // Widgets may only be touched on the GUI thread; the test calls this from a timer there and
    // never from the operation.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<kvon::ProgressDialogEx*>(widget) && widget->isVisible())
            return true;
    return false;
}

TEST(WatchFuncTest, TheDelayedDialogShowsOnlyAfterItsDelay)
{
    oriv::test::app();
    // Delay 0: never shown. A short delay: the operation ends only once the
    // dialog has shown (or after a generous guard).
    for (const unsigned int delay : {0u, 20u}) {
        std::atomic<bool> shown{false};
        std::atomic<bool> release{false};
        QTimer watch;
        int ticks = 0;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            // Once seen, the dialog counts as shown for good, even if a later tick no longer finds
            // it.
            shown = shown || watchFuncTestDialogVisible();
            // At 5 ms a tick, delay 0 watches for 11 ticks, about 55 ms, before it lets the
            // operation end. The 20 ms delay gives up after 401 ticks, about two seconds, so a
            // dialog that never shows fails the test and does not hang it.
            if (shown || ++ticks > (delay == 0 ? 10 : 400))
                release = true;
        });
        watch.start(5);
        WatchFunc::execWithDelayedProgressDialog(
            [&] {
                while (!release)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            },
            QStringLiteral("Delayed"), delay);
        EXPECT_EQ(shown, delay != 0) << "delay " << delay;
        EXPECT_FALSE(watchFuncTestDialogVisible()) << "the dialog is gone afterwards";
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

TEST(WatchFuncTest, TheDialogFormLeavesTheDialogAloneAndNestedCallsRestoreTheirCursor)
{
    oriv::test::app();
    kvon::ProgressDialogEx dialog(QStringLiteral("Outer"), nullptr, false);
    // Both shapes start as the arrow, so a busy cursor can only have been read inside the
    // callback.
    Qt::CursorShape inOuter = Qt::ArrowCursor;
    Qt::CursorShape afterInner = Qt::ArrowCursor;
    std::atomic<bool> release{false};
    // Queued here but run only when the outer exec() below processes events, which nests the inner
    // call in it. Release comes last, so the outer operation cannot end before the inner call has
    // finished and the cursor has been read again.
    QTimer::singleShot(0, [&] {
        // The pointer is null without an override cursor, so this relies on the outer call having
        // set one already.
        inOuter = QApplication::overrideCursor()->shape();
        WatchFunc::exec([] {}, QStringLiteral("Inner"), WatchFunc::ExcludeUserInput, false);
        afterInner = QApplication::overrideCursor()->shape();
        release = true;
    });
    WatchFunc::exec(
        [&] {
            while (!release)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        },
        dialog);
    EXPECT_EQ(inOuter, Qt::BusyCursor);
    EXPECT_EQ(afterInner, Qt::BusyCursor) << "the inner call restores the outer cursor";
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(dialog.isVisible()) << "neither shown nor hidden by the call";
}

} // namespace
