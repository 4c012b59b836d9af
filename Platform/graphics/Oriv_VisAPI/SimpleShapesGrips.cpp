#include "SimpleShapes.h"

#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_VisAPI/SceneGraph.h>

#include <algorithm>
#include <cmath>

namespace kvon::SimpleShapes {

namespace {

void gripShapesQuad(std::vector<Vec3f>& t, const Vec3f& a, const Vec3f& b, const Vec3f& c, const Vec3f& d)
{
    t.insert(t.end(), {a, b, c, a, c, d});
}

// A band `width` wide along the points; `side` gives the band's direction
// across a segment of direction `along`.
template <typename Side>
std::vector<Vec3f> gripShapesBand(const std::vector<Vec3f>& points, float width, bool closed, Side side)
{
    std::vector<Vec3f> t;
    const size_t n = points.size();
    const size_t segments = closed && n > 2 ? n : (n ? n - 1 : 0);
    for (size_t i = 0; i < segments; ++i) {
        const Vec3f& a = points[i];
        const Vec3f& b = points[(i + 1) % n];
        const Vec3f across = side(b - a);
        if (!(across.length() > 0.0f))
            continue;
        const Vec3f h = across.normalized() * (width / 2);
        gripShapesQuad(t, a - h, b - h, b + h, a + h);
    }
    return t;
}

} // namespace

std::shared_ptr<Shape> CreateWiredExtrudedQuad(const Vec2f (&points)[5], const Color& color)
{
    GeometryBuffer edges(8, GeometryBuffer::Dim_XYZ, false);
    edges.SetGeometryType(GeometryBuffer::GT_Polygon);
    for (const float z : {points[4].x, points[4].y})
        for (int i = 0; i < 4; ++i)
            edges.AddPoint(i == 0, points[i].x, points[i].y, z);
    GeometryBuffer posts(8, GeometryBuffer::Dim_XYZ, false);
    posts.SetGeometryType(GeometryBuffer::GT_LineString);
    for (int i = 0; i < 4; ++i) {
        posts.AddPoint(true, points[i].x, points[i].y, points[4].x);
        posts.AddPoint(false, points[i].x, points[i].y, points[4].y);
    }
    const float span = std::max(std::fabs(points[2].x - points[0].x), std::fabs(points[2].y - points[0].y));
    const float width = span > 0.0f ? span / 100 : 0.01f;
    auto shape = CreateOutlines(edges, color, width);
    const auto more = CreateOutlines(posts, color, width);
    const uint32_t first = static_cast<uint32_t>(shape->positions.size());
    shape->positions.insert(shape->positions.end(), more->positions.begin(), more->positions.end());
    for (const uint32_t index : more->indices)
        shape->indices.push_back(first + index);
    return shape;
}

std::shared_ptr<SceneGraph> CreateExtrudedPolygon(const std::vector<Vec2f>& outline, float bottom, float top,
                                                  const Color& fill, const Color& edge, bool closed)
{
    auto graph = std::make_shared<SceneGraph>();
    if (outline.size() < 2)
        return graph;
    std::vector<Vec3f> t;
    const size_t n = outline.size();
    const size_t sides = closed && n > 2 ? n : n - 1;
    for (size_t i = 0; i < sides; ++i) {
        const Vec2f& a = outline[i];
        const Vec2f& b = outline[(i + 1) % n];
        gripShapesQuad(t, Vec3f(a.x, a.y, bottom), Vec3f(b.x, b.y, bottom), Vec3f(b.x, b.y, top),
                       Vec3f(a.x, a.y, top));
    }
    if (closed)
        for (size_t i = 1; i + 1 < n; ++i)
            t.insert(t.end(), {Vec3f(outline[0].x, outline[0].y, top), Vec3f(outline[i].x, outline[i].y, top),
                               Vec3f(outline[i + 1].x, outline[i + 1].y, top)});
    graph->addShape(CreateTriangles(t, fill, 0));
    GeometryBuffer rim(8, GeometryBuffer::Dim_XYZ, false);
    rim.SetGeometryType(closed ? GeometryBuffer::GT_Polygon : GeometryBuffer::GT_LineString);
    for (size_t i = 0; i < n; ++i)
        rim.AddPoint(i == 0, outline[i].x, outline[i].y, top);
    graph->addShape(CreateOutlines(rim, edge, std::max(0.01f, std::fabs(top - bottom) / 20)));
    return graph;
}

std::shared_ptr<Shape> CreateSquarePyramid(const Vec3f (&points)[5], const Color& color)
{
    std::vector<Vec3f> t;
    const Vec3f& apex = points[0];
    for (int i = 1; i <= 4; ++i)
        t.insert(t.end(), {points[i], points[i % 4 + 1], apex});
    gripShapesQuad(t, points[4], points[3], points[2], points[1]);
    return CreateTriangles(t, color, 0);
}

std::shared_ptr<Shape> CreateCorner(const Vec3f& corner, const Vec3f& reach, const Color& color)
{
    GeometryBuffer arms(8, GeometryBuffer::Dim_XYZ, false);
    arms.SetGeometryType(GeometryBuffer::GT_LineString);
    arms.AddPoint(true, reach.x, corner.y, corner.z);
    arms.AddPoint(false, corner.x, corner.y, corner.z);
    arms.AddPoint(false, corner.x, reach.y, corner.z);
    const float arm = std::max(std::fabs(reach.x - corner.x), std::fabs(reach.y - corner.y));
    return CreateOutlines(arms, color, arm > 0.0f ? arm / 10 : 0.01f);
}

std::shared_ptr<Shape> CreateGrid(float spacing, float size, const Vec3f& centre)
{
    GeometryBuffer lines(8, GeometryBuffer::Dim_XYZ, false);
    lines.SetGeometryType(GeometryBuffer::GT_LineString);
    const float half = std::fabs(size) / 2;
    if (spacing > 0.0f && std::isfinite(spacing) && half / spacing < 1000.0f)
        for (float offset = -half; offset <= half + spacing / 2; offset += spacing) {
            lines.AddPoint(true, centre.x + offset, centre.y - half, centre.z);
            lines.AddPoint(false, centre.x + offset, centre.y + half, centre.z);
            lines.AddPoint(true, centre.x - half, centre.y + offset, centre.z);
            lines.AddPoint(false, centre.x + half, centre.y + offset, centre.z);
        }
    return CreateOutlines(lines, Color(0x80, 0x80, 0x80), spacing > 0.0f ? spacing / 50 : 0.01f);
}

std::shared_ptr<Shape> CreateRibbonPolyline(const std::vector<Vec3f>& points, const Vec3f& normal, float width,
                                            const Color& color, bool closed)
{
    return CreateTriangles(
        gripShapesBand(points, width, closed, [&normal](const Vec3f& along) { return cross(normal, along); }), color,
        0);
}

std::shared_ptr<Shape> CreatePolylineQuadStripe(const std::vector<Vec3f>& points, float width, bool closed)
{
    return CreateTriangles(
        gripShapesBand(points, width, closed, [](const Vec3f& along) { return Vec3f(-along.y, along.x, 0.0f); }),
        Color(0xFF, 0xFF, 0xFF), 0);
}

} // namespace kvon::SimpleShapes
