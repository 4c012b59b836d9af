#pragma once

// Runs a long operation as a named task of the platform's pool while the
// calling (main) thread waits in a loop that processes Qt events every
// 20 ms, so the user interface stays responsive. To the caller it is a
// blocking call: when it returns, the operation has ended. An exception
// that leaves the operation is logged by the task and does not reach the
// caller.

#include <QString>

#include <functional>

namespace kvon {

class WatchFunc {
public:
    // Only bit 0 counts: set = wait cursor and user input held back,
    // clear = busy cursor and all events processed.
    enum EventsFlag : int { ExcludeUserInput = 1, AllowUserInput = 2 };

    // `title` names the task and, with `showDialog`, titles the progress
    // window shown for the duration.
    static void exec(std::function<void()> operation, const QString& title, EventsFlag flag, bool showDialog);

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
