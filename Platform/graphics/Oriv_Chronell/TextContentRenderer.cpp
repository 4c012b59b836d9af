/*
 * Measures a caption in a font scaled to the canvas, then paints it into an image cut to that
 * size. Opacity, anchor and position are not applied here.
 */
#include "TextContentRenderer.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cmath>

namespace kvon {

QImage TextContentRenderer::Render(const TextContent& content, int canvasWidth, int canvasHeight)
{
    if (content.text.empty() || canvasWidth <= 0 || canvasHeight <= 0)
        return QImage();
    // Bounded: a caption is a line or a few, not a document.
    const QString text = QString::fromStdString(content.text).left(4096);
    const int requested = std::max(1, std::min(content.fontPixels, 512));
    // A size of 32 becomes 64 on a canvas 2160 high and 16 on one 540 high, and never falls below
    // 1.
    const int pixels = std::max(1, int(std::lround(double(requested) * canvasHeight / 1080.0)));
    QFont font;
    font.setPixelSize(std::min(pixels, 4096));
    const QFontMetrics metrics(font);
    // The huge rectangle leaves lines their full length; only line breaks in the text start a new
    // one.
    const QRect bounds = metrics.boundingRect(QRect(0, 0, 1 << 20, 1 << 20), Qt::AlignLeft | Qt::AlignTop, text);
    if (bounds.isEmpty())
        return QImage();
    // The two extra pixels leave a margin of one on each side, matched by the inset when drawing.
    QImage image(bounds.width() + 2, bounds.height() + 2, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return QImage();
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setFont(font);
    // 0.5 gives 128; a value that is not finite gives 255.
    const auto channel = [](float c) { return std::isfinite(c) ? int(std::lround(std::max(0.0f, std::min(1.0f, c)) * 255.0f)) : 255; };
    painter.setPen(QColor(channel(content.color[0]), channel(content.color[1]), channel(content.color[2])));
    painter.drawText(image.rect().adjusted(1, 1, -1, -1), Qt::AlignLeft | Qt::AlignTop, text);
    painter.end();
    return image;
}

} // namespace kvon
