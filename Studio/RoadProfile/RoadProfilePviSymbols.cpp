#include "RoadProfilePviSymbols.h"

#include "RoadProfileClip.h"

#include <QPainter>
#include <QVector2D>

#include <qwt_plot.h>
#include <qwt_scale_div.h>
#include <qwt_scale_map.h>

#include <cmath>

namespace kvon {

namespace {

bool pviStationsMeet(double station, double pviStation)
{
    const double d = station - pviStation;
    return d * d <= 1e-8;
}

} // namespace

RoadProfilePviSymbols::RoadProfilePviSymbols() : GraphPlotSymbols(QwtSymbol::Triangle, Qt::cyan) {}
RoadProfilePviSymbols::~RoadProfilePviSymbols() = default;

void RoadProfilePviSymbols::setPvis(std::vector<ModelCore::VerticalCurveProperties> curves, double startStation,
                                    double endStation)
{
    m_curves = std::move(curves);
    m_startStation = startStation;
    m_endStation = endStation;
    QVector<QPointF> points;
    points.reserve(int(m_curves.size()));
    for (const auto& curve : m_curves)
        points.append(QPointF(curve.pviStation, curve.pviElevation));
    setSamples(points);
}

bool RoadProfilePviSymbols::firstOnStart() const
{
    return !m_curves.empty() && isSymbolSelected(0) && pviStationsMeet(m_startStation, m_curves.front().pviStation);
}

bool RoadProfilePviSymbols::lastOnEnd() const
{
    return !m_curves.empty() && isSymbolSelected(int(m_curves.size()) - 1)
           && pviStationsMeet(m_endStation, m_curves.back().pviStation);
}

bool RoadProfilePviSymbols::moveSymbols(int index, const QPointF& pointer, QVector<std::pair<int, QPointF>>& moved)
{
    moved.clear();
    const int n = int(dataSize());
    if (index < 0 || index >= n)
        return false;
    const QPointF old = sample(size_t(index));
    const double dx = pointer.x() - old.x();
    const double dy = pointer.y() - old.y();

    double xs = dx;
    if (firstOnStart() || lastOnEnd()) {
        xs = 0.0;
    } else {
        double tol = 0.0;
        if (plot()) {
            const QwtScaleDiv& div = plot()->axisScaleDiv(QwtPlot::xBottom);
            tol = 0.009 * std::fabs(div.upperBound() - div.lowerBound());
        }
        if (std::fabs(pointer.x() - m_startStation) <= tol)
            xs = m_startStation - old.x();
        else if (std::fabs(pointer.x() - m_endStation) <= tol)
            xs = m_endStation - old.x();
    }

    QVector<QPointF> points;
    points.reserve(n);
    for (int i = 0; i < n; ++i)
        points.append(sample(size_t(i)));
    for (int i = 0; i < n; ++i) {
        if (!isSymbolSelected(i))
            continue;
        QPointF p = points[i] + QPointF(xs, dy);
        const double toStart = m_startStation - p.x();
        const double toEnd = m_endStation - p.x();
        if (i == 0 && toStart * toStart <= 0.1 * 0.1)
            p.setX(m_startStation);
        else if (i == n - 1 && toEnd * toEnd <= 0.1 * 0.1)
            p.setX(m_endStation);
        points[i] = p;
        moved.append({i, p});
    }
    if (moved.isEmpty())
        return false;
    setSamples(points);
    return true;
}

void RoadProfilePviSymbols::drawSymbols(QPainter* painter, const QwtSymbol& symbol, const QwtScaleMap& xMap,
                                        const QwtScaleMap& yMap, const QRectF& canvasRect, int from, int to) const
{
    if (!plot())
        return;
    for (const auto& curve : m_curves)
        drawCurveTangents(painter, xMap, yMap, canvasRect, curve);
    if (firstOnStart())
        drawEndStationMarker(painter, xMap, yMap, canvasRect,
                             QPointF(m_curves.front().pviStation, m_curves.front().pviElevation));
    if (lastOnEnd())
        drawEndStationMarker(painter, xMap, yMap, canvasRect,
                             QPointF(m_curves.back().pviStation, m_curves.back().pviElevation));
    GraphPlotSymbols::drawSymbols(painter, symbol, xMap, yMap, canvasRect, from, to);
}

void RoadProfilePviSymbols::drawCurveTangents(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                                              const QRectF& canvasRect, ModelCore::VerticalCurveProperties curve) const
{
    if (curve.length == 0.0)
        return;
    painter->setPen(QPen(Qt::yellow));
    auto pixel = [&](double station, double elevation) {
        return QPointF(xMap.transform(station), yMap.transform(elevation));
    };
    const QPointF a = pixel(curve.pvcStation, curve.pvcElevation);
    const QPointF p = pixel(curve.pviStation, curve.pviElevation);
    const QPointF c = pixel(curve.pvtStation, curve.pvtElevation);
    const QPointF a2 = p + (0.67f * QVector2D(a - p)).toPointF();
    const QPointF c2 = p + (0.67f * QVector2D(c - p)).toPointF();
    if (canvasRect.contains(a2) || canvasRect.contains(p) || canvasRect.contains(c2))
        roadprofile::drawClippedPolyline(painter, canvasRect, QPolygonF(QVector<QPointF>{a2, p, c2}));
}

void RoadProfilePviSymbols::drawEndStationMarker(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                                                 const QRectF& canvasRect, const QPointF& point) const
{
    painter->setPen(QPen(QBrush(Qt::white, Qt::SolidPattern), 1.0, Qt::DotLine, Qt::SquareCap, Qt::BevelJoin));
    const double x = xMap.transform(point.x());
    const double y = yMap.transform(point.y());
    roadprofile::drawClippedPolyline(painter, canvasRect,
                                     QPolygonF(QVector<QPointF>{QPointF(x, y + 30), QPointF(x, y - 30)}));
}

} // namespace kvon
