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
    std::vector<Vec3d> normals(triangles);
    std::vector<uint8_t> bins(triangles);
    size_t perBin[facingGroupsCount] = {};
    for (size_t t = 0; t < triangles; ++t) {
        const Vec3d a(mesh.positions[mesh.indices[3 * t]]), b(mesh.positions[mesh.indices[3 * t + 1]]),
            c(mesh.positions[mesh.indices[3 * t + 2]]);
        const Vec3d n = cross(b - a, c - a);
        const double length = n.length();
        const bool valid = length > 0.0 && std::isfinite(length);
        normals[t] = valid ? n / length : Vec3d(0, 0, 0);
        bins[t] = uint8_t(valid ? facingGroupsBin(normals[t]) : facingGroupsNone);
        ++perBin[bins[t]];
    }
    std::vector<FacingGroup> groups;
    size_t start[facingGroupsCount] = {};
    int groupOf[facingGroupsCount];
    for (int b = 0, at = 0; b < facingGroupsCount; ++b) {
        start[b] = size_t(at);
        at += int(perBin[b]);
        groupOf[b] = -1;
        if (perBin[b] == 0)
            continue;
        groupOf[b] = int(groups.size());
        FacingGroup g;
        g.first = uint32_t(start[b]);
        g.count = uint32_t(perBin[b]);
        g.axis = Vec3d(0, 0, 0);
        groups.push_back(g);
    }
    order.assign(triangles, 0);
    size_t next[facingGroupsCount];
    std::copy(std::begin(start), std::end(start), std::begin(next));
    for (size_t t = 0; t < triangles; ++t) {
        order[next[bins[t]]++] = uint32_t(t);
        FacingGroup& g = groups[size_t(groupOf[bins[t]])];
        g.axis = g.axis + normals[t];
        for (int k = 0; k < 3; ++k)
            g.box.extend(Vec3d(mesh.positions[mesh.indices[3 * t + k]]));
    }
    for (int b = 0; b < facingGroupsCount; ++b) {
        if (groupOf[b] < 0)
            continue;
        FacingGroup& g = groups[size_t(groupOf[b])];
        const double length = g.axis.length();
        if (b == facingGroupsNone || !(length > 1e-9)) {
            g.axis = Vec3d(0, 0, 1);
            g.spread = facingGroupsPi;
            continue;
        }
        g.axis = g.axis / length;
        double least = 1.0;
        for (uint32_t i = g.first; i < g.first + g.count; ++i)
            least = std::min(least, dot(normals[order[i]], g.axis));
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
