/*
 * Sorts class types into the drawing groups of the ground with a single switch and no state. A
 * type without a case of its own ends in SurfaceLayerGroup_None and so is not drawn as a surface
 * layer; a new type that belongs on the ground therefore needs a case here.
 */
#include <Oriv_Data/RenderPriority.h>

namespace kvon {

RenderPriority::SurfaceLayerGroup RenderPriority::GetSurfaceLayerGroupForImportedType(ClassType type)
{
    switch (type) {
    case ClassType_TerrainTexture:
    case ClassType_TerrainSurface:
        return SurfaceLayerGroup_TerrainSurfaces;
    case ClassType_PlatformTerrainOverlay:
    case ClassType_TerrainOverlay:
    case ClassType_Water:
    case ClassType_Coverage:
    case ClassType_LandArea:
    case ClassType_LandUse:
    case ClassType_Soil:
    case ClassType_BuildingPad:
        return SurfaceLayerGroup_GroundImageryAndCoverages;
    case ClassType_PointCloud:
    case ClassType_Tree:
    case ClassType_CityFurniture:
    case ClassType_Building:
        return SurfaceLayerGroup_Models;
    case ClassType_Watershed:
    case ClassType_Stream:
        return SurfaceLayerGroup_WatershedsAndStreams;
    case ClassType_Road:
    case ClassType_Railway:
        return SurfaceLayerGroup_RoadsAndRailways;
    default:
        return SurfaceLayerGroup_None;
    }
}

} // namespace kvon
