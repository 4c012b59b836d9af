#include "RoadProfileCrossingSymbols.h"

#include "RoadProfileClip.h"

#include <QPainter>

#include <qwt_scale_map.h>

namespace kvon {

RoadProfileCrossingSymbols::RoadProfileCrossingSymbols(int featureClass)
    : GraphPlotSymbols(QwtSymbol::Ellipse, Qt::cyan), m_featureClass(featureClass)
{
    setSymbolSize(3);
    if (featureClass == 205)
        setColor(Qt::magenta, true);
    const QwtSymbol* current = symbol();
    const int half = current->size().width() / 2;
    setSymbol(new QwtSymbol(current->style(), current->brush(), current->pen(), QSize(half, half)));
}

RoadProfileCrossingSymbols::~RoadProfileCrossingSymbols() = default;

void RoadProfileCrossingSymbols::setCrossings(std::vector<ProfileCrossing> crossings)
{
    m_crossings = std::move(crossings);
    QVector<QPointF> points;
    points.reserve(int(m_crossings.size()));
    for (const ProfileCrossing& crossing : m_crossings)
        points.append(crossing.point);
    setSamples(points);
}

void RoadProfileCrossingSymbols::drawSymbols(QPainter* painter, const QwtSymbol& symbol, const QwtScaleMap& xMap,
                                             const QwtScaleMap& yMap, const QRectF& canvasRect, int from, int to) const
{
    if (!plot())
        return;
    GraphPlotSymbols::drawSymbols(painter, symbol, xMap, yMap, canvasRect, from, to);
    for (const ProfileCrossing& crossing : m_crossings)
        drawCrossingLine(painter, xMap, yMap, canvasRect, crossing);
}

void RoadProfileCrossingSymbols::drawCrossingLine(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                                                  const QRectF& canvasRect, ProfileCrossing crossing) const
{
    painter->setPen(QPen(Qt::magenta));
    const double x = xMap.transform(crossing.point.x());
    const double y = yMap.transform(crossing.point.y());
    roadprofile::drawClippedPolyline(painter, canvasRect,
                                     QPolygonF(QVector<QPointF>{QPointF(x, y - 90), QPointF(x, y)}));
}

} // namespace kvon
