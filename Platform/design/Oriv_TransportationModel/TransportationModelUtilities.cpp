/*
 * Answers questions about roads and their constrained definitions from database rows, and turns
 * geometry into alignments and ground samples into profiles. A feature is tied to its definition
 * by the parent table and parent GUID in its own row, and the default road properties build on
 * that lookup. The profile path runs from a line string to a horizontal alignment in a local
 * frame, then to (station, elevation) samples, then to a best-fit profile, with the caller handing
 * each result on. No state is kept between calls. Out-parameters are written only on success,
 * except the map of found features, which grows as the search goes.
 */
#include "TransportationModelUtilities.h"

#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Data/Database.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_DesignGeometryCore/Kernel/VProfile.h>
#include <Oriv_DesignGeometryCore/ProfileGeomManip.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_FeatureStore/TableDef.h>
#include <Oriv_Generator/TileMeshGenerator.h>
#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <algorithm>
#include <cmath>

namespace kvon {

bool TransportationModelUtilities::IsAConstrainedDefinitionForARoad(const Database* db, const ClassFeatureID& id)
{
    // The class is compared before any row is read, because a feature id means something only
    // within its own class: the same number in another table must not be looked up among the
    // definitions.
    if (!db || !id.isValid() || id.classID != ConstrainedDefinition::DbClassID(db))
        return false;
    ConstrainedDefinition definition(db);
    if (!definition.isValid() || !definition.queryID(id.featureID))
        return false;
    const std::wstring assetType = definition.getAssetType();
    definition.endQuery();
    // The asset type is a class name, so the database resolves it to a class type; an empty name
    // answers false without that lookup.
    return !assetType.empty() && db->GetClassType(assetType) == ClassType_Road;
}

bool TransportationModelUtilities::IsAssociatedWithConstrainedDefinition(const Database* db,
                                                                         const ObjectInfo& object,
                                                                         ObjectInfo& definition)
{
    if (!db || !object.valid())
        return false;
    const ClassID definitionClass = ConstrainedDefinition::DbClassID(db);
    if (definitionClass == -1)
        return false;

    CityObject feature(db, object.classID());
    if (!feature.isValid() || !feature.queryID(object.featureID()))
        return false;
    const fdo::Value parentTable = feature.get(CityObject::_ParentTable());
    const std::wstring parentGuid = feature.getParentGuid();
    feature.endQuery();
    // Both columns have to agree. A parent GUID under another parent table belongs to some other
    // kind of owner and does not make the feature part of a definition.
    if (parentTable.IsNull() || parentTable.AsString() != ConstrainedDefinition::DbTableName() || parentGuid.empty())
        return false;

    ConstrainedDefinition definitions(db);
    // The row stores the parent's GUID while callers work with ids, so a second query translates
    // it. A GUID that matches no definition gives false, and the first id is taken if there are
    // several.
    const std::vector<int64_t> ids = definitions.queryIDs(DatabaseTable::CreateFilterByGuid(parentGuid));
    if (ids.empty())
        return false;
    definition = ObjectInfo(definitionClass, ids.front());
    return true;
}

bool TransportationModelUtilities::GetDefaultRoadProperties(const Database* db, const ClassFeatureID& road,
                                                            DefaultRoadProperties& properties)
{
    if (!db || !road.isValid())
        return false;
    CityFeature row(db, road.classID);
    if (!row.isValid() || !row.queryID(road.featureID))
        return false;
    // Filled locally and moved out at the end, so a failed read leaves the caller's properties
    // untouched.
    DefaultRoadProperties read;
    read.styleName = row.getCurrentStyle();
    row.endQuery();
    ObjectInfo definition;
    // Belonging to no definition is not a failure: the road keeps isDesignRoad false and an
    // invalid definition, and the call still returns true.
    if (IsAssociatedWithConstrainedDefinition(db, ObjectInfo(road.classID, road.featureID), definition)) {
        read.isDesignRoad = true;
        read.definition = ClassFeatureID(definition.classID(), definition.featureID());
    }
    properties = std::move(read);
    return true;
}

} // namespace kvon

