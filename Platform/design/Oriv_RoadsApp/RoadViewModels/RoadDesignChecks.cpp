/*
 * Holds a road's geometry against the standards row of the design speed in force at each place and
 * words each breach as a translated sentence. CheckRoadDesign goes through the curves, then the
 * profile grades, then the tie-ins, and asks the road's design speeds for a value each time. The
 * lookup functions turn that speed into a row and its limits in model units. A limit of 0 means
 * there is nothing to compare with, so a missing speed, row or value passes without a finding.
 */
#include "RoadDesignChecks.h"

#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignStandards/RoadDesignStandards.h>

#include <QCoreApplication>
#include <QString>

#include <cmath>

namespace kvon::RoadViewModels {

namespace {

constexpr double kRdcFootInMetres = 0.3048;
constexpr double kRdcMphInKmh = 1.609344;

// A set that reports no unit culture counts as metric.
bool rdcImperial(const RoadDesignStandards& standards)
{
    int culture = 0;
    return standards.getUnitCulture(culture) && culture == 1;
}

QString rdcTr(const char* text)
{
    return QCoreApplication::translate("kvon::RoadDesignChecks", text);
}

// One fixed decimal; the radius comparison in CheckRoadDesign rounds to the same tenth and has to
// change with it.
QString rdcNumber(double v)
{
    return QString::number(v, 'f', 1);
}

// The speed as the standards table it.
QString rdcSpeed(const RoadDesignStandards& standards, double speedKmh)
{
    // 80.4672 km/h divided by 1.609344 reads "50 mph".
    return rdcImperial(standards) ? QStringLiteral("%1 mph").arg(std::round(speedKmh / kRdcMphInKmh))
                                  : QStringLiteral("%1 km/h").arg(std::round(speedKmh));
}

// A grade beyond the maximum by more than the rounding of its text.
bool rdcTooSteep(double grade, double maximum)
{
    // The sign is dropped, so a descent is judged like a climb. A maximum of 0 switches the check
    // off.
    return maximum > 0.0 && std::abs(grade) > maximum + 1e-9;
}

} // namespace

const RoadSpeedStandard* SpeedRowOf(const RoadDesignStandards* standards, double speedKmh)
{
    // Written as a negated comparison so that a NaN speed is refused too.
    if (!standards || !(speedKmh > 0.0))
        return nullptr;
    return standards->speedStandard(rdcImperial(*standards) ? speedKmh / kRdcMphInKmh : speedKmh);
}

double MinimumRadiusOf(const RoadDesignStandards* standards, double speedKmh)
{
    const RoadSpeedStandard* row = SpeedRowOf(standards, speedKmh);
    // A row implies non-null standards, so the dereference holds. An imperial 500 ft becomes 152.4
    // m.
    return row ? row->minimumRadius * (rdcImperial(*standards) ? kRdcFootInMetres : 1.0) : 0.0;
}

double MaximumGradeOf(const RoadDesignStandards* standards, double speedKmh)
{
    const RoadSpeedStandard* row = SpeedRowOf(standards, speedKmh);
    return row ? row->maximumGrade : 0.0;
}

std::vector<std::string> CheckRoadDesign(const ConstraintManager& road, const RoadDesignStandards* standards,
                                         const std::vector<JunctionSurface::TieIn>& tieIns)
{
    std::vector<std::string> out;
    if (!standards)
        return out;
    const auto& speeds = road.designSpeeds();
    const auto& h = road.horizontal();
    for (std::size_t i = 0; i < h.vertexCount(); ++i) {
        // A negative index marks a vertex without a curve, which has no radius to check.
        const int element = h.curveElementOfVertex(i);
        if (element < 0)
            continue;
        const auto speed = speeds.speedAt(h.elements()[std::size_t(element)].getStartStation());
        const double minimum = speed ? MinimumRadiusOf(standards, *speed) : 0.0;
        const double radius = h.vertex(i).radius;
        // Compared as the texts show them: 134.96 is not below 135.0.
        if (minimum > 0.0 && std::round(radius * 10.0) < std::round(minimum * 10.0))
            out.push_back(rdcTr("The curve at PI %1 has a radius of %2 m, below the %3 m minimum for %4.")
                              .arg(i + 1)
                              .arg(rdcNumber(radius), rdcNumber(minimum), rdcSpeed(*standards, *speed))
                              .toStdString());
    }
    const auto& pvis = road.vertical().pvis();
    for (std::size_t k = 0; k + 1 < pvis.size(); ++k) {
        const double run = pvis[k + 1].station - pvis[k].station;
        // Skips PVIs at the same or a falling station, which would divide by zero or turn the
        // grade's sign.
        if (!(run > 0.0))
            continue;
        const double grade = (pvis[k + 1].elevation - pvis[k].elevation) / run;
        // The speed at the midpoint judges the whole segment. PVIs at stations 100 and 200 with
        // elevations 10 and 18 give a grade of 0.08, judged by the speed at 150.
        const auto speed = speeds.speedAt((pvis[k].station + pvis[k + 1].station) / 2.0);
        const double maximum = speed ? MaximumGradeOf(standards, *speed) : 0.0;
        if (rdcTooSteep(grade, maximum))
            out.push_back(rdcTr("The profile's grade of %1 % from station %2 to %3 is beyond the %4 % maximum for %5.")
                              .arg(rdcNumber(grade * 100.0), rdcNumber(pvis[k].station),
                                   rdcNumber(pvis[k + 1].station), rdcNumber(maximum * 100.0),
                                   rdcSpeed(*standards, *speed))
                              .toStdString());
    }
    for (const JunctionSurface::TieIn& tie : tieIns) {
        const auto speed = speeds.speedAt(tie.station);
        const double maximum = speed ? MaximumGradeOf(standards, *speed) : 0.0;
        if (rdcTooSteep(tie.grade, maximum))
            out.push_back(rdcTr("The tie-in of a crossing road at station %1 has a grade of %2 %, beyond the %3 % "
                                "maximum for %4.")
                              .arg(rdcNumber(tie.station), rdcNumber(tie.grade * 100.0), rdcNumber(maximum * 100.0),
                                   rdcSpeed(*standards, *speed))
                              .toStdString());
    }
    return out;
}

} // namespace kvon::RoadViewModels
