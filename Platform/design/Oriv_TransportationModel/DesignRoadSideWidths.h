#pragma once

// The tile meshes' side widths of design roads: their ribbons drawn as wide
// as their lane zones make them (DesignRoadModel::SideWidthProfile).

#include <Oriv_Generator/TileMeshGenerator.h>

namespace kvon {

class DesignRoadSideWidths {
public:
    // For TileMeshGenerator::setRoadSideWidthProvider.
    static TileMeshGenerator::RoadSideWidthProvider Provider();

    DesignRoadSideWidths() = delete;
};

} // namespace kvon
