#pragma once

// Shapefiles written byte by byte, so that a test can make what GDAL would
// not write (non-finite or absurd coordinates, a cut main file, an index
// that lies) and a large file in a moment: the main file, its index and a
// table with one numeric field "Id" (the record's number from 0).

#include <Oriv_Platform/Math/Vec.h>

#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace water_test {

enum ShapeType : int32_t { Shape_Null = 0, Shape_Point = 1, Shape_Line = 3, Shape_Polygon = 5 };

struct ShapeRecord {
    ShapeType type = Shape_Point;
    std::vector<std::vector<kvon::Vec2d>> parts; // a point: one part of one vertex
};

struct ShapefileBytes {
    QByteArray shp, shx, dbf;
};

inline void shapeBigEndian(QByteArray& out, int32_t v)
{
    const uint32_t u = uint32_t(v);
    const char b[4] = {char(u >> 24), char(u >> 16), char(u >> 8), char(u)};
    out.append(b, 4);
}

template <typename T>
void shapeLittleEndian(QByteArray& out, T v)
{
    char b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T)); // the test machines are little-endian
    out.append(b, int(sizeof(T)));
}

inline void shapeBigEndianAt(QByteArray& out, int at, int32_t v)
{
    QByteArray b;
    shapeBigEndian(b, v);
    out.replace(at, 4, b);
}

inline QByteArray shapeHeader(ShapeType type)
{
    QByteArray h;
    shapeBigEndian(h, 9994);
    for (int i = 0; i < 6; ++i)
        shapeBigEndian(h, 0); // five unused words, then the length, set at the end
    shapeLittleEndian<int32_t>(h, 1000);
    shapeLittleEndian<int32_t>(h, type);
    for (int i = 0; i < 8; ++i)
        shapeLittleEndian<double>(h, 0.0); // the box: readers take it from the records
    return h;
}

inline ShapefileBytes shapefileBytes(ShapeType type, const std::vector<ShapeRecord>& records)
{
    ShapefileBytes f;
    f.shp = shapeHeader(type);
    f.shx = shapeHeader(type);
    for (size_t n = 0; n < records.size(); ++n) {
        const ShapeRecord& r = records[n];
        QByteArray content;
        shapeLittleEndian<int32_t>(content, r.type);
        if (r.type == Shape_Point) {
            const kvon::Vec2d p = r.parts.empty() || r.parts[0].empty() ? kvon::Vec2d() : r.parts[0][0];
            shapeLittleEndian(content, p.x);
            shapeLittleEndian(content, p.y);
        } else if (r.type != Shape_Null) {
            double box[4] = {1e300, 1e300, -1e300, -1e300};
            int32_t count = 0;
            for (const auto& part : r.parts)
                for (const kvon::Vec2d& p : part) {
                    box[0] = std::min(box[0], p.x), box[1] = std::min(box[1], p.y);
                    box[2] = std::max(box[2], p.x), box[3] = std::max(box[3], p.y);
                    ++count;
                }
            for (double b : box)
                shapeLittleEndian(content, b);
            shapeLittleEndian<int32_t>(content, int32_t(r.parts.size()));
            shapeLittleEndian<int32_t>(content, count);
            int32_t start = 0;
            for (const auto& part : r.parts) {
                shapeLittleEndian<int32_t>(content, start);
                start += int32_t(part.size());
            }
            for (const auto& part : r.parts)
                for (const kvon::Vec2d& p : part) {
                    shapeLittleEndian(content, p.x);
                    shapeLittleEndian(content, p.y);
                }
        }
        shapeBigEndian(f.shx, f.shp.size() / 2);
        shapeBigEndian(f.shx, content.size() / 2);
        shapeBigEndian(f.shp, int32_t(n + 1));
        shapeBigEndian(f.shp, content.size() / 2);
        f.shp += content;
    }
    shapeBigEndianAt(f.shp, 24, f.shp.size() / 2);
    shapeBigEndianAt(f.shx, 24, f.shx.size() / 2);

    // The table: one numeric field of 10 digits.
    const int width = 10;
    f.dbf.append(char(0x03)).append(char(126)).append(char(1)).append(char(1));
    shapeLittleEndian<uint32_t>(f.dbf, uint32_t(records.size()));
    shapeLittleEndian<uint16_t>(f.dbf, uint16_t(32 + 32 + 1));
    shapeLittleEndian<uint16_t>(f.dbf, uint16_t(1 + width));
    f.dbf.append(QByteArray(20, '\0'));
    QByteArray field("Id");
    field.append(QByteArray(11 - field.size(), '\0'));
    field.append('N').append(QByteArray(4, '\0')).append(char(width)).append(char(0)).append(QByteArray(14, '\0'));
    f.dbf += field;
    f.dbf.append(char(0x0d));
    for (size_t n = 0; n < records.size(); ++n)
        f.dbf += ' ' + QByteArray::number(qulonglong(n)).rightJustified(width, ' ');
    f.dbf.append(char(0x1a));
    return f;
}

// The set beside `shpPath` (".shp", ".shx", ".dbf").
inline bool writeShapefileBytes(const QString& shpPath, const ShapefileBytes& f)
{
    const QString base = shpPath.left(shpPath.size() - 4);
    for (const auto& [suffix, bytes] : {std::pair<const char*, const QByteArray*>{".shp", &f.shp},
                                        {".shx", &f.shx},
                                        {".dbf", &f.dbf}}) {
        QFile out(base + QLatin1String(suffix));
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(*bytes) != bytes->size())
            return false;
    }
    return true;
}

inline ShapeRecord shapePoint(double x, double y)
{
    return {Shape_Point, {{kvon::Vec2d(x, y)}}};
}

// A square outline (clockwise, as outer rings are) with `holes` small
// counter-clockwise squares inside it, in rows.
inline ShapeRecord shapeSquareWithHoles(double x0, double y0, int holes)
{
    int perRow = 1;
    while (perRow * perRow < holes)
        ++perRow;
    const double size = 10.0 * perRow + 10.0;
    ShapeRecord r{Shape_Polygon, {}};
    r.parts.push_back({kvon::Vec2d(x0, y0), kvon::Vec2d(x0, y0 + size), kvon::Vec2d(x0 + size, y0 + size),
                       kvon::Vec2d(x0 + size, y0), kvon::Vec2d(x0, y0)});
    for (int i = 0; i < holes; ++i) {
        const double x = x0 + 10.0 + 10.0 * (i % perRow), y = y0 + 10.0 + 10.0 * (i / perRow);
        r.parts.push_back({kvon::Vec2d(x, y), kvon::Vec2d(x + 1, y), kvon::Vec2d(x + 1, y + 1), kvon::Vec2d(x, y + 1),
                           kvon::Vec2d(x, y)});
    }
    return r;
}

} // namespace water_test
