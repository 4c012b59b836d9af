#pragma once

#include <Oriv_Image/IImage.h>

#include <cstdint>
#include <memory>
#include <string>

class QByteArray;
class QImage;
class QImageReader;

namespace kvon {

// Image files, through Qt's image readers and writers.
class ImageIO {
public:
    ImageIO() = delete;

    // The most pixels a picture from outside (a texture of a model or a
    // style, a sky, a watermark, a terrain overlay, a picture placed on the
    // terrain) may claim: 8192 x 8192, 256 MB as 32-bit pixels. A few bytes of
    // a file may claim gigabytes, so the size is read from the header first.
    static constexpr int MaxSquareSide = 8192;
    static constexpr std::int64_t MaxPixels = std::int64_t(MaxSquareSide) * MaxSquareSide;

    // Decodes what `reader` reads (set up by the caller: device, format,
    // transform) when its header gives a size of at most MaxPixels. Otherwise
    // a null image, and `why` says so with the claimed size ("claims 30000 x
    // 30000 pixels ..."), or "cannot be read (...)"; `why` names no file: the
    // caller logs it with the file's name.
    static QImage ReadChecked(QImageReader& reader, std::wstring* why = nullptr);
    // The same for a file (format from its contents) and for bytes.
    static QImage ReadCheckedFile(const std::wstring& path, std::wstring* why = nullptr);
    static QImage ReadCheckedBytes(const QByteArray& bytes, std::wstring* why = nullptr);

    // Reads an image file (format from its contents) into a new RGBA8 image
    // with one mip level, through ReadChecked. Null when the file is missing,
    // not an image or too large (logged with the file's name).
    static std::unique_ptr<IImage> Load(const std::wstring& path);

    // Writes the first mip level of an uncompressed image; the file name's
    // extension gives the file format (".png", ".jpg", ".bmp", ...). The file
    // is replaced only when the whole image was written. False, with a log
    // line, when the format is unknown or writing fails.
    static bool Save(const std::wstring& path, const IImage& image);

    // The same for a picture among a model's side files: read and written
    // through the side-file layer (no links, only regular files, at most
    // `cap` bytes read).
    static std::unique_ptr<IImage> LoadSideFile(const std::wstring& path, std::int64_t cap);
    static bool SaveSideFile(const std::wstring& path, const IImage& image);
};

} // namespace kvon
