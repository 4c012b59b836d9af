/*
 * Paints text labels with Qt and turns pixmaps and images into textures, dynamic icons and
 * hit-test icons. A Create method for a label converts its text, calls the matching Paint method
 * and passes the pixmap through an image and a texture to an icon. Painters return a null pixmap
 * when they have nothing to show, and that null travels down the chain as a null icon. For
 * pictures, ImagesOf is the common source behind AcquireTexture and CreateImageData.
 */
#include "QtBrivoRenderer.h"

#include <GyrantUI/GyrantOriv/Core/Icon2D.h>
#include <GyrantUI/GyrantOriv/Core/NavigationImages.h>
#include <GyrantUI/GyrantOriv/Core/NavigationTexture.h>
#include <GyrantUI/GyrantOriv/Core/PixelIcon2D.h>
#include <GyrantUI/GyrantOriv/Core/ResourceNames.h>
#include <GyrantUI/GyrantOriv/Tillora/TilloraImages.h>

#include <QGuiApplication>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <functional>

namespace Gyrant {

namespace {

// A null pointer becomes an empty string, which most painters answer with a null pixmap.
QString labelText(const wchar_t* text)
{
    return text ? QString::fromWCharArray(text) : QString();
}

// The next power of two at or above a size (0 stays 0).
int labelPowerOfTwo(int size)
{
    if (size <= 0)
        return 0;
    // Subtracting one first keeps exact powers as they are. The shifts then fill every bit below
    // the highest: 120 gives 119, then 127, then 128, while 128 gives 127 and again 128.
    uint32_t v = uint32_t(size) - 1;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return int(v + 1);
}

// A negative weight keeps that of the application font. The pixel size is held at 1 or more
// because Qt accepts only sizes above zero.
QFont labelFont(int pixelSize, int weight)
{
    QFont font = QGuiApplication::font();
    font.setPixelSize(std::max(1, pixelSize));
    if (weight >= 0)
        font.setWeight(weight);
    return font;
}

// A new QPixmap has undefined contents, so it is cleared to transparent. Callers have to test for
// null before they open a painter on the result.
QPixmap labelCanvas(int width, int height)
{
    if (width <= 0 || height <= 0)
        return QPixmap();
    QPixmap pixmap(width, height);
    if (!pixmap.isNull())
        pixmap.fill(QColor(0, 0, 0, 0));
    return pixmap;
}

void labelHints(QPainter& painter, const QFont& font)
{
    painter.setRenderHints(painter.renderHints() | QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.setFont(font);
}

// A rectangle of `size` centred on `centre` (QRect's integer centre).
QRect labelCentred(const QSize& size, const QPoint& centre)
{
    QRect rect(QPoint(0, 0), size);
    rect.moveCenter(centre);
    return rect;
}

// The text's extent in a box at the origin, in whole pixels (0 x 0 when
// nothing can be measured).
QSize labelMeasure(const QFont& font, const QString& text, int boxWidth, int boxHeight, int flags)
{
    // Measuring needs a painter on some device. The tiny pixmap does not limit the result, as
    // boundingRect works from the box passed to it.
    QPixmap scratch(8, 8);
    if (scratch.isNull())
        return QSize();
    QPainter painter(&scratch);
    painter.setFont(font);
    const QRectF r = painter.boundingRect(QRectF(0, 0, boxWidth, boxHeight), flags, text);
    return QSize(int(std::ceil(r.width())), int(std::ceil(r.height())));
}

// Drops characters from the end (with "...") until `fits` accepts the
// measured size; false, and an empty size, when three characters or fewer
// are left after shortening.
bool labelShorten(const QFont& font, QString& text, int boxWidth, int boxHeight,
                  const std::function<bool(const QSize&)>& fits, QSize& size)
{
    bool shortened = false;
    for (;;) {
        // Only shortened text can fail here, so an original of three characters or fewer still
        // gets measured.
        if (text.size() <= 3 && shortened) {
            size = QSize();
            return false;
        }
        size = labelMeasure(font, text, boxWidth, boxHeight, Qt::AlignCenter);
        if (fits(size))
            return true;
        // The first cut drops one character, later ones four: the three dots and one more
        // character. "Hello" becomes "Hell...", then "Hel...", down to "H...", and fails at "...".
        text.chop(shortened ? 4 : 1);
        text += QStringLiteral("...");
        shortened = true;
        size = QSize();
    }
}

// Sizes in pixels. A maximum that is not above its minimum sets no limit on the box.
struct LabelHudStyle {
    int pixelSize, minWidth, minHeight, maxWidth, maxHeight, margin;
};

// Measures the wrapped text, sizes a box around it and centres both on a power-of-two canvas. With
// the message style, text of 100 x 15 gets a box of 112 x 21 on a canvas of 128 x 32; the rest
// stays transparent.
QPixmap labelPaintHud(const QString& text, const LabelHudStyle& s)
{
    if (text.trimmed().isEmpty())
        return QPixmap();
    const QFont font = labelFont(s.pixelSize, -1);
    const int wrapped = Qt::AlignHCenter | Qt::TextWordWrap;
    QSize textSize = labelMeasure(font, text, s.maxWidth, s.maxHeight, wrapped);
    if (textSize.isEmpty())
        return QPixmap();
    // The margin counts on both sides in width but only once in height, half of it above and half
    // below.
    int boxWidth = std::max(textSize.width() + 2 * s.margin, s.minWidth);
    if (s.maxWidth > s.minWidth)
        boxWidth = std::min(boxWidth, s.maxWidth);
    int boxHeight = std::max(textSize.height() + s.margin, s.minHeight);
    if (s.maxHeight > s.minHeight)
        boxHeight = std::min(boxHeight, s.maxHeight);
    // Text wider than the capped box is narrowed to fit inside the margins, and drawText wraps it
    // again in that width.
    if (textSize.width() > boxWidth)
        textSize.setWidth(boxWidth - 2 * s.margin);
    if (textSize.height() > boxHeight)
        textSize.setHeight(boxHeight - s.margin);
    QPixmap pixmap = labelCanvas(labelPowerOfTwo(boxWidth), labelPowerOfTwo(boxHeight));
    if (pixmap.isNull())
        return pixmap;
    QPainter painter(&pixmap);
    labelHints(painter, font);
    const QPoint centre = pixmap.rect().center();
    const QRect box = labelCentred(QSize(boxWidth, boxHeight), centre);
    painter.setPen(QColor(255, 255, 255, 51));
    painter.setBrush(QColor(0, 0, 0, 128));
    painter.drawRoundedRect(box, 2.0, 2.0);
    const QRect textRect = labelCentred(textSize, centre);
    painter.setPen(QColor(255, 255, 255));
    painter.drawText(textRect, wrapped, text);
    return pixmap;
}

} // namespace

QtBrivoRenderer::QtBrivoRenderer(kvon::BrivoGraphicsContext* device) : BrivoRenderer(device, true) {}

QtBrivoRenderer::~QtBrivoRenderer() = default;

bool QtBrivoRenderer::Create()
{
    return BrivoRenderer::Create();
}

bool QtBrivoRenderer::Destroy()
{
    return BrivoRenderer::Destroy();
}

// --- Painters ---

QPixmap QtBrivoRenderer::PaintMessageHUD(const QString& text)
{
    // The maximum height of 0 leaves the height free, so a long message grows downward once it
    // wraps at 512 pixels.
    return labelPaintHud(text, LabelHudStyle{13, 32, 8, 512, 0, 6});
}

QPixmap QtBrivoRenderer::PaintTooltipHUD(const QString& text)
{
    return labelPaintHud(text, LabelHudStyle{14, 128, 24, 256, 0, 4});
}

QPixmap QtBrivoRenderer::PaintTooltip(const QString& text)
{
    // Blanks measure as wide as they are, but show nothing.
    if (text.trimmed().isEmpty())
        return QPixmap();
    const QFont font = labelFont(11, QFont::Normal);
    const int wrapped = Qt::AlignHCenter | Qt::TextWordWrap;
    // Text wraps at a width of 120 pixels, and each further line adds to the measured height.
    const QSize textSize = labelMeasure(font, text, 120, 16, wrapped);
    if (textSize.isEmpty())
        return QPixmap();
    QPixmap pixmap = labelCanvas(labelPowerOfTwo(textSize.width()), labelPowerOfTwo(textSize.height() + 8));
    if (pixmap.isNull())
        return pixmap;
    QPainter painter(&pixmap);
    labelHints(painter, font);
    QRect textRect = labelCentred(textSize, pixmap.rect().center());
    textRect.moveTop(4);
    // The background spans the whole canvas width but follows the text in height. For text of 100
    // x 13 the canvas is 128 x 32, the text starts at row 4 and the background covers rows 0 to
    // 19.
    QRect background = QRectF(textRect).toAlignedRect();
    background.setLeft(0);
    background.setWidth(pixmap.width());
    // The right edge moves in by one pixel because the outline is drawn one pixel beyond the
    // rectangle and would otherwise fall off the canvas.
    background.adjust(0, -4, -1, 3);
    painter.setPen(QColor(255, 255, 255, 51));
    painter.setBrush(QColor(0, 0, 0, 128));
    painter.drawRoundedRect(background, 2.0, 2.0);
    painter.setPen(QColor(255, 255, 255));
    painter.drawText(textRect, wrapped, text);
    return pixmap;
}

// Uses a fixed canvas and does not turn blank text away, so an empty caption yields a transparent
// pixmap, not a null one.
QPixmap QtBrivoRenderer::PaintMiniWheelLabel(const QString& text)
{
    const QFont font = labelFont(10, QFont::Bold);
    QPixmap pixmap = labelCanvas(128, 128);
    if (pixmap.isNull())
        return pixmap;
    QRect textRect = labelCentred(labelMeasure(font, text, 64, 16, Qt::AlignCenter), pixmap.rect().center());
    textRect.moveTop(textRect.top() + textRect.height() + 16);
    QPainter painter(&pixmap);
    labelHints(painter, font);
    painter.setPen(QColor(255, 255, 255, 32));
    // Draws 24 faint copies around the text position, which overlap into a light halo. The black
    // text has to come last to lie on top.
    for (int dx = -2; dx <= 2; ++dx)
        for (int dy = -2; dy <= 2; ++dy)
            if (dx != 0 || dy != 0)
                painter.drawText(textRect.translated(dx, dy), Qt::AlignCenter, text);
    painter.setPen(QColor(0, 0, 0));
    painter.drawText(textRect, Qt::AlignCenter, text);
    return pixmap;
}

QPixmap QtBrivoRenderer::PaintPivotLabel(const QString& text)
{
    if (text.trimmed().isEmpty())
        return QPixmap();
    const QFont font = labelFont(11, QFont::Bold);
    const QSize textSize = labelMeasure(font, text, 64, 32, Qt::AlignCenter);
    if (textSize.isEmpty())
        return QPixmap();
    // The width follows the text, but the canvas is never less than 32 pixels high.
    QPixmap pixmap = labelCanvas(labelPowerOfTwo(textSize.width()), std::max(labelPowerOfTwo(textSize.height()), 32));
    if (pixmap.isNull())
        return pixmap;
    QPainter painter(&pixmap);
    labelHints(painter, font);
    QRect textRect = labelCentred(textSize, pixmap.rect().center());
    painter.setPen(QColor(128, 128, 128));
    painter.drawText(textRect, Qt::AlignCenter, text);
    return pixmap;
}

QPixmap QtBrivoRenderer::PaintTextLabel(const QString& source, float pixelSize, int width, int height)
{
    QString text = source.trimmed();
    const QFont font = labelFont(int(std::ceil(pixelSize)), QFont::Normal);
    QSize textSize;
    // Shortens the text until it is more than 4 pixels narrower than the label. The canvas follows
    // the requested size, not the text, so it stays the same for any wording.
    labelShorten(font, text, width, height, [width](const QSize& s) { return s.width() < width - 4; }, textSize);
    QPixmap pixmap = labelCanvas(labelPowerOfTwo(width), labelPowerOfTwo(height));
    if (pixmap.isNull())
        return pixmap;
    QPainter painter(&pixmap);
    labelHints(painter, font);
    const QRect textRect = labelCentred(textSize, pixmap.rect().center() + QPoint(1, 1));
    painter.setPen(QColor(0, 0, 0));
    painter.drawText(textRect, Qt::AlignCenter, text);
    return pixmap;
}

// Draws a label with a drop-down arrow at its right and an optional tag above it. All sizes are
// settled first, since the canvas depends on them; a label that cannot be shortened enough leaves
// a button with just the arrow.
QPixmap QtBrivoRenderer::PaintUCSMenuLabel(const QString& labelSource, const QString& tagSource, bool filledArrow,
                                           int width)
{
    QString label = labelSource.trimmed();
    QString tag = tagSource.trimmed();
    const QFont labelFace = labelFont(10, QFont::Normal);
    QFont tagFace = labelFace;
    tagFace.setBold(true);
    tagFace.setPixelSize(8);
    int arrowWidth = 9, arrowHeight = 6, boxWidth = 0, boxHeight = 0, tagWidth = 0, tagHeight = 0;

    QSize labelSize;
    const bool labelFits = labelShorten(labelFace, label, 64, 16,
                                        [&](const QSize& s) {
                                            // The arrow scales with the measured text: a height of
                                            // 13 gives an arrow 6 high and 9 wide. It has to be
                                            // set before the width test, which reserves room for
                                            // it and 12 pixels of padding.
                                            arrowHeight = s.height() / 2;
                                            arrowWidth = arrowHeight * 3 / 2;
                                            return s.width() < width - arrowWidth - 12;
                                        },
                                        labelSize);
    if (labelFits) {
        boxWidth = labelSize.width() + arrowWidth + 12;
        boxHeight = labelSize.height() + 4;
    }
    QSize tagSize;
    // A tag appears only beside a label that fits. If the tag itself cannot be shortened enough,
    // its size stays empty and it is left out.
    if (labelFits && boxWidth != 0 && boxHeight != 0 && !tag.isEmpty()) {
        if (labelShorten(tagFace, tag, 64, 16, [width](const QSize& s) { return s.width() < width - 8; }, tagSize)) {
            tagWidth = tagSize.width() + 8;
            tagHeight = tagSize.height() + 4;
        }
    }
    if (boxWidth != 0 && boxHeight != 0) {
        if (tagWidth != 0 && tagHeight != 0) {
            // The tag is stacked on the label: a label box of 51 x 17 and a tag box of 28 x 14
            // make 51 x 31, on a canvas of 64 x 32.
            boxWidth = std::max(boxWidth, tagWidth);
            boxHeight += tagHeight;
        }
    } else {
        boxWidth = arrowWidth + 8;
        boxHeight = arrowHeight + 8;
    }

    QPixmap pixmap = labelCanvas(labelPowerOfTwo(boxWidth), labelPowerOfTwo(boxHeight));
    if (pixmap.isNull())
        return pixmap;
    QPainter painter(&pixmap);
    labelHints(painter, labelFace);
    const QColor pen(163, 171, 181), brush(218, 223, 233), ink(64, 64, 64);
    painter.setPen(pen);
    painter.setBrush(brush);
    const QPointF centre = pixmap.rect().center();

    const bool hasLabel = !labelSize.isEmpty();
    QRectF labelRect(QPointF(0, 0), QSizeF(labelSize));
    QRect frame;
    if (!hasLabel) {
        frame = labelCentred(QSize(boxWidth, boxHeight), pixmap.rect().center());
    } else {
        // The label moves left to make room for the arrow and down by half the tag's height. The
        // frame then grows around it, mostly to the right, where the arrow goes.
        labelRect.moveCenter(QPointF(centre.x() - arrowWidth * 0.5 - 2, centre.y() + tagHeight * 0.5));
        frame = labelRect.toAlignedRect().adjusted(-4, -2, arrowWidth + 7, 1);
    }
    painter.drawRoundedRect(frame, 4.0, 4.0);

    QRect arrow(0, 0, arrowWidth, arrowHeight);
    // Without a label the arrow stays in the middle of the frame; with one it moves to 4 pixels
    // from the right edge.
    arrow.moveCenter(frame.center());
    if (hasLabel)
        arrow.moveRight(frame.right() - 4);
    arrow.translate(0, 2);
    const QPolygon triangle({arrow.topLeft(), arrow.topRight(), QPoint(arrow.center().x(), arrow.bottom())});
    // An unfilled arrow keeps the button's own brush, so only its outline shows.
    if (filledArrow)
        painter.setBrush(ink);
    painter.drawPolygon(triangle, Qt::OddEvenFill);

    if (hasLabel) {
        painter.setFont(labelFace);
        painter.setPen(ink);
        painter.drawText(labelRect, Qt::AlignCenter, label);
    }
    if (!tagSize.isEmpty()) {
        QRectF tagRect(QPointF(0, 0), QSizeF(tagSize));
        tagRect.moveCenter(QPointF(centre.x(), centre.y() - tagHeight * 0.5));
        // The tag's background has no outline, so the pen is switched off here and set again for
        // the text.
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(80, 80, 80));
        painter.drawRoundedRect(tagRect.toAlignedRect().adjusted(-4, -2, 3, 1), 3.0, 3.0);
        painter.setFont(tagFace);
        painter.setPen(brush);
        painter.drawText(tagRect, Qt::AlignCenter, tag);
    }
    return pixmap;
}

// --- Text images ---

DynamicIcon2D* QtBrivoRenderer::CreateTextLabel(const wchar_t* text, float pixelSize, int width, int height)
{
    return CreateDynamicIconFromPixmap(PaintTextLabel(labelText(text), pixelSize, width, height));
}

DynamicIcon2D* QtBrivoRenderer::CreateTooltip(const wchar_t* text)
{
    return CreateDynamicIconFromPixmap(PaintTooltip(labelText(text)));
}

DynamicIcon2D* QtBrivoRenderer::CreateTooltipHUD(const wchar_t* text)
{
    return CreateDynamicIconFromPixmap(PaintTooltipHUD(labelText(text)));
}

DynamicIcon2D* QtBrivoRenderer::CreateMessageHUD(const wchar_t* text)
{
    return CreateDynamicIconFromPixmap(PaintMessageHUD(labelText(text)));
}

DynamicIcon2D* QtBrivoRenderer::CreatePivotLabel(const wchar_t* text)
{
    return CreateDynamicIconFromPixmap(PaintPivotLabel(labelText(text)));
}

DynamicIcon2D* QtBrivoRenderer::CreateMiniWheelLabel(const wchar_t* text)
{
    return CreateDynamicIconFromPixmap(PaintMiniWheelLabel(labelText(text)));
}

DynamicIcon2D* QtBrivoRenderer::CreateUCSMenuLabel(const wchar_t* label, const wchar_t* tag, bool filledArrow,
                                                   int width)
{
    // The label gets nine tenths of the given width, in whole pixels: 100 becomes 90.
    return CreateDynamicIconFromPixmap(PaintUCSMenuLabel(labelText(label), labelText(tag), filledArrow, width * 9 / 10));
}

// --- Textures ---

NavigationTexture* QtBrivoRenderer::GenerateTextureFromImage(const QImage& image) const
{
    if (!device() || image.isNull())
        return nullptr;
    return new NavigationTexture(image);
}

NavigationTexture* QtBrivoRenderer::GenerateTextureFromImages(const QList<QImage>& images) const
{
    if (!device() || images.isEmpty())
        return nullptr;
    auto* texture = new NavigationTexture(QImage());
    for (const QImage& image : images)
        texture->AddLOD(image); // null images are skipped
    // With only null images no level was added, so the empty texture is deleted here instead of
    // being returned.
    if (texture->LODCount() == 0) {
        delete texture;
        return nullptr;
    }
    return texture;
}

NavigationTexture* QtBrivoRenderer::GenerateTextureFromPixmap(const QPixmap& pixmap) const
{
    return pixmap.isNull() ? nullptr : GenerateTextureFromImage(pixmap.toImage());
}

// Returns null when no texture can be made, be it for a null image or for want of a device.
DynamicIcon2D* QtBrivoRenderer::CreateDynamicIconFromImage(const QImage& image)
{
    NavigationTexture* texture = GenerateTextureFromImage(image);
    if (!texture)
        return nullptr;
    // Held while handed over: a refused texture goes at once.
    texture->AddRef();
    DynamicIcon2D* icon = CreateDynamicIcon(texture, false);
    texture->ReleaseRef();
    return icon;
}

DynamicIcon2D* QtBrivoRenderer::CreateDynamicIconFromPixmap(const QPixmap& pixmap)
{
    return pixmap.isNull() ? nullptr : CreateDynamicIconFromImage(pixmap.toImage());
}

QList<QImage> QtBrivoRenderer::ImagesOf(TextureID texture)
{
    // The application's own images come first; the built-in drawings are used only when it
    // supplies none. The list stays empty if neither has the picture.
    QList<QImage> images = AcquireImages(texture);
    // The wheels' pictures are drawn from their layouts, the cube's, the
    // sliders', the bar's and the shot controls' by our own code, where the
    // application has none of its own.
    // The wheels' captions are in the language of the renderer's texts.
    const auto words = [this](int stringId) {
        const char* key = GetStringKey(stringId);
        const QString text = QString::fromStdWString(LoadStringResource(stringId));
        // A text equal to its own key counts as no text, so the drawing code gets an empty string
        // instead of the key.
        return key && text == QLatin1String(key) ? QString() : text;
    };
    if (images.isEmpty() && IsTilloraImage(texture))
        images.append(DrawTilloraImage(texture, words));
    else if (images.isEmpty() && IsNavigationImage(texture))
        images.append(DrawNavigationImage(texture));
    return images;
}

NavigationTexture* QtBrivoRenderer::AcquireTexture(TextureID texture)
{
    const QList<QImage> images = ImagesOf(texture);
    if (images.isEmpty())
        return nullptr;
    // Several images become the detail levels of one texture, in list order.
    if (images.size() == 1)
        return GenerateTextureFromImage(images.front());
    return GenerateTextureFromImages(images);
}

// Only the first image is used, so hit-testing does not depend on the other detail levels.
PixelIcon2D* QtBrivoRenderer::CreateImageData(TextureID texture)
{
    const QList<QImage> images = ImagesOf(texture);
    if (images.isEmpty() || images.front().isNull())
        return nullptr;
    // 32-bit ARGB lies in memory as blue, green, red, alpha.
    // Its rows are packed: four bytes a pixel need no padding.
    const QImage image = images.front().convertToFormat(QImage::Format_ARGB32);
    // The converted image lives until the constructor has copied its pixels, so the icon holds no
    // pointer into it.
    return new PixelIcon2D(image.width(), image.height(), image.constBits(), 1);
}

QImage QtBrivoRenderer::GenerateImageFromDynamicIcon(const DynamicIcon2D* icon) const
{
    if (!icon)
        return QImage();
    // An icon without a stored image gives a null image, which GeneratePixmapFromDynamicIcon turns
    // into a null pixmap.
    const QImage image = LookupDynamicTexture(icon->GetId());
    return image.isNull() ? QImage() : image.convertToFormat(QImage::Format_ARGB32);
}

QPixmap QtBrivoRenderer::GeneratePixmapFromDynamicIcon(const DynamicIcon2D* icon) const
{
    if (!icon)
        return QPixmap(0, 0);
    return QPixmap::fromImage(GenerateImageFromDynamicIcon(icon));
}

} // namespace Gyrant
