#pragma once

// The stored state of an intersection (its arms, corners, widenings and
// centre-turn lanes) and the plan geometry its record is built from, shared
// by the files of IntersectionModel.

#include "IntersectionModel.h"
#include "JunctionArmCenterline.h"

#include <Oriv_Data/JunctionSurface.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace kvon {

constexpr double kIxmPi = 3.14159265358979323846;
// Corners sharper or flatter than this have no curb return.
constexpr double kIxmMinCorner = 15.0 * kIxmPi / 180.0;
constexpr double kIxmMaxCorner = 165.0 * kIxmPi / 180.0;
// What a curb return leaves of its arms.
constexpr double kIxmArmReserve = 5.0;
constexpr double kIxmLaneGroupLength = 30.0;

inline double ixmCross(double ax, double ay, double bx, double by)
{
    return ax * by - ay * bx;
}

// Whether a closed outline crosses itself in plan: two of its edges that
// are not neighbours cross each other's interior. Repeated points and
// edges that only touch (an outline folding back along itself to zero
// width) do not count.
inline bool ixmOutlineCrossesItself(const std::vector<Vec3d>& outline)
{
    std::vector<Vec3d> p;
    for (const Vec3d& v : outline)
        if (p.empty() || std::hypot(v.x - p.back().x, v.y - p.back().y) > 1e-6)
            p.push_back(v);
    while (p.size() > 1 && std::hypot(p.front().x - p.back().x, p.front().y - p.back().y) <= 1e-6)
        p.pop_back();
    const std::size_t n = p.size();
    if (n < 4)
        return false;
    const auto side = [](const Vec3d& a, const Vec3d& b, const Vec3d& c) {
        const double turn = ixmCross(b.x - a.x, b.y - a.y, c.x - a.x, c.y - a.y);
        return turn > 1e-9 ? 1 : turn < -1e-9 ? -1 : 0;
    };
    for (std::size_t i = 0; i < n; ++i) {
        const Vec3d &a = p[i], &b = p[(i + 1) % n];
        for (std::size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1)
                continue; // the closing edge neighbours the first
            const Vec3d &c = p[j], &d = p[(j + 1) % n];
            if (side(a, b, c) * side(a, b, d) < 0 && side(c, d, a) * side(c, d, b) < 0)
                return true;
        }
    }
    return false;
}

// A chain of arcs (radius, share of the turn, its sign), traced from the
// origin heading along +x and turning towards +y first.
struct IxmArc {
    double radius;
    double share;
};

inline void ixmTrace(const std::vector<IxmArc>& arcs, double turn, double scale, double tangent,
              std::vector<std::pair<double, double>>* points, double& x, double& y)
{
    constexpr int kPieces = 6;
    double heading = 0.0;
    x = y = 0.0;
    for (std::size_t k = 0; k < arcs.size(); ++k) {
        const double d = arcs[k].share * turn / kPieces;
        const double chord = 2.0 * arcs[k].radius * scale * std::sin(std::abs(d) / 2.0);
        for (int i = 0; i < kPieces; ++i) {
            x += chord * std::cos(heading + d / 2.0);
            y += chord * std::sin(heading + d / 2.0);
            heading += d;
            if (points)
                points->emplace_back(x, y);
        }
        // A curve-tangent-curve has its straight after the first arc.
        if (k == 0 && tangent > 0.0) {
            x += tangent * std::cos(heading);
            y += tangent * std::sin(heading);
            if (points)
                points->emplace_back(x, y);
        }
    }
}

