#include "WaypointLogger.h"

#include "ActionLogger.h"

#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_Json/Dom.h>

#include <QString>

namespace kvon {

namespace {

std::wstring waypointText(const Dom& value)
{
    return QString::fromStdString(value.asString()).toStdWString();
}

} // namespace

bool WaypointLogger::logWaypoint(const Dom& waypoint)
{
    const std::string name = waypoint["Waypoint"].asString();
    if (name.empty())
        return false;
    Analytics::Waypoint reported(waypointText(waypoint["Waypoint"]), waypointText(waypoint["State"]));
    for (const Dom& attribute : waypoint["Attributes"].array()) {
        const std::wstring key = waypointText(attribute["AttrKey"]);
        const Dom& value = attribute["AttrValue"];
        if (value.isBool())
            reported.addAttribute(key, value.asBool());
        else if (value.isInt())
            reported.addAttribute(key, static_cast<long long>(value.asInt()));
        else if (value.isDouble())
            reported.addAttribute(key, value.asDouble());
        else
            reported.addAttribute(key, waypointText(value));
    }
    Analytics::WaypointReached(reported);
    // The summary is the report of the counts, not a use of its own.
    if (name != "Pravo.UsageSummary")
        ActionLogger::Instance().countWayPoint(name);
    return true;
}

} // namespace kvon
