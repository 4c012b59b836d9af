/*
 * Turns the bytes of a DDS cube map into six pictures. The header fields, read at fixed offsets,
 * are checked first and then boiled down to one layout: either a block format or a pixel size with
 * channel masks. That layout decides how many bytes a face takes with its mip levels, hence where
 * each face starts, and how its first level is decoded. The total is compared with the input's
 * length before decoding begins, because the decoding steps check no bounds themselves.
 */
#include <Oriv_Image/DDSFileUtil.h>

#include <Oriv_Image/ImageBlocks.h>

#include <algorithm>
#include <cstdint>

namespace kvon {

namespace {

constexpr uint32_t kDdsHeaderEnd = 128; // magic and header
constexpr uint32_t kDdsDx10End = kDdsHeaderEnd + 20;
constexpr uint32_t kDdsCubeMap = 0x200;
constexpr uint32_t kDdsAllFaces = 0xFC00; // DDSCAPS2_CUBEMAP_POSITIVEX .. NEGATIVEZ
constexpr uint32_t kDdsFourCC = 0x4;
constexpr uint32_t kDdsRgb = 0x40;
constexpr uint32_t kDdsAlphaPixels = 0x1;
constexpr uint32_t kDdsMiscCube = 0x4;

// Built from single bytes, so neither the machine's byte order nor the alignment of offset
// matters. The caller makes sure that offset + 4 lies within the string.
uint32_t ddsWord(const std::string& bytes, size_t offset)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + offset);
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Packs the characters in the order ddsWord reads them: 'D', 'X', 'T', '1' gives 0x31545844, which
// compares directly with the header word.
constexpr uint32_t ddsFourCC(char a, char b, char c, char d)
{
    return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 | uint32_t(uint8_t(d)) << 24;
}

// How the pixels of a face are stored.
struct DdsLayout {
    int blockFormat = 0;  // ImageBlocks::BC1 to ImageBlocks::BC3, or 0 for masked pixels
    int bytesPerPixel = 0; // masked pixels: 3 or 4
    uint32_t masks[4] = {0, 0, 0, 0}; // red, green, blue, alpha
};

bool ddsFail(std::string* error, const char* why)
{
    if (error)
        *error = why;
    return false;
}

// The size of one mip level of the layout, in bytes.
uint64_t ddsLevelBytes(const DdsLayout& layout, uint64_t side)
{
    if (layout.blockFormat) {
        // A partly used 4 x 4 block is stored whole: a BC1 side of 1 or 4 takes 8 bytes, a side of
        // 5 takes 2 x 2 blocks, 32 bytes.
        const uint64_t blocks = (side + 3) / 4;
        return blocks * blocks * (layout.blockFormat == ImageBlocks::BC1 ? 8 : 16);
    }
    return side * side * uint64_t(layout.bytesPerPixel);
}

// One channel of a masked pixel, scaled to 8 bits; `fallback` without a mask.
uint8_t ddsChannel(uint32_t pixel, uint32_t mask, uint8_t fallback)
{
    // An empty mask must leave here, since the shift loop below ends only at a set bit.
    if (mask == 0)
        return fallback;
    int shift = 0;
    while (!(mask & (1u << shift)))
        ++shift;
    const uint32_t max = mask >> shift;
    // The mask's own maximum maps to 255: 512 under the ten-bit mask 0x3FF00000 gives 512 * 255 /
    // 1023 = 127. The product is 64-bit because masks wider than 24 bits could overflow 32.
    return uint8_t(uint64_t((pixel & mask) >> shift) * 255u / max);
}

// A null image with `error` set when the face cannot be decoded.
QImage ddsDecodeFace(const DdsLayout& layout, const unsigned char* data, int side, std::string* error)
{
    QImage face(side, side, QImage::Format_RGBA8888);
    if (face.isNull()) {
        ddsFail(error, "there is not enough memory for the faces");
        return face;
    }
    if (layout.blockFormat) {
        // Asked first so that a missing library gets its own message instead of looking like bad
        // blocks.
        if (!ImageBlocks::Available()) {
            ddsFail(error, "the block decoder (libsquish) is not available");
            return QImage();
        }
        if (!ImageBlocks::Decompress(face.bits(), side, side, int(face.bytesPerLine()), data, layout.blockFormat)) {
            ddsFail(error, "a face's blocks cannot be decoded");
            return QImage();
        }
        return face;
    }
    for (int y = 0; y < side; ++y) {
        unsigned char* out = face.scanLine(y);
        for (int x = 0; x < side; ++x) {
            // Rows are packed without padding: at side 4 and 3 bytes per pixel, x = 1 in row 2
            // starts at byte (2 * 4 + 1) * 3 = 27.
            const unsigned char* in = data + (size_t(y) * side + x) * layout.bytesPerPixel;
            uint32_t pixel = uint32_t(in[0]) | uint32_t(in[1]) << 8 | uint32_t(in[2]) << 16;
            if (layout.bytesPerPixel == 4)
                pixel |= uint32_t(in[3]) << 24;
            out[4 * x + 0] = ddsChannel(pixel, layout.masks[0], 0);
            out[4 * x + 1] = ddsChannel(pixel, layout.masks[1], 0);
            out[4 * x + 2] = ddsChannel(pixel, layout.masks[2], 0);
            out[4 * x + 3] = ddsChannel(pixel, layout.masks[3], 255);
        }
    }
    return face;
}

// The layout of a DX10 extension's format; false for one not read here.
bool ddsDx10Layout(uint32_t format, DdsLayout& layout)
{
    switch (format) {
    case 71: // BC1_UNORM
    case 72: // BC1_UNORM_SRGB
        layout.blockFormat = ImageBlocks::BC1;
        return true;
    case 74: // BC2
    case 75:
        layout.blockFormat = ImageBlocks::BC2;
        return true;
    case 77: // BC3
    case 78:
        layout.blockFormat = ImageBlocks::BC3;
        return true;
    case 28: // R8G8B8A8_UNORM
    case 29:
    case 87: // B8G8R8A8_UNORM
    case 91: {
        // Only 28, 29, 87 and 91 get here, so one comparison splits the two byte orders. The masks
        // apply to a little-endian word, whose lowest byte comes first in the file.
        const bool bgra = format >= 87;
        layout.bytesPerPixel = 4;
        layout.masks[0] = bgra ? 0x00FF0000u : 0x000000FFu;
        layout.masks[1] = 0x0000FF00u;
        layout.masks[2] = bgra ? 0x000000FFu : 0x00FF0000u;
        layout.masks[3] = 0xFF000000u;
        return true;
    }
    default:
        return false;
    }
}

} // namespace

