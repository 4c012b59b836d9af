/*
 * Turns a junction record into a surface and answers what height it has at a plan point.
 * FromRecord parses the arms and, for a roundabout, adds a tilt plane and a curve radius. heightAt
 * then sums that plane and roadsAt, which picks one main arm and at most one other arm for the
 * point and blends between their armHeight values. With a positive radius the blend follows
 * TransitionRise, otherwise a cubic ease. tieInGrade walks the same ramp through heightAt, and
 * TieInsOf combines it with FromRecord over the stored rows to list the ramps along one road.
 */
#include "JunctionSurface.h"

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kvon {

const char* JunctionSurface::HeightsKey()
{
    return "heights";
}

const char* JunctionSurface::MainKey()
{
    return "main";
}

const char* JunctionSurface::CrossSlopeKey()
{
    return "crossSlope";
}

const char* JunctionSurface::VerticalTransitionRadiusKey()
{
    return "VerticalTransitionRadius";
}

const char* JunctionSurface::MouthKey()
{
    return "mouth";
}

// One sample per 5 m plus the closing one: a 30 m arm gets 7 heights. The floor of 2 leaves
// armHeight a pair to interpolate even at length 0; past 315 m the cap of 64 widens the spacing
// instead.
int JunctionSurface::SampleCount(double length)
{
    return std::clamp(int(std::ceil(length / 5.0)) + 1, 2, 64);
}

// Absent numbers fall back to defaults, but a centre without three entries or an arm without a
// direction rejects the whole record. No arm is skipped on its own, because TieInsOf pairs arms
// with the record by index.
std::optional<JunctionSurface> JunctionSurface::FromRecord(const std::wstring& record)
{
    const QJsonObject root = QJsonDocument::fromJson(QString::fromStdWString(record).toUtf8()).object();
    // A roundabout's arms run from its reference point.
    const bool roundabout = root.value(QStringLiteral("kind")).toInt(0) == 1;
    const QJsonArray centre = root.value(roundabout ? QStringLiteral("reference") : QStringLiteral("centre")).toArray();
    if (centre.size() != 3)
        return std::nullopt;
    std::vector<Arm> arms;
    bool main = false;
    for (const QJsonValue& value : root.value(QStringLiteral("arms")).toArray()) {
        const QJsonObject o = value.toObject();
        const QJsonArray direction = o.value(QStringLiteral("direction")).toArray();
        Arm arm;
        const double dx = direction.at(0).toDouble(), dy = direction.at(1).toDouble(), n = std::hypot(dx, dy);
        if (!(n > 0.0))
            return std::nullopt;
        arm.direction = Vec3d(dx / n, dy / n, 0.0);
        arm.halfWidth = o.value(QStringLiteral("halfWidth")).toDouble(3.5);
        arm.length = o.value(QStringLiteral("length")).toDouble(30.0);
        // Without a stored mouth the ramp runs over the whole arm.
        arm.mouth = o.value(QLatin1String(MouthKey())).toDouble(arm.length);
        arm.crossSlope = o.value(QLatin1String(CrossSlopeKey())).toDouble(0.0);
        arm.main = o.value(QLatin1String(MainKey())).toBool(false);
        for (const QJsonValue& z : o.value(QLatin1String(HeightsKey())).toArray())
            arm.heights.push_back(z.toDouble());
        // A single height has no interval to interpolate over, so it counts as none; a main arm
        // left empty this way does not qualify the record on the next line.
        if (arm.heights.size() == 1)
            arm.heights.clear();
        main = main || (arm.main && !arm.heights.empty());
        arms.push_back(std::move(arm));
    }
    if (!main)
        return std::nullopt;
    JunctionSurface surface(Vec3d(centre.at(0).toDouble(), centre.at(1).toDouble(), centre.at(2).toDouble()),
                            std::move(arms));
    if (roundabout) {
        // The roundel's plane: its centre's height over the reference point's,
        // rising at its slope to the right of its bearing's level axis.
        const QJsonArray offset = root.value(QStringLiteral("offset")).toArray();
        const Vec3d about(surface.m_centre.x + offset.at(0).toDouble(), surface.m_centre.y + offset.at(1).toDouble(),
                          0.0);
        // Uphill lies 90 degrees clockwise from planeBearing: a bearing of 0, along +y, gives the
        // direction (1, 0), along +x.
        const double bearing = (root.value(QStringLiteral("planeBearing")).toDouble() + 90.0) * 3.14159265358979323846 / 180.0;
        surface.setTilt(root.value(QStringLiteral("centreZ")).toDouble(surface.m_centre.z) - surface.m_centre.z, about,
                        root.value(QStringLiteral("planeSlope")).toDouble(), Vec3d(std::sin(bearing), std::cos(bearing), 0.0));
        // The arms' vertical transition radius of the roundabout's standard.
        bool ok = false;
        // The radius counts only when stored as text: a JSON number turns into an empty string
        // here, the conversion fails, and the radius stays 0.
        const double radius = root.value(QStringLiteral("attributes"))
                                  .toObject()
                                  .value(QLatin1String(VerticalTransitionRadiusKey()))
                                  .toString()
                                  .toDouble(&ok);
        if (ok && std::isfinite(radius))
            surface.setVerticalTransitionRadius(radius);
    }
    return surface;
}

namespace {

// The two curves' lengths and the straight's grade of a transition; false
// when they do not fit in the length.
struct JsTransition {
    double first = 0.0, second = 0.0, grade = 0.0;
};

// A curve that changes the grade by d takes radius * |d| metres and climbs at the mean of its two
// grades. Length 20, level ends, radius 100 and grade 0.05 give 0.125 + 0.5 + 0.125 = 0.75.
double jsTransitionRise(double grade, double length, double g0, double g1, double radius)
{
    const double l1 = radius * std::abs(grade - g0), l2 = radius * std::abs(g1 - grade);
    return (g0 + grade) / 2.0 * l1 + grade * (length - l1 - l2) + (grade + g1) / 2.0 * l2;
}

// Bisects for the straight grade that yields `rise`; `out` is written only on success. Length 20,
// rise 0.75, level ends and radius 100 search -0.1 to 0.1 and find 0.05, with a 5 m curve at each
// end.
bool jsSolveTransition(double length, double rise, double g0, double g1, double radius, JsTransition& out)
{
    // The grades whose two curves fit: |g - g0| + |g - g1| <= length / radius.
    const double lo = std::min(g0, g1), hi = std::max(g0, g1), room = length / radius - (hi - lo);
    if (room < 0.0)
        return false;
    // A grade outside lo..hi lengthens both curves at once, so only half the room is available on
    // either side.
    double a = lo - room / 2.0, b = hi + room / 2.0;
    // The rise grows with the grade over that range.
    if (rise < jsTransitionRise(a, length, g0, g1, radius) - 1e-12
        || rise > jsTransitionRise(b, length, g0, g1, radius) + 1e-12)
        return false;
    for (int i = 0; i < 100; ++i) {
        const double m = (a + b) / 2.0;
        (jsTransitionRise(m, length, g0, g1, radius) < rise ? a : b) = m;
    }
    out.grade = (a + b) / 2.0;
    out.first = radius * std::abs(out.grade - g0);
    out.second = radius * std::abs(g1 - out.grade);
    return true;
}

} // namespace

// Solves the whole profile on each call, then evaluates the piece that holds `s`. Without a
// positive length there is no profile and the full rise is returned.
double JunctionSurface::TransitionRise(double s, double length, double rise, double startGrade, double endGrade,
                                       double radius)
{
    if (!(length > 0.0))
        return rise;
    s = std::clamp(s, 0.0, length);
    JsTransition t;
    if (!(radius > 0.0) || !jsSolveTransition(length, rise, startGrade, endGrade, radius, t)) {
        // The largest radius whose curves fit; none fits only a broken line.
        double a = 0.0, b = radius > 0.0 ? radius : 0.0;
        // `a` holds the largest radius found to fit, `b` one that does not. With length 20, rise 2
        // and level ends, radius 100 climbs at most 1, so the search closes on 50, where two 10 m
        // curves meet. A radius of 0 skips the loop and ends in the straight line below.
        for (int i = 0; i < 100 && b > 0.0; ++i) {
            const double m = (a + b) / 2.0;
            JsTransition trial;
            (jsSolveTransition(length, rise, startGrade, endGrade, m, trial) ? a : b) = m;
        }
        if (!(a > 0.0) || !jsSolveTransition(length, rise, startGrade, endGrade, a, t))
            return rise * s / length;
    }
    // The first curve has no length when the straight already runs at the start grade, hence the
    // guard on the division.
    if (s <= t.first)
        return startGrade * s + (t.first > 0.0 ? (t.grade - startGrade) * s * s / (2.0 * t.first) : 0.0);
    const double atFirst = (startGrade + t.grade) / 2.0 * t.first;
    const double secondFrom = length - t.second;
    if (s <= secondFrom)
        return atFirst + t.grade * (s - t.first);
    const double u = s - secondFrom;
    return atFirst + t.grade * (secondFrom - t.first)
           + t.grade * u + (t.second > 0.0 ? (endGrade - t.grade) * u * u / (2.0 * t.second) : 0.0);
}

// The plane is stored apart from the arms, so armHeight stays untilted. The slope is per metre
// only if `up` has unit length in plan.
void JunctionSurface::setTilt(double rise, const Vec3d& about, double slope, const Vec3d& up)
{
    m_rise = rise;
    m_about = about;
    m_slope = slope;
    m_up = up;
}

JunctionSurface::JunctionSurface(const Vec3d& centre, std::vector<Arm> arms) : m_centre(centre), m_arms(std::move(arms))
{
}

double JunctionSurface::armHeight(const Arm& arm, double station, double x, double y, const Ground& ground,
                                  const Lie& lie) const
{
    // An arm on the ground has no stored heights; without a ground callback the centre's height
    // stands in for it.
    if (arm.heights.size() < 2)
        return ground ? ground(x, y) : m_centre.z;
    // f is a fractional index: station 12 of a 30 m arm with 7 heights gives 2.4, that is 40
    // percent of the way from heights[2] to heights[3].
    const double f = std::clamp(station / std::max(arm.length, 1e-9), 0.0, 1.0) * double(arm.heights.size() - 1);
    // Stopping at the last pair keeps i + 1 in range at the arm's far end, where the fraction
    // becomes 1.
    const size_t i = std::min(size_t(f), arm.heights.size() - 2);
    const double z = arm.heights[i] + (arm.heights[i + 1] - arm.heights[i]) * (f - double(i));
    return lie && !arm.main ? lie(x, y, z) : z;
}

// The plane is added after the blend, so it lifts the main road, the ramps and the other arms
// alike; until setTilt is called it adds 0.
double JunctionSurface::heightAt(double x, double y, const Ground& ground, const Lie& lie) const
{
    return roadsAt(x, y, ground, lie) + m_rise + m_slope * ((x - m_about.x) * m_up.x + (y - m_about.y) * m_up.y);
}

double JunctionSurface::roadsAt(double x, double y, const Ground& ground, const Lie& lie) const
{
    const double px = x - m_centre.x, py = y - m_centre.y;
    const auto along = [&](const Arm& a) { return px * a.direction.x + py * a.direction.y; };
    const auto left = [&](const Arm& a) { return a.direction.x * py - a.direction.y * px; };
    // The main road's surface: along its arm that p lies ahead of.
    const Arm* m = nullptr;
    // Starting at minus infinity lets a main arm be chosen even when the point lies behind all of
    // them; its station is then held at 0.
    double best = -std::numeric_limits<double>::infinity();
    for (const Arm& a : m_arms)
        if (a.main && !a.heights.empty() && along(a) > best) {
            best = along(a);
            m = &a;
        }
    if (!m)
        return m_centre.z;
    // Positive to the left of the chosen main arm. The sign matters below, where `side` has the
    // same convention and their product is positive only for an arm on the point's side.
    const double offset = left(*m);
    const double mainZ = armHeight(*m, std::max(best, 0.0), x, y, ground)
                         - m->crossSlope * std::min(std::abs(offset), m->halfWidth);
    // Beyond its edge, the other road's arm on this side of it.
    const Arm* n = nullptr;
    best = -std::numeric_limits<double>::infinity();
    for (const Arm& a : m_arms) {
        const double side = m->direction.x * a.direction.y - m->direction.y * a.direction.x;
        if (!a.main && side * offset > 0.0 && along(a) > best) {
            best = along(a);
            n = &a;
        }
    }
    if (!n)
        return mainZ;
    const double sine = std::abs(m->direction.x * n->direction.y - m->direction.y * n->direction.x);
    // Where that arm leaves the main road's edge, and where its road resumes.
    const double from = m->halfWidth / std::max(sine, 0.2);
    // At least half a metre of ramp remains, so the divisions by to - from below cannot hit zero.
    const double to = std::max(n->mouth, from + 0.5);
    const double station = std::clamp(best, 0.0, n->length);
    // Nothing of the ramp on the main road itself.
    const double side = std::clamp(std::abs(offset) - m->halfWidth, 0.0, 1.0);
    if (side <= 0.0)
        return mainZ;
    const double fall = n->crossSlope * std::min(std::abs(left(*n)), n->halfWidth);
    const double otherZ = armHeight(*n, station, x, y, ground, lie) - fall;
    if (m_verticalRadius > 0.0) {
        // Level off the road that goes through, then the arm road's own
        // grade at its mouth, each change of grade a curve of the radius.
        if (station >= to)
            return mainZ + side * (otherZ - mainZ);
        // The arm road's grade at its mouth is measured over the last metre of the ramp, or the
        // whole ramp when that is shorter. The same fall is taken off both heights, so it does not
        // affect the grade.
        const double mouthZ = armHeight(*n, to, x, y, ground, lie) - fall;
        const double back = std::min(1.0, to - from);
        const double endGrade = (mouthZ - (armHeight(*n, to - back, x, y, ground, lie) - fall)) / back;
        const double z =
            mainZ + TransitionRise(station - from, to - from, mouthZ - mainZ, 0.0, endGrade, m_verticalRadius);
        return mainZ + side * (z - mainZ);
    }
    // The cubic is flat at both ends, so the ramp adds no kink of its own where it starts or
    // stops: u = 0.25 becomes 0.156, and 0.5 stays 0.5.
    double u = std::clamp((station - from) / (to - from), 0.0, 1.0);
    u = u * u * (3.0 - 2.0 * u);
    return mainZ + u * side * (otherZ - mainZ);
}

// Samples the finished surface rather than the stored heights, so the blend and any tilt are
// included. No ground or lie callback is passed, so the result rests on the record alone.
double JunctionSurface::tieInGrade(std::size_t index) const
{
    if (index >= m_arms.size() || m_arms[index].main || m_arms[index].heights.size() < 2)
        return 0.0;
    const Arm& n = m_arms[index];
    const auto m = std::find_if(m_arms.begin(), m_arms.end(), [](const Arm& a) { return a.main && !a.heights.empty(); });
    if (m == m_arms.end())
        return 0.0;
    // The ramp's stretch as roadsAt lays it out.
    const double sine = std::abs(m->direction.x * n.direction.y - m->direction.y * n.direction.x);
    // These two limits must stay equal to those in roadsAt, or the walk would measure a stretch
    // other than the ramp.
    const double from = m->halfWidth / std::max(sine, 0.2);
    const double to = std::max(n.mouth, from + 0.5);
    const auto at = [&](double s) {
        return heightAt(m_centre.x + n.direction.x * s, m_centre.y + n.direction.y * s);
    };
    double steepest = 0.0;
    double s = from, z = at(s);
    while (s < to) {
        // The last step is cut short at the mouth; since s < to, the step is never zero. The grade
        // keeps its sign, so a ramp falling away from the centre gives a negative result.
        const double next = std::min(to, s + 0.5), zNext = at(next);
        const double grade = (zNext - z) / (next - s);
        if (std::abs(grade) > std::abs(steepest))
            steepest = grade;
        s = next;
        z = zNext;
    }
    return steepest;
}

std::vector<JunctionSurface::TieIn> JunctionSurface::TieInsOf(const Database* db, const ClassFeatureID& road)
{
    std::vector<TieIn> out;
    // An invalid id is turned away first, since it could compare equal to the default id that idOf
    // gives for an arm without a proper road entry.
    if (!db || !road.isValid())
        return out;
    static const std::wstring column = L"JunctionData";
    const auto idOf = [](const QJsonValue& value) {
        const QJsonArray a = value.toArray();
        return a.size() == 2 ? ClassFeatureID(ClassID(a.at(0).toInt(-1)), int64_t(a.at(1).toDouble(-1)))
                             : ClassFeatureID();
    };
    for (const ClassID cls : db->GetClassIDs(ClassType_Intersection)) {
        DatabaseTable table(db, cls);
        if (!table.getTableDef() || table.getTableDef()->IndexOf(column) < 0 || !table.querySequential())
            continue;
        while (table.readNext()) {
            if (table.isNull(column))
                continue;
            const std::wstring record = table.get(column).AsString();
            const QJsonArray arms = QJsonDocument::fromJson(QString::fromStdWString(record).toUtf8())
                                        .object()
                                        .value(QStringLiteral("arms"))
                                        .toArray();
            // The first arm on `road` supplies the station for every tie-in of this junction, even
            // when the road has two arms here.
            const auto ours = std::find_if(arms.begin(), arms.end(), [&](const QJsonValue& arm) {
                return idOf(arm.toObject().value(QStringLiteral("road"))) == road;
            });
            const std::optional<JunctionSurface> surface = ours == arms.end() ? std::nullopt : FromRecord(record);
            // FromRecord keeps every arm of the record, in its order.
            if (!surface || surface->arms().size() != std::size_t(arms.size()))
                continue;
            const double station = ours->toObject().value(QStringLiteral("roadStation")).toDouble(0.0);
            // One entry per non-main arm with heights, which includes the arm of `road` itself
            // when that road is the one that ends here.
            for (std::size_t k = 0; k < surface->arms().size(); ++k) {
                if (surface->arms()[k].main || surface->arms()[k].heights.size() < 2)
                    continue;
                out.push_back({ClassFeatureID(cls, table.getID()),
                               idOf(arms.at(int(k)).toObject().value(QStringLiteral("road"))), station,
                               surface->tieInGrade(k)});
            }
        }
        table.endQuery();
    }
    return out;
}

} // namespace kvon
