/*
 * Keeps its own copy of an image's pixels and looks up the colour under a point of the icon's box,
 * so the caller's buffer may go once the constructor returns.
 */
#include "PixelIcon2D.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Gyrant {

PixelIcon2D::PixelIcon2D(int32_t width, int32_t height, const uint8_t* pixels, int32_t byteOrder)
    : m_width(width), m_height(height), m_byteOrder(byteOrder)
{
    if (width > 0 && height > 0 && pixels) {
        // Widened before multiplying, so a large image does not overflow 32-bit arithmetic.
        const size_t bytes = size_t(width) * size_t(height) * 4;
        m_pixels = new uint8_t[bytes];
        std::memcpy(m_pixels, pixels, bytes);
    }
}

PixelIcon2D::~PixelIcon2D()
{
    delete[] m_pixels;
}

bool PixelIcon2D::GetColorAt(const Vector2& point, Vector3& colour) const
{
    if (!m_pixels)
        return false;
    const Box2& box = Box();
    const Vector2 min = box.Min();
    const double u = (point.x - min.x) / (2.0 * box.halfSize.x);
    const double v = (point.y - min.y) / (2.0 * box.halfSize.y);
    // Outside the box (or a box of no size: NaN) reads nothing.
    if (!(u >= 0.0 && u <= 1.0 && v >= 0.0 && v <= 1.0))
        return false;
    // The edge u = 1 (v = 0) belongs to the last column (row).
    const int64_t column = std::min<int64_t>(int64_t(std::floor(m_width * u)), m_width - 1);
    // Rows run down while v runs up: with height 10, v = 0.95 gives row 0, the top one.
    const int64_t row = std::min<int64_t>(int64_t(std::floor(m_height * (1.0 - v))), m_height - 1);
    const uint8_t* p = m_pixels + 4 * (size_t(column) + size_t(m_width) * size_t(row));
    // Alpha is the fourth byte in either order; colour stays unwritten when the result is false.
    if (p[3] == 0)
        return false;
    constexpr double scale = 0.00392156862745098;
    if (m_byteOrder == 1)
        colour = Vector3(p[2] * scale, p[1] * scale, p[0] * scale);
    else
        colour = Vector3(p[0] * scale, p[1] * scale, p[2] * scale);
    return true;
}

} // namespace Gyrant
