#pragma once

// A widget that can draw a soft glow or shadow around itself. Its look comes
// from style sheets through the Qt properties below; the glow effect is made
// on the first write of any of them but "glowInside".

#include <QColor>
#include <QMargins>
#include <QPointer>
#include <QWidget>

namespace kvon {
class QtGraphicsGlowEffect;
}

namespace kvon {
namespace uiplatform {
namespace qt {

class UIPlatformShadedQWidget : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int glowMargin READ glowMargin WRITE setGlowMargin)
    Q_PROPERTY(int glowMarginLeft READ glowMarginLeft WRITE setGlowMarginLeft)
    Q_PROPERTY(int glowMarginTop READ glowMarginTop WRITE setGlowMarginTop)
    Q_PROPERTY(int glowMarginRight READ glowMarginRight WRITE setGlowMarginRight)
    Q_PROPERTY(int glowMarginBottom READ glowMarginBottom WRITE setGlowMarginBottom)
    Q_PROPERTY(double blurRadius READ blurRadius WRITE setBlurRadius)
    Q_PROPERTY(QColor glowColor READ glowColor WRITE setGlowColor)
    Q_PROPERTY(bool glowInside READ glowInside WRITE setGlowInside)

public:
    explicit UIPlatformShadedQWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~UIPlatformShadedQWidget() override;

    // Reads answer 0 (an invalid colour) while there is no glow effect.
    int glowMargin() const;
    void setGlowMargin(int margin);
    int glowMarginLeft() const;
    void setGlowMarginLeft(int margin);
    int glowMarginTop() const;
    void setGlowMarginTop(int margin);
    int glowMarginRight() const;
    void setGlowMarginRight(int margin);
    int glowMarginBottom() const;
    void setGlowMarginBottom(int margin);
    double blurRadius() const;
    void setBlurRadius(double radius);
    QColor glowColor() const;
    void setGlowColor(const QColor& color);

    // Only used when the effect is made; changing it later changes nothing.
    bool glowInside() const;
    void setGlowInside(bool inside);

private:
    // The effect, made and installed on first need.
    QtGraphicsGlowEffect& glowEffect();
    void setGlowMargins(const QMargins& margins);

    bool m_glowInside = true;
    // The widget owns the effect, but anybody may replace it with another.
    QPointer<QtGraphicsGlowEffect> m_glow;
};

} // namespace qt
} // namespace uiplatform
} // namespace kvon
