/*
 * Keeps the folder settings and the register of open models, and carries out the operations on a
 * model as a whole: open, create, copy, move and delete. A model on disk is a database, SQLite's
 * side files next to it and a files folder, and these have to stay together. Creating a model
 * builds and closes the database first and then takes the same locked open path as an existing
 * one; a move that keeps its source becomes a copy. One non-recursive mutex guards both the folder
 * strings and the register, so code that holds it must not call a getter or isOpenCityModel.
 */
#include "CoreModelManager.h"

#include "CoreModel.h"
#include "DatabaseUpgradeJournal.h"
#include "NewModelConfig.h"

#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseSchema.h>
#include <Oriv_Data/ModelBoundary.h>
#include <Oriv_Data/StandardClasses.h>
#include <Oriv_FeatureStore/Connection.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Files/SideFile.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Platform/Log.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QUuid>

#include <sqlite3.h>

#include <vector>

namespace kvon {
namespace api {

namespace {

std::wstring managerNewModelGuid()
{
    // QUuid's default text form includes the braces, so the stored identity has them too.
    return QUuid::createUuid().toString().toStdWString();
}

} // namespace

CoreModelManager::CoreModelManager() = default;
CoreModelManager::~CoreModelManager() = default;

std::wstring CoreModelManager::getUserDataFolder() const
{
    // The string is copied while the lock is held, so a setter on another thread cannot change it
    // under the caller.
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_userDataFolder;
}

bool CoreModelManager::setUserDataFolder(const std::wstring& folder)
{
    if (folder.empty())
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_userDataFolder = folder;
    return true;
}

std::wstring CoreModelManager::getResourceDataFolder() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_resourceDataFolder;
}

bool CoreModelManager::setResourceDataFolder(const std::wstring& folder)
{
    // The disk is asked before the mutex is taken, so a slow drive does not hold up threads that
    // only read a folder.
    if (!File::IsDir(folder))
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_resourceDataFolder = folder;
    return true;
}

std::wstring CoreModelManager::getLocalLibraryDataFolder() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_localLibraryDataFolder;
}

bool CoreModelManager::setLocalLibraryDataFolder(const std::wstring& folder)
{
    if (!File::IsDir(folder))
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_localLibraryDataFolder = folder;
    return true;
}

std::wstring CoreModelManager::getLocalTileCacheFolder() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_localTileCacheFolder;
}

void CoreModelManager::setLocalTileCacheFolder(const std::wstring& folder)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_localTileCacheFolder = folder;
}

std::wstring CoreModelManager::getAssetsDataFolder() const
{
    // Reads the member directly: getResourceDataFolder() would lock the same mutex again on this
    // thread. Without the empty check the result would be a bare "assets" path that names no
    // resource folder.
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_resourceDataFolder.empty())
        return {};
    return File::ConcatPaths(m_resourceDataFolder, L"assets") + L"/";
}

std::wstring CoreModelManager::getModelStorageFolder() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_modelStorageFolder;
}

bool CoreModelManager::setModelStorageFolder(const std::wstring& folder)
{
    if (folder.empty())
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_modelStorageFolder = folder;
    return true;
}

std::shared_ptr<CoreModel> CoreModelManager::createCoreModel()
{
    return std::make_shared<CoreModel>();
}

std::shared_ptr<CoreModel> CoreModelManager::openCityModel(const std::wstring& dbPath,
                                                           DatabaseUpgradeJournal& journal)
{
    return openWithJournal(dbPath, journal);
}

