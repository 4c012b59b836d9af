/*
 * Keeps named curves and markers on a Qwt plot and turns plot-area pixels into graph coordinates
 * and back. The plot's own item list is the only store: an item's title is its key, so reads and
 * changes by name begin with a lookup there. Changes to the items end in replot(), which does
 * nothing while rendering is paused. Zooming and panning work out a new visible box and hand it to
 * PlotAxes. Mouse input passes separately through a list of hooks sorted by priority.
 */
#include "GraphCanvas.h"

#include <Oriv_GraphPlot/PlotAxes.h>
#include <Oriv_TextRendering/QtTextRenderer.h>

#include <QWidget>

#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_item.h>
#include <qwt_plot_marker.h>
#include <qwt_scale_div.h>
#include <qwt_scale_map.h>
#include <qwt_symbol.h>
#include <qwt_text.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kvon {

GraphCanvas::GraphCanvas() = default;

// The plot is not owned, so the items attached to it stay there when the canvas goes.
GraphCanvas::~GraphCanvas() = default;

bool GraphCanvas::initialize(QwtPlot* plot, int width, int height, const std::wstring& resourcePath)
{
    // The text renderer is set before the plot is checked, so the canvas has one even when this
    // returns false.
    auto texts = std::make_shared<QtTextRenderer>();
    texts->setResourceDataPath(resourcePath);
    texts->loadStyleDefinition(L"incanvas-styles-default.json");
    setTextRenderer(std::move(texts));
    m_plot = plot;
    if (!m_plot)
        return false;
    // A plot inside a layout keeps the size its layout gives it.
    if (width > 0 && height > 0 && !m_plot->parentWidget())
        m_plot->resize(width, height);
    // Curves and markers the plot already carried are deleted, so names start out unused.
    clear();
    return true;
}

QWidget* GraphCanvas::plotArea() const
{
    return m_plot ? m_plot->canvas() : nullptr;
}

void GraphCanvas::replot()
{
    // Changes made while paused still reach the items; the one replot in resumeRendering then
    // shows them together.
    if (m_plot && !m_paused)
        m_plot->replot();
}

void GraphCanvas::resumeRendering()
{
    m_paused = false;
    replot();
}

int GraphCanvas::width() const
{
    const QWidget* area = plotArea();
    return area ? area->width() : 0;
}

int GraphCanvas::height() const
{
    const QWidget* area = plotArea();
    return area ? area->height() : 0;
}

Vec<3, double> GraphCanvas::world2Screen(const Vec<3, double>& point) const
{
    if (!m_plot)
        return Vec<3, double>(0.0, 0.0, -1.0);
    const QPointF pixel = toPixel(QPointF(point.x, point.y));
    return Vec<3, double>(pixel.x(), pixel.y(), 0.0);
}

QwtPlotItem* GraphCanvas::item(int rtti, const QString& name) const
{
    if (!m_plot)
        return nullptr;
    // The first item of the asked kind with this title wins. Kinds are searched apart, so a curve
    // and a marker may share a name.
    for (QwtPlotItem* candidate : m_plot->itemList(rtti))
        if (candidate->title().text() == name)
            return candidate;
    return nullptr;
}

QwtPlotCurve* GraphCanvas::curve(const QString& name) const
{
    // The cast relies on item() returning only items of the rtti asked for; null passes through
    // unchanged.
    return static_cast<QwtPlotCurve*>(item(QwtPlotItem::Rtti_PlotCurve, name));
}

QwtPlotMarker* GraphCanvas::marker(const QString& name) const
{
    return static_cast<QwtPlotMarker*>(item(QwtPlotItem::Rtti_PlotMarker, name));
}

void GraphCanvas::setCurve(const QString& name, const QVector<QPointF>& points, const QColor& colour)
{
    if (!m_plot)
        return;
    QwtPlotCurve* target = curve(name);
    if (!target) {
        target = new QwtPlotCurve(name);
        target->setRenderHint(QwtPlotItem::RenderAntialiased);
        target->attach(m_plot); // the plot owns it
    }
    // On an existing line an invalid colour keeps its present pen, including a width from
    // setCurveWidth. A valid colour replaces the whole pen, which puts the width back to 2.
    if (colour.isValid())
        target->setPen(colour, 2.0, Qt::SolidLine);
    target->setSamples(points);
    replot();
}

