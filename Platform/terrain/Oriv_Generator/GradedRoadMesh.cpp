/*
 * Turns gradings into triangle pieces: the road surface from their footprints, cut and fill faces
 * from the tied edge out to the daylight line, and the bodies of retaining walls. These three send
 * each strip step through grmClipped, which leaves out the stretches inside the cuts, given as
 * distances along the road's line in plan. Callers have to pass the same line and cuts to each for
 * their ends to match. Bank() builds no mesh; it measures from the same footprints how far the
 * road tilts beyond its normal cross slope.
 */
#include "GradedRoadMesh.h"

#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Tin/TerrainOperation.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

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
    // Two stations are the least that make a strip, and an odd count cannot be paired. Callers
    // rely on this when they read centre[1] unchecked.
    if (count < 4 || count % 2 != 0)
        return false;
    const size_t n = count / 2;
    centre.clear();
    edge.clear();
    // The ring runs out along the centre and back along the edge, so the edge is read from the
    // end: of six points, the centre gets 0, 1, 2 and the edge 5, 4, 3, and equal indices mean the
    // same station.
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
        // The clamp keeps the foot of the perpendicular on the segment, so a point beyond either
        // end of the line gets 0 or the full length. A segment without length uses its start
        // instead of dividing by zero.
        const double t = len > 0.0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (len * len), 0.0, 1.0) : 0.0;
        const double d = std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y);
        // For a line (0,0), (10,0), (10,10) and p = (12,4), the second segment is nearer (2
        // against about 4.5), giving 10 + 0.4 * 10 = 14. On a tie the earlier segment stays.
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
    // Stations that coincide would divide by zero in t(), so such a stretch is kept whole.
    if (cuts.empty() || !(hi > lo))
        return kept;
    const auto t = [&](double station) { return (station - a) / (b - a); };
    for (const auto& [from, to] : cuts) {
        if (to <= lo || from >= hi)
            continue;
        // The step may run against the line (a > b), which makes t() fall as stations rise; min
        // and max put the ends back in order. For a = 10, b = 30 and a cut from 15 to 20, t0 is
        // 0.25 and t1 is 0.5, which leaves 0 to 0.25 and 0.5 to 1.
        const double t0 = std::clamp(std::min(t(from), t(to)), 0.0, 1.0);
        const double t1 = std::clamp(std::max(t(from), t(to)), 0.0, 1.0);
        std::vector<std::pair<double, double>> next;
        // Each cut is taken from what the earlier ones left, so cuts may overlap or come in any
        // order.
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
    // emit gets the corners in turn round the quad: start and end on the a side, then end and
    // start on the b side.
    if (cuts.empty() || !line) {
        emit(a0, a1, b1, b0);
        return;
    }
    // Only the a side is measured along the line. The b side is split at the same fractions, so
    // the two stay paired where it is longer or shorter, as on a bend.
    for (const auto& [t0, t1] : grmKept(grmAlong(*line, a0), grmAlong(*line, a1), cuts))
        emit(a0 + (a1 - a0) * t0, a0 + (a1 - a0) * t1, b0 + (b1 - b0) * t1, b0 + (b1 - b0) * t0);
}

