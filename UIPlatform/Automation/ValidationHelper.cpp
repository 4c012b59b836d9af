#include <UIPlatform/Automation/ValidationHelper.h>

#include <Oriv_Image/Image.h>
#include <Oriv_Image/ImageUtil.h>

#include <QApplication>
#include <QDesktopWidget>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QScreen>

#include <cstring>

namespace kvon {

namespace {

// A rectangle of another image, viewed without copying.
class SubImage : public IImage {
public:
    SubImage(IImage& image, int64_t left, int64_t top, int64_t right, int64_t bottom)
        : m_image(image), m_left(left), m_top(top), m_right(right), m_bottom(bottom)
    {
    }
    std::uint32_t width() const override { return static_cast<std::uint32_t>(m_right - m_left); }
    std::uint32_t height() const override { return static_cast<std::uint32_t>(m_bottom - m_top); }
    Format format() const override { return m_image.format(); }
    std::uint32_t mipLevels() const override { return m_image.mipLevels(); }
    using IImage::lineData;
    std::uint8_t* lineData(std::uint32_t row, std::uint32_t mipLevel = 0) override
    {
        if (row >= height())
            return nullptr;
        std::uint8_t* line = m_image.lineData(static_cast<std::uint32_t>(row + m_top), mipLevel);
        return line ? line + m_left * m_image.bitsPerPixel() / 8 : nullptr;
    }
    std::size_t rowPitch(std::uint32_t mipLevel = 0) const override { return m_image.rowPitch(mipLevel); }

private:
    IImage& m_image;
    int64_t m_left;
    int64_t m_top;
    int64_t m_right;
    int64_t m_bottom;
};

} // namespace

namespace ui {

bool ValidationHelper::GrabImage(QImage& target, int x, int y, int width, int height, int cursorX, int cursorY,
                                 int action, int elementX, int elementY, int elementWidth, int elementHeight)
{
    QDesktopWidget* desktop = QApplication::desktop();
    if (!desktop)
        return false;
    const QRect r(x, y, width, height);
    if (!r.intersects(desktop->geometry()))
        return false;
    QPainter painter(&target);
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect s = screen->geometry().intersected(r);
        if (!s.isValid())
            continue;
        const QPixmap grabbed = screen->grabWindow(desktop->winId(), s.left(), s.top(), s.width(), s.height());
        painter.drawImage(s.topLeft() - r.topLeft(), grabbed.toImage());
    }
    if (action >= 2 && action <= 32)
        AddCursor(&painter, cursorX - r.x(), cursorY - r.y(), action, elementX - r.x(), elementY - r.y(), elementWidth,
                  elementHeight, 32);
    return true;
}

void ValidationHelper::AddCursor(QPainter* painter, int cursorX, int cursorY, int action, int elementX, int elementY,
                                 int elementWidth, int elementHeight, int size)
{
    const double s = size / 64.0;
    QPen pen(Qt::darkRed, static_cast<int>(4 * s));
    QString letter;
    switch (action) {
    case 2: pen.setColor(Qt::red); letter = QStringLiteral("L"); break;
    case 4: pen.setColor(Qt::green); letter = QStringLiteral("R"); break;
    case 8: pen.setColor(Qt::yellow); letter = QStringLiteral("H"); break;
    case 16: pen.setColor(Qt::darkRed); letter = QStringLiteral("DL"); break;
    case 32: pen.setColor(Qt::darkGreen); letter = QStringLiteral("DR"); break;
    default: break;
    }
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    const int l = size / 6;
    if (elementWidth <= 0 || elementHeight <= 0) {
        painter->drawEllipse(QRect(cursorX - l, cursorY - l, 2 * l, 2 * l));
    } else {
        const int o = static_cast<int>(0.5 * l);
        painter->drawRoundedRect(QRect(elementX - o, elementY - o, elementWidth + 2 * o, elementHeight + 2 * o), l, l,
                                 Qt::AbsoluteSize);
    }
    if (!letter.isEmpty()) {
        QFont font = painter->font();
        font.setPixelSize(static_cast<int>(24 * s));
        font.setWeight(75);
        painter->setFont(font);
        QRect box = painter->boundingRect(QRect(0, 0, static_cast<int>(128 * s), static_cast<int>(32 * s)),
                                          Qt::AlignCenter, letter);
        box.moveCenter(QPoint(cursorX + size / 2, cursorY + size / 4));
        painter->drawText(box, Qt::AlignCenter, letter);
    }
    painter->setPen(QPen(Qt::black, 1));
    painter->setBrush(Qt::white);
    const double m = static_cast<int>(cursorX - 30 * s);
    const double n = static_cast<int>(cursorY - 21 * s);
    QPolygonF arrow;
    arrow << QPointF(m + 30 * s, n + 21 * s) << QPointF(m + 48 * s, n + 41 * s) << QPointF(m + 41 * s, n + 41 * s) << QPointF(m + 47 * s, n + 56 * s) << QPointF(m + 43 * s, n + 58 * s) << QPointF(m + 36 * s, n + 43 * s) << QPointF(m + 30 * s, n + 49 * s) << QPointF(m + 30 * s, n + 21 * s);
    painter->drawPolygon(arrow, Qt::OddEvenFill);
}

std::unique_ptr<IImage> ValidationHelper::GetScreenshotWithUI(int x, int y, int width, int height, int cursorX,
                                                              int cursorY, int action, int elementX, int elementY,
                                                              int elementWidth, int elementHeight)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    QImage image(width, height, QImage::Format_ARGB32);
    if (image.isNull())
        return nullptr;
    image.fill(Qt::transparent);
    if (!GrabImage(image, x, y, width, height, cursorX, cursorY, action, elementX, elementY, elementWidth,
                   elementHeight))
        return nullptr;
    std::unique_ptr<IImage> result = ImageUtil::CreateImage(static_cast<std::uint32_t>(width),
                                                            static_cast<std::uint32_t>(height), IImage::BGRA8, 1, false);
    if (!result)
        return nullptr;
    for (int row = 0; row < height; ++row) {
        auto* line = reinterpret_cast<quint32*>(result->lineData(static_cast<std::uint32_t>(row), 0));
        const auto* source = reinterpret_cast<const QRgb*>(image.constScanLine(row));
        for (int col = 0; col < width; ++col)
            line[col] = source[col];
    }
    return result;
}

