#pragma once

// A soft coloured shadow around the source. Positive margins grow the glow
// outward; negative margins crop it.

#include <QColor>
#include <QGraphicsEffect>
#include <QMargins>

namespace kvon {

class QtGraphicsGlowEffect : public QGraphicsEffect {
public:
    explicit QtGraphicsGlowEffect(QObject* parent = nullptr, bool keepBoundingRect = false);
    ~QtGraphicsGlowEffect() override;

    void setMargins(const QMargins& margins);
    void setBlurRadius(double radius);
    void setColor(const QColor& color);

    const QMargins& margins() const { return m_margins; }
    double blurRadius() const { return m_blurRadius; }
    const QColor& color() const { return m_color; }

    // The room a widget must keep free for the glow.
    QMargins contentsMargins() const;

    QRectF boundingRectFor(const QRectF& sourceRect) const override;

protected:
    void draw(QPainter* painter) override;

private:
    QMargins effectMargins() const;

    QMargins m_margins;
    double m_blurRadius = 0.0;
    QColor m_color{160, 160, 160, 255};
    const bool m_keepBoundingRect;
};

} // namespace kvon
