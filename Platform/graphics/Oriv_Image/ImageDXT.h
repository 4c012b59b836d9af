#pragma once

#include <Oriv_Image/IImage.h>

#include <memory>

namespace kvon {

// Block-compressed (DXT1, DXT3, DXT5) images decoded to plain pixels.
class ImageDXT {
public:
    ImageDXT() = delete;

    // The first mip level as a new RGBA8 image of the same size; null, with a
    // log line, for an image that is not block-compressed, is empty, or whose
    // block rows are shorter than its width needs.
    static std::unique_ptr<IImage> DecompressImage(const IImage& image);
};

} // namespace kvon
