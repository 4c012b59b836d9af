#pragma once

// The platform colour: four bytes, red, green, blue, alpha, in that order in
// memory. The default colour has all four bytes 0 (transparent black), which
// several callers read as "no colour set".

#include <Oriv_Platform/Math/Vec.h>

#include <cmath>
#include <cstdint>

namespace kvon {

struct Color {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    constexpr Color() = default;
    constexpr Color(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha = 255)
        : r(red), g(green), b(blue), a(alpha)
    {
    }

    // Channels from 0 to 1 become bytes as channel * 255 + 0.5, truncated.
    // Values outside 0..1 are clamped and NaN counts as 0, so no input can
    // wrap around a byte.
    static Color fromFloats(float red, float green, float blue, float alpha = 1.0f)
    {
        return Color(toByte(red), toByte(green), toByte(blue), toByte(alpha));
    }
    static Color fromFloats(const Vec<4, float>& rgba)
    {
        return fromFloats(rgba.x, rgba.y, rgba.z, rgba.w);
    }
    // Channels as byte / 255.
    constexpr Vec<4, float> toFloats() const
    {
        return Vec<4, float>(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
    }

    // As one 32-bit value with red in the lowest byte, then green, blue and
    // alpha: the value the four bytes make in memory on a little-endian
    // machine. 0xFF0000FF is opaque red.
    static constexpr Color fromPacked(uint32_t v)
    {
        return Color(uint8_t(v & 0xFF), uint8_t((v >> 8) & 0xFF), uint8_t((v >> 16) & 0xFF),
                     uint8_t(v >> 24));
    }
    constexpr uint32_t packed() const
    {
        return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24;
    }

    friend constexpr bool operator==(const Color& x, const Color& y)
    {
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    }
    friend constexpr bool operator!=(const Color& x, const Color& y) { return !(x == y); }

private:
    static uint8_t toByte(float v)
    {
        if (!(v > 0.0f)) // also NaN
            return 0;
        if (v >= 1.0f)
            return 255;
        return static_cast<uint8_t>(v * 255.0f + 0.5f);
    }
};

static_assert(sizeof(Color) == 4, "Color is four bytes");

} // namespace kvon
