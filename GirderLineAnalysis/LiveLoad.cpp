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
    // The first node not below p. `hint` is where the last search ended
    // (NoHint: none yet): a load moved on a little is found by a few steps
    // from there.
    static constexpr size_t NoHint = size_t(-1);
    size_t firstNotBelow(double pM, size_t& hint) const
    {
        size_t k = hint;
        if (k > p.size() || (k > 0 && p[k - 1] >= pM)) {
            k = size_t(std::lower_bound(p.begin(), p.end(), pM) - p.begin());
        } else {
            for (int steps = 0; k < p.size() && p[k] < pM; ++steps, ++k)
                if (steps == 8) {
                    k = size_t(std::lower_bound(p.begin() + std::ptrdiff_t(k), p.end(), pM) - p.begin());
                    break;
                }
        }
        return hint = k;
    }
    double at(double pM, Side side, size_t& hint) const
    {
        if (pM < -1e-9 || pM > lengthM + 1e-9)
            return 0.0;
        if (onSection(pM))
            return side == Side::Left ? leftAtSection : rightAtSection;
        // For p just past the section the first node not below it is the
        // next node, whose predecessor is the section's right copy.
        const size_t k = firstNotBelow(pM, hint);
        if (k == p.size())
            return v.back();
        if (k == 0 || p[k] == pM)
            return v[k];
        const double t = (pM - p[k - 1]) / (p[k] - p[k - 1]);
        return v[k - 1] * (1.0 - t) + v[k] * t;
    }
    // The nodes whose ordinates `at` takes for p in [from, to].
    void nodesAround(double from, double to, size_t& first, size_t& last, size_t& fromHint, size_t& toHint) const
    {
        first = firstNotBelow(from, fromHint);
        first = first > 0 ? first - 1 : 0;
        last = std::min(p.size() - 1, firstNotBelow(to, toHint));
    }
    // Bounds of what `at` takes for p in [from, to] (zero off the line).
    void extremes(double from, double to, double& hi, double& lo) const
    {
        size_t first = 0, last = 0, fromHint = NoHint, toHint = NoHint;
        nodesAround(from, to, first, last, fromHint, toHint);
        hi = 0.0;
        lo = 0.0;
        for (size_t k = first; k <= last; ++k) {
            hi = std::max(hi, v[k]);
            lo = std::min(lo, v[k]);
        }
    }
};

