#pragma once

// Where the layers of the ground are drawn. Data sources draped on the
// terrain are drawn group by group; inside a group their render priority
// orders them (higher on top).

#include <Oriv_Data/ClassTypes.h>

namespace kvon {

class RenderPriority {
public:
    enum SurfaceLayerGroup : int {
        SurfaceLayerGroup_None = 0,                  // not drawn as a surface layer
        SurfaceLayerGroup_TerrainSurfaces = 1,       // 101, 102
        SurfaceLayerGroup_GroundImageryAndCoverages = 2, // 4, 103, 201, 202, 216, 223, 224, 2004
        SurfaceLayerGroup_Models = 3,                // 105, 203, 204, 208: stand on the surface
        SurfaceLayerGroup_WatershedsAndStreams = 4,  // 220, 222
        SurfaceLayerGroup_RoadsAndRailways = 5,      // 205, 206
    };

    // The group of the features a data source imports into a class of `type`.
    static SurfaceLayerGroup GetSurfaceLayerGroupForImportedType(ClassType type);

    RenderPriority() = delete;
};

} // namespace kvon