// Checks come first, then the lock file, then the model object, then open, and only a model that
// opened enters the register. Each early return hands back null, and the lock goes with whichever
// object owns it at that point.
std::shared_ptr<CoreModel> CoreModelManager::openWithJournal(const std::wstring& dbPath,
                                                             DatabaseUpgradeJournal& journal)
{
    // The absolute path is also the key in m_openModels, so a relative and an absolute spelling of
    // one database meet in the same entry.
    const std::wstring path = File::AbsoluteFilePath(dbPath);
    const QString shownPath = QString::fromStdWString(path);
    if (isOpenCityModel(path)) {
        KVON_LOG(Log::Warning, "The model is open already: " << shownPath);
        return nullptr;
    }

    std::wstring details;
    // Validated before any locking, so a refused path gets no lock folder or lock file from the
    // steps below.
    const int validity = DatabaseSchema::ValidateModel(path, &details);
    if (validity != DatabaseSchema::Valid) {
        KVON_LOG(Log::Error, "Cannot open the model " << shownPath << " (" << validity << "): "
                                                      << QString::fromStdWString(details));
        return nullptr;
    }

    // One holder at a time. A lock file nobody can read names no holder:
    // take the model over and tell the model's listeners, who warn the user.
    const QString lockPath = QString::fromStdWString(CoreModel::LockFilePath(path));
    // The lock lives in the model's unversioned folder, never through a link
    // out of it; a link in that folder's place is set aside. Anything but a
    // regular file where the lock goes (a link, a FIFO) is no lock of ours.
    const std::wstring lockFolder = QFileInfo(lockPath).absolutePath().toStdWString();
    // The result of the second MakeFolder is not looked at, because without the folder the lock
    // file cannot be made and tryLock below reports that.
    if (!SideFile::MakeFolder(lockFolder)) {
        SideFile::SetAside(lockFolder, "the folder is a link");
        SideFile::MakeFolder(lockFolder);
    }
    if (!SideFile::IsFile(lockPath.toStdWString()))
        SideFile::Remove(lockPath.toStdWString());
    // Kept until the end, because the signal can only be sent once there is an open model to send
    // it.
    bool corruptedLock = false;
    if (QFileInfo::exists(lockPath)) {
        QLockFile probe(lockPath);
        qint64 pid = 0;
        QString host, application;
        // The probe only reads the file. It never holds the lock, so its destructor leaves the
        // file where it is.
        if (!probe.getLockInfo(&pid, &host, &application)) {
            corruptedLock = true;
            KVON_LOG(Log::Warning, "Unreadable model lock file replaced: " << lockPath);
            // With the stale time of zero set below, QLockFile would not treat a file without a
            // readable process id as stale, and tryLock would go on failing.
            QFile::remove(lockPath);
        }
    }
    auto lock = std::make_unique<QLockFile>(lockPath);
    // Zero switches off expiry by age. With QLockFile's default of 30 seconds, a model held open
    // for two hours would look abandoned and another process could take it. A lock whose process
    // has died on this machine is still recognised and replaced.
    lock->setStaleLockTime(0);
    // A timeout of zero means no waiting: a model held elsewhere is refused at once.
    if (!lock->tryLock(0)) {
        if (lock->error() == QLockFile::LockFailedError)
            KVON_LOG(Log::Error, "The model is in use by another process: " << shownPath);
        else // the lock file cannot be made: say where, not who
            KVON_LOG(Log::Error, "Cannot open the model " << shownPath << ": the folder "
                                                          << QFileInfo(lockPath).absolutePath()
                                                          << " cannot be written");
        return nullptr;
    }

    // Virtual, so the object may be of a derived class, and an override may refuse by returning
    // null. The lock is then still owned here and is released on return.
    std::shared_ptr<CoreModel> model = createCoreModel();
    if (!model) {
        KVON_LOG(Log::Error, "No model object for " << shownPath);
        return nullptr;
    }
    // The lock is handed over before open, so from here on it lives exactly as long as the model
    // keeps it. The two getters each take m_mutex, which must therefore be free here.
    model->adopt(std::move(lock), getResourceDataFolder(), getAssetsDataFolder());

    // The version is noted before open receives the same journal. If it cannot be read, the
    // journal gets no source version and opening goes on.
    if (DatabaseSchema::NeedsUpgrade(path)) {
        DbVersion version;
        if (DatabaseSchema::GetDBSchemaVersion(path, version))
            journal.setSourceVersion(version, path);
    }

    if (!model->open(path, std::wstring(), std::wstring(), journal, std::wstring()))
        return nullptr; // the model's lock goes with it

    {
        std::lock_guard<std::mutex> guard(m_mutex);
        // Entries of closed models are swept out here, at the next successful open. After A is
        // opened and closed, its expired entry stays until, say, B opens; lookups in between have
        // to test expired() themselves.
        for (auto it = m_openModels.begin(); it != m_openModels.end();) {
            if (it->second.expired())
                it = m_openModels.erase(it);
            else
                ++it;
        }
        // Stored as a weak pointer, so the register never keeps a model alive; the caller's
        // pointer does.
        m_openModels[path] = model;
    }
    // Sent after the mutex is released and the model is registered, so a listener can call back
    // into the manager without a deadlock and finds the model open.
    if (corruptedLock)
        model->corruptedLockFile.emit(true);
    return model;
}

