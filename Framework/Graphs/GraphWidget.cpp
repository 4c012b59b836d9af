/*
 * Turns Qt input into navigation of a Qwt plot. Mouse events are first offered to the canvas in
 * graph coordinates; what its hooks leave is used here for panning and for naming the item under
 * the pointer, while keys and the wheel act on the canvas directly. A press records its position
 * and whether a hook took it, moves rely on both, and the release clears the hook's claim. Until
 * initializeCanvas() has run there is no canvas, and the navigation and scene calls do nothing.
 */
#include "GraphWidget.h"

#include "MatrixFunctions.h"

#include <Framework/KvonApplication.h>

#include <qwt_plot.h>
#include <qwt_plot_canvas.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <iostream>
#include <sstream>

namespace kvon::GraphFramework {

GraphWidget::GraphWidget(QWidget* parent) : QWidget(parent)
{
    // Key events go to the widget with the focus, so a click on the graph is what enables the
    // keys; Tab does not reach it.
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

// The canvas is a member and is destroyed before the QWidget base deletes its child plot, so the
// plot outlives the canvas that draws on it.
GraphWidget::~GraphWidget() = default;

// A repeated call replaces the canvas with a new one, so pointers obtained earlier from canvas()
// are no longer valid.
void GraphWidget::initializeCanvas()
{
    m_canvas = std::make_unique<GraphCanvas>();
    // Labels take the application's in-canvas text styles.
    KvonApplication* app = KvonApplication::Instance();
    m_canvas->initialize(m_plot, width(), height(), app ? app->GetResourceDataPath().toStdWString() : std::wstring());
}

void GraphWidget::zoomToBox(const QRectF& box)
{
    if (m_canvas)
        m_canvas->zoomToBox(box);
}

QRectF GraphWidget::visibleBox() const
{
    return m_canvas ? m_canvas->visibleBox() : QRectF();
}

void GraphWidget::clearScene()
{
    if (m_canvas)
        m_canvas->clear();
}

void GraphWidget::keyPressEvent(QKeyEvent* event)
{
    if (!m_canvas) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Arrow steps are a tenth of the visible box: with a width of 50, Right pans by 5. The factors
    // 0.8 and 1.25 multiply to 1, so "+" and then "-" restores the scale.
    const QRectF box = visibleBox();
    switch (event->key()) {
    case Qt::Key_Plus: m_canvas->scaleBy(0.8); break;
    case Qt::Key_Minus: m_canvas->scaleBy(1.25); break;
    case Qt::Key_Left: m_canvas->panBy(-box.width() * 0.1, 0); break;
    case Qt::Key_Right: m_canvas->panBy(box.width() * 0.1, 0); break;
    case Qt::Key_Up: m_canvas->panBy(0, box.height() * 0.1); break;
    case Qt::Key_Down: m_canvas->panBy(0, -box.height() * 0.1); break;
    // Returns before accept(), so that a key not used here can travel on to the parent widget.
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

void GraphWidget::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    // One event is one zoom step, whatever the size of its delta; a purely horizontal turn has a y
    // delta of 0 and does not zoom.
    if (delta != 0 && m_canvas)
        m_canvas->scaleBy(delta > 0 ? 0.8 : 1.25);
    event->accept();
}

bool GraphWidget::offerToCanvas(GraphCanvas::MouseInput::Kind kind, QMouseEvent* event)
{
    if (!m_canvas || !m_plot->canvas())
        return false;
    GraphCanvas::MouseInput input;
    input.kind = kind;
    // The event is in this widget's coordinates, while toGraph() is given positions in those of
    // the plot's canvas, hence mapFrom() first.
    input.point = m_canvas->toGraph(m_plot->canvas()->mapFrom(this, event->pos()));
    input.button = event->button();
    input.buttons = event->buttons();
    input.modifiers = event->modifiers();
    return m_canvas->offerMouse(input);
}

void GraphWidget::mousePressEvent(QMouseEvent* event)
{
    // Stored even if a hook takes the press, so the first move measures from here.
    m_lastPosition = event->localPos();
    m_hookTookPress = offerToCanvas(GraphCanvas::MouseInput::Press, event);
    if (m_hookTookPress || !m_canvas || !m_plot->canvas() || !(event->modifiers() & Qt::ShiftModifier))
        return;
    // A debugging aid: Shift and a click name what is under the pointer.
    QString name;
    QPointF at;
    if (!m_canvas->pick(m_plot->canvas()->mapFrom(this, event->pos()), 8.0, name, at))
        return;
    // Built wide and written narrow: stderr is a byte stream here, and a wide
    // write to it after a narrow one would be dropped.
    std::wostringstream text;
    text << L"ID: " << name.toStdWString() << L"\n" << L"Pos: ";
    writeVec3d(text, at.x(), at.y(), 0.0) << L"\n";
    std::cerr << QString::fromStdWString(text.str()).toStdString() << std::flush;
}

void GraphWidget::mouseMoveEvent(QMouseEvent* event)
{
    const bool taken = offerToCanvas(GraphCanvas::MouseInput::Move, event);
    // Only a drag with exactly the left or the middle button pans; the
    // graph point under the pointer stays under it.
    if (!taken && !m_hookTookPress && m_canvas && m_plot->canvas() && event->modifiers() == Qt::NoModifier &&
        (event->buttons() == Qt::LeftButton || event->buttons() == Qt::MiddleButton)) {
        QWidget* area = m_plot->canvas();
        // Both ends are converted before the pan changes the mapping. A drag from graph x 10 to 12
        // pans by -2, which brings 10 under the pointer.
        const QPointF from = m_canvas->toGraph(area->mapFrom(this, m_lastPosition.toPoint()));
        const QPointF to = m_canvas->toGraph(area->mapFrom(this, event->pos()));
        m_canvas->panBy(from.x() - to.x(), from.y() - to.y());
    }
    // Updated on moves that did not pan as well; otherwise the next pan would jump by the whole
    // distance skipped.
    m_lastPosition = event->localPos();
}

void GraphWidget::mouseReleaseEvent(QMouseEvent* event)
{
    offerToCanvas(GraphCanvas::MouseInput::Release, event);
    m_hookTookPress = false;
}

} // namespace kvon::GraphFramework
