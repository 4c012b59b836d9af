#pragma once

#include <Oriv_Image/IImage.h>

#include <memory>
#include <vector>

namespace kvon {

// The image that owns its pixels: uncompressed formats only, every mip level
// half the size of the one before (at least one pixel), rows packed.
// Made through ImageUtil::CreateImage, which checks the arguments.
class Image final : public IImage {
public:
    std::uint32_t width() const override { return m_width; }
    std::uint32_t height() const override { return m_height; }
    Format format() const override { return m_format; }
    std::uint32_t mipLevels() const override { return static_cast<std::uint32_t>(m_levelOffsets.size()); }

    using IImage::lineData;
    std::uint8_t* lineData(std::uint32_t row, std::uint32_t mipLevel = 0) override;
    std::size_t rowPitch(std::uint32_t mipLevel = 0) const override;

    // A copy of the first mip level of any uncompressed image (a view of a
    // part of another image, for one); null for a compressed or empty image.
    static std::unique_ptr<Image> CreateFrom(const IImage& source);

private:
    friend class ImageUtil;
    Image(std::uint32_t width, std::uint32_t height, Format format, std::uint32_t mipLevels);

    std::uint32_t levelWidth(std::uint32_t mipLevel) const;
    std::uint32_t levelHeight(std::uint32_t mipLevel) const;

    std::uint32_t m_width;
    std::uint32_t m_height;
    Format m_format;
    std::vector<std::size_t> m_levelOffsets;
    std::vector<std::uint8_t> m_pixels;
};

} // namespace kvon
