#include "SuperelevationFormulas.h"

#include <algorithm>
#include <cmath>

namespace kvon::SuperelevationFormulas {

namespace {

struct SefRow {
    double speed;
    double value;
};

// The book's rows, ascending by speed (km/h).
constexpr SefRow kSefSideFriction[] = {{15, 0.40}, {20, 0.35},  {30, 0.28},  {40, 0.23}, {50, 0.19},
                                       {60, 0.17}, {70, 0.15},  {80, 0.14},  {90, 0.13}, {100, 0.12},
                                       {110, 0.11}, {120, 0.09}, {130, 0.08}};
constexpr SefRow kSefRelativeGradient[] = {{20, 0.0080},  {30, 0.0075},  {40, 0.0070},  {50, 0.0065},
                                           {60, 0.0060},  {70, 0.0055},  {80, 0.0050},  {90, 0.0047},
                                           {100, 0.0044}, {110, 0.0041}, {120, 0.0038}, {130, 0.0035}};

template <std::size_t N>
double sefLookUp(const SefRow (&rows)[N], double speed)
{
    if (!(speed > rows[0].speed))
        return rows[0].value;
    for (std::size_t i = 1; i < N; ++i)
        if (speed <= rows[i].speed) {
            const SefRow &a = rows[i - 1], &b = rows[i];
            return a.value + (b.value - a.value) * (speed - a.speed) / (b.speed - a.speed);
        }
    return rows[N - 1].value;
}

} // namespace

double MaxSideFriction(double speedKmh)
{
    return sefLookUp(kSefSideFriction, speedKmh);
}

double MaxRelativeGradient(double speedKmh)
{
    return sefLookUp(kSefRelativeGradient, speedKmh);
}

double RequiredRate(double speedKmh, double radiusM)
{
    return speedKmh * speedKmh / (127.0 * radiusM) - MaxSideFriction(speedKmh);
}

double LaneAdjustmentFactor(double lanesRotated)
{
    const double n = std::max(1.0, lanesRotated);
    return (1.0 + 0.5 * (n - 1.0)) / n;
}

double RunoffLength(double laneWidthM, double lanesRotated, double rate, double speedKmh)
{
    const double n = std::max(1.0, lanesRotated);
    return laneWidthM * n * std::abs(rate) / MaxRelativeGradient(speedKmh) * LaneAdjustmentFactor(n);
}

double TangentRunoutLength(double runoffM, double normalSlope, double rate)
{
    return rate > 0.0 ? std::abs(normalSlope) / rate * runoffM : 0.0;
}

CurveRate DesignRate(double speedKmh, double radiusM, double maxRate, double normalSlope)
{
    CurveRate out;
    if (!(speedKmh > 0.0) || !(radiusM > 0.0))
        return out;
    const double required = RequiredRate(speedKmh, radiusM);
    if (!(required > 0.0))
        return out;
    out.normalCrown = false;
    out.rate = std::min(maxRate, std::max(required, std::abs(normalSlope)));
    return out;
}

} // namespace kvon::SuperelevationFormulas
