#include "SimpleShapes.h"

#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <algorithm>
#include <cmath>

namespace kvon::SimpleShapes {

namespace {

std::shared_ptr<Shape> simpleShapesNew(const Color& color)
{
    auto shape = std::make_shared<Shape>();
    shape->color = color;
    return shape;
}

void simpleShapesQuad(Shape& s, uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    s.indices.insert(s.indices.end(), {a, b, c, a, c, d});
}

// Two unit vectors at right angles to `axis` and to each other.
void simpleShapesFrame(const Vec3f& axis, Vec3f& u, Vec3f& v)
{
    const Vec3f n = axis.normalized();
    const Vec3f helper = std::abs(n.z) < 0.9f ? Vec3f(0, 0, 1) : Vec3f(1, 0, 0);
    u = cross(n, helper).normalized();
    v = cross(n, u);
}

void simpleShapesBox(Shape& s, const Vec3f& lo, const Vec3f& hi)
{
    const uint32_t first = static_cast<uint32_t>(s.positions.size());
    for (int corner = 0; corner < 8; ++corner)
        s.positions.emplace_back((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z);
    const auto q = [&](int a, int b, int c, int d) { simpleShapesQuad(s, first + a, first + b, first + c, first + d); };
    q(0, 2, 3, 1); // bottom
    q(4, 5, 7, 6); // top
    q(0, 1, 5, 4);
    q(2, 6, 7, 3);
    q(0, 4, 6, 2);
    q(1, 3, 7, 5);
}

// A square tube of `width` from a to b.
void simpleShapesSegment(Shape& s, const Vec3f& a, const Vec3f& b, float width)
{
    const Vec3f axis = b - a;
    if (!(axis.length() > 0.0f))
        return;
    Vec3f u, v;
    simpleShapesFrame(axis, u, v);
    const float h = width / 2;
    const uint32_t first = static_cast<uint32_t>(s.positions.size());
    const Vec3f offsets[4] = {(u + v) * h, (v - u) * h, (-u - v) * h, (u - v) * h};
    for (const Vec3f& o : offsets)
        s.positions.push_back(a + o);
    for (const Vec3f& o : offsets)
        s.positions.push_back(b + o);
    for (uint32_t i = 0; i < 4; ++i) {
        const uint32_t j = (i + 1) % 4;
        simpleShapesQuad(s, first + i, first + j, first + 4 + j, first + 4 + i);
    }
}

// A disc of `segments` corners around `centre` in the plane of u and v;
// answers the index of its first rim point (the centre follows the rim).
uint32_t simpleShapesRing(Shape& s, const Vec3f& centre, const Vec3f& u, const Vec3f& v, float radius,
                          int segments)
{
    const uint32_t first = static_cast<uint32_t>(s.positions.size());
    for (int i = 0; i < segments; ++i) {
        const double angle = 2.0 * M_PI * i / segments;
        s.positions.push_back(centre + u * float(radius * std::cos(angle)) + v * float(radius * std::sin(angle)));
    }
    s.positions.push_back(centre);
    return first;
}

} // namespace

std::shared_ptr<Shape> CreateBox(const Vec3f& centre, const Vec3f& size, const Color& color)
{
    auto shape = simpleShapesNew(color);
    simpleShapesBox(*shape, centre - size / 2.0f, centre + size / 2.0f);
    return shape;
}

std::shared_ptr<Shape> CreateWiredBox(const BBox<3, float>& box, const Color& color, float width)
{
    if (!box.isEmpty() && !(width > 0.0f)) {
        const Vec3f lo = box.min, hi = box.max;
        width = std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z}) / 100.0f;
    }
    return CreateWiredBox(box, color, 1, [width](const Vec3f&, const Vec3f&) { return width; });
}

