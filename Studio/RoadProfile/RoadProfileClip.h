#pragma once

// Lines of the road profile plot are clipped to the canvas (grown by the
// pen width) so zoomed-in views never hand far-off pixels to the painter.

#include <QPainter>
#include <QPolygonF>
#include <QRectF>

#include <qwt_clipper.h>
#include <qwt_painter.h>

#include <algorithm>

namespace kvon::roadprofile {

inline void drawClippedPolyline(QPainter* painter, const QRectF& canvasRect, const QPolygonF& polyline)
{
    const double grow = std::max(1.0, painter->pen().widthF());
    const QPolygonF clipped = QwtClipper::clipPolygonF(canvasRect.adjusted(-grow, -grow, grow, grow), polyline, false);
    if (clipped.size() > 1)
        QwtPainter::drawPolyline(painter, clipped);
}

} // namespace kvon::roadprofile
