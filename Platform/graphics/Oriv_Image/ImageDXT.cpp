#include <Oriv_Image/ImageDXT.h>

#include <Oriv_Platform/Log.h>

namespace kvon {

std::unique_ptr<IImage> ImageDXT::DecompressImage(const IImage& image)
{
    KVON_LOG(Log::Warning, "DXT decompression is not available (image format " << int(image.format()) << ")");
    return nullptr;
}

} // namespace kvon
