#include "HydrologyFormulas.h"

#include <cmath>

namespace kvon::ModelCore::ModelWater {

double rationalPeakFlowCfs(double runoffCoefficient, double intensityInPerHour, double areaAcres)
{
    return runoffCoefficient * 1.008 * intensityInPerHour * areaAcres;
}

double potentialMaximumRetentionMm(double curveNumber)
{
    if (!(curveNumber > 0.0) || curveNumber > 100.0)
        return 0.0;
    return 25400.0 / curveNumber - 254.0;
}

double nrcsRunoffDepthMm(double rainfallDepthMm, double curveNumber)
{
    if (!(curveNumber > 0.0) || curveNumber > 100.0)
        return 0.0;
    const double s = potentialMaximumRetentionMm(curveNumber);
    const double initialAbstraction = 0.2 * s;
    if (!(rainfallDepthMm > initialAbstraction))
        return 0.0;
    const double excess = rainfallDepthMm - initialAbstraction;
    return excess * excess / (rainfallDepthMm + 0.8 * s);
}

int compositeCurveNumber(const std::vector<std::pair<int, double>>& pieces, double wholeArea, int defaultCurveNumber)
{
    if (!(wholeArea > 0.0))
        return -1;
    double sum = 0.0;
    double covered = 0.0;
    for (const auto& [curveNumber, area] : pieces) {
        covered += area;
        sum += (1.0 / wholeArea) * area * curveNumber;
    }
    if (wholeArea - covered > 0.0)
        sum += defaultCurveNumber * ((wholeArea - covered) / wholeArea);
    return static_cast<int>(std::floor(sum + 0.5));
}

} // namespace kvon::ModelCore::ModelWater
