#pragma once

namespace Gyrant {

// One-shot or repeating callbacks on the thread's event loop. UI thread
// only: timers reach their objects through a process-wide map by id.
class IntervalTimer {
public:
    IntervalTimer();
    virtual ~IntervalTimer();
    virtual void OnTimer() = 0;

    // The interval is truncated to whole milliseconds. Restarting a running
    // timer replaces it: its old id no longer reaches this object.
    bool Start(double seconds, bool repeating);
    void Stop();
    bool IsRunning() const;

    struct Record;

private:
    IntervalTimer(const IntervalTimer&) = delete;
    IntervalTimer& operator=(const IntervalTimer&) = delete;
    Record* record;
};

} // namespace Gyrant