std::shared_ptr<Shape> CreateWiredBox(const BBox<3, float>& box, const Color& color, int pieces,
                                      const std::function<float(const Vec3f&, const Vec3f&)>& widthOf)
{
    auto shape = simpleShapesNew(color);
    if (box.isEmpty() || !widthOf)
        return shape;
    pieces = std::max(pieces, 1);
    const Vec3f lo = box.min, hi = box.max;
    const auto corner = [&](int c) {
        return Vec3f((c & 1) ? hi.x : lo.x, (c & 2) ? hi.y : lo.y, (c & 4) ? hi.z : lo.z);
    };
    for (int c = 0; c < 8; ++c)
        for (int bit : {1, 2, 4})
            if (!(c & bit)) {
                const Vec3f from = corner(c), to = corner(c | bit);
                for (int i = 0; i < pieces; ++i) {
                    // The edge's own corners at its ends, not a rounding off them.
                    const Vec3f a = i == 0 ? from : from + (to - from) * (float(i) / float(pieces));
                    const Vec3f b = i + 1 == pieces ? to : from + (to - from) * (float(i + 1) / float(pieces));
                    const float width = widthOf(a, b);
                    if (width > 0.0f)
                        simpleShapesSegment(*shape, a, b, width);
                }
            }
    return shape;
}

std::shared_ptr<Shape> CreateCone(const Vec3f& base, const Vec3f& apex, float radius, const Color& color,
                                  int segments)
{
    auto shape = simpleShapesNew(color);
    segments = std::max(segments, 3);
    Vec3f u, v;
    if (!((apex - base).length() > 0.0f))
        return shape;
    simpleShapesFrame(apex - base, u, v);
    const uint32_t rim = simpleShapesRing(*shape, base, u, v, radius, segments);
    const uint32_t centre = rim + segments;
    shape->positions.push_back(apex);
    const uint32_t tip = centre + 1;
    for (int i = 0; i < segments; ++i) {
        const uint32_t a = rim + i, b = rim + (i + 1) % segments;
        shape->indices.insert(shape->indices.end(), {a, b, tip, b, a, centre});
    }
    return shape;
}

std::shared_ptr<Shape> CreateCylinder(const Vec3f& from, const Vec3f& to, float radius, const Color& color,
                                      int segments)
{
    auto shape = simpleShapesNew(color);
    segments = std::max(segments, 3);
    Vec3f u, v;
    if (!((to - from).length() > 0.0f))
        return shape;
    simpleShapesFrame(to - from, u, v);
    const uint32_t bottom = simpleShapesRing(*shape, from, u, v, radius, segments);
    const uint32_t top = simpleShapesRing(*shape, to, u, v, radius, segments);
    for (int i = 0; i < segments; ++i) {
        const uint32_t j = (i + 1) % segments;
        simpleShapesQuad(*shape, bottom + i, bottom + j, top + j, top + i);
        shape->indices.insert(shape->indices.end(), {bottom + j, bottom + uint32_t(i), bottom + uint32_t(segments)});
        shape->indices.insert(shape->indices.end(), {top + uint32_t(i), top + j, top + uint32_t(segments)});
    }
    return shape;
}

std::shared_ptr<Shape> CreateTorusArc(float majorRadius, float tubeRadius, double fromAngle, double toAngle,
                                      const Color& color, int segments)
{
    auto shape = simpleShapesNew(color);
    segments = std::max(segments, 3);
    const int around = 8; // corners of the tube's cross-section
    for (int i = 0; i <= segments; ++i) {
        const double a = fromAngle + (toAngle - fromAngle) * i / segments;
        const Vec3f radial(float(std::cos(a)), float(std::sin(a)), 0.0f);
        for (int k = 0; k < around; ++k) {
            const double t = 2.0 * M_PI * k / around;
            shape->positions.push_back(radial * float(majorRadius + tubeRadius * std::cos(t))
                                       + Vec3f(0, 0, float(tubeRadius * std::sin(t))));
        }
    }
    for (int i = 0; i < segments; ++i)
        for (int k = 0; k < around; ++k) {
            const uint32_t a = uint32_t(i * around + k), b = uint32_t(i * around + (k + 1) % around);
            simpleShapesQuad(*shape, a, b, b + around, a + around);
        }
    return shape;
}

