#include "GraphWidget.h"

#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_item.h>
#include <qwt_scale_div.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

namespace kvon::GraphFramework {

GraphCanvas::GraphCanvas(QwtPlot* plot) : m_plot(plot) {}

GraphCanvas::~GraphCanvas() = default;

QwtPlotCurve* GraphCanvas::curve(const QString& name) const
{
    for (QwtPlotItem* item : m_plot->itemList(QwtPlotItem::Rtti_PlotCurve))
        if (item->title().text() == name)
            return static_cast<QwtPlotCurve*>(item);
    return nullptr;
}

void GraphCanvas::setCurve(const QString& name, const QVector<QPointF>& points)
{
    QwtPlotCurve* target = curve(name);
    if (!target) {
        target = new QwtPlotCurve(name);
        target->setRenderHint(QwtPlotItem::RenderAntialiased);
        target->attach(m_plot); // the plot owns it
    }
    target->setSamples(points);
    m_plot->replot();
}

QVector<QPointF> GraphCanvas::curvePoints(const QString& name) const
{
    QVector<QPointF> points;
    if (const QwtPlotCurve* source = curve(name))
        for (size_t i = 0; i < source->dataSize(); ++i)
            points.append(source->sample(static_cast<int>(i)));
    return points;
}

QStringList GraphCanvas::curveNames() const
{
    QStringList names;
    for (QwtPlotItem* item : m_plot->itemList(QwtPlotItem::Rtti_PlotCurve))
        names.append(item->title().text());
    return names;
}

void GraphCanvas::setProfile(const QString& name, const QVector<QPointF>& planXY, const QVector<double>& elevations)
{
    QVector<QPointF> profile;
    const int count = std::min(planXY.size(), elevations.size());
    profile.reserve(count);
    double station = 0.0;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            station += std::hypot(planXY[i].x() - planXY[i - 1].x(), planXY[i].y() - planXY[i - 1].y());
        profile.append(QPointF(station, elevations[i]));
    }
    setCurve(name, profile);
}

void GraphCanvas::clear()
{
    m_plot->detachItems(QwtPlotItem::Rtti_PlotCurve, true);
    m_plot->replot();
}

QRectF GraphCanvas::bounds() const
{
    QRectF box;
    for (QwtPlotItem* item : m_plot->itemList(QwtPlotItem::Rtti_PlotCurve)) {
        const auto* source = static_cast<const QwtPlotCurve*>(item);
        if (source->dataSize() > 0)
            box = box.isNull() ? source->boundingRect() : box.united(source->boundingRect());
    }
    return box;
}

GraphWidget::GraphWidget(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::ClickFocus);
    setMouseTracking(true);
    setMinimumSize(360, 500);
    m_plot = new QwtPlot(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_plot);
    // Input reaches the widget, which navigates the plot.
    m_plot->canvas()->setAttribute(Qt::WA_TransparentForMouseEvents);
}

GraphWidget::~GraphWidget() = default;

void GraphWidget::initializeCanvas()
{
    m_canvas = std::make_unique<GraphCanvas>(m_plot);
    m_canvas->clear();
}

void GraphWidget::zoomToBox(const QRectF& box)
{
    QRectF target = box;
    if (target.isEmpty() && m_canvas)
        target = m_canvas->bounds();
    if (target.isNull())
        return;
    // A flat or single-point curve still gets a visible range.
    const double w = target.width() > 0 ? target.width() : 1.0;
    const double h = target.height() > 0 ? target.height() : 1.0;
    m_plot->setAxisScale(QwtPlot::xBottom, target.left(), target.left() + w);
    m_plot->setAxisScale(QwtPlot::yLeft, target.top(), target.top() + h);
    m_plot->replot();
}

QRectF GraphWidget::visibleBox() const
{
    const QwtScaleDiv& x = m_plot->axisScaleDiv(QwtPlot::xBottom);
    const QwtScaleDiv& y = m_plot->axisScaleDiv(QwtPlot::yLeft);
    return QRectF(QPointF(x.lowerBound(), y.lowerBound()), QPointF(x.upperBound(), y.upperBound()));
}

void GraphWidget::clearScene()
{
    if (m_canvas)
        m_canvas->clear();
}

void GraphWidget::scaleBy(double factor)
{
    const QRectF box = visibleBox();
    const QPointF centre = box.center();
    zoomToBox(QRectF(centre.x() - box.width() * factor / 2, centre.y() - box.height() * factor / 2,
                     box.width() * factor, box.height() * factor));
}

void GraphWidget::panBy(double dx, double dy)
{
    zoomToBox(visibleBox().translated(dx, dy));
}

void GraphWidget::keyPressEvent(QKeyEvent* event)
{
    const QRectF box = visibleBox();
    switch (event->key()) {
    case Qt::Key_Plus: scaleBy(0.8); break;
    case Qt::Key_Minus: scaleBy(1.25); break;
    case Qt::Key_Left: panBy(-box.width() * 0.1, 0); break;
    case Qt::Key_Right: panBy(box.width() * 0.1, 0); break;
    case Qt::Key_Up: panBy(0, box.height() * 0.1); break;
    case Qt::Key_Down: panBy(0, -box.height() * 0.1); break;
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

void GraphWidget::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    if (delta != 0)
        scaleBy(delta > 0 ? 0.8 : 1.25);
    event->accept();
}

void GraphWidget::mousePressEvent(QMouseEvent* event)
{
    m_lastPosition = event->localPos();
}

void GraphWidget::mouseMoveEvent(QMouseEvent* event)
{
    // Only a drag with exactly the left or the middle button pans.
    if (event->modifiers() == Qt::NoModifier &&
        (event->buttons() == Qt::LeftButton || event->buttons() == Qt::MiddleButton) && width() > 0 &&
        height() > 0) {
        const QRectF box = visibleBox();
        const QPointF step = event->localPos() - m_lastPosition;
        panBy(-step.x() * box.width() / width(), step.y() * box.height() / height());
    }
    m_lastPosition = event->localPos();
}

} // namespace kvon::GraphFramework
