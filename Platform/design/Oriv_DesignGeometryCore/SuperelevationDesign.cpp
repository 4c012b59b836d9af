#include "SuperelevationDesign.h"

#include "ConstraintManager.h"
#include "SuperelevationFormulas.h"

#include <Oriv_Json/Dom.h>

#include <algorithm>
#include <cmath>

namespace kvon {

namespace {

using namespace ModelCore::Superelevation;

StationRange sedRange(double start, double end)
{
    StationRange r;
    r.present = end > start + 1e-9;
    r.start = start;
    r.end = end;
    return r;
}

const char* const kSedRangeNames[6] = {"RunoutIn", "RunoffIn", "RunoutOut", "RunoffOut", "Full", "Curve"};

} // namespace

SuperelevationDesign::SuperelevationDesign(std::shared_ptr<ConstraintManager> manager, Inputs inputs)
    : m_manager(std::move(manager)), m_inputs(inputs)
{
}

Settings SuperelevationDesign::settings() const
{
    return m_manager ? m_manager->superelevation() : Settings();
}

bool SuperelevationDesign::setSettings(const Settings& settings)
{
    if (!m_manager || !settings.isValid())
        return false;
    m_manager->superelevation() = settings;
    return true;
}

bool SuperelevationDesign::apply()
{
    if (!m_manager || computeCurves().empty())
        return false;
    m_manager->superelevation().applied = true;
    return true;
}

void SuperelevationDesign::remove()
{
    if (m_manager)
        m_manager->superelevation().applied = false;
}

std::vector<CurveData> SuperelevationDesign::computeCurves() const
{
    std::vector<CurveData> out;
    if (!m_manager)
        return out;
    const auto& h = m_manager->horizontal();
    const auto& speeds = m_manager->designSpeeds();
    const Settings& se = m_manager->superelevation();
    const auto& elements = h.elements();
    for (std::size_t v = 0; v < h.vertexCount(); ++v) {
        const int first = h.curveElementOfVertex(v);
        if (first < 0)
            continue;
        CurveData curve;
        std::size_t e = std::size_t(first);
        double arcStart = 0.0, arcEnd = 0.0, radius = 0.0;
        for (; e < elements.size() && elements[e].vertex == v
               && elements[e].getHCurveType() != DesignGeom::HCurveType::Line;
             ++e) {
            const auto& element = elements[e];
            LocationData l;
            l.location.element = element.getElementId();
            curve.locations.push_back(l);
            if (element.getHCurveType() == DesignGeom::HCurveType::Arc) {
                arcStart = element.getStartStation();
                arcEnd = element.getEndStation();
                radius = element.getRadius();
                curve.clockwise = element.turn < 0;
            }
        }
        const double curveStart = elements[std::size_t(first)].getStartStation();
        const double curveEnd = elements[e - 1].getEndStation();
        if (!(radius > 0.0))
            continue;

        double speed = 0.0;
        for (double s : {curveStart, curveEnd})
            if (const auto at = speeds.speedAt(s))
                speed = std::max(speed, *at);
        for (const auto& k : speeds.keys())
            if (k.station > curveStart && k.station < curveEnd)
                speed = std::max(speed, k.speed);
        if (!(speed > 0.0))
            speed = m_inputs.defaultSpeed;

        const double nominal = m_inputs.nominalSlope;
        const auto design = SuperelevationFormulas::DesignRate(speed, radius, se.maxRate, nominal);
        if (design.normalCrown)
            continue;
        const double rate = design.rate;
        // The lanes detected at the curve.
        double laneWidth = m_inputs.laneWidth;
        int lanes = std::max(1, m_inputs.lanesPerSide);
        double zoneWidth = 0.0;
        int zoneLanes = 0;
        if (m_inputs.lanesOver && m_inputs.lanesOver(curveStart, curveEnd, zoneWidth, zoneLanes) && zoneWidth > 0.0
            && zoneLanes > 0) {
            laneWidth = zoneWidth;
            lanes = zoneLanes;
        }
        const double runoff = SuperelevationFormulas::RunoffLength(laneWidth, lanes, rate, speed);
        const double runout = SuperelevationFormulas::TangentRunoutLength(runoff, nominal, rate);

        curve.designSpeed = speed;
        curve.laneWidth = laneWidth;
        curve.laneCount = lanes;
        curve.nominalSlope = nominal;
        curve.shoulderTreatment = 2;
        curve.roadwayType = 0x10002;
        curve.rate = rate;
        curve.runoffIn = runoff;
        curve.runoffOut = runoff;

        // A spiralled curve turns its section on the spirals, a plain arc
        // partly on the tangents.
        const bool spiralled = curveStart < arcStart - 1e-9 || curveEnd > arcEnd + 1e-9;
        const double share = spiralled ? se.spiralRunoff : se.tangentRunoff;
        const double inStart = arcStart - share * runoff;
        const double outEnd = arcEnd + share * runoff;
        const double inEnd = inStart + runoff;
        const double outStart = outEnd - runoff;
        curve.ranges[RunoutIn] = sedRange(inStart - runout, inStart);
        curve.ranges[RunoffIn] = sedRange(inStart, inEnd);
        curve.ranges[RunoffOut] = sedRange(outStart, outEnd);
        curve.ranges[RunoutOut] = sedRange(outEnd, outEnd + runout);
        curve.ranges[Full] = sedRange(inEnd, outStart);
        curve.ranges[Curve] = sedRange(curveStart, curveEnd);
        out.push_back(std::move(curve));
    }
    return out;
}

std::vector<CurveData> SuperelevationDesign::getAllCurvesSuperElevData() const
{
    if (!settings().applied)
        return {};
    return computeCurves();
}

std::vector<CriticalStation> SuperelevationDesign::criticalStations() const
{
    std::vector<CriticalStation> out;
    if (!m_manager)
        return out;
    const auto& h = m_manager->horizontal();
    const double start = h.startStation(), end = h.startStation() + h.length();
    for (const CurveData& c : getAllCurvesSuperElevData()) {
        const double runoutIn = c.ranges[RunoutIn].end - c.ranges[RunoutIn].start;
        const double runoutOut = c.ranges[RunoutOut].end - c.ranges[RunoutOut].start;
        const std::pair<double, int> sections[] = {
            {c.ranges[RunoutIn].start, 0x10002},
            {c.ranges[RunoffIn].start, 0x10003},
            {c.ranges[RunoffIn].start + runoutIn, 0x10004},
            {c.ranges[RunoffIn].end, 0x10005},
            {c.ranges[RunoffOut].start, 0x20005},
            {c.ranges[RunoffOut].end - runoutOut, 0x20004},
            {c.ranges[RunoffOut].end, 0x20003},
            {c.ranges[RunoutOut].end, 0x20002},
        };
        for (const auto& [station, code] : sections)
            if (station >= start - 1e-9 && station <= end + 1e-9)
                out.push_back({station, code, c.locations.front().location.element});
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const CriticalStation& a, const CriticalStation& b) { return a.station < b.station; });
    return out;
}

