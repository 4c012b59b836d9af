/*
 * Answers station, point and elevation queries by combining a horizontal alignment with an
 * optional vertical profile, and writes the constraints into a database row as stored design
 * geometry. Plan position comes from the alignment and height from the profile at the same
 * station, so where a query starts from a point the alignment has to be asked first. Zones and
 * transition values are plain lookup tables kept beside the geometry; nothing here checks one
 * against the other.
 */
#include "ConstraintManager.h"

#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_DesignGeometryCore/ArcConstraint.h>
#include <Oriv_DesignGeometryCore/SpiralCurveSpiralConstraint.h>
#include <Oriv_Data/Database.h>
#include <Oriv_DesignGeometryCore/DesignGeometryDef.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <QString>

#include <cmath>
#include <limits>

namespace kvon {

ConstraintManager::ConstraintManager(int locationType) : m_locationType(locationType) {}

std::vector<ConstraintManager::ZoneInfo> ConstraintManager::getZoneInfo(const std::wstring& property) const
{
    const auto it = m_zones.find(property);
    return it == m_zones.end() ? std::vector<ZoneInfo>() : it->second;
}

void ConstraintManager::setZoneInfo(const std::wstring& property, std::vector<ZoneInfo> zones)
{
    m_zones[property] = std::move(zones);
}

// The lookup key is the pair of start key and property, so one start key can carry a different
// value for each property. An unset pair and a pair set to an empty text look the same to the
// caller.
std::wstring ConstraintManager::getTransitionValue(const std::wstring& startKey, const std::wstring& property) const
{
    const auto it = m_transitions.find({startKey, property});
    return it == m_transitions.end() ? std::wstring() : it->second;
}

void ConstraintManager::setTransitionValue(const std::wstring& startKey, const std::wstring& property,
                                           const std::wstring& value)
{
    m_transitions[{startKey, property}] = value;
}

// Visits the row twice: the first query reads its id and old JSON and is closed, then the new
// geometry is built, and a second query by id does the update. Failures before the update leave
// the row as it was.
int ConstraintManager::CreateMarkupInDatabase(Database* db, const std::wstring& definitionGuid,
                                              const Vec3d& referencePoint) const
{
    if (!db || DesignGeometryFeaturizerBase::EnsureConstrainedDefinitionClass(db) == -1)
        return Markup_NoDatabase;
    if (m_horizontal.vertexCount() < 2)
        return Markup_NoGeometry;
    ConstrainedDefinition definition(db);
    // The tests run in order: an empty GUID never reaches the filter, and readNext runs only after
    // the query has succeeded. If several rows matched, the first would be used.
    if (definitionGuid.empty() || !definition.isValid()
        || !definition.querySequential(DatabaseTable::CreateFilterByGuid(definitionGuid)) || !definition.readNext()) {
        KVON_LOG(Log::Warning, L"No constrained definition " << definitionGuid << L" for the design geometry");
        return Markup_NoDefinition;
    }
    const int64_t row = definition.getID();
    // Stays false for a null column, in which case there are no road members to carry over and the
    // new geometry is written without them.
    bool readable = false;
    const fdo::Value before = definition.get(DesignGeometryFeaturizerBase::_DesignGeometry());
    const Dom storedBefore = before.IsNull() ? Dom() : Dom::FromJson(before.AsUtf8(), &readable);
    definition.endQuery();

    // The temporary definition receives a copy of this whole manager, zones and transitions
    // included, so building the stored form leaves this object unchanged.
    DesignGeometryDef geometry;
    *geometry.getConstraintManager() = *this;
    geometry.setReferencePoint(referencePoint, db);
    Dom stored = geometry.toDom();
    // The road's zones and components are not the markup's to drop.
    if (readable)
        DesignGeometryDef::CarryRoadMembers(storedBefore, stored);
    // The stored geometry carries the definition's own GUID.
    stored["Guid"] = QString::fromStdWString(definitionGuid).toStdString();
    // The tessellated outline serves only to compute the row's extent; the curves themselves are
    // stored through the JSON.
    const std::vector<Vec3d> outline = geometry.tessellateModel(DesignGeometryFeaturizerBase::TessellationTolerance);
    GeometryBuffer buffer(static_cast<int>(outline.size()), GeometryBuffer::Dim_XYZ, false);
    buffer.SetGeometryType(GeometryBuffer::GT_LineString);
    for (std::size_t i = 0; i < outline.size(); ++i)
        buffer.AddPoint(i == 0, outline[i]);

    // The first query was closed before the geometry was built, so the row has to be found again;
    // if it cannot be, that counts as a missing definition.
    if (!definition.queryID(row))
        return Markup_NoDefinition;
    definition.set(DesignGeometryFeaturizerBase::_DesignGeometry(), fdo::Value(stored.ToJson()));
    definition.setExtent(buffer.GetBBox2d());
    // The result is kept in a variable so that the query is ended after a failed update as well as
    // after a successful one.
    const bool written = definition.update();
    definition.endQuery();
    if (!written) {
        KVON_LOG(Log::Warning, L"The design geometry of constrained definition " << definitionGuid << L" was not written");
        return Markup_NotWritten;
    }
    return Markup_Ok;
}

bool ConstraintManager::getStationAtPoint(const Vec3d& point, double& station) const
{
    double offset = 0.0;
    return m_horizontal.getStationOffset(Vec2d(point.x, point.y), station, offset);
}

bool ConstraintManager::getPointAtStation(double station, Vec3d& point) const
{
    Vec2d p;
    if (!m_horizontal.pointAt(station, p))
        return false;
    double z = 0.0;
    // Resetting z discards whatever a failed lookup may have left in it. With a profile covering
    // stations 100 to 200, station 50 still succeeds and yields a point at height 0, which the
    // caller cannot tell from a real elevation of 0.
    if (!m_vertical.isEmpty() && !m_vertical.elevationAt(station, z))
        z = 0.0;
    point = Vec3d(p.x, p.y, z);
    return true;
}

bool ConstraintManager::getGeomDataNearPoint(const Vec3d& point, GeomLocationData& data, bool onAlignment,
                                             double tolerance) const
{
    DesignGeom::HLocation location;
    // An infinite reach switches the end check off, so `tolerance` matters only with
    // `onAlignment`.
    const double reach = onAlignment ? tolerance : std::numeric_limits<double>::infinity();
    if (!m_horizontal.locate(Vec2d(point.x, point.y), location, reach))
        return false;
    data.station = location.station;
    data.offset = location.offset;
    double z = 0.0;
    if (!m_vertical.isEmpty() && !m_vertical.elevationAt(location.station, z))
        z = 0.0;
    data.point = Vec3d(location.point.x, location.point.y, z);
    // The heading is in radians from the x axis: 0 gives (1, 0, 0) and pi/2 gives (0, 1, 0). The z
    // part stays 0 even where the profile climbs.
    data.direction = Vec3d(std::cos(location.heading), std::sin(location.heading), 0.0);
    data.element = location.element;
    return true;
}

bool ConstraintManager::getVGeomDataAtStation(double station, DesignGeom::ProfileGeomData& data) const
{
    if (m_vertical.isEmpty())
        return false;
    data = m_vertical.getGeomDataAtStation(station);
    // Here `data` has already been overwritten, even when the result is false; with an empty
    // profile it is left untouched.
    return data.kind != DesignGeom::VElementKind::None;
}

std::vector<std::uint32_t> ConstraintManager::getOrderedHorizConstraintIds() const
{
    std::vector<std::uint32_t> ids;
    // Elements other than lines are skipped, so the ids need not be consecutive: a line, an arc
    // and a line with ids 0, 1 and 2 give {0, 2}.
    for (const DesignGeom::HCurve& element : m_horizontal.elements())
        if (element.type == DesignGeom::HCurveType::Line)
            ids.push_back(element.elementId);
    return ids;
}

std::shared_ptr<Constraint> ConstraintManager::getHorizontalConstraint(std::uint32_t vertex) const
{
    // The index is checked before it is passed to maxRadius and vertex. The upper bound is
    // computed now and copied into the constraint, so callers must ask again after an edit.
    if (vertex >= m_horizontal.vertexCount())
        return nullptr;
    const double max = m_horizontal.maxRadius(vertex);
    switch (m_horizontal.vertex(vertex).type) {
    case DesignGeom::HPIType::Arc:
        return std::make_shared<ArcConstraint>(vertex, 0.0, max);
    case DesignGeom::HPIType::SpiralArcSpiral:
        return std::make_shared<SpiralCurveSpiralConstraint>(vertex, 0.0, max);
    case DesignGeom::HPIType::None:
        break;
    }
    return nullptr;
}

bool ConstraintManager::getPVIStationElevation(std::uint32_t pvi, double& station, double& elevation) const
{
    if (pvi >= m_vertical.getPVICount())
        return false;
    station = m_vertical.pvi(pvi).station;
    elevation = m_vertical.pvi(pvi).elevation;
    return true;
}

bool ConstraintManager::getElevationAtStation(double station, double& elevation) const
{
    return !m_vertical.isEmpty() && m_vertical.elevationAt(station, elevation);
}

// Pairs key with index, subKey with kind and station with param; fromKernel reverses the same
// pairs, so a change to one needs the matching change in the other.
DesignGeom::CONTROL_POINT_ID ConstraintManager::toKernel(const CONTROL_POINT_ID& id)
{
    DesignGeom::CONTROL_POINT_ID k;
    k.index = id.key;
    k.kind = static_cast<std::uint32_t>(id.subKey);
    k.horizontal = id.horizontal;
    k.param = id.station;
    return k;
}

CONTROL_POINT_ID ConstraintManager::fromKernel(const DesignGeom::CONTROL_POINT_ID& id)
{
    return CONTROL_POINT_ID(id.index, static_cast<std::int32_t>(id.kind), id.horizontal, id.param);
}

} // namespace kvon