// Works in two phases: what must be in the database before its first open is written through a
// Database object, and the remaining settings go through the opened model. Failing to store the
// extent, identity or frame is logged but does not stop the creation.
std::shared_ptr<CoreModel> CoreModelManager::newCityModel(const NewModelConfig& config,
                                                          const std::wstring& dbPath)
{
    const std::wstring path = File::AbsoluteFilePath(dbPath);
    QString error;
    {
        // The pointer lives only in this block, so the new database object is gone before
        // openWithJournal validates and locks the same path.
        std::unique_ptr<Database> created = Database::Create(path, config.databaseCS, &error);
        if (!created) {
            KVON_LOG(Log::Error, "Cannot create the model " << QString::fromStdWString(path) << ": "
                                                            << error);
            return nullptr;
        }
        // The markup class and the classes the shipped draw tools draw into;
        // a new model is made for building-pad design.
        if (!StandardClasses::AddMissing(*created, &error)
            || StandardClasses::EnsureClassOfType(*created, ClassType_BuildingPad, &error) < 0) {
            KVON_LOG(Log::Error, "Cannot create the model " << QString::fromStdWString(path) << ": "
                                                            << error);
            return nullptr;
        }
        // Given in the stored system, and there before the model first
        // opens: a geographic model's frame is centred on it.
        if (config.extent.isValid()
            && !created->SetMetaValue(ModelBoundary::MetaKey,
                                      ModelBoundary::MetaValue(created.get(), GeometryBuffer(config.extent), true)))
            KVON_LOG(Log::Error, "Cannot store the extent of the model " << QString::fromStdWString(path));
        if (!created->SetMetaValue(CoreModel::ModelGuidMetaKey, managerNewModelGuid()))
            KVON_LOG(Log::Error, "Cannot store the identity of the model " << QString::fromStdWString(path));
        if (!created->KeepMetricFrameOrigin())
            KVON_LOG(Log::Error, "Cannot store the frame of the model " << QString::fromStdWString(path));
    }

    DatabaseUpgradeJournal journal;
    std::shared_ptr<CoreModel> model = openWithJournal(path, journal);
    if (!model)
        return nullptr;
    // Empty settings are passed over, so the model keeps what it has. The driving side is a plain
    // bool with no unset state and is therefore written each time.
    if (!config.description.empty())
        model->setDescription(config.description.c_str());
    if (!config.userCS.empty()) {
        // A text from which no coordinate system can be made leaves the user system as it was,
        // without failing the creation.
        if (std::shared_ptr<SRSCoordSys> cs = SRSCoordSys::Create(config.userCS))
            model->setUserCS(cs);
    }
    for (const auto& [kind, standards] : config.designStandards)
        model->setDesignStandards(kind, standards);
    model->setRightSideDriving(config.rightSideDriving);
    if (!config.defaultRainfallID.empty())
        model->setDefaultRainfallID(config.defaultRainfallID);
    // The configured values are where the model starts, not an undo step.
    if (!model->FlushUndoStack())
        KVON_LOG(Log::Warning, "The new model's history could not be reset");
    return model;
}

bool CoreModelManager::isOpenCityModel(const std::wstring& dbPath) const
{
    const std::wstring path = File::AbsoluteFilePath(dbPath);
    std::lock_guard<std::mutex> guard(m_mutex);
    auto it = m_openModels.find(path);
    // An entry may outlive its model until the next open sweeps it, so finding the path is not
    // enough.
    return it != m_openModels.end() && !it->second.expired();
}

