/*
 * Keeps the selected, hovered and highlighted symbols as indices into the curve's samples and
 * paints them again over the plain symbols. The methods that change a mark ask for a repaint
 * through itemChanged() when the mark really changes. Hit tests run in canvas pixels through
 * PlotAxes, while dragging works in plot coordinates. A drag replaces the samples but keeps their
 * number and order, so the marks still point at the same symbols.
 */
#include "GraphPlotSymbols.h"

#include "PlotAxes.h"

#include <QPainter>

#include <qwt_plot.h>
#include <qwt_scale_map.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kvon {

GraphPlotSymbols::GraphPlotSymbols(QwtSymbol::Style style, const QColor& colour, const QString& title)
    : GraphPlotCurve(title), m_style(style), m_colour(colour)
{
    // No line joins the points; the symbols alone are drawn.
    setStyle(QwtPlotCurve::NoCurve);
    // Qwt draws items in rising z order, so the symbols cover items with a lower z.
    setZ(30);
    updateSymbol();
}

GraphPlotSymbols::~GraphPlotSymbols() = default;

void GraphPlotSymbols::updateSymbol()
{
    const int size = symbolSize();
    // The curve owns its symbol and deletes the previous one when another is set, so each update
    // hands over a new object.
    setSymbol(new QwtSymbol(m_style, QBrush(m_colour), QPen(m_colour.darker(150), 1), QSize(size, size)));
}

void GraphPlotSymbols::setColor(const QColor& colour, bool refresh)
{
    m_colour = colour;
    updateSymbol();
    // A curve that is not attached has no plot to redraw.
    if (refresh && plot())
        plot()->replot();
}

bool GraphPlotSymbols::selectSymbol(int index, bool select)
{
    // The last test rejects a call that would change nothing, such as selecting an index already
    // in the set. An empty curve rejects every index.
    if (index < 0 || index >= int(dataSize()) || m_selected.contains(index) == select)
        return false;
    if (select)
        m_selected.insert(index);
    else
        m_selected.remove(index);
    itemChanged();
    return true;
}

bool GraphPlotSymbols::setHoveredSymbol(int index)
{
    // An index out of range leaves the present hover alone. Passing -1 therefore does not clear
    // it; clearHoveredSymbol() does.
    if (index < 0 || index >= int(dataSize()) || index == m_hovered)
        return false;
    m_hovered = index;
    itemChanged();
    return true;
}

bool GraphPlotSymbols::clearHoveredSymbol()
{
    if (m_hovered < 0)
        return false;
    m_hovered = -1;
    itemChanged();
    return true;
}

bool GraphPlotSymbols::clearSelectedSymbols()
{
    if (m_selected.isEmpty())
        return false;
    m_selected.clear();
    itemChanged();
    return true;
}

bool GraphPlotSymbols::setHighlightedSymbol(int index)
{
    // As with the hover, a bad index keeps the present highlight and -1 does not clear it.
    if (index < 0 || index >= int(dataSize()) || index == m_highlighted)
        return false;
    m_highlighted = index;
    itemChanged();
    return true;
}

bool GraphPlotSymbols::clearHighlightedSymbol()
{
    if (m_highlighted < 0)
        return false;
    m_highlighted = -1;
    itemChanged();
    return true;
}

// By default no symbol is anchored. An override takes effect in getSelectedSymbolsForEdit() and
// moveSymbols(), which both ask through this method.
bool GraphPlotSymbols::isSymbolAnchored(int) const
{
    return false;
}

QList<int> GraphPlotSymbols::getSelectedSymbols() const
{
    QList<int> list = m_selected.values();
    // QSet iterates in no defined order, so the list is sorted to give callers a stable one.
    std::sort(list.begin(), list.end());
    return list;
}

QList<int> GraphPlotSymbols::getSelectedSymbolsForEdit() const
{
    QList<int> list;
    for (int index : getSelectedSymbols())
        if (!isSymbolAnchored(index))
            list.append(index);
    return list;
}

bool GraphPlotSymbols::getPointAtIndex(int index, QPointF& point) const
{
    // On failure the caller's point is left as it was.
    if (index < 0 || index >= int(dataSize()))
        return false;
    point = sample(size_t(index));
    return true;
}

