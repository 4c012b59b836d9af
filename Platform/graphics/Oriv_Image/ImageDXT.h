#pragma once

#include <Oriv_Image/IImage.h>

#include <memory>

namespace kvon {

// Block-compressed (DXT) images. This layer makes none (ImageUtil::CreateImage
// refuses the compressed formats), so there is nothing to decompress; the call
// exists for code that checks for them and answers "no image".
class ImageDXT {
public:
    ImageDXT() = delete;

    // Always null here, with a log line: see the README.
    static std::unique_ptr<IImage> DecompressImage(const IImage& image);
};

} // namespace kvon
