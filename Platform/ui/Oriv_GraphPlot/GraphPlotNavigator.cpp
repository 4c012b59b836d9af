/*
 * Maps the road's station range onto a strip of pixels, paints the curves and the visible window
 * there, and turns mouse drags into navigate signals. toPixel and toStation are inverses that
 * painting and mouse handling share, so what is drawn and what is grabbed agree. A press chooses
 * what is held, moves change the window and emit its new stations, and a release lets go. Until
 * setStationRange has given a range of some length, nothing but the background is painted and
 * presses are ignored.
 */
#include "GraphPlotNavigator.h"

#include <Oriv_Platform/Units/UnitConverter.h>
#include <Oriv_Platform/Units/UnitsManager.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kvon {

namespace {

// Pixels at a window end that hold its grip.
constexpr double kNavigatorGripReach = 5.0;

} // namespace

GraphPlotNavigator::GraphPlotNavigator(QWidget* parent, bool horizontal) : QWidget(parent), m_horizontal(horizontal)
{
    setMouseTracking(true);
    if (m_horizontal)
        setFixedHeight(scrollbarSize() * 3);
    else
        setFixedWidth(scrollbarSize() * 3);
}

int GraphPlotNavigator::scrollbarSize()
{
    // Read from the style once, on the first call, so the QApplication must exist by then; a later
    // style change does not alter the thickness.
    static const int size = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return std::max(size, 8);
}

QSize GraphPlotNavigator::sizeHint() const
{
    return m_horizontal ? QSize(200, scrollbarSize() * 3) : QSize(scrollbarSize() * 3, 200);
}

void GraphPlotNavigator::setStationRange(double first, double last)
{
    // A NaN or infinite end would spoil every pixel conversion, so the old range is kept.
    if (!std::isfinite(first) || !std::isfinite(last))
        return;
    m_first = std::min(first, last);
    m_last = std::max(first, last);
    update();
}

void GraphPlotNavigator::setCurveData(const QVector<Vec2d>& polyline)
{
    m_curves = {polyline};
    update();
}

void GraphPlotNavigator::setCurveData(const QVector<QVector<Vec2d>>& polylines)
{
    m_curves = polylines;
    update();
}

// Accepts the ends in either order and stores metres, the unit the mouse code works in. It emits
// no navigate, so a plot reporting its view here does not set off another request.
void GraphPlotNavigator::setGripStationsInDispUnits(double first, double last)
{
    const Unit unit = UnitsManager::getUnit(UT_Stationing);
    m_windowStart = UnitConverter::UnitToMeters(unit, std::min(first, last));
    m_windowEnd = UnitConverter::UnitToMeters(unit, std::max(first, last));
    update();
}

void GraphPlotNavigator::onUserUnitChanged(UnitType type)
{
    if (type != UT_Stationing && type != UT_None)
        return;
    // The window is kept in metres: only what is drawn could change.
    update();
}

double GraphPlotNavigator::length() const
{
    // One pixel is left free at each end. The floor of 1 keeps toStation from dividing by zero on
    // a tiny widget.
    return std::max(1.0, double(m_horizontal ? width() : height()) - 2.0);
}

// Not clamped: a pixel beyond the strip gives a station beyond the range, so the mouse handlers
// clamp the result. On a strip 202 pixels long with stations 0 to 1000, length() is 200 and pixel
// 101 gives 500.
double GraphPlotNavigator::toStation(double pixel) const
{
    const double span = m_last - m_first;
    return span > 0 ? m_first + (pixel - 1.0) / length() * span : m_first;
}

double GraphPlotNavigator::toPixel(double station) const
{
    const double span = m_last - m_first;
    return span > 0 ? 1.0 + (station - m_first) / span * length() : 1.0;
}

// Takes the first segment that spans the station, in the order the polylines were given, and
// answers 0 when none does.
double GraphPlotNavigator::elevationAt(double station) const
{
    for (const QVector<Vec2d>& line : m_curves)
        for (int i = 1; i < line.size(); ++i) {
            const Vec2d& a = line[i - 1];
            const Vec2d& b = line[i];
            if (station < std::min(a.x, b.x) || station > std::max(a.x, b.x))
                continue;
            return b.x == a.x ? a.y : a.y + (b.y - a.y) * (station - a.x) / (b.x - a.x);
        }
    return 0.0;
}

