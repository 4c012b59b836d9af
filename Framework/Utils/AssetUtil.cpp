#include <Framework/Utils/AssetUtil.h>

#include <Oriv_Platform/Log.h>

namespace kvon {

namespace {

const char* const kAssetUtilDefaultIcon = ":/Icons/Common/FeatureClass.png";

} // namespace

QString AssetUtil::GetDefaultIconPath(ClassType type)
{
    const char* icon = nullptr;
    switch (type) {
    case 53: icon = ":/Icons/Common/intersection_region_16.png"; break;
    case 101: icon = ":/Icons/Common/surface_terrain_texture_32.png"; break;
    case 102: icon = ":/Icons/Common/surface_terrain_32.png"; break;
    case 105: icon = ":/Icons/Common/point_cloud_32.ico"; break;
    case 201: icon = ":/Icons/Common/watercover_32.png"; break;
    case 202: icon = ":/Icons/Common/coverage_32.png"; break;
    case 203: icon = ":/Icons/Common/trees_32.png"; break;
    case 204: icon = ":/Icons/Common/ModelExplorer_CityFurniture_32.png"; break;
    case 205: icon = ":/Icons/Common/transportation_32.png"; break;
    case 206: icon = ":/Icons/Common/rails_32.png"; break;
    case 207: icon = ":/Icons/Common/barrier1_32.png"; break;
    case 208: icon = ":/Icons/Common/building_32.png"; break;
    case 209: icon = ":/Icons/Common/pipe_32.png"; break;
    case 210: icon = ":/Icons/Common/pipe_connector_32x32.png"; break;
    case 213: icon = ":/Icons/Common/ModelExplorer_POI_32.png"; break;
    case 214: icon = ":/Icons/Common/intersection_16.png"; break;
    case 216: icon = ":/Icons/Common/landarea_32.png"; break;
    case 220: icon = ":/Icons/Common/ModelExplorer_WaterShed_32.png"; break;
    case 222: icon = ":/Icons/Common/ModelExplorer_Streams_32.png"; break;
    case 223: icon = ":/Icons/Common/landuse_32.png"; break;
    case 224: icon = ":/Icons/Common/soil_32.png"; break;
    case 225: icon = ":/Icons/Common/culvert_32.png"; break;
    case 230: icon = ":/Icons/Common/ModelExplorer_Bridges_32.png"; break;
    case 232: icon = ":/Icons/Common/drainageendstructure_32.png"; break;
    case 233: icon = ":/Icons/Common/icon_traffic_study_area_32.png"; break;
    case 234: icon = ":/Icons/Common/site_32.png"; break;
    case 235: icon = ":/Icons/Common/parkingrow_32.png"; break;
    case 236: icon = ":/Icons/Common/parkingarea_32.png"; break;
    case 239: icon = ":/Icons/Common/right_of_way_32.png"; break;
    case 240: icon = ":/Icons/Common/parcel_32.png"; break;
    case 241: icon = ":/Icons/Common/easement_32.png"; break;
    case 242: icon = kAssetUtilDefaultIcon; break; // its own icon is the default one
    case 243: icon = ":/Icons/Common/transportation_32.png"; break;
    case 2001: icon = ":/Icons/Common/drainage_basin_32.png"; break;
    default:
        KVON_LOG(Log::Debug, "No icon defined for feature type " << type);
        icon = kAssetUtilDefaultIcon;
        break;
    }
    return QString::fromLatin1(icon);
}

} // namespace kvon
