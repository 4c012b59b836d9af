#include <UIPlatform/API/Qt/UIPlatformShadedQWidget.h>

#include <UIPlatform/Qt/QtGraphicsGlowEffect.h>

namespace kvon {
namespace uiplatform {
namespace qt {

UIPlatformShadedQWidget::UIPlatformShadedQWidget(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
}

UIPlatformShadedQWidget::~UIPlatformShadedQWidget() = default;

QtGraphicsGlowEffect& UIPlatformShadedQWidget::glowEffect()
{
    if (!m_glow) {
        m_glow = new QtGraphicsGlowEffect(this, m_glowInside);
        setGraphicsEffect(m_glow);
    }
    return *m_glow;
}

void UIPlatformShadedQWidget::setGlowMargins(const QMargins& margins)
{
    QtGraphicsGlowEffect& effect = glowEffect();
    effect.setMargins(margins);
    // Children are laid out inside the glow.
    setContentsMargins(effect.contentsMargins());
}

int UIPlatformShadedQWidget::glowMargin() const
{
    return glowMarginLeft();
}

void UIPlatformShadedQWidget::setGlowMargin(int margin)
{
    setGlowMargins(QMargins(margin, margin, margin, margin));
}

int UIPlatformShadedQWidget::glowMarginLeft() const
{
    return m_glow ? m_glow->margins().left() : 0;
}

void UIPlatformShadedQWidget::setGlowMarginLeft(int margin)
{
    QMargins margins = glowEffect().margins();
    margins.setLeft(margin);
    setGlowMargins(margins);
}

int UIPlatformShadedQWidget::glowMarginTop() const
{
    return m_glow ? m_glow->margins().top() : 0;
}

void UIPlatformShadedQWidget::setGlowMarginTop(int margin)
{
    QMargins margins = glowEffect().margins();
    margins.setTop(margin);
    setGlowMargins(margins);
}

int UIPlatformShadedQWidget::glowMarginRight() const
{
    return m_glow ? m_glow->margins().right() : 0;
}

void UIPlatformShadedQWidget::setGlowMarginRight(int margin)
{
    QMargins margins = glowEffect().margins();
    margins.setRight(margin);
    setGlowMargins(margins);
}

int UIPlatformShadedQWidget::glowMarginBottom() const
{
    return m_glow ? m_glow->margins().bottom() : 0;
}

void UIPlatformShadedQWidget::setGlowMarginBottom(int margin)
{
    QMargins margins = glowEffect().margins();
    margins.setBottom(margin);
    setGlowMargins(margins);
}

double UIPlatformShadedQWidget::blurRadius() const
{
    return m_glow ? m_glow->blurRadius() : 0.0;
}

void UIPlatformShadedQWidget::setBlurRadius(double radius)
{
    glowEffect().setBlurRadius(radius);
}

QColor UIPlatformShadedQWidget::glowColor() const
{
    return m_glow ? m_glow->color() : QColor();
}

void UIPlatformShadedQWidget::setGlowColor(const QColor& color)
{
    glowEffect().setColor(color);
}

bool UIPlatformShadedQWidget::glowInside() const
{
    return m_glowInside;
}

void UIPlatformShadedQWidget::setGlowInside(bool inside)
{
    m_glowInside = inside;
}

} // namespace qt
} // namespace uiplatform
} // namespace kvon
