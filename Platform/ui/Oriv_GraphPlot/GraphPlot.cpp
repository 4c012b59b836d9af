/*
 * Extends QwtPlot with a station axis, a length axis and mouse, wheel and key handling on the
 * canvas. Zooming, panning and resizing go through setWindow, which remembers the box and fit
 * asked for, so a later resize or change of ratio can fit them again. Curves and symbols are kept
 * in lists beside Qwt's own, and picking searches those lists. A left press opens a Drag in
 * m_drag; moves pan the window or shift symbols, and endDrag closes it by commit or abort.
 * Attached items stay the property of their owners.
 */
#include "GraphPlot.h"

#include "GraphPlotCurve.h"
#include "GraphPlotScaleDraw.h"
#include "GraphPlotScaleEngine.h"
#include "GraphPlotSymbols.h"
#include "PlotAxes.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <qwt_plot_canvas.h>
#include <qwt_plot_grid.h>
#include <qwt_plot_layout.h>
#include <qwt_scale_div.h>
#include <qwt_scale_map.h>
#include <qwt_scale_widget.h>

#include <algorithm>
#include <cmath>

namespace kvon {

namespace {

// Pixels the pointer travels before a press becomes a drag.
constexpr int kGraphPlotDragStart = 3;
// Pixels from a curve's line that still pick it.
constexpr double kGraphPlotCurveReach = 4.0;

// Projects p onto the line through a and b and clamps the result to the segment. With a = (0,0), b
// = (10,0) and p = (12,3), t is 1.2 before clamping and 1 after, so nearest is b and the distance
// is about 3.6. A segment of no length uses t = 0, which measures to a.
double graphPlotSegmentDistance(const QPointF& p, const QPointF& a, const QPointF& b, QPointF& nearest)
{
    const QPointF ab = b - a;
    const double length2 = QPointF::dotProduct(ab, ab);
    const double t = length2 > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / length2, 0.0, 1.0) : 0.0;
    nearest = a + ab * t;
    const QPointF d = p - nearest;
    return std::sqrt(QPointF::dotProduct(d, d));
}

} // namespace

// Black lines along chosen edges of the canvas, drawn over everything.
class GraphPlot::Border : public QwtPlotItem {
public:
    // The high z keeps the lines above items with a lower one, and without AutoScale the border
    // has no say in Qwt's automatic axis ranges.
    Border() { setZ(1000); setItemAttribute(QwtPlotItem::AutoScale, false); }
    int rtti() const override { return QwtPlotItem::Rtti_PlotUserItem + 71; }
    void draw(QPainter* painter, const QwtScaleMap&, const QwtScaleMap&, const QRectF& canvas) const override
    {
        painter->save();
        painter->setPen(pen);
        if (sides) {
            painter->drawLine(canvas.topLeft(), canvas.bottomLeft());
            painter->drawLine(canvas.topRight(), canvas.bottomRight());
        }
        if (bottom)
            painter->drawLine(canvas.bottomLeft(), canvas.bottomRight());
        painter->restore();
    }
    bool sides = false;
    bool bottom = false;
    QPen pen{Qt::black, 2};
};

// One left-button press, from the press until endDrag. While `moving` is false it is still a
// click, and ending it emits no move signals.
struct GraphPlot::Drag {
    enum Kind { Pan, Symbols } kind = Pan;
    QPoint start;
    QRectF startWindow;
    // Not owned, and set only for a Symbols drag. detach() ends the drag before this item leaves
    // the plot.
    GraphPlotSymbols* item = nullptr;
    int index = -1;
    // The item's samples as they were before the first move, put back when the drag is aborted.
    QVector<QPointF> savedSamples;
    bool moving = false;
};

