#include "GeometryBufferDom.h"

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <cmath>
#include <string>

namespace kvon {

namespace {

using GB = GeometryBuffer;

Dom gbdPosition(const Vec3d& p, bool is3D)
{
    Dom position = Dom::Array();
    position.append(p.x);
    position.append(p.y);
    if (is3D)
        position.append(p.z);
    return position;
}

Dom gbdContour(const GB& g, int contour)
{
    Dom points = Dom::Array();
    const size_t first = g.cntr_start(contour);
    for (size_t i = 0; i < g.cntr_size(contour); ++i)
        points.append(gbdPosition(g.GetPoint(first + i), g.Is3D()));
    return points;
}

// The contours of one geometry (part): a polygon's rings.
Dom gbdRings(const GB& g, int geometry)
{
    Dom rings = Dom::Array();
    const int first = g.geom_cntr_start(geometry);
    for (int c = 0; c < g.geom_cntr_count(geometry); ++c)
        rings.append(gbdContour(g, first + c));
    return rings;
}

GB::GeometryType gbdLinear(GB::GeometryType type)
{
    switch (type) {
    case GB::GT_CurveString: return GB::GT_LineString;
    case GB::GT_CurvePolygon: return GB::GT_Polygon;
    case GB::GT_MultiCurveString: return GB::GT_MultiLineString;
    case GB::GT_MultiCurvePolygon: return GB::GT_MultiPolygon;
    default: return type;
    }
}

struct GbdReader {
    GB out;
    bool is3D = false;

    bool position(const Dom& p, bool newContour)
    {
        if (!p.isArray() || p.size() < 2 || p.size() > 3)
            return false;
        for (const Dom& c : p.array())
            if (!c.isNumber() || !std::isfinite(c.asDouble()))
                return false;
        is3D = is3D || p.size() == 3;
        out.AddPoint(newContour, p[0].asDouble(), p[1].asDouble(), p[2].asDouble());
        return true;
    }
    // A line's or ring's positions as one contour.
    bool contour(const Dom& points)
    {
        if (!points.isArray())
            return false;
        bool first = true;
        for (const Dom& p : points.array()) {
            if (!position(p, first))
                return false;
            first = false;
        }
        return true;
    }
    bool rings(const Dom& rings)
    {
        if (!rings.isArray())
            return false;
        for (const Dom& ring : rings.array())
            if (!contour(ring))
                return false;
        return true;
    }
};

} // namespace

Dom to_dom(const GeometryBuffer& g)
{
    if (g.point_count() == 0)
        return Dom();
    const char* name = nullptr;
    Dom coordinates = Dom::Array();
    switch (gbdLinear(g.geom_type())) {
    case GB::GT_Point:
        name = "Point";
        coordinates = gbdPosition(g.GetPoint(0), g.Is3D());
        break;
    case GB::GT_LineString:
        name = "LineString";
        coordinates = gbdContour(g, 0);
        break;
    case GB::GT_Polygon:
        name = "Polygon";
        coordinates = gbdRings(g, 0);
        break;
    case GB::GT_MultiPoint:
        name = "MultiPoint";
        for (size_t i = 0; i < g.point_count(); ++i)
            coordinates.append(gbdPosition(g.GetPoint(i), g.Is3D()));
        break;
    case GB::GT_MultiLineString:
        name = "MultiLineString";
        for (int c = 0; c < g.cntr_count(); ++c)
            coordinates.append(gbdContour(g, c));
        break;
    case GB::GT_MultiPolygon:
        name = "MultiPolygon";
        for (int part = 0; part < g.geom_count(); ++part)
            coordinates.append(gbdRings(g, part));
        break;
    default:
        return Dom();
    }
    Dom value = Dom::Object();
    value["type"] = name;
    value["coordinates"] = std::move(coordinates);
    return value;
}

bool from_dom(const Dom& value, GeometryBuffer& geometry)
{
    if (!value.isObject() || !value["type"].isString())
        return false;
    const std::string type = value["type"].asString();
    const Dom& c = value["coordinates"];
    GbdReader r;
    r.out.Reset(GB::Dim_XYZ, geometry.ignore_z());
    GB::GeometryType kind = GB::GT_None;
    bool ok = c.isArray();
    if (type == "Point") {
        kind = GB::GT_Point;
        ok = r.position(c, true);
    } else if (type == "LineString") {
        kind = GB::GT_LineString;
        ok = ok && r.contour(c);
    } else if (type == "Polygon") {
        kind = GB::GT_Polygon;
        ok = ok && r.rings(c);
    } else if (type == "MultiPoint") {
        kind = GB::GT_MultiPoint;
        for (const Dom& p : c.array()) {
            r.out.NewGeometry();
            ok = ok && r.position(p, true);
        }
    } else if (type == "MultiLineString") {
        kind = GB::GT_MultiLineString;
        for (const Dom& line : c.array()) {
            r.out.NewGeometry();
            ok = ok && r.contour(line);
        }
    } else if (type == "MultiPolygon") {
        kind = GB::GT_MultiPolygon;
        for (const Dom& polygon : c.array()) {
            r.out.NewGeometry();
            ok = ok && r.rings(polygon);
        }
    } else {
        ok = false;
    }
    if (!ok)
        return false;
    // Built 3-D so that no z is lost on the way; 2-D when none was given.
    if (!r.is3D)
        r.out.To2D();
    r.out.SetGeometryType(kind);
    geometry = std::move(r.out);
    return true;
}

} // namespace kvon
