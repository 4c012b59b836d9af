#include "CoreModel.h"

#include "DataImportConfig.h"
#include "DatabaseUpgradeJournal.h"
#include "ModelFileWriter.h"

#include <Oriv_Data/ClassExtents.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseSchema.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/GeoPackage.h>
#include <Oriv_Data/ModelBoundary.h>
#include <Oriv_Data/ModelSettings.h>
#include <Oriv_Data/DrainageConnectorColumns.h>
#include <Oriv_Data/StandardClasses.h>
#include <Oriv_Data/DiffStat.h>
#include <Oriv_Git/DbVersions.h>
#include <Oriv_Git/GitRepo.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/ModelPaths.h>
#include <Oriv_TileCache/ITileCacheStorage.h>

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

#include <atomic>
#include <mutex>
#include <set>

namespace kvon {
namespace api {

namespace {

// Keys of the core-model values in the database's meta table.
const char* const kMetaDescription = "Description";
const char* const kMetaSkyTexture = "SkyTexture";
const char* const kMetaTerrainStyle = "DefaultTerrainStyle";
const char* const kMetaDesignStandards = "DesignStandards.";
const char* const kMetaGenerationTime = "GenerationTime";
const char* const kMetaUserCS = "UserCS";
const char* const kMetaBoundary = ModelBoundary::MetaKey;
const char* const kMetaSkyType = "SkyType";
const char* const kMetaMaxTileSize = "MaxTileSize";
const char* const kMetaUri = "Uri";
const char* const kMetaGroupId = "GroupId";
const char* const kMetaModelId = "ModelId";

const wchar_t* const kLockFileName = L"model.lock";

int coreModelMetaInt(const Database* db, const char* key, int fallback)
{
    if (!db || !db->HasMetaValue(key))
        return fallback;
    bool ok = false;
    const int value = QString::fromStdWString(db->GetMetaValue(key)).toInt(&ok);
    return ok ? value : fallback;
}

} // namespace

struct CoreModel::Impl {
    std::unique_ptr<Database> db;
    std::unique_ptr<GitRepo> featureRepo;
    std::unique_ptr<GitRepo> metaRepo;
    // Held by the manager's open; released when the model goes.
    std::unique_ptr<QLockFile> lock;
    std::shared_ptr<ITileCacheStorage> tcStorage;
    std::wstring resourceDataFolder;
    std::wstring assetsDataFolder;
    std::atomic<int64_t> bytesOnDisk{0};

    // Texts handed out as pointers: interned, so a pointer stays valid for
    // the model's life even when another thread commits meanwhile.
    mutable std::mutex textMutex;
    mutable std::set<std::string> messages;
    mutable std::set<std::wstring> texts;

    const char* intern(const std::string& text) const
    {
        if (text.empty())
            return nullptr;
        std::lock_guard<std::mutex> guard(textMutex);
        return messages.insert(text).first->c_str();
    }

    const wchar_t* internMeta(const char* key) const
    {
        if (!db || !db->HasMetaValue(key))
            return nullptr;
        const std::wstring value = db->GetMetaValue(key);
        std::lock_guard<std::mutex> guard(textMutex);
        return texts.insert(value).first->c_str();
    }

