#include "MeshSimplifier.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <map>
#include <set>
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
    out->shrinkToFit(); // kept as long as its tile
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
    out->water = mesh->water; // far off, still drawn as water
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
    out->shrinkToFit(); // kept as long as its tile
    return out->triangleCount() > 0 ? out : nullptr;
}

// Point-cloud markers thinned to the first of each cell; a dropped marker
// lies within the cell's diagonal of a kept one.
std::shared_ptr<const SceneMesh> meshSimplifierThinMarkers(const std::shared_ptr<const SceneMesh>& mesh, double cell,
                                                           double& error)
{
    const size_t markers = mesh->positions.size() / SceneMesh::MarkerPositions;
    if (markers * SceneMesh::MarkerTriangles != mesh->triangleCount() || !(cell > 0.0))
        return mesh; // not markers alone: left as it is
    std::set<std::tuple<int64_t, int64_t, int64_t>> cells;
    auto out = std::make_shared<SceneMesh>();
    out->origin = mesh->origin;
    out->objects = mesh->objects;
    out->markerThinning = mesh->markerThinning;
    for (size_t m = 0; m < markers; ++m) {
        // The flat square's corners 0 and 2 are opposite: their middle is the point.
        const Vec3f& a = mesh->positions[m * SceneMesh::MarkerPositions];
        const Vec3f& b = mesh->positions[m * SceneMesh::MarkerPositions + 2];
        const Vec3d c((double(a.x) + b.x) / 2, (double(a.y) + b.y) / 2, (double(a.z) + b.z) / 2);
        if (!cells.emplace(int64_t(std::floor(c.x / cell)), int64_t(std::floor(c.y / cell)),
                           int64_t(std::floor(c.z / cell))).second)
            continue;
        // Copied whole, so that the next level finds markers again.
        const uint32_t base = static_cast<uint32_t>(out->positions.size());
        const size_t first = m * SceneMesh::MarkerPositions;
        out->positions.insert(out->positions.end(), mesh->positions.begin() + first,
                              mesh->positions.begin() + first + SceneMesh::MarkerPositions);
        out->colors.insert(out->colors.end(), mesh->colors.begin() + first,
                           mesh->colors.begin() + first + SceneMesh::MarkerPositions);
        for (size_t t = m * SceneMesh::MarkerTriangles; t < (m + 1) * SceneMesh::MarkerTriangles; ++t) {
            for (int k = 0; k < 3; ++k)
                out->indices.push_back(base + (mesh->indices[3 * t + k] - static_cast<uint32_t>(first)));
            out->triangleObjects.push_back(mesh->triangleObjects[t]);
        }
    }
    if (out->triangleCount() == mesh->triangleCount())
        return mesh;
    error = std::max(error, cell * std::sqrt(3.0));
    out->shrinkToFit();
    return out->triangleCount() > 0 ? out : nullptr;
}

// The distance of `p` from the triangle a, b, c.
double meshSimplifierDistance(const Vec3d& p, const Vec3d& a, const Vec3d& b, const Vec3d& c)
{
    const Vec3d n = cross(b - a, c - a);
    const double area = n.lengthSquared();
    if (area > 0.0) {
        // Inside the triangle's prism: the distance from its plane.
        const bool inside = dot(cross(b - a, p - a), n) >= 0.0 && dot(cross(c - b, p - b), n) >= 0.0 &&
                            dot(cross(a - c, p - c), n) >= 0.0;
        if (inside)
            return std::abs(dot(p - a, n)) / std::sqrt(area);
    }
    const auto segment = [&](const Vec3d& u, const Vec3d& v) {
        const Vec3d d = v - u;
        const double l = d.lengthSquared();
        const double t = l > 0.0 ? std::clamp(dot(p - u, d) / l, 0.0, 1.0) : 0.0;
        return (p - (u + d * t)).length();
    };
    return std::min({segment(a, b), segment(b, c), segment(c, a)});
}

