#include "HoverFade.h"

#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>

namespace kvon::uiplatform::qt {

HoverFade::HoverFade(QGraphicsOpacityEffect* effect, QObject* parent) : QObject(parent)
{
    m_animation = new QPropertyAnimation(effect, "opacity", this);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setEasingCurve(QEasingCurve::OutQuad);
}

HoverFade::~HoverFade() = default;

void HoverFade::fade(bool in)
{
    const auto direction = in ? QAbstractAnimation::Forward : QAbstractAnimation::Backward;
    if (m_animation->state() == QAbstractAnimation::Running) {
        m_animation->pause();
        m_animation->setDirection(direction);
        m_animation->resume();
        return;
    }
    m_animation->setDirection(direction);
    m_animation->start();
}

int HoverFade::duration() const
{
    return m_animation->duration();
}

void HoverFade::setDuration(int milliseconds)
{
    m_animation->setDuration(milliseconds);
}

} // namespace kvon::uiplatform::qt