GraphPlot::GraphPlot(QWidget* parent) : QwtPlot(parent)
{
    // A static initialiser runs once however many plots are created. Queued signal connections
    // need these argument types registered.
    static const bool registered = [] {
        qRegisterMetaType<GraphPlotSymbols*>();
        qRegisterMetaType<GraphPlotMoves>();
        return true;
    }();
    Q_UNUSED(registered);
    // Qwt does not redraw by itself after a change, so methods such as attach and setGridLineStyle
    // call replot() themselves.
    setAutoReplot(false);
    setCanvasBackground(Qt::white);
    m_xScale = new GraphPlotScaleDraw(UT_Stationing);
    m_xScale->setStationLabels(true);
    m_yScale = new GraphPlotScaleDraw(UT_Length);
    // The plot takes ownership of the scale draws and scale engines; m_xScale and m_yScale only
    // point at them.
    setAxisScaleDraw(QwtPlot::xBottom, m_xScale);
    setAxisScaleDraw(QwtPlot::yLeft, m_yScale);
    setAxisScaleEngine(QwtPlot::xBottom, new GraphPlotScaleEngine(UT_Stationing));
    setAxisScaleEngine(QwtPlot::yLeft, new GraphPlotScaleEngine(UT_Length));
    m_grid = new QwtPlotGrid;
    m_grid->setMajorPen(QPen(QColor(200, 200, 200), 0, Qt::SolidLine));
    m_grid->setMinorPen(QPen(QColor(230, 230, 230), 0, Qt::DotLine));
    m_grid->enableXMin(false);
    m_grid->enableYMin(false);
    m_grid->attach(this);
    m_border = new Border;
    m_border->attach(this);
    // The canvas is a widget of its own and receives the mouse events, so they are caught by a
    // filter. Mouse tracking delivers moves with no button down, which hovering needs, and the
    // focus policy lets a click bring key presses such as Escape here.
    canvas()->installEventFilter(this);
    canvas()->setMouseTracking(true);
    canvas()->setFocusPolicy(Qt::StrongFocus);
    setAxisScale(QwtPlot::xBottom, 0, 100);
    setAxisScale(QwtPlot::yLeft, 0, 100);
}

// QwtPlot's destructor deletes items that are still attached and have auto-delete on, so the
// detaching has to happen here, before the base class is destroyed.
GraphPlot::~GraphPlot()
{
    // The items belong to their owners: only ours go with the plot.
    for (QwtPlotItem* item : itemList())
        if (item != m_grid && item != m_border)
            item->detach();
    // Deleted directly and not through endDrag, so a plot being destroyed emits no abort signal.
    delete m_drag;
}

void GraphPlot::setDrawSideBorder()
{
    m_border->sides = true;
    replot();
}

void GraphPlot::setDrawBottomBorder()
{
    m_border->bottom = true;
    replot();
}

void GraphPlot::setDrawBottomBorder(const QPen& pen)
{
    // The side borders are drawn with the same pen, so their look changes too.
    m_border->pen = pen;
    setDrawBottomBorder();
}

void GraphPlot::setGridLineStyle(const QPen& major, const QPen& minor)
{
    m_grid->setMajorPen(major);
    m_grid->setMinorPen(minor);
    replot();
}

void GraphPlot::setGridLabelColor(const QColor& colour)
{
    for (int axis : {QwtPlot::xBottom, QwtPlot::yLeft}) {
        QPalette palette = axisWidget(axis)->palette();
        // Qwt draws the labels with the Text role and the axis line and ticks with WindowText;
        // both get the colour.
        palette.setColor(QPalette::Text, colour);
        palette.setColor(QPalette::WindowText, colour);
        axisWidget(axis)->setPalette(palette);
    }
}

void GraphPlot::setGridLabelSize(int points)
{
    if (points <= 0)
        return;
    for (int axis : {QwtPlot::xBottom, QwtPlot::yLeft}) {
        QFont font = axisFont(axis);
        font.setPointSize(points);
        setAxisFont(axis, font);
    }
}

void GraphPlot::showGridLines(bool show)
{
    m_grid->enableX(show);
    m_grid->enableY(show);
    replot();
}

