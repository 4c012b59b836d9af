#include "GraphPlotScaleDraw.h"

#include <Oriv_Platform/Units/UnitConverter.h>
#include <Oriv_Platform/Units/UnitsManager.h>

#include <cmath>

namespace kvon {

GraphPlotScaleDraw::GraphPlotScaleDraw(UnitType type) : m_type(type) {}

void GraphPlotScaleDraw::setStationLabels(bool on)
{
    m_stations = on;
    invalidateCache();
}

void GraphPlotScaleDraw::refreshUnit()
{
    invalidateCache();
}

QwtText GraphPlotScaleDraw::label(double metres) const
{
    return QwtText(Format(m_type, metres, m_stations));
}

QString GraphPlotScaleDraw::Format(UnitType type, double metres, bool asStation)
{
    const Unit unit = UnitsManager::getUnit(type);
    const double value = UnitConverter::MetersToUnit(unit, metres);
    if (!asStation)
        return QString::number(value, 'f', std::abs(value) >= 100 ? 0 : 1);
    const double per = UnitConverter::IsMetric(unit) ? 1000.0 : 100.0;
    const double rounded = std::round(value * 100.0) / 100.0;
    const bool negative = rounded < 0;
    const double magnitude = std::abs(rounded);
    const double whole = std::floor(magnitude / per);
    const double rest = magnitude - whole * per;
    const int width = UnitConverter::IsMetric(unit) ? 6 : 5; // "123.45" or "23.45"
    return QStringLiteral("%1%2+%3")
        .arg(negative ? QStringLiteral("-") : QString())
        .arg(qint64(whole))
        .arg(rest, width, 'f', 2, QLatin1Char('0'));
}

} // namespace kvon
