/*
 * Supplies what the interface shows for a feature: an icon path and a translated type word for its
 * class type, and a display name for a single object. The name functions build on each other: the
 * overload taking an id loads the object and passes it to the overload taking an object, which
 * falls back to the type word and the id when no name is stored. Icons and words come from two
 * independent switches, so a new class type needs an entry in both.
 */
#include <Framework/Utils/AssetUtil.h>

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Platform/Log.h>

#include <QObject>

namespace kvon {

namespace {

// Used for types without an icon and, by its own case, for linear features. The ":/" prefix
// denotes a path in Qt's resource system, not on disk.
const char* const kAssetUtilDefaultIcon = ":/Icons/Common/FeatureClass.png";

} // namespace

// Covers a different set of types than GetTranslatedDesignator: girders, girder groups, component
// roads, terrain overlays and building pads have a word there but get the default icon here.
QString AssetUtil::GetDefaultIconPath(ClassType type)
{
    // Every case, including the default, assigns the pointer before it is converted below; a new
    // case has to do the same.
    const char* icon = nullptr;
    switch (type) {
    case ClassType_IntersectionRegion: icon = ":/Icons/Common/intersection_region_16.png"; break;
    case ClassType_TerrainTexture: icon = ":/Icons/Common/surface_terrain_texture_32.png"; break;
    case ClassType_TerrainSurface: icon = ":/Icons/Common/surface_terrain_32.png"; break;
    case ClassType_PointCloud: icon = ":/Icons/Common/point_cloud_32.ico"; break;
    case ClassType_Water: icon = ":/Icons/Common/watercover_32.png"; break;
    case ClassType_Coverage: icon = ":/Icons/Common/coverage_32.png"; break;
    case ClassType_Tree: icon = ":/Icons/Common/trees_32.png"; break;
    case ClassType_CityFurniture: icon = ":/Icons/Common/ModelExplorer_CityFurniture_32.png"; break;
    case ClassType_Road: icon = ":/Icons/Common/transportation_32.png"; break;
    case ClassType_Railway: icon = ":/Icons/Common/rails_32.png"; break;
    case ClassType_Barrier: icon = ":/Icons/Common/barrier1_32.png"; break;
    case ClassType_Building: icon = ":/Icons/Common/building_32.png"; break;
    case ClassType_Pipeline: icon = ":/Icons/Common/pipe_32.png"; break;
    case ClassType_PipeConnector: icon = ":/Icons/Common/pipe_connector_32x32.png"; break;
    case ClassType_PointOfInterest: icon = ":/Icons/Common/ModelExplorer_POI_32.png"; break;
    case ClassType_Intersection: icon = ":/Icons/Common/intersection_16.png"; break;
    case ClassType_LandArea: icon = ":/Icons/Common/landarea_32.png"; break;
    case ClassType_Watershed: icon = ":/Icons/Common/ModelExplorer_WaterShed_32.png"; break;
    case ClassType_Stream: icon = ":/Icons/Common/ModelExplorer_Streams_32.png"; break;
    case ClassType_LandUse: icon = ":/Icons/Common/landuse_32.png"; break;
    case ClassType_Soil: icon = ":/Icons/Common/soil_32.png"; break;
    case ClassType_Culvert: icon = ":/Icons/Common/culvert_32.png"; break;
    case ClassType_Bridge: icon = ":/Icons/Common/ModelExplorer_Bridges_32.png"; break;
    case ClassType_DrainageEndStructure: icon = ":/Icons/Common/drainageendstructure_32.png"; break;
    case ClassType_TrafficStudyArea: icon = ":/Icons/Common/icon_traffic_study_area_32.png"; break;
    case ClassType_ProjectSite: icon = ":/Icons/Common/site_32.png"; break;
    case ClassType_ParkingRow: icon = ":/Icons/Common/parkingrow_32.png"; break;
    case ClassType_ParkingArea: icon = ":/Icons/Common/parkingarea_32.png"; break;
    case ClassType_RightOfWay: icon = ":/Icons/Common/right_of_way_32.png"; break;
    case ClassType_Parcel: icon = ":/Icons/Common/parcel_32.png"; break;
    case ClassType_Easement: icon = ":/Icons/Common/easement_32.png"; break;
    // Listed explicitly so that this type does not reach the default case, which would log it as
    // having no icon.
    case ClassType_LinearFeature: icon = kAssetUtilDefaultIcon; break; // its own icon is the default one
    case ClassType_Tunnel: icon = ":/Icons/Common/transportation_32.png"; break;
    case ClassType_DrainageBasin: icon = ":/Icons/Common/drainage_basin_32.png"; break;
    default:
        KVON_LOG(Log::Debug, "No icon defined for feature type " << type);
        icon = kAssetUtilDefaultIcon;
        break;
    }
    // fromLatin1 suits these paths because they are plain ASCII.
    return QString::fromLatin1(icon);
}

// The known pointer is optional. It lets a caller tell a real word from the fallback text without
// comparing translated strings.
QString AssetUtil::GetTranslatedDesignator(ClassType type, bool plural, bool* known)
{
    // Set to true up front because the cases return directly; only the path past the switch turns
    // it back to false.
    if (known)
        *known = true;
    // The kinds whose word has no plural of its own tell the two forms apart
    // by disambiguation.
    const auto both = [plural](const char* word) {
        // The second argument of tr is a disambiguation, not shown text. "Water" reads the same in
        // both forms without a translation, but a translator can give each form its own word.
        return plural ? QObject::tr(word, "plural form") : QObject::tr(word, "singular form");
    };
    // For types with two separate source texts; each is looked up on its own, so Qt's numeric
    // plural handling is not involved.
    const auto pick = [plural](const char* one, const char* many) {
        return plural ? QObject::tr(many) : QObject::tr(one);
    };
    switch (type) {
    // Shares the words of the component road, so the two types cannot be told apart by their
    // designator.
    case ClassType_ConstrainedDefinition:
    case ClassType_ComponentRoad: return pick("Component Road", "Component Roads");
    case ClassType_TerrainTexture: return pick("Terrain Texture", "Terrain Textures");
    case ClassType_TerrainSurface: return pick("Terrain Surface", "Terrain Surfaces");
    case ClassType_TerrainOverlay: return pick("Terrain Overlay", "Terrain Overlays");
    case ClassType_PointCloud: return pick("Point Cloud", "Point Clouds");
    case ClassType_Water: return both("Water");
    case ClassType_Coverage: return pick("Coverage", "Coverages");
    case ClassType_Tree: return pick("Tree", "Trees");
    case ClassType_CityFurniture: return both("City Furniture");
    case ClassType_Road: return pick("Road", "Roads");
    case ClassType_Railway: return pick("Railway", "Railways");
    case ClassType_Barrier: return pick("Barrier", "Barriers");
    case ClassType_Building: return pick("Building", "Buildings");
    case ClassType_Pipeline: return pick("Pipeline", "Pipelines");
    case ClassType_PipeConnector: return pick("Pipe Connector", "Pipe Connectors");
    case ClassType_PointOfInterest: return pick("Point of Interest", "Points of Interest");
    case ClassType_Intersection: return pick("Intersection", "Intersections");
    case ClassType_LandArea: return pick("Land Area", "Land Areas");
    case ClassType_Watershed: return pick("Watershed", "Watersheds");
    case ClassType_Stream: return pick("Stream", "Streams");
    case ClassType_LandUse: return both("LandUse");
    case ClassType_Soil: return pick("Soil", "Soils");
    case ClassType_Culvert: return pick("Culvert", "Culverts");
    case ClassType_GirderGroup: return pick("Girder Group", "Girder Groups");
    case ClassType_Bridge: return pick("Bridge", "Bridges");
    case ClassType_Girder: return pick("Girder", "Girders");
    case ClassType_DrainageEndStructure: return pick("Drainage End Structure", "Drainage End Structures");
    case ClassType_TrafficStudyArea: return pick("Traffic Study Area", "Traffic Study Areas");
    case ClassType_ProjectSite: return pick("Project Site", "Project Sites");
    case ClassType_ParkingRow: return pick("Parking Row", "Parking Rows");
    case ClassType_ParkingArea: return pick("Parking Area", "Parking Areas");
    case ClassType_RightOfWay: return pick("Right of Way", "Right of Ways");
    case ClassType_Parcel: return pick("Parcel", "Parcels");
    case ClassType_Easement: return pick("Easement", "Easements");
    case ClassType_LinearFeature: return pick("Linear Feature", "Linear Feature");
    case ClassType_Tunnel: return pick("Tunnel", "Tunnels");
    case ClassType_DrainageBasin: return pick("Drainage Basin", "Drainage Basins");
    case ClassType_BuildingPad: return pick("Building Pad", "Building Pad");
    default: break;
    }
    // Reached only by types without a case, since all the others have returned. The fallback is
    // translated too, so it should be detected through known rather than by its text.
    KVON_LOG(Log::Debug, "No translated designator defined for feature type: " << type);
    if (known)
        *known = false;
    return QObject::tr("<unknown feature type>");
}

// Yields a text even for an unnamed object: a road without a name and with id 17 becomes "Road 17"
// when untranslated.
QString AssetUtil::GetObjectName(const CityObject& object)
{
    const QString name = QString::fromStdWString(object.get(CityObject::_Name()).AsString());
    if (!name.isEmpty())
        return name;
    const Database* db = object.getDatabase();
    // An object without a database gets the type -1, which has no designator, so its name becomes
    // "<unknown feature type>" followed by the id.
    const ClassType type = db ? db->GetClassType(object.getClassID()) : ClassType(-1);
    return QStringLiteral("%1 %2").arg(GetTranslatedDesignator(type, false)).arg(object.getID());
}

QString AssetUtil::GetObjectName(const Database* db, const ClassFeatureID& id)
{
    // Here -1 marks an unset class or feature id. These checks come first so that no object is
    // created and no query made for an incomplete id.
    if (id.classID == -1 || id.featureID == -1 || !db)
        return QString();
    CityObject object(db, id.classID);
    // The order matters: queryID runs only on an object that is valid for its class. A feature
    // that cannot be found gives an empty string, which the overload for a loaded object does not
    // return, so empty means that nothing was loaded.
    if (!object.isValid() || !object.queryID(id.featureID))
        return QString();
    return GetObjectName(object);
}

} // namespace kvon
