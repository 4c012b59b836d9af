#include "DataExchangeFiles.h"

#include <Oriv_FeatureStore/DatabaseFdo.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Platform/Math/ModelReach.h>
#include <Oriv_Platform/Services/Progress.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QString>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>

namespace kvon::exchange {

namespace {

const char* const kShapefileSet[] = {"cpg", "dbf", "idx", "prj", "shp", "shx"};

QByteArray blobOf(const GeometryBuffer& geometry)
{
    const std::vector<uint8_t> bytes = geometry.SaveToDaz();
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
}

bool insertRows(fdo::FeatureFileWriter& writer, const std::vector<ShapeRow>& rows, std::wstring& error)
{
    for (const ShapeRow& row : rows)
        if (!writer.Insert(row.values, row.geometry, error))
            return false;
    return writer.Close(error);
}

std::wstring shapeCountText(int64_t n)
{
    return QLocale(QLocale::English).toString(qlonglong(n)).toStdWString();
}

std::wstring shapeTooManyContours(int64_t feature, int64_t contours, const std::wstring& name,
                                  const ShapeImportLimits& limits)
{
    return L"Feature " + shapeCountText(feature) + L" of " + name + L" has " + shapeCountText(contours)
           + L" rings or lines; a feature may have at most " + shapeCountText(limits.contours) + L".";
}

std::wstring shapeTooManyVertices(const std::wstring& name, const ShapeImportLimits& limits)
{
    return L"The features of " + name + L" have more than " + shapeCountText(limits.vertices)
           + L" vertices, the most an import takes.";
}

bool shapeWithinReach(const Vec3d& p)
{
    return IsWithinModelReach(p.x) && IsWithinModelReach(p.y) && IsWithinModelReach(p.z);
}

// The set's members in `folder` are replaced by those in `scratch` (a
// member missing there goes): the old ones are first moved into the scratch
// folder, then the new ones into their place; on any failure what was moved
// is moved back, so that the old set is whole again. `keepScratch` is set
// when an old member could not be put back and stays there.
bool replaceShapefileSet(const QDir& folder, const QString& base, const QDir& scratch, bool& keepScratch)
{
    const auto member = [&base](const QDir& dir, const char* extension, const char* prefix = "") {
        return dir.filePath(QLatin1String(prefix) + base + QLatin1Char('.') + QLatin1String(extension));
    };
    const auto move = [](const QString& from, const QString& to) {
        return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
    };
    // A name of the set taken by anything but a file (a folder, say) is not ours to replace.
    for (const char* extension : kShapefileSet) {
        const QFileInfo old(member(folder, extension));
        if (old.exists() && !old.isSymLink() && !old.isFile()) {
            KVON_LOG(Log::Error, "Cannot replace " << old.absoluteFilePath() << ": it is not a file");
            return false;
        }
    }
    std::vector<const char*> setAside, placed;
    const auto undo = [&] {
        for (const char* extension : placed)
            QFile::remove(member(folder, extension));
        for (const char* extension : setAside) {
            if (move(member(scratch, extension, "old-"), member(folder, extension)))
                continue;
            keepScratch = true;
            KVON_LOG(Log::Error, "Cannot put back " << member(folder, extension) << "; it is kept as "
                                                    << member(scratch, extension, "old-"));
        }
        return false;
    };
    for (const char* extension : kShapefileSet) {
        const QFileInfo old(member(folder, extension));
        if (!old.exists() && !old.isSymLink())
            continue;
        if (!move(old.absoluteFilePath(), member(scratch, extension, "old-"))) {
            KVON_LOG(Log::Error, "Cannot replace " << old.absoluteFilePath());
            return undo();
        }
        setAside.push_back(extension);
    }
    for (const char* extension : kShapefileSet) {
        if (!QFileInfo::exists(member(scratch, extension)))
            continue;
        if (!move(member(scratch, extension), member(folder, extension))) {
            KVON_LOG(Log::Error, "Cannot write " << member(folder, extension));
            return undo();
        }
        placed.push_back(extension);
    }
    return true;
}

int32_t shapeReadBigEndian(const char* b)
{
    const auto* u = reinterpret_cast<const unsigned char*>(b);
    return int32_t((uint32_t(u[0]) << 24) | (uint32_t(u[1]) << 16) | (uint32_t(u[2]) << 8) | uint32_t(u[3]));
}

int32_t shapeReadLittleEndian(const char* b)
{
    const auto* u = reinterpret_cast<const unsigned char*>(b);
    return int32_t(uint32_t(u[0]) | (uint32_t(u[1]) << 8) | (uint32_t(u[2]) << 16) | (uint32_t(u[3]) << 24));
}

// The parts and points that the records of a Shapefile declare, from the
// record headers its index points at, checked before GDAL builds any
// geometry: it joins a polygon's rings one at a time, in time that grows
// with the square of their number. Records it cannot find are left to the
// reading, which finds them unreadable.
std::wstring checkShapeRecordHeaders(const QString& shpPath, const ShapeImportLimits& limits, const std::wstring& name)
{
    const QFileInfo info(shpPath);
    if (info.suffix().compare(QLatin1String("shp"), Qt::CaseInsensitive) != 0)
        return {};
    const QString stem = info.absoluteDir().filePath(info.completeBaseName());
    QFile index(stem + (info.suffix() == QLatin1String("SHP") ? QStringLiteral(".SHX") : QStringLiteral(".shx")));
    QFile main(shpPath);
    if (!index.open(QIODevice::ReadOnly) || !main.open(QIODevice::ReadOnly))
        return {};
    // The count was checked against the limit: the index read is bounded.
    const qint64 entries = std::min<qint64>((index.size() - 100) / 8, limits.features);
    if (entries <= 0 || !index.seek(100))
        return {};
    const QByteArray offsets = index.read(entries * 8);
    int64_t vertices = 0;
    for (qint64 n = 0; n * 8 + 8 <= offsets.size(); ++n) {
        const qint64 offset = qint64(shapeReadBigEndian(offsets.constData() + n * 8)) * 2;
        char head[44];
        if (offset < 100 || !main.seek(offset + 8) || main.read(head, 4) != 4)
            continue;
        const int32_t type = shapeReadLittleEndian(head);
        const bool multiPoint = type == 8 || type == 18 || type == 28;
        const bool parts = type == 3 || type == 5 || type == 13 || type == 15 || type == 23 || type == 25 || type == 31;
        if (!multiPoint && !parts)
            continue;
        const int want = multiPoint ? 36 : 40; // the box, then the counts
        if (main.read(head + 4, want) != want)
            continue;
        const int64_t contours = uint32_t(shapeReadLittleEndian(head + 36));
        if (parts && contours > limits.contours)
            return shapeTooManyContours(n + 1, contours, name, limits);
        vertices += uint32_t(shapeReadLittleEndian(head + 4 + want - 4));
        if (vertices > limits.vertices)
            return shapeTooManyVertices(name, limits);
    }
    return {};
}

} // namespace

QByteArray PointBlob(const Vec2d& point)
{
    GeometryBuffer geometry(1, GeometryBuffer::Dim_XY, false);
    geometry.SetGeometryType(GeometryBuffer::GT_Point);
    geometry.MoveTo(point.x, point.y);
    return blobOf(geometry);
}

QByteArray LineBlob(const std::vector<Vec2d>& points)
{
    GeometryBuffer geometry(int(points.size()), GeometryBuffer::Dim_XY, false);
    geometry.SetGeometryType(GeometryBuffer::GT_LineString);
    for (size_t i = 0; i < points.size(); ++i)
        geometry.AddPoint(i == 0, points[i].x, points[i].y);
    return blobOf(geometry);
}

std::wstring PointWkt(const Vec3d& point)
{
    return QStringLiteral("POINT Z (%1 %2 %3)")
        .arg(point.x, 0, 'g', 17)
        .arg(point.y, 0, 'g', 17)
        .arg(point.z, 0, 'g', 17)
        .toStdWString();
}

bool WriteShapefile(const std::wstring& path, fdo::FeatureFileWriter::GeometryKind kind,
                    const std::vector<fdo::ColumnDef>& columns, const std::vector<ShapeRow>& rows)
{
    if (path.empty())
        return false;
    const QFileInfo target(QString::fromStdWString(path));
    const QString base = target.completeBaseName();
    if (base.isEmpty() || !File::CheckCreateDirectory(target.absolutePath().toStdWString()))
        return false;
    // Written beside the old set, so that each file is replaced in one step.
    QTemporaryDir scratch(target.absoluteDir().filePath(QStringLiteral(".") + base + QStringLiteral("-XXXXXX")));
    if (!scratch.isValid()) {
        KVON_LOG(Log::Error, "Cannot write " << target.absoluteFilePath() << ": " << scratch.errorString());
        return false;
    }
    const QString written = QDir(scratch.path()).filePath(base + QStringLiteral(".shp"));
    std::wstring error;
    std::unique_ptr<fdo::FeatureFileWriter> writer = fdo::FeatureFileWriter::New(error);
    if (!writer || !writer->Create(written.toStdWString(), kind, columns, error) || !insertRows(*writer, rows, error)) {
        KVON_LOG(Log::Error, "Cannot write " << target.absoluteFilePath() << ": " << QString::fromStdWString(error));
        return false;
    }
    bool keepScratch = false;
    const bool replaced = replaceShapefileSet(target.absoluteDir(), base, QDir(scratch.path()), keepScratch);
    scratch.setAutoRemove(!keepScratch);
    return replaced;
}

bool AppendToShapefile(const std::wstring& path, const std::vector<ShapeRow>& rows)
{
    std::wstring error;
    std::unique_ptr<fdo::FeatureFileWriter> writer = fdo::FeatureFileWriter::New(error);
    if (!writer || !writer->OpenForAppend(path, error) || !insertRows(*writer, rows, error)) {
        KVON_LOG(Log::Error, "Cannot add to " << QString::fromStdWString(path) << ": " << QString::fromStdWString(error));
        return false;
    }
    return true;
}

std::wstring ShapefileSystemRefusal(const std::wstring& path, std::shared_ptr<SRSCoordSys>* system)
{
    if (system)
        system->reset();
    const QFileInfo info(QString::fromStdWString(path));
    const std::wstring name = info.fileName().toStdWString();
    fdo::DatabaseFdo file;
    if (!file.Connect(path, nullptr, nullptr, false, true) || file.Count() == 0)
        return name + L" cannot be read as a Shapefile.";
    const std::string wkt = file.CoordSysWkt(0);
    // A .prj the reader could make nothing of must not pass for none: the
    // features would be taken to lie in the model's system.
    const QDir folder = info.dir();
    bool prj = false;
    for (const QString& entry : folder.entryList({info.completeBaseName() + QStringLiteral(".*")}, QDir::Files))
        prj = prj || entry.compare(info.completeBaseName() + QStringLiteral(".prj"), Qt::CaseInsensitive) == 0;
    const std::shared_ptr<SRSCoordSys> cs =
        wkt.empty() ? nullptr : SRSCoordSys::Create(QString::fromStdString(wkt).toStdWString());
    if ((!wkt.empty() || prj) && !cs)
        return L"The coordinate system of " + name + L" is not known.";
    if (system)
        *system = cs;
    return std::wstring();
}

std::wstring ShapefileMetricRefusal(const std::wstring& path, std::shared_ptr<SRSCoordSys>* system)
{
    std::shared_ptr<SRSCoordSys> cs;
    const std::wstring refused = ShapefileSystemRefusal(path, &cs);
    if (system)
        system->reset();
    if (!refused.empty() || !cs)
        return refused;
    const std::wstring name = QFileInfo(QString::fromStdWString(path)).fileName().toStdWString();
    if (cs->IsGeographic())
        return name + L" is in longitude and latitude (" + cs->GetName()
               + L"): its lengths cannot be measured in metres.";
    if (system)
        *system = cs;
    return std::wstring();
}

bool ReadShapes(const std::wstring& path, const ShapeVisitor& feature, bool everyRow)
{
    fdo::DatabaseFdo file;
    if (!file.Connect(path, nullptr, nullptr, false, true) || file.Count() == 0 || !file.BeginRead(0))
        return false;
    const int column = file.GetTableDef(0)->IndexOf(file.GeometryColumn(0));
    fdo::Row row;
    while (file.ReadNext(row)) {
        const fdo::Value& value = row.Get(column);
        const QByteArray blob = column < 0 || value.IsNull() ? QByteArray() : value.AsBlob();
        GeometryBuffer geometry;
        if ((blob.isEmpty() || !geometry.LoadFromDaz(blob.constData(), size_t(blob.size()))) && !everyRow)
            continue;
        if (!feature(row, geometry))
            break;
    }
    file.EndRead();
    return true;
}

std::wstring CheckShapesForImport(const std::wstring& path, const ShapeImportLimits& limits)
{
    const std::wstring name = QFileInfo(QString::fromStdWString(path)).fileName().toStdWString();
    fdo::DatabaseFdo file;
    if (!file.Connect(path, nullptr, nullptr, false, true) || file.Count() == 0)
        return name + L" cannot be read as a Shapefile.";
    const int column = file.GetTableDef(0)->IndexOf(file.GeometryColumn(0));
    if (column < 0)
        return name + L" holds no geometry.";
    // The index's count: what the reader would go through, known before any feature is read.
    const int64_t total = file.RowCount(0);
    if (total <= 0)
        return name + L" holds no features.";
    if (total > limits.features)
        return name + L" holds " + shapeCountText(total) + L" features; an import takes at most "
               + shapeCountText(limits.features) + L".";
    const std::wstring declared = checkShapeRecordHeaders(QString::fromStdWString(path), limits, name);
    if (!declared.empty())
        return declared;
    if (!file.BeginRead(0))
        return name + L" cannot be read as a Shapefile.";
    Progress progress(L"Checking " + name, total, true, true);
    fdo::Row row;
    int64_t number = 0, unreadable = 0, vertices = 0;
    std::wstring firstUnreadable;
    while (file.ReadNext(row)) {
        ++number;
        if (!progress.incValue())
            return L"The import was cancelled.";
        const fdo::Value& value = row.Get(column);
        const QByteArray blob = value.IsNull() ? QByteArray() : value.AsBlob();
        GeometryBuffer geometry;
        std::string why;
        if (blob.isEmpty() || !geometry.LoadFromDaz(blob.constData(), size_t(blob.size()), &why)
            || geometry.point_count() == 0) {
            if (unreadable++ == 0)
                firstUnreadable = L"feature " + shapeCountText(number) + L": "
                                  + (why.empty() ? std::wstring(L"it has none")
                                                 : QString::fromStdString(why).toStdWString());
            continue;
        }
        if (geometry.geom_type() != GeometryBuffer::GT_MultiPoint && int64_t(geometry.cntr_count()) > limits.contours)
            return shapeTooManyContours(number, geometry.cntr_count(), name, limits);
        vertices += int64_t(geometry.point_count());
        if (vertices > limits.vertices)
            return shapeTooManyVertices(name, limits);
        for (size_t i = 0; i < geometry.point_count(); ++i)
            if (!shapeWithinReach(geometry.GetPoint(i)))
                return L"Feature " + shapeCountText(number) + L" of " + name + L" has a coordinate beyond \u00b1"
                       + shapeCountText(int64_t(kModelCoordinateReach))
                       + L", far outside any model: nothing was imported.";
    }
    file.EndRead();
    // An index that lies may also end the reading early.
    if (number < total) {
        if (unreadable == 0)
            firstUnreadable = L"feature " + shapeCountText(number + 1) + L": the file ends before it";
        unreadable += total - number;
    }
    if (unreadable > 0)
        return shapeCountText(unreadable) + L" of the " + shapeCountText(total) + L" features of " + name
               + L" have no geometry that can be read (" + firstUnreadable
               + L"); the file may be cut short or its index damaged: nothing was imported.";
    return std::wstring();
}

} // namespace kvon::exchange
