#pragma once

// Relations between road features and the constrained definitions (design
// records) of design roads. Any thread; reads go through the caller's
// pooled connection.

#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/Vec.h>
#include <Oriv_Platform/ObjectInfo.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kvon {

class ConstraintManager;
class Database;
class GeometryBuffer;
class IDesignGeometryDef;
class TileMeshGenerator;
namespace DesignGeom {
class VProfile;
}
namespace ModelCore {
class IRoadModel;
}

class TransportationModelUtilities {
public:
    // True when `id` names an existing constrained definition whose asset
    // type is a road class (ClassType_Road).
    static bool IsAConstrainedDefinitionForARoad(const Database* db, const ClassFeatureID& id);

    // True when the feature of `object` belongs to a constrained definition
    // (its parent table is the definition table and its parent GUID names a
    // definition); `definition` then names that definition (no feature part).
    static bool IsAssociatedWithConstrainedDefinition(const Database* db, const ObjectInfo& object,
                                                      ObjectInfo& definition);

    // What a road feature's row gives a design road.
    struct DefaultRoadProperties {
        ClassFeatureID definition;  // its constrained definition, (-1, -1) for none
        bool isDesignRoad = false;  // it belongs to a constrained definition
        std::wstring styleName;     // its manual style, else its rule style
    };
    // False when the road's row cannot be read.
    static bool GetDefaultRoadProperties(const Database* db, const ClassFeatureID& road,
                                         DefaultRoadProperties& properties);

    // The horizontal constraints of a geometry given as a line string in
    // model coordinates: its vertices become PIs without curves, in the frame
    // local to `referencePoint`, which is set to the first point. False
    // (constraints unchanged) with fewer than two distinct points.
    static bool InitializeHorizontalConstraintsFromGeomBuff(const GeometryBuffer& geometry,
                                                            ConstraintManager& constraints, Vec3d& referencePoint);

    // The existing ground along a geometry: (station, ground elevation)
    // every `interval` metres from its start, at each element's ends and at
    // its end, from the terrain the view draws. Empty for an empty geometry
    // or an interval that is not positive.
    static std::vector<std::pair<double, double>> getEGProfilePoints(const IDesignGeometryDef& geometry,
                                                                     const TileMeshGenerator& terrain,
                                                                     double interval);

    // A profile through ground samples that keeps each within `tolerance`
    // (the kernel's best fit). With `withCurves` false its PVIs carry no
    // vertical curves. Null with fewer than two distinct stations.
    static std::shared_ptr<DesignGeom::VProfile> CreateBestFitProfileFromEG(
        const std::vector<std::pair<double, double>>& samples, double tolerance, bool withCurves);

    // Adds to `found` the features of a class type along a design road: those
    // whose parent is the road, and those its alignment crosses that have no
    // parent (a feature another road owns stays that road's). Each id once.
    // The number of ids in `found` afterwards.
    static int FilterFeaturesOfTypeAlongRoad(const Database* db, const ModelCore::IRoadModel& road, int classType,
                                             std::map<ClassID, std::vector<int64_t>>& found);
};

} // namespace kvon
