#pragma once

namespace kvon {

class Dom;

// Reports way points (in the Dom form of ActionLogger.h) to the usage
// analytics and counts them in the session's usage summary.
class WaypointLogger {
public:
    // False, and nothing reported, for a value without a way-point name.
    bool logWaypoint(const Dom& waypoint);
};

} // namespace kvon