// The squared distances of a point from a sum of planes (a x + b y + c z + d = 0).
struct MeshSimplifierQuadric {
    double q[10] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}; // aa ab ac ad bb bc bd cc cd dd

    void addPlane(const Vec3d& n, double d)
    {
        const double a = n.x, b = n.y, c = n.z;
        const double add[10] = {a * a, a * b, a * c, a * d, b * b, b * c, b * d, c * c, c * d, d * d};
        for (int i = 0; i < 10; ++i)
            q[i] += add[i];
    }
    void add(const MeshSimplifierQuadric& o)
    {
        for (int i = 0; i < 10; ++i)
            q[i] += o.q[i];
    }
    double at(const Vec3d& p) const
    {
        const double x = p.x, y = p.y, z = p.z;
        const double v = q[0] * x * x + 2 * q[1] * x * y + 2 * q[2] * x * z + 2 * q[3] * x + q[4] * y * y +
                         2 * q[5] * y * z + 2 * q[6] * y + q[7] * z * z + 2 * q[8] * z + q[9];
        return std::max(v, 0.0);
    }
};

// An open mesh with edges collapsed while the surface stays within `limit`
// of the full one. A collapse moves one end of an edge onto the other, so
// the corners left are corners of the full mesh; the merged corner must
// stay within `limit` of the plane of every full triangle it gathered and
// of the upright planes along the mesh's borders (which keep outlines and
// colour seams in place), no triangle may turn over and the surface stays
// a surface. Unlike merging per cell, this takes out the cuts along a
// draped ribbon where the ground bends it little.
std::shared_ptr<const SceneMesh> meshSimplifierCollapse(const std::shared_ptr<const SceneMesh>& mesh, double limit,
                                                        double& error)
{
    struct Corner {
        float x, y, z;
        bool operator==(const Corner& o) const { return x == o.x && y == o.y && z == o.z; }
    };
    struct CornerHash {
        size_t operator()(const Corner& c) const
        {
            uint32_t bits[3];
            std::memcpy(bits, &c.x, sizeof(float));
            std::memcpy(bits + 1, &c.y, sizeof(float));
            std::memcpy(bits + 2, &c.z, sizeof(float));
            uint64_t h = 0xcbf29ce484222325ull;
            for (uint32_t b : bits)
                h = (h ^ b) * 0x100000001b3ull;
            return static_cast<size_t>(h ^ (h >> 32));
        }
    };
    // Corners that repeat a position become one vertex; each triangle keeps
    // its corners' colours, so where colours meet the two sides share their
    // corners and stay joined, however far those move.
    std::unordered_map<Corner, uint32_t, CornerHash> seen;
    seen.reserve(mesh->positions.size());
    std::vector<uint32_t> welded(mesh->positions.size());
    std::vector<Vec3d> position;
    for (size_t v = 0; v < mesh->positions.size(); ++v) {
        const Vec3f& p = mesh->positions[v];
        const Corner key{p.x, p.y, p.z};
        const auto found = seen.emplace(key, static_cast<uint32_t>(position.size()));
        if (found.second)
            position.push_back(Vec3d(p));
        welded[v] = found.first->second;
    }
    const size_t vertexCount = position.size();
    std::vector<std::array<uint32_t, 3>> triangles;
    std::vector<uint32_t> objects;
    std::vector<std::array<Color, 3>> colours; // each triangle's, at its corners
    // A textured mesh's triangles keep their image and their corners'
    // texture coordinates the same way.
    const bool textured = mesh->textured() && mesh->texCoords.size() == mesh->positions.size();
    std::vector<std::array<Vec2f, 3>> uvs;
    std::vector<uint16_t> slots;
    triangles.reserve(mesh->triangleCount());
    for (size_t t = 0; t < mesh->triangleCount(); ++t) {
        const std::array<uint32_t, 3> k{welded[mesh->indices[3 * t]], welded[mesh->indices[3 * t + 1]],
                                        welded[mesh->indices[3 * t + 2]]};
        if (k[0] == k[1] || k[1] == k[2] || k[0] == k[2])
            continue; // no area to draw
        triangles.push_back(k);
        objects.push_back(mesh->triangleObjects[t]);
        colours.push_back({mesh->colors[mesh->indices[3 * t]], mesh->colors[mesh->indices[3 * t + 1]],
                           mesh->colors[mesh->indices[3 * t + 2]]});
        if (textured) {
            uvs.push_back({mesh->texCoords[mesh->indices[3 * t]], mesh->texCoords[mesh->indices[3 * t + 1]],
                           mesh->texCoords[mesh->indices[3 * t + 2]]});
            slots.push_back(t < mesh->triangleTextures.size() ? mesh->triangleTextures[t] : 0);
        }
    }
    const auto normalOf = [&](const std::array<uint32_t, 3>& k) {
        return cross(position[k[1]] - position[k[0]], position[k[2]] - position[k[0]]);
    };
    const auto uvAt = [&](uint32_t t, uint32_t v) {
        for (int k = 0; k < 3; ++k)
            if (triangles[t][size_t(k)] == v)
                return std::array<float, 2>{uvs[t][size_t(k)].x, uvs[t][size_t(k)].y};
        return std::array<float, 2>{0.0f, 0.0f};
    };
    std::vector<MeshSimplifierQuadric> quadric(vertexCount);
    std::vector<std::vector<uint32_t>> around(vertexCount); // triangles at each vertex
    struct EdgeUse {
        int uses = 0;
        uint32_t first = 0, last = 0; // triangles
    };
    std::unordered_map<uint64_t, EdgeUse> edges;
    edges.reserve(triangles.size() * 2);
    const auto edgeKey = [](uint32_t a, uint32_t b) {
        return a < b ? (uint64_t(a) << 32 | b) : (uint64_t(b) << 32 | a);
    };
    for (uint32_t t = 0; t < triangles.size(); ++t) {
        const auto& k = triangles[t];
        const Vec3d n = normalOf(k);
        const double length = n.length();
        for (int c = 0; c < 3; ++c) {
            around[k[c]].push_back(t);
            auto& use = edges[edgeKey(k[c], k[(c + 1) % 3])];
            if (use.uses++ == 0)
                use.first = t;
            use.last = t;
        }
        if (!(length > 0.0))
            continue;
        const Vec3d unit = n * (1.0 / length);
        const double d = -dot(unit, position[k[0]]);
        for (int c = 0; c < 3; ++c)
            quadric[k[c]].addPlane(unit, d);
    }
    // Borders and colour seams keep their place across them; an edge of
    // more than two triangles keeps its ends where they are.
    std::vector<uint8_t> fixed(vertexCount, 0);
    for (const auto& [key, use] : edges) {
        const uint32_t a = uint32_t(key >> 32), b = uint32_t(key & 0xffffffffu);
        if (use.uses > 2) {
            fixed[a] = fixed[b] = 1;
            continue;
        }
        bool seam = use.uses == 2 && colours[use.first][0] != colours[use.last][0];
        // Where the image or its coordinates change across the edge.
        if (textured && use.uses == 2 && !seam)
            seam = slots[use.first] != slots[use.last] || uvAt(use.first, a) != uvAt(use.last, a)
                   || uvAt(use.first, b) != uvAt(use.last, b);
        if (use.uses != 1 && !seam)
            continue;
        const Vec3d along = position[b] - position[a];
        Vec3d side = cross(along, normalOf(triangles[use.last]));
        const double length = side.length();
        if (!(length > 0.0)) {
            fixed[a] = fixed[b] = 1;
            continue;
        }
        side = side * (1.0 / length);
        const double d = -dot(side, position[a]);
        quadric[a].addPlane(side, d);
        quadric[b].addPlane(side, d);
    }

    std::vector<uint8_t> alive(triangles.size(), 1);
    std::vector<uint8_t> gone(vertexCount, 0);
    std::vector<uint32_t> into(vertexCount); // the vertex each was moved onto
    for (uint32_t v = 0; v < vertexCount; ++v)
        into[v] = v;
    std::vector<uint32_t> stamp(vertexCount, 0);
    struct Candidate {
        double cost;
        uint32_t from, to, fromStamp, toStamp;
        bool operator<(const Candidate& o) const { return cost > o.cost; } // the cheapest on top
    };
    std::vector<Candidate> heap;
    const double allowed = limit * limit;
    const auto consider = [&](uint32_t a, uint32_t b) {
        MeshSimplifierQuadric sum = quadric[a];
        sum.add(quadric[b]);
        if (!fixed[a]) {
            const double cost = sum.at(position[b]);
            if (cost <= allowed)
                heap.push_back({cost, a, b, stamp[a], stamp[b]});
        }
        if (!fixed[b]) {
            const double cost = sum.at(position[a]);
            if (cost <= allowed)
                heap.push_back({cost, b, a, stamp[b], stamp[a]});
        }
    };
    for (const auto& entry : edges)
        consider(uint32_t(entry.first >> 32), uint32_t(entry.first & 0xffffffffu));
    std::make_heap(heap.begin(), heap.end());

    const auto hasCorner = [&](uint32_t t, uint32_t v) {
        const auto& k = triangles[t];
        return k[0] == v || k[1] == v || k[2] == v;
    };
    std::vector<uint32_t> neighbours, opposite;
    // Each vertex's last mark as a neighbour of a candidate's two ends.
    std::vector<uint32_t> markFrom(vertexCount, 0), markTo(vertexCount, 0);
    uint32_t mark = 0;
    std::vector<std::pair<uint16_t, std::array<float, 2>>> toUvs;
    const auto neighboursOf = [&](uint32_t v, std::vector<uint32_t>& out) {
        out.clear();
        for (uint32_t t : around[v])
            for (uint32_t c : triangles[t])
                if (c != v)
                    out.push_back(c);
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
    };
    size_t left = triangles.size();
    while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end());
        const Candidate c = heap.back();
        heap.pop_back();
        if (gone[c.from] || gone[c.to] || stamp[c.from] != c.fromStamp || stamp[c.to] != c.toStamp)
            continue;
        // The surface stays a surface: the two ends share no neighbour but
        // the far corners of the triangles on their edge.
        opposite.clear();
        for (uint32_t t : around[c.from])
            if (hasCorner(t, c.to))
                for (uint32_t v : triangles[t])
                    if (v != c.from && v != c.to)
                        opposite.push_back(v);
        if (opposite.empty())
            continue; // not an edge any more
        std::sort(opposite.begin(), opposite.end());
        // Marked, not sorted: most candidates fail here or below, and a
        // vertex's triangles (those gone with it included) can be many.
        ++mark;
        for (uint32_t t : around[c.from])
            for (uint32_t v : triangles[t])
                if (v != c.from)
                    markFrom[v] = mark;
        size_t common = 0;
        for (uint32_t t : around[c.to])
            for (uint32_t v : triangles[t])
                if (v != c.to && markTo[v] != mark) {
                    markTo[v] = mark;
                    common += markFrom[v] == mark ? 1 : 0;
                }
        bool link = common == opposite.size();
        for (size_t i = 0; link && i < opposite.size(); ++i)
            link = (i == 0 || opposite[i] != opposite[i - 1]) && markFrom[opposite[i]] == mark
                   && markTo[opposite[i]] == mark;
        if (!link)
            continue;
        // No triangle left turns over or loses its area.
        bool turns = false;
        for (uint32_t t : around[c.from]) {
            if (hasCorner(t, c.to))
                continue;
            std::array<uint32_t, 3> k = triangles[t];
            const Vec3d before = normalOf(k);
            for (uint32_t& v : k)
                if (v == c.from)
                    v = c.to;
            const Vec3d after = normalOf(k);
            if (!(dot(before, after) > 0.2 * before.length() * after.length())) {
                turns = true;
                break;
            }
        }
        if (turns)
            continue;
        // The coordinates each image has at the corner kept, taken before
        // the triangles on the edge go (they may be all it has).
        toUvs.clear();
        if (textured)
            for (uint32_t o : around[c.to])
                if (alive[o])
                    toUvs.emplace_back(slots[o], uvAt(o, c.to));
        quadric[c.to].add(quadric[c.from]);
        gone[c.from] = 1;
        into[c.from] = c.to;
        ++stamp[c.to];
        for (uint32_t t : around[c.from]) {
            if (hasCorner(t, c.to)) {
                alive[t] = 0;
                --left;
                continue;
            }
            for (size_t k = 0; k < 3; ++k) {
                if (triangles[t][k] != c.from)
                    continue;
                triangles[t][k] = c.to;
                // The corner takes the coordinates its image has at the
                // corner it moved onto.
                for (const auto& [slot, uv] : toUvs)
                    if (slot == slots[t]) {
                        uvs[t][k] = Vec2f(uv[0], uv[1]);
                        break;
                    }
            }
            around[c.to].push_back(t);
        }
        around[c.from].clear();
        auto& mine = around[c.to];
        mine.erase(std::remove_if(mine.begin(), mine.end(), [&](uint32_t t) { return !alive[t]; }), mine.end());
        neighboursOf(c.to, neighbours);
        for (uint32_t n : neighbours) {
            const size_t before = heap.size();
            consider(n, c.to);
            for (size_t i = before + 1; i <= heap.size(); ++i)
                std::push_heap(heap.begin(), heap.begin() + ptrdiff_t(i));
        }
    }
    if (left == mesh->triangleCount())
        return mesh; // nothing collapses
    // The error as measured: how far each full corner that went lies from
    // the triangles left near it (the quadrics' sum of squares overstates
    // it where many planes gathered). Found through a plan grid of the
    // triangles left, each in the cells within `limit` of its box.
    BBox3d extent;
    for (const Vec3d& p : position)
        extent.extend(p);
    const double cellSize = std::max({(extent.max.x - extent.min.x) / 64.0, (extent.max.y - extent.min.y) / 64.0,
                                      limit, 1e-9});
    const int columns = std::max(1, int(std::ceil((extent.max.x - extent.min.x) / cellSize)));
    const int rows = std::max(1, int(std::ceil((extent.max.y - extent.min.y) / cellSize)));
    const auto column = [&](double x) { return std::clamp(int((x - extent.min.x) / cellSize), 0, columns - 1); };
    const auto row = [&](double y) { return std::clamp(int((y - extent.min.y) / cellSize), 0, rows - 1); };
    std::vector<std::vector<uint32_t>> grid(size_t(columns) * size_t(rows));
    for (uint32_t t = 0; t < triangles.size(); ++t) {
        if (!alive[t])
            continue;
        BBox3d box;
        for (uint32_t v : triangles[t])
            box.extend(position[v]);
        for (int j = row(box.min.y - limit); j <= row(box.max.y + limit); ++j)
            for (int i = column(box.min.x - limit); i <= column(box.max.x + limit); ++i)
                grid[size_t(j) * size_t(columns) + size_t(i)].push_back(t);
    }
    for (uint32_t v = 0; v < vertexCount; ++v) {
        if (!gone[v])
            continue;
        double nearest = 1e300;
        for (uint32_t t : grid[size_t(row(position[v].y)) * size_t(columns) + size_t(column(position[v].x))]) {
            const auto& k = triangles[t];
            nearest =
                std::min(nearest, meshSimplifierDistance(position[v], position[k[0]], position[k[1]], position[k[2]]));
            if (nearest <= error)
                break; // it cannot raise the error
        }
        // Nothing left near it (a part thinner than the limit went): the
        // quadric's bound, within the limit of the planes it gathered.
        if (nearest > limit) {
            uint32_t r = into[v];
            while (gone[r])
                r = into[r];
            nearest = std::min(nearest, std::sqrt(quadric[r].at(position[r])));
        }
        error = std::max(error, nearest);
    }
    auto out = std::make_shared<SceneMesh>();
    out->origin = mesh->origin;
    out->objects = mesh->objects;
    out->water = mesh->water; // far off, still drawn as water
    if (textured)
        out->textures = mesh->textures;
    // (vertex, colour, texture coordinates) to the new vertex
    std::map<std::tuple<uint32_t, uint32_t, uint64_t>, uint32_t> index;
    std::set<std::array<uint32_t, 3>> kept; // a fold's two sides on the same corners: once
    for (size_t t = 0; t < triangles.size(); ++t) {
        if (!alive[t])
            continue;
        std::array<uint32_t, 3> corners = triangles[t];
        std::sort(corners.begin(), corners.end());
        if (!kept.insert(corners).second)
            continue;
        for (int k = 0; k < 3; ++k) {
            const uint32_t v = triangles[t][size_t(k)];
            const Color& c = colours[t][size_t(k)];
            uint64_t uvBits = 0;
            if (textured) {
                uint32_t bits[2];
                std::memcpy(bits, &uvs[t][size_t(k)].x, sizeof(float));
                std::memcpy(bits + 1, &uvs[t][size_t(k)].y, sizeof(float));
                uvBits = uint64_t(bits[0]) << 32 | bits[1];
            }
            const auto found =
                index.emplace(std::make_tuple(v, c.packed(), uvBits), static_cast<uint32_t>(out->positions.size()));
            if (found.second) {
                out->positions.push_back(Vec3f(float(position[v].x), float(position[v].y), float(position[v].z)));
                out->colors.push_back(c);
                if (textured)
                    out->texCoords.push_back(uvs[t][size_t(k)]);
            }
            out->indices.push_back(found.first->second);
        }
        if (textured)
            out->triangleTextures.push_back(slots[t]);
        out->triangleObjects.push_back(objects[t]);
    }
    out->shrinkToFit(); // kept as long as its tile
    return out->triangleCount() > 0 ? out : nullptr;
}

} // namespace