// Qwt draws minor lines only while the major lines of that direction are enabled too, so this
// alone shows nothing after showGridLines(false).
void GraphPlot::showMinorGridLines(bool show)
{
    m_grid->enableXMin(show);
    m_grid->enableYMin(show);
    replot();
}

void GraphPlot::setGridXStationLabel(bool stations)
{
    m_xScale->setStationLabels(stations);
    axisWidget(QwtPlot::xBottom)->update();
    replot();
}

void GraphPlot::setWindowMargins(int left, int right, int top, int bottom)
{
    // Qt takes the margins as left, top, right, bottom, unlike this method's own order. Negative
    // values count as 0.
    setContentsMargins(std::max(0, left), std::max(0, top), std::max(0, right), std::max(0, bottom));
    replot();
}

// Refuses null and an item already on this plot, which also keeps duplicates out of the lists
// filled by addCurve, addSymbols and addQwtPlotItem.
bool GraphPlot::attach(QwtPlotItem* item)
{
    if (!item || item->plot() == this)
        return false;
    item->attach(this);
    replot();
    return true;
}

bool GraphPlot::detach(QwtPlotItem* item)
{
    if (!item || item->plot() != this)
        return false;
    // Aborted while the item is still attached, since endDrag restores its samples and emits
    // symbolMoveAbort with it.
    if (m_drag && m_drag->item == item)
        endDrag(false);
    // The hover is dropped without symbolUnhovered; keeping the pointer would let a later mouse
    // move reach an item its owner may have deleted.
    if (m_hovered == item)
        m_hovered = nullptr;
    item->detach();
    replot();
    return true;
}

bool GraphPlot::addCurve(GraphPlotCurve* curve)
{
    if (!attach(curve))
        return false;
    m_curves.append(curve);
    return true;
}

bool GraphPlot::removeCurve(GraphPlotCurve* curve)
{
    if (!m_curves.contains(curve))
        return false;
    m_curves.removeAll(curve);
    return detach(curve);
}

bool GraphPlot::addSymbols(GraphPlotSymbols* symbols)
{
    if (!attach(symbols))
        return false;
    m_symbols.append(symbols);
    return true;
}

bool GraphPlot::removeSymbols(GraphPlotSymbols* symbols)
{
    if (!m_symbols.contains(symbols))
        return false;
    // Taken off the list first, so a slot run by an abort inside detach() can no longer pick this
    // item.
    m_symbols.removeAll(symbols);
    return detach(symbols);
}

bool GraphPlot::addQwtPlotItem(QwtPlotItem* item)
{
    if (!attach(item))
        return false;
    // This list plays no part in picking: items added here are neither hovered, selected nor
    // dragged.
    m_items.append(item);
    return true;
}

bool GraphPlot::removeQwtPlotItem(QwtPlotItem* item)
{
    if (!m_items.contains(item))
        return false;
    m_items.removeAll(item);
    return detach(item);
}

// Gives the box the proportions of the canvas under m_aspectRatio. For a canvas of 500 by 250
// pixels, a ratio of 2 and a box 100 wide, a pixel is 0.2 along and the height becomes 0.2 * 250 /
// 2 = 25. Fit::Stations always keeps the width, so a taller box is cut above and below. Fit::Whole
// widens a taller box instead: one 50 high becomes 50 * 2 * 500 / 250 = 200 wide.
QRectF GraphPlot::fitToAspect(QRectF box, Fit fit) const
{
    box = box.normalized();
    // The pixels the scales span (the canvas less its margins).
    const double across = std::abs(canvasMap(QwtPlot::xBottom).pDist());
    const double up = std::abs(canvasMap(QwtPlot::yLeft).pDist());
    // Without a ratio, a laid-out canvas or a box width there is nothing to divide by, so the box
    // is returned as it came.
    if (fit == Fit::None || m_aspectRatio <= 0 || across <= 0 || up <= 0 || box.width() <= 0)
        return box;
    // Metres along per pixel, and a metre up drawn `ratio` times longer.
    const double perPixel = box.width() / across;
    const double height = perPixel * up / m_aspectRatio;
    if (fit == Fit::Whole && box.height() > height) {
        // Keep the whole height in view: widen the stations instead.
        const double width = box.height() * m_aspectRatio * across / up;
        return QRectF(box.center().x() - width / 2, box.top(), width, box.height());
    }
    // The new height is centred on the old one, so a flat box gains equal room above and below.
    return QRectF(box.left(), box.center().y() - height / 2, box.width(), height);
}

