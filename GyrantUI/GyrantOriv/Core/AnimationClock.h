#pragma once

namespace Gyrant {

// Wall-clock seconds from a millisecond tick counter. The tick source is
// process-wide and replaceable, so tests can drive animations by hand.
struct AnimationClock {
    using TimeSource = double (*)(); // seconds

    double accumulated = 0.0;
    double lastDelta = 0.0;
    double startTime = 0.0; // 0 = never started
    double now = 0.0;

    static double Now();
    // Null restores the system's monotonic millisecond counter.
    static void SetTimeSource(TimeSource source);

    double Start();
    // Measures from startTime, not from the previous Tick; adds the interval
    // to accumulated and returns it. An unstarted clock measures 0.
    double Tick();
    double Reset();
};

} // namespace Gyrant
