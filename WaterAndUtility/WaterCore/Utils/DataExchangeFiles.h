#pragma once

// The Shapefile reading and writing under DataExchangeUtils: rows of
// attribute values with a geometry blob, a whole file written under a
// temporary name in its folder and moved over the old set when complete,
// the features of a file read one by one, and the check of a file before it
// is imported.

#include <Oriv_FeatureStore/FeatureFileWriter.h>
#include <Oriv_FeatureStore/Row.h>
#include <Oriv_Platform/Math/Vec.h>

#include <QByteArray>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kvon {

class GeometryBuffer;
class SRSCoordSys;

namespace exchange {

struct ShapeRow {
    fdo::FeatureFileWriter::Values values;
    QByteArray geometry;
};

QByteArray PointBlob(const Vec2d& point);
QByteArray LineBlob(const std::vector<Vec2d>& points);
// A point as well-known text, to full precision.
std::wstring PointWkt(const Vec3d& point);

// The six files of the set at `path` (".shp") are replaced all together, or
// kept as they were when the new set cannot be completed or put in their
// place (a name of the set taken by a folder, say). The folder is made.
bool WriteShapefile(const std::wstring& path, fdo::FeatureFileWriter::GeometryKind kind,
                    const std::vector<fdo::ColumnDef>& columns, const std::vector<ShapeRow>& rows);
// Adds rows to an existing file.
bool AppendToShapefile(const std::wstring& path, const std::vector<ShapeRow>& rows);

// Each feature of the file's first table with a readable geometry (with
// `everyRow`, the others too, with an empty geometry), in the file's order,
// until `feature` answers false. False when the file cannot be read.
using ShapeVisitor = std::function<bool(const fdo::Row& row, const GeometryBuffer& geometry)>;
bool ReadShapes(const std::wstring& path, const ShapeVisitor& feature, bool everyRow = false);

// Why the file's coordinate system cannot be used, in the user's words: its
// .prj names none that is known; empty when it names a known one or the
// file has no .prj. `system` (may be null) gets it, null for none.
std::wstring ShapefileSystemRefusal(const std::wstring& path, std::shared_ptr<SRSCoordSys>* system = nullptr);
// Why distances along the file's lines cannot be measured in metres, in the
// user's words: its coordinate system (its .prj) is not known, or is in
// longitude and latitude; empty when it can (a file that names no system is
// taken to be in the model's projected units). `system` (may be null) gets
// the file's system, null when it names none.
std::wstring ShapefileMetricRefusal(const std::wstring& path, std::shared_ptr<SRSCoordSys>* system = nullptr);

// What an import takes from one file at most; a file beyond them is refused
// early, before its features are read into the model.
struct ShapeImportLimits {
    int64_t features = 100000;
    int64_t vertices = 2000000; // of all features together
    int64_t contours = 10000;   // rings or lines of one feature
};

// Why the file cannot be imported, in the user's words; empty when it can.
// Refused: a file that cannot be read, beyond the limits, a feature without
// a geometry that can be read (a null shape, or one that a cut-off file or a
// damaged index hides), and coordinates that are not finite or lie beyond
// kModelCoordinateReach. Features are read one at a time under a cancelable
// progress entry; a cancel answers "The import was cancelled.".
std::wstring CheckShapesForImport(const std::wstring& path, const ShapeImportLimits& limits = {});

} // namespace exchange
} // namespace kvon