void GraphPlot::setWindow(QRectF box, Fit fit)
{
    box = box.normalized();
    const QRectF before = PlotAxes::VisibleBox(this);
    // Stored before fitting, so that resizeEvent and setAspectRatio start from the request and not
    // from a box already shaped for another canvas size.
    m_wanted = box;
    m_wantedFit = fit;
    if (fit != Fit::None) {
        // New axis labels can change the canvas's size: fit, lay out, fit again.
        const QRectF wanted = box;
        PlotAxes::SetVisibleBox(this, fitToAspect(wanted, fit));
        updateLayout();
        box = fitToAspect(wanted, fit);
    }
    PlotAxes::SetVisibleBox(this, box);
    const QRectF after = PlotAxes::VisibleBox(this);
    // Only a change along the stations is announced; a purely vertical pan or zoom emits nothing.
    if (after.left() != before.left() || after.right() != before.right())
        Q_EMIT viewChanged(after.left(), after.right());
}

void GraphPlot::zoomExtents(bool whole)
{
    QRectF bounds;
    // With no bounds to show, the present window stays.
    if (!PlotAxes::ItemsBounds(this, bounds))
        return;
    // A margin so end points are not cut by the frame.
    const double mx = std::max(bounds.width() * 0.05, 1.0);
    const double my = std::max(bounds.height() * 0.05, 1.0);
    // Unless whole, the stations drawn fill the width (widening would show
    // stations far beyond a profile's ends).
    setWindow(bounds.adjusted(-mx, -my, mx, my), whole ? Fit::Whole : Fit::Stations);
}

void GraphPlot::zoomWindow(double x1, double y1, double x2, double y2, bool keepAspect)
{
    // The corners may come in either order, as setWindow normalises the box. With keepAspect the
    // window can grow beyond them but does not cut them off.
    setWindow(QRectF(QPointF(x1, y1), QPointF(x2, y2)), keepAspect ? Fit::Whole : Fit::None);
}

void GraphPlot::zoomWindow(const QPointF& corner1, const QPointF& corner2, bool keepAspect)
{
    setWindow(QRectF(corner1, corner2), keepAspect ? Fit::Whole : Fit::None);
}

bool GraphPlot::getZoomWindow(QPointF& lowerLeft, QPointF& upperRight) const
{
    const QRectF box = PlotAxes::VisibleBox(this);
    if (box.isNull())
        return false;
    // Plot y grows upwards while QRectF calls its smallest y the top, so topLeft is the lower left
    // corner on screen.
    lowerLeft = box.topLeft();
    upperRight = box.bottomRight();
    return true;
}

bool GraphPlot::getExtents(QPointF& lowerLeft, QPointF& upperRight) const
{
    QRectF bounds;
    if (!PlotAxes::ItemsBounds(this, bounds))
        return false;
    lowerLeft = bounds.topLeft();
    upperRight = bounds.bottomRight();
    return true;
}

void GraphPlot::panToPoint(const QPointF& centre)
{
    const QRectF box = PlotAxes::VisibleBox(this);
    // Fit::None keeps the window's size and only shifts it, even if its proportions do not match
    // the aspect ratio.
    setWindow(box.translated(centre - box.center()), Fit::None);
}

