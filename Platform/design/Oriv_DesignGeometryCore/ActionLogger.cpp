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

Dom ActionLogger::wayPointUsageInfo() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_counts.empty())
        return Dom();
    Dom summary;
    summary["Waypoint"] = "Pravo.UsageSummary";
    summary["State"] = "Pravo.UsageSummary_State";
    Dom& attributes = summary["Attributes"].toArray();
    for (const auto& count : m_counts) {
        Dom& attribute = attributes.append();
        attribute["AttrKey"] = count.first;
        attribute["AttrValue"] = count.second;
    }
    return summary;
}

} // namespace kvon