void CoreModelManager::getOpenCityModels(
    const std::function<void(const std::shared_ptr<CoreModel>&)>& visit) const
{
    if (!visit)
        return;
    // Strong pointers are gathered under the lock and visited after it. The visitor may then open
    // models or query the manager without a deadlock, and no model can be destroyed before its
    // turn even if its other owners let go.
    std::vector<std::shared_ptr<CoreModel>> models;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        for (const auto& entry : m_openModels) {
            if (std::shared_ptr<CoreModel> model = entry.second.lock())
                models.push_back(std::move(model));
        }
    }
    for (const std::shared_ptr<CoreModel>& model : models)
        visit(model);
}

namespace {

// SQLite's files beside a database.
const wchar_t* const kManagerSideFileSuffixes[] = {L"-wal", L"-shm", L"-journal"};

// The whole database, consistent even while another connection writes.
bool managerBackupDatabase(const std::wstring& source, const std::wstring& target, QString& error)
{
    // The source is read without side files: a shipped sample's folder may
    // be read-only, and a plain reader of a WAL file leaves -wal and -shm
    // beside it. A source that another connection has open is read as usual.
    std::wstring openError;
    const std::unique_ptr<fdo::Database> reader =
        fdo::Database::Open(source, fdo::Database::Open_ReadOnly | fdo::Database::Open_NoSideFiles, &openError);
    if (!reader) {
        error = QString::fromStdWString(openError);
        return false;
    }
    // This handle belongs to the reader and is not closed here; only the target handle is.
    sqlite3* from = reader->Handle();
    sqlite3* to = nullptr;
    const QByteArray targetName = QFile::encodeName(QString::fromStdWString(target));
    bool ok = sqlite3_open_v2(targetName.constData(), &to,
                              SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXCLUSIVE, nullptr)
              == SQLITE_OK;
    if (ok) {
        // Lets SQLite wait up to five seconds for a lock on the source before it reports busy.
        sqlite3_busy_timeout(from, 5000);
        sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
        if (!backup) {
            ok = false;
        } else {
            int rc = SQLITE_OK;
            do {
                // Copies up to 256 pages at a time and frees the source between steps, so others
                // can write meanwhile; SQLite restarts the copy when another connection has
                // changed the source. A database of 600 pages takes steps of 256, 256 and 88, the
                // last answering SQLITE_DONE. Busy and locked are passing states: the loop sleeps
                // 20 ms and repeats the step, while any other code ends it.
                rc = sqlite3_backup_step(backup, 256);
                if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
                    sqlite3_sleep(20);
            } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
            ok = rc == SQLITE_DONE;
            // Has to come before the target is closed, since SQLite refuses to close a connection
            // with an unfinished backup. It also leaves a failed step's error on the target
            // connection, where the message is read below.
            sqlite3_backup_finish(backup);
        }
    }
    // The text belongs to the connection, so it is fetched before the close. The target handle is
    // null only if SQLite could not allocate it; the source is asked then.
    if (!ok)
        error = QString::fromUtf8(sqlite3_errmsg(to ? to : from));
    // Needed after a failed open too, as SQLite usually returns a handle even then. Closing null
    // does nothing.
    sqlite3_close(to);
    return ok;
}

// Removes a model's database, side files and files folder; true when none
// of them is left.
bool managerRemoveModelFiles(const std::wstring& dbPath)
{
    // In the lines below the removal stands to the left of "&& ok", so an earlier failure does not
    // skip it. If the -wal file cannot be removed, the database and the folder are still tried and
    // the result stays false.
    bool ok = true;
    for (const wchar_t* suffix : kManagerSideFileSuffixes) {
        const std::wstring side = dbPath + suffix;
        if (File::Exists(side))
            ok = File::Remove(side) && ok;
    }
    if (File::Exists(dbPath))
        ok = File::Remove(dbPath) && ok;
    return File::DeleteFolder(DatabaseSchema::FilesPath(dbPath), true) && ok;
}

} // namespace

