#include <UIPlatform/API/Qt/UIPlatformFadingEffect.h>

#include <UIPlatform/Qt/FadeHelpers.h>

#include <QPropertyAnimation>
#include <QWidget>

namespace kvon {
namespace uiplatform {
namespace qt {

UIPlatformFadingEffect::UIPlatformFadingEffect(QWidget* widget)
    : m_widget(widget)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &UIPlatformFadingEffect::fadeOut);
    if (widget) {
        m_animation = new QPropertyAnimation(widget);
        connect(m_animation, &QAbstractAnimation::finished, this, &UIPlatformFadingEffect::onAnimationFinished);
    }
    setWidgetOpacity(0.0);
}

UIPlatformFadingEffect::~UIPlatformFadingEffect()
{
    m_timer.stop();
    // The animation belongs to the effect even though the widget parents it.
    delete m_animation.data();
}

int UIPlatformFadingEffect::fadeInDuration() const
{
    return m_fadeInDuration;
}

void UIPlatformFadingEffect::setFadeInDuration(int ms)
{
    m_fadeInDuration = ms;
    if (m_fadeOutDuration < 0)
        m_fadeOutDuration = ms;
}

int UIPlatformFadingEffect::fadeOutDuration() const
{
    return m_fadeOutDuration;
}

void UIPlatformFadingEffect::setFadeOutDuration(int ms)
{
    m_fadeOutDuration = ms;
}

int UIPlatformFadingEffect::timeOutDuration() const
{
    return m_timeOutDuration;
}

void UIPlatformFadingEffect::setTimeOutDuration(int ms)
{
    m_timeOutDuration = ms;
}

bool UIPlatformFadingEffect::animationRunning() const
{
    return m_animation && m_animation->state() == QAbstractAnimation::Running;
}

void UIPlatformFadingEffect::setWidgetOpacity(double opacity)
{
    if (m_widget)
        kvon::setOpacity(*m_widget, opacity);
}

void UIPlatformFadingEffect::startFade(bool in)
{
    if (!m_widget || !m_animation)
        return;
    m_fadingIn = in;
    kvon::animateFadeInOut(*m_widget, *m_animation, in, m_fadeInDuration, QEasingCurve::OutQuad,
                           m_fadeOutDuration);
    m_animation->start();
}

void UIPlatformFadingEffect::fadeIn()
{
    if (animationRunning() && m_fadingIn)
        return;
    m_timer.stop();
    if (m_animation)
        m_animation->stop();
    if (m_fadeInDuration < 1)
        onFadedIn();
    else
        startFade(true);
}

void UIPlatformFadingEffect::fadeOut()
{
    if (animationRunning() && !m_fadingIn)
        return;
    m_timer.stop();
    if (m_animation)
        m_animation->stop();
    if (m_fadeOutDuration <= 0)
        onFadedOut();
    else
        startFade(false);
}

void UIPlatformFadingEffect::onAnimationFinished()
{
    if (m_fadingIn)
        onFadedIn();
    else
        onFadedOut();
}

void UIPlatformFadingEffect::onFadedIn()
{
    setWidgetOpacity(1.0);
    if (m_timeOutDuration > 0) {
        m_timer.setInterval(m_timeOutDuration);
        m_timer.start();
    }
}

void UIPlatformFadingEffect::onFadedOut()
{
    setWidgetOpacity(0.0);
    if (m_widget)
        m_widget->close();
}

void UIPlatformFadingEffect::cancelClose()
{
    if (m_timeOutDuration > 0) {
        m_timer.setInterval(m_timeOutDuration);
        m_timer.start();
    } else {
        m_timer.stop();
    }
    if (animationRunning() && !m_fadingIn)
        m_animation->stop();
}

void UIPlatformFadingEffect::setVisible(bool visible)
{
    if (!m_widget)
        return;
    if (visible) {
        m_widget->setVisible(true);
        fadeIn();
        return;
    }
    m_widget->setVisible(false);
    stopFading();
}

void UIPlatformFadingEffect::stopFading()
{
    m_timer.stop();
    if (m_animation)
        m_animation->stop();
    setWidgetOpacity(0.0);
}

} // namespace qt
} // namespace uiplatform
} // namespace kvon
