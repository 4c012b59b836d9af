/*
 * Works out where a ramp attaches to a road and how its ends rise or fall to meet it. The
 * functions are static and keep no state: results depend on the arguments, and the road itself is
 * reached through the Evaluate callback. Offsets are negative on the left and positive on the
 * right throughout, so an offset from laneEdge can go straight into offsetPoint. Missing data
 * comes back as false, an empty optional or a left-out map entry.
 */
#include "RampGeometry.h"

#include <Oriv_CrossSectionGeometry/AssemblyCrossSection.h>

#include <algorithm>
#include <cmath>

namespace kvon {

namespace {

constexpr double rampRadToDeg = 57.29577951308232;
constexpr double rampTieInStep = 10.0;
constexpr double rampTieInReach = 100.0;
constexpr double rampTieInAngle = 45.0;
constexpr double rampHalfPi = 1.5707963267948966;

// The highest point of a closed outline above `x`; the part's top when the
// outline does not reach it.
double rampOutlineTop(const vrex::api::ComponentModel::CrossSectionPart& part, double x)
{
    double top = -std::numeric_limits<double>::infinity();
    const auto& o = part.outline;
    for (size_t i = 0; i < o.size(); ++i) {
        const auto& a = o[i];
        // The modulo joins the last point to the first, closing the outline.
        const auto& b = o[(i + 1) % o.size()];
        const double lo = std::min(a.first, b.first);
        const double hi = std::max(a.first, b.first);
        if (x < lo - 1e-9 || x > hi + 1e-9)
            continue;
        // A vertical edge would divide by zero, so its higher end is taken. Otherwise the height
        // is interpolated: an edge from (0, 0) to (4, 2) gives 0.5 at x = 1.
        const double y = hi - lo < 1e-12 ? std::max(a.second, b.second)
                                         : a.second + (b.second - a.second) * (x - a.first) / (b.first - a.first);
        top = std::max(top, y);
    }
    return std::isfinite(top) ? top : part.max[1];
}

bool rampFuzzyZero(double v)
{
    return std::fabs(v) < 0.0001;
}

} // namespace

int RampGeometry::classifyRampAssembly(const Dom& references)
{
    bool left = false;
    bool right = false;
    for (size_t i = 0; references.isArray() && i < references.size(); ++i) {
        const Dom& reference = references[i];
        if (reference["definition"].asString().find("Lane") == std::string::npos)
            continue;
        const std::string side = reference["side"].asString();
        left = left || side == "left";
        right = right || side == "right";
    }
    // One bit per side, so lanes on both give 1 | 2 = 3.
    return (left ? 1 : 0) | (right ? 2 : 0);
}

bool RampGeometry::laneEdge(const vrex::api::ComponentModel::AssemblyCrossSection& section, bool leftSide,
                            double& offset, double& height)
{
    std::vector<const vrex::api::ComponentModel::CrossSectionPart*> side;
    // The sign of min + max tells which side the part's middle lies on: a part from -1 to 3 sums
    // to 2 and counts as right, as does one centred on zero.
    for (const auto& part : section.parts)
        if (((part.min[0] + part.max[0]) < 0.0) == leftSide)
            side.push_back(&part);
    // From the outside in: the first lane met holds the lanes' edge.
    std::sort(side.begin(), side.end(), [leftSide](const auto* a, const auto* b) {
        return leftSide ? a->min[0] < b->min[0] : a->max[0] > b->max[0];
    });
    for (const auto* part : side) {
        if (part->definitionId.find(L"Lane") == std::wstring::npos)
            continue;
        offset = leftSide ? part->min[0] : part->max[0];
        height = rampOutlineTop(*part, offset);
        return true;
    }
    return false;
}

Vec3d RampGeometry::offsetPoint(const Vec3d& centreline, const Vec2d& direction, double offset, double height)
{
    const double length = std::hypot(direction.x, direction.y);
    if (length == 0.0)
        return Vec3d(centreline.x, centreline.y, centreline.z + height);
    // Dividing by the length lets the direction have any non-zero size. Heading (0, 2) with offset
    // 3 moves the point by +3 in x and 0 in y, which is to the right.
    return Vec3d(centreline.x + offset * direction.y / length, centreline.y - offset * direction.x / length,
                 centreline.z + height);
}

bool RampGeometry::isStationBlocked(double station, const std::vector<std::pair<double, double>>& ranges)
{
    return std::any_of(ranges.begin(), ranges.end(),
                       [station](const auto& r) { return station >= r.first && station <= r.second; });
}

std::optional<double> RampGeometry::tieInStation(const Evaluate& evaluate, double station, const Vec2d& edgePoint,
                                                 double roadStart, double roadEnd, bool rightHandDriving,
                                                 bool sideFlag)
{
    Vec2d q0;
    Vec2d d0;
    if (!evaluate || !evaluate(station, q0, d0))
        return std::nullopt;
    const double toEdgeX = edgePoint.x - q0.x;
    const double toEdgeY = edgePoint.y - q0.y;
    // The cross product is negative for a point right of the direction of travel; a point exactly
    // on the line counts as right.
    const bool onRight = d0.x * toEdgeY - d0.y * toEdgeX <= 0.0;
    const bool sameSide = onRight == rightHandDriving;
    const double step = sameSide != sideFlag ? rampTieInStep : -rampTieInStep;
    for (int k = 1;; ++k) {
        const double s = station + k * step;
        // The reach also ends the loop: k = 10 is 100 away and is refused, so 90 is the farthest
        // tried.
        if (s < roadStart || s > roadEnd || std::fabs(s - station) >= rampTieInReach)
            return std::nullopt;
        Vec2d q;
        Vec2d d;
        if (!evaluate(s, q, d))
            return std::nullopt;
        const double vx = edgePoint.x - q.x;
        const double vy = edgePoint.y - q.y;
        const double lv = std::hypot(vx, vy);
        const double ld = std::hypot(d.x, d.y);
        // No angle exists when the points coincide or the direction is zero; the next station is
        // tried instead.
        if (lv == 0.0 || ld == 0.0)
            continue;
        // Rounding can push the cosine just past 1, where acos gives not-a-number, hence the
        // clamp. Angles over 90 degrees are folded back, so 130 becomes 50 and the search works
        // both ways along the road. On a straight road with the edge point 12 abreast of station
        // 100, station 110 gives about 50 degrees and 120 about 31, so 120 is returned.
        double angle = std::acos(std::clamp((vx * d.x + vy * d.y) / (lv * ld), -1.0, 1.0));
        if (angle > rampHalfPi)
            angle = 2.0 * rampHalfPi - angle;
        if (angle * rampRadToDeg < rampTieInAngle)
            return s;
    }
}

std::map<double, double> RampGeometry::stationElevationMap(double startLength, double endLength, double total,
                                                           const RoadEdgeSnap& start, const RoadEdgeSnap& end,
                                                           double terrainAtStart, double terrainAtEnd)
{
    std::map<double, double> map;
    // Keeps the map's keys in order: total 100 with lengths 30 and 20 gives stations 0, 30, 80 and
    // 100, while a total of 50 would make 30 and 50 - 20 collide. A not-a-number total also ends
    // here.
    if (!(total > startLength + endLength))
        return map;
    // An extension needs its length and both elevations; lacking one, this end gets a single
    // terrain entry at most.
    if (!rampFuzzyZero(startLength) && !std::isnan(start.tieInElevation) && !std::isnan(start.edgeElevation)) {
        map[0.0] = start.tieInElevation;
        map[startLength] = start.edgeElevation;
    } else if (!std::isnan(terrainAtStart)) {
        map[0.0] = terrainAtStart;
    }
    if (!rampFuzzyZero(endLength) && !std::isnan(end.edgeElevation) && !std::isnan(end.tieInElevation)) {
        map[total - endLength] = end.edgeElevation;
        map[total] = end.tieInElevation;
    } else if (!std::isnan(terrainAtEnd)) {
        map[total] = terrainAtEnd;
    }
    return map;
}

} // namespace kvon