bool GraphPlot::setAspectRatio(double ratio, bool wanted)
{
    // Written as a negated range so that NaN is refused as well as values outside 0 to 100.
    if (!(ratio > 0.0 && ratio <= 100.0))
        return false;
    m_aspectRatio = ratio;
    // The stations keep their width and the height follows: doubling the ratio halves the height
    // shown. `wanted` starts from the last requested window if it is valid, otherwise the visible
    // one is used.
    setWindow(wanted && m_wanted.isValid() ? m_wanted : PlotAxes::VisibleBox(this), Fit::Stations);
    return true;
}

void GraphPlot::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    // A symbol drag in progress is aborted and its samples restored; a pan may go on, as it
    // changes no data.
    if (readOnly && m_drag && m_drag->kind == Drag::Symbols)
        endDrag(false);
}

void GraphPlot::onUserUnitChanged(UnitType type)
{
    // Units that neither axis shows are ignored.
    if (type != UT_Length && type != UT_Stationing && type != UT_None)
        return;
    m_xScale->refreshUnit();
    m_yScale->refreshUnit();
    for (int axis : {QwtPlot::xBottom, QwtPlot::yLeft}) {
        // Divided again, so the ticks fall on round values of the new unit.
        const QwtScaleDiv& div = axisScaleDiv(axis);
        setAxisScale(axis, div.lowerBound(), div.upperBound());
        axisWidget(axis)->update();
    }
    replot();
}

// The output arguments are written only on a hit, so callers must look at the return value first.
bool GraphPlot::getSymbolAtScreenPoint(const QPoint& pixel, QPointF& plotPoint, int& index,
                                       GraphPlotSymbols*& item) const
{
    const QPointF at = PlotAxes::ToPlot(this, pixel);
    // Later items are drawn over earlier ones: they are picked first.
    for (int i = m_symbols.size() - 1; i >= 0; --i) {
        GraphPlotSymbols* symbols = m_symbols[i];
        int found = -1;
        if (symbols->isVisible() && symbols->getIndexAtPoint(at, found)) {
            symbols->getPointAtIndex(found, plotPoint);
            index = found;
            item = symbols;
            return true;
        }
    }
    return false;
}

// Finds the nearest drawn segment among visible, selectable curves. Distances are measured in
// pixels, because the two axes have different scales, and plotPoint is the nearest point on the
// line converted back, not a sample.
bool GraphPlot::getCurveAtScreenPoint(const QPoint& pixel, QPointF& plotPoint, GraphPlotCurve*& curve) const
{
    // Serves as both the reach and the running minimum. After a hit at 3 pixels, only segments at
    // 3 or less can replace it; on a tie the later segment or curve wins.
    double best = kGraphPlotCurveReach;
    bool found = false;
    for (GraphPlotCurve* candidate : m_curves) {
        if (!candidate->isVisible() || !candidate->allowSelection())
            continue;
        // Segment i joins samples i - 1 and i, so a curve with fewer than two samples cannot be
        // picked.
        for (int i = 1; i < int(candidate->dataSize()); ++i) {
            if (!candidate->isDrawn(i))
                continue;
            const QPointF a = PlotAxes::ToPixel(this, candidate->sample(size_t(i - 1)));
            const QPointF b = PlotAxes::ToPixel(this, candidate->sample(size_t(i)));
            QPointF nearest;
            const double d = graphPlotSegmentDistance(pixel, a, b, nearest);
            if (d <= best) {
                best = d;
                plotPoint = PlotAxes::ToPlot(this, nearest);
                curve = candidate;
                found = true;
            }
        }
    }
    return found;
}

bool GraphPlot::selectSymbol(GraphPlotSymbols* item, int index)
{
    // The list is checked first, so an item that was not added through addSymbols is not touched.
    if (!item || !m_symbols.contains(item) || !item->selectSymbol(index))
        return false;
    replot();
    Q_EMIT symbolSelectionChanged(item);
    return true;
}

