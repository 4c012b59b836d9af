/*
 * Places a watermark picture on a canvas and paints it. The constructor converts the layout's
 * image to a QImage once. Place turns the layout's fractions into a pixel rectangle, and both
 * onGizmoUpdate, for the node's size and position, and paint, for the drawing, go through it, so a
 * change there affects both.
 */
#include "WatermarkGizmo.h"

#include <Framework/Widgets/BrivoView.h>

#include <Oriv_Image/IImage.h>
#include <Oriv_Visualization/ICanvas.h>

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace kvon {

namespace {

// A fraction of a canvas side in whole pixels: the product in single
// precision, truncated, kept in a range where the sums below cannot overflow.
int watermarkGizmoPixels(int side, float fraction)
{
    const float pixels = float(side) * fraction;
    // Converting NaN or infinity to int is undefined, so both become 0.
    if (!std::isfinite(pixels))
        return 0;
    constexpr float limit = float(1 << 28);
    return int(std::max(-limit, std::min(limit, pixels)));
}

// Takes 64 bits because a side multiplied by an image dimension can exceed an int before the
// division.
int watermarkGizmoClamp(int64_t value)
{
    constexpr int64_t limit = int64_t(1) << 28;
    return int(std::max(-limit, std::min(limit, value)));
}

} // namespace

WatermarkGizmo::WatermarkGizmo(BrivoView* view, const Layout& layout)
    : m_view(view), m_layout(layout), m_picture(WatermarkToQImage(layout.image.get()))
{
    // Gives the node its size and position right away; the arguments are not used.
    onGizmoUpdate(0.0f, 0.0f, 0.0);
}

WatermarkGizmo::~WatermarkGizmo() = default;

QRect WatermarkGizmo::Place(int width, int height, int imageWidth, int imageHeight, const Layout& layout)
{
    if (width <= 0 || height <= 0)
        return QRect();
    const int x0 = watermarkGizmoPixels(width, layout.position.x);
    const int y0 = watermarkGizmoPixels(height, layout.position.y);
    int w = watermarkGizmoPixels(width, layout.size.x);
    int h = watermarkGizmoPixels(height, layout.size.y);
    // Mode 0 derives the height from the width, mode 1 the width from the height, and other modes
    // keep both fractions, which may stretch the picture. A 200 x 100 image with w = 480 gets h =
    // 240.
    if (layout.sizeMode == 0)
        h = imageWidth > 0 ? watermarkGizmoClamp(int64_t(w) * imageHeight / imageWidth) : 0;
    else if (layout.sizeMode == 1)
        w = imageHeight > 0 ? watermarkGizmoClamp(int64_t(imageWidth) * h / imageHeight) : 0;

    int left = 0;
    int top = 0;
    // Anchors count row by row from 0 at the top left to 8 at the bottom right: the remainder
    // picks the column, the quotient the row. On a 1920 x 1080 canvas with x0 = 240, y0 = 135 and
    // a 480 x 240 mark, anchor 8 gives left 1200 and top 705. An anchor out of range leaves the
    // mark at 0, 0.
    if (layout.anchor >= 0 && layout.anchor <= 8) {
        switch (layout.anchor % 3) {
        case 0: left = x0; break;
        case 1: left = x0 + (width - w) / 2; break;
        default: left = width - x0 - w; break;
        }
        switch (layout.anchor / 3) {
        case 0: top = y0; break;
        case 1: top = y0 + (height - h) / 2; break;
        default: top = height - y0 - h; break;
        }
    }
    const int right = left + w;
    const int bottom = top + h;
    // A negative size extends to the left or upwards: left 100 with w -40 becomes left 60, width
    // 40.
    return QRect(QPoint(std::min(left, right), std::min(top, bottom)),
                 QSize(std::abs(right - left), std::abs(bottom - top)));
}

bool WatermarkGizmo::onGizmoUpdate(float, float, double)
{
    // Without a view or canvas the size is 0 x 0, Place returns an empty rectangle and the node
    // shrinks to nothing.
    const ICanvas* canvas = m_view ? m_view->canvas() : nullptr;
    const int width = canvas ? canvas->width() : 0;
    const int height = canvas ? canvas->height() : 0;
    const QRect rect = Place(width, height, m_picture.width(), m_picture.height(), m_layout);
    SetSize(float(rect.width()), float(rect.height()), 1.0f);
    SetPosition(Vec3f(float(rect.left()), float(rect.top()), 0.0f));
    return true;
}

bool WatermarkGizmo::IsGUI() const
{
    return false;
}

void WatermarkGizmo::paint(QPainter& painter, int width, int height) const
{
    if (m_picture.isNull())
        return;
    // Uses the size passed in, not the canvas's, so the mark keeps its relative place on a target
    // of another size.
    const QRect rect = Place(width, height, m_picture.width(), m_picture.height(), m_layout);
    if (rect.isEmpty())
        return;
    // A layout opacity of 0.8 on a node at 0.5 paints at 0.4. The painter still has this opacity
    // and the render hint on return.
    painter.setOpacity(std::max(0.0, std::min(1.0, m_layout.opacity * double(m_nodeOpacity))));
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect, m_picture);
}

QImage WatermarkToQImage(const IImage* image)
{
    if (!image || image->width() == 0 || image->height() == 0)
        return QImage();
    QImage::Format format = QImage::Format_Invalid;
    // Format_ARGB32 is a native 32-bit value, which lies in memory as B, G, R, A on little-endian
    // machines and so matches BGRA8.
    switch (image->format()) {
    case IImage::RGBA8: format = QImage::Format_RGBA8888; break;
    case IImage::BGRA8: format = QImage::Format_ARGB32; break;
    case IImage::Grey8: format = QImage::Format_Grayscale8; break;
    default: return QImage();
    }
    QImage out(int(image->width()), int(image->height()), format);
    if (out.isNull())
        return QImage();
    const size_t rowBytes = size_t(image->width()) * (image->format() == IImage::Grey8 ? 1 : 4);
    for (uint32_t row = 0; row < image->height(); ++row) {
        const uint8_t* line = image->lineData(row);
        if (!line)
            return QImage();
        // Copied row by row because QImage pads its lines to 4 bytes: a grey row 5 pixels wide
        // fills 5 of 8 bytes. The result owns its pixels and does not depend on the source image.
        std::memcpy(out.scanLine(int(row)), line, rowBytes);
    }
    return out;
}

} // namespace kvon
