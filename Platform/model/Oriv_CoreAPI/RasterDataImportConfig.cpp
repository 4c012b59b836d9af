#include "RasterDataImportConfig.h"

#include "DataImportTransaction.h"
#include "RasterFileInspector.h"

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_FeatureStore/Connection.h>
#include <Oriv_FeatureStore/TableDef.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Geo/SRSTransform.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Math/Vec.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <mutex>

namespace kvon::api {

namespace {

// Where copied rasters go, inside the files folder.
const char kRasterImportFolder[] = "Rasters";

// The files that belong to a raster: itself and its side files.
QStringList rasterImportFiles(const QString& path)
{
    const QFileInfo info(path);
    QStringList files{info.absoluteFilePath()};
    const QDir dir = info.dir();
    const QString stem = info.completeBaseName();
    for (const QString& side : {QStringLiteral("prj"), QStringLiteral("tfw"), QStringLiteral("wld"),
                                QStringLiteral("pgw"), QStringLiteral("jgw"), QStringLiteral("aux.xml")}) {
        for (const QString& name : {stem + QLatin1Char('.') + side, stem + QLatin1Char('.') + side.toUpper(),
                                    info.fileName() + QLatin1Char('.') + side}) {
            const QString candidate = dir.filePath(name);
            if (QFileInfo(candidate).isFile() && !files.contains(QFileInfo(candidate).absoluteFilePath()))
                files.append(QFileInfo(candidate).absoluteFilePath());
        }
    }
    return files;
}

} // namespace

const wchar_t* const RasterDataImportConfig::PROVIDER_GUID = L"{raster-provider}";

RasterDataImportConfig::RasterDataImportConfig(CoreModel* model) : DataImportConfig(model)
{
    providerId = PROVIDER_GUID;
}

bool RasterDataImportConfig::ReadInfo(const std::wstring& path, Info& info, std::wstring& error)
{
    RasterFileInspector* inspector = RasterFileInspector::Get(error);
    return inspector && inspector->readInfo(path, info, error);
}

bool RasterDataImportConfig::import(BBox2d& extent, uint64_t& added, uint64_t&, uint64_t& removed, bool keepExisting,
                                    bool)
{
    const auto fail = [this](const std::wstring& why) { return importFailed(why); };
    Database* db = databaseToImportInto();
    if (!db)
        return false;
    std::wstring path = sourcePath;
    if (path.empty() && connectionString.compare(0, 5, L"File=") == 0)
        path = connectionString.substr(5);
    Info info;
    std::wstring error;
    if (path.empty())
        return fail(L"The data source names no file.");
    if (!ReadInfo(path, info, error))
        return fail(error);
    terrain = info.heights;

    // The target: the class chosen, else the first of the kind that can name a file.
    const ClassType wanted = terrain ? ClassType_TerrainSurface : ClassType_TerrainTexture;
    const auto fits = [db](const std::wstring& className) {
        CityObject table(db, className);
        return table.isValid() && table.getTableDef()->IndexOf(CityObject::_Uri()) >= 0
               && table.getTableDef()->IndexOf(CityObject::_DataSourceID()) >= 0;
    };
    if (targetClassName.empty())
        for (ClassID cls : db->GetClassIDs(wanted))
            if (fits(db->GetDBClassName(cls))) {
                targetClassName = db->GetDBClassName(cls);
                break;
            }
    if (targetClassName.empty() || !fits(targetClassName))
        return fail(terrain ? L"The model has no terrain class that can hold a raster."
                            : L"The model has no image class that can hold a raster.");

    // Where it lies: its own system, else the one chosen for it.
    std::shared_ptr<SRSCoordSys> from = info.wkt.empty() ? srcCS
                                                         : SRSCoordSys::Create(QString::fromStdString(info.wkt).toStdWString());
    const std::shared_ptr<SRSCoordSys> to = db->GetCoordinateSystem();
    if (!from)
        return fail(L"The coordinate system of '" + path + L"' is unknown: choose the coordinate system of the data source.");
    if (info.wkt.empty() && to && !from->IsEquivalent(*to))
        return fail(L"The raster '" + path + L"' names no coordinate system of its own and can only be used in the model's.");
    BBox2d box;
    // ReadInfo above has loaded the inspector.
    RasterFileInspector* inspector = RasterFileInspector::Get(error);
    if (!inspector || !inspector->footprint(path, box, error))
        return fail(error);
    if (to) {
        const std::shared_ptr<SRSTransform> transform = SRSTransform::Create(from.get(), to.get());
        if (!transform || !transform->Transform(box))
            return fail(L"The raster '" + path + L"' cannot be placed in the model's coordinate system.");
    }
    srcCS = from;

    // Copy first; the copies go again if anything after fails.
    const QString folder = QString::fromStdWString(db->FilesPath()) + QLatin1String(kRasterImportFolder);
    if (!QDir().mkpath(folder))
        return fail(L"The model's files folder cannot be written.");
    const QStringList files = rasterImportFiles(QString::fromStdWString(path));
    const QFileInfo main(files.front());
    QString stem = main.completeBaseName();
    for (int n = 2; QFileInfo::exists(QDir(folder).filePath(stem + QLatin1Char('.') + main.suffix())); ++n)
        stem = main.completeBaseName() + QStringLiteral(" (%1)").arg(n);
    QStringList copied;
    const auto removeCopies = [&copied] {
        for (const QString& file : copied)
            QFile::remove(file);
    };
    for (const QString& file : files) {
        const QFileInfo fi(file);
        const QString rest = fi.fileName().mid(main.completeBaseName().size());
        const QString target = QDir(folder).filePath(stem + rest);
        if (!QFile::copy(file, target)) {
            removeCopies();
            return fail(L"'" + file.toStdWString() + L"' cannot be copied into the model's files folder.");
        }
        copied.append(target);
    }
    const std::wstring uri = (QLatin1String(kRasterImportFolder) + QLatin1Char('/') + stem + QLatin1Char('.')
                              + main.suffix())
                                 .toStdWString();

    std::lock_guard<std::recursive_mutex> lock(db->StoreLock());
    DataImportTransaction transaction(db->WriterConnection());
    if (!ensureRecordTable(*db) || !transaction.begin()) {
        removeCopies();
        return fail(L"The model cannot be written.");
    }
    const int64_t storedId = id();
    const std::wstring storedGuid = guid();
    const bool storedImported = hasBeenImported();
    const auto rollBack = [&](const std::wstring& why) {
        transaction.rollback();
        restoreStoredState(storedId, storedGuid, storedImported);
        removeCopies();
        return fail(why);
    };
    setHasBeenImported(true);
    if (!save(false))
        return rollBack(L"The data source could not be stored in the model.");
    CityObject table(db, targetClassName);
    const fdo::Expression mine = CityObject::CreateFilterByDataSourceID(guid());
    std::vector<std::wstring> oldFiles;
    uint64_t deleted = 0;
    if (!keepExisting && storedImported) {
        if (table.querySequential(mine))
            while (table.readNext())
                oldFiles.push_back(table.getUri());
        table.endQuery();
        extent.extend(table.queryExtent(mine));
        if (!table.remove(mine))
            return rollBack(L"The raster imported before could not be removed.");
        deleted = oldFiles.size();
    }
    table.clearPending();
    table.set(CityObject::_DataSourceID(), guid());
    table.set(CityObject::_Uri(), uri);
    if (table.getTableDef()->IndexOf(CityObject::_Name()) >= 0)
        table.set(CityObject::_Name(), name);
    table.setExtent(box);
    if (table.insert() < 0)
        return rollBack(L"The raster could not be written into the model.");
    if (!transaction.commit())
        return rollBack(L"The model cannot be written.");
    // The files of the replaced rows, now that the change holds.
    for (const std::wstring& old : oldFiles)
        if (File::IsPathInsideFolder(old) && old != uri)
            for (const QString& file :
                 rasterImportFiles(QString::fromStdWString(File::ConcatPaths(db->FilesPath(), old))))
                QFile::remove(file);
    extent.extend(box);
    ++added;
    removed += deleted;
    return true;
}

} // namespace kvon::api
