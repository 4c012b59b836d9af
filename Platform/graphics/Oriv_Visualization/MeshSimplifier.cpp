#include "MeshSimplifier.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

namespace kvon {

namespace {

// Appends a triangle of `from` (positions relative to the same origin).
void meshSimplifierCopyTriangle(const SceneMesh& from, size_t t, uint32_t object, SceneMesh& to)
{
    for (int k = 0; k < 3; ++k) {
        const uint32_t v = from.indices[3 * t + k];
        to.indices.push_back(static_cast<uint32_t>(to.positions.size()));
        to.positions.push_back(from.positions[v]);
        to.colors.push_back(from.colors[v]);
    }
    to.triangleObjects.push_back(object);
}

// A closed mesh's objects: those smaller than a cell left out, those of more
// triangles than a box has drawn as the box around them (turned to their
// longest level edge, so a turned rectangle stays itself).
std::shared_ptr<const SceneMesh> meshSimplifierClosed(const std::shared_ptr<const SceneMesh>& mesh, double cell,
                                                      double& error)
{
    std::map<uint32_t, std::vector<size_t>> byObject;
    for (size_t t = 0; t < mesh->triangleCount(); ++t)
        byObject[mesh->triangleObjects[t]].push_back(t);
    auto out = std::make_shared<SceneMesh>();
    out->origin = mesh->origin;
    out->closed = true;
    bool changed = false;
    for (const auto& [objectIndex, triangles] : byObject) {
        BBox3d box;
        double ux = 1.0, uy = 0.0, longest = -1.0;
        for (size_t t : triangles)
            for (int k = 0; k < 3; ++k) {
                const Vec3d a(mesh->positions[mesh->indices[3 * t + k]]);
                const Vec3d b(mesh->positions[mesh->indices[3 * t + (k + 1) % 3]]);
                box.extend(a);
                const double dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
                if (length > longest && std::abs(b.z - a.z) < 1e-3 * std::max(1.0, length)) {
                    longest = length;
                    ux = dx / length;
                    uy = dy / length;
                }
            }
        const double diagonal = (box.max - box.min).length();
        if (diagonal < cell) {
            error = std::max(error, diagonal);
            changed = true;
            continue;
        }
        const auto object = static_cast<uint32_t>(out->objects.size());
        out->objects.push_back(mesh->objects[objectIndex]);
        if (triangles.size() <= 12 || longest <= 0.0) {
            for (size_t t : triangles)
                meshSimplifierCopyTriangle(*mesh, t, object, *out);
            continue;
        }
        // Plan axes u (the longest edge) and v (u turned left), z up.
        double lo[3] = {1e300, 1e300, box.min.z}, hi[3] = {-1e300, -1e300, box.max.z};
        for (size_t t : triangles)
            for (int k = 0; k < 3; ++k) {
                const Vec3f& p = mesh->positions[mesh->indices[3 * t + k]];
                const double u = p.x * ux + p.y * uy, v = -p.x * uy + p.y * ux;
                lo[0] = std::min(lo[0], u), hi[0] = std::max(hi[0], u);
                lo[1] = std::min(lo[1], v), hi[1] = std::max(hi[1], v);
            }
        // Every point lies in the box: how far it lies inside is how far
        // the box's surface is from it.
        for (size_t t : triangles)
            for (int k = 0; k < 3; ++k) {
                const Vec3f& p = mesh->positions[mesh->indices[3 * t + k]];
                const double c[3] = {p.x * ux + p.y * uy, -p.x * uy + p.y * ux, double(p.z)};
                double inside = 1e300;
                for (int a = 0; a < 3; ++a)
                    inside = std::min({inside, c[a] - lo[a], hi[a] - c[a]});
                error = std::max(error, inside);
            }
        const Color colour = mesh->colors[mesh->indices[3 * triangles.front() + 2]];
        const auto first = static_cast<uint32_t>(out->positions.size());
        for (int k = 0; k < 8; ++k) {
            const double u = (k & 1) ? hi[0] : lo[0], v = (k & 2) ? hi[1] : lo[1], z = (k & 4) ? hi[2] : lo[2];
            out->positions.push_back(Vec3f(float(u * ux - v * uy), float(u * uy + v * ux), float(z)));
            out->colors.push_back(colour);
        }
        // Counter-clockwise seen from outside (u, v, z is right-handed).
        static const uint32_t faces[36] = {0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4,
                                           2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5};
        for (uint32_t i : faces)
            out->indices.push_back(first + i);
        out->triangleObjects.insert(out->triangleObjects.end(), 12, object);
        changed = true;
    }
    if (!changed)
        return mesh;
    return out->triangleCount() > 0 ? out : nullptr;
}

// An open mesh with its vertices merged per cell at their mean; triangles
// whose corners merge are left out, and so is a triangle on the same three
// merged corners as one kept before (a thin slab's top and bottom, a swept
// part's two sides).
std::shared_ptr<const SceneMesh> meshSimplifierOpen(const std::shared_ptr<const SceneMesh>& mesh, double cell,
                                                    double& error)
{
    using CellKey = std::tuple<int64_t, int64_t, int64_t>;
    struct CellKeyHash {
        size_t operator()(const CellKey& k) const
        {
            const uint64_t h = uint64_t(std::get<0>(k)) * 0x9E3779B97F4A7C15ull ^
                               uint64_t(std::get<1>(k)) * 0xC2B2AE3D27D4EB4Full ^
                               uint64_t(std::get<2>(k)) * 0x165667B19E3779F9ull;
            return static_cast<size_t>(h ^ (h >> 31));
        }
    };
    std::unordered_map<CellKey, uint32_t, CellKeyHash> cells;
    cells.reserve(mesh->positions.size());
    std::vector<uint32_t> cluster(mesh->positions.size());
    std::vector<Vec3d> sum;
    std::vector<int> count;
    std::vector<Color> colour;
    for (size_t v = 0; v < mesh->positions.size(); ++v) {
        const Vec3f& p = mesh->positions[v];
        const CellKey key(int64_t(std::floor(p.x / cell)), int64_t(std::floor(p.y / cell)),
                          int64_t(std::floor(p.z / cell)));
        const auto found = cells.emplace(key, static_cast<uint32_t>(sum.size()));
        if (found.second) {
            sum.push_back(Vec3d(0, 0, 0));
            count.push_back(0);
            colour.push_back(mesh->colors[v]);
        }
        const uint32_t c = found.first->second;
        cluster[v] = c;
        sum[c] = sum[c] + Vec3d(p);
        ++count[c];
    }
    if (sum.size() == mesh->positions.size())
        return mesh; // nothing merges
    auto out = std::make_shared<SceneMesh>();
    out->origin = mesh->origin;
    out->objects = mesh->objects;
    for (size_t c = 0; c < sum.size(); ++c) {
        const Vec3d mean = sum[c] * (1.0 / count[c]);
        out->positions.push_back(Vec3f(float(mean.x), float(mean.y), float(mean.z)));
        out->colors.push_back(colour[c]);
    }
    for (size_t v = 0; v < mesh->positions.size(); ++v)
        error = std::max(error, (Vec3d(mesh->positions[v]) - Vec3d(out->positions[cluster[v]])).length());
    struct CornersHash {
        size_t operator()(const std::array<uint32_t, 3>& k) const
        {
            const uint64_t h = (uint64_t(k[0]) * 0x9E3779B97F4A7C15ull) ^ (uint64_t(k[1]) * 0xC2B2AE3D27D4EB4Full) ^
                               (uint64_t(k[2]) * 0x165667B19E3779F9ull);
            return static_cast<size_t>(h ^ (h >> 29));
        }
    };
    std::unordered_set<std::array<uint32_t, 3>, CornersHash> kept;
    kept.reserve(mesh->triangleCount());
    for (size_t t = 0; t < mesh->triangleCount(); ++t) {
        const uint32_t a = cluster[mesh->indices[3 * t]], b = cluster[mesh->indices[3 * t + 1]],
                       c = cluster[mesh->indices[3 * t + 2]];
        if (a == b || b == c || a == c)
            continue;
        std::array<uint32_t, 3> corners{a, b, c};
        std::sort(corners.begin(), corners.end());
        if (!kept.insert(corners).second)
            continue;
        out->indices.insert(out->indices.end(), {a, b, c});
        out->triangleObjects.push_back(mesh->triangleObjects[t]);
    }
    return out->triangleCount() > 0 ? out : nullptr;
}

} // namespace

MeshDetailLevel MeshSimplifier::Simplify(const std::vector<std::shared_ptr<const SceneMesh>>& meshes, double cell)
{
    MeshDetailLevel level;
    for (const auto& mesh : meshes) {
        if (!mesh || mesh->triangleCount() == 0)
            continue;
        auto coarse = mesh->closed ? meshSimplifierClosed(mesh, cell, level.error)
                                   : meshSimplifierOpen(mesh, cell, level.error);
        if (!coarse)
            continue;
        level.triangles += coarse->triangleCount();
        level.bounds.push_back(coarse->bounds());
        level.meshes.push_back(std::move(coarse));
    }
    return level;
}

std::vector<MeshDetailLevel> MeshSimplifier::Levels(const std::vector<std::shared_ptr<const SceneMesh>>& meshes)
{
    BBox3d box;
    size_t triangles = 0;
    for (const auto& mesh : meshes)
        if (mesh && mesh->triangleCount() > 0) {
            box.extend(mesh->bounds());
            triangles += mesh->triangleCount();
        }
    std::vector<MeshDetailLevel> levels;
    const double side = box.isEmpty() ? 0.0 : std::max(box.max.x - box.min.x, box.max.y - box.min.y);
    if (!(side > 0.0))
        return levels;
    // Cells of about 0.3 %, 1 % and 4 % of the tile: a level that saves
    // less than a tenth of the triangles is not worth its memory. The finest
    // takes the thickness out of thin swept parts (road slabs, kerbs), which
    // from a few hundred metres lies within a pixel.
    for (const double share : {1.0 / 384.0, 1.0 / 96.0, 1.0 / 24.0}) {
        MeshDetailLevel level = Simplify(meshes, side * share);
        if (10 * level.triangles > 9 * triangles)
            continue;
        triangles = level.triangles;
        levels.push_back(std::move(level));
    }
    return levels;
}

} // namespace kvon
