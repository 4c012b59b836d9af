#include "CulvertWaterpathUtils.h"

#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_FeatureStore/Expression.h>
#include <Oriv_ModelCore/ModelWater/DrainageRowValues.h>
#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <cmath>

namespace kvon::WaterModelAPI::DrainageDesignUtils::CulvertWaterpathUtils {

namespace {

namespace RowValues = ModelCore::ModelWater::DrainageRowValues;

// The second try of a search widens the square by this much.
constexpr double WaterpathSearchWidening = 10.0;
constexpr double WaterpathFirstTolerance = 2.0;
// The continuing waterpath is looked for this close to the found one's end.
constexpr double WaterpathJoinTolerance = 10.0;

BBox2d cwuSquare(const Vec3d& point, double halfSize)
{
    BBox2d box;
    box.extend(Vec2d(point.x - halfSize, point.y - halfSize));
    box.extend(Vec2d(point.x + halfSize, point.y + halfSize));
    return box;
}

double cwuLength(const GeometryBuffer& g)
{
    return g.cntr_count() > 0 ? g.PolylineLength(0) : 0.0;
}

// The main feature of `type` near the point: ranked by `rankColumn`, ties
// to the longer line; `waterArea` passes over 3-D and non-line geometry.
bool cwuFindNear(const Database* db, ClassType type, const std::wstring& rankColumn, bool waterArea,
                 const Vec3d& point, double tolerance, ClassFeatureID& id, GeometryBuffer& geometry)
{
    if (!db || !(tolerance >= 0.0))
        return false;
    const fdo::Expression near = fdo::Expression::CreateExtentFilter(DatabaseTable::_Geometry(), cwuSquare(point, tolerance), 1);
    bool taken = false;
    double takenRank = 0.0;
    GeometryBuffer takenGeometry;
    ClassFeatureID takenId;
    for (const ClassID cls : db->GetClassIDs(type)) {
        DatabaseTable row(db, cls);
        if (!row.isValid() || !row.querySequential(near))
            continue;
        while (row.readNext()) {
            const ClassFeatureID here = row.getClassFeatureID();
            if (here == id)
                continue;
            GeometryBuffer g;
            if (!row.getGeometryBuffer(g) || g.point_count() < 2)
                continue;
            if (waterArea && ((g.Is3D() && !g.ignore_z()) || g.geom_type() != GeometryBuffer::GT_LineString))
                continue;
            const double rank = RowValues::real(row, rankColumn);
            if (taken && (rank < takenRank || (rank == takenRank && cwuLength(takenGeometry) > cwuLength(g))))
                continue;
            taken = true;
            takenRank = rank;
            takenGeometry = g;
            takenId = here;
        }
        row.endQuery();
    }
    if (taken) {
        geometry = takenGeometry;
        id = takenId;
    }
    return taken;
}

bool cwuFind(const Database* db, ClassType waterpathType, const Vec3d& point, double tolerance, ClassFeatureID& id,
             GeometryBuffer& geometry)
{
    return waterpathType == ClassType_Stream ? findStreamNearPoint(db, point, tolerance, id, geometry)
                                             : findWaterAreaNearPoint(db, point, tolerance, id, geometry);
}

double cwuPlan(const Vec3d& a, const Vec3d& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace

bool findStreamNearPoint(const Database* db, const Vec3d& point, double tolerance, ClassFeatureID& id,
                         GeometryBuffer& geometry)
{
    return cwuFindNear(db, ClassType_Stream, L"Magnitude", false, point, tolerance, id, geometry);
}

bool findWaterAreaNearPoint(const Database* db, const Vec3d& point, double tolerance, ClassFeatureID& id,
                            GeometryBuffer& geometry)
{
    return cwuFindNear(db, ClassType_Water, L"BufferWidth", true, point, tolerance, id, geometry);
}

bool locateWaterpaths(const Database* db, const Vec3d& point, ClassType waterpathType, GeometryBuffer& waterpath,
                      double distance)
{
    ClassFeatureID found;
    GeometryBuffer geometry;
    bool located = false;
    for (double tolerance = WaterpathFirstTolerance; !located && tolerance <= WaterpathFirstTolerance + WaterpathSearchWidening;
         tolerance += WaterpathSearchWidening) {
        found = ClassFeatureID();
        located = cwuFind(db, waterpathType, point, tolerance, found, geometry);
    }
    if (!located)
        return false;
    GeometryBuffer line = geometry;
    const Vec3d first = geometry.GetPoint(0), last = geometry.GetPoint(geometry.point_count() - 1);
    const double dFirst = cwuPlan(first, point), dLast = cwuPlan(last, point);
    if (dFirst < distance || dLast < distance) {
        // The found one is skipped: its id goes in.
        ClassFeatureID continuing = found;
        GeometryBuffer next;
        if (cwuFind(db, waterpathType, dFirst > dLast ? last : first, WaterpathJoinTolerance, continuing, next)
            && !(continuing == found))
            line += next;
    }
    GeometryBuffer clipped;
    waterpath = line.ClipPolyline(cwuSquare(point, distance), clipped) && clipped.point_count() > 0 ? clipped : line;
    return true;
}

} // namespace kvon::WaterModelAPI::DrainageDesignUtils::CulvertWaterpathUtils
