#include "MeshBVH.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kvon {

namespace {

constexpr uint32_t MeshBvhLeafSize = 4;

// Entry and exit distance of a ray (in mesh coordinates) through a box;
// false when it misses or the box lies wholly beyond `maxT`.
bool meshBvhSlab(const Vec3d& o, const Vec3d& inv, const Vec3d& dir, const Vec3f& lo, const Vec3f& hi,
                 double maxT, double& tEnter)
{
    double t0 = 0.0, t1 = maxT;
    for (int a = 0; a < 3; ++a) {
        if (dir[a] == 0.0) {
            if (o[a] < lo[a] || o[a] > hi[a])
                return false;
            continue;
        }
        double ta = (lo[a] - o[a]) * inv[a];
        double tb = (hi[a] - o[a]) * inv[a];
        if (ta > tb)
            std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1)
            return false;
    }
    tEnter = t0;
    return true;
}

// Moller-Trumbore, both faces; the distance of the hit or NaN.
double meshBvhTriangle(const Vec3d& o, const Vec3d& d, const Vec3d& a, const Vec3d& b, const Vec3d& c)
{
    const Vec3d e1 = b - a, e2 = c - a;
    const Vec3d p = cross(d, e2);
    const double det = dot(e1, p);
    const double scale = e1.lengthSquared() * e2.lengthSquared();
    if (!(std::abs(det) * std::abs(det) > 1e-30 * scale * d.lengthSquared()) || scale == 0.0)
        return std::numeric_limits<double>::quiet_NaN(); // parallel or degenerate
    const double invDet = 1.0 / det;
    const Vec3d s = o - a;
    const double u = dot(s, p) * invDet;
    if (u < 0.0 || u > 1.0)
        return std::numeric_limits<double>::quiet_NaN();
    const Vec3d q = cross(s, e1);
    const double v = dot(d, q) * invDet;
    if (v < 0.0 || u + v > 1.0)
        return std::numeric_limits<double>::quiet_NaN();
    return dot(e2, q) * invDet;
}

} // namespace

MeshBVH::MeshBVH(std::shared_ptr<const SceneMesh> mesh, Build when) : m_mesh(std::move(mesh))
{
    if (!m_mesh || !m_mesh->isValid()) {
        m_mesh = std::make_shared<const SceneMesh>();
        return;
    }
    m_bounds = m_mesh->bounds();
    if (when == Build::AtFirstPick && m_mesh->triangleCount() > 0)
        m_deferred = std::make_unique<std::once_flag>();
    else
        buildTree();
}

void MeshBVH::buildTree()
{
    const uint32_t n = static_cast<uint32_t>(m_mesh->triangleCount());
    if (n == 0)
        return;
    std::vector<Vec3f> centroids(n);
    m_order.reserve(n);
    const auto& idx = m_mesh->indices;
    for (uint32_t t = 0; t < n; ++t) {
        centroids[t] = (m_mesh->positions[idx[3 * t]] + m_mesh->positions[idx[3 * t + 1]]
                        + m_mesh->positions[idx[3 * t + 2]])
                       / 3.0f;
        // A corner that is not a number is no surface anyone can point at;
        // it would also break the ordering the split relies on.
        if (std::isfinite(centroids[t].x) && std::isfinite(centroids[t].y) && std::isfinite(centroids[t].z))
            m_order.push_back(t);
    }
    if (m_order.empty())
        return;
    m_nodes.reserve(2 * (m_order.size() / MeshBvhLeafSize + 1));
    build(0, static_cast<uint32_t>(m_order.size()), centroids);
    // Leaves hold fewer than the most where splits fall unevenly, so the
    // nodes outgrow the guess and double: the tree stays as long as its mesh.
    m_nodes.shrink_to_fit();
}

