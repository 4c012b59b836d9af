#pragma once

// Fading that works on windows (window opacity) and on child widgets (an
// opacity graphics effect) alike.

#include <QEasingCurve>

class QAbstractScrollArea;
class QGraphicsOpacityEffect;
class QPropertyAnimation;
class QWidget;

namespace kvon {

// The widget's opacity effect; any other graphics effect is replaced by a new one.
QGraphicsOpacityEffect& getOpacityEffect(QWidget& widget);

void setOpacity(QWidget& widget, double opacity);

// Sets up, without starting, a fade from the current opacity. The duration is
// the part of the full duration still to go; a negative fadeOutDuration means
// fadeInDuration.
void animateFadeInOut(QWidget& widget, QPropertyAnimation& animation, bool fadeIn,
                      int fadeInDuration, QEasingCurve::Type easing, int fadeOutDuration = -1);

// Fades the scroll area's bars in while the mouse is over `hover` (the area
// itself when null) and out when it leaves.
void animateScrollbars(QAbstractScrollArea* scrollArea, QWidget* hover = nullptr);

} // namespace kvon
