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

    // Starts the way point of one operation, replacing one not yet taken:
    // the three texts are its first attributes, "Pravo.AssetType" (the
    // feature class), "Pravo.Action" (the grip or action) and
    // "Pravo.SelectionType".
    void addWayPoint(const std::string& name, const std::string& state, const std::string& assetType,
                     const std::string& action, const std::string& selectionType);
    // An attribute of the way point started last; nothing without one.
    void addAttribute(const std::string& key, const Dom& value);
    // The way point started last (null without one); `clear` drops it.
    Dom wayPointInfo(bool clear);
    void clear();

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
    Dom m_wayPoint;
};

} // namespace kvon
