#include "GradedRoadMesh.h"

#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Tin/TerrainOperation.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kvon {

namespace {

// A footprint as its strip: the centre forward and, station by station,
// the edge it reaches (stored forward, then back). False for a footprint
// of another shape.
bool grmStrip(const Grading& grading, std::vector<Vec3d>& centre, std::vector<Vec3d>& edge)
{
    const GeometryBuffer& g = grading.geometry();
    if (g.cntr_count() != 1)
        return false;
    size_t count = g.cntr_size(0);
    const size_t s = g.cntr_start(0);
    if (count > 1 && g.GetPoint(s) == g.GetPoint(s + count - 1)) // a ring stored closed
        --count;
    if (count < 4 || count % 2 != 0)
        return false;
    const size_t n = count / 2;
    centre.clear();
    edge.clear();
    for (size_t i = 0; i < n; ++i) {
        centre.push_back(g.GetPoint(s + i));
        edge.push_back(g.GetPoint(s + count - 1 - i));
    }
    return true;
}

// How far along the first part of a line (in plan) its nearest point to p lies.
double grmAlong(const GeometryBuffer& line, const Vec3d& p)
{
    if (line.cntr_count() < 1)
        return 0.0;
    const size_t s = line.cntr_start(0), n = line.cntr_size(0);
    double best = std::numeric_limits<double>::infinity(), along = 0.0, walked = 0.0;
    for (size_t i = 0; i + 1 < n; ++i) {
        const Vec3d a = line.GetPoint(s + i), b = line.GetPoint(s + i + 1);
        const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
        const double t = len > 0.0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (len * len), 0.0, 1.0) : 0.0;
        const double d = std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y);
        if (d < best) {
            best = d;
            along = walked + t * len;
        }
        walked += len;
    }
    return along;
}

// The parts (0..1 from a to b) of the stretch between stations a and b
// that no cut covers.
std::vector<std::pair<double, double>> grmKept(double a, double b, const std::vector<std::pair<double, double>>& cuts)
{
    std::vector<std::pair<double, double>> kept{{0.0, 1.0}};
    const double lo = std::min(a, b), hi = std::max(a, b);
    if (cuts.empty() || !(hi > lo))
        return kept;
    const auto t = [&](double station) { return (station - a) / (b - a); };
    for (const auto& [from, to] : cuts) {
        if (to <= lo || from >= hi)
            continue;
        const double t0 = std::clamp(std::min(t(from), t(to)), 0.0, 1.0);
        const double t1 = std::clamp(std::max(t(from), t(to)), 0.0, 1.0);
        std::vector<std::pair<double, double>> next;
        for (const auto& [k0, k1] : kept) {
            if (t0 > k0)
                next.emplace_back(k0, std::min(k1, t0));
            if (t1 < k1)
                next.emplace_back(std::max(k0, t1), k1);
        }
        kept.clear();
        for (const auto& k : next)
            if (k.second - k.first > 1e-9)
                kept.push_back(k);
    }
    return kept;
}

// One quad strip step (a0 a1 along one side, b0 b1 along the other) as the
// pieces outside the cuts, by the stations of a0 and a1 along `line`.
template <typename Emit>
void grmClipped(const Vec3d& a0, const Vec3d& a1, const Vec3d& b0, const Vec3d& b1, const GeometryBuffer* line,
                const std::vector<std::pair<double, double>>& cuts, const Emit& emit)
{
    if (cuts.empty() || !line) {
        emit(a0, a1, b1, b0);
        return;
    }
    for (const auto& [t0, t1] : grmKept(grmAlong(*line, a0), grmAlong(*line, a1), cuts))
        emit(a0 + (a1 - a0) * t0, a0 + (a1 - a0) * t1, b0 + (b1 - b0) * t1, b0 + (b1 - b0) * t0);
}

} // namespace

