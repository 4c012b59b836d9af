#include "PointCloudDataImportConfig.h"

#include <Oriv_Data/Database.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Geo/SRSTransform.h>
#include <Oriv_TileCache/LasReader.h>

#include <QFileInfo>
#include <QString>
#include <QStringList>

namespace kvon::api {

namespace {

// Where copied point clouds go, inside the files folder.
const char kPointCloudImportFolder[] = "PointClouds";

QStringList pointCloudImportFiles(const QString& path)
{
    return {QFileInfo(path).absoluteFilePath()};
}

} // namespace

const wchar_t* const PointCloudDataImportConfig::PROVIDER_GUID = L"{point-cloud-provider}";

PointCloudDataImportConfig::PointCloudDataImportConfig(CoreModel* model) : DataImportConfig(model)
{
    providerId = PROVIDER_GUID;
}

bool PointCloudDataImportConfig::ReadInfo(const std::wstring& path, Info& out, std::wstring& error)
{
    LasReader reader;
    if (!reader.open(path, error))
        return false;
    Info info;
    info.cs = reader.coordinateSystem();
    // The extent and count are those of the points read: a header's may be
    // anything.
    const bool read = reader.readPoints(
        [&info](const std::vector<LasReader::Point>& chunk) {
            for (const LasReader::Point& p : chunk) {
                info.classes.insert(p.classification);
                info.bounds.extend(Vec3d(p.x, p.y, p.z));
            }
            info.count += chunk.size();
            return true;
        },
        error);
    if (!read)
        return false;
    out = std::move(info);
    return true;
}

void PointCloudDataImportConfig::potentialTargetClasses(const std::function<bool(const wchar_t*)>& sink) const
{
    fileRowTargetClasses(ClassType_PlatformPointCloud, sink);
}

bool PointCloudDataImportConfig::import(BBox2d& extent, uint64_t& added, uint64_t&, uint64_t& removed,
                                        bool keepExisting, bool)
{
    const auto fail = [this](const std::wstring& why) { return importFailed(why); };
    Database* db = databaseToImportInto();
    if (!db)
        return false;
    std::wstring path = sourcePath;
    if (path.empty() && connectionString.compare(0, 5, L"File=") == 0)
        path = connectionString.substr(5);
    if (path.empty())
        return fail(L"The data source names no file.");
    Info read;
    std::wstring error;
    if (!ReadInfo(path, read, error))
        return fail(error);
    info = read;
    if (!chooseFileRowTarget(*db, ClassType_PlatformPointCloud))
        return fail(L"The model has no point-cloud class that can hold a point cloud.");

    // Where it lies: its own system, else the one chosen for it.
    std::shared_ptr<SRSCoordSys> from = info.cs.empty() ? srcCS : SRSCoordSys::Create(info.cs);
    const std::shared_ptr<SRSCoordSys> to = db->GetCoordinateSystem();
    if (!from)
        return fail(L"The coordinate system of '" + path + L"' is unknown: choose the coordinate system of the data source.");
    // The points are drawn as the file has them: only a file without a
    // system of its own may be taken in the model's.
    if (info.cs.empty() && to && !from->IsEquivalent(*to))
        return fail(L"The point cloud '" + path + L"' names no coordinate system of its own and can only be used in the model's.");
    if (info.count == 0)
        return fail(L"The point cloud '" + path + L"' holds no point with a position.");
    BBox2d box(Vec2d(info.bounds.min.x, info.bounds.min.y), Vec2d(info.bounds.max.x, info.bounds.max.y));
    if (to) {
        const std::shared_ptr<SRSTransform> transform = SRSTransform::Create(from.get(), to.get());
        if (!transform || !transform->Transform(box))
            return fail(L"The point cloud '" + path + L"' cannot be placed in the model's coordinate system.");
    }
    srcCS = from;
    setExtent(info.bounds);
    return importFileRow(*db, pointCloudImportFiles(QString::fromStdWString(path)),
                         QLatin1String(kPointCloudImportFolder), box, extent, added, removed, keepExisting,
                         pointCloudImportFiles);
}

} // namespace kvon::api
