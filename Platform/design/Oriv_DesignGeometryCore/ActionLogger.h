#pragma once

// Usage of the session as the design-geometry core sees it. A way point
// travels as a Dom:
//   { "Waypoint": name, "State": state,
//     "Attributes": [ { "AttrKey": key, "AttrValue": value }, ... ] }
// with UTF-8 texts and bool, integer, double or text values.

#include <Oriv_Json/Dom.h>

#include <map>
#include <mutex>
#include <string>

namespace kvon {

class ActionLogger {
public:
    static ActionLogger& Instance();

    // Counts one logged way point of that name.
    void countWayPoint(const std::string& name);

    // The usage summary of this process: the way point "Pravo.UsageSummary"
    // with one attribute per way-point name logged so far (its count), in
    // name order; null when nothing was logged.
    Dom wayPointUsageInfo() const;

    ActionLogger(const ActionLogger&) = delete;
    ActionLogger& operator=(const ActionLogger&) = delete;

private:
    ActionLogger() = default;

    mutable std::mutex m_mutex;
    std::map<std::string, int64_t> m_counts;
};

} // namespace kvon