std::vector<GradedRoadMesh::Piece> GradedRoadMesh::Surface(const Gradings& gradings, double lift,
                                                           const GeometryBuffer& line,
                                                           const std::vector<double>& zoneStarts,
                                                           const std::vector<std::pair<double, double>>& cuts)
{
    std::vector<Piece> pieces(std::max<size_t>(1, zoneStarts.size()));
    const auto zoneAt = [&](const Vec3d& p) {
        size_t z = 0;
        const double along = zoneStarts.empty() ? 0.0 : grmAlong(line, p);
        while (z + 1 < zoneStarts.size() && along >= zoneStarts[z + 1])
            ++z;
        return z;
    };
    const Vec3d up(0.0, 0.0, lift);
    std::vector<Vec3d> centre, edge;
    for (const auto& grading : gradings) {
        if (!grading || !grmStrip(*grading, centre, edge))
            continue;
        // Wound to face up whichever side of the centre the edge lies.
        const double dx = centre[1].x - centre[0].x, dy = centre[1].y - centre[0].y;
        const bool leftOf = dx * (edge[0].y - centre[0].y) - dy * (edge[0].x - centre[0].x) > 0.0;
        const uint32_t second = leftOf ? 1 : 3, fourth = leftOf ? 3 : 1;
        for (size_t i = 0; i + 1 < centre.size(); ++i) {
            Piece& piece = pieces[zoneAt((centre[i] + centre[i + 1]) * 0.5)];
            grmClipped(centre[i], centre[i + 1], edge[i], edge[i + 1], &line, cuts,
                       [&](const Vec3d& c0, const Vec3d& c1, const Vec3d& e1, const Vec3d& e0) {
                           const uint32_t base = uint32_t(piece.corners.size());
                           piece.corners.insert(piece.corners.end(), {c0 + up, c1 + up, e1 + up, e0 + up});
                           piece.indices.insert(piece.indices.end(),
                                                {base, base + second, base + 2, base, base + 2, base + fourth});
                       });
        }
    }
    return pieces;
}

void GradedRoadMesh::Faces(const Gradings& gradings, Piece& cut, Piece& fill, const GeometryBuffer* line,
                           const std::vector<std::pair<double, double>>& cuts)
{
    for (const auto& grading : gradings) {
        if (!grading)
            continue;
        const std::vector<Vec3d>& edge = grading->tiedEdge();
        const std::vector<Vec3d>& daylight = grading->boundaries().daylight;
        if (edge.size() < 2 || edge.size() != daylight.size())
            continue;
        for (size_t i = 0; i + 1 < edge.size(); ++i) {
            const bool cutting = daylight[i].z + daylight[i + 1].z > edge[i].z + edge[i + 1].z;
            Piece& out = cutting ? cut : fill;
            grmClipped(edge[i], edge[i + 1], daylight[i], daylight[i + 1], line, cuts,
                       [&out](const Vec3d& e0, const Vec3d& e1, const Vec3d& d1, const Vec3d& d0) {
                           const uint32_t base = uint32_t(out.corners.size());
                           out.corners.insert(out.corners.end(), {e0, e1, d1, d0});
                           out.indices.insert(out.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
                       });
        }
    }
}

std::vector<Vec2d> GradedRoadMesh::Bank(const std::vector<Vec3d>& centreline, const Gradings& gradings,
                                        double normalCrossSlope)
{
    std::vector<Vec2d> bank(centreline.size());
    if (centreline.size() < 2)
        return {};
    bool banked = false;
    std::vector<Vec3d> centre, edge;
    for (const auto& grading : gradings) {
        if (!grading || !grmStrip(*grading, centre, edge))
            continue;
        const auto slopeAt = [&](size_t j) {
            const double half = std::hypot(edge[j].x - centre[j].x, edge[j].y - centre[j].y);
            return half > 0 ? (edge[j].z - centre[j].z) / half : -normalCrossSlope;
        };
        for (size_t k = 0; k < centreline.size(); ++k) {
            const Vec3d& p = centreline[k];
            const Vec3d& a = centreline[k + 1 < centreline.size() ? k : k - 1];
            const Vec3d& b = centreline[k + 1 < centreline.size() ? k + 1 : k];
            for (size_t i = 0; i + 1 < centre.size(); ++i) {
                const Vec3d &c0 = centre[i], &c1 = centre[i + 1];
                const double dx = c1.x - c0.x, dy = c1.y - c0.y, len2 = dx * dx + dy * dy;
                const double t = len2 > 0 ? std::clamp(((p.x - c0.x) * dx + (p.y - c0.y) * dy) / len2, 0.0, 1.0) : 0.0;
                // Only the footprint this point of the line runs along.
                if (std::hypot(c0.x + t * dx - p.x, c0.y + t * dy - p.y) > 0.5)
                    continue;
                const double extra = slopeAt(i) + (slopeAt(i + 1) - slopeAt(i)) * t + normalCrossSlope;
                const bool left = (b.x - a.x) * (edge[i].y - centre[i].y) - (b.y - a.y) * (edge[i].x - centre[i].x) > 0.0;
                (left ? bank[k].x : bank[k].y) = extra;
                banked = banked || std::abs(extra) > 1e-6;
                break;
            }
        }
    }
    return banked ? bank : std::vector<Vec2d>();
}

} // namespace kvon
