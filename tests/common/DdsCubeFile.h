#pragma once

// DDS cube maps written byte by byte for tests: six faces of one colour
// each, as BC1 or BC3 blocks or as 32-bit pixels, in the file's face order
// (+x, -x, +y, -y, +z, -z).

#include <QRgb>

#include <array>
#include <cstdint>
#include <string>

namespace oriv {
namespace test {

enum class DdsPixels { BC1, BC3, RGBA32 };

inline void ddsPut(std::string& bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(char((value >> (8 * i)) & 0xFF));
}

// The 5-6-5 form of a colour whose channels are 0 or 255 (exact in BC1).
inline uint16_t ddsRgb565(QRgb color)
{
    return uint16_t((qRed(color) >> 3) << 11 | (qGreen(color) >> 2) << 5 | (qBlue(color) >> 3));
}

inline std::string ddsCubeFile(DdsPixels pixels, uint32_t side, const std::array<QRgb, 6>& faces)
{
    std::string bytes = "DDS ";
    ddsPut(bytes, 124);
    ddsPut(bytes, 0x1 | 0x2 | 0x4 | 0x1000); // caps, height, width, pixel format
    ddsPut(bytes, side);
    ddsPut(bytes, side);
    ddsPut(bytes, 0); // pitch or linear size
    ddsPut(bytes, 0); // depth
    ddsPut(bytes, 1); // mip levels
    for (int i = 0; i < 11; ++i)
        ddsPut(bytes, 0);
    ddsPut(bytes, 32);
    if (pixels == DdsPixels::RGBA32) {
        ddsPut(bytes, 0x40 | 0x1);
        ddsPut(bytes, 0);
        ddsPut(bytes, 32);
        ddsPut(bytes, 0x000000FF);
        ddsPut(bytes, 0x0000FF00);
        ddsPut(bytes, 0x00FF0000);
        ddsPut(bytes, 0xFF000000);
    } else {
        ddsPut(bytes, 0x4);
        bytes += pixels == DdsPixels::BC1 ? "DXT1" : "DXT5";
        for (int i = 0; i < 5; ++i)
            ddsPut(bytes, 0);
    }
    ddsPut(bytes, 0x1000 | 0x8); // texture, complex
    ddsPut(bytes, 0x200 | 0xFC00); // a cube map with all six faces
    for (int i = 0; i < 3; ++i)
        ddsPut(bytes, 0);
    for (QRgb color : faces) {
        if (pixels == DdsPixels::RGBA32) {
            for (uint32_t i = 0; i < side * side; ++i)
                ddsPut(bytes, uint32_t(qRed(color)) | uint32_t(qGreen(color)) << 8 | uint32_t(qBlue(color)) << 16
                                  | 0xFF000000u);
            continue;
        }
        const uint32_t blocks = ((side + 3) / 4) * ((side + 3) / 4);
        for (uint32_t b = 0; b < blocks; ++b) {
            if (pixels == DdsPixels::BC3) {
                bytes.push_back(char(0xFF)); // both alphas opaque, every index 0
                bytes.push_back(char(0xFF));
                bytes.append(6, '\0');
            }
            // Both end colours the face's: every index gives it.
            const uint16_t c = ddsRgb565(color);
            ddsPut(bytes, uint32_t(c) | uint32_t(c) << 16);
            ddsPut(bytes, 0);
        }
    }
    return bytes;
}

// The faces' colours the tests use: east red, west green, up blue, down
// yellow, north magenta, south cyan.
inline std::array<QRgb, 6> ddsTestFaces()
{
    return {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 0), qRgb(255, 0, 255), qRgb(0, 255, 255)};
}

} // namespace test
} // namespace oriv
