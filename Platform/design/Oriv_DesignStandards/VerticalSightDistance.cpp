#include "VerticalSightDistance.h"

#include <cmath>
#include <limits>

namespace kvon::SightDistance {

namespace {

constexpr double kInfinite = std::numeric_limits<double>::infinity();
constexpr double kPi = 3.14159265358979323846;

double vsdTan(double degrees)
{
    return std::tan(degrees * kPi / 180.0);
}

} // namespace

// L = A S^2 / (100 (sqrt(2 h1) + sqrt(2 h2))^2), for S.
double crestWithinCurve(double lengthM, double gradeChangePct, double eyeHeightM, double objectHeightM)
{
    if (!(gradeChangePct > 0.0))
        return kInfinite;
    const double heights = std::sqrt(2.0 * eyeHeightM) + std::sqrt(2.0 * objectHeightM);
    return heights * std::sqrt(100.0 * lengthM / gradeChangePct);
}

// L = 2 S - 200 (sqrt(h1) + sqrt(h2))^2 / A, for S.
double crestBeyondCurve(double lengthM, double gradeChangePct, double eyeHeightM, double objectHeightM)
{
    if (!(gradeChangePct > 0.0))
        return kInfinite;
    const double heights = std::sqrt(eyeHeightM) + std::sqrt(objectHeightM);
    return (lengthM + 200.0 * heights * heights / gradeChangePct) / 2.0;
}

double crest(double lengthM, double gradeChangePct, double eyeHeightM, double objectHeightM)
{
    const double within = crestWithinCurve(lengthM, gradeChangePct, eyeHeightM, objectHeightM);
    return within <= lengthM ? within : crestBeyondCurve(lengthM, gradeChangePct, eyeHeightM, objectHeightM);
}

// L = A S^2 / (200 (H + S tan b)), for S: A S^2 - 200 L tan(b) S - 200 L H = 0.
double sagWithinCurve(double lengthM, double gradeChangePct, double headlightHeightM, double beamAngleDeg)
{
    if (!(gradeChangePct > 0.0))
        return kInfinite;
    const double b = 200.0 * lengthM * vsdTan(beamAngleDeg);
    const double c = 200.0 * lengthM * headlightHeightM;
    return (b + std::sqrt(b * b + 4.0 * gradeChangePct * c)) / (2.0 * gradeChangePct);
}

// L = 2 S - 200 (H + S tan b) / A, for S: S (2 A - 200 tan b) = A L + 200 H.
double sagBeyondCurve(double lengthM, double gradeChangePct, double headlightHeightM, double beamAngleDeg)
{
    const double rate = 2.0 * gradeChangePct - 200.0 * vsdTan(beamAngleDeg);
    if (!(rate > 0.0))
        return kInfinite;
    return (gradeChangePct * lengthM + 200.0 * headlightHeightM) / rate;
}

double sagHeadlight(double lengthM, double gradeChangePct, double headlightHeightM, double beamAngleDeg)
{
    const double within = sagWithinCurve(lengthM, gradeChangePct, headlightHeightM, beamAngleDeg);
    return within <= lengthM ? within : sagBeyondCurve(lengthM, gradeChangePct, headlightHeightM, beamAngleDeg);
}

} // namespace kvon::SightDistance