void GraphPlot::clearSelectedSymbols()
{
    // Each item whose selection changed gets its own signal, while the plot is redrawn once at the
    // end.
    for (GraphPlotSymbols* symbols : m_symbols)
        if (symbols->clearSelectedSymbols())
            Q_EMIT symbolSelectionChanged(symbols);
    replot();
}

void GraphPlot::hoverAt(const QPoint& pixel)
{
    QPointF point;
    int index = -1;
    GraphPlotSymbols* item = nullptr;
    const bool over = getSymbolAtScreenPoint(pixel, point, index, item);
    // The old hover ends before a new one starts, so moving straight from one symbol to another
    // emits symbolUnhovered and then symbolHovered.
    if (m_hovered && (!over || item != m_hovered || m_hovered->getHoveredSymbol() != index))
        unhover();
    if (over && item->setHoveredSymbol(index)) {
        m_hovered = item;
        replot();
        Q_EMIT symbolHovered(item);
    }
}

// Needs m_hovered to be set, which both callers check. It is cleared before the signal, so a slot
// that calls back in finds no hover left.
void GraphPlot::unhover()
{
    GraphPlotSymbols* was = m_hovered;
    m_hovered = nullptr;
    was->clearHoveredSymbol();
    replot();
    Q_EMIT symbolUnhovered(was);
}

// Closes the open drag, if there is one. Only a symbol drag that really moved emits a commit or an
// abort; a click or a pan is just discarded.
void GraphPlot::endDrag(bool commit)
{
    if (!m_drag)
        return;
    Drag* drag = m_drag;
    // Cleared before any signal goes out, so a slot that calls detach() or setReadOnly() cannot
    // end the same drag twice.
    m_drag = nullptr;
    if (drag->kind == Drag::Symbols && drag->moving) {
        drag->item->clearHighlightedSymbol();
        if (commit) {
            Q_EMIT symbolMoveCommit(drag->item);
        } else {
            // The samples go back before symbolMoveAbort, so its receivers already see the old
            // positions.
            drag->item->setSamples(drag->savedSamples);
            replot();
            Q_EMIT symbolMoveAbort(drag->item);
        }
    }
    delete drag;
}

