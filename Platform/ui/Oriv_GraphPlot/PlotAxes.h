#pragma once

// The visible window of a Qwt plot in plot coordinates (x along the bottom
// axis, y up the left one) and the conversions to the canvas's pixels. The
// profile and cross-section plots and the graph widget's canvas all zoom,
// pan and measure through these.

#include <QPointF>
#include <QRectF>

class QwtPlot;

namespace kvon {

class PlotAxes {
public:
    // The box the axes show; null without a plot.
    static QRectF VisibleBox(const QwtPlot* plot);
    // Sets the axes to the box (a flat side gets a range of 1) and replots.
    static void SetVisibleBox(QwtPlot* plot, const QRectF& box);
    // The bounds of the attached curves that hold points and of the
    // markers; false when there is none (a single point or a flat line
    // gives a box with a zero side).
    static bool ItemsBounds(const QwtPlot* plot, QRectF& bounds);
    // Canvas pixels to plot coordinates and back.
    static QPointF ToPlot(const QwtPlot* plot, const QPointF& pixel);
    static QPointF ToPixel(const QwtPlot* plot, const QPointF& point);
    // Canvas pixels per plot unit on each axis, as the scale maps give them
    // (the y value is negative: pixels grow downwards); 1 for an axis
    // without a range.
    static QPointF PixelsPerUnit(const QwtPlot* plot);
};

} // namespace kvon
