#include <Framework/Utils/AssetUtil.h>

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Platform/Log.h>

#include <QObject>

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

QString AssetUtil::GetTranslatedDesignator(ClassType type, bool plural, bool* known)
{
    if (known)
        *known = true;
    // The kinds whose word has no plural of its own tell the two forms apart
    // by disambiguation.
    const auto both = [plural](const char* word) {
        return plural ? QObject::tr(word, "plural form") : QObject::tr(word, "singular form");
    };
    const auto pick = [plural](const char* one, const char* many) {
        return plural ? QObject::tr(many) : QObject::tr(one);
    };
    switch (type) {
    case 52:
    case 104: return pick("Component Road", "Component Roads");
    case 101: return pick("Terrain Texture", "Terrain Textures");
    case 102: return pick("Terrain Surface", "Terrain Surfaces");
    case 103: return pick("Terrain Overlay", "Terrain Overlays");
    case 105: return pick("Point Cloud", "Point Clouds");
    case 201: return both("Water");
    case 202: return pick("Coverage", "Coverages");
    case 203: return pick("Tree", "Trees");
    case 204: return both("City Furniture");
    case 205: return pick("Road", "Roads");
    case 206: return pick("Railway", "Railways");
    case 207: return pick("Barrier", "Barriers");
    case 208: return pick("Building", "Buildings");
    case 209: return pick("Pipeline", "Pipelines");
    case 210: return pick("Pipe Connector", "Pipe Connectors");
    case 213: return pick("Point of Interest", "Points of Interest");
    case 214: return pick("Intersection", "Intersections");
    case 216: return pick("Land Area", "Land Areas");
    case 220: return pick("Watershed", "Watersheds");
    case 222: return pick("Stream", "Streams");
    case 223: return both("LandUse");
    case 224: return pick("Soil", "Soils");
    case 225: return pick("Culvert", "Culverts");
    case 226: return pick("Girder Group", "Girder Groups");
    case 230: return pick("Bridge", "Bridges");
    case 231: return pick("Girder", "Girders");
    case 232: return pick("Drainage End Structure", "Drainage End Structures");
    case 233: return pick("Traffic Study Area", "Traffic Study Areas");
    case 234: return pick("Project Site", "Project Sites");
    case 235: return pick("Parking Row", "Parking Rows");
    case 236: return pick("Parking Area", "Parking Areas");
    case 239: return pick("Right of Way", "Right of Ways");
    case 240: return pick("Parcel", "Parcels");
    case 241: return pick("Easement", "Easements");
    case 242: return pick("Linear Feature", "Linear Feature");
    case 243: return pick("Tunnel", "Tunnels");
    case 2001: return pick("Drainage Basin", "Drainage Basins");
    default: break;
    }
    KVON_LOG(Log::Debug, "No translated designator defined for feature type: " << type);
    if (known)
        *known = false;
    return QObject::tr("<unknown feature type>");
}

QString AssetUtil::GetObjectName(const CityObject& object)
{
    const QString name = QString::fromStdWString(object.get(CityObject::_Name()).AsString());
    if (!name.isEmpty())
        return name;
    const Database* db = object.getDatabase();
    const ClassType type = db ? db->GetClassType(object.getClassID()) : ClassType(-1);
    return QStringLiteral("%1 %2").arg(GetTranslatedDesignator(type, false)).arg(object.getID());
}

QString AssetUtil::GetObjectName(const Database* db, const ClassFeatureID& id)
{
    if (id.classID == -1 || id.featureID == -1 || !db)
        return QString();
    CityObject object(db, id.classID);
    if (!object.isValid() || !object.queryID(id.featureID))
        return QString();
    return GetObjectName(object);
}

} // namespace kvon
