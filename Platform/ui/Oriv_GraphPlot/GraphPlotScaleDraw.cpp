/*
 * Turns tick positions in metres into label text in the user's unit, as stations or plain numbers.
 * Plain labels take their decimals from the spacing of the current major ticks, so neighbouring
 * labels stay distinct without needless zeros.
 */
#include "GraphPlotScaleDraw.h"

#include <Oriv_Platform/Units/UnitConverter.h>
#include <Oriv_Platform/Units/UnitsManager.h>

#include <qwt_scale_div.h>

#include <cmath>

namespace kvon {

GraphPlotScaleDraw::GraphPlotScaleDraw(UnitType type) : m_type(type) {}

void GraphPlotScaleDraw::setStationLabels(bool on)
{
    m_stations = on;
    // Qwt caches label texts by tick value; without this, old texts would still be drawn.
    invalidateCache();
}

void GraphPlotScaleDraw::refreshUnit()
{
    invalidateCache();
}

QwtText GraphPlotScaleDraw::label(double metres) const
{
    return QwtText(Format(m_type, metres, m_stations, m_stations ? 2 : labelDecimals()));
}

int GraphPlotScaleDraw::labelDecimals() const
{
    const Unit unit = UnitsManager::getUnit(m_type);
    const QList<double> ticks = scaleDiv().ticks(QwtScaleDiv::MajorTick);
    double step = 0.0;
    for (int i = 1; i < ticks.size(); ++i) {
        const double gap =
            std::abs(UnitConverter::MetersToUnit(unit, ticks[i]) - UnitConverter::MetersToUnit(unit, ticks[i - 1]));
        if (gap > 0.0 && (step == 0.0 || gap < step))
            step = gap;
    }
    // With a single tick there is no gap to measure, so the tick's own value sets the decimals.
    if (step == 0.0 && ticks.size() == 1)
        step = UnitConverter::MetersToUnit(unit, ticks.front());
    return StepDecimals(step);
}

// Counts how often the step must be multiplied by 10 to become whole, up to 6: 0.25 goes to 2.5,
// then 25, giving 2. Zero and non-finite steps give 0.
int GraphPlotScaleDraw::StepDecimals(double step)
{
    // Ticks converted from metres carry a little noise: a relative slack.
    constexpr int most = 6;
    step = std::abs(step);
    if (!std::isfinite(step) || step == 0.0)
        return 0;
    double scaled = step;
    for (int decimals = 0; decimals < most; ++decimals, scaled *= 10.0)
        if (std::abs(scaled - std::round(scaled)) <= 1e-6 * scaled)
            return decimals;
    return most;
}

QString GraphPlotScaleDraw::Format(UnitType type, double metres, bool asStation, int decimals)
{
    const Unit unit = UnitsManager::getUnit(type);
    double value = UnitConverter::MetersToUnit(unit, metres);
    if (!asStation) {
        // A zero tick that came back from metres a hair below zero is "0", not "-0".
        if (std::abs(value) < 0.5 * std::pow(10.0, -decimals))
            value = 0.0;
        return QString::number(value, 'f', decimals);
    }
    const double per = UnitConverter::IsMetric(unit) ? 1000.0 : 100.0;
    // Rounded before it is split, so the carry reaches the whole part: 999.996 in a metric unit
    // becomes "1+000.00", not "0+1000.00". The sign is also taken after rounding, so -0.004 gets
    // no minus.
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
