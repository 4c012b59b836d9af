#pragma once

// LAS point-cloud files laid out as a writer of the format lays them out,
// for the tests of the reader, the import and the drawing.

#include <QByteArray>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace oriv::test {

struct LasTestPoint {
    double x, y, z;
    uint8_t cls;
    uint16_t r, g, b;
};

template <typename T>
inline void lasPut(QByteArray& bytes, int at, T value)
{
    if (bytes.size() < at + int(sizeof(T)))
        bytes.resize(at + int(sizeof(T)));
    std::memcpy(bytes.data() + at, &value, sizeof(T));
}

// A LAS file as a writer of the format lays it out: version 1.`minor`, the
// points in `format`, the system as GeoTIFF keys (a VLR) or as WKT (an EVLR of 1.4).
// With `normals` (one per point), each record carries extra bytes, as their
// VLR describes them: two opaque bytes, then "NormalX", "NormalY" and
// "NormalZ" as 16-bit integers scaled by 1/10000.
inline QByteArray lasFile(int minor, uint8_t format, const std::vector<LasTestPoint>& points, int epsg, const char* wkt,
                          const std::vector<std::array<double, 3>>& normals = {})
{
    const uint16_t headerSize = minor == 4 ? 375 : (minor == 3 ? 235 : 227);
    const uint16_t lengths[] = {20, 28, 26, 34, 57, 63, 30, 36, 38, 59, 67};
    const uint16_t colourAt[] = {0, 0, 20, 28, 0, 28, 0, 30, 30, 0, 30};
    QByteArray vlr;
    if (epsg) {
        vlr.fill('\0', 54);
        std::memcpy(vlr.data() + 2, "LASF_Projection\0", 16);
        lasPut<uint16_t>(vlr, 18, 34735);
        lasPut<uint16_t>(vlr, 20, 16); // two entries: header and one key
        lasPut<uint16_t>(vlr, 54, 1);
        lasPut<uint16_t>(vlr, 56, 1);
        lasPut<uint16_t>(vlr, 58, 0);
        lasPut<uint16_t>(vlr, 60, 1);
        lasPut<uint16_t>(vlr, 62, 3072);
        lasPut<uint16_t>(vlr, 64, 0);
        lasPut<uint16_t>(vlr, 66, 1);
        lasPut<uint16_t>(vlr, 68, uint16_t(epsg));
    }
    int vlrCount = epsg ? 1 : 0;
    const uint16_t extraBytes = normals.empty() ? 0 : 8;
    if (!normals.empty()) {
        QByteArray extra(54 + 4 * 192, '\0');
        std::memcpy(extra.data() + 2, "LASF_Spec\0", 10);
        lasPut<uint16_t>(extra, 18, 4);
        lasPut<uint16_t>(extra, 20, 4 * 192);
        char* d = extra.data() + 54;
        d[2] = 0; // opaque
        d[3] = 2; // bytes
        std::memcpy(d + 4, "padding", 7);
        for (int k = 0; k < 3; ++k) {
            char* e = d + 192 * (k + 1);
            e[2] = 4;    // signed 16 bits
            e[3] = 0x08; // with a scale
            const char* names[3] = {"NormalX", "NormalY", "NormalZ"};
            std::memcpy(e + 4, names[k], 7);
            lasPut<double>(extra, int(e - extra.data()) + 112, 1e-4);
        }
        vlr += extra;
        ++vlrCount;
    }
    const uint32_t pointOffset = headerSize + uint32_t(vlr.size());
    QByteArray h(headerSize, '\0');
    std::memcpy(h.data(), "LASF", 4);
    h[24] = 1;
    h[25] = char(minor);
    lasPut<uint16_t>(h, 94, headerSize);
    lasPut<uint32_t>(h, 96, pointOffset);
    lasPut<uint32_t>(h, 100, uint32_t(vlrCount));
    h[104] = char(format);
    lasPut<uint16_t>(h, 105, uint16_t(lengths[format] + extraBytes));
    lasPut<uint32_t>(h, 107, minor == 4 ? 0 : uint32_t(points.size()));
    const double scale = 0.01, ox = 500000.0, oy = 5500000.0, oz = 0.0;
    for (int i = 0; i < 3; ++i)
        lasPut<double>(h, 131 + 8 * i, scale);
    lasPut<double>(h, 155, ox);
    lasPut<double>(h, 163, oy);
    lasPut<double>(h, 171, oz);
    double minX = 1e300, minY = 1e300, minZ = 1e300, maxX = -1e300, maxY = -1e300, maxZ = -1e300;
    QByteArray body;
    for (size_t i = 0; i < points.size(); ++i) {
        const LasTestPoint& p = points[i];
        QByteArray r(lengths[format] + extraBytes, '\0');
        lasPut<int32_t>(r, 0, int32_t(std::lround((p.x - ox) / scale)));
        lasPut<int32_t>(r, 4, int32_t(std::lround((p.y - oy) / scale)));
        lasPut<int32_t>(r, 8, int32_t(std::lround((p.z - oz) / scale)));
        if (format <= 5)
            r[15] = char(p.cls | 0x40); // with the synthetic flag above the class
        else
            r[16] = char(p.cls);
        if (colourAt[format]) {
            lasPut<uint16_t>(r, colourAt[format], p.r);
            lasPut<uint16_t>(r, colourAt[format] + 2, p.g);
            lasPut<uint16_t>(r, colourAt[format] + 4, p.b);
        }
        for (int k = 0; extraBytes && k < 3; ++k)
            lasPut<int16_t>(r, lengths[format] + 2 + 2 * k, int16_t(std::lround(normals[i][size_t(k)] * 1e4)));
        body += r;
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
    }
    lasPut<double>(h, 179, maxX);
    lasPut<double>(h, 187, minX);
    lasPut<double>(h, 195, maxY);
    lasPut<double>(h, 203, minY);
    lasPut<double>(h, 211, maxZ);
    lasPut<double>(h, 219, minZ);
    QByteArray evlr;
    if (minor == 4) {
        lasPut<uint64_t>(h, 247, points.size());
        if (wkt) {
            const QByteArray text(wkt);
            evlr.fill('\0', 60);
            std::memcpy(evlr.data() + 2, "LASF_Projection\0", 16);
            lasPut<uint16_t>(evlr, 18, 2112);
            lasPut<uint64_t>(evlr, 20, uint64_t(text.size() + 1));
            evlr += text;
            evlr += '\0';
            lasPut<uint64_t>(h, 235, uint64_t(pointOffset) + uint64_t(body.size()));
            lasPut<uint32_t>(h, 243, 1);
        }
    }
    return h + vlr + body + evlr;
}

} // namespace oriv::test
