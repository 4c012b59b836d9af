#pragma once

// A streaming reader of LAS point clouds, versions 1.2 to 1.4, point
// formats 0 to 10: the header (count, bounds, scale and offset), the
// coordinate system from the WKT record or the GeoTIFF keys, then the
// points in chunks, each with its position (scale and offset applied),
// class and colour, and its normal where the file describes one in its
// extra bytes ("NormalX", "NormalY", "NormalZ", or "nx", "ny", "nz").
// Compressed files (LAZ) are refused. One thread at a time.

#include <Oriv_Platform/Math/BBox.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace kvon {

class LasReader {
public:
    struct Point {
        double x = 0, y = 0, z = 0;
        uint16_t intensity = 0;
        uint8_t classification = 0;
        uint16_t red = 0, green = 0, blue = 0; // 0 when the format has no colour
        float normal[3] = {0, 0, 0};           // 0 when the file has no normals
    };

    static const wchar_t* LazNotSupportedText();

    // False, with `error` naming the file, for a file that is no LAS file
    // this reader takes: among them one whose header promises more points
    // than the file holds, or whose scale or offset is no usable number.
    bool open(const std::wstring& path, std::wstring& error);

    int versionMinor() const { return m_versionMinor; }
    int pointFormat() const { return m_format; }
    uint64_t pointCount() const { return m_count; }
    // As the header gives them; a reader that relies on them computes its
    // own from the points.
    const BBox<3, double>& bounds() const { return m_bounds; }
    bool hasColour() const;
    bool hasNormals() const { return m_normals[0].type && m_normals[1].type && m_normals[2].type; }
    // The system as WKT, or "EPSG:<code>" from the GeoTIFF keys; empty when
    // the file names none.
    const std::wstring& coordinateSystem() const { return m_cs; }

    // Reads every point, `chunk` at a time, into `sink`; false stops. False,
    // with `error`, when the file ends before its last point. A point
    // without a finite position is skipped (counted and logged).
    bool readPoints(const std::function<bool(const std::vector<Point>&)>& sink, std::wstring& error,
                    size_t chunk = 65536);
    // The points the last readPoints skipped.
    uint64_t skippedPoints() const { return m_skipped; }

private:
    // One extra-bytes number of each point record: where it lies past the
    // format's own fields, its type (the format's codes 1 to 10; 0: none),
    // and its scale and offset.
    struct ExtraNumber {
        uint16_t at = 0;
        uint8_t type = 0;
        double scale = 1.0, offset = 0.0;
    };
    void readExtraBytes(const std::vector<char>& data);
    static double ExtraValue(const char* record, const ExtraNumber& number);

    ExtraNumber m_normals[3];
    std::ifstream m_file;
    std::wstring m_path;
    uint64_t m_skipped = 0;
    int m_versionMinor = 0;
    int m_format = 0;
    uint16_t m_recordLength = 0;
    uint32_t m_pointOffset = 0;
    uint64_t m_count = 0;
    double m_scale[3] = {1, 1, 1};
    double m_offset[3] = {0, 0, 0};
    BBox<3, double> m_bounds;
    std::wstring m_cs;
};

} // namespace kvon
