#pragma once

// A copy of an image's pixels laid over an icon box, for hit-testing shaped
// controls (which colour lies under the pointer); never drawn.

#include <GyrantUI/GyrantOriv/Core/Icon2D.h>

#include <cstdint>

namespace Gyrant {

class PixelIcon2D : public Icon2D {
public:
    // Byte order 1: blue, green, red, alpha; any other: red, green, blue,
    // alpha. The pixels are copied only for a non-empty size and a pointer.
    PixelIcon2D(int32_t width, int32_t height, const uint8_t* pixels, int32_t byteOrder);
    ~PixelIcon2D() override;
    PixelIcon2D(const PixelIcon2D&) = delete;
    PixelIcon2D& operator=(const PixelIcon2D&) = delete;

    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    const uint8_t* Pixels() const { return m_pixels; }
    int32_t ByteOrder() const { return m_byteOrder; }

    // The colour (0 to 1) under a point of the box: column floor(width * u),
    // row floor(height * (1 - v)) (rows run down from the image's top), u
    // and v from 0 to 1 across the box; a point on the right or top edge
    // reads the last column or row. False outside the box, without pixels,
    // or on a fully transparent pixel.
    bool GetColorAt(const Vector2& point, Vector3& colour) const;

private:
    int32_t m_width;
    int32_t m_height;
    uint8_t* m_pixels = nullptr;
    int32_t m_byteOrder;
};

} // namespace Gyrant