bool CoreModelManager::deleteCityModel(const std::wstring& dbPath, bool remote, bool /*purge*/)
{
    const std::wstring path = File::AbsoluteFilePath(dbPath);
    const QString shownPath = QString::fromStdWString(path);
    // Refused before anything local is touched, so a caller asking for both copies never loses
    // just the local one.
    if (remote) {
        KVON_LOG(Log::Warning, "No cloud service: the cloud copy of " << shownPath << " cannot be deleted");
        return false;
    }
    if (!File::IsFile(path)) {
        KVON_LOG(Log::Warning, "No model to delete at " << shownPath);
        return false;
    }
    // Two different tests: the register knows the models opened through this manager, the lock
    // file also tells of other processes.
    if (isOpenCityModel(path) || CoreModel::IsLocked(path)) {
        KVON_LOG(Log::Warning, "Cannot delete the model " << shownPath << ": it is open");
        return false;
    }
    // Idle pooled connections keep the file open, and Windows does not remove a file that SQLite
    // holds open.
    Database::CloseAllFreeConnections(path.c_str());
    if (!managerRemoveModelFiles(path)) {
        KVON_LOG(Log::Error, "The model " << shownPath << " could not be deleted completely");
        return false;
    }
    return true;
}

// A plain move only renames, so the model keeps its stored identity. With keepSource it goes
// through copyCityModel, which gives the target a new one.
bool CoreModelManager::moveCityModel(const std::wstring& dbPath, const std::wstring& targetDbPath,
                                     bool keepSource)
{
    const std::wstring source = File::AbsoluteFilePath(dbPath);
    const std::wstring target = File::AbsoluteFilePath(targetDbPath);
    if (!File::IsFile(source) || target.empty() || File::Equals(source, target))
        return false;
    if (isOpenCityModel(source) || CoreModel::IsLocked(source)) {
        KVON_LOG(Log::Warning, "Cannot move the model " << QString::fromStdWString(source) << ": it is open");
        return false;
    }
    if (keepSource) {
        DatabaseUpgradeJournal journal;
        // The null description leaves the copy with the source's description.
        return copyCityModel(source, target, false, journal, nullptr);
    }
    const std::wstring targetFiles = DatabaseSchema::FilesPath(target);
    // MakePath stands last, so the target's folder is made only once both target paths are known
    // to be free.
    if (File::Exists(target) || File::Exists(targetFiles) || !File::MakePath(File::AbsoluteDir(target)))
        return false;
    Database::CloseAllFreeConnections(source.c_str());
    // Side files first: a database without its write-ahead log loses data.
    bool ok = true;
    // Once a rename fails, ok stops the later ones, so what has moved is always the first part of
    // this sequence: side files, database, files folder.
    for (const wchar_t* suffix : kManagerSideFileSuffixes) {
        if (ok && File::Exists(source + suffix))
            ok = File::Rename(source + suffix, target + suffix);
    }
    ok = ok && File::Rename(source, target);
    const std::wstring sourceFiles = DatabaseSchema::FilesPath(source);
    if (ok && File::Exists(sourceFiles))
        ok = File::Rename(sourceFiles, targetFiles);
    if (!ok) {
        // Put back what moved so the model stays whole at its old place.
        for (const wchar_t* suffix : kManagerSideFileSuffixes) {
            // Moves back only what is at the target and gone from the source. If the -wal file
            // moved but the database rename failed, the -wal file returns here and the database,
            // still in its place, is skipped below.
            if (File::Exists(target + suffix) && !File::Exists(source + suffix))
                File::Rename(target + suffix, source + suffix);
        }
        if (File::Exists(target) && !File::Exists(source))
            File::Rename(target, source);
        if (File::Exists(targetFiles) && !File::Exists(sourceFiles))
            File::Rename(targetFiles, sourceFiles);
        KVON_LOG(Log::Error, "Cannot move the model " << QString::fromStdWString(source) << " to "
                                                      << QString::fromStdWString(target));
    }
    return ok;
}