QVector<QPointF> GraphCanvas::curvePoints(const QString& name) const
{
    QVector<QPointF> points;
    if (const QwtPlotCurve* source = curve(name))
        for (size_t i = 0; i < source->dataSize(); ++i)
            points.append(source->sample(static_cast<int>(i)));
    return points;
}

QColor GraphCanvas::curveColour(const QString& name) const
{
    const QwtPlotCurve* source = curve(name);
    return source ? source->pen().color() : QColor();
}

void GraphCanvas::setCurveWidth(const QString& name, double width)
{
    QwtPlotCurve* target = curve(name);
    // A width already in place costs no replot, so this can be called repeatedly, as on mouse
    // moves.
    if (!target || target->pen().widthF() == width)
        return;
    // Changing a copy of the pen keeps the line's colour and style.
    QPen pen = target->pen();
    pen.setWidthF(width);
    target->setPen(pen);
    replot();
}

double GraphCanvas::curveWidth(const QString& name) const
{
    const QwtPlotCurve* source = curve(name);
    return source ? source->pen().widthF() : 0.0;
}

double GraphCanvas::curveDistancePixels(const QString& name, const QPointF& point, QPointF* nearest) const
{
    // Infinity stands for "no line to measure" and fails any finite tolerance, which is how pick()
    // passes over hidden and empty lines.
    double best = std::numeric_limits<double>::infinity();
    const QwtPlotCurve* source = curve(name);
    if (!source || !source->isVisible() || source->dataSize() == 0)
        return best;
    // Distances are taken in pixels because the two axes may have very different scales; the
    // nearest place in graph units need not be the nearest on screen.
    const QPointF p = toPixel(point);
    QPointF previous = toPixel(source->sample(0));
    auto consider = [&](const QPointF& a, const QPointF& b) {
        const QPointF d = b - a;
        const double length = QPointF::dotProduct(d, d);
        // The foot of the perpendicular from p, held to the segment's ends. With a = (0, 0), b =
        // (10, 0) and p = (13, 4), t is 130 / 100, clamped to 1, so the nearest place is b and the
        // distance 5. A segment of no length takes t = 0 and avoids dividing by zero.
        const double t = length > 0.0 ? std::clamp(QPointF::dotProduct(p - a, d) / length, 0.0, 1.0) : 0.0;
        const QPointF on = a + t * d;
        const double distance = std::hypot(on.x() - p.x(), on.y() - p.y());
        if (distance < best) {
            best = distance;
            if (nearest)
                *nearest = toGraph(on);
        }
    };
    // The first sample counts as a segment of no length, so a line with a single sample can be
    // measured too.
    consider(previous, previous);
    for (size_t i = 1; i < source->dataSize(); ++i) {
        const QPointF next = toPixel(source->sample(static_cast<int>(i)));
        consider(previous, next);
        previous = next;
    }
    return best;
}

QStringList GraphCanvas::itemNames(int rtti) const
{
    QStringList names;
    if (m_plot)
        for (QwtPlotItem* candidate : m_plot->itemList(rtti))
            names.append(candidate->title().text());
    return names;
}

bool GraphCanvas::removeItem(int rtti, const QString& name)
{
    QwtPlotItem* target = item(rtti, name);
    if (!target)
        return false;
    // Once detached the item no longer belongs to the plot, so it is deleted here. Pointers got
    // earlier from curve() or marker() are invalid afterwards.
    target->detach();
    delete target;
    replot();
    return true;
}

QStringList GraphCanvas::curveNames() const
{
    return itemNames(QwtPlotItem::Rtti_PlotCurve);
}

bool GraphCanvas::removeCurve(const QString& name)
{
    return removeItem(QwtPlotItem::Rtti_PlotCurve, name);
}

void GraphCanvas::setProfile(const QString& name, const QVector<QPointF>& planXY, const QVector<double>& elevations)
{
    QVector<QPointF> profile;
    // Vertices without an elevation, or elevations without a vertex, are left off the end.
    const int count = std::min(planXY.size(), elevations.size());
    profile.reserve(count);
    // Station adds up plan lengths only; elevation plays no part in it. Plan points (0, 0), (3,
    // 4), (3, 10) with elevations 2, 3, 1 give (0, 2), (5, 3), (11, 1).
    double station = 0.0;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            station += std::hypot(planXY[i].x() - planXY[i - 1].x(), planXY[i].y() - planXY[i - 1].y());
        profile.append(QPointF(station, elevations[i]));
    }
    setCurve(name, profile);
}

