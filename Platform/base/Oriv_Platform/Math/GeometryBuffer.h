#pragma once

// The platform's feature geometry: points grouped into contours (rings or
// polylines), contours grouped into geometries (the parts of a multi-
// geometry; a polygon's first contour is its outer ring, later ones its
// holes), with a geometry type and a dimensionality.
//
// Points are kept as three doubles; a 2-D buffer keeps z at 0. Closed types
// (polygons) repeat the first point of a contour as its last (Close()).
// Indices are 0-based; point accessors throw std::out_of_range for a bad
// index, measures of a missing contour answer 0 (false for PointInPolygon).
//
// The feature store's binary form (LoadFromDaz / SaveToDaz) is GeoPackage
// geometry: the "GP" header with its envelope, then ISO WKB. See README for
// the canonical forms that read back exactly.
//
// Buffering, triangulation and the intersection test run on GEOS (its C
// API, in the .cpp only). Not here: corner smoothing; see README.

#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Platform/Math/Vec.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kvon {

class GeometryBuffer {
public:
    // The numbering of the feature store.
    enum GeometryType : int32_t {
        GT_None = 0,
        GT_Point = 1,
        GT_LineString = 2,
        GT_Polygon = 3,
        GT_MultiPoint = 4,
        GT_MultiLineString = 5,
        GT_MultiPolygon = 6,
        GT_MultiGeometry = 7,
        GT_CurveString = 10,
        GT_CurvePolygon = 11,
        GT_MultiCurveString = 12,
        GT_MultiCurvePolygon = 13,
    };

    // Bit 0: z, bit 1: measure. Measures are not stored; a buffer with M
    // only remembers that it was declared so.
    enum Dimensionality : int32_t {
        Dim_XY = 0,
        Dim_XYZ = 1,
        Dim_XYM = 2,
        Dim_XYZM = 3,
    };

    // How markup corners are rounded when drawn. Only "none" is named here;
    // other values come from settings files and are carried as given.
    enum CornerCurveType : int32_t {
        CCT_None = 0,
    };

    // Room for `capacity` points. `ignoreZ` is carried, copied by Reset
    // callers and compared; no operation of this class reads it.
    explicit GeometryBuffer(int capacity = 8, Dimensionality dim = Dim_XYZ, bool ignoreZ = false);
    explicit GeometryBuffer(int capacity, int dim, bool ignoreZ)
        : GeometryBuffer(capacity, static_cast<Dimensionality>(dim), ignoreZ)
    {
    }
    // A 2-D polygon: the box's closed ring, counter-clockwise from the
    // minimum corner. An empty box gives an empty buffer.
    explicit GeometryBuffer(const BBox<2, double>& box);

    // Empties the buffer (points, contours, geometry type) and sets the
    // dimensionality and ignore-Z flag.
    void Reset(Dimensionality dim, bool ignoreZ);
    void Reset(int dim, bool ignoreZ) { Reset(static_cast<Dimensionality>(dim), ignoreZ); }

    GeometryType geom_type() const { return m_type; }
    void SetGeometryType(GeometryType type) { m_type = type; }
    void SetGeometryType(int type) { m_type = static_cast<GeometryType>(type); }
    Dimensionality dimensionality() const { return m_dim; }
    bool ignore_z() const { return m_ignoreZ; }
    bool Is3D() const { return (m_dim & Dim_XYZ) != 0; }

    // Building. MoveTo starts a contour; LineTo continues the last one (and
    // starts one when there is none); AddPoint does either by its flag.
    void MoveTo(double x, double y, double z = 0.0);
    void MoveTo(const Vec3d& p) { MoveTo(p.x, p.y, p.z); }
    void LineTo(double x, double y, double z = 0.0);
    void LineTo(const Vec3d& p) { LineTo(p.x, p.y, p.z); }
    void AddPoint(bool newContour, double x, double y, double z = 0.0);
    void AddPoint(bool newContour, const Vec3d& p) { AddPoint(newContour, p.x, p.y, p.z); }
    // Repeats the first point of the last contour at its end, unless the
    // contour already ends there.
    void Close();
    // The next contour starts a new geometry (part).
    void NewGeometry();

    size_t point_count() const { return m_points.size(); }
    Vec3d GetPoint(size_t index) const { return m_points.at(index); }
    // The point, with z dropped in a 2-D buffer.
    void SetPoint(size_t index, const Vec3d& p);

    int cntr_count() const { return static_cast<int>(m_cntrStart.size()); }
    // Index of the contour's first point and its number of points.
    size_t cntr_start(int contour) const;
    size_t cntr_size(int contour) const;

    int geom_count() const { return static_cast<int>(m_geomStart.size()); }
    // Index of the geometry's first contour and its number of contours.
    int geom_cntr_start(int geometry) const;
    int geom_cntr_count(int geometry) const;

    // Every z set to `elevation`; the buffer becomes 3-D (keeping M).
    void To3D(double elevation);
    // Every z set to 0; the buffer becomes 2-D (keeping M).
    void To2D();

    // Boxes of all points; the empty box for a buffer without points. They
    // are computed from the points on each call, so they are never stale.
    BBox<2, double> GetBBox2d() const;
    BBox<3, double> GetBBox3d() const;
    // Callers call this after moving points; the boxes above are always
    // current, so there is nothing to do.
    void RecomputeBBox() {}

