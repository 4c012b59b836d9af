#pragma once

#include <string>

namespace kvon::DesignGeom {

// A new GUID text, "{xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx}": random per
// process, counted within it, so two calls never give the same text.
std::string makeGuid();

} // namespace kvon::DesignGeom