bool ValidationHelper::CreateScreenshotWithUI(const QString& path, int x, int y, int width, int height, int cursorX,
                                              int cursorY, int action, int elementX, int elementY, int elementWidth,
                                              int elementHeight)
{
    if (width <= 0 || height <= 0)
        return false;
    QImage image(width, height, QImage::Format_ARGB32);
    if (image.isNull())
        return false;
    image.fill(Qt::transparent);
    if (!GrabImage(image, x, y, width, height, cursorX, cursorY, action, elementX, elementY, elementWidth,
                   elementHeight))
        return false;
    return image.save(path);
}

std::shared_ptr<IImage> ValidationHelper::GetImageTile(IImage& image, int columns, int rows, int column, int row)
{
    // A client's grid: no parts, or a tile outside it, would divide by zero or
    // read beyond the image.
    if (columns < 1 || rows < 1 || column < 0 || column >= columns || row < 0 || row >= rows)
        return nullptr;
    const int64_t tileWidth = static_cast<int64_t>(image.width()) / columns;
    const int64_t tileHeight = static_cast<int64_t>(image.height()) / rows;
    const int64_t left = column * tileWidth;
    const int64_t top = row * tileHeight;
    const int64_t right = column == columns - 1 ? image.width() : left + tileWidth;
    const int64_t bottom = row == rows - 1 ? image.height() : top + tileHeight;
    SubImage view(image, left, top, right, bottom);
    return std::shared_ptr<IImage>(Image::CreateFrom(view));
}

} // namespace ui
} // namespace kvon