std::shared_ptr<Shape> CreateArrow(const Vec3f& tail, const Vec3f& head, const Vec3f& up, float shaftWidth,
                                   float headLength, float headWidth, float thickness, const Color& color)
{
    auto shape = simpleShapesNew(color);
    const Vec3f along = head - tail;
    const float length = along.length();
    const Vec3f side = cross(along, up).normalized();
    if (!(length > 0.0f) || !(side.length() > 0.0f))
        return shape;
    const Vec3f dir = along / length;
    const Vec3f width = cross(side, dir); // in the arrow's plane, across it
    headLength = std::min(headLength, length);
    const Vec3f neck = head - dir * headLength;
    const Vec3f lift = side * (thickness / 2);
    // The outline in the plane: shaft (4 corners) and head (3 corners),
    // once below and once above.
    const Vec3f flat[7] = {tail - width * (shaftWidth / 2), neck - width * (shaftWidth / 2),
                           neck + width * (shaftWidth / 2), tail + width * (shaftWidth / 2),
                           neck - width * (headWidth / 2), head, neck + width * (headWidth / 2)};
    for (const Vec3f& p : flat)
        shape->positions.push_back(p - lift);
    for (const Vec3f& p : flat)
        shape->positions.push_back(p + lift);
    for (uint32_t layer : {0u, 7u}) {
        simpleShapesQuad(*shape, layer + 0, layer + 1, layer + 2, layer + 3);
        shape->indices.insert(shape->indices.end(), {layer + 4, layer + 5, layer + 6});
    }
    const auto rim = [&](const std::vector<uint32_t>& loop) {
        for (size_t i = 0; i < loop.size(); ++i) {
            const uint32_t a = loop[i], b = loop[(i + 1) % loop.size()];
            simpleShapesQuad(*shape, a, b, b + 7, a + 7);
        }
    };
    rim({0, 1, 2, 3});
    rim({4, 5, 6});
    return shape;
}

std::shared_ptr<Shape> CreateTriangles(const std::vector<Vec3f>& points, const Color& color, int materialType)
{
    auto shape = simpleShapesNew(color);
    shape->materialType = materialType;
    const size_t count = points.size() / 3 * 3;
    shape->positions.assign(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(count));
    for (uint32_t i = 0; i < count; ++i)
        shape->indices.push_back(i);
    return shape;
}

std::shared_ptr<Shape> CreateOutlines(const GeometryBuffer& geometry, const Color& color, float width)
{
    auto shape = simpleShapesNew(color);
    const auto type = geometry.geom_type();
    const bool rings = type == GeometryBuffer::GT_Polygon || type == GeometryBuffer::GT_MultiPolygon
                       || type == GeometryBuffer::GT_CurvePolygon || type == GeometryBuffer::GT_MultiCurvePolygon;
    // Sized once: the outline of a feature of thousands of vertices would
    // otherwise grow and copy its arrays a dozen times.
    size_t segments = 0;
    for (int c = 0; c < geometry.cntr_count(); ++c)
        segments += geometry.cntr_size(c);
    shape->positions.reserve(8 * segments);
    shape->indices.reserve(24 * segments);
    for (int c = 0; c < geometry.cntr_count(); ++c) {
        const size_t start = geometry.cntr_start(c), size = geometry.cntr_size(c);
        for (size_t i = 0; i + 1 < size; ++i)
            simpleShapesSegment(*shape, Vec3f(geometry.GetPoint(start + i)), Vec3f(geometry.GetPoint(start + i + 1)),
                                width);
        if (rings && size > 2)
            simpleShapesSegment(*shape, Vec3f(geometry.GetPoint(start + size - 1)), Vec3f(geometry.GetPoint(start)),
                                width);
    }
    return shape;
}

} // namespace kvon::SimpleShapes
