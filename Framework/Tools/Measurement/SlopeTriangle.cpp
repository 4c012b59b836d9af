/*
 * Fills a triangle from a two-point measurement in fromData(), and from its stored points derives
 * the line of each element, the slope as a ratio and, through two static helpers, the label's
 * percentage.
 */
#include "SlopeTriangle.h"

#include "MeasurementData.h"

#include <QString>

#include <cmath>

namespace kvon {

bool SlopeTriangle::fromData(const PolylineMeasurementData& data, SlopeTriangle& out)
{
    if (data.size() != 2)
        return false;
    out.m_start = data.pointAt(0);
    out.m_end = data.pointAt(1);
    out.m_corner = Vec3d(out.m_end.x, out.m_end.y, out.m_start.z);
    return true;
}

LineMeasurementData SlopeTriangle::element(Element which) const
{
    switch (which) {
    case VerticalLeg:
        return LineMeasurementData(m_end, m_corner);
    case HorizontalLeg:
        return LineMeasurementData(m_corner, m_start);
    case SlopeLine:
        break;
    }
    return LineMeasurementData(m_start, m_end);
}

double SlopeTriangle::slope() const
{
    const double dx = m_end.x - m_start.x;
    const double dy = m_end.y - m_start.y;
    const double runSquared = dx * dx + dy * dy;
    // Written as a negated comparison so that a NaN run also yields 0; the bound 1e-8 is the
    // square of 1e-4.
    if (!(runSquared > 1e-8))
        return 0.0;
    return (m_end.z - m_start.z) / std::sqrt(runSquared);
}

double SlopeTriangle::roundedPercent(double slope)
{
    // A slope of -0.1 becomes -1000 + 0.5 = -999.5, which floors to -1000 and scales to -10.
    return std::floor(slope * 10000.0 + 0.5) * 0.01;
}

void SlopeTriangle::percentText(double slope, std::wstring& out)
{
    // QString::arg(double) ignores the locale, so the point stays a point.
    out = QStringLiteral("%1%").arg(roundedPercent(slope), 0, 'g', 6, QLatin1Char(' ')).toStdWString();
}

} // namespace kvon