// Returning true consumes the event; false lets the canvas handle it as usual.
bool GraphPlot::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != canvas())
        return QwtPlot::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            Q_EMIT contextMenuRequested(mouse->pos());
            return true;
        }
        if (mouse->button() != Qt::LeftButton)
            return false;
        // A press while a drag is still open, such as one whose release never arrived, aborts that
        // drag before m_drag is overwritten.
        endDrag(false);
        m_drag = new Drag;
        m_drag->start = mouse->pos();
        m_drag->startWindow = PlotAxes::VisibleBox(this);
        QPointF point;
        int index = -1;
        GraphPlotSymbols* item = nullptr;
        if (getSymbolAtScreenPoint(mouse->pos(), point, index, item)) {
            // Ctrl toggles the symbol under the pointer. A plain press on an unselected symbol
            // replaces the selection, while one on a selected symbol leaves it alone, so several
            // selected symbols survive the start of a drag.
            const bool add = mouse->modifiers() & Qt::ControlModifier;
            if (add && item->isSymbolSelected(index)) {
                item->selectSymbol(index, false);
                replot();
                Q_EMIT symbolSelectionChanged(item);
            } else if (!item->isSymbolSelected(index)) {
                if (!add)
                    clearSelectedSymbols();
                selectSymbol(item, index);
            }
            m_drag->kind = Drag::Symbols;
            m_drag->item = item;
            m_drag->index = index;
        } else if (!(mouse->modifiers() & Qt::ControlModifier)) {
            // A plain press on empty canvas drops the selection; the drag keeps its default kind,
            // Pan.
            clearSelectedSymbols();
        }
        return true;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!m_drag) {
            hoverAt(mouse->pos());
            return false;
        }
        // A move of (1,1) pixels has length 2 and is still a click; (2,1) has length 3 and starts
        // the drag. Once moving, the test is skipped, so the pointer can return close to where it
        // started.
        if (!m_drag->moving && (mouse->pos() - m_drag->start).manhattanLength() < kGraphPlotDragStart)
            return true;
        if (m_drag->kind == Drag::Pan) {
            m_drag->moving = true;
            // The point under the press stays under the pointer.
            const QPointF from = PlotAxes::ToPlot(this, m_drag->start);
            // Dragging right from station 100 to 105 shifts the window by -5, which brings station
            // 100 under the pointer.
            const QPointF to = PlotAxes::ToPlot(this, mouse->pos());
            const QRectF now = PlotAxes::VisibleBox(this);
            setWindow(now.translated(from - to), Fit::None);
            // Advanced with each move, since the window has already shifted and the next event
            // must add only its own step.
            m_drag->start = mouse->pos();
            return true;
        }
        // The event is consumed but `moving` stays false, so the release emits no commit.
        if (m_readOnly || m_drag->item->isSymbolAnchored(m_drag->index))
            return true;
        if (!m_drag->moving) {
            m_drag->moving = true;
            // Copied before the first moveSymbols call, while the samples are still unchanged.
            for (size_t i = 0; i < m_drag->item->dataSize(); ++i)
                m_drag->savedSamples.append(m_drag->item->sample(i));
            m_drag->item->setHighlightedSymbol(m_drag->index);
            Q_EMIT symbolMoveStart(m_drag->item);
        }
        GraphPlotMoves moved;
        // Redrawn and announced only when the item reports that something moved.
        if (m_drag->item->moveSymbols(m_drag->index, PlotAxes::ToPlot(this, mouse->pos()), moved)) {
            replot();
            Q_EMIT symbolsMoved(m_drag->item, moved);
        }
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton || !m_drag)
            return false;
        // Also ends pans and plain clicks, for which endDrag emits nothing.
        endDrag(true);
        return true;
    }
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && m_drag) {
            endDrag(false);
            return true;
        }
        return false;
    case QEvent::Leave:
        if (m_hovered)
            unhover();
        return false;
    case QEvent::Wheel: {
        auto* wheel = static_cast<QWheelEvent*>(event);
        // A usual wheel notch is 120 units, so 240 gives 2 steps and -120 gives -1; a smaller turn
        // gives 0 and leaves the window alone.
        const int steps = wheel->angleDelta().y() / 120;
        if (steps == 0)
            return true;
        // One step forward shows 0.8 of the window, one step back 1.25 times as much. With the
        // left edge at 0, a width of 100 and the pointer at 25, a factor of 0.8 puts the edge at
        // 25 - 25 * 0.8 = 5 and the width at 80, so the pointer is still a quarter of the way
        // across.
        const double factor = std::pow(0.8, steps);
        const QPointF at = PlotAxes::ToPlot(this, wheel->position());
        const QRectF box = PlotAxes::VisibleBox(this);
        // The point under the pointer stays there.
        setWindow(QRectF(at.x() - (at.x() - box.left()) * factor, at.y() - (at.y() - box.top()) * factor,
                         box.width() * factor, box.height() * factor),
                  Fit::None);
        return true;
    }
    default:
        return false;
    }
}

// Fits the window again for the new canvas size. One requested with Fit::None is refitted by
// Stations, so its width stays and its height follows the canvas. With no valid request, including
// one of zero width or height, the visible box is fitted whole.
void GraphPlot::resizeEvent(QResizeEvent* event)
{
    QwtPlot::resizeEvent(event);
    // Layout first, so the canvas has its new size.
    updateLayout();
    // The window asked for, not the one fitted to the old size: a plot
    // zoomed before its dock had its size would stay squeezed.
    if (m_wanted.isValid())
        setWindow(m_wanted, m_wantedFit == Fit::None ? Fit::Stations : m_wantedFit);
    else
        setWindow(PlotAxes::VisibleBox(this), Fit::Whole);
}

} // namespace kvon