    // Length of the contour's polyline, z included (a 2-D buffer has z 0).
    double PolylineLength(int contour) const;
    // Plan area of the contour taken as a ring (closed or not); the signed
    // form is positive for counter-clockwise rings.
    double PolygonArea(int contour) const;
    double PolygonSignedArea(int contour) const;
    // Whether (x, y) lies inside the contour's ring in plan; points on the
    // ring count as inside.
    bool PointInPolygon(double x, double y, int contour = 0) const;

    // The centre (x, y) of the geometry, by `operation`:
    //   0  centre of the 2-D box,
    //   1  middle of all segments weighted by their plan length,
    //   2  centre of area, holes subtracted (signed areas of all rings),
    //   3  mean of the points (a closing point counted once).
    // A degenerate input (no points, zero length or area) gives NaN, which
    // callers detect and replace. `z`, when given, receives the mean
    // elevation of the points. The flag is accepted and not used.
    Vec2d Centroid(int operation, double* z = nullptr, bool unused = false) const;

    // The parts of every contour that lie in the box (in plan, z
    // interpolated), as contours of `out`, which is reset to this buffer's
    // dimensionality and made a (multi-)line string. False when nothing lies
    // in the box.
    bool ClipPolyline(const BBox<2, double>& box, GeometryBuffer& out) const;

    // Appends the other buffer's contours as new geometries (z dropped when
    // this buffer is 2-D).
    GeometryBuffer& operator+=(const GeometryBuffer& other);

    // ---- The store's binary form (GeoPackage geometry) ----
    // Replaces the contents with the geometry of the blob: type and
    // dimensionality from its WKB, the ignore-Z flag kept. Both byte orders
    // are read. False, with `error` set and the buffer emptied, for an empty,
    // truncated or malformed blob, curve or surface WKB types, non-finite
    // coordinates, nesting deeper than 32 or bytes after the geometry.
    bool LoadFromDaz(const void* blob, size_t length, std::string* error = nullptr);
    // The blob of this geometry: header (little-endian, the given SRS id, an
    // XY or 3-D XYZ envelope, none for one point; the empty flag without points)
    // and little-endian ISO WKB with Z and M as the buffer's dimensionality
    // says (M written as 0). A GT_None buffer without points gives no bytes.
    // Curve types are written as their linear types.
    std::vector<uint8_t> SaveToDaz(int32_t srsId = 0) const;
    // The 2-D box of a blob, from its header envelope when it has one, else
    // by reading the geometry; the empty box for an empty geometry. False for
    // a blob that LoadFromDaz would refuse (the geometry past a valid header
    // envelope is not checked).
    static bool ReadDazBBox2d(const void* blob, size_t length, BBox<2, double>& box);

    // ---- Plan operations (GEOS) ----
    // The plan buffer of `in` at `distance` (a negative distance shrinks
    // polygons) into `out`, which is reset to its own dimensionality and flag
    // and becomes a polygon, or a multi-polygon when the result falls apart;
    // z is 0. Polygon rings are closed first. False, with `out` empty, for an
    // empty input, a distance that is not finite, input GEOS refuses or an
    // empty result.
    static bool BufferGeometry(GeometryBuffer& out, const GeometryBuffer& in, double distance);
    // Polygon types: `out` becomes a multi-polygon of triangles (closed
    // 3-point rings, z kept) from a constrained Delaunay triangulation that
    // keeps every edge and leaves the holes out. Other types are copied into
    // `out` as they are: their points are already linear, since the store
    // holds curves by their vertices, so `tolerance` (meant for subdividing
    // arcs) has nothing to act on. `out` keeps its dimensionality and flag.
    // False, with `out` empty, when there is nothing to tessellate or GEOS
    // refuses the polygon.
    bool Tessellate(GeometryBuffer& out, double tolerance) const;
    // The same as corners, three a triangle, each counter-clockwise from
    // above; slivers without area left out. False when none.
    bool TessellateTriangles(std::vector<Vec3d>& corners) const;
    // Whether the two share at least one point in plan (boundaries count).
    // False when either is empty or cannot be read as a geometry.
    bool Intersects(const GeometryBuffer& other) const;
    // In plan: this lies inside `other` (GEOS within); false without GEOS.
    bool Within(const GeometryBuffer& other) const;
    // In plan: the two share part of their insides, neither holding the other.
    bool Overlaps(const GeometryBuffer& other) const;
    // Polygons: `out` becomes the plan area of this that none of `cutters`'
    // polygons (which may overlap each other) covers, a polygon or a
    // multi-polygon, z 0; empty when they cover it all. False, with `out`
    // empty, when either cannot be read or GEOS refuses them.
    bool Difference(GeometryBuffer& out, const GeometryBuffer& cutters) const;

    // Same type, dimensionality, ignore-Z flag, structure and points.
    friend bool operator==(const GeometryBuffer& a, const GeometryBuffer& b);
    friend bool operator!=(const GeometryBuffer& a, const GeometryBuffer& b) { return !(a == b); }

private:
    void startContour();
    void append(double x, double y, double z);

    GeometryType m_type = GT_None;
    Dimensionality m_dim = Dim_XYZ;
    bool m_ignoreZ = false;
    bool m_newGeometryPending = false;
    std::vector<Vec3d> m_points;
    std::vector<size_t> m_cntrStart; // first point of each contour
    std::vector<int> m_geomStart;    // first contour of each geometry
};

} // namespace kvon
