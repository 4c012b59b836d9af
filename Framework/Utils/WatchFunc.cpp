#include "WatchFunc.h"

#include <Framework/ProgressDialogEx.h>
#include <Oriv_Platform/Tasks.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <chrono>
#include <memory>
#include <thread>

namespace kvon {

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
    QElapsedTimer period;
    period.start();
    while (done.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
        if (period.elapsed() > 20) {
            QCoreApplication::processEvents(events);
            period.restart();
            continue;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The task logged an exception that left the operation; it stays there.
    done = std::future<void>();

    QApplication::restoreOverrideCursor();
    dialog.reset();
    QCoreApplication::processEvents(events);
}

} // namespace kvon
