#include <UIPlatform/Qt/ImageConversion.h>

#include <Oriv_Image/ImageDXT.h>
#include <Oriv_Image/ImageUtil.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Log.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPixmap>

namespace kvon {

std::unique_ptr<IImage> ImageConversion::ConvertToKvonImage(const QImage& image, IImage::Format format)
{
    // Other formats would not hold the four bytes a pixel is written as.
    if (format != IImage::RGBA8 && format != IImage::BGRA8) {
        KVON_LOG(Log::Warning, "IImage format not supported");
        return nullptr;
    }
    if (image.isNull())
        return nullptr;
    std::unique_ptr<IImage> result =
        ImageUtil::CreateImage(std::uint32_t(image.width()), std::uint32_t(image.height()), format, 1, false);
    if (!result)
        return nullptr;
    // ARGB32 words are what QImage::pixel answers, for every source format.
    const QImage source = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < source.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        std::uint8_t* out = result->lineData(std::uint32_t(y));
        for (int x = 0; x < source.width(); ++x, out += 4) {
            const QRgb pixel = in[x];
            const bool rgba = format == IImage::RGBA8;
            out[0] = std::uint8_t(rgba ? qRed(pixel) : qBlue(pixel));
            out[1] = std::uint8_t(qGreen(pixel));
            out[2] = std::uint8_t(rgba ? qBlue(pixel) : qRed(pixel));
            out[3] = std::uint8_t(qAlpha(pixel));
        }
    }
    return result;
}

QImage ImageConversion::ConvertToQImage(const IImage* image)
{
    if (!image)
        return QImage();
    std::unique_ptr<IImage> decompressed;
    if (IImage::IsCompressed(image->format())) {
        decompressed = ImageDXT::DecompressImage(*image);
        if (!decompressed)
            return QImage();
        image = decompressed.get();
    }
    const IImage::Format format = image->format();
    if (format != IImage::RGBA8 && format != IImage::BGRA8 && format != IImage::Grey8) {
        KVON_LOG(Log::Warning, "IImage format not supported");
        return QImage();
    }
    QImage result(int(image->width()), int(image->height()), QImage::Format_ARGB32);
    if (result.isNull())
        return result;
    // Bytes per pixel come from the image library: grey is one byte there.
    const std::size_t step = image->bitsPerPixel() / 8;
    for (std::uint32_t y = 0; y < image->height(); ++y) {
        const std::uint8_t* in = image->lineData(y);
        auto* out = reinterpret_cast<QRgb*>(result.scanLine(int(y)));
        for (std::uint32_t x = 0; x < image->width(); ++x, in += step) {
            switch (format) {
            case IImage::RGBA8:
                out[x] = qRgba(in[0], in[1], in[2], in[3]);
                break;
            case IImage::BGRA8:
                out[x] = qRgba(in[2], in[1], in[0], in[3]);
                break;
            default:
                out[x] = qRgb(in[0], in[0], in[0]);
                break;
            }
        }
    }
    return result;
}

QPixmap ImageConversion::ConvertToQPixmap(const IImage* image)
{
    if (!image)
        return QPixmap();
    return QPixmap::fromImage(ConvertToQImage(image));
}

bool ImageConversion::toDom(Dom& dom, const QImage& image)
{
    if (image.isNull()) {
        dom = Dom();
        return true;
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        KVON_LOG(Log::Error, "Failed to save pixmap.");
        return false;
    }
    dom = Dom(png.toBase64().toStdString());
    return true;
}

bool ImageConversion::fromDom(const Dom& dom, QImage& image)
{
    const std::string text = dom.asString(std::string());
    if (text.empty()) {
        image = QImage();
        return true;
    }
    const QByteArray::FromBase64Result decoded = QByteArray::fromBase64Encoding(
        QByteArray::fromStdString(text), QByteArray::AbortOnBase64DecodingErrors);
    QImage loaded;
    if (!decoded || !loaded.loadFromData(*decoded, "PNG")) {
        KVON_LOG(Log::Error, "Failed to load pixmap from data.");
        return false;
    }
    image = loaded;
    return true;
}

} // namespace kvon