void GraphPlotNavigator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    painter.setRenderHint(QPainter::Antialiasing);
    // The curves squeezed across the strip.
    double low = std::numeric_limits<double>::max();
    double high = std::numeric_limits<double>::lowest();
    for (const QVector<Vec2d>& line : m_curves)
        for (const Vec2d& p : line) {
            low = std::min(low, p.y);
            high = std::max(high, p.y);
        }
    const double across = double(m_horizontal ? height() : width()) - 4.0;
    // With no points low stays above high, so this also skips empty curves.
    if (low <= high && m_last > m_first) {
        // A level curve has no height to scale by; a range of 1 avoids dividing by zero and puts
        // it at the top edge.
        const double range = high > low ? high - low : 1.0;
        painter.setPen(QPen(palette().color(QPalette::Text), 1));
        for (const QVector<Vec2d>& line : m_curves) {
            QPainterPath path;
            for (int i = 0; i < line.size(); ++i) {
                const double s = toPixel(line[i].x);
                const double e = 2.0 + (high - line[i].y) / range * across;
                // On a vertical strip the elevation axis is mirrored, so higher points lie further
                // right.
                const QPointF p = m_horizontal ? QPointF(s, e) : QPointF(across + 4.0 - e, s);
                if (i == 0)
                    path.moveTo(p);
                else
                    path.lineTo(p);
            }
            painter.drawPath(path);
        }
    }
    // The window and its grips.
    if (m_windowEnd > m_windowStart && m_last > m_first) {
        const double a = toPixel(m_windowStart);
        const double b = toPixel(m_windowEnd);
        const QRectF window = m_horizontal ? QRectF(a, 0, b - a, height() - 1) : QRectF(0, a, width() - 1, b - a);
        QColor fill = palette().color(QPalette::Highlight);
        fill.setAlpha(60);
        painter.fillRect(window, fill);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.drawRect(window);
    }
}

void GraphPlotNavigator::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_last <= m_first)
        return;
    const double at = along(event->pos());
    const double a = toPixel(m_windowStart);
    const double b = toPixel(m_windowEnd);
    // Grips are tested before the window's body, and the start grip first, so in a window only a
    // few pixels long the start grip wins.
    if (std::abs(at - a) <= kNavigatorGripReach)
        m_hold = Hold::StartGrip;
    else if (std::abs(at - b) <= kNavigatorGripReach)
        m_hold = Hold::EndGrip;
    else if (at > a && at < b) {
        m_hold = Hold::Window;
        // Remembers where inside the window it was grabbed, so that it does not jump to the cursor
        // on the first move.
        m_holdOffset = toStation(at) - m_windowStart;
    } else {
        // Beside the window: centre there.
        const double station = std::clamp(toStation(at), m_first, m_last);
        // The window itself is left as it is here; it moves once setGripStationsInDispUnits is
        // called with the new view.
        Q_EMIT navigate(QPointF(station, elevationAt(station)));
    }
}

void GraphPlotNavigator::mouseMoveEvent(QMouseEvent* event)
{
    // Mouse tracking is on, so moves arrive with no button pressed too.
    if (m_hold == Hold::None)
        return;
    const double station = std::clamp(toStation(along(event->pos())), m_first, m_last);
    // A grip stops a thousandth of the range short of the other, so the window never collapses or
    // turns over: over 0 to 2000 it keeps at least 2 metres.
    const double minimum = (m_last - m_first) / 1000.0;
    switch (m_hold) {
    case Hold::Window: {
        const double width = m_windowEnd - m_windowStart;
        // The start is limited by the width, so a window pushed against either end stops there
        // without shrinking.
        m_windowStart = std::clamp(station - m_holdOffset, m_first, m_last - width);
        m_windowEnd = m_windowStart + width;
        break;
    }
    case Hold::StartGrip: m_windowStart = std::min(station, m_windowEnd - minimum); break;
    case Hold::EndGrip: m_windowEnd = std::max(station, m_windowStart + minimum); break;
    case Hold::None: break;
    }
    update();
    Q_EMIT navigate(m_windowStart, m_windowEnd);
}

void GraphPlotNavigator::mouseReleaseEvent(QMouseEvent*)
{
    m_hold = Hold::None;
}

} // namespace kvon
