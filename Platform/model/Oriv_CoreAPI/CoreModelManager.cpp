#include "CoreModelManager.h"

#include "CoreModel.h"
#include "DatabaseUpgradeJournal.h"
#include "NewModelConfig.h"

#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseSchema.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Log.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <vector>

namespace kvon {
namespace api {

CoreModelManager::CoreModelManager() = default;
CoreModelManager::~CoreModelManager() = default;

std::wstring CoreModelManager::getUserDataFolder() const
{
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

std::shared_ptr<CoreModel> CoreModelManager::openWithJournal(const std::wstring& dbPath,
                                                             DatabaseUpgradeJournal& journal)
{
    const std::wstring path = File::AbsoluteFilePath(dbPath);
    const QString shownPath = QString::fromStdWString(path);
    if (isOpenCityModel(path)) {
        KVON_LOG(Log::Warning, "The model is open already: " << shownPath);
        return nullptr;
    }

    std::wstring details;
    const int validity = DatabaseSchema::ValidateModel(path, &details);
    if (validity != DatabaseSchema::Valid) {
        KVON_LOG(Log::Error, "Cannot open the model " << shownPath << " (" << validity << "): "
                                                      << QString::fromStdWString(details));
        return nullptr;
    }

    // One holder at a time. A lock file nobody can read names no holder:
    // take the model over and tell the model's listeners, who warn the user.
    const QString lockPath = QString::fromStdWString(CoreModel::LockFilePath(path));
    QDir().mkpath(QFileInfo(lockPath).absolutePath());
    bool corruptedLock = false;
    if (QFileInfo::exists(lockPath)) {
        QLockFile probe(lockPath);
        qint64 pid = 0;
        QString host, application;
        if (!probe.getLockInfo(&pid, &host, &application)) {
            corruptedLock = true;
            KVON_LOG(Log::Warning, "Unreadable model lock file replaced: " << lockPath);
            QFile::remove(lockPath);
        }
    }
    auto lock = std::make_unique<QLockFile>(lockPath);
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        KVON_LOG(Log::Error, "The model is in use by another process: " << shownPath);
        return nullptr;
    }

    std::shared_ptr<CoreModel> model = createCoreModel();
    if (!model) {
        KVON_LOG(Log::Error, "No model object for " << shownPath);
        return nullptr;
    }
    model->adopt(std::move(lock), getResourceDataFolder(), getAssetsDataFolder());

    if (DatabaseSchema::NeedsUpgrade(path)) {
        DbVersion version;
        if (DatabaseSchema::GetDBSchemaVersion(path, version))
            journal.setSourceVersion(version, path);
    }

    if (!model->open(path, std::wstring(), std::wstring(), journal, std::wstring()))
        return nullptr; // the model's lock goes with it

    {
        std::lock_guard<std::mutex> guard(m_mutex);
        for (auto it = m_openModels.begin(); it != m_openModels.end();) {
            if (it->second.expired())
                it = m_openModels.erase(it);
            else
                ++it;
        }
        m_openModels[path] = model;
    }
    if (corruptedLock)
        model->corruptedLockFile.emit(true);
    return model;
}

std::shared_ptr<CoreModel> CoreModelManager::newCityModel(const NewModelConfig& config,
                                                          const std::wstring& dbPath)
{
    const std::wstring path = File::AbsoluteFilePath(dbPath);
    QString error;
    {
        std::unique_ptr<Database> created = Database::Create(path, config.databaseCS, &error);
        if (!created) {
            KVON_LOG(Log::Error, "Cannot create the model " << QString::fromStdWString(path) << ": "
                                                            << error);
            return nullptr;
        }
    }

    DatabaseUpgradeJournal journal;
    std::shared_ptr<CoreModel> model = openWithJournal(path, journal);
    if (!model)
        return nullptr;
    if (!config.description.empty())
        model->setDescription(config.description.c_str());
    if (!config.userCS.empty()) {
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
    return it != m_openModels.end() && !it->second.expired();
}

void CoreModelManager::getOpenCityModels(
    const std::function<void(const std::shared_ptr<CoreModel>&)>& visit) const
{
    if (!visit)
        return;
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

} // namespace api
} // namespace kvon
