#pragma once

#include <Oriv_Image/IImage.h>

#include <memory>

class QImage;
class QPixmap;

namespace kvon {

class Dom;

// Between Qt images and platform images, and images in JSON.
class ImageConversion {
public:
    ImageConversion() = delete;

    // Format RGBA8 or BGRA8; null for a null image or any other format.
    static std::unique_ptr<IImage> ConvertToKvonImage(const QImage& image, IImage::Format format);
    // An ARGB32 image; null for null input or a format it cannot read.
    static QImage ConvertToQImage(const IImage* image);
    static QPixmap ConvertToQPixmap(const IImage* image);

    // JSON form: the Base64 text of the PNG file; a null image is JSON null.
    static bool toDom(Dom& dom, const QImage& image);
    // An empty string (or null) gives a null image; `image` is left alone on failure.
    static bool fromDom(const Dom& dom, QImage& image);
};

} // namespace kvon
