/*
 * Turns contour settings into values ready to draw with. The setters replace unusable numbers and
 * keep the rest in the culture's unit; intervalsAt turns them into metres and widens the intervals
 * with distance. verticalAt uses none of this state: it gives the up direction and elevation of a
 * point in a flat or an earth-centred frame.
 */
#include "ContourLinesConfig.h"

#include <algorithm>
#include <cmath>

namespace kvon {

namespace {

constexpr double ContourLinesSmallestInterval = 0.01;

double contourLinesInterval(double interval)
{
    // NaN fails the first comparison and infinity the second test, so both become the smallest
    // interval, as zero and negative values do.
    return interval >= ContourLinesSmallestInterval && std::isfinite(interval) ? interval
                                                                               : ContourLinesSmallestInterval;
}

} // namespace

void ContourLinesConfig::setMinorInterval(double interval)
{
    m_minorInterval = contourLinesInterval(interval);
}

void ContourLinesConfig::setMajorInterval(double interval)
{
    m_majorInterval = contourLinesInterval(interval);
}

void ContourLinesConfig::setCustomIntervalRange(double range)
{
    m_customIntervalRange = range > 0.0 && std::isfinite(range) ? range : 1.0;
}

void ContourLinesConfig::setUnitCultureAndIntervals(UnitCulture culture)
{
    // Only the unit changes; the stored intervals keep their numbers, so 5 goes from 5 m to 1.524
    // m.
    m_unitCulture = culture == UC_Imperial ? UC_Imperial : UC_Metric;
}

double ContourLinesConfig::lengthUnitMeters() const
{
    return m_unitCulture == UC_Imperial ? 0.3048 : 1.0;
}

Vec<2, double> ContourLinesConfig::intervalsAt(double distance) const
{
    const double unit = lengthUnitMeters();
    const double minor = m_minorInterval * unit;
    // A major interval below the minor one is raised to it here, so the setters can be called in
    // either order.
    const double major = std::max(m_majorInterval, m_minorInterval) * unit;
    const double range = m_customIntervalRange * unit;
    // Negated so that a NaN distance also takes the unscaled intervals.
    if (!(distance > range) || !std::isfinite(distance))
        return Vec<2, double>(minor, major);
    // Lines keep their spacing on the screen: ten times as far, ten times
    // the interval.
    const double scale = std::pow(10.0, std::ceil(std::log10(distance / range)));
    // With a range of 100 m and a distance of 250 m, log10(2.5) rounds up to 1 and the intervals
    // grow tenfold; 1000 m still gives 10, a little more gives 100.
    return Vec<2, double>(minor * scale, major * scale);
}

ContourLinesConfig::Vertical ContourLinesConfig::verticalAt(const Vec<3, double>& origin, bool geocentric)
{
    Vertical v;
    if (!geocentric) {
        v.up = Vec<3, double>(0.0, 0.0, 1.0);
        v.elevation = origin.z;
        return v;
    }
    // WGS 84 geodetic latitude and height (Bowring's formula: well below a
    // millimetre anywhere near the surface).
    constexpr double a = 6378137.0;
    constexpr double f = 1.0 / 298.257223563;
    constexpr double b = a * (1.0 - f);
    constexpr double e2 = f * (2.0 - f);
    const double ep2 = e2 / (1.0 - e2);
    const double p = std::hypot(origin.x, origin.y);
    // At the earth's centre no direction is up, so the north pole's is taken, with the polar
    // radius as depth.
    if (p < 1e-9 && std::abs(origin.z) < 1e-9) {
        v.up = Vec<3, double>(0.0, 0.0, 1.0);
        v.elevation = -b;
        return v;
    }
    const double theta = std::atan2(origin.z * a, p * b);
    const double st = std::sin(theta), ct = std::cos(theta);
    const double lat = std::atan2(origin.z + ep2 * b * st * st * st, p - e2 * a * ct * ct * ct);
    const double lon = std::atan2(origin.y, origin.x);
    const double sl = std::sin(lat), cl = std::cos(lat);
    // Distance along the vertical from the ellipsoid to the polar axis; p / cl measures the same
    // line from the point, so their difference is the height.
    const double n = a / std::sqrt(1.0 - e2 * sl * sl);
    v.up = Vec<3, double>(cl * std::cos(lon), cl * std::sin(lon), sl);
    // Near the poles p / cos(lat) loses precision; z / sin(lat) does not.
    v.elevation = std::abs(cl) > 1e-3 ? p / cl - n : origin.z / sl - n * (1.0 - e2);
    return v;
}

bool ContourLinesConfig::operator==(const ContourLinesConfig& other) const
{
    return displayContours == other.displayContours && displayAsOverlay == other.displayAsOverlay
           && lineColor == other.lineColor
           && lineThickness == other.lineThickness && shadowColor == other.shadowColor
           && shadowThickness == other.shadowThickness && displayElevationText == other.displayElevationText
           && elevationTextMultiplicity == other.elevationTextMultiplicity && m_minorInterval == other.m_minorInterval
           && m_majorInterval == other.m_majorInterval && m_customIntervalRange == other.m_customIntervalRange
           && m_unitCulture == other.m_unitCulture;
}

} // namespace kvon