// A quad of four corners in turn, as two triangles.
void grmAddQuad(GradedRoadMesh::Piece& out, const Vec3d& a, const Vec3d& b, const Vec3d& c, const Vec3d& d)
{
    // Each quad brings its own four corners, so neighbours share none; the split runs from a to c.
    const uint32_t base = uint32_t(out.corners.size());
    out.corners.insert(out.corners.end(), {a, b, c, d});
    out.indices.insert(out.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// One station's slope from its edge out to its daylight line, through the
// corners of its benches or wall.
std::vector<Vec3d> grmAcross(const SideSlopeProfile& profile, const Vec3d& edge, const Vec3d& daylight)
{
    const double reach = std::hypot(daylight.x - edge.x, daylight.y - edge.y);
    // Daylight level with the edge counts as fill. The profile gives heights without a sign, so in
    // fill they are taken off: an edge at 10 with h = 1.5 gives 8.5.
    const bool cutting = daylight.z > edge.z;
    const double ox = reach > 1e-9 ? (daylight.x - edge.x) / reach : 0.0;
    const double oy = reach > 1e-9 ? (daylight.y - edge.y) / reach : 0.0;
    std::vector<Vec3d> points;
    for (const auto& [d, h] : profile.corners(cutting, reach, std::abs(daylight.z - edge.z)))
        points.emplace_back(edge.x + ox * d, edge.y + oy * d, edge.z + (cutting ? h : -h));
    // Its last corner is the daylight point itself, exactly.
    if (!points.empty())
        points.back() = daylight;
    return points;
}

} // namespace

std::vector<GradedRoadMesh::Piece> GradedRoadMesh::Surface(const Gradings& gradings, double lift,
                                                           const GeometryBuffer& line,
                                                           const std::vector<double>& zoneStarts,
                                                           const std::vector<std::pair<double, double>>& cuts)
{
    // Without zones there is still one piece; with them there is one per zone, in their order, and
    // a zone that no step falls in stays empty.
    std::vector<Piece> pieces(std::max<size_t>(1, zoneStarts.size()));
    const auto zoneAt = [&](const Vec3d& p) {
        size_t z = 0;
        const double along = zoneStarts.empty() ? 0.0 : grmAlong(line, p);
        // zoneStarts must ascend, as the walk stops at the first start not yet reached. With
        // starts 0, 50 and 120, a point 60 along falls in zone 1.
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
        // The sign of the cross product tells the side, taken once at the first station for the
        // whole strip. For an edge on the right, the second and fourth corners change places in
        // the indices, which turns both triangles over.
        const bool leftOf = dx * (edge[0].y - centre[0].y) - dy * (edge[0].x - centre[0].x) > 0.0;
        const uint32_t second = leftOf ? 1 : 3, fourth = leftOf ? 3 : 1;
        for (size_t i = 0; i + 1 < centre.size(); ++i) {
            // The midpoint picks the zone, so a step lying across a zone's start goes whole to one
            // piece.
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
    const auto quad = [&](Piece& out, const Vec3d& a0, const Vec3d& a1, const Vec3d& b0, const Vec3d& b1) {
        grmClipped(a0, a1, b0, b1, line, cuts, [&out](const Vec3d& e0, const Vec3d& e1, const Vec3d& d1, const Vec3d& d0) {
            grmAddQuad(out, e0, e1, d1, d0);
        });
    };
    for (const auto& grading : gradings) {
        if (!grading)
            continue;
        const std::vector<Vec3d>& edge = grading->tiedEdge();
        const std::vector<Vec3d>& daylight = grading->boundaries().daylight;
        // Edge and daylight are paired by index, so lists of different length cannot be joined.
        if (edge.size() < 2 || edge.size() != daylight.size())
            continue;
        // With benches or a wall each station's face bends at their corners.
        const bool shaped = !grading->profile().empty();
        std::vector<std::vector<Vec3d>> across(edge.size());
        // For a plain profile the loop ends at once and `across` holds empty lists, which the test
        // on `shaped` below keeps from being used.
        for (size_t i = 0; shaped && i < edge.size(); ++i)
            across[i] = grmAcross(grading->profile(), edge[i], daylight[i]);
        for (size_t i = 0; i + 1 < edge.size(); ++i) {
            // The two ends are judged together: edges at 10 and 10 with daylight at 12 and 9 give
            // 21 against 20, so the whole step is a cut. Equal sums count as fill.
            const bool cutting = daylight[i].z + daylight[i + 1].z > edge[i].z + edge[i + 1].z;
            Piece& out = cutting ? cut : fill;
            const std::vector<Vec3d>& a = across[i];
            const std::vector<Vec3d>& b = across[i + 1];
            // Stations cut and filled, or the plain slope: edge to daylight.
            if (!shaped || a.size() != b.size() || (daylight[i].z > edge[i].z) != (daylight[i + 1].z > edge[i + 1].z)) {
                quad(out, edge[i], edge[i + 1], daylight[i], daylight[i + 1]);
                continue;
            }
            // Corner k of one station is joined to corner k of the next, giving one band per bench
            // face or tread; this is why the counts have to agree.
            for (size_t k = 0; k + 1 < a.size(); ++k)
                quad(out, a[k], b[k], a[k + 1], b[k + 1]);
        }
    }
}

void GradedRoadMesh::Walls(const Gradings& gradings, Piece& walls, const GeometryBuffer* line,
                           const std::vector<std::pair<double, double>>& cuts)
{
    const auto quad = [&](const Vec3d& a0, const Vec3d& a1, const Vec3d& b0, const Vec3d& b1) {
        grmClipped(a0, a1, b0, b1, line, cuts, [&walls](const Vec3d& e0, const Vec3d& e1, const Vec3d& d1, const Vec3d& d0) {
            grmAddQuad(walls, e0, e1, d1, d0);
        });
    };
    const auto cap = [&walls](const std::array<Vec3d, 4>& c) { grmAddQuad(walls, c[0], c[1], c[2], c[3]); };
    for (const auto& grading : gradings) {
        if (!grading || !grading->profile().wall)
            continue;
        const std::vector<Vec3d>& edge = grading->tiedEdge();
        const std::vector<Vec3d>& daylight = grading->boundaries().daylight;
        if (edge.size() < 2 || edge.size() != daylight.size())
            continue;
        // Per station its section's corners: face foot, face top, back top, back foot.
        std::vector<std::optional<std::array<Vec3d, 4>>> sections(edge.size());
        for (size_t i = 0; i < edge.size(); ++i) {
            const double reach = std::hypot(daylight[i].x - edge[i].x, daylight[i].y - edge[i].y);
            const bool cutting = daylight[i].z > edge[i].z;
            SideSlopeProfile::WallSection w;
            // Without reach there is no direction to set the wall out in. A station where wallAt()
            // finds no wall stays unset and ends the run.
            if (!(reach > 1e-9)
                || !grading->profile().wallAt(cutting, reach, std::abs(daylight[i].z - edge[i].z), w))
                continue;
            const double ox = (daylight[i].x - edge[i].x) / reach, oy = (daylight[i].y - edge[i].y) / reach;
            // Here h is added as it comes, in cut and fill alike, unlike in grmAcross.
            const auto at = [&](double d, double h) { return Vec3d(edge[i].x + ox * d, edge[i].y + oy * d, edge[i].z + h); };
            sections[i] = std::array<Vec3d, 4>{at(w.face, w.foot), at(w.face, w.top), at(w.back, w.top), at(w.back, w.foot)};
        }
        for (size_t i = 0; i < edge.size(); ++i) {
            if (!sections[i])
                continue;
            const auto& s = *sections[i];
            // A cap closes each end of a run of stations with a wall. With sections at stations 1,
            // 2 and 3 only, caps go on 1 and 3 and sides between 1-2 and 2-3; a station on its own
            // gets both caps and no sides.
            if (i == 0 || !sections[i - 1])
                cap(s);
            if (i + 1 == edge.size() || !sections[i + 1]) {
                cap(s);
                continue;
            }
            const auto& t = *sections[i + 1];
            // Three sides are drawn, the face, the top and the back; the underside between the
            // feet is left open.
            for (size_t k = 0; k < 3; ++k)
                quad(s[k], t[k], s[k + 1], t[k + 1]);
        }
    }
}

std::vector<Vec2d> GradedRoadMesh::Bank(const std::vector<Vec3d>& centreline, const Gradings& gradings,
                                        double normalCrossSlope)
{
    // In each entry x is for the left of the centreline and y for the right; a side that no
    // footprint reaches stays at its initial value.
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
            // A footprint without width has no slope to measure, so it counts as normal and adds
            // nothing below.
            return half > 0 ? (edge[j].z - centre[j].z) / half : -normalCrossSlope;
        };
        for (size_t k = 0; k < centreline.size(); ++k) {
            const Vec3d& p = centreline[k];
            // The last point has no next one, so it takes its direction from the segment before
            // it.
            const Vec3d& a = centreline[k + 1 < centreline.size() ? k : k - 1];
            const Vec3d& b = centreline[k + 1 < centreline.size() ? k + 1 : k];
            for (size_t i = 0; i + 1 < centre.size(); ++i) {
                const Vec3d &c0 = centre[i], &c1 = centre[i + 1];
                const double dx = c1.x - c0.x, dy = c1.y - c0.y, len2 = dx * dx + dy * dy;
                const double t = len2 > 0 ? std::clamp(((p.x - c0.x) * dx + (p.y - c0.y) * dy) / len2, 0.0, 1.0) : 0.0;
                // Only the footprint this point of the line runs along.
                if (std::hypot(c0.x + t * dx - p.x, c0.y + t * dy - p.y) > 0.5)
                    continue;
                // Zero means the normal fall away from the centre. With a normal slope of 0.02, an
                // edge 0.20 higher at 4 out gives 0.05 + 0.02 = 0.07, while one that falls by 0.08
                // gives -0.02 + 0.02 = 0.
                const double extra = slopeAt(i) + (slopeAt(i + 1) - slopeAt(i)) * t + normalCrossSlope;
                // The side is judged against the centreline's own direction, so a footprint stored
                // the other way round still lands on the right side.
                const bool left = (b.x - a.x) * (edge[i].y - centre[i].y) - (b.y - a.y) * (edge[i].x - centre[i].x) > 0.0;
                (left ? bank[k].x : bank[k].y) = extra;
                banked = banked || std::abs(extra) > 1e-6;
                break;
            }
        }
    }
    // An empty result stands for a road with its normal cross slope throughout, so callers must
    // not index it by point without checking.
    return banked ? bank : std::vector<Vec2d>();
}

} // namespace kvon
