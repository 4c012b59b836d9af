#include <GyrantUI/GyrantOriv/Core/AnimationClock.h>

#include <QElapsedTimer>

namespace Gyrant {

namespace {

double animationClockSystemSeconds()
{
    // Whole milliseconds of the monotonic clock, like a tick counter; it
    // starts above 0, which the clocks keep for "never started".
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return double(timer.elapsed() + 1) * 0.001;
}

AnimationClock::TimeSource animationClockSource = &animationClockSystemSeconds;

} // namespace

double AnimationClock::Now()
{
    return animationClockSource();
}

void AnimationClock::SetTimeSource(TimeSource source)
{
    animationClockSource = source ? source : &animationClockSystemSeconds;
}

double AnimationClock::Start()
{
    startTime = Now();
    return startTime;
}

double AnimationClock::Tick()
{
    now = startTime != 0.0 ? Now() : 0.0;
    lastDelta = now - startTime;
    accumulated += lastDelta;
    return accumulated;
}

double AnimationClock::Reset()
{
    accumulated = lastDelta = startTime = now = 0.0;
    return 0.0;
}

} // namespace Gyrant
