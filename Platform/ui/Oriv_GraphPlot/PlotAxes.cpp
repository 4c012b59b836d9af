/*
 * Reads and sets the window of the bottom and left axes, measures what the plot's items cover, and
 * converts points through Qwt's canvas maps. Boxes are in plot coordinates, so top() holds the
 * lowest y and bottom() the highest, the reverse of their look on screen. No state is kept between
 * calls. Without a plot the conversions return their input unchanged, and the box methods return
 * an empty answer or do nothing.
 */
#include "PlotAxes.h"

#include <qwt_plot.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_marker.h>
#include <qwt_scale_div.h>
#include <qwt_scale_map.h>

#include <algorithm>
#include <cmath>

namespace kvon {

QRectF PlotAxes::VisibleBox(const QwtPlot* plot)
{
    if (!plot)
        return QRectF();
    const QwtScaleDiv& x = plot->axisScaleDiv(QwtPlot::xBottom);
    const QwtScaleDiv& y = plot->axisScaleDiv(QwtPlot::yLeft);
    return QRectF(QPointF(x.lowerBound(), y.lowerBound()), QPointF(x.upperBound(), y.upperBound()));
}

void PlotAxes::SetVisibleBox(QwtPlot* plot, const QRectF& box)
{
    // An infinite or NaN side leaves the axes as they are instead of reaching the scale engine.
    if (!plot || !std::isfinite(box.left()) || !std::isfinite(box.top()) || !std::isfinite(box.width())
        || !std::isfinite(box.height()))
        return;
    // A flat or single-point box still gets a visible range.
    const double w = box.width() > 0 ? box.width() : 1.0;
    // The added range grows upwards from the box's low side: a flat box at elevation 50 shows 50
    // to 51.
    const double h = box.height() > 0 ? box.height() : 1.0;
    // setAxisScale also ends autoscaling of the axis, so the window stays when the data change.
    plot->setAxisScale(QwtPlot::xBottom, box.left(), box.left() + w);
    plot->setAxisScale(QwtPlot::yLeft, box.top(), box.top() + h);
    plot->replot();
}

bool PlotAxes::ItemsBounds(const QwtPlot* plot, QRectF& bounds)
{
    // QRectF::united drops null boxes (a point, a flat line): min and max instead.
    bool any = false;
    double left = 0, top = 0, right = 0, bottom = 0;
    // The first point sets all four sides, so the zeros above never count as data. `any` must
    // change last because each line before it reads it.
    auto add = [&](const QPointF& p) {
        left = any ? std::min(left, p.x()) : p.x();
        right = any ? std::max(right, p.x()) : p.x();
        top = any ? std::min(top, p.y()) : p.y();
        bottom = any ? std::max(bottom, p.y()) : p.y();
        any = true;
    };
    if (!plot)
        return false;
    for (const QwtPlotItem* candidate : plot->itemList(QwtPlotItem::Rtti_PlotCurve)) {
        const auto* source = static_cast<const QwtPlotCurve*>(candidate);
        // Qwt gives an empty series an invalid rectangle, whose corners would otherwise be taken
        // for points.
        if (source->dataSize() == 0)
            continue;
        const QRectF box = source->boundingRect();
        add(box.topLeft());
        add(box.bottomRight());
    }
    // A line marker spans the other axis: only its own coordinate counts
    // (a station marker at elevation 0 would stretch a profile down to 0).
    for (const QwtPlotItem* candidate : plot->itemList(QwtPlotItem::Rtti_PlotMarker)) {
        const auto* marker = static_cast<const QwtPlotMarker*>(candidate);
        const QPointF v = marker->value();
        // Curves come first, so their bounds are normally there to extend. With curves over 0 to
        // 500 and 100 to 120, a vertical line at 600 moves the right side to 600 and leaves the
        // elevations alone. A line marker met before any bounds exist counts with both
        // coordinates.
        if (any && marker->lineStyle() == QwtPlotMarker::VLine) {
            left = std::min(left, v.x());
            right = std::max(right, v.x());
        } else if (any && marker->lineStyle() == QwtPlotMarker::HLine) {
            top = std::min(top, v.y());
            bottom = std::max(bottom, v.y());
        } else {
            add(v);
        }
    }
    // When nothing was found the caller's rectangle keeps its old value.
    if (any)
        bounds = QRectF(QPointF(left, top), QPointF(right, bottom));
    return any;
}

QPointF PlotAxes::ToPlot(const QwtPlot* plot, const QPointF& pixel)
{
    if (!plot)
        return pixel;
    // The maps follow the present canvas size and axis scales, so a converted point is out of date
    // after a zoom or resize.
    return QPointF(plot->canvasMap(QwtPlot::xBottom).invTransform(pixel.x()),
                   plot->canvasMap(QwtPlot::yLeft).invTransform(pixel.y()));
}

QPointF PlotAxes::ToPixel(const QwtPlot* plot, const QPointF& point)
{
    if (!plot)
        return point;
    return QPointF(plot->canvasMap(QwtPlot::xBottom).transform(point.x()),
                   plot->canvasMap(QwtPlot::yLeft).transform(point.y()));
}

QPointF PlotAxes::PixelsPerUnit(const QwtPlot* plot)
{
    if (!plot)
        return QPointF();
    const QwtScaleMap x = plot->canvasMap(QwtPlot::xBottom);
    const QwtScaleMap y = plot->canvasMap(QwtPlot::yLeft);
    // An x axis 800 pixels long over a range of 400 gives 2. The test avoids dividing by an empty
    // range.
    const double sx = x.sDist() > 0 ? x.pDist() / x.sDist() : 1.0;
    const double sy = y.sDist() > 0 ? y.pDist() / y.sDist() : 1.0;
    return QPointF(sx, sy);
}

} // namespace kvon
