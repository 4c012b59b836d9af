/*
 * Converts axis bounds and steps from metres to the display unit, lets Qwt's linear engine pick
 * round values there, and converts the answer back to metres. Both overrides ask UnitsManager for
 * the unit on each call, so a changed unit takes effect at the next scale calculation. Callers
 * pass and receive metres.
 */
#include "GraphPlotScaleEngine.h"

#include <Oriv_Platform/Units/UnitConverter.h>
#include <Oriv_Platform/Units/UnitsManager.h>

#include <qwt_scale_div.h>

#include <algorithm>

namespace kvon {

GraphPlotScaleEngine::GraphPlotScaleEngine(UnitType type) : m_type(type) {}

void GraphPlotScaleEngine::autoScale(int maxNumSteps, double& x1, double& x2, double& stepSize) const
{
    const Unit unit = UnitsManager::getUnit(m_type);
    x1 = UnitConverter::MetersToUnit(unit, x1);
    x2 = UnitConverter::MetersToUnit(unit, x2);
    stepSize = UnitConverter::MetersToUnit(unit, stepSize);
    // The base call rewrites the three values in place, so they hold display units from the
    // conversions above to those below. In feet with 10 steps, 0 to 30 m goes in as 0 to 98.4,
    // comes out as 0 to 100 with step 10, and leaves as 0 to 30.48 m.
    QwtLinearScaleEngine::autoScale(maxNumSteps, x1, x2, stepSize);
    x1 = UnitConverter::UnitToMeters(unit, x1);
    x2 = UnitConverter::UnitToMeters(unit, x2);
    stepSize = UnitConverter::UnitToMeters(unit, stepSize);
}

QwtScaleDiv GraphPlotScaleEngine::divideScale(double x1, double x2, int maxMajorSteps, int maxMinorSteps,
                                              double stepSize) const
{
    // Divided in the display unit, handed back in metres; the bounds stay
    // exactly what the caller asked for.
    const Unit unit = UnitsManager::getUnit(m_type);
    const QwtScaleDiv shown =
        QwtLinearScaleEngine::divideScale(UnitConverter::MetersToUnit(unit, x1), UnitConverter::MetersToUnit(unit, x2),
                                          maxMajorSteps, maxMinorSteps, UnitConverter::MetersToUnit(unit, stepSize));
    // An inverted axis has x1 above x2. The comparisons below need ordered bounds, while the
    // returned division keeps the caller's order.
    const double low = std::min(x1, x2);
    const double high = std::max(x1, x2);
    // Scaled to the range: 1000 m tolerates 0.000001 m. Qwt leaves out the label of a tick outside
    // the bounds, so rounding alone could lose the end labels.
    const double fuzz = (high - low) * 1e-9;
    QList<double> ticks[QwtScaleDiv::NTickTypes];
    for (int type = 0; type < QwtScaleDiv::NTickTypes; ++type) {
        for (double tick : shown.ticks(type)) {
            // The way back may land a bound tick a hair outside the range.
            double metres = UnitConverter::UnitToMeters(unit, tick);
            if (metres < low && metres > low - fuzz)
                metres = low;
            else if (metres > high && metres < high + fuzz)
                metres = high;
            ticks[type].append(metres);
        }
    }
    return QwtScaleDiv(x1, x2, ticks);
}

} // namespace kvon
