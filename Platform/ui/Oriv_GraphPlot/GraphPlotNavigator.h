#pragma once

// A strip under a profile plot that shows the whole road at once (its
// curves squeezed to the strip) and the stations the plot shows as a window
// with a grip at each end. Dragging the window or a grip, or clicking
// beside it, asks the plot to show other stations. Stations are metres
// inside, display units where the caller works in them.

#include <Oriv_Platform/Math/Vec.h>
#include <Oriv_Platform/Units/UnitTypes.h>

#include <QPointF>
#include <QVector>
#include <QWidget>

namespace kvon {

class GraphPlotNavigator : public QWidget {
    Q_OBJECT

public:
    // `horizontal` false gives a vertical strip (stations top to bottom).
    explicit GraphPlotNavigator(QWidget* parent = nullptr, bool horizontal = true);

    // The stations of the whole road, metres.
    void setStationRange(double first, double last);
    void setCurveData(const QVector<Vec2d>& polyline);
    void setCurveData(const QVector<QVector<Vec2d>>& polylines);
    // The visible stations, in the user's stationing unit.
    void setGripStationsInDispUnits(double first, double last);
    void onUserUnitChanged(UnitType type);

    double firstStation() const { return m_first; }
    double lastStation() const { return m_last; }
    // The visible window, metres.
    double windowStart() const { return m_windowStart; }
    double windowEnd() const { return m_windowEnd; }

    // The strip's thickness in pixels, the same for every navigator.
    static int scrollbarSize();

    QSize sizeHint() const override;

Q_SIGNALS:
    // The stations to show, metres.
    void navigate(double first, double last);
    // The station (x) to centre on, metres; y is the curve's elevation there.
    void navigate(QPointF centre);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    enum class Hold { None, Window, StartGrip, EndGrip };

    double toStation(double pixel) const;
    double toPixel(double station) const;
    double length() const;
    double along(const QPoint& p) const { return m_horizontal ? p.x() : p.y(); }
    double elevationAt(double station) const;

    bool m_horizontal;
    double m_first = 0.0, m_last = 0.0;
    double m_windowStart = 0.0, m_windowEnd = 0.0;
    QVector<QVector<Vec2d>> m_curves;
    Hold m_hold = Hold::None;
    double m_holdOffset = 0.0;
};

} // namespace kvon
