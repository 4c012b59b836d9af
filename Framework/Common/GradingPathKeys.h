#pragma once

// Keys of a grading's property list: written by the grading property
// provider, read back by the grading UI handler manager.

#include <string>

namespace kvon {
namespace GradingKeys {

// Array of polylines, each an array of points (x, y, z).
static const std::string Footprint = "Footprint";
static const std::string Daylight = "Daylight";
// Feature-part numbers (64-bit) of the grading and its neighbours.
static const std::string ID = "ID";
static const std::string PrevID = "PrevID";
static const std::string NextID = "NextID";
static const std::string GradingData = "GradingData";
// Arrays of points along which the start or end can move, and the daylight
// lines that go with them.
static const std::string StartMovingPath = "StartMovingPath";
static const std::string EndMovingPath = "EndMovingPath";
static const std::string StartMovingDaylight = "StartMovingDaylight";
static const std::string EndMovingDaylight = "EndMovingDaylight";

} // namespace GradingKeys
} // namespace kvon
