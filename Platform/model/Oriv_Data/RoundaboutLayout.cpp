/*
 * Turns a JSON junction record into a checked plan and cuts that plan into flat triangles or a
 * single outline. FromRecord is the gate: what it returns has nested radii, unit arm directions
 * and arms sorted by angle, and parts and outline rely on that without checking again. Both ask
 * Entry how far along an arm's line the inscribed circle lies and turn that distance into a point
 * with armPoint.
 */
#include "RoundaboutLayout.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <algorithm>
#include <cmath>

namespace kvon {

namespace {

constexpr double kRblTwoPi = 6.28318530717958647692;

// Missing or non-numeric elements read as 0, so a record without an offset puts the centre on the
// reference point.
Vec3d rblVec(const QJsonValue& value)
{
    const QJsonArray a = value.toArray();
    return Vec3d(a.at(0).toDouble(), a.at(1).toDouble(), a.at(2).toDouble());
}

Vec3d rblOnCircle(const Vec3d& centre, double radius, double angle)
{
    return Vec3d(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle), 0.0);
}

double rblAngle(const Vec3d& centre, const Vec3d& p)
{
    return std::atan2(p.y - centre.y, p.x - centre.x);
}

// The ring between two radii (a disc when the inner one is 0).
void rblRing(const Vec3d& centre, double inner, double outer, int segments, std::vector<Vec3d>& out)
{
    // Neighbouring segments compute their common angle from the same expression, and rings of
    // equal segment count share their angles, so the pieces meet without gaps. With 72 segments a
    // disc gives 216 points and a ring 432.
    for (int k = 0; k < segments; ++k) {
        const double a = kRblTwoPi * k / segments, b = kRblTwoPi * (k + 1) / segments;
        const Vec3d oa = rblOnCircle(centre, outer, a), ob = rblOnCircle(centre, outer, b);
        if (inner <= 0.0) {
            out.insert(out.end(), {Vec3d(centre.x, centre.y, 0.0), oa, ob});
            continue;
        }
        const Vec3d ia = rblOnCircle(centre, inner, a), ib = rblOnCircle(centre, inner, b);
        out.insert(out.end(), {ia, oa, ob, ia, ob, ib});
    }
}

} // namespace

double RoundaboutLayout::RiseOf(Piece piece)
{
    switch (piece) {
    case Piece::Apron: return 0.05;
    case Piece::Island:
    case Piece::Splitter: return 0.15;
    case Piece::Roadway: break;
    }
    return 0.0;
}

std::optional<RoundaboutLayout> RoundaboutLayout::FromRecord(const std::wstring& record)
{
    const QJsonObject root = QJsonDocument::fromJson(QString::fromStdWString(record).toUtf8()).object();
    // Text that is not JSON parses to an empty object and is turned away here too, as a missing
    // kind reads as -1.
    if (root.value(QStringLiteral("kind")).toInt(-1) != 1)
        return std::nullopt;
    RoundaboutLayout layout;
    layout.reference = rblVec(root.value(QStringLiteral("reference")));
    const Vec3d offset = rblVec(root.value(QStringLiteral("offset")));
    layout.centre = Vec3d(layout.reference.x + offset.x, layout.reference.y + offset.y, 0.0);
    layout.reference.z = 0.0;
    layout.icdRadius = root.value(QStringLiteral("icdRadius")).toDouble();
    layout.apronRadius = root.value(QStringLiteral("apronRadius")).toDouble();
    layout.islandRadius = root.value(QStringLiteral("islandRadius")).toDouble();
    // Absent radii read as 0 and fail. Only the largest needs the finite test, since the other two
    // are smaller.
    if (!(layout.islandRadius > 0.0 && layout.islandRadius < layout.apronRadius
          && layout.apronRadius < layout.icdRadius && std::isfinite(layout.icdRadius)))
        return std::nullopt;
    for (const QJsonValue& value : root.value(QStringLiteral("arms")).toArray()) {
        const QJsonObject o = value.toObject();
        const Vec3d d = rblVec(o.value(QStringLiteral("direction")));
        const double n = std::hypot(d.x, d.y);
        Arm arm;
        // A direction of (3, 4) has n = 5 and becomes (0.6, 0.8). A zero direction gives no number
        // here, but the test on n below rejects the whole record before the arm is stored.
        arm.direction = Vec3d(d.x / n, d.y / n, 0.0);
        arm.halfWidth = o.value(QStringLiteral("halfWidth")).toDouble(3.6);
        arm.blend = o.value(QStringLiteral("blendDistance")).toDouble(30.0);
        if (!(n > 0.0) || !(arm.halfWidth > 0.0) || !std::isfinite(arm.blend))
            return std::nullopt;
        layout.arms.push_back(arm);
    }
    if (layout.arms.empty())
        return std::nullopt;
    // outline joins each arm to the next one in this array, so the order must go round the circle.
    // Arm indices mean this order, not the record's.
    std::sort(layout.arms.begin(), layout.arms.end(), [](const Arm& a, const Arm& b) {
        return std::atan2(a.direction.y, a.direction.x) < std::atan2(b.direction.y, b.direction.x);
    });
    return layout;
}

