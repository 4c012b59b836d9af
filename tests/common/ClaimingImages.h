#pragma once

// Small image files whose headers claim a huge size: a real 8 x 8 picture
// written by Qt with its size fields set to the claim (checksums kept right),
// as a few hundred bytes that would decode to gigabytes.

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <cstdint>

namespace oriv::test {

inline QByteArray smallPicture(const char* format)
{
    QImage image(8, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            image.setPixel(x, y, qRgb(x * 30, y * 30, 128));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

inline void putBigEndian(QByteArray& bytes, int at, uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[at + i] = char((value >> (8 * (size - 1 - i))) & 0xff);
}

inline void putLittleEndian(QByteArray& bytes, int at, uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[at + i] = char((value >> (8 * i)) & 0xff);
}

// The baseline JPEG's frame header (SOF0) claims width x height.
inline QByteArray jpegClaiming(int width, int height)
{
    QByteArray bytes = smallPicture("JPEG");
    const int sof = bytes.indexOf(QByteArray("\xff\xc0", 2));
    if (sof < 0)
        return QByteArray();
    putBigEndian(bytes, sof + 5, uint32_t(height), 2);
    putBigEndian(bytes, sof + 7, uint32_t(width), 2);
    return bytes;
}

inline uint32_t pngCrc(const char* data, int size)
{
    uint32_t crc = 0xffffffffu;
    for (int i = 0; i < size; ++i) {
        crc ^= uint8_t(data[i]);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xffffffffu;
}

// The PNG's IHDR claims width x height, its CRC made right.
inline QByteArray pngClaiming(int width, int height)
{
    QByteArray bytes = smallPicture("PNG");
    // Signature (8), length (4), "IHDR", width, height, 5 more bytes, CRC.
    putBigEndian(bytes, 16, uint32_t(width), 4);
    putBigEndian(bytes, 20, uint32_t(height), 4);
    putBigEndian(bytes, 29, pngCrc(bytes.constData() + 12, 17), 4);
    return bytes;
}

// The BMP's information header claims width x height.
inline QByteArray bmpClaiming(int width, int height)
{
    QByteArray bytes = smallPicture("BMP");
    putLittleEndian(bytes, 18, uint32_t(width), 4);
    putLittleEndian(bytes, 22, uint32_t(height), 4);
    return bytes;
}

// The GIF's logical screen claims width x height, and so does its one frame.
inline QByteArray gifClaiming(int width, int height)
{
    // 1 x 1, two colours, one frame of one pixel.
    QByteArray bytes("GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff"
                     ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
                     6 + 7 + 6 + 10 + 5 + 1);
    putLittleEndian(bytes, 6, uint32_t(width), 2);
    putLittleEndian(bytes, 8, uint32_t(height), 2);
    putLittleEndian(bytes, 19 + 5, uint32_t(width), 2);
    putLittleEndian(bytes, 19 + 7, uint32_t(height), 2);
    return bytes;
}

} // namespace oriv::test
