#include "WatchFunc.h"

#include <Framework/ProgressDialogEx.h>
#include <Oriv_Platform/Tasks.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <climits>
#include <memory>
#include <thread>

namespace kvon {

namespace {

// Polls the task every millisecond and processes events once per 20 ms
// period with the flags `events` chooses at that moment.
template <typename EventsNow>
void watchFuncWait(const std::future<void>& done, const EventsNow& events)
{
    QElapsedTimer period;
    period.start();
    while (done.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
        if (period.elapsed() > 20) {
            QCoreApplication::processEvents(events());
            period.restart();
            continue;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

QEventLoop::ProcessEventsFlags watchFuncDialogEvents(const ProgressDialogEx& dialog)
{
    return dialog.isVisible() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents;
}

} // namespace

void WatchFunc::exec(std::function<void()> operation, ProgressDialogEx& dialog)
{
    const QString title = dialog.progressTitle();
    QApplication::setOverrideCursor(Qt::BusyCursor);
    std::future<void> done = Tasks::Run(title.toStdWString(), std::move(operation));
    watchFuncWait(done, [&dialog] { return watchFuncDialogEvents(dialog); });
    QCoreApplication::processEvents(watchFuncDialogEvents(dialog));
    // The task logged an exception that left the operation; it stays there.
    done = std::future<void>();
    QApplication::restoreOverrideCursor();
}

void WatchFunc::exec(std::function<void()> operation, const QString& title, EventsFlag flag, bool showDialog)
{
    const bool excludeUserInput = (static_cast<int>(flag) & 1) != 0;
    const QEventLoop::ProcessEventsFlags events =
        excludeUserInput ? QEventLoop::ExcludeUserInputEvents : QEventLoop::AllEvents;

    std::unique_ptr<ProgressDialogEx> dialog;
    if (showDialog)
        dialog = std::make_unique<ProgressDialogEx>(title, nullptr, true);
    QApplication::setOverrideCursor(excludeUserInput ? Qt::WaitCursor : Qt::BusyCursor);

    std::future<void> done = Tasks::Run(title.toStdWString(), std::move(operation));
    watchFuncWait(done, [events] { return events; });
    done = std::future<void>();

    QApplication::restoreOverrideCursor();
    dialog.reset();
    QCoreApplication::processEvents(events);
}

void WatchFunc::execWithDelayedProgressDialog(std::function<void()> operation, const QString& title,
                                              unsigned int delayMs)
{
    ProgressDialogEx dialog(title, nullptr, false);
    // The timer goes with this scope, so a late timeout never reaches the dialog.
    QTimer timer;
    if (delayMs != 0) {
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &dialog, &ProgressDialogEx::show);
        timer.start(static_cast<int>(std::min<unsigned int>(delayMs, INT_MAX)));
    }
    exec(std::move(operation), dialog);
}

} // namespace kvon
