#include <Oriv_Image/IImage.h>

namespace kvon {

IImage::~IImage() = default;

const std::uint8_t* IImage::lineData(std::uint32_t row, std::uint32_t mipLevel) const
{
    // Reading never changes the pixels; the writable accessor does the work.
    return const_cast<IImage*>(this)->lineData(row, mipLevel);
}

std::size_t IImage::sizeInBytes() const
{
    return rowPitch(0) * (IsCompressed(format()) ? (std::size_t(height()) + 3) / 4 : height());
}

std::uint32_t IImage::BitsPerPixel(Format format)
{
    switch (format) {
    case RGBA8:
    case BGRA8:
        return 32;
    case DXT1:
        return 4;
    case DXT3:
    case DXT5:
        return 8;
    case Grey8:
        return 8;
    }
    return 0;
}

} // namespace kvon
