#pragma once

#include <Oriv_Image/IImage.h>

#include <cstdint>
#include <memory>
#include <string>

namespace kvon {

// Image files, through Qt's image readers and writers.
class ImageIO {
public:
    ImageIO() = delete;

    // Reads an image file (format from its contents) into a new RGBA8 image
    // with one mip level. Null when the file is missing or not an image.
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
