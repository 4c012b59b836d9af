/*
 * Keeps the run level in one atomic and announces real changes.
 */
#include "RunLevel.h"

#include <atomic>

namespace kvon {

signals::signal<void(RunLevelType)> RunLevel::Entered;
signals::signal<void(RunLevelType, RunLevelType)> RunLevel::Changed;

namespace {
std::atomic<int> currentRunLevel{RunLevelNone};
}

RunLevelType RunLevel::Current()
{
    return static_cast<RunLevelType>(currentRunLevel.load());
}

void RunLevel::Enter(RunLevelType level)
{
    // Stored before the signals fire, so a handler that asks Current() already sees the new level.
    const auto from = static_cast<RunLevelType>(currentRunLevel.exchange(level));
    if (from == level)
        return;
    Changed.emit(true, from, level);
    Entered.emit(true, level);
}

} // namespace kvon
