#include <UIPlatform/Qt/QtGraphicsGlowEffect.h>

#include <QGraphicsBlurEffect>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>

#include <algorithm>

namespace kvon {

namespace {

QImage glowBlurred(const QImage& source, double radius)
{
    QGraphicsScene scene;
    QGraphicsPixmapItem item;
    item.setPixmap(QPixmap::fromImage(source));
    auto* blur = new QGraphicsBlurEffect; // owned by the item
    blur->setBlurRadius(radius);
    item.setGraphicsEffect(blur);
    scene.addItem(&item);

    QImage result(source.size(), QImage::Format_ARGB32);
    result.fill(Qt::transparent);
    {
        QPainter painter(&result);
        scene.render(&painter, QRectF(), QRectF(0, 0, source.width(), source.height()));
    }
    scene.removeItem(&item);
    return result;
}

} // namespace

QtGraphicsGlowEffect::QtGraphicsGlowEffect(QObject* parent, bool keepBoundingRect)
    : QGraphicsEffect(parent), m_keepBoundingRect(keepBoundingRect)
{
}

QtGraphicsGlowEffect::~QtGraphicsGlowEffect() = default;

void QtGraphicsGlowEffect::setMargins(const QMargins& margins)
{
    m_margins = margins;
    updateBoundingRect();
}

void QtGraphicsGlowEffect::setBlurRadius(double radius)
{
    m_blurRadius = radius;
    update();
}

void QtGraphicsGlowEffect::setColor(const QColor& color)
{
    m_color = color;
    update();
}

QMargins QtGraphicsGlowEffect::contentsMargins() const
{
    return QMargins(std::max(0, m_margins.left()), std::max(0, m_margins.top()),
                    std::max(0, m_margins.right()), std::max(0, m_margins.bottom()));
}

QMargins QtGraphicsGlowEffect::effectMargins() const
{
    return QMargins(std::max(0, -m_margins.left()), std::max(0, -m_margins.top()),
                    std::max(0, -m_margins.right()), std::max(0, -m_margins.bottom()));
}

QRectF QtGraphicsGlowEffect::boundingRectFor(const QRectF& sourceRect) const
{
    if (m_keepBoundingRect)
        return sourceRect;
    return sourceRect.marginsAdded(QMarginsF(contentsMargins()));
}

void QtGraphicsGlowEffect::draw(QPainter* painter)
{
    const QMargins grow = contentsMargins();
    if (grow.left() <= 0 && grow.top() <= 0 && grow.right() <= 0 && grow.bottom() <= 0) {
        drawSource(painter);
        return;
    }

    QPoint offset;
    QPixmap pixmap;
    if (sourceIsPixmap()) {
        pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
    } else {
        pixmap = sourcePixmap(Qt::DeviceCoordinates, &offset, QGraphicsEffect::NoPad);
        painter->setWorldTransform(QTransform());
    }
    if (pixmap.isNull())
        return;

    QRect rect = boundingRectFor(QRectF(pixmap.rect())).toAlignedRect();
    const QPoint shift = -rect.topLeft();
    rect.moveTopLeft(QPoint(0, 0));

    QImage canvas(rect.size(), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        QPainter copy(&canvas);
        copy.setCompositionMode(QPainter::CompositionMode_Source);
        copy.drawPixmap(shift, pixmap);
    }

    QImage glow = glowBlurred(canvas, m_blurRadius);
    {
        QPainter tint(&glow);
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(rect, m_color);
    }

    const QRect visible = rect.marginsRemoved(effectMargins());
    // The glow canvas starts `shift` before the source's offset.
    const QPoint origin = offset - shift;
    painter->drawImage(origin + visible.topLeft(), glow, visible);
    painter->drawPixmap(offset, pixmap);
}

} // namespace kvon