Influence influence(const BeamLine& line, double xM, Effect effect, double stepM)
{
    Influence in;
    in.xM = xM;
    in.lengthM = line.lengthM();
    in.leftAtSection = ordinate(line, xM, xM, effect, Side::Left);
    in.rightAtSection = ordinate(line, xM, xM, effect, Side::Right);
    // Sampled where it can be other than zero, and a step beyond, so a load
    // just outside interpolates towards the zero there as on the whole line.
    const double from = line.influenceStartM(xM) - stepM, to = line.influenceEndM(xM) + stepM;
    // The steps from the section both ways, in order, merged with the supports.
    std::vector<double> steps;
    steps.reserve(size_t(std::max(0.0, (to - from) / stepM)) + 2);
    for (double p = xM - stepM; p >= 0.0 && p >= from; p -= stepM)
        steps.push_back(p);
    std::reverse(steps.begin(), steps.end());
    for (double p = xM + stepM; p <= in.lengthM && p <= to; p += stepM)
        steps.push_back(p);
    const auto& supports = line.supportsM();
    auto support = std::lower_bound(supports.begin(), supports.end(), from);
    const auto supportsEnd = std::upper_bound(support, supports.end(), to);
    const size_t nodes = steps.size() + size_t(supportsEnd - support) + 2;
    in.p.reserve(nodes);
    in.v.reserve(nodes);
    bool sectionPlaced = false;
    for (auto step = steps.begin(); step != steps.end() || support != supportsEnd;) {
        const bool takeSupport = step == steps.end() || (support != supportsEnd && *support < *step);
        const double p = takeSupport ? *support++ : *step++;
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

// The largest and smallest ordinates of blocks of nodes, for bounds of what
// a load over a stretch of the line can do.
struct InfluenceBounds {
    static constexpr size_t Block = 32;
    std::vector<double> highest, lowest;
    explicit InfluenceBounds(const Influence& in)
    {
        for (size_t k = 0; k < in.v.size(); k += Block) {
            const auto end = in.v.begin() + std::ptrdiff_t(std::min(in.v.size(), k + Block));
            const auto [lo, hi] = std::minmax_element(in.v.begin() + std::ptrdiff_t(k), end);
            highest.push_back(*hi);
            lowest.push_back(*lo);
        }
    }
    // Every value Influence::at takes for p in [from, to] lies within.
    void between(const Influence& in, double from, double to, double& hi, double& lo, size_t& fromHint,
                 size_t& toHint) const
    {
        size_t first = 0, last = 0;
        in.nodesAround(from, to, first, last, fromHint, toHint);
        hi = 0.0; // off the line the ordinate is zero
        lo = 0.0;
        for (size_t b = first / Block; b <= last / Block; ++b) {
            hi = std::max(hi, highest[b]);
            lo = std::min(lo, lowest[b]);
        }
    }
};

// Max and min of trains of axles (offsets from the first axle; the same
// loads) moved over the line in both directions, each axle in turn stepped
// from the section. The axle standing on the section takes the side of the
// jump that governs: the right for the maximum, the left for the minimum.
// Positions are taken in blocks, the most promising first; a block whose
// bound (the loads times the extreme ordinates under it) cannot pass the
// extremes found is skipped, so far from the section, where the influence
// line has died away, no axle is placed. The extremes are those of placing
// every train everywhere.
void moveTrains(const BeamLine& line, const Influence& in, double xM, double stepM,
                const std::vector<std::vector<double>>& trains, const std::vector<double>& loads, double& maxOut,
                double& minOut)
{
    constexpr int BlockSteps = 16;
    double extent = 0.0, total = 0.0;
    for (const auto& offsets : trains)
        extent = std::max(extent, offsets.back());
    for (double load : loads)
        total += load; // all loads press down
    // Lead axles beyond these see no node within reach.
    const int from = std::max(int(std::floor((-xM - extent) / stepM)),
                              int(std::floor((in.p.front() - xM - extent) / stepM)) - 1);
    const int to = std::min(int(std::ceil((in.lengthM - xM + extent) / stepM)),
                            int(std::ceil((in.p.back() - xM + extent) / stepM)) + 1);
    if (from > to)
        return;
    const InfluenceBounds bounds(in);
    const int blocks = (to - from) / BlockSteps + 1;
    const auto blockCount = size_t(blocks);
    std::vector<double> upper(blockCount), lower(blockCount);
    size_t fromHint = Influence::NoHint, toHint = Influence::NoHint; // the windows move on block by block
    for (int b = 0; b < blocks; ++b) {
        const int k0 = from + b * BlockSteps, k1 = std::min(to, k0 + BlockSteps - 1);
        double hi = 0.0, lo = 0.0;
        bounds.between(in, xM + k0 * stepM - extent - 1e-6, xM + k1 * stepM + extent + 1e-6, hi, lo, fromHint,
                       toHint);
        upper[size_t(b)] = total * hi;
        lower[size_t(b)] = total * lo;
    }
    long long placements = 0;
    auto place = [&](int b) {
        const int k0 = from + b * BlockSteps, k1 = std::min(to, k0 + BlockSteps - 1);
        for (const auto& offsets : trains) {
            const double trainExtent = offsets.back();
            const int first = std::max(k0, int(std::floor((-xM - trainExtent) / stepM)));
            const int last = std::min(k1, int(std::ceil((in.lengthM - xM + trainExtent) / stepM)));
            for (int dir = 0; dir < 2; ++dir) {
                const double sense = dir == 0 ? 1.0 : -1.0;
                for (size_t lead = 0; lead < offsets.size(); ++lead) {
                    // The bound of this train's placements in the block, axle by axle.
                    double hiBound = 0.0, loBound = 0.0;
                    for (size_t a = 0; a < offsets.size(); ++a) {
                        const double shift = sense * (offsets[a] - offsets[lead]);
                        double hi = 0.0, lo = 0.0;
                        in.extremes(xM + first * stepM + shift - 1e-6, xM + last * stepM + shift + 1e-6, hi, lo);
                        hiBound += loads[a] * hi;
                        loBound += loads[a] * lo;
                    }
                    if (hiBound <= maxOut && loBound >= minOut)
                        continue;
                    std::vector<size_t> hints(offsets.size(), Influence::NoHint); // each axle moves on with k
                    for (int k = first; k <= last; ++k) {
                        // Built from the section, so the lead axle at k = 0 stands on it exactly.
                        const double leadAt = xM + k * stepM;
                        double left = 0.0, right = 0.0;
                        for (size_t a = 0; a < offsets.size(); ++a) {
                            const double pM = leadAt + sense * (offsets[a] - offsets[lead]);
                            const double v = in.at(pM, Side::Left, hints[a]);
                            left += loads[a] * v;
                            right += loads[a] * (in.onSection(pM) ? in.rightAtSection : v);
                        }
                        maxOut = std::max(maxOut, std::max(left, right));
                        minOut = std::min(minOut, std::min(left, right));
                    }
                    placements += std::max(0, last - first + 1) * (long long)offsets.size();
                }
            }
        }
    };
    // The blocks in the order of their bounds, the most promising first, so
    // the extremes found early leave most others unplaced.
    std::vector<int> order(blockCount);
    std::vector<char> placed(blockCount, 0);
    for (int b = 0; b < blocks; ++b)
        order[size_t(b)] = b;
    std::sort(order.begin(), order.end(), [&](int a, int b) { return upper[size_t(a)] > upper[size_t(b)]; });
    for (int b : order) {
        if (upper[size_t(b)] <= maxOut)
            break;
        place(b);
        placed[size_t(b)] = 1;
    }
    std::sort(order.begin(), order.end(), [&](int a, int b) { return lower[size_t(a)] < lower[size_t(b)]; });
    for (int b : order) {
        if (lower[size_t(b)] >= minOut)
            break;
        if (!placed[size_t(b)])
            place(b);
    }
    line.countPlacements(placements);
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

bool LiveLoadModel::operator==(const LiveLoadModel& o) const
{
    return truckAxlesKN == o.truckAxlesKN && frontSpacingM == o.frontSpacingM && rearSpacingMinM == o.rearSpacingMinM
           && rearSpacingMaxM == o.rearSpacingMaxM && tandemAxleKN == o.tandemAxleKN
           && tandemSpacingM == o.tandemSpacingM && laneKNPerM == o.laneKNPerM && impactFactor == o.impactFactor
           && twoTruckGapM == o.twoTruckGapM && stepM == o.stepM;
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
    std::vector<std::vector<double>> trucks;
    for (double rear = model.rearSpacingMinM; rear <= longestRear + 1e-9; rear += 0.1)
        trucks.push_back({0.0, model.frontSpacingM, model.frontSpacingM + rear});
    moveTrains(line, in, xM, model.stepM, trucks, model.truckAxlesKN, env.maxPositive.truck, env.maxNegative.truck);
    double hi = 0.0, lo = 0.0;
    moveTrains(line, in, xM, model.stepM, {{0.0, model.tandemSpacingM}}, {model.tandemAxleKN, model.tandemAxleKN},
               hi, lo);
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
        moveTrains(line, in, xM, model.stepM, {{0.0, f, f + r, second, second + f, second + f + r}}, loads, hi2,
                   lo2);
        env.maxNegative.twoTrucks = 0.9 * ((1.0 + model.impactFactor) * lo2 + env.maxNegative.lane);
    }
    return env;
}

double uniformLoadEffect(const BeamLine& line, double xM, double wKNPerM, Effect effect, double stepM)
{
    // Trapezoids between the supports and the section, so neither a kink at
    // a support nor the shear's jump at the section falls inside one: each
    // piece ends on the section with the ordinate of its own side.
    // Only where the influence line can be other than zero: elsewhere each
    // piece would add zeros.
    const double from = line.influenceStartM(xM), to = line.influenceEndM(xM);
    std::vector<double> breaks;
    for (double support : line.supportsM())
        if (support >= from && support <= to)
            breaks.push_back(support);
    if (xM > 0.0 && xM < line.lengthM())
        breaks.push_back(xM);
    std::sort(breaks.begin(), breaks.end());
    const auto& supports = line.supportsM();
    const int section = line.spanAt(xM);
    double sum = 0.0;
    for (size_t b = 0; b + 1 < breaks.size(); ++b) {
        const double a = breaks[b], e = breaks[b + 1];
        if (e - a <= 0.0)
            continue;
        // A whole span of a continuous line away from the section: its sums are made once.
        const int span = line.spanAt(a);
        if (line.continuous() && span != section && a == supports[size_t(span)] && e == supports[size_t(span) + 1]) {
            sum += effect == Effect::Moment ? line.momentInfluenceSum(xM, span, stepM)
                                            : line.shearInfluenceSum(xM, span, stepM);
            continue;
        }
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