MeshDetailLevel MeshSimplifier::Simplify(const std::vector<std::shared_ptr<const SceneMesh>>& meshes, double cell,
                                         bool ground)
{
    MeshDetailLevel level;
    for (const auto& mesh : meshes) {
        if (!mesh || mesh->triangleCount() == 0)
            continue;
        std::shared_ptr<const SceneMesh> coarse;
        if (mesh->underlay || mesh->earthwork || mesh->whole) {
            // An underlay lies in the plane of the ground, under the roads
            // on it by the renderer's depth offset: a coarser copy, off
            // that plane by up to its error, would sink under the ground or
            // rise over the roads in patches.
            // Cut on the ground's lattice, it has few triangles anyway.
            // The slopes the underlays lie on stay whole with them, and so
            // do meshes asked to.
            coarse = mesh;
        } else if (mesh->markerThinning > 0.0) {
            coarse = meshSimplifierThinMarkers(mesh, cell * mesh->markerThinning, level.error);
        } else if (mesh->closed) {
            coarse = meshSimplifierClosed(mesh, cell, level.error);
        } else {
            // The ground only merges per cell: its tile borders must meet
            // those of tiles drawn at other levels.
            coarse = ground ? meshSimplifierOpen(mesh, cell, level.error)
                            : meshSimplifierCollapse(mesh, cell, level.error);
        }
        if (!coarse)
            continue;
        level.triangles += coarse->triangleCount();
        level.bounds.push_back(coarse->bounds());
        level.meshes.push_back(std::move(coarse));
    }
    return level;
}

std::vector<MeshDetailLevel> MeshSimplifier::Levels(const std::vector<std::shared_ptr<const SceneMesh>>& meshes,
                                                    bool ground)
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
    // Past the ground, each level is made from the one before: it has far
    // fewer triangles than the full meshes, and its error adds to that
    // level's, so it still bounds the distance from the full surfaces. The
    // ground merges on the full meshes' cells, so its tile borders keep
    // meeting those of its neighbours.
    levels.reserve(3); // `source` may point into it
    const std::vector<std::shared_ptr<const SceneMesh>>* source = &meshes;
    double sourceError = 0.0;
    for (const double share : {1.0 / 384.0, 1.0 / 96.0, 1.0 / 24.0}) {
        MeshDetailLevel level = Simplify(*source, side * share, ground);
        if (10 * level.triangles > 9 * triangles)
            continue;
        triangles = level.triangles;
        if (!ground) {
            level.error += sourceError;
            sourceError = level.error;
        }
        levels.push_back(std::move(level));
        if (!ground)
            source = &levels.back().meshes;
    }
    return levels;
}

} // namespace kvon
