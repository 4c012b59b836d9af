#include "ModifiedRationalMethodCalculator.h"

#include "HydrologyFormulas.h"

#include <Oriv_Platform/Log.h>

#include <algorithm>
#include <cmath>

namespace kvon::ModelCore::ModelWater {

ModifiedRationalMethodCalculator::ModifiedRationalMethodCalculator(double aepYears, double areaAcres,
                                                                   double runoffCoefficient, double allowedReleaseCfs,
                                                                   int timeOfConcentrationMin, double firstDurationMin,
                                                                   IntensityFunction intensity)
    : m_aepYears(aepYears), m_areaAcres(areaAcres), m_runoffCoefficient(runoffCoefficient),
      m_allowedReleaseCfs(allowedReleaseCfs), m_timeOfConcentrationMin(timeOfConcentrationMin),
      m_firstDurationMin(firstDurationMin), m_intensity(std::move(intensity))
{
}

double ModifiedRationalMethodCalculator::storageForDurationCft(double runoffCoefficient, double intensityInPerHour,
                                                               double areaAcres, double allowedReleaseCfs,
                                                               double durationMin, double timeOfConcentrationMin)
{
    const double inflowPeakCfs = rationalPeakFlowCfs(runoffCoefficient, intensityInPerHour, areaAcres);
    return 60.0 * (inflowPeakCfs * durationMin - allowedReleaseCfs * (durationMin + timeOfConcentrationMin) / 2.0);
}

bool ModifiedRationalMethodCalculator::calculate(double& requiredStorageCft)
{
    requiredStorageCft = 0.0;
    m_postPeakCfs = 0.0;
    m_criticalDurationMin = 0;
    if (!m_intensity || m_timeOfConcentrationMin <= 0 || !std::isfinite(m_areaAcres) ||
        !std::isfinite(m_runoffCoefficient) || !std::isfinite(m_allowedReleaseCfs)) {
        KVON_LOG(Log::Error, "Modified rational method: no intensity curve or a time of concentration not above 0 ("
                                 << m_timeOfConcentrationMin << " min).");
        return false;
    }
    const int first = std::max(m_timeOfConcentrationMin, static_cast<int>(std::ceil(m_firstDurationMin)));
    double best = 0.0;
    int bestDuration = 0;
    const double peakAtTc =
        rationalPeakFlowCfs(m_runoffCoefficient, m_intensity(m_aepYears, m_timeOfConcentrationMin), m_areaAcres);
    for (int duration = first; duration <= kLongestDurationMin; ++duration) {
        const double intensity = m_intensity(m_aepYears, duration);
        if (!(intensity > 0.0)) {
            KVON_LOG(Log::Error, "Modified rational method: the rainfall gives no intensity for "
                                     << m_aepYears << " years and " << duration << " min.");
            return false;
        }
        const double volume = storageForDurationCft(m_runoffCoefficient, intensity, m_areaAcres, m_allowedReleaseCfs,
                                                    duration, m_timeOfConcentrationMin);
        if (bestDuration == 0 || volume > best) {
            best = volume;
            bestDuration = duration;
        }
    }
    if (bestDuration == 0) {
        KVON_LOG(Log::Error, "Modified rational method: no storm duration from " << first << " to "
                                                                                   << kLongestDurationMin << " min.");
        return false;
    }
    m_postPeakCfs = peakAtTc;
    m_criticalDurationMin = bestDuration;
    requiredStorageCft = std::max(best, 0.0);
    return true;
}

} // namespace kvon::ModelCore::ModelWater
