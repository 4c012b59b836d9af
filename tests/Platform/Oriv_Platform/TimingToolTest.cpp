/*
 * Checks the shared clock value and the per-id statistics; clearMeasurements comes first because
 * the counters are shared by the whole process.
 */
#include <Oriv_Platform/TimingTool.h>

#include <gtest/gtest.h>

using kvon::Scoped_Timing;
using kvon::TimingTool;

TEST(TimingTool, ClockAndMeasurements)
{
    const double t0 = TimingTool::UpdateElapsedTime();
    EXPECT_EQ(TimingTool::s_time.load(), t0);
    EXPECT_GE(TimingTool::UpdateElapsedTime(), t0);

    TimingTool::clearMeasurements();
    TimingTool::addMeasurement(7, 0.5);
    TimingTool::addMeasurement(7, 1.5);
    TimingTool::addMeasurement(7, -1.0); // a clock step backwards counts as nothing
    const TimingTool::Measurement m = TimingTool::getMeasurement(7);
    EXPECT_EQ(m.count, 3u);
    EXPECT_DOUBLE_EQ(m.total, 2.0);
    // The negative time is stored as 0 but still counted: three entries, a total of 0.5 + 1.5 + 0,
    // and 0 as the last.
    EXPECT_DOUBLE_EQ(m.last, 0.0);
    EXPECT_DOUBLE_EQ(m.max, 1.5);
    EXPECT_EQ(TimingTool::getMeasurement(8).count, 0u);

    { Scoped_Timing scope(8); }
    EXPECT_EQ(TimingTool::getMeasurement(8).count, 1u);
}
