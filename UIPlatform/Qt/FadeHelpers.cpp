#include <UIPlatform/Qt/FadeHelpers.h>

#include <UIPlatform/Qt/ScrollbarHelper.h>

#include <QAbstractScrollArea>
#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QWidget>

namespace kvon {

QGraphicsOpacityEffect& getOpacityEffect(QWidget& widget)
{
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget.graphicsEffect());
    if (!effect) {
        // The widget takes ownership and deletes the effect it replaces.
        effect = new QGraphicsOpacityEffect(&widget);
        widget.setGraphicsEffect(effect);
    }
    return *effect;
}

void setOpacity(QWidget& widget, double opacity)
{
    if (widget.isWindow())
        widget.setWindowOpacity(opacity);
    else
        getOpacityEffect(widget).setOpacity(opacity);
}

void animateFadeInOut(QWidget& widget, QPropertyAnimation& animation, bool fadeIn,
                      int fadeInDuration, QEasingCurve::Type easing, int fadeOutDuration)
{
    double opacity = 0.0;
    if (widget.isWindow()) {
        opacity = widget.windowOpacity();
        animation.setTargetObject(&widget);
        animation.setPropertyName("windowOpacity");
    } else {
        QGraphicsOpacityEffect& effect = getOpacityEffect(widget);
        opacity = effect.opacity();
        animation.setTargetObject(&effect);
        animation.setPropertyName("opacity");
    }
    if (fadeOutDuration < 0)
        fadeOutDuration = fadeInDuration;

    animation.setEasingCurve(easing);
    animation.setStartValue(opacity);
    animation.setEndValue(fadeIn ? 1.0 : 0.0);
    const double duration = fadeIn ? (1.0 - opacity) * fadeInDuration : opacity * fadeOutDuration;
    animation.setDuration(static_cast<int>(duration));
}

void animateScrollbars(QAbstractScrollArea* scrollArea, QWidget* hover)
{
    if (!scrollArea)
        return;
    new ScrollbarHelper(scrollArea, hover ? hover : scrollArea);
}

} // namespace kvon
