/*
 * Moves pictures between files or bytes and IImage, with Qt doing the coding. All reading passes
 * through one checked step that compares the header's size with the pixel limit before decoding,
 * and the real size after it; the loaders then copy the result into a new RGBA8 image. Saving goes
 * the other way: the image becomes a QImage, is encoded wholly in memory and only then written, so
 * an encoding failure never touches the target file.
 */
#include <Oriv_Image/ImageIO.h>

#include <Oriv_Image/ImageUtil.h>
#include <Oriv_Platform/Files/SideFile.h>
#include <Oriv_Platform/Log.h>

#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QBuffer>
#include <QSaveFile>

#include <cstring>

namespace kvon {

namespace {

// The first mip level as an ARGB32 QImage; null for formats Qt cannot take.
QImage imageIOToQImage(const IImage& image)
{
    const IImage::Format format = image.format();
    if (format != IImage::RGBA8 && format != IImage::BGRA8 && format != IImage::Grey8)
        return QImage();
    QImage result(int(image.width()), int(image.height()), QImage::Format_ARGB32);
    if (result.isNull())
        return result;
    for (std::uint32_t y = 0; y < image.height(); ++y) {
        const std::uint8_t* in = image.lineData(y);
        auto* out = reinterpret_cast<QRgb*>(result.scanLine(int(y)));
        for (std::uint32_t x = 0; x < image.width(); ++x) {
            if (format == IImage::Grey8) {
                // Grey pixels become opaque, as qRgb sets alpha to 255.
                out[x] = qRgb(in[x], in[x], in[x]);
            } else {
                const std::uint8_t* p = in + std::size_t(x) * 4;
                // Both four-byte formats keep alpha last; only red and blue swap places.
                out[x] = format == IImage::RGBA8 ? qRgba(p[0], p[1], p[2], p[3])
                                                 : qRgba(p[2], p[1], p[0], p[3]);
            }
        }
    }
    return result;
}

} // namespace

namespace {

// ReadChecked; `tooLarge` tells a refused size from a file that does not read.
QImage imageIOReadChecked(QImageReader& reader, std::wstring* why, bool& tooLarge)
{
    tooLarge = false;
    // Gives a null image, so a failure is one return statement. The reason is worded to follow
    // "it" in the log line of imageIORead.
    const auto fail = [why](const QString& reason) {
        if (why)
            *why = reason.toStdWString();
        return QImage();
    };
    // Qt 5 sets no limit of its own on what a decoder allocates.
    const QSize claimed = reader.size();
    // An unknown size is refused too, since the limit could not be checked before decoding.
    if (!claimed.isValid() || claimed.isEmpty())
        return fail(QStringLiteral("cannot be read (%1)")
                        .arg(reader.canRead() ? QStringLiteral("its header gives no size") : reader.errorString()));
    const auto within = [](const QSize& size) {
        // The product is 64-bit: 65536 x 65536 would overflow an int.
        return std::int64_t(size.width()) * size.height() <= ImageIO::MaxPixels;
    };
    const auto refuse = [&](const QSize& size) {
        tooLarge = true;
        return fail(QStringLiteral("claims %1 x %2 pixels, more than %3 (%4 x %4)")
                        .arg(size.width())
                        .arg(size.height())
                        .arg(ImageIO::MaxPixels)
                        .arg(ImageIO::MaxSquareSide));
    };
    if (!within(claimed))
        return refuse(claimed);
    QImage image = reader.read();
    if (image.isNull())
        return fail(QStringLiteral("cannot be read (%1)").arg(reader.errorString()));
    // A frame larger than the header said.
    if (!within(image.size()))
        return refuse(image.size());
    if (why)
        why->clear();
    return image;
}

std::unique_ptr<IImage> imageIORead(QImageReader& reader, const std::wstring& path)
{
    // The content decides, so a file with the wrong extension can still load. This must be set
    // before the size is asked for, which already picks the decoder.
    reader.setDecideFormatFromContent(true);
    std::wstring why;
    bool tooLarge = false;
    QImage loaded = imageIOReadChecked(reader, &why, tooLarge);
    if (loaded.isNull()) {
        // A refused size is a warning, while a file that simply does not read is logged at debug
        // level.
        KVON_LOG(tooLarge ? Log::Warning : Log::Debug, L"Image \"" << path << L"\" not read: it " << why);
        return nullptr;
    }
    // Brings palettes, greys and premultiplied colours to plain QRgb words, which the loop below
    // reads.
    loaded = loaded.convertToFormat(QImage::Format_ARGB32);
    std::unique_ptr<IImage> image =
        ImageUtil::CreateImage(std::uint32_t(loaded.width()), std::uint32_t(loaded.height()), IImage::RGBA8);
    if (!image)
        return nullptr;
    for (int y = 0; y < loaded.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(loaded.constScanLine(y));
        std::uint8_t* out = image->lineData(std::uint32_t(y));
        for (int x = 0; x < loaded.width(); ++x, out += 4) {
            out[0] = std::uint8_t(qRed(in[x]));
            out[1] = std::uint8_t(qGreen(in[x]));
            out[2] = std::uint8_t(qBlue(in[x]));
            out[3] = std::uint8_t(qAlpha(in[x]));
        }
    }
    return image;
}

// The image in the format of the file name's extension; empty with a log
// line when there is no writer for it.
QByteArray imageIOEncode(const std::wstring& path, const IImage& image, QByteArray& fileFormat)
{
    // The format doubles as the result: it stays non-empty only when encoding succeeded, so
    // callers test it and not the bytes. A name ending in .PNG gives png, the lower-case form in
    // which Qt lists its writers.
    fileFormat = QFileInfo(QString::fromStdWString(path)).suffix().toLower().toLatin1();
    if (fileFormat.isEmpty() || !QImageWriter::supportedImageFormats().contains(fileFormat)) {
        KVON_LOG(Log::Warning, "No image writer for the file name " << path);
        fileFormat.clear();
        return QByteArray();
    }
    const QImage qimage = imageIOToQImage(image);
    if (qimage.isNull()) {
        KVON_LOG(Log::Warning, "Image of format " << int(image.format()) << " cannot be written to " << path);
        fileFormat.clear();
    }
    QByteArray bytes;
    if (fileFormat.isEmpty())
        return bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, fileFormat);
    if (!writer.write(qimage)) {
        KVON_LOG(Log::Warning, "Unable to write image " << path << ": " << writer.errorString().toStdWString());
        fileFormat.clear();
        bytes.clear();
    }
    return bytes;
}

} // namespace

