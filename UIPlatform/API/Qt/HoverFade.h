#pragma once

// Fades an opacity effect in (0 to 1, OutQuad) while the pointer is over a
// row and out when it leaves; a fade under way turns round from the opacity
// it has reached instead of jumping. The duration is Qt's default (250 ms)
// unless a style sheet sets it through the row's animationDuration.

#include <QObject>

class QGraphicsOpacityEffect;
class QPropertyAnimation;

namespace kvon::uiplatform::qt {

class HoverFade : public QObject {
public:
    HoverFade(QGraphicsOpacityEffect* effect, QObject* parent);
    ~HoverFade() override;

    void fade(bool in);
    int duration() const;
    void setDuration(int milliseconds);

private:
    QPropertyAnimation* m_animation = nullptr;
};

} // namespace kvon::uiplatform::qt
