#pragma once

// Axis labels of a plot whose values are metres, written in the user's
// display unit of their kind (stations or elevations); stations optionally
// as "12+34.56" (hundreds of feet, thousands of metres).

#include <Oriv_Platform/Units/UnitTypes.h>

#include <qwt_scale_draw.h>

namespace kvon {

class GraphPlotScaleDraw : public QwtScaleDraw {
public:
    explicit GraphPlotScaleDraw(UnitType type);

    void setStationLabels(bool on);
    bool stationLabels() const { return m_stations; }
    // Takes the display unit again (after the user changed it).
    void refreshUnit();

    QwtText label(double metres) const override;

    // The text of a value in metres, in the display unit of `type`, with
    // `decimals` decimals (stations always have two).
    static QString Format(UnitType type, double metres, bool asStation, int decimals);
    // The decimals a step needs: 50 -> 0, 2.5 -> 1, 0.25 -> 2.
    static int StepDecimals(double step);

private:
    // One format for every label of the axis: the decimals of its step.
    int labelDecimals() const;

    UnitType m_type;
    bool m_stations = false;
};

} // namespace kvon
