#pragma once

// A sample road with a bridge: a straight design road across a dip of the
// sample's surface, its profile held up by a PVI over the dip, a bridge of
// three 35 m spans on it there, and a bookmark "Bridge" that looks at the
// bridge from its side.

#include <Oriv_Data/SampleModel.h>
#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Platform/Math/Vec.h>

#include <QString>

#include <string>
#include <vector>

namespace kvon {

struct SampleBridgeRoad {
    std::wstring name;
    Vec2d start, end;          // model coordinates
    double startElevation = 0; // the profile at the ends
    double endElevation = 0;
    double pviElevation = 0;   // at the middle, held above the dip
    double lowestGround = 0;   // under the bridge's piers
};

// The bridge's length: three spans of the default pier spacing.
constexpr double SampleBridgeLength = 105.0;

// A 300 m road where the generated ground of a features sample dips most
// under its middle against its ends, with none of the `obstacles` (plan
// boxes) on the bridge's stretch or between it and its bookmark.
SampleBridgeRoad FitSampleBridgeRoad(const SampleModelOptions& options, const std::vector<BBox2d>& obstacles);
// Whether the plan segment meets the box (sampled every 1/40 of it).
bool SampleSegmentMeetsBox(const Vec2d& a, const Vec2d& b, const BBox2d& box);
// The boxes of the buildings and trees of the model <folder>/<name>.sqlite.
std::vector<BBox2d> SampleBridgeObstacles(const QString& folder, const QString& name);

// Draws the road, lays the bridge on it and writes the bookmark, into the
// model <folder>/<name>.sqlite, which has the standard classes.
bool AddSampleBridgeRoad(const QString& folder, const QString& name, const SampleBridgeRoad& road, QString* error);

} // namespace kvon
