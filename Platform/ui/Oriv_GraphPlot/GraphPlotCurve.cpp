/*
 * Stores a draw flag per sample and splits the curve's line by them. Painting and the elevation
 * lookup both ask isDrawn, so a gap on screen is also a gap for getElevationAtStation. Setters end
 * in itemChanged, which tells the plot that the item needs redrawing.
 */
#include "GraphPlotCurve.h"

#include <qwt_series_data.h>

#include <algorithm>

namespace kvon {

GraphPlotCurve::GraphPlotCurve(const QString& title) : QwtPlotCurve(title)
{
    setRenderHint(QwtPlotItem::RenderAntialiased, true);
}

GraphPlotCurve::~GraphPlotCurve() = default;

void GraphPlotCurve::setSymbolSize(int pixels)
{
    m_symbolSize = std::max(1, pixels);
    itemChanged();
}

void GraphPlotCurve::setDraw(const QVector<bool>& draw)
{
    m_draw = draw;
    itemChanged();
}

bool GraphPlotCurve::isDrawn(int index) const
{
    // An index outside the flags counts as drawn, so a flag list shorter than the samples leaves
    // the rest joined.
    return index < 0 || index >= m_draw.size() || m_draw[index];
}

bool GraphPlotCurve::getElevationAtStation(double station, double& elevation) const
{
    const int n = int(dataSize());
    for (int i = 1; i < n; ++i) {
        if (!isDrawn(i))
            continue;
        const QPointF a = sample(size_t(i - 1));
        const QPointF b = sample(size_t(i));
        const double lo = std::min(a.x(), b.x());
        const double hi = std::max(a.x(), b.x());
        if (station < lo || station > hi)
            continue;
        // The first matching segment in sample order wins. A vertical segment has no slope to
        // divide by, so its higher end is taken.
        elevation = b.x() == a.x() ? std::max(a.y(), b.y())
                                   : a.y() + (b.y() - a.y()) * (station - a.x()) / (b.x() - a.x());
        return true;
    }
    if (n == 1 && sample(0).x() == station) {
        elevation = sample(0).y();
        return true;
    }
    return false;
}

void GraphPlotCurve::drawCurve(QPainter* painter, int style, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                               const QRectF& canvasRect, int from, int to) const
{
    if (m_draw.isEmpty()) {
        QwtPlotCurve::drawCurve(painter, style, xMap, yMap, canvasRect, from, to);
        return;
    }
    int start = from;
    for (int i = from + 1; i <= to; ++i) {
        // A false flag at i ends the run at i - 1 and starts the next at i. With samples 0 to 5
        // and only flag 3 false, 0..2 and 3..5 are drawn; a run of one sample draws no line.
        if (isDrawn(i))
            continue;
        if (i - 1 > start)
            QwtPlotCurve::drawCurve(painter, style, xMap, yMap, canvasRect, start, i - 1);
        start = i;
    }
    if (to > start)
        QwtPlotCurve::drawCurve(painter, style, xMap, yMap, canvasRect, start, to);
}

} // namespace kvon
