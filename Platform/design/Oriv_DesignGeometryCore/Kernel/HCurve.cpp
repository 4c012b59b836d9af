/*
 * Evaluates one line, arc or clothoid at a distance s from its start, choosing the formula by
 * type. An arc is worked out from its start point and heading, a spiral from its zero-curvature
 * point, with s first turned into the distance u from that point. For curves, tessellate and
 * nearestDistance sample pointAt, and boundingBox grows over the tessellated points; lines take
 * short cuts through the end points or a projection. The methods only read the fields, so the
 * start, end, length and spiral frame must already agree with each other.
 */
#include "HCurve.h"

#include "Clothoid.h"

#include <algorithm>
#include <cmath>

namespace kvon::DesignGeom {

namespace {

Vec2d hcurveDir(double heading)
{
    return {std::cos(heading), std::sin(heading)};
}

} // namespace

Vec2d HCurve::pointAt(double s) const
{
    s = std::clamp(s, 0.0, length);
    switch (type) {
    case HCurveType::Line:
        return startPoint + hcurveDir(startHeading) * s;
    case HCurveType::Arc: {
        const Vec2d d0 = hcurveDir(startHeading);
        // The centre lies one radius to the left for turn +1, to the right for -1. From (0, 0)
        // with heading 0, radius 10 and turn +1 it is (0, 10); at s = 5 pi the heading is pi / 2
        // and the point is (10, 10).
        const Vec2d center = startPoint + Vec2d(-d0.y, d0.x) * (turn * radius);
        const double h = startHeading + turn * s / radius;
        return center + Vec2d(std::sin(h), -std::cos(h)) * (turn * radius);
    }
    case HCurveType::Spiral: {
        // The clothoid formula measures from the zero-curvature end, which is the element's far
        // end when reversed.
        const double u = reversed ? length - s : s;
        double x = 0.0;
        double y = 0.0;
        clothoidLocalPoint(u, a2, x, y);
        const Vec2d d = hcurveDir(zeroHeading);
        const Vec2d n(-d.y, d.x);
        return zeroPoint + d * x + n * (zeroTurn * y);
    }
    }
    return startPoint;
}

double HCurve::headingAt(double s) const
{
    s = std::clamp(s, 0.0, length);
    switch (type) {
    case HCurveType::Line:
        return startHeading;
    case HCurveType::Arc:
        return startHeading + turn * s / radius;
    case HCurveType::Spiral: {
        const double u = reversed ? length - s : s;
        // Curvature grows as u / a2, so the heading turns by u^2 / (2 a2): with a2 = 10000 and u =
        // 50 that is 0.125 rad at radius 200.
        const double h = zeroHeading + zeroTurn * u * u / (2.0 * a2);
        // The spiral frame looks against the direction of travel when reversed, hence the half
        // turn. The result is not wrapped to a fixed range.
        return reversed ? h + M_PI : h;
    }
    }
    return startHeading;
}

double HCurve::curvatureAt(double s) const
{
    s = std::clamp(s, 0.0, length);
    switch (type) {
    case HCurveType::Line:
        return 0.0;
    case HCurveType::Arc:
        return turn / radius;
    case HCurveType::Spiral:
        // Uses turn, the side seen in the direction of travel, and not zeroTurn, which belongs to
        // the spiral frame.
        return turn * (reversed ? length - s : s) / a2;
    }
    return 0.0;
}

std::vector<Vec2d> HCurve::tessellate(double chordTolerance) const
{
    std::vector<Vec2d> points;
    if (type == HCurveType::Line || length <= 0.0) {
        points.push_back(startPoint);
        points.push_back(endPoint);
        return points;
    }
    // A chord of angle phi on radius r departs r (1 - cos(phi / 2)) from the
    // arc; the sharpest radius of the element bounds the step.
    const double r = radius;
    // The floor keeps a zero or negative tolerance from reaching acos.
    const double tol = std::max(chordTolerance, 1e-9);
    // With r = 100 and tol = 0.01, phi is about 0.0283 and the step 2.83, so a length of 50 takes
    // 18 chords.
    double phi = tol >= r ? M_PI / 2.0 : 2.0 * std::acos(1.0 - tol / r);
    phi = std::min(phi, M_PI / 4.0);
    const double step = phi * r;
    const std::size_t n = std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil(length / step)));
    const std::size_t cap = 1000000;
    const std::size_t count = std::min(n, cap);
    points.reserve(count + 1);
    for (std::size_t i = 0; i <= count; ++i)
        points.push_back(pointAt(length * static_cast<double>(i) / static_cast<double>(count)));
    // Replaces the computed last point with the stored one, so the polyline ends exactly on
    // endPoint.
    points.back() = endPoint;
    return points;
}