bool DDSFileUtil::IsCubeMap(const std::string& bytes)
{
    // The size test comes first because ddsWord does not check. ReadCubeMap tests more and can
    // still refuse a file accepted here.
    return bytes.size() >= kDdsHeaderEnd && bytes.compare(0, 4, "DDS ") == 0
           && (ddsWord(bytes, 112) & kDdsCubeMap) != 0;
}

bool DDSFileUtil::ReadCubeMap(const std::string& bytes, CubeFaces& faces, std::string* error)
{
    // Cleared at once so that a failure below leaves null faces even in an array the caller has
    // used before.
    faces = CubeFaces();
    if (bytes.size() < kDdsHeaderEnd || bytes.compare(0, 4, "DDS ") != 0 || ddsWord(bytes, 4) != 124)
        return ddsFail(error, "not a DDS file");
    const uint32_t height = ddsWord(bytes, 12);
    const uint32_t width = ddsWord(bytes, 16);
    const uint32_t mipLevels = std::max<uint32_t>(1, ddsWord(bytes, 28));
    const uint32_t pixelFlags = ddsWord(bytes, 80);
    const uint32_t fourCC = ddsWord(bytes, 84);
    const uint32_t caps2 = ddsWord(bytes, 112);
    if (!(caps2 & kDdsCubeMap))
        return ddsFail(error, "not a cube map");
    if ((caps2 & kDdsAllFaces) != kDdsAllFaces)
        return ddsFail(error, "the cube map lacks some of its six faces");
    if (width == 0 || width != height || width > uint32_t(MaxFaceSize))
        return ddsFail(error, "the faces are not squares of a usable size");
    if (mipLevels > 32)
        return ddsFail(error, "the mip level count is not possible");

    DdsLayout layout;
    uint64_t offset = kDdsHeaderEnd;
    if ((pixelFlags & kDdsFourCC) && fourCC == ddsFourCC('D', 'X', '1', '0')) {
        if (bytes.size() < kDdsDx10End)
            return ddsFail(error, "the file ends inside its header");
        const uint32_t arraySize = ddsWord(bytes, 140);
        if (!(ddsWord(bytes, 136) & kDdsMiscCube) || arraySize > 1)
            return ddsFail(error, "not a single cube map");
        if (!ddsDx10Layout(ddsWord(bytes, 128), layout))
            return ddsFail(error, "the pixel format is not one that can be read (BC1 to BC3, 8-bit RGBA)");
        offset = kDdsDx10End;
    } else if (pixelFlags & kDdsFourCC) {
        // DXT2 and DXT4 share the block layouts of DXT3 and DXT5.
        if (fourCC == ddsFourCC('D', 'X', 'T', '1'))
            layout.blockFormat = ImageBlocks::BC1;
        else if (fourCC == ddsFourCC('D', 'X', 'T', '2') || fourCC == ddsFourCC('D', 'X', 'T', '3'))
            layout.blockFormat = ImageBlocks::BC2;
        else if (fourCC == ddsFourCC('D', 'X', 'T', '4') || fourCC == ddsFourCC('D', 'X', 'T', '5'))
            layout.blockFormat = ImageBlocks::BC3;
        else
            return ddsFail(error, "the pixel format is not one that can be read (BC1 to BC3, 8-bit RGBA)");
    } else if (pixelFlags & kDdsRgb) {
        const uint32_t bits = ddsWord(bytes, 88);
        if (bits != 24 && bits != 32)
            return ddsFail(error, "the pixel format is not one that can be read (BC1 to BC3, 8-bit RGBA)");
        layout.bytesPerPixel = int(bits / 8);
        for (int channel = 0; channel < 3; ++channel)
            layout.masks[channel] = ddsWord(bytes, size_t(92 + 4 * channel));
        if (pixelFlags & kDdsAlphaPixels)
            layout.masks[3] = ddsWord(bytes, 104);
        // A 24-bit pixel has no top byte, so mask bits there could never match. An alpha mask of
        // 0xFF000000 becomes 0 here and gives opaque pixels instead of alpha 0.
        if (bits == 24)
            for (uint32_t& mask : layout.masks)
                mask &= 0x00FFFFFFu;
    } else {
        return ddsFail(error, "the pixel format is not one that can be read (BC1 to BC3, 8-bit RGBA)");
    }

    // Each face holds all its mip levels before the next face begins.
    uint64_t faceBytes = 0;
    // The side halves down to 1 and stays there: a BC1 face of side 4 with 3 levels takes 8 + 8 +
    // 8 = 24 bytes, so the third face starts 48 bytes after the first.
    for (uint32_t level = 0, side = width; level < mipLevels; ++level, side = std::max<uint32_t>(1, side / 2))
        faceBytes += ddsLevelBytes(layout, side);
    if (offset + 6 * faceBytes > bytes.size())
        return ddsFail(error, "the file ends before the data of its six faces");

    // Filled aside and moved over only once all six are decoded, so a failure on a later face
    // never hands out a partial set.
    CubeFaces decoded;
    for (int face = 0; face < 6; ++face) {
        const auto* data = reinterpret_cast<const unsigned char*>(bytes.data() + offset + uint64_t(face) * faceBytes);
        decoded[size_t(face)] = ddsDecodeFace(layout, data, int(width), error);
        if (decoded[size_t(face)].isNull())
            return false;
    }
    faces = std::move(decoded);
    return true;
}

} // namespace kvon
