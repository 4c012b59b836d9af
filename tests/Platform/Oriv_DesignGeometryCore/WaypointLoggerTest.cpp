/*
 * Turns waypoints written as Dom trees into Analytics waypoints and checks what was recorded. Each
 * test clears the recorded list, builds a tree, passes it to WaypointLogger and reads the list
 * back, so the clearing has to come first. One test follows the name, the state and the type of
 * each attribute value; the other gives input without a name, which must record nothing.
 */
#include <Oriv_DesignGeometryCore/WaypointLogger.h>

#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_Json/Dom.h>

#include <gtest/gtest.h>

#include <string>

using kvon::Dom;
namespace Analytics = kvon::Analytics;

namespace {

Dom waypointLoggerAttribute(const char* key, const Dom& value)
{
    Dom attribute;
    attribute["AttrKey"] = key;
    attribute["AttrValue"] = value;
    return attribute;
}

} // namespace

TEST(WaypointLogger, ReportsTheWaypointWithTypedAttributes)
{
    Analytics::ClearRecorded();
    Dom waypoint;
    waypoint["Waypoint"] = "Pravo.Operation";
    waypoint["State"] = "Pravo.Operation_State";
    Dom& attributes = waypoint["Attributes"];
    attributes.append(waypointLoggerAttribute("ExecutionStatus", Dom("Success")));
    attributes.append(waypointLoggerAttribute("ViewAngle", Dom(12.5)));
    // Needs more than 32 bits, so a narrowed integer would show.
    attributes.append(waypointLoggerAttribute("Count", Dom(int64_t(1) << 40)));
    attributes.append(waypointLoggerAttribute("Checked", Dom(true)));
    // The literal is split before the e because a hex escape takes in every hex digit that follows
    // it. The UTF-8 bytes C3 9F and C3 85 must come back as U+00DF and U+00C5.
    attributes.append(waypointLoggerAttribute("Stra\xc3\x9f" "e", Dom("\xc3\x85")));

    ASSERT_TRUE(kvon::WaypointLogger().logWaypoint(waypoint));

    const auto recorded = Analytics::RecordedWaypoints();
    ASSERT_EQ(recorded.size(), 1u);
    const Analytics::Waypoint& reported = recorded.front();
    EXPECT_EQ(reported.name(), L"Pravo.Operation");
    EXPECT_EQ(reported.state(), L"Pravo.Operation_State");
    ASSERT_EQ(reported.attributes().size(), 5u);
    // std::get throws when the variant holds another type, so these lines check the kind as well
    // as the value.
    EXPECT_EQ(std::get<std::wstring>(*reported.attribute(L"ExecutionStatus")), L"Success");
    EXPECT_DOUBLE_EQ(std::get<double>(*reported.attribute(L"ViewAngle")), 12.5);
    EXPECT_EQ(std::get<int64_t>(*reported.attribute(L"Count")), int64_t(1) << 40);
    EXPECT_TRUE(std::get<bool>(*reported.attribute(L"Checked")));
    EXPECT_EQ(std::get<std::wstring>(*reported.attribute(L"Stra\u00dfe")), L"\u00c5");
}

TEST(WaypointLogger, AValueWithoutAWaypointNameReportsNothing)
{
    Analytics::ClearRecorded();
    Dom noName;
    noName["State"] = "S";
    EXPECT_FALSE(kvon::WaypointLogger().logWaypoint(noName));
    EXPECT_FALSE(kvon::WaypointLogger().logWaypoint(Dom()));
    EXPECT_TRUE(Analytics::RecordedWaypoints().empty());
}
