#pragma once

// Runs a long operation as a named task of the platform's pool while the
// calling (main) thread waits in a loop that processes Qt events every
// 20 ms, so the user interface stays responsive. To the caller it is a
// blocking call: when it returns, the operation has ended. An exception
// that leaves the operation is logged by the task and does not reach the
// caller. There is no time-out and no cancel.
//
// Main thread. A watched execution that processes user input lets the user
// act on what the operation works on: callers whose operation reads or
// writes the open model hold user input back (ExcludeUserInput) or lock the
// commands that would close it.

#include <QString>

#include <functional>

namespace kvon {

class ProgressDialogEx;

class WatchFunc {
public:
    // Only bit 0 counts: set = wait cursor and user input held back,
    // clear = busy cursor and all events processed.
    enum EventsFlag : int { ExcludeUserInput = 1, AllowUserInput = 2 };

    // Runs the operation as a task named after the dialog's title under the
    // busy cursor. While the dialog is visible all events are processed,
    // while it is hidden user input is held back. The dialog is neither
    // shown, hidden nor destroyed here.
    static void exec(std::function<void()> operation, ProgressDialogEx& dialog);

    // `title` names the task and, with `showDialog`, titles the progress
    // window shown for the duration.
    static void exec(std::function<void()> operation, const QString& title, EventsFlag flag, bool showDialog);

    // A progress window that shows only once the operation has run for
    // `delayMs` milliseconds (never with 0); user input is held back until
    // it shows.
    static void execWithDelayedProgressDialog(std::function<void()> operation, const QString& title,
                                              unsigned int delayMs);

    // exec for an operation with a result; a value-initialised result when
    // the operation threw.
    template <typename Function>
    static auto execReturning(Function&& function, const QString& title, EventsFlag flag, bool showDialog)
    {
        using Result = decltype(function());
        Result result{};
        exec([&result, &function] { result = function(); }, title, flag, showDialog);
        return result;
    }
};

} // namespace kvon
