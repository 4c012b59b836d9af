/*
 * Keeps the mip levels one after another in a single zeroed buffer. The constructor records where
 * each level starts and lineData adds the row to that start; both rely on rowPitch and
 * levelHeight, so a change there moves the whole layout.
 */
#include <Oriv_Image/Image.h>

#include <cstring>

#include <algorithm>

namespace kvon {

Image::Image(std::uint32_t width, std::uint32_t height, Format format, std::uint32_t mipLevels)
    : m_width(width), m_height(height), m_format(format)
{
    std::size_t total = 0;
    for (std::uint32_t level = 0; level < mipLevels; ++level) {
        m_levelOffsets.push_back(total);
        // An RGBA8 image of 5 x 3 with 2 levels: level 0 takes 20 * 3 = 60 bytes; level 1 is 2 x
        // 1, starts at 60 and ends at 68.
        total += rowPitch(level) * levelHeight(level);
    }
    m_pixels.assign(total, 0); // may throw std::bad_alloc; CreateImage turns that into null
}

std::uint32_t Image::levelWidth(std::uint32_t mipLevel) const
{
    return std::max<std::uint32_t>(1, m_width >> mipLevel);
}

std::uint32_t Image::levelHeight(std::uint32_t mipLevel) const
{
    return std::max<std::uint32_t>(1, m_height >> mipLevel);
}

std::size_t Image::rowPitch(std::uint32_t mipLevel) const
{
    return std::size_t(levelWidth(mipLevel)) * bitsPerPixel() / 8;
}

std::uint8_t* Image::lineData(std::uint32_t row, std::uint32_t mipLevel)
{
    if (mipLevel >= m_levelOffsets.size() || row >= levelHeight(mipLevel))
        return nullptr;
    return m_pixels.data() + m_levelOffsets[mipLevel] + row * rowPitch(mipLevel);
}

std::unique_ptr<Image> Image::CreateFrom(const IImage& source)
{
    const Format format = source.format();
    const std::uint32_t bits = BitsPerPixel(format);
    if (bits == 0 || IsCompressed(format) || source.width() == 0 || source.height() == 0)
        return nullptr;
    std::unique_ptr<Image> copy(new Image(source.width(), source.height(), format, 1));
    const std::size_t rowBytes = static_cast<std::size_t>(source.width()) * bits / 8;
    for (std::uint32_t row = 0; row < source.height(); ++row) {
        // A row the source cannot give stays zero. Rows are copied singly because the source's
        // pitch may be wider.
        const std::uint8_t* from = source.lineData(row, 0);
        if (from)
            std::memcpy(copy->lineData(row, 0), from, rowBytes);
    }
    return copy;
}

} // namespace kvon