BBox<2, double> HCurve::boundingBox() const
{
    BBox<2, double> box;
    if (type == HCurveType::Line) {
        box.extend(startPoint);
        box.extend(endPoint);
        return box;
    }
    const double tol = 1e-6;
    for (const Vec2d& p : tessellate(tol))
        box.extend(p);
    // The chords lie inside the curve's hull; widen by the sag they may miss.
    box.min -= Vec2d(tol, tol);
    box.max += Vec2d(tol, tol);
    return box;
}

double HCurve::nearestDistance(const Vec2d& q) const
{
    if (length <= 0.0)
        return 0.0;
    if (type == HCurveType::Line) {
        const double s = (q - startPoint).dot(hcurveDir(startHeading));
        // The projection may fall before or beyond the line; clamping then picks the nearer end.
        return std::clamp(s, 0.0, length);
    }
    // Sample, then narrow the best bracket by golden section: a curve of a
    // road turns less than half a circle, so the distance has one minimum in
    // a bracket of a sixteenth of it.
    const int samples = 16;
    double best = 0.0;
    double bestD = (pointAt(0.0) - q).lengthSquared();
    for (int i = 1; i <= samples; ++i) {
        const double s = length * i / samples;
        const double d = (pointAt(s) - q).lengthSquared();
        if (d < bestD) {
            bestD = d;
            best = s;
        }
    }
    const double h = length / samples;
    // The bracket reaches one sample spacing to each side of the best sample, cut off at the
    // element's ends.
    double a = std::max(0.0, best - h);
    double b = std::min(length, best + h);
    // With this ratio one of the two inner probes can be reused after each cut, so a pass costs a
    // single pointAt call.
    const double g = (std::sqrt(5.0) - 1.0) / 2.0;
    double c = b - g * (b - a);
    double d = a + g * (b - a);
    double fc = (pointAt(c) - q).lengthSquared();
    double fd = (pointAt(d) - q).lengthSquared();
    for (int i = 0; i < 80 && b - a > 1e-12 * (1.0 + length); ++i) {
        if (fc < fd) {
            b = d;
            d = c;
            fd = fc;
            c = b - g * (b - a);
            fc = (pointAt(c) - q).lengthSquared();
        } else {
            a = c;
            c = d;
            fc = fd;
            d = a + g * (b - a);
            fd = (pointAt(d) - q).lengthSquared();
        }
    }
    const double s = (a + b) / 2.0;
    // Falls back to the best sample if the narrowed point turns out farther away.
    return (pointAt(s) - q).lengthSquared() <= bestD ? s : best;
}

bool HCurve::sameGeometry(const HCurve& o) const
{
    return guid == o.guid && elementId == o.elementId && type == o.type && startPoint == o.startPoint
        && endPoint == o.endPoint && startHeading == o.startHeading && length == o.length && radius == o.radius
        && turn == o.turn;
}

bool operator==(const HCurve& a, const HCurve& b)
{
    return a.sameGeometry(b) && a.startStation == b.startStation;
}

} // namespace kvon::DesignGeom