namespace kvon {

bool TransportationModelUtilities::InitializeHorizontalConstraintsFromGeomBuff(const GeometryBuffer& geometry,
                                                                               ConstraintManager& constraints,
                                                                               Vec3d& referencePoint)
{
    if (geometry.point_count() < 2)
        return false;
    // Vertices are kept relative to the first point, so the alignment works with small numbers.
    // Points (500000, 4000000) and (500100, 4000000) become (0, 0) and (100, 0), with the first
    // point as the reference. Heights of the later points are not used.
    const Vec3d origin = geometry.GetPoint(0);
    std::vector<Vec2d> points;
    for (std::size_t i = 0; i < geometry.point_count(); ++i) {
        const Vec3d p = geometry.GetPoint(i);
        const Vec2d local(p.x - origin.x, p.y - origin.y);
        // Repeated points of a line string carry no direction.
        if (!points.empty() && (local - points.back()).length() <= 1e-9)
            continue;
        points.push_back(local);
    }
    DesignGeom::HAlignment alignment(points);
    // The first test catches a line whose points all coincide; the second catches an alignment
    // that did not take every vertex. Both come before the assignment, so the caller's constraints
    // and reference point change together or not at all.
    if (points.size() < 2 || alignment.vertexCount() != points.size()) {
        KVON_LOG(Log::Warning, L"The geometry gives no horizontal constraints");
        return false;
    }
    constraints.horizontal() = std::move(alignment);
    referencePoint = origin;
    return true;
}

std::vector<std::pair<double, double>> TransportationModelUtilities::getEGProfilePoints(
    const IDesignGeometryDef& geometry, const TileMeshGenerator& terrain, double interval)
{
    std::vector<std::pair<double, double>> out;
    const auto manager = geometry.getConstraintManager();
    // Written as !(interval > 0.0) so that NaN is refused along with zero and negative values;
    // infinity passes that comparison and needs its own test.
    if (!manager || !(interval > 0.0) || !std::isfinite(interval))
        return out;
    const DesignGeom::HAlignment& h = manager->horizontal();
    if (h.vertexCount() < 2 || !(h.length() > 0.0))
        return out;
    const Vec3d reference = geometry.getReferencePoint();
    // Stations come from the alignment, whose points are local; adding the reference point gives
    // the model coordinates at which the terrain is sampled. A station without a point is skipped,
    // so the result can hold fewer entries than there are stations.
    for (const double station : ProfileGeomManip::GroundStations(h, interval)) {
        Vec2d p;
        if (!h.pointAt(station, p))
            continue;
        out.emplace_back(station, terrain.surveyedGroundElevation(reference.x + p.x, reference.y + p.y));
    }
    return out;
}

std::shared_ptr<DesignGeom::VProfile> TransportationModelUtilities::CreateBestFitProfileFromEG(
    const std::vector<std::pair<double, double>>& samples, double tolerance, bool withCurves)
{
    auto profile = std::make_shared<DesignGeom::VProfile>();
    const DesignGeom::StatusCode status = DesignGeom::VProfile::createBestFit(samples, tolerance, *profile);
    // An Ok status with an empty profile counts as no profile too, so callers get either null or a
    // profile with content.
    if (status != DesignGeom::StatusCode::Ok || profile->isEmpty()) {
        KVON_LOG(Log::Info, L"No best-fit profile: " << DesignGeom::statusMessage(status));
        return nullptr;
    }
    // The first and last PVI are left out because a vertical curve needs a grade on both sides.
    // With 5 PVIs the loop visits 1, 2 and 3; with 2 it does nothing.
    if (!withCurves)
        for (std::size_t i = 1; i + 1 < profile->getPVICount(); ++i)
            profile->deleteVerticalCurve(i);
    return profile;
}

int TransportationModelUtilities::FilterFeaturesOfTypeAlongRoad(const Database* db, const ModelCore::IRoadModel& road,
                                                                int classType,
                                                                std::map<ClassID, std::vector<int64_t>>& found)
{
    // Counts everything in the map, including ids the caller put there before the call, so the
    // result is not the number added by this call.
    const auto total = [&found] {
        size_t n = 0;
        for (const auto& entry : found)
            n += entry.second.size();
        return static_cast<int>(n);
    };
    const std::wstring guid = road.guid();
    if (!db || guid.empty())
        return total();
    // Keeps ids unique within a class and in order of discovery. This lets callers run several
    // searches into one map, and lets the two passes below overlap.
    const auto add = [&found](ClassID cls, int64_t id) {
        std::vector<int64_t>& ids = found[cls];
        if (std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
    };
    const fdo::Expression owned =
        fdo::Expression::CreateValueFilter(CityObject::_ParentGuid(), fdo::Expression::Op_Equal, guid);
    // First pass: features owned by the road. Classes whose table has no parent GUID column are
    // skipped, since the filter names that column.
    for (const ClassID cls : db->GetClassIDs(ClassType(classType))) {
        DatabaseTable table(db, cls);
        if (table.getTableDef() && table.getTableDef()->IndexOf(CityObject::_ParentGuid()) >= 0)
            for (const int64_t id : table.queryIDs(owned))
                add(cls, id);
    }
    // Second pass: features the alignment crosses. The row is read again to check ownership; one
    // with a parent is skipped, as this road's own features were already gathered by the first
    // pass.
    std::vector<ModelCore::HorizCrossing> crossings;
    const auto alignment = road.horizontalGeometry();
    if (alignment && alignment->getCrossings(crossings, classType, 0.0))
        for (const ModelCore::HorizCrossing& crossing : crossings) {
            CityObject row(db, crossing.feature.classID);
            if (row.queryID(crossing.feature.featureID) && row.getParentGuid().empty())
                add(crossing.feature.classID, crossing.feature.featureID);
        }
    return total();
}

} // namespace kvon
