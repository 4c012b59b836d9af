#pragma once

#include <cstddef>
#include <cstdint>

namespace kvon {

// An image in memory: one or more mip levels of rows of pixels. Uncompressed
// pixels are whole bytes; rows of a level follow one another, rowPitch apart.
// A row of a block-compressed level is a row of 4 x 4 pixel blocks (8 bytes
// a block for DXT1, 16 for DXT3 and DXT5), so a level has (height + 3) / 4 rows.
class IImage {
public:
    enum Format : int {
        RGBA8 = 0, // four bytes per pixel: R, G, B, A
        BGRA8 = 1, // four bytes per pixel: B, G, R, A (the QImage ARGB32 word, little-endian)
        DXT1 = 2,  // BC1 blocks: two 5:6:5 colours, 2-bit indexes, 1-bit alpha
        DXT5 = 3,  // BC3 blocks: interpolated alpha, then a BC1 colour block
        DXT3 = 4,  // BC2 blocks: 4-bit explicit alpha, then a BC1 colour block
        Grey8 = 6, // one byte per pixel
    };

    virtual ~IImage();

    // Size of the first mip level, in pixels.
    virtual std::uint32_t width() const = 0;
    virtual std::uint32_t height() const = 0;
    virtual Format format() const = 0;
    virtual std::uint32_t mipLevels() const = 0;

    // The first byte of a row of a mip level; null outside the image.
    virtual std::uint8_t* lineData(std::uint32_t row, std::uint32_t mipLevel = 0) = 0;
    virtual const std::uint8_t* lineData(std::uint32_t row, std::uint32_t mipLevel = 0) const;

    // Bytes of the first mip level's pixels (rowPitch x rows).
    virtual std::size_t sizeInBytes() const;
    // Bytes from one row to the next in a mip level.
    virtual std::size_t rowPitch(std::uint32_t mipLevel = 0) const = 0;

    std::uint32_t bitsPerPixel() const { return BitsPerPixel(format()); }

    // Bits per pixel of a format; 0 for a value that is no format.
    static std::uint32_t BitsPerPixel(Format format);
    static bool IsCompressed(Format format) { return format == DXT1 || format == DXT3 || format == DXT5; }
};

} // namespace kvon
