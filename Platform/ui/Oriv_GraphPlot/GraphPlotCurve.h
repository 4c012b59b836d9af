#pragma once

// A line of a profile or cross-section plot: station (or offset) against
// elevation, in metres. A sample whose draw flag is false is not joined to
// the one before it, so one curve holds several polylines.

#include <QVector>

#include <qwt_plot_curve.h>

namespace kvon {

class GraphPlotCurve : public QwtPlotCurve {
public:
    explicit GraphPlotCurve(const QString& title = QString());
    ~GraphPlotCurve() override;

    int symbolSize() const { return m_symbolSize; }
    void setSymbolSize(int pixels);
    // Whether the plot picks this curve (getCurveAtScreenPoint).
    void setAllowSelection(bool allow) { m_allowSelection = allow; }
    bool allowSelection() const { return m_allowSelection; }

    // One flag per sample; missing flags count as true.
    void setDraw(const QVector<bool>& draw);
    bool isDrawn(int index) const;

    // The elevation where the drawn line crosses the station, interpolated
    // between its samples; false off the line or in a gap.
    bool getElevationAtStation(double station, double& elevation) const;

protected:
    // Draws the samples from..to as separate polylines at the gaps.
    void drawCurve(QPainter* painter, int style, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                   const QRectF& canvasRect, int from, int to) const override;

private:
    QVector<bool> m_draw;
    int m_symbolSize = 8;
    bool m_allowSelection = true;
};

} // namespace kvon
