/*
 * Checks the running count of logged waypoints: WaypointLogger feeds ActionLogger, whose summary
 * carries each name and its count as an attribute. ActionLogger is a singleton whose counts
 * outlast a test, so the tests compare snapshots taken before and after instead of absolute
 * values.
 */
#include <Oriv_DesignGeometryCore/ActionLogger.h>
#include <Oriv_DesignGeometryCore/WaypointLogger.h>

#include <Oriv_CoreAPI/Analytics.h>

#include <gtest/gtest.h>

#include <map>
#include <string>

using kvon::ActionLogger;
using kvon::Dom;

namespace {

// Turns the summary's attribute array into a map, so that two snapshots compare equal whatever
// order the attributes come in.
std::map<std::string, int64_t> actionLoggerCounts()
{
    std::map<std::string, int64_t> counts;
    const Dom summary = ActionLogger::Instance().wayPointUsageInfo();
    for (const Dom& attribute : summary["Attributes"].array())
        counts[attribute["AttrKey"].asString()] = attribute["AttrValue"].asInt();
    return counts;
}

Dom actionLoggerWaypoint(const char* name)
{
    Dom waypoint;
    waypoint["Waypoint"] = name;
    return waypoint;
}

} // namespace

TEST(ActionLogger, UsageInfoCountsEveryLoggedWaypointByName)
{
    const auto before = actionLoggerCounts();
    kvon::WaypointLogger logger;
    logger.logWaypoint(actionLoggerWaypoint("Pravo.ActionLoggerTest.A"));
    logger.logWaypoint(actionLoggerWaypoint("Pravo.ActionLoggerTest.B"));
    logger.logWaypoint(actionLoggerWaypoint("Pravo.ActionLoggerTest.A"));

    const Dom summary = ActionLogger::Instance().wayPointUsageInfo();
    EXPECT_EQ(summary["Waypoint"].asString(), "Pravo.UsageSummary");
    EXPECT_EQ(summary["State"].asString(), "Pravo.UsageSummary_State");
    auto after = actionLoggerCounts();
    // A name missing from the earlier snapshot counts as 0. That map is const, hence count() and
    // at() in place of operator[], which would insert.
    EXPECT_EQ(after["Pravo.ActionLoggerTest.A"] - (before.count("Pravo.ActionLoggerTest.A") ? before.at("Pravo.ActionLoggerTest.A") : 0), 2);
    EXPECT_EQ(after["Pravo.ActionLoggerTest.B"] - (before.count("Pravo.ActionLoggerTest.B") ? before.at("Pravo.ActionLoggerTest.B") : 0), 1);
}

TEST(ActionLogger, LoggingTheSummaryReportsItWithoutCountingIt)
{
    kvon::WaypointLogger logger;
    logger.logWaypoint(actionLoggerWaypoint("Pravo.ActionLoggerTest.C"));
    const auto before = actionLoggerCounts();
    // Emptied after C was logged, so the single waypoint expected below can be nothing but the
    // summary.
    kvon::Analytics::ClearRecorded();

    ASSERT_TRUE(logger.logWaypoint(ActionLogger::Instance().wayPointUsageInfo()));

    EXPECT_EQ(actionLoggerCounts(), before);
    const auto recorded = kvon::Analytics::RecordedWaypoints();
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded.front().name(), L"Pravo.UsageSummary");
    EXPECT_EQ(recorded.front().attributes().size(), before.size());
}
