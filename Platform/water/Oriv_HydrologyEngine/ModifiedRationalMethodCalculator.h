#pragma once

// Detention storage by the modified rational method (FHWA HEC-22, 3rd ed.,
// section 8.4.3, "Modified Rational Method"; also AASHTO Highway Drainage
// Guidelines ch. 12), US customary units: acres, in/h, ft³/s, minutes, ft³.
//
// For each storm duration Td = Tc, Tc + 1, ..., 1440 min the inflow is a
// trapezoid of peak Qp = C · i(Td) · A held from Tc to Td, the outflow a
// triangle rising to the allowed release Qpre at Td and ending at Td + Tc, so
// the storage is
//   V(Td) = 60 · (Qp · Td − Qpre · (Td + Tc) / 2).
// The critical duration is the first duration of the largest V; the required
// storage is max(V, 0). Flows here are C · i · A, without the 1.008 of the
// rational formula, as the storage design takes them.

#include <functional>

namespace kvon::ModelCore::ModelWater {

class ModifiedRationalMethodCalculator {
public:
    // Intensity (in/h) for (annual exceedance probability in years, duration in min).
    using IntensityFunction = std::function<double(double aepYears, double durationMin)>;

    // `firstDurationMin` is where the duration search starts when it is above
    // Tc (0: at Tc).
    ModifiedRationalMethodCalculator(double aepYears, double areaAcres, double runoffCoefficient,
                                     double allowedReleaseCfs, int timeOfConcentrationMin,
                                     double firstDurationMin, IntensityFunction intensity);

    // Writes the required storage (ft³, 0 on failure). False, logged, when an
    // intensity the search needs is not above 0 or the inputs are not usable.
    bool calculate(double& requiredStorageCft);

    // C · i(Tc) · A of the last successful calculation.
    double postDevelopmentPeakFlowCfs() const { return m_postPeakCfs; }
    // The storm duration that needs the most storage.
    int criticalDurationMin() const { return m_criticalDurationMin; }

    // V(Td) in ft³ for one duration, with i(Td) given.
    static double storageForDurationCft(double runoffCoefficient, double intensityInPerHour, double areaAcres,
                                        double allowedReleaseCfs, double durationMin, double timeOfConcentrationMin);

    static constexpr int kLongestDurationMin = 1440;

private:
    double m_aepYears;
    double m_areaAcres;
    double m_runoffCoefficient;
    double m_allowedReleaseCfs;
    int m_timeOfConcentrationMin;
    double m_firstDurationMin;
    IntensityFunction m_intensity;
    double m_postPeakCfs = 0.0;
    int m_criticalDurationMin = 0;
};

} // namespace kvon::ModelCore::ModelWater