// The edge of a widening's transition from its full width back to the
// road's edge, as (distance along, distance in) from where it starts to
// (length, shift). Linear is straight; the curved types are their arcs in
// the order the type names them, at the given radii where a
// curve-tangent-curve fits them, else scaled so that the arcs alone make
// the shift over the length.
inline std::vector<std::pair<double, double>> ixmTransitionShape(int type, double length, double shift, double r1,
                                                          double r2, double reverse)
{
    std::vector<std::pair<double, double>> points{{0.0, 0.0}};
    if (type <= 0 || type > 3 || length <= 0.0 || shift <= 0.0) {
        points.emplace_back(length, shift);
        return points;
    }
    const std::vector<IxmArc> arcs = [&]() -> std::vector<IxmArc> {
        if (type == 1)
            return {{r1, 1.0}, {r2, -1.0}};
        if (type == 2)
            return {{r1, 0.5}, {r2, 0.5}, {reverse, -1.0}};
        return {{r1, 1.0}, {reverse, -1.0}};
    }();
    double x = 0.0, y = 0.0;
    if (type == 1) {
        // Shift made with a straight of t between the arcs turning by a:
        // rho - rho / cos a + L tan a, growing while t stays >= 0.
        const double rho = r1 + r2;
        const double top = std::asin(std::min(0.999, length / rho));
        const auto made = [&](double a) { return rho - rho / std::cos(a) + length * std::tan(a); };
        if (made(top) >= shift) {
            double lo = 0.0, hi = top;
            for (int i = 0; i < 60; ++i)
                (made((lo + hi) / 2.0) < shift ? lo : hi) = (lo + hi) / 2.0;
            const double a = (lo + hi) / 2.0;
            const double tangent = (length - rho * std::sin(a)) / std::cos(a);
            ixmTrace(arcs, a, 1.0, tangent, &points, x, y);
            points.back() = {length, shift};
            return points;
        }
    }
    // The turn whose chain ends at the ratio shift : length, then the scale.
    const auto ratio = [&](double a) {
        double ex = 0.0, ey = 0.0;
        ixmTrace(arcs, a, 1.0, 0.0, nullptr, ex, ey);
        return ex > 0.0 ? ey / ex : 0.0;
    };
    double lo = 1e-6, hi = kIxmPi / 2.0 * 0.999;
    const double target = shift / length;
    for (int i = 0; i < 60; ++i)
        (ratio((lo + hi) / 2.0) < target ? lo : hi) = (lo + hi) / 2.0;
    const double a = (lo + hi) / 2.0;
    ixmTrace(arcs, a, 1.0, 0.0, nullptr, x, y);
    ixmTrace(arcs, a, x > 0.0 ? length / x : 1.0, 0.0, &points, x, y);
    points.back() = {length, shift};
    return points;
}

struct IntersectionModel::Record {
    struct Side {
        int lanes = 0;
        double widening = 0.0;
        double transition = 0.0;
        double laneWidth = 3.6;
        double yield = 2.0;
        ModelCore::IntersectionWideningSettings settings;
        std::vector<int> turnArrows;
    };
    struct Region {
        double radius = 10.0;
        double defaultRadius = 10.0;
        double vehicleMaxRadius = 50.0;
        ModelCore::IntersectionCurbReturnSettings curbReturn;
        int64_t row = -1;
        Side sides[2]; // incoming, outgoing
    };
    struct Arm {
        Vec3d direction;
        double halfWidth = 3.6;
        double length = 60.0;
        double laneWidth = 3.6;
        ClassFeatureID road;
        double roadStation = std::numeric_limits<double>::quiet_NaN();
        int roadDirection = 1;
        int centerTurnLanes = 0;
        double centerTurnWidening = 0.0;
        double centerTurnTransition = 0.0;
        std::vector<double> heights;
        bool main = false;
        double crossSlope = 0.0;
    };
    struct Fillet {
        bool ok = false;
        bool capped = false; // edges that cross only past the arms' ends: there
        double inStation = 0.0;  // on the incoming arm
        double outStation = 0.0; // on the outgoing arm
        Vec3d centre;
    };

    Vec3d centre;
    std::vector<Arm> arms;
    std::vector<Region> regions;
    bool editable = true;
    int designated = -1;
    ModelCore::IntersectionJunctionSettings settings;

