/*
 * Decodes a block-compressed image in three steps: work out the packed block size from width and
 * height, copy the block rows without their padding, and pass them to the block decoder, which
 * writes straight into a new RGBA8 image. A failure at any step returns null and frees what was
 * allocated.
 */
#include <Oriv_Image/ImageDXT.h>

#include <Oriv_Image/ImageBlocks.h>
#include <Oriv_Image/ImageUtil.h>
#include <Oriv_Platform/Log.h>

#include <cstring>
#include <new>
#include <vector>

namespace kvon {

namespace {

// 0 is none of the block formats, so it can stand for an image that is not compressed.
int imageDxtBlockFormat(IImage::Format format)
{
    switch (format) {
    case IImage::DXT1:
        return ImageBlocks::BC1;
    case IImage::DXT3:
        return ImageBlocks::BC2;
    case IImage::DXT5:
        return ImageBlocks::BC3;
    default:
        return 0;
    }
}

} // namespace

std::unique_ptr<IImage> ImageDXT::DecompressImage(const IImage& image)
{
    const int flags = imageDxtBlockFormat(image.format());
    if (!flags) {
        KVON_LOG(Log::Warning, "Not a block-compressed image (image format " << int(image.format()) << ")");
        return nullptr;
    }
    const std::uint32_t width = image.width();
    const std::uint32_t height = image.height();
    if (width == 0 || height == 0)
        return nullptr;
    const std::size_t blockBytes = image.format() == IImage::DXT1 ? 8 : 16;
    // Partial blocks count whole: 10 x 6 pixels of DXT1 take 3 blocks a row, 24 bytes, in 2 rows.
    const std::size_t rowBytes = (std::size_t(width) + 3) / 4 * blockBytes;
    const std::size_t rows = (std::size_t(height) + 3) / 4;
    // Without this test the copy below would read past the end of a row.
    if (image.rowPitch(0) < rowBytes) {
        KVON_LOG(Log::Warning, "The blocks of a compressed image are shorter than its width (" << width << " pixels)");
        return nullptr;
    }
    std::unique_ptr<IImage> result = ImageUtil::CreateImage(width, height, IImage::RGBA8);
    if (!result)
        return nullptr;
    // The decoder wants the blocks packed; the image may pad its rows.
    std::vector<std::uint8_t> blocks;
    try {
        blocks.resize(rowBytes * rows);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    for (std::size_t row = 0; row < rows; ++row) {
        // The row number counts rows of blocks here, not rows of pixels.
        const std::uint8_t* from = image.lineData(std::uint32_t(row), 0);
        if (!from) {
            KVON_LOG(Log::Warning, "A compressed image has fewer block rows than its height needs");
            return nullptr;
        }
        std::memcpy(blocks.data() + row * rowBytes, from, rowBytes);
    }
    if (!ImageBlocks::Decompress(result->lineData(0), int(width), int(height), int(result->rowPitch(0)), blocks.data(),
                                 flags)) {
        KVON_LOG(Log::Warning, "A compressed image cannot be decoded: the block decoder (libsquish) is not available");
        return nullptr;
    }
    return result;
}

} // namespace kvon
