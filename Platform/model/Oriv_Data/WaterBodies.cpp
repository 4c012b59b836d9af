#include "WaterBodies.h"

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/Database.h>
#include <Oriv_FeatureStore/TableDef.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kvon {

namespace {

// The mean of the vertices' heights; NaN for a flat 2-D outline.
double wbLevel(const GeometryBuffer& water)
{
    double sum = 0.0;
    bool heights = false;
    for (size_t i = 0; i < water.point_count(); ++i) {
        sum += water.GetPoint(i).z;
        heights = heights || water.GetPoint(i).z != 0.0;
    }
    return heights && water.Is3D() ? sum / double(water.point_count()) : std::nan("");
}

bool wbInside(const GeometryBuffer& area, double x, double y)
{
    bool inside = false;
    for (int c = 0; c < area.cntr_count(); ++c) {
        const size_t first = area.cntr_start(c), count = area.cntr_size(c);
        for (size_t i = 0, j = count - 1; i < count; j = i++) {
            const Vec3d a = area.GetPoint(first + i), b = area.GetPoint(first + j);
            if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
                inside = !inside;
        }
    }
    return inside;
}

double wbDistanceToLine(const GeometryBuffer& line, double x, double y)
{
    double best = std::numeric_limits<double>::infinity();
    for (int c = 0; c < line.cntr_count(); ++c) {
        const size_t first = line.cntr_start(c), count = line.cntr_size(c);
        for (size_t k = first; k + 1 < first + count; ++k) {
            const Vec3d a = line.GetPoint(k), b = line.GetPoint(k + 1);
            const double dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
            const double t = length2 > 0.0 ? std::clamp(((x - a.x) * dx + (y - a.y) * dy) / length2, 0.0, 1.0) : 0.0;
            best = std::min(best, std::hypot(x - a.x - t * dx, y - a.y - t * dy));
        }
    }
    return best;
}

} // namespace

bool WaterBody::covers(double x, double y) const
{
    return halfWidth > 0.0 ? wbDistanceToLine(geometry, x, y) <= halfWidth : wbInside(geometry, x, y);
}

std::vector<WaterBody> WaterBody::Read(const Database* db)
{
    std::vector<WaterBody> waters;
    if (!db)
        return waters;
    for (const ClassID classID : db->GetClassIDs(ClassType_Water)) {
        CityObject rows(db, classID);
        const bool buffered = rows.isValid() && rows.getTableDef() && rows.getTableDef()->IndexOf(L"BufferWidth") >= 0;
        for (const int64_t id : rows.isValid() ? rows.queryIDs() : std::vector<int64_t>()) {
            WaterBody water;
            if (!rows.queryID(id) || !rows.getGeometryBuffer(water.geometry) || water.geometry.point_count() == 0)
                continue;
            const int type = water.geometry.geom_type();
            const bool area = type == GeometryBuffer::GT_Polygon || type == GeometryBuffer::GT_MultiPolygon;
            const fdo::Value width = buffered ? rows.get(L"BufferWidth") : fdo::Value();
            water.halfWidth = area ? 0.0 : (width.IsNull() ? 0.0 : width.AsReal() / 2.0);
            if (!area && !(water.halfWidth > 0.0))
                continue;
            water.level = wbLevel(water.geometry);
            waters.push_back(std::move(water));
        }
    }
    return waters;
}

} // namespace kvon