uint32_t MeshBVH::build(uint32_t begin, uint32_t end, std::vector<Vec3f>& centroids)
{
    const uint32_t index = static_cast<uint32_t>(m_nodes.size());
    m_nodes.emplace_back();
    Vec3f lo(std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
             std::numeric_limits<float>::max());
    Vec3f hi = -lo;
    Vec3f clo = lo, chi = hi;
    const auto& idx = m_mesh->indices;
    for (uint32_t i = begin; i < end; ++i) {
        const uint32_t t = m_order[i];
        for (int k = 0; k < 3; ++k) {
            const Vec3f& p = m_mesh->positions[idx[3 * t + k]];
            for (int a = 0; a < 3; ++a) {
                lo[a] = std::min(lo[a], p[a]);
                hi[a] = std::max(hi[a], p[a]);
            }
        }
        for (int a = 0; a < 3; ++a) {
            clo[a] = std::min(clo[a], centroids[t][a]);
            chi[a] = std::max(chi[a], centroids[t][a]);
        }
    }
    m_nodes[index].min = lo;
    m_nodes[index].max = hi;

    const Vec3f extent = chi - clo;
    int axis = 0;
    if (extent.y > extent[axis])
        axis = 1;
    if (extent.z > extent[axis])
        axis = 2;
    if (end - begin <= MeshBvhLeafSize || !(extent[axis] > 0.0f)) {
        m_nodes[index].first = begin;
        m_nodes[index].count = end - begin;
        return index;
    }
    // Median split keeps the tree balanced whatever the triangle sizes.
    const uint32_t mid = begin + (end - begin) / 2;
    std::nth_element(m_order.begin() + begin, m_order.begin() + mid, m_order.begin() + end,
                     [&](uint32_t a, uint32_t b) { return centroids[a][axis] < centroids[b][axis]; });
    build(begin, mid, centroids);
    const uint32_t right = build(mid, end, centroids);
    m_nodes[index].first = right;
    m_nodes[index].count = 0;
    return index;
}

bool MeshBVH::closer(double a, uint64_t drawOrderA, double b, uint64_t drawOrderB)
{
    const double tolerance = TieTolerance * (1.0 + std::max(std::abs(a), std::abs(b)));
    if (std::abs(a - b) <= tolerance)
        return drawOrderA > drawOrderB;
    return a < b;
}

bool MeshBVH::intersect(const Ray& ray, double maxDistance, MeshHit& hit) const
{
    if (!ray.isValid() || !(maxDistance >= 0.0))
        return false;
    // Work relative to the mesh origin, where the positions are small.
    const Vec3d o = ray.origin - m_mesh->origin;
    const Vec3d& d = ray.direction;
    const Vec3d inv(d.x != 0.0 ? 1.0 / d.x : 0.0, d.y != 0.0 ? 1.0 / d.y : 0.0, d.z != 0.0 ? 1.0 / d.z : 0.0);
    if (m_deferred) {
        // The root's box is the mesh's bounds, widened by float rounding.
        const Vec3f lo(m_bounds.min - m_mesh->origin), hi(m_bounds.max - m_mesh->origin);
        const Vec3f pad = (hi - lo) * 1e-6f + Vec3f(1e-6f, 1e-6f, 1e-6f);
        double tEnter = 0.0;
        if (!meshBvhSlab(o, inv, d, lo - pad, hi + pad, maxDistance, tEnter))
            return false;
        std::call_once(*m_deferred, [this] { const_cast<MeshBVH*>(this)->buildTree(); });
    }
    if (m_nodes.empty())
        return false;

    bool found = false;
    double best = maxDistance;
    uint32_t bestTriangle = 0;
    const auto& idx = m_mesh->indices;
    const auto& pos = m_mesh->positions;

    uint32_t stack[64];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const Node& node = m_nodes[stack[--top]];
        const double reach = found ? best + TieTolerance * (1.0 + best) : best;
        double tEnter = 0.0;
        if (!meshBvhSlab(o, inv, d, node.min, node.max, reach, tEnter))
            continue;
        if (node.count == 0) {
            const uint32_t left = static_cast<uint32_t>(&node - m_nodes.data()) + 1;
            // The tree of a median split is at most log2(n) deep; the stack
            // cannot overflow for any mesh that fits in memory.
            stack[top++] = node.first;
            stack[top++] = left;
            continue;
        }
        for (uint32_t i = node.first; i < node.first + node.count; ++i) {
            const uint32_t t = m_order[i];
            const double dist = meshBvhTriangle(o, d, Vec3d(pos[idx[3 * t]]), Vec3d(pos[idx[3 * t + 1]]),
                                                Vec3d(pos[idx[3 * t + 2]]));
            if (!(dist >= 0.0) || dist > maxDistance)
                continue;
            if (!found || closer(dist, t, best, bestTriangle)) {
                found = true;
                best = dist;
                bestTriangle = t;
            }
        }
    }
    if (!found)
        return false;
    const Vec3d a = Vec3d(pos[idx[3 * bestTriangle]]);
    const Vec3d b = Vec3d(pos[idx[3 * bestTriangle + 1]]);
    const Vec3d c = Vec3d(pos[idx[3 * bestTriangle + 2]]);
    hit.distance = best;
    hit.triangle = bestTriangle;
    hit.point = m_mesh->origin + (o + d * best);
    hit.normal = cross(b - a, c - a).normalized();
    return true;
}

} // namespace kvon
