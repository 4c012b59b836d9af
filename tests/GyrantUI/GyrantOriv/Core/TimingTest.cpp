/*
 * Tests an animation clock, tweens, tween sequences and a timer that fires on the Qt event loop.
 * FakeClock replaces real time for the first three and for the application parameters, so values
 * can be compared after exact steps. A tween or sequence notices its end when it is read or
 * compared, so the number and order of reads matter in these tests. The timer tests run in real
 * time and have to process events while they wait.
 */
#include <GyrantUI/GyrantOriv/Core/ApplicationParameters.h>
#include <GyrantUI/GyrantOriv/Core/IntervalTimer.h>
#include <GyrantUI/GyrantOriv/Core/Tween.h>
#include <GyrantUI/GyrantOriv/Core/TweenSequence.h>

#include "FakeCameraOperations.h"

#include "common/TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cmath>
#include <limits>

using namespace Gyrant;
using gyranttest::FakeClock;

TEST(TimingTest, ClockMeasuresFromItsStartAndNothingBeforeIt)
{
    FakeClock fake;
    AnimationClock clock;
    EXPECT_EQ(clock.Tick(), 0.0);
    clock.Start();
    fake.Advance(0.25);
    EXPECT_DOUBLE_EQ(clock.Tick(), 0.25);
    fake.Advance(0.25);
    // Still measured from the start, so the sum grows by 0.5.
    EXPECT_DOUBLE_EQ(clock.Tick(), 0.75);
    EXPECT_EQ(clock.Reset(), 0.0);
    EXPECT_EQ(clock.startTime, 0.0);
}

TEST(TimingTest, TweenLinearAndEasedValues)
{
    FakeClock fake;
    Tween linear(0.0, 10.0, 1.0, 0);
    EXPECT_EQ(linear.Value(), 10.0); // stopped: its target
    linear.Start(0.0, 10.0, 1.0, 0);
    fake.Advance(0.5);
    EXPECT_DOUBLE_EQ(linear.Value(), 5.0);
    fake.Advance(0.6);
    EXPECT_DOUBLE_EQ(linear.Value(), 10.0);
    EXPECT_FALSE(linear.IsRunning());

    Tween eased;
    eased.Start(0.0, 10.0, 1.0, 1);
    fake.Advance(0.25);
    // At a quarter of the time the eased value is (1 - 0.707) / 2 * 10 = 1.46, where a linear
    // tween would be at 2.5.
    EXPECT_NEAR(eased.Value(), (std::sin(-0.25 * 3.141592653589793) + 1.0) / 2.0 * 10.0, 1e-12);
    eased.SetValue(3.0);
    EXPECT_FALSE(eased.IsRunning());
    EXPECT_EQ(eased.Value(), 3.0);
}

TEST(TimingTest, TweenArithmeticShiftsACopyAndComparisonsAdvance)
{
    FakeClock fake;
    const Tween t(1.0, 5.0, 1.0, 0);
    const Tween shifted = t + 2.0;
    // Both ends of the copy move by 2, so the tween keeps its length of 4.
    EXPECT_EQ(shifted.start, 3.0);
    EXPECT_EQ(shifted.target, 7.0);
    EXPECT_EQ(t.start, 1.0);
    EXPECT_EQ((t / 2.0).target, 2.5);

    Tween running;
    running.Start(0.0, 1.0, 1.0, 0);
    fake.Advance(2.0);
    // The comparison itself reads the tween: 2 s have passed on a 1 s tween, and no Value call has
    // noticed it yet.
    EXPECT_TRUE(running >= 1.0);
    EXPECT_FALSE(running.IsRunning());
}

TEST(TimingTest, SequencePlaysItsTweensOneAfterAnother)
{
    FakeClock fake;
    TweenSequence s;
    EXPECT_EQ(s.Value(), 0.0);
    s.Append(Tween(0.0, 1.0, 1.0, 0));
    s.Append(Tween(1.0, 0.0, 1.0, 0));
    s.Play();
    EXPECT_NEAR(s.Value(), 0.0, 1e-12);
    EXPECT_TRUE(s.IsRunning());
    fake.Advance(1.1);
    EXPECT_EQ(s.Value(), 1.0); // first read past the end
    EXPECT_NEAR(s.Value(), 1.0, 1e-12); // starts the second tween
    EXPECT_TRUE(s.IsRunning());
    fake.Advance(0.5);
    // The second tween runs from the read that started it, not from the end of the first. The 0.1
    // s overshoot is not carried over: the value is 1 - 0.5, not 0.4.
    EXPECT_NEAR(s.Value(), 0.5, 1e-12);
    fake.Advance(0.6);
    EXPECT_EQ(s.Value(), 0.0);
    EXPECT_EQ(s.Value(), 0.0);
    EXPECT_FALSE(s.IsRunning());

    TweenSequence single;
    single.SetValue(4.0);
    EXPECT_EQ(single.Count(), 1);
    EXPECT_EQ(single.Value(), 4.0);
    EXPECT_EQ(TweenSequence(2.0).Value(), 2.0);
}

