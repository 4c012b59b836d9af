#pragma once

// The water areas of a model (class type 201) as the 2-D views read them:
// an area's outline, or a water line standing for a channel its
// "BufferWidth" wide (a line without a width covers no ground and is left
// out). An area's surface lies at the mean height of its vertices when it
// has heights; a flat outline keeps none, and whoever draws it takes the
// lowest ground it covers. Reads through its own tables.

#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <vector>

namespace kvon {

class Database;

struct WaterBody {
    GeometryBuffer geometry;
    double halfWidth = 0.0; // 0 for an area
    double level = 0.0;     // NaN where the water keeps no height

    static std::vector<WaterBody> Read(const Database* db);

    // Whether the plan point lies on the water: inside the area (even-odd
    // over its rings) or within the half width of the channel's line.
    bool covers(double x, double y) const;
};

} // namespace kvon
