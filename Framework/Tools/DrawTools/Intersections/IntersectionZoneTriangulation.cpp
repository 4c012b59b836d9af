#include "IntersectionZoneTriangulation.h"

#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <cmath>

namespace kvon {

namespace {

double izTriangleArea(const Vec3d& a, const Vec3d& b, const Vec3d& c)
{
    return ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2.0;
}

bool izInside(const Vec3d& p, const Vec3d& a, const Vec3d& b, const Vec3d& c)
{
    return izTriangleArea(a, b, p) >= 0.0 && izTriangleArea(b, c, p) >= 0.0 && izTriangleArea(c, a, p) >= 0.0;
}

} // namespace

IntersectionZoneTriangulation::Mesh IntersectionZoneTriangulation::Triangulate(const GeometryBuffer& polygon)
{
    Mesh mesh;
    if (polygon.cntr_count() == 0)
        return mesh;
    const std::size_t start = polygon.cntr_start(0);
    const std::size_t size = polygon.cntr_size(0);
    for (std::size_t i = 0; i < size; ++i) {
        const Vec3d p = polygon.GetPoint(start + i);
        if (!mesh.vertices.empty()) {
            const Vec3d& q = mesh.vertices.back();
            if (std::abs(p.x - q.x) < 1e-12 && std::abs(p.y - q.y) < 1e-12)
                continue;
        }
        mesh.vertices.push_back(p);
    }
    // A closed ring repeats its first vertex.
    while (mesh.vertices.size() > 1 && std::abs(mesh.vertices.front().x - mesh.vertices.back().x) < 1e-12
           && std::abs(mesh.vertices.front().y - mesh.vertices.back().y) < 1e-12)
        mesh.vertices.pop_back();
    const int n = int(mesh.vertices.size());
    if (n < 3)
        return Mesh();
    double area = 0.0;
    for (int i = 0; i < n; ++i) {
        const Vec3d& a = mesh.vertices[i];
        const Vec3d& b = mesh.vertices[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    if (std::abs(area) < 1e-12)
        return Mesh();
    std::vector<int> ring(n);
    for (int i = 0; i < n; ++i)
        ring[i] = area > 0.0 ? i : n - 1 - i; // counter-clockwise
    int guard = 0;
    while (ring.size() > 3 && guard++ < 10 * n) {
        bool clipped = false;
        const int m = int(ring.size());
        for (int i = 0; i < m; ++i) {
            const int ia = ring[(i + m - 1) % m], ib = ring[i], ic = ring[(i + 1) % m];
            const Vec3d &a = mesh.vertices[ia], &b = mesh.vertices[ib], &c = mesh.vertices[ic];
            if (izTriangleArea(a, b, c) <= 0.0)
                continue;
            bool ear = true;
            for (int k = 0; k < m && ear; ++k) {
                const int ik = ring[k];
                if (ik != ia && ik != ib && ik != ic && izInside(mesh.vertices[ik], a, b, c))
                    ear = false;
            }
            if (!ear)
                continue;
            mesh.triangles.push_back({ia, ib, ic});
            ring.erase(ring.begin() + i);
            clipped = true;
            break;
        }
        if (!clipped)
            break; // not simple: what was clipped so far
    }
    if (ring.size() == 3 && izTriangleArea(mesh.vertices[ring[0]], mesh.vertices[ring[1]], mesh.vertices[ring[2]]) > 0.0)
        mesh.triangles.push_back({ring[0], ring[1], ring[2]});
    return mesh;
}

} // namespace kvon