// Finds the marker or attaches a new one. It leaves the replot to its caller, which has still to
// set the position and look, and which has already checked m_plot.
QwtPlotMarker* GraphCanvas::makeMarker(const QString& name)
{
    QwtPlotMarker* target = marker(name);
    if (!target) {
        target = new QwtPlotMarker(name);
        target->setRenderHint(QwtPlotItem::RenderAntialiased);
        target->attach(m_plot);
    }
    return target;
}

void GraphCanvas::setPoint(const QString& name, const QPointF& at, const QColor& colour)
{
    if (!m_plot)
        return;
    QwtPlotMarker* target = makeMarker(name);
    target->setValue(at);
    // The marker takes ownership of the symbol and deletes the one it had. A label set under the
    // same name stays, and moves with the point.
    target->setSymbol(new QwtSymbol(QwtSymbol::Rect, QBrush(colour), QPen(Qt::black), QSize(9, 9)));
    replot();
}

void GraphCanvas::setLabel(const QString& name, const QPointF& at, const QString& text, bool below)
{
    if (!m_plot)
        return;
    QwtPlotMarker* target = makeMarker(name);
    target->setValue(at);
    target->setLabel(QwtText(text));
    // The alignment also records the side for labelRect, which reads the AlignBottom flag back.
    target->setLabelAlignment((below ? Qt::AlignBottom : Qt::AlignTop) | Qt::AlignHCenter);
    replot();
}

bool GraphCanvas::removeMarker(const QString& name)
{
    return removeItem(QwtPlotItem::Rtti_PlotMarker, name);
}

QStringList GraphCanvas::markerNames() const
{
    return itemNames(QwtPlotItem::Rtti_PlotMarker);
}

bool GraphCanvas::markerPosition(const QString& name, QPointF& at) const
{
    const QwtPlotMarker* source = marker(name);
    if (!source)
        return false;
    at = source->value();
    return true;
}

QString GraphCanvas::markerText(const QString& name) const
{
    const QwtPlotMarker* source = marker(name);
    return source ? source->label().text() : QString();
}

QRectF GraphCanvas::labelRect(const QString& name) const
{
    const QwtPlotMarker* source = marker(name);
    if (!source || source->label().isEmpty() || !m_plot)
        return QRectF();
    // As setLabel places it: centred above or below its point, a spacing off.
    const QSizeF size = source->label().textSize(m_plot->canvas()->font());
    const QPointF at = toPixel(source->value());
    // Pixel y grows downwards. For a point at y = 100, a spacing of 2 and a text 14 high, the top
    // is 84 above the point or 102 below it.
    const double top = source->labelAlignment() & Qt::AlignBottom ? at.y() + source->spacing()
                                                                  : at.y() - source->spacing() - size.height();
    return QRectF(at.x() - size.width() / 2, top, size.width(), size.height());
}

bool GraphCanvas::pick(const QPointF& pixel, double pixels, QString& name, QPointF& at) const
{
    if (!m_plot)
        return false;
    // curveDistancePixels takes a graph point, while markers are compared with the pixel directly.
    const QPointF point = toGraph(pixel);
    // The tolerance is the first distance to beat, and <= lets an item exactly that far away
    // count. At equal distances the later item in the list wins.
    double best = pixels;
    bool found = false;
    for (const QwtPlotItem* candidate : m_plot->itemList(QwtPlotItem::Rtti_PlotMarker)) {
        const auto* source = static_cast<const QwtPlotMarker*>(candidate);
        if (!source->isVisible())
            continue;
        const QPointF p = toPixel(source->value());
        const double distance = std::hypot(p.x() - pixel.x(), p.y() - pixel.y());
        if (distance <= best) {
            best = distance;
            name = source->title().text();
            at = source->value();
            found = true;
        }
    }
    if (found)
        return true;
    for (const QString& line : curveNames()) {
        QPointF on;
        const double distance = curveDistancePixels(line, point, &on);
        if (distance <= best) {
            best = distance;
            name = line;
            at = on;
            found = true;
        }
    }
    return found;
}

void GraphCanvas::setItemVisible(const QString& name, bool visible)
{
    // Where a curve and a marker share the name, only the curve is changed; isItemVisible looks in
    // the same order.
    QwtPlotItem* target = curve(name);
    if (!target)
        target = marker(name);
    if (target && target->isVisible() != visible) {
        target->setVisible(visible);
        replot();
    }
}

