#include <Oriv_Data/RenderPriority.h>

namespace kvon {

RenderPriority::SurfaceLayerGroup RenderPriority::GetSurfaceLayerGroupForImportedType(ClassType type)
{
    switch (type) {
    case 101: // terrain texture
    case 102: // terrain surface
        return SurfaceLayerGroup_TerrainSurfaces;
    case 4:   // terrain overlay
    case 103: // terrain overlay (imagery)
    case 201: // water cover
    case 202: // coverage
    case 216: // land area
    case 223: // land use
    case 224: // soil
    case 2004: // building pad
        return SurfaceLayerGroup_GroundImageryAndCoverages;
    case 105: // point cloud
    case 203: // trees
    case 204: // city furniture
    case 208: // buildings
        return SurfaceLayerGroup_Models;
    case 220: // watersheds
    case 222: // streams
        return SurfaceLayerGroup_WatershedsAndStreams;
    case 205: // roads
    case 206: // railways
        return SurfaceLayerGroup_RoadsAndRailways;
    default:
        return SurfaceLayerGroup_None;
    }
}

} // namespace kvon
