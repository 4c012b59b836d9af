#pragma once

// Keys of usage waypoints as the design-geometry core's action logger names
// them. Each including source file holds its own copy.

#include <string>

namespace kvon {
namespace Waypoint {

static const std::string WayPointType = "WayPointType";
static const std::string Waypoint = "Waypoint";
static const std::string State = "State";
static const std::string Attributes = "Attributes";
static const std::string AttrKey = "AttrKey";
static const std::string AttrValue = "AttrValue";

} // namespace Waypoint
} // namespace kvon