    void setMeta(const char* key, const wchar_t* value)
    {
        if (!db)
            return;
        const bool ok = value ? db->SetMetaValue(key, value) : db->RemoveMetaValue(key);
        if (!ok)
            KVON_LOG(Log::Error, "CoreModel: cannot store the model value " << key);
    }
};

CoreModel::CoreModel()
    : d(std::make_unique<Impl>())
{
}

CoreModel::~CoreModel()
{
    // Repositories point into the database; the lock goes last, after the
    // database is closed.
    d->featureRepo.reset();
    d->metaRepo.reset();
    d->tcStorage.reset();
    d->db.reset();
    if (d->lock)
        d->lock->unlock();
}

void CoreModel::adopt(std::unique_ptr<QLockFile> lock, const std::wstring& resourceDataFolder,
                      const std::wstring& assetsDataFolder)
{
    d->lock = std::move(lock);
    d->resourceDataFolder = resourceDataFolder;
    d->assetsDataFolder = assetsDataFolder;
}

bool CoreModel::open(const std::wstring& dbPath, const std::wstring&, const std::wstring&,
                     DatabaseUpgradeJournal& journal, const std::wstring&)
{
    if (d->db) {
        KVON_LOG(Log::Warning, "CoreModel: the model is open already");
        return false;
    }
    QString error;
    // Only the upgrade opens an older model for editing; the manager records
    // it in the journal (with its rollback point) before it opens the model.
    const bool upgrading = journal.upgraded && File::Equals(journal.dbPath(), dbPath);
    // The store's part of that upgrade, once the store's checks passed (a
    // damaged or unwritable model is refused as it is).
    if (upgrading && DatabaseSchema::NeedsUpgrade(dbPath)) {
        bool ok = Database::Open(dbPath, &error, Database::OpenMode::Upgrade) != nullptr; // checked, closed again
        ok = ok && GeoPackage::UpgradeModel(dbPath, &error);
        if (!ok) {
            KVON_LOG(Log::Error, "CoreModel: cannot upgrade " << QString::fromStdWString(dbPath) << ": " << error);
            return false;
        }
    }
    const Database::OpenMode mode = upgrading ? Database::OpenMode::Upgrade : Database::OpenMode::Edit;
    // Data-source records of an older layout get their mapping column, and
    // feature classes made before every class kept its features' data source
    // that column (without it nothing can be imported into them), once the
    // store's checks passed; a model that cannot be written reads them
    // without.
    const bool oldRecords = DataImportConfig::RecordTableNeedsUpgrade(dbPath);
    const bool oldClasses = StandardClasses::SourceColumnsNeedUpgrade(dbPath);
    // Pipe connectors, pipelines and end structures of older models get the
    // columns their drainage values are kept in, the same way.
    const bool oldConnectors = DrainageConnectorColumns::NeedUpgrade(dbPath);
    if (oldRecords || oldClasses || oldConnectors) {
        std::unique_ptr<Database> checked = Database::Open(dbPath, &error, mode);
        const bool writable = checked && !checked->IsReadOnly();
        checked.reset();
        if (writable && ((oldRecords && !DataImportConfig::UpgradeRecordTable(dbPath, &error))
                         || (oldClasses && !StandardClasses::UpgradeSourceColumns(dbPath, &error))
                         || (oldConnectors && !DrainageConnectorColumns::AddMissing(dbPath, &error)))) {
            KVON_LOG(Log::Error, "CoreModel: cannot upgrade " << QString::fromStdWString(dbPath) << ": " << error);
            return false;
        }
    }
    std::unique_ptr<Database> db = Database::Open(dbPath, &error, mode);
    if (!db) {
        KVON_LOG(Log::Error, "CoreModel: cannot open " << QString::fromStdWString(dbPath) << ": " << error);
        return false;
    }
    d->db = std::move(db);
    d->featureRepo = std::make_unique<DbVersions>(d->db.get());
    d->metaRepo = std::make_unique<GitRepo>(d->db.get());
    updateSizeOnDisk();
    return true;
}

bool CoreModel::isOpen() const
{
    return d->db != nullptr;
}

bool CoreModel::IsReadOnly() const
{
    return d->db && d->db->IsReadOnly();
}

Database* CoreModel::Db() const
{
    return d->db.get();
}

bool CoreModel::CommitChanges(const char* utf8Text, UndoType type)
{
    if (!d->db)
        return false;
    return d->db->CommitChanges(utf8Text ? std::string(utf8Text) : std::string(), int(type));
}

bool CoreModel::UndoCommit(DiffStat& diff)
{
    diff.clear();
    return d->db && d->db->UndoCommit(diff);
}

bool CoreModel::RedoCommit(DiffStat& diff)
{
    diff.clear();
    return d->db && d->db->RedoCommit(diff);
}

const char* CoreModel::UndoMessage() const
{
    return d->db ? d->intern(d->db->UndoMessage()) : nullptr;
}

const char* CoreModel::RedoMessage() const
{
    return d->db ? d->intern(d->db->RedoMessage()) : nullptr;
}

bool CoreModel::FlushUndoStack()
{
    return d->db && d->db->FlushUndoStack();
}

GitRepo* CoreModel::FeatureRepo() const
{
    return d->featureRepo.get();
}

GitRepo* CoreModel::MetaRepo() const
{
    return d->metaRepo.get();
}

std::wstring CoreModel::ActiveProposal() const
{
    return d->db ? d->db->ActiveProposal() : std::wstring(GitRepo::MasterBranch);
}

std::vector<std::wstring> CoreModel::ListProposals(std::wstring* active) const
{
    if (d->db)
        return d->db->ListProposals(active);
    if (active)
        *active = GitRepo::MasterBranch;
    return {GitRepo::MasterBranch};
}

bool CoreModel::CreateProposal(const wchar_t* name, bool makeActive)
{
    if (!d->db || !name)
        return false;
    const std::wstring previous = d->db->ActiveProposal();
    if (!d->db->CreateProposal(name))
        return false;
    DiffStat unused; // the new proposal holds the same rows
    return makeActive || d->db->SwitchToProposal(previous, unused);
}

bool CoreModel::SwitchToProposal(const wchar_t* name, DiffStat* diff)
{
    DiffStat local;
    return d->db && name && d->db->SwitchToProposal(name, diff ? *diff : local);
}

bool CoreModel::MergeProposal(const wchar_t* from, DiffStat* diff, IDiffReadCallback* conflicts)
{
    DiffStat local;
    return d->db && from && d->db->MergeProposal(from, diff ? *diff : local, conflicts);
}

bool CoreModel::DeleteProposal(const wchar_t* name)
{
    return d->db && name && d->db->DeleteProposal(name);
}

bool CoreModel::isTessalyMode() const
{
    return d->db && d->db->IsTessalyMode();
}

ToolTipProcessor* CoreModel::getToolTipProcessor() const
{
    return d->db ? d->db->GetToolTipProcessor() : nullptr;
}

bool CoreModel::reloadModelSettings()
{
    return d->db && d->db->ReloadModelSettings();
}

void CoreModel::updateWithProgress(const std::function<void()>& work)
{
    if (work)
        work();
}

void CoreModel::updateCloudInfo(bool)
{
    // A local model has no cloud copy to ask about.
}

std::wstring CoreModel::getModelDataFolder() const
{
    return d->db ? d->db->FilesPath() : std::wstring();
}

std::wstring CoreModel::getUnverDataFolder() const
{
    return d->db ? d->db->UnverPath() : std::wstring();
}

std::wstring CoreModel::getResourceDataFolder() const
{
    return d->resourceDataFolder;
}

std::wstring CoreModel::getResourceCacheFolder() const
{
    return d->db ? d->db->UnverPath() + L"ResourceCache/" : std::wstring();
}

std::wstring CoreModel::getAssetsDataFolder() const
{
    return d->assetsDataFolder;
}

std::wstring CoreModel::getStylesDataFolder() const
{
    return d->db ? d->db->FilesPath() + CONTENT_STYLES_PATH : std::wstring();
}

std::wstring CoreModel::getSkiesDataFolder() const
{
    return d->db ? d->db->FilesPath() + L"content/Skies/" : std::wstring();
}

std::wstring CoreModel::getModelLibraryDataFolder() const
{
    return d->db ? d->db->FilesPath() + L"content/" : std::wstring();
}

std::wstring CoreModel::getName() const
{
    return d->db ? File::BaseName(d->db->FileName()) : std::wstring();
}

std::wstring CoreModel::getModelUri() const
{
    if (!d->db)
        return {};
    const std::wstring uri = d->db->GetMetaValue(kMetaUri);
    return uri.empty() ? d->db->FileName() : uri;
}

int CoreModel::getGroupId() const
{
    return coreModelMetaInt(d->db.get(), kMetaGroupId, -1);
}

int CoreModel::getModelId() const
{
    return coreModelMetaInt(d->db.get(), kMetaModelId, -1);
}

std::wstring CoreModel::getModelGuid() const
{
    return d->db ? d->db->GetMetaValue(ModelGuidMetaKey) : std::wstring();
}

int64_t CoreModel::bytesOnDisk() const
{
    return d->bytesOnDisk.load();
}

void CoreModel::updateSizeOnDisk()
{
    if (!d->db)
        return;
    const std::wstring dbPath = d->db->FileName();
    int64_t bytes = std::max<int64_t>(File::Size(dbPath), 0);
    for (const wchar_t* suffix : {L"-wal", L"-shm"})
        bytes += std::max<int64_t>(File::Size(dbPath + suffix), 0);
    bytes += std::max<int64_t>(File::FolderSize(d->db->FilesPath()), 0);
    d->bytesOnDisk.store(bytes);
}

const wchar_t* CoreModel::getDescription() const
{
    return d->internMeta(kMetaDescription);
}

void CoreModel::setDescription(const wchar_t* text)
{
    d->setMeta(kMetaDescription, text);
}

const wchar_t* CoreModel::getSkyTextureFileName() const
{
    return d->internMeta(kMetaSkyTexture);
}

void CoreModel::setSkyTextureFileName(const wchar_t* fileName)
{
    d->setMeta(kMetaSkyTexture, fileName);
}

const wchar_t* CoreModel::getDefaultTerrainStyle() const
{
    return d->internMeta(kMetaTerrainStyle);
}

void CoreModel::setDefaultTerrainStyle(const wchar_t* style)
{
    d->setMeta(kMetaTerrainStyle, style);
}

std::wstring CoreModel::getDesignStandards(int kind) const
{
    return d->db ? d->db->GetMetaValue(kMetaDesignStandards + std::to_string(kind)) : std::wstring();
}

void CoreModel::setDesignStandards(int kind, const std::wstring& standards)
{
    d->setMeta((kMetaDesignStandards + std::to_string(kind)).c_str(), standards.c_str());
}

// Driving side and rainfall live in ModelSettings.json, where generation
// reads them, so there is one place for each.
std::wstring CoreModel::getDefaultRainfallID() const
{
    ModelSettings* settings = d->db ? d->db->GetModelSettings() : nullptr;
    return settings ? settings->getDefaultRainfallID() : std::wstring();
}

void CoreModel::setDefaultRainfallID(const std::wstring& id)
{
    ModelSettings* settings = d->db ? d->db->GetModelSettings() : nullptr;
    if (settings && !settings->setDefaultRainfallID(id))
        KVON_LOG(Log::Error, "CoreModel: cannot store the default rainfall");
}

bool CoreModel::getRightSideDriving() const
{
    ModelSettings* settings = d->db ? d->db->GetModelSettings() : nullptr;
    return settings ? settings->getRightSideDriving() : true;
}

void CoreModel::setRightSideDriving(bool rightSide)
{
    ModelSettings* settings = d->db ? d->db->GetModelSettings() : nullptr;
    if (settings && !settings->setRightSideDriving(rightSide))
        KVON_LOG(Log::Error, "CoreModel: cannot store the driving side");
}

bool CoreModel::hasGenerationTime() const
{
    return getGenerationTime().isValid();
}

QDateTime CoreModel::getGenerationTime() const
{
    if (!d->db)
        return {};
    return QDateTime::fromString(QString::fromStdWString(d->db->GetMetaValue(kMetaGenerationTime)),
                                 Qt::ISODateWithMs);
}

void CoreModel::setGenerationTime(const QDateTime& time)
{
    if (!time.isValid()) {
        d->setMeta(kMetaGenerationTime, nullptr);
        return;
    }
    d->setMeta(kMetaGenerationTime, time.toString(Qt::ISODateWithMs).toStdWString().c_str());
}

std::shared_ptr<SRSCoordSys> CoreModel::getUserCS() const
{
    if (!d->db)
        return nullptr;
    const std::wstring code = d->db->GetMetaValue(kMetaUserCS);
    return code.empty() ? nullptr : SRSCoordSys::Create(code);
}

std::shared_ptr<GeometryBuffer> CoreModel::getBoundary() const
{
    return ModelBoundary::Read(d->db.get());
}

void CoreModel::setBoundary(const GeometryBuffer* boundary)
{
    if (!boundary || boundary->point_count() == 0) {
        if (d->db && d->db->HasMetaValue(kMetaBoundary))
            d->setMeta(kMetaBoundary, nullptr);
        return;
    }
    const std::wstring value = ModelBoundary::MetaValue(d->db.get(), *boundary);
    if (value.empty()) {
        KVON_LOG(Log::Error, "CoreModel: the model boundary does not convert into the model's stored system");
        return;
    }
    d->setMeta(kMetaBoundary, value.c_str());
}

BBox2d CoreModel::getExtent() const
{
    return d->db ? ClassExtents::Of(d->db.get(), d->db->GetAllClassIDs()) : BBox2d();
}

void CoreModel::setUserCS(const std::shared_ptr<SRSCoordSys>& cs)
{
    if (!d->db)
        return;
    const std::wstring code = cs ? cs->GetCode(true) : std::wstring();
    if (code == d->db->GetMetaValue(kMetaUserCS))
        return;
    d->setMeta(kMetaUserCS, code.empty() ? nullptr : code.c_str());
    userCSChanged.emit(true);
}

SkyType CoreModel::getSkyType() const
{
    const int type = coreModelMetaInt(d->db.get(), kMetaSkyType, SkyType_None);
    if (type >= SkyType_None && type <= SkyType_Dynamic)
        return SkyType(type);
    KVON_LOG(Log::Warning, "CoreModel: the model's sky type " << type << " is not known; no sky is shown");
    return SkyType_None;
}

void CoreModel::setSkyType(SkyType type)
{
    d->setMeta(kMetaSkyType, std::to_wstring(int(type)).c_str());
}

double CoreModel::getMaxTileSize() const
{
    if (!d->db)
        return 0.0;
    bool ok = false;
    const double size = QString::fromStdWString(d->db->GetMetaValue(kMetaMaxTileSize)).toDouble(&ok);
    return ok ? size : 0.0;
}

void CoreModel::setMaxTileSize(double size)
{
    d->setMeta(kMetaMaxTileSize, QString::number(size, 'g', 17).toStdWString().c_str());
}

ITileCacheStorage* CoreModel::tcStorage() const
{
    return d->tcStorage.get();
}

void CoreModel::setTcStorage(std::shared_ptr<ITileCacheStorage> storage)
{
    d->tcStorage = std::move(storage);
}

std::wstring CoreModel::LockFilePath(const std::wstring& dbPath)
{
    // In the unversioned folder: the undo journal never sees it.
    return DatabaseSchema::UnverPath(DatabaseSchema::FilesPath(File::AbsoluteFilePath(dbPath)))
           + kLockFileName;
}

bool CoreModel::GetCityInfo(CityInfo& info, const std::wstring& dbPath)
{
    if (!File::IsFile(dbPath))
        return false;
    QString error;
    // Lists show older models too, and reading them must not change them.
    std::unique_ptr<Database> db = Database::Open(dbPath, &error, Database::OpenMode::ReadOnly);
    if (!db)
        return false;
    info.name = File::BaseName(dbPath);
    info.description = db->GetMetaValue(kMetaDescription);
    info.userCS = db->GetMetaValue(kMetaUserCS);
    return true;
}

std::wstring CoreModel::LastModificationDate(const std::wstring& dbPath)
{
    const int64_t database = File::LastModifiedDateTime(dbPath);
    if (database < 0 || !File::IsFile(dbPath))
        return {};
    // Committed changes may still sit in the write-ahead log.
    const int64_t seconds = std::max(database, File::LastModifiedDateTime(dbPath + L"-wal"));
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString(Qt::ISODate).toStdWString();
}

CachedModelInformation CoreModel::GetCachedInformation(const std::wstring& dbPath)
{
    if (!File::IsFile(dbPath))
        return CachedModelInformation();
    int64_t bytes = File::Size(dbPath);
    for (const wchar_t* suffix : {L"-wal", L"-shm"})
        bytes += std::max<int64_t>(File::Size(dbPath + suffix), 0);
    bytes += std::max<int64_t>(File::FolderSize(DatabaseSchema::FilesPath(File::AbsoluteFilePath(dbPath))), 0);
    return CachedModelInformation(uint64_t(std::max<int64_t>(bytes, 0)));
}

bool CoreModel::IsLocked(const std::wstring& dbPath)
{
    const QString path = QString::fromStdWString(LockFilePath(dbPath));
    if (!QFileInfo::exists(path))
        return false;
    QLockFile probe(path);
    qint64 pid = 0;
    QString host, application;
    // An unreadable lock file names no holder; the open reports it.
    if (!probe.getLockInfo(&pid, &host, &application))
        return false;
    // tryLock takes a lock whose holder is gone (and removes it again
    // below); it fails while the holder lives, this process included.
    probe.setStaleLockTime(0);
    if (probe.tryLock(0)) {
        probe.unlock();
        return false;
    }
    return probe.error() == QLockFile::LockFailedError;
}

int CoreModel::ValidateModelName(const std::wstring& name)
{
    if (name.empty())
        return 1;
    for (wchar_t c : name) {
        if (c < 0x20 || c == 0x7f)
            return 2;
    }
    for (wchar_t c : name) {
        if (std::wstring(InvalidNameCharacters()).find(c) != std::wstring::npos)
            return 3;
    }
    if (QString::fromStdWString(name).endsWith(QStringLiteral(".sqlite"), Qt::CaseInsensitive))
        return 4;
    return 0;
}

const wchar_t* CoreModel::InvalidNameCharacters()
{
    return L"\\/:*?\"<>|";
}

bool CoreModel::exportModel(const std::wstring& fileName, const std::vector<int64_t>& layerIds,
                            const GeometryBuffer& extent, const std::shared_ptr<SRSCoordSys>& cs,
                            const Vec3d& offset, bool exportTextures, bool /*optimizeMesh*/,
                            bool /*latestFormat*/, std::wstring* error,
                            std::shared_ptr<const ITileMeshSource> source)
{
    std::wstring why;
    if (!isOpen()) {
        why = L"The model is not open.";
    } else if (fileName.empty()) {
        why = L"No file name was given.";
    } else {
        ModelFileWriter::Options options;
        options.layerIds = layerIds;
        options.boundary = &extent;
        options.target = cs;
        options.offset = offset;
        options.materials = exportTextures;
        options.source = std::move(source);
        if (ModelFileWriter::Write(*d->db, fileName, options, &why))
            return true;
    }
    KVON_LOG(Log::Warning, L"Model export to " << fileName << L" failed: " << why);
    if (error)
        *error = why;
    return false;
}

} // namespace api
} // namespace kvon
