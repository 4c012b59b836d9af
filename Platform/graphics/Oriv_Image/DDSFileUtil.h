#pragma once

// DDS files (the container of block-compressed textures) as far as skies
// need them: whether a file holds a cube map, and the six faces of its
// first mip level as pictures. The faces may be BC1, BC2 or BC3 blocks
// (decoded with libsquish) or uncompressed 24- or 32-bit pixels described
// by channel masks, with the classic header or its DX10 extension.
//
// The bytes come from the caller (who read the file through its own
// checks); nothing here touches the disk. Any thread.

#include <QImage>

#include <array>
#include <string>

namespace kvon {

class DDSFileUtil {
public:
    DDSFileUtil() = delete;

    // The faces in the file's order: +x, -x, +y, -y, +z, -z (the file's
    // axes: y up, z forward, x right).
    using CubeFaces = std::array<QImage, 6>;

    // Whether the bytes start with a DDS header that marks a cube map.
    static bool IsCubeMap(const std::string& bytes);

    // The six faces of the cube map's first mip level, in Format_RGBA8888.
    // False, with the reason in `error` and the faces left null, for
    // anything but a complete cube map of a known pixel format whose data
    // is all there.
    static bool ReadCubeMap(const std::string& bytes, CubeFaces& faces, std::string* error = nullptr);

    // Faces larger than this (in pixels per side) are refused: a sky needs
    // no more, and a forged size must not ask for gigabytes.
    static constexpr int MaxFaceSize = 8192;
};

} // namespace kvon
