#include "LiveLoad.h"

#include <algorithm>
#include <cmath>

namespace kvon::GirderLine {

namespace {
constexpr double KipToKN = 4.4482216152605;
constexpr double FtToM = 0.3048;

using Side = BeamLine::Side;

// Closer than this to the section, an axle stands on it.
constexpr double OnSectionM = 1e-9;

double ordinate(const BeamLine& line, double xM, double pM, Effect effect, Side side)
{
    return effect == Effect::Moment ? line.momentInfluence(xM, pM) : line.shearInfluence(xM, pM, side);
}

// The influence line at x sampled every step from x both ways, with the
// supports as nodes too. The section is a node twice, holding the ordinates
// just left and just right of it, so the shear's unit jump there is kept
// whole rather than spread over a step.
struct Influence {
    std::vector<double> p;
    std::vector<double> v;
    double xM = 0;
    double lengthM = 0;
    double leftAtSection = 0, rightAtSection = 0;
    bool onSection(double pM) const { return std::abs(pM - xM) <= OnSectionM; }
    double at(double pM, Side side) const
    {
        if (pM < -1e-9 || pM > lengthM + 1e-9)
            return 0.0;
        if (onSection(pM))
            return side == Side::Left ? leftAtSection : rightAtSection;
        // The first node not below p: for p just past the section that is
        // the next node, whose predecessor is the section's right copy.
        auto it = std::lower_bound(p.begin(), p.end(), pM);
        if (it == p.end())
            return v.back();
        const size_t k = size_t(it - p.begin());
        if (k == 0 || *it == pM)
            return v[k];
        const double t = (pM - p[k - 1]) / (p[k] - p[k - 1]);
        return v[k - 1] * (1.0 - t) + v[k] * t;
    }
};

Influence influence(const BeamLine& line, double xM, Effect effect, double stepM)
{
    Influence in;
    in.xM = xM;
    in.lengthM = line.lengthM();
    in.leftAtSection = ordinate(line, xM, xM, effect, Side::Left);
    in.rightAtSection = ordinate(line, xM, xM, effect, Side::Right);
    std::vector<double> nodes(line.supportsM());
    for (double p = xM - stepM; p >= 0.0; p -= stepM)
        nodes.push_back(p);
    for (double p = xM + stepM; p <= in.lengthM; p += stepM)
        nodes.push_back(p);
    std::sort(nodes.begin(), nodes.end());
    bool sectionPlaced = false;
    for (double p : nodes) {
        if (!sectionPlaced && p >= xM - 1e-6) {
            in.p.insert(in.p.end(), {xM, xM});
            in.v.insert(in.v.end(), {in.leftAtSection, in.rightAtSection});
            sectionPlaced = true;
        }
        if ((!in.p.empty() && p - in.p.back() < 1e-6) || std::abs(p - xM) < 1e-6)
            continue;
        in.p.push_back(p);
        in.v.push_back(ordinate(line, xM, p, effect, Side::Left));
    }
    if (!sectionPlaced) {
        in.p.insert(in.p.end(), {xM, xM});
        in.v.insert(in.v.end(), {in.leftAtSection, in.rightAtSection});
    }
    return in;
}

// Max and min of a train of axles (offsets from its first axle) moved over
// the line in both directions, each axle in turn stepped from the section.
// The axle standing on the section takes the side of the jump that governs:
// the right for the maximum, the left for the minimum.
void moveTrain(const Influence& in, double xM, double stepM, const std::vector<double>& offsets,
               const std::vector<double>& loads, double& maxOut, double& minOut)
{
    const double extent = offsets.back();
    const int from = int(std::floor((-xM - extent) / stepM));
    const int to = int(std::ceil((in.lengthM - xM + extent) / stepM));
    for (int dir = 0; dir < 2; ++dir) {
        const double sense = dir == 0 ? 1.0 : -1.0;
        for (size_t lead = 0; lead < offsets.size(); ++lead) {
            for (int k = from; k <= to; ++k) {
                // Built from the section, so the lead axle at k = 0 stands on it exactly.
                const double leadAt = xM + k * stepM;
                double left = 0.0, right = 0.0;
                for (size_t a = 0; a < offsets.size(); ++a) {
                    const double pM = leadAt + sense * (offsets[a] - offsets[lead]);
                    const double v = in.at(pM, Side::Left);
                    left += loads[a] * v;
                    right += loads[a] * (in.onSection(pM) ? in.rightAtSection : v);
                }
                maxOut = std::max(maxOut, std::max(left, right));
                minOut = std::min(minOut, std::min(left, right));
            }
        }
    }
}
} // namespace

LiveLoadModel LiveLoadModel::metric()
{
    LiveLoadModel m;
    m.truckAxlesKN = {35.0, 145.0, 145.0};
    m.frontSpacingM = 4.3;
    m.rearSpacingMinM = 4.3;
    m.rearSpacingMaxM = 9.0;
    m.tandemAxleKN = 110.0;
    m.tandemSpacingM = 1.2;
    m.laneKNPerM = 9.3;
    return m;
}

LiveLoadModel LiveLoadModel::usCustomary()
{
    LiveLoadModel m;
    m.truckAxlesKN = {8.0 * KipToKN, 32.0 * KipToKN, 32.0 * KipToKN};
    m.frontSpacingM = 14.0 * FtToM;
    m.rearSpacingMinM = 14.0 * FtToM;
    m.rearSpacingMaxM = 30.0 * FtToM;
    m.tandemAxleKN = 25.0 * KipToKN;
    m.tandemSpacingM = 4.0 * FtToM;
    m.laneKNPerM = 0.64 * KipToKN / FtToM;
    m.twoTruckGapM = 50.0 * FtToM;
    return m;
}

double LaneEffect::withImpact(double impact) const
{
    const double single = (1.0 + impact) * (std::abs(truck) > std::abs(tandem) ? truck : tandem) + lane;
    return std::abs(twoTrucks) > std::abs(single) ? twoTrucks : single;
}

SectionEnvelope liveLoadEnvelope(const BeamLine& line, double xM, Effect effect, const LiveLoadModel& model)
{
    SectionEnvelope env;
    const Influence in = influence(line, xM, effect, model.stepM);

    // Truck, the rear spacing varied in 0.1 m steps.
    // On simple spans the shortest rear spacing governs every effect; over
    // piers a longer one may.
    const double longestRear = line.continuous() ? model.rearSpacingMaxM : model.rearSpacingMinM;
    for (double rear = model.rearSpacingMinM; rear <= longestRear + 1e-9; rear += 0.1) {
        double hi = 0.0, lo = 0.0;
        moveTrain(in, xM, model.stepM, {0.0, model.frontSpacingM, model.frontSpacingM + rear},
                  model.truckAxlesKN, hi, lo);
        env.maxPositive.truck = std::max(env.maxPositive.truck, hi);
        env.maxNegative.truck = std::min(env.maxNegative.truck, lo);
    }
    double hi = 0.0, lo = 0.0;
    moveTrain(in, xM, model.stepM, {0.0, model.tandemSpacingM}, {model.tandemAxleKN, model.tandemAxleKN}, hi,
              lo);
    env.maxPositive.tandem = hi;
    env.maxNegative.tandem = lo;

    // The lane load on the parts of the influence line of one sign.
    for (size_t k = 0; k + 1 < in.p.size(); ++k) {
        const double area = 0.5 * (in.v[k] + in.v[k + 1]) * (in.p[k + 1] - in.p[k]);
        if (area > 0)
            env.maxPositive.lane += model.laneKNPerM * area;
        else
            env.maxNegative.lane += model.laneKNPerM * area;
    }

    // Over piers: 90 % of two trucks (rear spacing 4.3 m) and of the lane.
    if (line.continuous() && effect == Effect::Moment) {
        const double f = model.frontSpacingM, r = model.rearSpacingMinM;
        const double second = f + r + model.twoTruckGapM;
        std::vector<double> loads = model.truckAxlesKN;
        loads.insert(loads.end(), model.truckAxlesKN.begin(), model.truckAxlesKN.end());
        double hi2 = 0.0, lo2 = 0.0;
        moveTrain(in, xM, model.stepM, {0.0, f, f + r, second, second + f, second + f + r}, loads, hi2, lo2);
        env.maxNegative.twoTrucks = 0.9 * ((1.0 + model.impactFactor) * lo2 + env.maxNegative.lane);
    }
    return env;
}

double uniformLoadEffect(const BeamLine& line, double xM, double wKNPerM, Effect effect, double stepM)
{
    // Trapezoids between the supports and the section, so neither a kink at
    // a support nor the shear's jump at the section falls inside one: each
    // piece ends on the section with the ordinate of its own side.
    std::vector<double> breaks(line.supportsM());
    if (xM > 0.0 && xM < line.lengthM())
        breaks.push_back(xM);
    std::sort(breaks.begin(), breaks.end());
    double sum = 0.0;
    for (size_t b = 0; b + 1 < breaks.size(); ++b) {
        const double a = breaks[b], e = breaks[b + 1];
        if (e - a <= 0.0)
            continue;
        const int n = std::max(1, int(std::ceil((e - a) / stepM)));
        const double h = (e - a) / n;
        // Past the section the piece lies right of it.
        const Side side = a >= xM ? Side::Right : Side::Left;
        for (int k = 0; k <= n; ++k) {
            const double p = k == n ? e : a + k * h;
            sum += (k == 0 || k == n ? 0.5 : 1.0) * h * ordinate(line, xM, p, effect, side);
        }
    }
    return wKNPerM * sum;
}

} // namespace kvon::GirderLine