QImage ImageIO::ReadChecked(QImageReader& reader, std::wstring* why)
{
    // The flag is dropped here; a caller learns of a refused size only from the text in why.
    bool tooLarge = false;
    return imageIOReadChecked(reader, why, tooLarge);
}

QImage ImageIO::ReadCheckedFile(const std::wstring& path, std::wstring* why)
{
    QImageReader reader(QString::fromStdWString(path));
    reader.setDecideFormatFromContent(true);
    return ReadChecked(reader, why);
}

QImage ImageIO::ReadCheckedBytes(const QByteArray& bytes, std::wstring* why)
{
    // QBuffer needs a mutable array; the copy shares its data with the original until one of them
    // is written to.
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return ReadChecked(reader, why);
}

std::unique_ptr<IImage> ImageIO::Load(const std::wstring& path)
{
    QImageReader reader(QString::fromStdWString(path));
    return imageIORead(reader, path);
}

std::unique_ptr<IImage> ImageIO::LoadSideFile(const std::wstring& path, std::int64_t cap)
{
    std::string bytes;
    std::string error;
    const SideFile::Status status = SideFile::Read(path, cap, bytes, &error);
    if (status != SideFile::Status::Ok) {
        // A missing file gives null without a log line; other failures are logged.
        if (status != SideFile::Status::Missing)
            KVON_LOG(Log::Warning, error);
        return nullptr;
    }
    QByteArray data = QByteArray::fromStdString(bytes);
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The path serves only the log line here, as the reader takes its data from the buffer.
    return imageIORead(reader, path);
}

bool ImageIO::SaveSideFile(const std::wstring& path, const IImage& image)
{
    QByteArray fileFormat;
    const QByteArray bytes = imageIOEncode(path, image, fileFormat);
    // An encoding failure stops before the write, so an existing file is kept.
    return !fileFormat.isEmpty() && SideFile::Write(path, bytes.toStdString());
}

bool ImageIO::Save(const std::wstring& path, const IImage& image)
{
    QByteArray fileFormat;
    const QByteArray bytes = imageIOEncode(path, image, fileFormat);
    if (fileFormat.isEmpty())
        return false;
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failed open, a
    // short write or a failed commit leaves the old file as it was.
    QSaveFile file(QString::fromStdWString(path));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        KVON_LOG(Log::Warning, "Unable to write image " << path << ": " << file.errorString().toStdWString());
        return false;
    }
    return true;
}

} // namespace kvon
