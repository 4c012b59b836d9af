#include "LiveLoad.h"

#include <algorithm>
#include <cmath>

namespace kvon::GirderLine {

namespace {
constexpr double KipToKN = 4.4482216152605;
constexpr double FtToM = 0.3048;

// The influence line at x sampled every step from x both ways, with the
// supports as nodes too, so an axle can stand exactly on the section.
struct Influence {
    std::vector<double> p;
    std::vector<double> v;
    double lengthM = 0;
    double at(double pM) const
    {
        if (pM < -1e-9 || pM > lengthM + 1e-9)
            return 0.0;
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
    in.lengthM = line.lengthM();
    std::vector<double> nodes(line.supportsM());
    for (double p = xM; p >= 0.0; p -= stepM)
        nodes.push_back(p);
    for (double p = xM + stepM; p <= in.lengthM; p += stepM)
        nodes.push_back(p);
    std::sort(nodes.begin(), nodes.end());
    for (double p : nodes) {
        if (!in.p.empty() && p - in.p.back() < 1e-6)
            continue;
        in.p.push_back(p);
        in.v.push_back(effect == Effect::Moment ? line.momentInfluence(xM, p) : line.shearInfluence(xM, p));
    }
    return in;
}

// Max and min of a train of axles (offsets from its first axle) moved over
// the line in both directions, each axle in turn stepped from the section.
void moveTrain(const Influence& in, double xM, double stepM, const std::vector<double>& offsets,
               const std::vector<double>& loads, double& maxOut, double& minOut)
{
    const double extent = offsets.back();
    for (int dir = 0; dir < 2; ++dir) {
        for (size_t lead = 0; lead < offsets.size(); ++lead) {
            const double shift = dir == 0 ? offsets[lead] : extent - offsets[lead];
            const double first = xM - shift;
            const int from = int(std::floor((-extent - first) / stepM));
            const int to = int(std::ceil((in.lengthM + extent - first) / stepM));
            for (int k = from; k <= to; ++k) {
                const double head = first + k * stepM;
                double sum = 0.0;
                for (size_t a = 0; a < offsets.size(); ++a)
                    sum += loads[a] * in.at(dir == 0 ? head + offsets[a] : head + extent - offsets[a]);
                maxOut = std::max(maxOut, sum);
                minOut = std::min(minOut, sum);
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
    const int n = std::max(1, int(std::ceil(line.lengthM() / stepM)));
    const double h = line.lengthM() / n;
    double sum = 0.0;
    for (int k = 0; k <= n; ++k) {
        const double p = k * h;
        const double v = effect == Effect::Moment ? line.momentInfluence(xM, p) : line.shearInfluence(xM, p);
        sum += (k == 0 || k == n ? 0.5 : 1.0) * v;
    }
    return wKNPerM * sum * h;
}

} // namespace kvon::GirderLine