    int outArm(int region) const { return (region + 1) % int(arms.size()); }
    int armOfSide(int region, bool incoming) const { return incoming ? region : outArm(region); }
    // The region lies left of its incoming arm and right of its outgoing one.
    static double sideSign(bool incoming) { return incoming ? -1.0 : 1.0; }
    JunctionArmCenterline line(int arm) const
    {
        return JunctionArmCenterline(centre, arms[arm].direction, arms[arm].length);
    }
    double corner(int region) const
    {
        const Vec3d& a = arms[region].direction;
        const Vec3d& b = arms[outArm(region)].direction;
        double angle = std::atan2(b.y, b.x) - std::atan2(a.y, a.x);
        while (angle <= 0.0)
            angle += 2.0 * kIxmPi;
        return angle;
    }
    bool hasCurb(int region) const
    {
        const double angle = corner(region);
        return angle >= kIxmMinCorner && angle <= kIxmMaxCorner;
    }
    // A curb return with taper lies `offset` out from both edges and meets
    // each edge at the end of a 1 : taper run; a simple curve has neither.
    double curbOffset(int region) const
    {
        const ModelCore::IntersectionCurbReturnSettings& c = regions[region].curbReturn;
        return c.curveType == 1 ? std::max(0.0, c.offset) : 0.0;
    }
    double taperLength(int region) const { return curbOffset(region) * regions[region].curbReturn.taper; }
    // A curb return is set out at most a lane's width from the arms' edges.
    double laneOffsetBound(int region) const { return std::min(arms[region].laneWidth, arms[outArm(region)].laneWidth); }
    // The arc of radius r tangent to both edges of the corner (moved out by
    // the curb's offset); its stations are where it touches them.
    Fillet fillet(int region, double r) const
    {
        Fillet f;
        if (!hasCurb(region))
            return f;
        const Arm& a = arms[region];
        const Arm& b = arms[outArm(region)];
        const Vec3d& u = a.direction;
        const Vec3d& v = b.direction;
        const double offset = curbOffset(region);
        const double offA = -(a.halfWidth + offset + r);
        const double offB = b.halfWidth + offset + r;
        // s u - t v = offB rb - offA ra, with r the right normals.
        const double rx = offB * v.y - offA * u.y;
        const double ry = -offB * v.x + offA * u.x;
        const double x = ixmCross(u.x, u.y, v.x, v.y);
        if (std::abs(x) < 1e-9)
            return f;
        f.inStation = ixmCross(rx, ry, v.x, v.y) / x;
        f.outStation = ixmCross(rx, ry, u.x, u.y) / x;
        f.centre = line(region).pointAt(f.inStation, offA);
        // A curb that would start beyond the end of an arm does not fit.
        f.ok = f.inStation > 0.0 && f.outStation > 0.0 && f.inStation <= a.length + 1e-9 && f.outStation <= b.length + 1e-9;
        return f;
    }
    // Where the facing edges of a sharp corner that no curb fits cross
    // (within the arms); not ok for any other corner.
    Fillet edgeCrossing(int region) const
    {
        Fillet f;
        if (corner(region) >= kIxmPi / 2.0 || fillet(region, regions[region].radius).ok)
            return f;
        const Arm& a = arms[region];
        const Arm& b = arms[outArm(region)];
        const Vec3d& u = a.direction;
        const Vec3d& v = b.direction;
        const double rx = b.halfWidth * v.y + a.halfWidth * u.y;
        const double ry = -b.halfWidth * v.x - a.halfWidth * u.x;
        const double x = ixmCross(u.x, u.y, v.x, v.y);
        if (std::abs(x) < 1e-9)
            return f;
        f.inStation = ixmCross(rx, ry, v.x, v.y) / x;
        f.outStation = ixmCross(rx, ry, u.x, u.y) / x;
        f.ok = f.inStation > 0.0 && f.outStation > 0.0;
        // Overlapping all their length, the arms meet the junction's edge at their ends.
        f.capped = f.inStation > a.length || f.outStation > b.length;
        if (f.capped) {
            f.inStation = a.length;
            f.outStation = b.length;
        }
        f.centre = line(region).pointAt(f.inStation, -a.halfWidth);
        return f;
    }
    // Stations where the region meets its arms: the curb's tangent points,
    // where the edges of a sharp corner cross, or just past the wider arm.
    void cornerStations(int region, double& in, double& out) const
    {
        const Fillet f = fillet(region, regions[region].radius);
        if (f.ok) {
            in = f.inStation + taperLength(region);
            out = f.outStation + taperLength(region);
            return;
        }
        if (const Fillet g = edgeCrossing(region); g.ok) {
            in = g.inStation;
            out = g.outStation;
            return;
        }
        in = out = std::max(arms[region].halfWidth, arms[outArm(region)].halfWidth) + 1.0;
    }
    double cornerStation(int region, bool incoming) const
    {
        double in = 0.0, out = 0.0;
        cornerStations(region, in, out);
        return incoming ? in : out;
    }
    // Where an arm's road meets the junction: past both corners beside it.
    double mouthStation(int arm) const
    {
        const int n = int(arms.size());
        return std::max(cornerStation(arm, true), cornerStation((arm - 1 + n) % n, false));
    }
    bool cutsRoad(int arm) const { return arms[arm].road.isValid() && std::isfinite(arms[arm].roadStation); }
    Vec3d edgePoint(int region, bool incoming, double station, double extra = 0.0) const
    {
        const int arm = armOfSide(region, incoming);
        return line(arm).pointAt(station, sideSign(incoming) * (arms[arm].halfWidth + extra));
    }
    // The curb from the incoming tangent point to the outgoing one.
    std::vector<Vec3d> curb(int region) const
    {
        std::vector<Vec3d> points;
        const Fillet f = fillet(region, regions[region].radius);
        // The arms of a sharp corner overlap up to where their edges cross.
        if (const Fillet g = f.ok ? Fillet() : edgeCrossing(region); g.ok) {
            points.push_back(g.centre);
            if (g.capped)
                points.push_back(edgePoint(region, false, g.outStation));
            return points;
        }
        if (!f.ok) {
            const double e = cornerStation(region, true);
            points.push_back(edgePoint(region, true, e));
            points.push_back(edgePoint(region, false, e));
            return points;
        }
        const double offset = curbOffset(region);
        const Vec3d a = edgePoint(region, true, f.inStation, offset);
        const Vec3d b = edgePoint(region, false, f.outStation, offset);
        const double r = regions[region].radius;
        if (offset > 0.0)
            points.push_back(edgePoint(region, true, f.inStation + taperLength(region)));
        const double a0 = std::atan2(a.y - f.centre.y, a.x - f.centre.x);
        double sweep = std::atan2(b.y - f.centre.y, b.x - f.centre.x) - a0;
        while (sweep > kIxmPi)
            sweep -= 2.0 * kIxmPi;
        while (sweep < -kIxmPi)
            sweep += 2.0 * kIxmPi;
        const int n = 12;
        points.push_back(a);
        for (int k = 1; k < n; ++k) {
            const double t = a0 + sweep * k / n;
            points.emplace_back(f.centre.x + r * std::cos(t), f.centre.y + r * std::sin(t), centre.z);
        }
        points.push_back(b);
        if (offset > 0.0)
            points.push_back(edgePoint(region, false, f.outStation + taperLength(region)));
        return points;
    }
    // A widening's outer edge from where it starts at the corner out to
    // where its transition meets the road's edge; empty without lanes.
    std::vector<Vec3d> wideningEdge(int region, bool incoming) const
    {
        std::vector<Vec3d> points;
        const Side& s = regions[region].sides[incoming ? 0 : 1];
        if (s.lanes <= 0)
            return points;
        const double start = cornerStation(region, incoming);
        const double w = s.lanes * s.laneWidth;
        points.push_back(edgePoint(region, incoming, start, w));
        for (const auto& [along, in] : ixmTransitionShape(s.settings.transitionType, s.transition, w,
                                                          s.settings.curve1Radius, s.settings.curve2Radius,
                                                          s.settings.reverseCurveRadius))
            points.push_back(edgePoint(region, incoming, start + s.widening + along, w - in));
        return points;
    }
    bool wideningFits(int region, bool incoming, double widening, double transition) const
    {
        const int arm = armOfSide(region, incoming);
        return cornerStation(region, incoming) + widening + transition <= arms[arm].length + 1e-9;
    }
    bool widenings(int region, double radius) const
    {
        const Fillet f = fillet(region, radius);
        if (!f.ok)
            return false;
        for (int side = 0; side < 2; ++side) {
            const Side& s = regions[region].sides[side];
            const double start = (side == 0 ? f.inStation : f.outStation) + taperLength(region);
            const int arm = armOfSide(region, side == 0);
            if (s.lanes > 0 && start + s.widening + s.transition > arms[arm].length + 1e-9)
                return false;
            if (start > arms[arm].length - kIxmArmReserve + 1e-9)
                return false;
        }
        return true;
    }
    // Stations of an arm's centre-turn lane: past both corners beside it.
    void centerTurnStations(int arm, double& inner, double& boundary, double& outer) const
    {
        const int n = int(arms.size());
        const int before = (arm - 1 + n) % n;
        inner = std::max(cornerStation(arm, true), cornerStation(before, false));
        boundary = inner + arms[arm].centerTurnWidening;
        outer = boundary + arms[arm].centerTurnTransition;
    }
    // The outline of the whole junction, in plan.
    std::vector<Vec3d> boundary() const
    {
        std::vector<Vec3d> points;
        const int n = int(regions.size());
        for (int i = 0; i < n; ++i) {
            // Across the mouth of an arm whose road is cut back to it, so
            // the road's end meets the junction's edge.
            if (cutsRoad(i)) {
                const double mouth = mouthStation(i);
                points.push_back(edgePoint((i - 1 + n) % n, false, mouth));
                points.push_back(edgePoint(i, true, mouth));
            }
            // Its widenings widen the junction beside the arms; where no
            // mouth closes an arm, the outline comes back along the edge.
            const std::vector<Vec3d> in = wideningEdge(i, true);
            if (!in.empty() && !cutsRoad(i))
                points.push_back(edgePoint(i, true, cornerStation(i, true)));
            points.insert(points.end(), in.rbegin(), in.rend());
            const std::vector<Vec3d> kerb = curb(i);
            points.insert(points.end(), kerb.begin(), kerb.end());
            const std::vector<Vec3d> out = wideningEdge(i, false);
            points.insert(points.end(), out.begin(), out.end());
            if (!out.empty() && !cutsRoad(outArm(i)))
                points.push_back(edgePoint(i, false, cornerStation(i, false)));
        }
        return points;
    }
    // The sharpest corner between neighbouring arms.
    double sharpestCorner() const
    {
        double sharpest = 2.0 * kIxmPi;
        for (int i = 0; i < int(arms.size()); ++i)
            sharpest = std::min(sharpest, corner(i));
        return sharpest;
    }
    // The surface over the arms' own heights; none where no arm keeps them.
    std::optional<JunctionSurface> surface() const
    {
        std::vector<JunctionSurface::Arm> out;
        bool main = false;
        for (int i = 0; i < int(arms.size()); ++i) {
            JunctionSurface::Arm a;
            a.direction = arms[i].direction;
            a.halfWidth = arms[i].halfWidth;
            a.length = arms[i].length;
            a.mouth = mouthStation(i);
            a.crossSlope = arms[i].crossSlope;
            a.main = arms[i].main;
            a.heights = arms[i].heights;
            main = main || (a.main && a.heights.size() >= 2);
            out.push_back(std::move(a));
        }
        if (!main)
            return std::nullopt;
        return JunctionSurface(centre, std::move(out));
    }
    // Points of an outline at the surface's heights.
    void raise(std::vector<Vec3d>& points) const
    {
        if (const std::optional<JunctionSurface> s = surface())
            for (Vec3d& p : points)
                p.z = s->heightAt(p.x, p.y);
    }
    // A centre-turn lane centred on its arm: full width from the inner station
    // to the boundary, tapering to the centreline at the outer station.
    std::shared_ptr<GeometryBuffer> centerTurnPolygon(int arm, int lanes, double inner, double boundary,
                                                      double outer) const;
};

inline std::shared_ptr<GeometryBuffer> ixmPolygon(const std::vector<Vec3d>& points)
{
    if (points.size() < 3)
        return nullptr;
    auto buffer = std::make_shared<GeometryBuffer>();
    buffer->SetGeometryType(GeometryBuffer::GT_Polygon);
    buffer->MoveTo(points.front());
    for (std::size_t i = 1; i < points.size(); ++i)
        buffer->LineTo(points[i]);
    buffer->Close();
    return buffer;
}

inline std::shared_ptr<GeometryBuffer> ixmPolyline(const std::vector<Vec3d>& points)
{
    if (points.size() < 2)
        return nullptr;
    auto buffer = std::make_shared<GeometryBuffer>();
    buffer->SetGeometryType(GeometryBuffer::GT_LineString);
    buffer->MoveTo(points.front());
    for (std::size_t i = 1; i < points.size(); ++i)
        buffer->LineTo(points[i]);
    return buffer;
}

} // namespace kvon
