/*
 * Keeps two records of session usage behind one mutex: a running count per way-point name, and the
 * single way point of the current operation. The latter is started by addWayPoint, extended by
 * addAttribute and handed out as a copy by wayPointInfo. Starting a way point does not count it;
 * countWayPoint is a separate call.
 */
#include "ActionLogger.h"

namespace kvon {

ActionLogger& ActionLogger::Instance()
{
    static ActionLogger logger;
    return logger;
}

void ActionLogger::countWayPoint(const std::string& name)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_counts[name];
}

void ActionLogger::addWayPoint(const std::string& name, const std::string& state, const std::string& assetType,
                               const std::string& action, const std::string& selectionType)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_wayPoint = Dom::Object();
    m_wayPoint["Waypoint"] = name;
    m_wayPoint["State"] = state;
    Dom& attributes = m_wayPoint["Attributes"].toArray();
    for (const auto& [key, value] : {std::pair<const char*, const std::string&>{"Pravo.AssetType", assetType},
                                     {"Pravo.Action", action},
                                     {"Pravo.SelectionType", selectionType}}) {
        Dom& attribute = attributes.append();
        attribute["AttrKey"] = key;
        attribute["AttrValue"] = value;
    }
}

void ActionLogger::addAttribute(const std::string& key, const Dom& value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // After clear() or a clearing wayPointInfo, late attributes are dropped until the next
    // addWayPoint.
    if (m_wayPoint.isNull())
        return;
    Dom& attribute = m_wayPoint["Attributes"].append();
    attribute["AttrKey"] = key;
    attribute["AttrValue"] = value;
}

Dom ActionLogger::wayPointInfo(bool clear)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Copy and drop happen under one lock, so an attribute added from another thread cannot fall
    // between them and be lost.
    Dom out = m_wayPoint;
    if (clear)
        m_wayPoint = Dom();
    return out;
}

void ActionLogger::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_wayPoint = Dom();
}

Dom ActionLogger::wayPointUsageInfo() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_counts.empty())
        return Dom();
    Dom summary;
    summary["Waypoint"] = "Pravo.UsageSummary";
    summary["State"] = "Pravo.UsageSummary_State";
    Dom& attributes = summary["Attributes"].toArray();
    // The counts are read, not reset: two calls for "A" and one for "B" give A = 2 and B = 1 in
    // every summary until more are counted.
    for (const auto& count : m_counts) {
        Dom& attribute = attributes.append();
        attribute["AttrKey"] = count.first;
        attribute["AttrValue"] = count.second;
    }
    return summary;
}

} // namespace kvon
