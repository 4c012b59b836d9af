#include <UIPlatform/Qt/SlideAnimation.h>

#include <QPropertyAnimation>
#include <QRegion>
#include <QWidget>

namespace kvon {

namespace {

// A region outside the widget: hides it completely without clearing the mask.
QRegion slideHiddenRegion(int height)
{
    return QRegion(0, height + 1, 1, 1);
}

} // namespace

SlideAnimation::SlideAnimation(QWidget* parent)
    : QObject(parent), m_animation(new QPropertyAnimation(this, "slidePos", this))
{
    connect(m_animation, &QAbstractAnimation::finished, this, &SlideAnimation::onAnimationFinished);
}

SlideAnimation::~SlideAnimation() = default;

void SlideAnimation::slideIn()
{
    animateSlideInOut(QAbstractAnimation::Forward);
}

void SlideAnimation::slideOut()
{
    animateSlideInOut(QAbstractAnimation::Backward);
}

void SlideAnimation::animateSlideInOut(QAbstractAnimation::Direction direction)
{
    if (m_animation->state() == QAbstractAnimation::Running) {
        if (m_animation->direction() == direction)
            return;
        // Turn back from where the widget is instead of jumping to the start.
        m_animation->pause();
        m_animation->setDirection(direction);
        m_animation->resume();
        return;
    }

    QWidget* widget = parentWidget();
    if (!widget)
        return;
    const QRect frame = widget->frameGeometry();
    m_animation->setDirection(direction);
    if (direction == QAbstractAnimation::Backward) {
        m_animation->setStartValue(frame.left() + frame.width());
        m_animation->setEndValue(frame.left());
    } else {
        m_animation->setStartValue(frame.left());
        m_animation->setEndValue(frame.left() - frame.width());
        widget->setMask(slideHiddenRegion(frame.height()));
    }
    m_animation->start();
}

void SlideAnimation::abort(bool emitFinished)
{
    if (m_animation->state() != QAbstractAnimation::Running)
        return;
    // stop() does not emit QAbstractAnimation::finished.
    m_animation->stop();
    if (emitFinished)
        Q_EMIT finished();
    if (QWidget* widget = parentWidget())
        widget->clearMask();
}

int SlideAnimation::duration() const
{
    return m_animation->duration();
}

void SlideAnimation::setDuration(int ms)
{
    m_animation->setDuration(ms);
}

bool SlideAnimation::slidingIn() const
{
    return m_animation->direction() == QAbstractAnimation::Forward;
}

QWidget* SlideAnimation::parentWidget() const
{
    return qobject_cast<QWidget*>(parent());
}

int SlideAnimation::slidePos() const
{
    return m_slidePos;
}

void SlideAnimation::setSlidePos(int pos)
{
    m_slidePos = pos;
    QWidget* widget = parentWidget();
    if (!widget)
        return;
    const QRect frame = widget->frameGeometry();
    const int start = m_animation->startValue().toInt();
    const QRegion visible = pos == start ? slideHiddenRegion(frame.height())
                                         : QRegion(0, 0, start - pos, frame.height());
    if (m_animation->direction() == QAbstractAnimation::Backward) {
        widget->setMask(visible);
        widget->move(pos, frame.top());
    } else {
        widget->move(pos, frame.top());
        widget->setMask(visible);
    }
}

void SlideAnimation::onAnimationFinished()
{
    Q_EMIT finished();
    if (QWidget* widget = parentWidget())
        widget->clearMask();
}

} // namespace kvon