bool SuperelevationDesign::exportData(Dom& out) const
{
    if (!settings().applied)
        return false;
    const Settings se = settings();
    out = Dom::Object();
    Dom& s = out["Settings"];
    s = Dom::Object();
    s["MaxRate"] = se.maxRate;
    s["TangentRunoff"] = se.tangentRunoff;
    s["SpiralRunoff"] = se.spiralRunoff;
    Dom& curves = out["Curves"];
    curves = Dom::Array();
    for (const CurveData& c : getAllCurvesSuperElevData()) {
        Dom item = Dom::Object();
        Dom& ids = item["Elements"];
        ids = Dom::Array();
        for (const LocationData& l : c.locations)
            ids.append(Dom(int64_t(l.location.element.index)));
        item["Clockwise"] = c.clockwise;
        item["DesignSpeed"] = c.designSpeed;
        item["LaneWidth"] = c.laneWidth;
        item["LaneCount"] = int64_t(c.laneCount);
        item["NominalSlope"] = c.nominalSlope;
        item["Rate"] = c.rate;
        item["RunoffIn"] = c.runoffIn;
        item["RunoffOut"] = c.runoffOut;
        Dom& ranges = item["Ranges"];
        ranges = Dom::Object();
        for (int r = 0; r < 6; ++r) {
            if (!c.ranges[size_t(r)].present)
                continue;
            Dom range = Dom::Array();
            range.append(Dom(c.ranges[size_t(r)].start));
            range.append(Dom(c.ranges[size_t(r)].end));
            ranges[kSedRangeNames[r]] = range;
        }
        curves.append(std::move(item));
    }
    Dom& critical = out["CriticalStations"];
    critical = Dom::Array();
    for (const CriticalStation& c : criticalStations()) {
        Dom item = Dom::Object();
        item["Station"] = c.station;
        item["Code"] = int64_t(c.code);
        critical.append(std::move(item));
    }
    return true;
}

} // namespace kvon
