#pragma once

// A block-compressed image made of hand-written blocks, one mip level, each
// row of blocks `pitch` bytes apart (at least what the width needs).

#include <Oriv_Image/IImage.h>

#include <cstdint>
#include <vector>

namespace oriv::test {

class BlockImage : public kvon::IImage {
public:
    BlockImage(std::uint32_t width, std::uint32_t height, Format format, std::vector<std::uint8_t> bytes,
               std::size_t pitch)
        : m_width(width), m_height(height), m_format(format), m_bytes(std::move(bytes)), m_pitch(pitch)
    {
    }
    std::uint32_t width() const override { return m_width; }
    std::uint32_t height() const override { return m_height; }
    Format format() const override { return m_format; }
    std::uint32_t mipLevels() const override { return 1; }
    using IImage::lineData;
    std::uint8_t* lineData(std::uint32_t row, std::uint32_t mipLevel = 0) override
    {
        const std::size_t at = std::size_t(row) * m_pitch;
        return mipLevel == 0 && at + m_pitch <= m_bytes.size() ? m_bytes.data() + at : nullptr;
    }
    std::size_t rowPitch(std::uint32_t = 0) const override { return m_pitch; }

private:
    std::uint32_t m_width;
    std::uint32_t m_height;
    Format m_format;
    std::vector<std::uint8_t> m_bytes;
    std::size_t m_pitch;
};

// A colour block: two 5:6:5 colours, then the 2-bit indexes of the first
// row's four pixels (the other rows index 0).
inline std::vector<std::uint8_t> colourBlock(std::uint16_t c0, std::uint16_t c1, const int (&firstRow)[4])
{
    const auto row = std::uint8_t(firstRow[0] | firstRow[1] << 2 | firstRow[2] << 4 | firstRow[3] << 6);
    return {std::uint8_t(c0 & 0xff), std::uint8_t(c0 >> 8), std::uint8_t(c1 & 0xff), std::uint8_t(c1 >> 8), row, 0, 0, 0};
}

} // namespace oriv::test