bool GraphCanvas::isItemVisible(const QString& name) const
{
    const QwtPlotItem* target = curve(name);
    if (!target)
        target = marker(name);
    return target && target->isVisible();
}

void GraphCanvas::clear()
{
    if (!m_plot)
        return;
    // Passing true deletes the items as well as detaching them. Items of other kinds stay on the
    // plot.
    m_plot->detachItems(QwtPlotItem::Rtti_PlotCurve, true);
    m_plot->detachItems(QwtPlotItem::Rtti_PlotMarker, true);
    replot();
}

bool GraphCanvas::hasItems() const
{
    QRectF box;
    return PlotAxes::ItemsBounds(m_plot, box);
}

QRectF GraphCanvas::bounds() const
{
    QRectF box;
    return PlotAxes::ItemsBounds(m_plot, box) ? box : QRectF();
}

void GraphCanvas::zoomToBox(const QRectF& box)
{
    if (!m_plot)
        return;
    QRectF target = box;
    // QRectF counts a box with no width or no height as empty, so a flat box also means
    // everything. Without any items the range stays as it is.
    if (target.isEmpty()) {
        if (!hasItems())
            return;
        target = bounds();
    }
    PlotAxes::SetVisibleBox(m_plot, target);
}

QRectF GraphCanvas::visibleBox() const
{
    return PlotAxes::VisibleBox(m_plot);
}

void GraphCanvas::scaleBy(double factor)
{
    const QRectF box = visibleBox();
    const QPointF centre = box.center();
    // A visible box of 0 to 100 by 0 to 10 scaled by 0.8 becomes 10 to 90 by 1 to 9. A factor of
    // zero or less gives an empty box, which zoomToBox takes as a request for everything.
    zoomToBox(QRectF(centre.x() - box.width() * factor / 2, centre.y() - box.height() * factor / 2,
                     box.width() * factor, box.height() * factor));
}

void GraphCanvas::panBy(double dx, double dy)
{
    zoomToBox(visibleBox().translated(dx, dy));
}

QPointF GraphCanvas::toGraph(const QPointF& pixel) const
{
    return PlotAxes::ToPlot(m_plot, pixel);
}

QPointF GraphCanvas::toPixel(const QPointF& point) const
{
    return PlotAxes::ToPixel(m_plot, point);
}

void GraphCanvas::addInputHook(const void* owner, InputHook hook, int priority)
{
    if (!owner || !hook)
        return;
    // An owner's new hook keeps its place in the order.
    for (Hook& entry : m_hooks)
        if (entry.owner == owner && entry.priority == priority) {
            entry.call = std::move(hook);
            return;
        }
    // The owner may still have a hook at another priority; dropping it keeps one hook per owner.
    removeInputHook(owner);
    // After every hook of the same or a higher priority.
    const auto at = std::find_if(m_hooks.begin(), m_hooks.end(), [priority](const Hook& h) { return h.priority < priority; });
    // The list stays sorted from high to low, which offerMouse relies on. Into priorities 10, 5, 0
    // a new 5 goes just before the 0.
    m_hooks.insert(at, Hook{owner, std::move(hook), priority});
}

void GraphCanvas::removeInputHook(const void* owner)
{
    m_hooks.erase(std::remove_if(m_hooks.begin(), m_hooks.end(), [owner](const Hook& h) { return h.owner == owner; }),
                  m_hooks.end());
}

bool GraphCanvas::offerMouse(MouseInput input)
{
    if (m_plot)
        input.pixelsPerUnit = PlotAxes::PixelsPerUnit(m_plot);
    // A hook may remove itself or another while it runs: each owner is
    // looked up again before its turn.
    std::vector<const void*> owners;
    // Owners are noted before the first call, so a hook from an owner added during this event
    // waits for the next one.
    for (const Hook& hook : m_hooks)
        owners.push_back(hook.owner);
    for (const void* owner : owners) {
        const auto it = std::find_if(m_hooks.begin(), m_hooks.end(), [owner](const Hook& h) { return h.owner == owner; });
        if (it == m_hooks.end())
            continue;
        // The copy keeps the callable alive while it runs, even if it removes its own entry or the
        // vector reallocates.
        const InputHook hook = it->call;
        if (hook(input))
            return true;
    }
    return false;
}

} // namespace kvon
