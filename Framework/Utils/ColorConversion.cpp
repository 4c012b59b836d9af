/*
 * Moves the four channels between layouts by shifting and masking whole bytes. Packed values have
 * no invalid state, so only the conversions from QColor test for one.
 */
#include "ColorConversion.h"

namespace kvon {

void ColorConversion::ARGB2QColor(uint32_t argb, QColor& color)
{
    // 0x80FF4000 gives red 255, green 64, blue 0 and alpha 128.
    color = QColor(int((argb >> 16) & 0xFF), int((argb >> 8) & 0xFF), int(argb & 0xFF), int(argb >> 24));
}

void ColorConversion::RGBA2QColor(uint32_t rgba, QColor& color)
{
    color = QColor(int(rgba >> 24), int((rgba >> 16) & 0xFF), int((rgba >> 8) & 0xFF), int(rgba & 0xFF));
}

void ColorConversion::Color4B2QColor(const Color& in, QColor& color)
{
    color = QColor(in.r, in.g, in.b, in.a);
}

uint32_t ColorConversion::QColor2ARGB(const QColor& color)
{
    // An invalid QColor still reports alpha 255, so without this test it would become opaque
    // black.
    if (!color.isValid())
        return 0;
    // The casts come before the shifts because 255 << 24 does not fit a signed int.
    return uint32_t(color.alpha()) << 24 | uint32_t(color.red()) << 16 | uint32_t(color.green()) << 8
           | uint32_t(color.blue());
}

uint32_t ColorConversion::QColor2RGBA(const QColor& color)
{
    if (!color.isValid())
        return 0;
    return uint32_t(color.red()) << 24 | uint32_t(color.green()) << 16 | uint32_t(color.blue()) << 8
           | uint32_t(color.alpha());
}

void ColorConversion::QColor2Color4B(const QColor& color, Color& out)
{
    if (!color.isValid()) {
        out = Color();
        return;
    }
    out = Color(uint8_t(color.red()), uint8_t(color.green()), uint8_t(color.blue()), uint8_t(color.alpha()));
}

} // namespace kvon
