#pragma once

#include <Oriv_Platform/ClassFeatureID.h>

#include <cstdint>
#include <string>

namespace kvon {

// The kind of a feature class, as the model's catalogue stores it; -1 unknown.
// Every class type the code tests is named here and nowhere else; the code
// writes these names, never the numbers.
using ClassType = int;
inline constexpr ClassType ClassType_Unknown = -1;

// Component roads are the types 1 to 41 and 104; 52 holds their design records.
inline constexpr ClassType ClassType_ComponentRoadFirst = 1;
inline constexpr ClassType ClassType_ComponentRoadLast = 41;
inline constexpr ClassType ClassType_ConstrainedDefinition = 52;
inline constexpr ClassType ClassType_ComponentRoad = 104;
inline constexpr ClassType ClassType_TerrainTexture = 101;
inline constexpr ClassType ClassType_TerrainSurface = 102;
inline constexpr ClassType ClassType_TerrainOverlay = 103;
inline constexpr ClassType ClassType_PointCloud = 105;
inline constexpr ClassType ClassType_Water = 201;
inline constexpr ClassType ClassType_Coverage = 202;
inline constexpr ClassType ClassType_Tree = 203;
inline constexpr ClassType ClassType_CityFurniture = 204;
inline constexpr ClassType ClassType_Road = 205;
inline constexpr ClassType ClassType_Railway = 206;
inline constexpr ClassType ClassType_Barrier = 207;
inline constexpr ClassType ClassType_Building = 208;
inline constexpr ClassType ClassType_Pipeline = 209;
inline constexpr ClassType ClassType_PipeConnector = 210;
inline constexpr ClassType ClassType_PointOfInterest = 213;
inline constexpr ClassType ClassType_Intersection = 214;
inline constexpr ClassType ClassType_LandArea = 216;
inline constexpr ClassType ClassType_Watershed = 220;
inline constexpr ClassType ClassType_Stream = 222;
inline constexpr ClassType ClassType_LandUse = 223;
inline constexpr ClassType ClassType_Soil = 224;
inline constexpr ClassType ClassType_Culvert = 225;
inline constexpr ClassType ClassType_GirderGroup = 226; // girder segment group
inline constexpr ClassType ClassType_Pier = 227;
inline constexpr ClassType ClassType_Abutment = 228;
inline constexpr ClassType ClassType_PierFoundation = 229;
inline constexpr ClassType ClassType_Bridge = 230;
inline constexpr ClassType ClassType_Girder = 231;
inline constexpr ClassType ClassType_DrainageEndStructure = 232;
inline constexpr ClassType ClassType_TrafficStudyArea = 233;
inline constexpr ClassType ClassType_ProjectSite = 234;
inline constexpr ClassType ClassType_ParkingRow = 235;
inline constexpr ClassType ClassType_ParkingArea = 236;
inline constexpr ClassType ClassType_Deck = 237;
inline constexpr ClassType ClassType_RightOfWay = 239;
inline constexpr ClassType ClassType_Parcel = 240;
inline constexpr ClassType ClassType_Easement = 241;
inline constexpr ClassType ClassType_LinearFeature = 242;
inline constexpr ClassType ClassType_Tunnel = 243;
inline constexpr ClassType ClassType_TunnelComponent = 244; // a part of a tunnel
inline constexpr ClassType ClassType_DrainageBasin = 2001;
inline constexpr ClassType ClassType_BuildingPad = 2004;
// The sketched markups from which drawn features are made.
inline constexpr ClassType ClassType_Markup = 300;
// Design-geometry classes lie in 2000 to 2200; a model may lack them.
inline constexpr ClassType ClassType_DesignGeometryFirst = 2000;
inline constexpr ClassType ClassType_DesignGeometryLast = 2200;

// Feature classes lie in 201 to 1999 (and 2001, 2004).
inline constexpr ClassType ClassType_FeatureRangeFirst = 201;
inline constexpr ClassType ClassType_FeatureRangeLast = 1999;

// Types whose meaning belongs to the outside data model: the code only
// excludes or groups them by number, so their names say no more than that.
inline constexpr ClassType ClassType_WholeModel = 3; // a change regenerates the whole model
inline constexpr ClassType ClassType_IntersectionRegion = 53; // by its icon; it has no designator
// Never offered, listed or searched, though inside the feature range.
inline constexpr ClassType ClassType_Unlisted211 = 211;
inline constexpr ClassType ClassType_Unlisted212 = 212;
inline constexpr ClassType ClassType_Unlisted215 = 215;
inline constexpr ClassType ClassType_Unlisted217 = 217;
inline constexpr ClassType ClassType_StructurePart = 238; // a further bridge or tunnel part
inline constexpr ClassType ClassType_Bearing = ClassType_StructurePart; // a bridge's bearings
inline constexpr ClassType ClassType_Unnamed245 = 245;
inline constexpr ClassType ClassType_Unnamed54 = 54; // its features keep the edit box's move triad shown

// A class of the feature range that is listed to the user (explorer, filters),
// with the drainage basins and building pads beyond it.
inline constexpr bool IsListedFeatureClassType(ClassType t)
{
    return (t >= ClassType_FeatureRangeFirst && t <= ClassType_FeatureRangeLast && t != ClassType_Unlisted211
            && t != ClassType_Unlisted212 && t != ClassType_Unlisted215 && t != ClassType_Unlisted217)
           || t == ClassType_DrainageBasin || t == ClassType_BuildingPad;
}

// The platform layer's sample models, layers, overlay support and tile mesher
// still store terrain overlays as type 4 (a component-road number) and point
// clouds as 103 (the terrain overlay's number), unlike the catalogue above.
inline constexpr ClassType ClassType_PlatformTerrainOverlay = 4;
inline constexpr ClassType ClassType_PlatformPointCloud = 103;
// Imported 3-D model files, placed as their point-cloud rows are.
inline constexpr ClassType ClassType_PlatformModel3D = 106;

// Version of a model database's schema, compared major, minor, patch.
struct DbVersion {
    int32_t major = 0, minor = 0, patch = 0;

    DbVersion() = default;
    DbVersion(int32_t a, int32_t b, int32_t c) : major(a), minor(b), patch(c) {}

    friend bool operator==(const DbVersion& a, const DbVersion& b)
    {
        return a.major == b.major && a.minor == b.minor && a.patch == b.patch;
    }
    friend bool operator!=(const DbVersion& a, const DbVersion& b) { return !(a == b); }
    friend bool operator<(const DbVersion& a, const DbVersion& b)
    {
        if (a.major != b.major)
            return a.major < b.major;
        if (a.minor != b.minor)
            return a.minor < b.minor;
        return a.patch < b.patch;
    }
    friend bool operator>(const DbVersion& a, const DbVersion& b) { return b < a; }
    friend bool operator<=(const DbVersion& a, const DbVersion& b) { return !(b < a); }
    friend bool operator>=(const DbVersion& a, const DbVersion& b) { return !(a < b); }

    std::string toString() const; // "a.b.c"
    // "a.b.c" (missing parts 0); false for anything else.
    static bool fromString(const std::string& text, DbVersion& out);
};

} // namespace kvon