bool RoundaboutLayout::Entry(const Vec3d& reference, const Vec3d& u, double offset, const Vec3d& centre,
                             double radius, double& along)
{
    const double px = reference.x + offset * u.y - centre.x, py = reference.y - offset * u.x - centre.y;
    const double b = px * u.x + py * u.y;
    const double disc = b * b - (px * px + py * py - radius * radius);
    if (disc <= 0.0)
        return false;
    along = -b + std::sqrt(disc);
    return along > 0.0;
}

Vec3d RoundaboutLayout::armPoint(int arm, double along, double offset) const
{
    const Vec3d& u = arms[arm].direction;
    return Vec3d(reference.x + along * u.x + offset * u.y, reference.y + along * u.y - offset * u.x, 0.0);
}

std::vector<RoundaboutLayout::Part> RoundaboutLayout::parts(int segments) const
{
    segments = std::max(segments, 8);
    std::vector<Part> out;
    Part island{Piece::Island, {}}, apron{Piece::Apron, {}}, roadway{Piece::Roadway, {}}, splitters{Piece::Splitter, {}};
    rblRing(centre, 0.0, islandRadius, segments, island.triangles);
    rblRing(centre, islandRadius, apronRadius, segments, apron.triangles);
    rblRing(centre, apronRadius, icdRadius, segments, roadway.triangles);
    for (int i = 0; i < int(arms.size()); ++i) {
        const Arm& a = arms[i];
        double tr = 0.0, tl = 0.0, tc = 0.0;
        // An arm that misses the circle, or whose blend point is not beyond both edges' entries,
        // is left out alone; the rest is still drawn.
        if (!Entry(reference, a.direction, a.halfWidth, centre, icdRadius, tr)
            || !Entry(reference, a.direction, -a.halfWidth, centre, icdRadius, tl)
            || !Entry(reference, a.direction, 0.0, centre, icdRadius, tc) || a.blend <= std::max(tr, tl))
            continue;
        const Vec3d rightIn = armPoint(i, tr, a.halfWidth), leftIn = armPoint(i, tl, -a.halfWidth);
        const Vec3d rightOut = armPoint(i, a.blend, a.halfWidth), leftOut = armPoint(i, a.blend, -a.halfWidth);
        roadway.triangles.insert(roadway.triangles.end(), {rightIn, rightOut, leftOut, rightIn, leftOut, leftIn});
        // Widest at the yield line, to a point outwards, between the entry
        // and the exit lane; none on an arm too short to hold one.
        const double span = a.blend - tc;
        if (span < 2.0)
            continue;
        // With tc = 20, blend = 30 and halfWidth = 3.6 the triangle runs from 21.5 to 28.5 and
        // reaches 0.9 to each side at its base.
        const double inner = tc + 0.15 * span, outer = tc + 0.85 * span, half = std::min(1.0, 0.25 * a.halfWidth);
        splitters.triangles.insert(splitters.triangles.end(),
                                   {armPoint(i, inner, half), armPoint(i, outer, 0.0), armPoint(i, inner, -half)});
    }
    // Empty pieces are dropped, so a result must be read by Part::piece and not by position.
    for (Part* part : {&roadway, &apron, &island, &splitters})
        if (!part->triangles.empty())
            out.push_back(std::move(*part));
    return out;
}

std::vector<Vec3d> RoundaboutLayout::outline(int segments) const
{
    segments = std::max(segments, 8);
    const double step = kRblTwoPi / segments;
    std::vector<Vec3d> points;
    const int n = int(arms.size());
    std::vector<Vec3d> rightIn(n), leftIn(n);
    for (int i = 0; i < n; ++i) {
        double tr = 0.0, tl = 0.0;
        if (!Entry(reference, arms[i].direction, arms[i].halfWidth, centre, icdRadius, tr)
            || !Entry(reference, arms[i].direction, -arms[i].halfWidth, centre, icdRadius, tl))
            return {};
        rightIn[i] = armPoint(i, tr, arms[i].halfWidth);
        leftIn[i] = armPoint(i, tl, -arms[i].halfWidth);
    }
    for (int i = 0; i < n; ++i) {
        const Arm& a = arms[i];
        points.insert(points.end(), {rightIn[i], armPoint(i, a.blend, a.halfWidth), armPoint(i, a.blend, -a.halfWidth),
                                     leftIn[i]});
        // Counter-clockwise along the circle to the next arm's right edge.
        const double from = rblAngle(centre, leftIn[i]);
        // Brought into (0, 2 pi] below. A lone arm is its own next: at radius 20 and half width
        // 3.6 it goes from +0.181 to -0.181 rad, so the sweep becomes -0.362 + 6.283 = 5.921.
        double sweep = rblAngle(centre, rightIn[(i + 1) % n]) - from;
        while (sweep <= 0.0)
            sweep += kRblTwoPi;
        while (sweep > kRblTwoPi)
            sweep -= kRblTwoPi;
        // Rounding up keeps each piece within step: 5.921 / 0.0873 gives 68 pieces and 67 new
        // points. The two ends are the arms' own edge points, already in the list.
        const int pieces = int(std::ceil(sweep / step));
        for (int k = 1; k < pieces; ++k)
            points.push_back(rblOnCircle(centre, icdRadius, from + sweep * k / pieces));
    }
    return points;
}

} // namespace kvon