bool GraphPlotSymbols::getIndexAtPoint(const QPointF& point, int& index, double tolerance) const
{
    const QwtPlot* owner = plot();
    if (!owner)
        return false;
    const QPointF at = PlotAxes::ToPixel(owner, point);
    // The reach applies to each axis separately, so the hit area is a square. Size 10 with
    // tolerance 2 reaches 7 pixels each way; a negative tolerance counts as 0.
    const double reach = symbolSize() / 2.0 + std::max(0.0, tolerance);
    double best = std::numeric_limits<double>::max();
    int found = -1;
    for (int i = 0; i < int(dataSize()); ++i) {
        const QPointF p = PlotAxes::ToPixel(owner, sample(size_t(i)));
        const double dx = std::abs(p.x() - at.x());
        const double dy = std::abs(p.y() - at.y());
        if (dx > reach || dy > reach)
            continue;
        const double d = dx * dx + dy * dy;
        // Squared distances are enough to compare. With equal distances the strict test keeps the
        // lowest index, although a later symbol is painted on top.
        if (d < best) {
            best = d;
            found = i;
        }
    }
    if (found < 0)
        return false;
    index = found;
    return true;
}

bool GraphPlotSymbols::moveSymbols(int index, const QPointF& pointer, QVector<std::pair<int, QPointF>>& moved)
{
    moved.clear();
    QPointF from;
    if (!getPointAtIndex(index, from) || isSymbolAnchored(index))
        return false;
    // Measured from the symbol's present position, not from where the drag began, so repeated
    // calls do not add up. A symbol at (100, 20) with the pointer at (103, 21) gives (3, 1), and a
    // selected one at (150, 30) goes to (153, 31).
    const QPointF step = pointer - from;
    if (step.isNull())
        return false;
    QList<int> indices = getSelectedSymbolsForEdit();
    // Dragging a symbol outside the selection moves that symbol alone and leaves the selected ones
    // in place.
    if (!indices.contains(index))
        indices = {index};
    QVector<QPointF> points;
    points.reserve(int(dataSize()));
    for (size_t i = 0; i < dataSize(); ++i)
        points.append(sample(i));
    for (int i : indices) {
        points[i] += step;
        moved.append({i, points[i]});
    }
    // The draw flags are read before the samples are replaced and put back afterwards, so each
    // point keeps its flag through the move.
    const QVector<bool> draw = [this] {
        QVector<bool> flags;
        for (int i = 0; i < int(dataSize()); ++i)
            flags.append(isDrawn(i));
        return flags;
    }();
    setSamples(points);
    setDraw(draw);
    return true;
}

void GraphPlotSymbols::drawSymbols(QPainter* painter, const QwtSymbol& symbol, const QwtScaleMap& xMap,
                                   const QwtScaleMap& yMap, const QRectF& canvasRect, int from, int to) const
{
    GraphPlotCurve::drawSymbols(painter, symbol, xMap, yMap, canvasRect, from, to);
    const int size = symbolSize();
    auto drawOne = [&](int index, const QColor& fill, const QColor& edge, int grow) {
        // The index -1 of an absent hover or highlight falls below `from` and drops out here, so
        // the calls below need no test of their own.
        if (index < from || index > to || index >= int(dataSize()))
            return;
        const QPointF p = sample(size_t(index));
        QwtSymbol marked(m_style, QBrush(fill), QPen(edge, 2), QSize(size + grow, size + grow));
        marked.drawSymbol(painter, QPointF(xMap.transform(p.x()), yMap.transform(p.y())));
    };
    // Later marks cover earlier ones: a symbol that is selected, hovered and highlighted ends up
    // showing the highlight.
    for (int index : m_selected)
        drawOne(index, QColor(Qt::yellow), QColor(Qt::black), 2);
    drawOne(m_hovered, m_colour.lighter(160), QColor(Qt::white), 4);
    drawOne(m_highlighted, QColor(Qt::red), QColor(Qt::black), 4);
    drawSelectedSymbolLabels(painter, xMap, yMap);
}

void GraphPlotSymbols::drawSelectedSymbolLabels(QPainter* painter, const QwtScaleMap& xMap,
                                                const QwtScaleMap& yMap) const
{
    painter->save();
    painter->setPen(Qt::black);
    for (int index : getSelectedSymbols()) {
        const QPointF p = sample(size_t(index));
        // Pixel y grows downwards, so subtracting the size puts the text above the symbol, and
        // adding it to x puts it to the right.
        const QPointF at(xMap.transform(p.x()) + symbolSize(), yMap.transform(p.y()) - symbolSize());
        painter->drawText(at, QStringLiteral("%1, %2").arg(p.x(), 0, 'f', 2).arg(p.y(), 0, 'f', 2));
    }
    painter->restore();
}

} // namespace kvon