// Copies the database, then the files folder, then adjusts the copy's own metadata. Failures after
// the backup has started meet in one place at the end, which logs them and removes the target.
bool CoreModelManager::copyCityModel(const std::wstring& dbPath, const std::wstring& targetDbPath,
                                     bool /*flag*/, DatabaseUpgradeJournal& journal,
                                     const wchar_t* description)
{
    const std::wstring source = File::AbsoluteFilePath(dbPath);
    const std::wstring target = File::AbsoluteFilePath(targetDbPath);
    const QString shownTarget = QString::fromStdWString(target);
    if (!File::IsFile(source) || target.empty() || File::Equals(source, target))
        return false;
    const std::wstring sourceFiles = DatabaseSchema::FilesPath(source);
    const std::wstring targetFiles = DatabaseSchema::FilesPath(target);
    // This check also protects existing data: the cleanup at the end deletes whatever is at the
    // target paths, which is right only because they were free here.
    if (File::Exists(target) || File::Exists(targetFiles)) {
        KVON_LOG(Log::Warning, "Cannot copy a model onto " << shownTarget << ": the path is taken");
        return false;
    }
    if (!File::MakePath(File::AbsoluteDir(target)))
        return false;

    // The journal may have no notifier, hence the test before each use.
    DatabaseUpgradeJournal::ProgressNotifier* notifier = journal.getNotifier();
    if (notifier)
        notifier->setStage(L"Copying model");
    QString error;
    bool ok = managerBackupDatabase(source, target, error);
    // A source without a files folder is copied as a database alone, and that counts as success.
    if (ok && File::IsDir(sourceFiles)) {
        if (notifier)
            notifier->setDetail(L"Copying model files");
        ok = File::CopyContent(sourceFiles, targetFiles, false, File::Files | File::Folders);
        // The source's holder does not hold the copy.
        const std::wstring copiedLock = CoreModel::LockFilePath(target);
        // The copied lock file names the process that has the source open. While that process
        // runs, opening the copy would be refused as in use.
        if (ok && File::Exists(copiedLock))
            File::Remove(copiedLock);
        if (!ok)
            error = QStringLiteral("the files folder could not be copied");
    }
    if (ok) {
        // A copy is a local model at its own path; it names no other. It
        // keeps the source's version: a copy of an older model is the one
        // that the upgrade of a copy then upgrades.
        DbVersion version;
        // Read before the copy is opened in Upgrade mode. The flag keeps an unread version out of
        // the comparison below.
        const bool versioned = DatabaseSchema::GetDBSchemaVersion(target, version);
        std::unique_ptr<Database> copy = Database::Open(target, &error, Database::OpenMode::Upgrade);
        ok = copy != nullptr;
        // Strictly older than 15.0.0: a 14.2.0 copy in Tessaly mode sets the mark, a 15.0.0 copy
        // does not.
        if (ok && versioned && version < DbVersion(15, 0, 0) && copy->IsTessalyMode())
            journal.topologyUpdateRequired = 1;
        if (ok && copy->HasMetaValue("Uri"))
            ok = copy->RemoveMetaValue("Uri");
        // The backup brought the source's identity along; without a new one, two models would
        // carry the same.
        if (ok)
            ok = copy->SetMetaValue(CoreModel::ModelGuidMetaKey, managerNewModelGuid());
        if (ok && description && *description)
            ok = copy->SetMetaValue("Description", description);
        // The Database object goes first and the idle connections after it, so that the target is
        // not held open when the cleanup below has to delete it.
        copy.reset();
        Database::CloseAllFreeConnections(target.c_str());
    }
    if (!ok) {
        KVON_LOG(Log::Error, "Cannot copy the model " << QString::fromStdWString(source) << " to "
                                                      << shownTarget << ": " << error);
        managerRemoveModelFiles(target);
        return false;
    }
    if (notifier)
        notifier->stepDone();
    return true;
}

bool CoreModelManager::isCachedModel(const std::wstring& path) const
{
    // Takes its copy through the getter, which locks, so the comparisons run without the mutex.
    // While no storage folder is set, no path counts as cached.
    const std::wstring storage = getModelStorageFolder();
    if (storage.empty() || path.empty())
        return false;
    // The storage folder itself counts as well as what lies below it. The path is compared as
    // given, not made absolute first.
    return File::Equals(storage, path) || File::IsRootFolderOf(storage, path);
}

} // namespace api
} // namespace kvon
