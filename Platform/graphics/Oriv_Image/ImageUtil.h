#pragma once

#include <Oriv_Image/IImage.h>

#include <QImage>

#include <cstdint>
#include <memory>

namespace kvon {

class ImageUtil {
public:
    ImageUtil() = delete;

    // A new image with every byte 0. mipLevels is the number of levels (0
    // counts as 1); fullMipChain asks for every level down to 1 x 1 instead.
    // Null for an empty size, a compressed or unknown format, or when the
    // memory cannot be had.
    static std::unique_ptr<IImage> CreateImage(std::uint32_t width, std::uint32_t height,
                                               IImage::Format format, std::uint32_t mipLevels = 1,
                                               bool fullMipChain = false);

    // A picture as an RGBA8 image of its size (converted where it has another
    // format); null for a null picture or when the memory cannot be had.
    static std::unique_ptr<IImage> CreateImageFromQImage(const QImage& picture);

    // The top-left width x height pixels of an RGBA8 image as an opaque
    // picture (alpha 255: a drawn frame's alpha is not coverage); null for
    // another format, a size larger than the image's or when the memory
    // cannot be had.
    static QImage CreateOpaqueQImage(const IImage& image, int width, int height);

    // The first mip level shrunk by whole factors (0 counts as 1): each pixel
    // is the mean of a factorX x factorY block (a partial block at the right
    // or bottom edge is averaged over the pixels it has). Colours are weighted
    // by alpha so transparent pixels do not darken edges. Same format, one
    // level; null for a compressed image.
    static std::unique_ptr<IImage> CreateDownscaledImage(const IImage& image, std::uint32_t factorX,
                                                         std::uint32_t factorY);

    // Paints `source` over `target` with its top-left pixel at (x, y) and
    // its alpha times `opacity` (0 to 1): straight-alpha "over" of four-byte
    // RGBA8 images; what lies outside the target is cut off. False (the
    // target unchanged) for another format.
    static bool BlendImage(IImage& target, const IImage& source, int x, int y, float opacity);

    // Sets the alpha of every pixel of the first level to 255 (a picture
    // shown on panels of any colour). False (unchanged) for a format other
    // than RGBA8 and BGRA8, whose fourth byte is the alpha.
    static bool ClearAlpha(IImage& image);

    // The first level scaled to width x height (RGBA8, one level), smoothly
    // with `smooth`; null for a format other than RGBA8 or BGRA8, an empty
    // size or when the memory cannot be had.
    static std::unique_ptr<IImage> CreateResizedImage(const IImage& image, std::uint32_t width, std::uint32_t height,
                                                      bool smooth);
};

} // namespace kvon