TEST(TimingTest, ApplicationParametersDefaultsAndTheFlySpeedCopy)
{
    FakeClock fake;
    ApplicationParameters p;
    EXPECT_EQ(p.viewportWidth, 1024);
    EXPECT_EQ(p.viewportHeight, 768);
    EXPECT_EQ(p.zoomBase, 1.015);
    EXPECT_EQ(p.zoomMaxAdvance, std::numeric_limits<double>::max());
    EXPECT_EQ(p.FlySpeed(), 1.0);
    EXPECT_EQ(p.walkSpeed.Value(), 1.0);
    EXPECT_EQ(p.homeCamera.eye.x, 1.0);
    EXPECT_EQ(p.homeCamera.up.y, 2.0);
    EXPECT_EQ(p.homeCamera.projectionBlend, -1.0);

    p.StartFlySpeed(0.0, 2.0, 1.0);
    fake.Advance(0.25);
    EXPECT_DOUBLE_EQ(p.FlySpeed(), 0.5);
    ApplicationParameters copy = p;
    EXPECT_TRUE(copy.flySpeed.IsRunning());
    EXPECT_EQ(copy.flySpeed.elapsed, p.flySpeed.elapsed);
    fake.Advance(0.25);
    // The copy goes on from elapsed 0.25 by itself: half of the 1 s on the way from 0 to 2 gives
    // 1.
    EXPECT_DOUBLE_EQ(copy.FlySpeed(), 1.0);
    p.SetFlySpeed(3.0);
    EXPECT_EQ(p.FlySpeed(), 3.0);
}

namespace {

class TimingTestTimer : public IntervalTimer {
public:
    int fired = 0;
    bool restartOnce = false;
    void OnTimer() override
    {
        ++fired;
        if (restartOnce) {
            // Cleared so that the second callback does not restart the timer again.
            restartOnce = false;
            Start(0.001, false);
        }
    }
};

} // namespace

TEST(TimingTest, IntervalTimerFiresOnceOrRepeatedlyOnTheEventLoop)
{
    oriv::test::app();
    TimingTestTimer once;
    ASSERT_TRUE(once.Start(0.01, false));
    EXPECT_TRUE(once.IsRunning());
    ASSERT_TRUE(oriv::test::waitFor([&] { return once.fired > 0; }));
    EXPECT_FALSE(once.IsRunning());
    // Waits five times the interval, long enough for a timer that wrongly repeats to fire again.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 50)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(once.fired, 1);

    TimingTestTimer repeating;
    ASSERT_TRUE(repeating.Start(0.001, true));
    ASSERT_TRUE(oriv::test::waitFor([&] { return repeating.fired >= 3; }));
    EXPECT_TRUE(repeating.IsRunning());
    repeating.Stop();
    EXPECT_FALSE(repeating.IsRunning());
    // Read after Stop, so a callback that still arrived would raise the count above it.
    const int count = repeating.fired;
    settle.restart();
    while (settle.elapsed() < 30)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(repeating.fired, count);

    // A one-shot timer may restart itself from its own callback.
    TimingTestTimer again;
    again.restartOnce = true;
    // An interval of 0 ms is accepted, unlike a negative one; the timer fires once events are
    // processed.
    ASSERT_TRUE(again.Start(0.0009, false)); // truncated to 0 ms
    ASSERT_TRUE(oriv::test::waitFor([&] { return again.fired >= 2; }));
    EXPECT_FALSE(again.IsRunning());
}

TEST(TimingTest, RestartingATimerReplacesIt)
{
    oriv::test::app();
    TimingTestTimer timer;
    ASSERT_TRUE(timer.Start(0.005, false));
    // Cancels the first start, so the two calls lead to one callback.
    ASSERT_TRUE(timer.Start(0.005, false));
    ASSERT_TRUE(oriv::test::waitFor([&] { return timer.fired > 0; }));
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 50)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(timer.fired, 1);
    EXPECT_FALSE(timer.Start(-1.0, false));
    EXPECT_FALSE(timer.IsRunning());
}
