#include "DataExchangeFiles.h"

#include <Oriv_FeatureStore/DatabaseFdo.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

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
    for (const char* extension : kShapefileSet) {
        const QString fresh = QDir(scratch.path()).filePath(base + QLatin1Char('.') + QLatin1String(extension));
        const QString old = target.absoluteDir().filePath(base + QLatin1Char('.') + QLatin1String(extension));
        const bool replaced = QFileInfo::exists(fresh)
                                  ? std::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(old).constData()) == 0
                                  : !QFileInfo::exists(old) || QFile::remove(old);
        if (!replaced) {
            KVON_LOG(Log::Error, "Cannot replace " << old);
            return false;
        }
    }
    return true;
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

} // namespace kvon::exchange
