#include <UIPlatform/API/Qt/DragHandleQWidget.h>

#include <QEasingCurve>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPropertyAnimation>

namespace kvon::uiplatform::qt {

DragHandleQWidget::DragHandleQWidget(QWidget* parent) : QLabel(parent)
{
    setCursor(Qt::OpenHandCursor);
    setAlignment(Qt::AlignCenter);
    m_effect = new QGraphicsOpacityEffect(this);
    m_effect->setOpacity(0.5);
    setGraphicsEffect(m_effect);
    m_animation = new QPropertyAnimation(m_effect, "opacity", this);
    m_animation->setStartValue(0.5);
    m_animation->setEndValue(1.0);
    m_animation->setEasingCurve(QEasingCurve::OutQuad);
    setHoveringBuddy(parent);
}

DragHandleQWidget::~DragHandleQWidget()
{
    if (m_dragging)
        QGuiApplication::restoreOverrideCursor();
    if (m_buddy)
        m_buddy->removeEventFilter(this);
    dragMoved.disconnect_all(false);
    dragStarted.disconnect_all(false);
    dragFinished.disconnect_all(false);
}

void DragHandleQWidget::setHoveringBuddy(QWidget* buddy)
{
    if (buddy == m_buddy.data())
        return;
    if (m_buddy)
        m_buddy->removeEventFilter(this);
    m_buddy = buddy;
    if (m_buddy)
        m_buddy->installEventFilter(this);
}

void DragHandleQWidget::setFadingDuration(int milliseconds)
{
    m_animation->setDuration(milliseconds);
}

int DragHandleQWidget::getFadingDuration() const
{
    return m_animation->duration();
}

qreal DragHandleQWidget::opacity() const
{
    return m_effect->opacity();
}

void DragHandleQWidget::mousePressEvent(QMouseEvent* event)
{
    m_pressPos = event->pos();
    m_lastPos = event->pos();
    m_globalDragPos = event->globalPos() - m_pressPos;
    if (!m_dragging)
        QGuiApplication::setOverrideCursor(Qt::OpenHandCursor);
    m_dragging = true;
    dragStarted.emit(true);
    QLabel::mousePressEvent(event);
}

void DragHandleQWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging) {
        m_globalDragPos = event->globalPos() - m_pressPos;
        dragMoved.emit(true, event->pos() - m_lastPos);
        m_lastPos = event->pos();
    }
    QLabel::mouseMoveEvent(event);
}

void DragHandleQWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_dragging) {
        QGuiApplication::restoreOverrideCursor();
        m_dragging = false;
        dragFinished.emit(true);
    }
    QLabel::mouseReleaseEvent(event);
}

void DragHandleQWidget::fade(bool in)
{
    if (m_dragging)
        return;
    const auto direction = in ? QAbstractAnimation::Forward : QAbstractAnimation::Backward;
    if (m_animation->state() == QAbstractAnimation::Running) {
        m_animation->pause();
        m_animation->setDirection(direction);
        m_animation->resume();
    } else {
        m_animation->setDirection(direction);
        m_animation->start();
    }
}

bool DragHandleQWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_buddy.data()) {
        if (event->type() == QEvent::Enter)
            fade(true);
        else if (event->type() == QEvent::Leave)
            fade(false);
    }
    return QLabel::eventFilter(watched, event);
}

void DragHandleQWidget::enterEvent(QEvent* event)
{
    fade(true);
    QLabel::enterEvent(event);
}

void DragHandleQWidget::leaveEvent(QEvent* event)
{
    fade(false);
    QLabel::leaveEvent(event);
}

} // namespace kvon::uiplatform::qt
