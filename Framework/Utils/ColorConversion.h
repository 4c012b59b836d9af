#pragma once

// Colours between QColor, packed 32-bit values and the platform's four-byte
// colour. Packed ARGB: alpha in bits 24-31, then red, green, blue; packed
// RGBA: red in bits 24-31, then green, blue, alpha.

#include <Oriv_Platform/Math/Color.h>

#include <QColor>

#include <cstdint>

namespace kvon {

class ColorConversion {
public:
    static void ARGB2QColor(uint32_t argb, QColor& color);
    static void RGBA2QColor(uint32_t rgba, QColor& color);
    static void Color4B2QColor(const Color& in, QColor& color);
    // An invalid colour gives 0, or four zero bytes.
    static uint32_t QColor2ARGB(const QColor& color);
    static uint32_t QColor2RGBA(const QColor& color);
    static void QColor2Color4B(const QColor& color, Color& out);

private:
    ColorConversion() = default;
};

} // namespace kvon
