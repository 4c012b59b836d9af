#include "Distribution.h"

#include <algorithm>
#include <cmath>

namespace kvon::GirderLine {

namespace {
constexpr double MToFt = 1.0 / 0.3048;
constexpr double MToIn = 1.0 / 0.0254;
} // namespace

double multiplePresence(int lanes)
{
    if (lanes <= 1)
        return 1.20;
    if (lanes == 2)
        return 1.00;
    if (lanes == 3)
        return 0.85;
    return 0.65;
}

double momentFactorOneLane(double s, double l, double ts, double kg)
{
    return 0.06 + std::pow(s / 14.0, 0.4) * std::pow(s / l, 0.3) * std::pow(kg / (12.0 * l * ts * ts * ts), 0.1);
}

double momentFactorTwoLanes(double s, double l, double ts, double kg)
{
    return 0.075 + std::pow(s / 9.5, 0.6) * std::pow(s / l, 0.2) * std::pow(kg / (12.0 * l * ts * ts * ts), 0.1);
}

double shearFactorOneLane(double s) { return 0.36 + s / 25.0; }

double shearFactorTwoLanes(double s) { return 0.2 + s / 12.0 - std::pow(s / 35.0, 2.0); }

bool tablesApply(double s, double l, double ts, double kg, int girders, bool forMoment)
{
    const bool common = s >= 3.5 && s <= 16.0 && l >= 20.0 && l <= 240.0 && ts >= 4.5 && ts <= 12.0 && girders >= 4;
    return forMoment ? common && kg >= 1.0e4 && kg <= 7.0e6 : common;
}

namespace {
// The girder's share of a unit load at y, the deck hinged over the girders.
double reaction(const std::vector<double>& g, int j, double y)
{
    const size_t k = size_t(j);
    if (y < g[k]) {
        if (k == 0)
            return 1.0; // overhang outside the exterior girder: carried by it alone
        if (y <= g[k - 1])
            return 0.0;
        return (y - g[k - 1]) / (g[k] - g[k - 1]);
    }
    if (k + 1 == g.size())
        return 1.0;
    if (y >= g[k + 1])
        return 0.0;
    return (g[k + 1] - y) / (g[k + 1] - g[k]);
}

// An exterior girder's share of a load on its overhang, by moments about the
// next girder (a lever longer than 1).
double share(const std::vector<double>& g, int j, double y)
{
    const size_t k = size_t(j);
    if (g.size() >= 2 && k == 0 && y < g[0])
        return (g[1] - y) / (g[1] - g[0]);
    if (g.size() >= 2 && k + 1 == g.size() && y > g[k])
        return (y - g[k - 1]) / (g[k] - g[k - 1]);
    return reaction(g, j, y);
}

// Best total of `trucks` trucks placed left to right from `from`, the wheel
// lines on a grid of `step`. Each truck after the first starts a gauge and a
// gap past the one before, a whole number of steps along the same grid, so
// the best of the trucks from each grid point on is built from the back:
// the work grows with the deck's width, not with its power of the trucks.
double bestPlacement(const std::vector<double>& g, int j, double from, double right, int trucks, double step)
{
    constexpr double Gauge = 1.8, Gap = 1.2;
    if (trucks == 0)
        return 0.0;
    std::vector<double> here; // a truck's share with its left wheels at each grid point that fits
    for (int i = 0;; ++i) {
        const double y = from + i * step;
        if (y + Gauge > right + 1e-9)
            break;
        here.push_back(0.5 * (share(g, j, y) + share(g, j, y + Gauge)));
    }
    const size_t next = size_t(std::lround((Gauge + Gap) / step));
    // best[i]: the best of the trucks placed so far (the last ones) with the
    // first of them at grid point i or beyond; -1 where they do not fit.
    std::vector<double> best(here.size() + 1, -1.0), placed(here.size() + 1, -1.0);
    for (int t = 1; t <= trucks; ++t) {
        for (size_t i = here.size(); i-- > 0;) {
            const double rest = t == 1 ? 0.0 : i + next < best.size() ? best[i + next] : -1.0;
            placed[i] = std::max(placed[i + 1], rest < 0.0 ? -1.0 : here[i] + rest);
        }
        std::swap(best, placed);
        std::fill(placed.begin(), placed.end(), -1.0);
    }
    return best.empty() ? -1.0 : best[0];
}
} // namespace

double leverRule(const std::vector<double>& positionsM, int girder, double deckLeftM, double deckRightM, int lanes,
                 int* governingLanes)
{
    constexpr double Curb = 0.6;
    double best = 0.0;
    const double step = 0.1;
    for (int n = 1; n <= std::max(1, std::min(lanes, 3)); ++n) {
        const double total = bestPlacement(positionsM, girder, deckLeftM + Curb, deckRightM - Curb, n, step);
        if (total < 0.0)
            break;
        const double factor = multiplePresence(n) * total;
        if (factor > best) {
            best = factor;
            if (governingLanes)
                *governingLanes = n;
        }
    }
    return best;
}

DistributionFactors distributionFactors(const std::vector<double>& positionsM, int girder, double deckLeftM,
                                        double deckRightM, double spanM, double slabM, double kgM4, int lanes)
{
    DistributionFactors df;
    const int n = int(positionsM.size());
    const bool interior = girder > 0 && girder + 1 < n;
    double spacing = 0.0;
    if (interior)
        spacing = 0.5 * (positionsM[size_t(girder) + 1] - positionsM[size_t(girder) - 1]);
    const double s = spacing * MToFt, l = spanM * MToFt, ts = slabM * MToIn, kg = kgM4 * std::pow(MToIn, 4);
    const double lever = leverRule(positionsM, girder, deckLeftM, deckRightM, lanes);
    if (interior && tablesApply(s, l, ts, kg, n, true)) {
        df.moment = lanes >= 2 ? std::max(momentFactorOneLane(s, l, ts, kg), momentFactorTwoLanes(s, l, ts, kg))
                               : momentFactorOneLane(s, l, ts, kg);
        df.byTables = true;
    } else {
        df.moment = lever;
    }
    if (interior && tablesApply(s, l, ts, kg, n, false))
        df.shear = lanes >= 2 ? std::max(shearFactorOneLane(s), shearFactorTwoLanes(s)) : shearFactorOneLane(s);
    else
        df.shear = lever;
    return df;
}

} // namespace kvon::GirderLine
