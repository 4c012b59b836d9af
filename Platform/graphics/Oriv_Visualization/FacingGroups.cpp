#include "FacingGroups.h"

#include <Oriv_Visualization/SceneMesh.h>

#include <algorithm>
#include <cmath>

namespace kvon {

namespace {

constexpr double facingGroupsPi = 3.14159265358979323846;
// Up, 8 sectors tilted up, 16 level ones, 8 tilted down, down, no normal:
// in this order a camera above sees a few runs of neighbouring groups.
constexpr int facingGroupsTilted = 8, facingGroupsLevel = 16;
constexpr int facingGroupsCount = 1 + facingGroupsTilted + facingGroupsLevel + facingGroupsTilted + 2;
constexpr int facingGroupsNone = facingGroupsCount - 1;
// Angles a group must clear beyond facing away: positions in single
// precision must not turn a nearly edge-on triangle round.
constexpr double facingGroupsMargin = 1e-3;
// Cells along each of the two axes of the grid that parts a group by place,
// at most, and the triangles a mesh needs per cell for a finer grid.
constexpr int facingGroupsSide = 4;
constexpr double facingGroupsPartTriangles = 128.0;

int facingGroupsBin(const Vec3d& n)
{
    const auto sector = [&](int sectors) {
        const double turn = (std::atan2(n.y, n.x) + facingGroupsPi) / (2.0 * facingGroupsPi);
        return std::clamp(int(turn * sectors), 0, sectors - 1);
    };
    if (n.z > 0.92)
        return 0;
    if (n.z > 0.38)
        return 1 + sector(facingGroupsTilted);
    if (n.z >= -0.38)
        return 1 + facingGroupsTilted + sector(facingGroupsLevel);
    if (n.z >= -0.92)
        return 1 + facingGroupsTilted + facingGroupsLevel + sector(facingGroupsTilted);
    return facingGroupsNone - 1;
}

} // namespace

std::vector<FacingGroup> FacingGroups::Sort(const SceneMesh& mesh, std::vector<uint32_t>& order)
{
    const size_t triangles = mesh.triangleCount();
    // The grid over the mesh's two widest extents: up to 4 x 4 cells, fewer
    // on a small mesh, so a part keeps enough triangles to be worth a test.
    BBox3d bounds;
    for (const Vec3f& p : mesh.positions)
        bounds.extend(Vec3d(p));
    int axes[3] = {0, 1, 2};
    const Vec3d extent = bounds.isEmpty() ? Vec3d(0, 0, 0) : bounds.max - bounds.min;
    std::sort(std::begin(axes), std::end(axes), [&](int a, int b) { return extent[a] > extent[b]; });
    const int side = std::clamp(int(std::sqrt(double(triangles) / facingGroupsPartTriangles)), 1, facingGroupsSide);
    const int cells = side * side;
    const auto cellAlong = [&](int axis, double at) {
        const double u = extent[axis] > 0.0 ? (at - bounds.min[axis]) / extent[axis] : 0.0;
        return u >= 0.0 ? std::min(int(u * side), side - 1) : 0; // NaN too goes to the first
    };

    std::vector<Vec3d> normals(triangles);
    std::vector<uint16_t> keys(triangles);
    std::vector<size_t> perKey(size_t(facingGroupsCount) * cells, 0);
    for (size_t t = 0; t < triangles; ++t) {
        const Vec3d a(mesh.positions[mesh.indices[3 * t]]), b(mesh.positions[mesh.indices[3 * t + 1]]),
            c(mesh.positions[mesh.indices[3 * t + 2]]);
        int bin = facingGroupsNone;
        if (mesh.closed) {
            const Vec3d n = cross(b - a, c - a);
            const double length = n.length();
            if (length > 0.0 && std::isfinite(length)) {
                normals[t] = n / length;
                bin = facingGroupsBin(normals[t]);
            }
        }
        const Vec3d centre = (a + b + c) / 3.0;
        const int cell = cellAlong(axes[0], centre[axes[0]]) * side + cellAlong(axes[1], centre[axes[1]]);
        keys[t] = uint16_t(bin * cells + cell);
        ++perKey[keys[t]];
    }
    std::vector<size_t> next(perKey.size());
    for (size_t k = 0, at = 0; k < perKey.size(); ++k) {
        next[k] = at;
        at += perKey[k];
    }
    order.assign(triangles, 0);
    for (size_t t = 0; t < triangles; ++t)
        order[next[keys[t]]++] = uint32_t(t);

    std::vector<FacingGroup> groups;
    std::vector<int> groupBins; // each group's facing bin
    for (size_t k = 0, at = 0; k < perKey.size(); at += perKey[k], ++k) {
        if (perKey[k] == 0)
            continue;
        const int bin = int(k) / cells;
        if (groupBins.empty() || groupBins.back() != bin) {
            FacingGroup g;
            g.first = uint32_t(at);
            g.axis = Vec3d(0, 0, 0);
            groups.push_back(g);
            groupBins.push_back(bin);
        }
        FacingGroup& g = groups.back();
        FacingGroupPart part;
        part.first = uint32_t(at);
        part.count = uint32_t(perKey[k]);
        for (size_t i = at; i < at + perKey[k]; ++i) {
            const uint32_t t = order[i];
            g.axis = g.axis + normals[t];
            for (int corner = 0; corner < 3; ++corner)
                part.box.extend(Vec3d(mesh.positions[mesh.indices[3 * t + corner]]));
        }
        g.count += part.count;
        g.box.extend(part.box);
        g.parts.push_back(part);
    }
    for (size_t i = 0; i < groups.size(); ++i) {
        FacingGroup& g = groups[i];
        const double length = g.axis.length();
        if (groupBins[i] == facingGroupsNone || !(length > 1e-9)) {
            g.axis = Vec3d(0, 0, 1);
            g.spread = facingGroupsPi;
            continue;
        }
        g.axis = g.axis / length;
        double least = 1.0;
        for (uint32_t at = g.first; at < g.first + g.count; ++at)
            least = std::min(least, dot(normals[order[at]], g.axis));
        g.spread = std::acos(std::clamp(least, -1.0, 1.0));
    }
    return groups;
}

bool FacingGroups::FacesAway(const FacingGroup& group, const Vec3d& eye)
{
    if (group.box.isEmpty() || !(group.spread < 0.5 * facingGroupsPi))
        return false;
    // Seen from anywhere in the box, the eye lies within `widen` of the
    // direction from the box's centre.
    const Vec3d centre = (group.box.min + group.box.max) * 0.5;
    const double radius = 0.5 * (group.box.max - group.box.min).length();
    const Vec3d toEye = eye - centre;
    const double distance = toEye.length();
    if (!(distance > radius))
        return false;
    const double widen = std::asin(radius / distance);
    const double clear = group.spread + widen + facingGroupsMargin;
    if (!(clear < 0.5 * facingGroupsPi))
        return false;
    // Every normal then makes more than a right angle with every line to the eye.
    return dot(group.axis, toEye) < -distance * std::sin(clear);
}

} // namespace kvon
