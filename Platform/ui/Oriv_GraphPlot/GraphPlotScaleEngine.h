#pragma once

// Ticks of a plot axis whose values are metres, on round values of the
// user's display unit of their kind: in feet the steps are whole feet
// (1, 2, 5, 10 ft ...), not whole metres written in feet.

#include <Oriv_Platform/Units/UnitTypes.h>

#include <qwt_scale_engine.h>

namespace kvon {

class GraphPlotScaleEngine : public QwtLinearScaleEngine {
public:
    explicit GraphPlotScaleEngine(UnitType type);

    void autoScale(int maxNumSteps, double& x1, double& x2, double& stepSize) const override;
    QwtScaleDiv divideScale(double x1, double x2, int maxMajorSteps, int maxMinorSteps,
                            double stepSize = 0.0) const override;

private:
    UnitType m_type;
};

} // namespace kvon
