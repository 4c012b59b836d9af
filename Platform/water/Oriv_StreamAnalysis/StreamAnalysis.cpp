#include "StreamAnalysis.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace solvane {

namespace {

struct Wetted {
    double area = 0.0;
    double perimeter = 0.0;
    double topWidth = 0.0;
};

// The wet part of one ground segment below the water level.
Wetted wettedSegment(double s0, double z0, double s1, double z1, double level)
{
    Wetted w;
    const double d0 = level - z0, d1 = level - z1;
    if (s1 <= s0 || (d0 <= 0.0 && d1 <= 0.0))
        return w;
    double a0 = s0, b0 = d0, a1 = s1, b1 = d1;
    if (d0 < 0.0) {
        a0 = s0 + (s1 - s0) * (-d0) / (d1 - d0);
        b0 = 0.0;
    } else if (d1 < 0.0) {
        a1 = s0 + (s1 - s0) * d0 / (d0 - d1);
        b1 = 0.0;
    }
    w.topWidth = a1 - a0;
    w.area = 0.5 * (b0 + b1) * (a1 - a0);
    w.perimeter = std::hypot(a1 - a0, b1 - b0);
    return w;
}

struct Section {
    std::vector<double> sta, elev;
    std::vector<double> n, nSta;

    int zoneAt(double station) const
    {
        int zone = 0;
        for (size_t i = 0; i < nSta.size(); ++i)
            if (nSta[i] <= station)
                zone = static_cast<int>(i);
        return zone;
    }

    // Flow, area and top width at a water level.
    void at(double level, double k, double slope, double& flow, double& area, double& width) const
    {
        // Break the ground at the roughness stations so each piece has one n.
        std::vector<double> cuts(sta);
        for (double s : nSta)
            if (s > sta.front() && s < sta.back())
                cuts.push_back(s);
        std::sort(cuts.begin(), cuts.end());
        auto groundAt = [this](double s) {
            const auto it = std::upper_bound(sta.begin(), sta.end(), s);
            if (it == sta.begin())
                return elev.front();
            if (it == sta.end())
                return elev.back();
            const size_t j = static_cast<size_t>(it - sta.begin());
            const double t = (s - sta[j - 1]) / (sta[j] - sta[j - 1]);
            return elev[j - 1] + t * (elev[j] - elev[j - 1]);
        };
        std::vector<Wetted> zones(n.size());
        width = 0.0;
        for (size_t i = 0; i + 1 < cuts.size(); ++i) {
            const double s0 = cuts[i], s1 = cuts[i + 1];
            if (s1 <= s0)
                continue;
            const Wetted w = wettedSegment(s0, groundAt(s0), s1, groundAt(s1), level);
            Wetted& zone = zones[static_cast<size_t>(zoneAt(0.5 * (s0 + s1)))];
            zone.area += w.area;
            zone.perimeter += w.perimeter;
            width += w.topWidth;
        }
        flow = 0.0;
        area = 0.0;
        for (size_t i = 0; i < zones.size(); ++i) {
            area += zones[i].area;
            if (zones[i].perimeter > 0.0)
                flow += k / n[i] * zones[i].area * std::pow(zones[i].area / zones[i].perimeter, 2.0 / 3.0);
        }
        flow *= std::sqrt(slope);
    }
};

bool positiveFinite(double value) { return std::isfinite(value) && value > 0.0; }

} // namespace

short StreamAnalysis::IXS_CalculateNormalDepth(double flow, double tolerance, short pointCount, const double* stations,
                                                const double* elevations, short roughnessCount,
                                                const double* roughness, const double* roughnessStations,
                                                double slope, bool metric, double* result)
{
    if (pointCount < 2 || roughnessCount < 1 || !stations || !elevations || !roughness || !roughnessStations
        || !result || !positiveFinite(flow) || !positiveFinite(tolerance) || !positiveFinite(slope))
        return SectionRefused;
    Section section;
    section.sta.assign(stations, stations + pointCount);
    section.elev.assign(elevations, elevations + pointCount);
    for (short i = 0; i < pointCount; ++i)
        if (!std::isfinite(section.sta[i]) || !std::isfinite(section.elev[i]) || (i > 0 && section.sta[i] < section.sta[i - 1]))
            return SectionRefused;
    if (!(section.sta.back() > section.sta.front()))
        return SectionRefused;
    for (short i = 0; i < roughnessCount; ++i) {
        if (!positiveFinite(roughness[i]) || !std::isfinite(roughnessStations[i])
            || (i > 0 && roughnessStations[i] < roughnessStations[i - 1]))
            return SectionRefused;
        // The section is divided where the roughness changes, not where a
        // station repeats the same n.
        if (section.n.empty() || section.n.back() != roughness[i]) {
            section.n.push_back(roughness[i]);
            section.nSta.push_back(roughnessStations[i]);
        }
    }

    const double k = metric ? 1.0 : 1.486;
    const double bottom = *std::min_element(section.elev.begin(), section.elev.end());
    const double top = std::min(section.elev.front(), section.elev.back());
    double q = 0.0, area = 0.0, width = 0.0;
    section.at(top, k, slope, q, area, width);
    if (!(top > bottom) || q < flow)
        return FlowDoesNotFit;

    double lo = bottom, hi = top;
    while (hi - lo > tolerance) {
        const double mid = 0.5 * (lo + hi);
        section.at(mid, k, slope, q, area, width);
        if (q >= flow)
            hi = mid;
        else
            lo = mid;
    }
    const double level = 0.5 * (lo + hi);
    section.at(level, k, slope, q, area, width);
    result[0] = level;
    result[1] = area;
    result[2] = level - bottom;
    result[3] = width;
    result[4] = area > 0.0 ? flow / area : 0.0;
    return NormalDepthFound;
}

} // namespace solvane
