#pragma once

// The Shapefile reading and writing under DataExchangeUtils: rows of
// attribute values with a geometry blob, a whole file written under a
// temporary name in its folder and moved over the old set when complete,
// and the features of a file read one by one.

#include <Oriv_FeatureStore/FeatureFileWriter.h>
#include <Oriv_FeatureStore/Row.h>
#include <Oriv_Platform/Math/Vec.h>

#include <QByteArray>

#include <functional>
#include <string>
#include <vector>

namespace kvon {

class GeometryBuffer;

namespace exchange {

struct ShapeRow {
    fdo::FeatureFileWriter::Values values;
    QByteArray geometry;
};

QByteArray PointBlob(const Vec2d& point);
QByteArray LineBlob(const std::vector<Vec2d>& points);
// A point as well-known text, to full precision.
std::wstring PointWkt(const Vec3d& point);

// The six files of the set at `path` (".shp") are replaced, or kept as they
// were when the new one cannot be completed. The folder is made.
bool WriteShapefile(const std::wstring& path, fdo::FeatureFileWriter::GeometryKind kind,
                    const std::vector<fdo::ColumnDef>& columns, const std::vector<ShapeRow>& rows);
// Adds rows to an existing file.
bool AppendToShapefile(const std::wstring& path, const std::vector<ShapeRow>& rows);

// Each feature of the file's first table with a readable geometry (with
// `everyRow`, the others too, with an empty geometry), in the file's order,
// until `feature` answers false. False when the file cannot be read.
using ShapeVisitor = std::function<bool(const fdo::Row& row, const GeometryBuffer& geometry)>;
bool ReadShapes(const std::wstring& path, const ShapeVisitor& feature, bool everyRow = false);

} // namespace exchange
} // namespace kvon
