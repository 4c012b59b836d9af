#pragma once

// How the renderer shades the ground layers by a terrain theme: the value of
// each ground fragment (its elevation, the slope or the aspect of its
// triangle, in degrees, aspect clockwise from north) picks a colour of the
// table, which runs evenly from `minValue` to `maxValue`. The colour's alpha
// blends it over the ground's own lit colour; with aspect, ground flatter
// than `minHorizontalSlope` keeps its own colour.

#include <Oriv_Platform/Math/Color.h>

#include <vector>

namespace kvon {

struct TerrainShadingDrawing {
    enum Analysis : int { None = -1, Elevation = 0, Aspect = 1, Slope = 2 };

    int analysis = None;
    double minValue = 0.0;
    double maxValue = 0.0;
    double minHorizontalSlope = 0.0;
    std::vector<Color> table;

    bool shades() const { return analysis >= Elevation && analysis <= Slope && !table.empty(); }
    bool operator==(const TerrainShadingDrawing& o) const
    {
        return analysis == o.analysis && minValue == o.minValue && maxValue == o.maxValue
               && minHorizontalSlope == o.minHorizontalSlope && table == o.table;
    }
    bool operator!=(const TerrainShadingDrawing& o) const { return !(*this == o); }
};

} // namespace kvon
