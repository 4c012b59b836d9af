/*
 * Reports the models found on this computer, and later additions, updates and removals, through
 * the provider's signals. A reset collects the recently used models and the data folder in one go.
 * After that, a change in the watched folder restarts a timer, and when it fires the folder is
 * compared with the set of paths listed last. Notifications from the application skip the
 * comparison and are reported at once. They and the reset write the same mutex-guarded set, so the
 * next comparison does not announce a model of the folder a second time. Following the folder
 * needs initialize() first, which sets the folder and creates watcher and timer.
 */
#include "LocalModelProvider.h"

#include "ModelBrowserUtils.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonModel.h>

#include <Oriv_Data/DatabaseSchema.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_ServiceFoundation/ServiceFoundation.h>

#include <QFileSystemWatcher>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <mutex>
#include <set>

namespace kvon {

LocalModelProvider::LocalModelProvider() = default;

LocalModelProvider::~LocalModelProvider() = default;

bool LocalModelProvider::IsCompleteModel(const std::wstring& path)
{
    // A database that arrives ahead of its files folder fails here without being opened;
    // refreshFromFolder then keeps it pending.
    if (!File::IsFile(path) || !File::IsDir(DatabaseSchema::FilesPath(path)))
        return false;
    // A copy still under way reads as no model, or one without its version
    // or its settings yet; a newer or non-geolocated model is still listed.
    switch (DatabaseSchema::ValidateModel(path, nullptr)) {
    case DatabaseSchema::Unreadable:
    case DatabaseSchema::UnknownVersion:
    case DatabaseSchema::DamagedSupportFiles:
        return false;
    default:
        return true;
    }
}

std::string LocalModelProvider::id() const
{
    return "LocalModelProvider";
}

void LocalModelProvider::initialize()
{
    KvonApplication* app = KvonApplication::Instance();
    if (!app)
        return;
    // The context object of these connections is the application, not this provider, so Qt does
    // not end them when the provider goes; the stored handle is what can. Direct connections run
    // the handler inside the emit, on the emitting thread.
    m_qtConnections.push_back(QObject::connect(app, &KvonApplication::ModelCreated, app,
                                               [this](std::wstring path) { onModelAdded(path); },
                                               Qt::DirectConnection));
    m_qtConnections.push_back(QObject::connect(app, &KvonApplication::ModelDeleted, app,
                                               [this](std::wstring path) { onModelDeleted(path); },
                                               Qt::DirectConnection));
    m_qtConnections.push_back(QObject::connect(
        app, &KvonApplication::ModelUpgraded, app,
        [this](KvonModel* model) {
            if (model)
                onModelUpgrade(model->getModelUri());
        },
        Qt::DirectConnection));

    // Other functions compare this folder with the directory of a record's uri as plain strings,
    // so it has to be kept in the same normalized form.
    m_folder = File::NormalizedPathString(app->GetUserDataPath().toStdWString(), false);
    m_watcher = std::make_unique<QFileSystemWatcher>();
    m_refreshTimer = std::make_unique<QTimer>();
    // Copies and saves come as bursts of changes: list once they settle.
    m_refreshTimer->setSingleShot(true);
    m_refreshTimer->setInterval(300);
    // The timer is the context of all three connections. It is declared after the watcher and so
    // destroyed before it, which ends the connections before the watcher goes.
    QObject::connect(m_refreshTimer.get(), &QTimer::timeout, m_refreshTimer.get(), [this] { refreshFromFolder(); });
    // start() on a running timer begins the interval anew: changes at 0, 200 and 400 ms give a
    // single refresh at 700 ms.
    auto changed = [this](const QString&) { m_refreshTimer->start(); };
    QObject::connect(m_watcher.get(), &QFileSystemWatcher::directoryChanged, m_refreshTimer.get(), changed);
    QObject::connect(m_watcher.get(), &QFileSystemWatcher::fileChanged, m_refreshTimer.get(), changed);
    watchUserDataFolder();
    // A watcher that still holds its watches when it goes waits for the
    // kernel to retire them, at times 10 ms and more of the exit: dropped as
    // the application quits, they are retired while the shut-down runs.
    m_qtConnections.push_back(QObject::connect(app, &QCoreApplication::aboutToQuit, app,
                                               [this] { stopWatching(); }, Qt::DirectConnection));
}

void LocalModelProvider::stopWatching()
{
    // There is no watcher when initialize() found no application.
    if (!m_watcher)
        return;
    // The timer stops first, because a refresh still due would call watchUserDataFolder() and add
    // the folder's watch again.
    m_refreshTimer->stop();
    const QStringList paths = m_watcher->files() + m_watcher->directories();
    if (!paths.isEmpty())
        m_watcher->removePaths(paths);
}

void LocalModelProvider::watchUserDataFolder()
{
    const QString folder = QString::fromStdWString(m_folder);
    // May be called repeatedly: a folder already watched is not added twice. Qt drops the watch of
    // a directory that is deleted, so each refresh asks again in case the folder has been
    // replaced.
    if (m_watcher && !m_folder.empty() && !m_watcher->directories().contains(folder) && File::IsDir(m_folder))
        m_watcher->addPath(folder);
}

void LocalModelProvider::refreshFromFolder()
{
    // A running reset lists the folder itself; the next change catches up.
    if (m_folder.empty() || !resetFinished())
        return;
    watchUserDataFolder();
    std::set<std::wstring> present;
    File::ProcessEntries(
        [&](const std::wstring& entry) {
            // The path is built the same way as in collectModelsFromFolder, otherwise the two sets
            // would not match and every model would look both new and removed.
            present.insert(File::NormalizedPathString(File::ConcatPaths(m_folder, entry), false));
            return true;
        },
        m_folder, L"*.sqlite", 2);

    // The comparison works on a copy, so the mutex is not held while databases are opened and
    // validated.
    std::set<std::wstring> listed;
    {
        std::lock_guard<std::mutex> lock(m_listedMutex);
        listed = m_listed;
    }
    Records added;
    Records removed;
    QStringList pending;
    // With a and b listed and b and c present, c is added if it is complete, a is removed, and b
    // is left alone.
    for (const std::wstring& path : present) {
        if (listed.count(path))
            continue;
        if (!IsCompleteModel(path)) {
            pending << QString::fromStdWString(path);
            continue;
        }
        // The path is noted even when the record turns out to be a copy of a cloud model, so later
        // refreshes do not open that database again.
        listed.insert(path);
        std::shared_ptr<ModelData> record = ModelBrowserUtils::CreateLocalModelData(path);
        if (isLocalModel(*record))
            added.push_back(std::move(record));
    }
    for (auto it = listed.begin(); it != listed.end();) {
        if (present.count(*it)) {
            ++it;
            continue;
        }
        // The file is gone, so this record carries little more than name and uri. The uri is
        // enough: ModelBrowserModel looks its own record up by it and skips a uri that it does not
        // list.
        removed.push_back(ModelBrowserUtils::CreateLocalModelData(*it));
        it = listed.erase(it);
    }
    {
        std::lock_guard<std::mutex> lock(m_listedMutex);
        m_listed = std::move(listed);
    }
    // A database still being written changes without touching the folder:
    // watch it until it counts.
    const QStringList watched = m_watcher->files();
    for (const QString& file : watched)
        if (!pending.contains(file))
            m_watcher->removePath(file);
    for (const QString& file : pending)
        if (!watched.contains(file))
            m_watcher->addPath(file);

    // Removals go out first, so a renamed model leaves under its old name before it appears under
    // the new one.
    if (!removed.empty())
        signalDataRemoved(removed);
    if (!added.empty())
        signalDataAdded(added);
}

void LocalModelProvider::resetImpl()
{
    Records records = collectModels();
    // A canceled run sends neither records nor the completion signal;
    // ModelBrowserModel::cancelProviderTasks ends the reset itself.
    if (isCanceled())
        return;
    records.erase(std::remove_if(records.begin(), records.end(),
                                 [this](const std::shared_ptr<ModelData>& record) {
                                     return !record || !isLocalModel(*record);
                                 }),
                  records.end());
    if (!m_folder.empty()) {
        std::set<std::wstring> listed;
        for (const std::shared_ptr<ModelData>& record : records)
            if (File::AbsoluteDir(record->uri) == m_folder)
                listed.insert(record->uri);
        std::lock_guard<std::mutex> lock(m_listedMutex);
        m_listed = std::move(listed);
    }
    signalDataAdded(records);
    signalResetCompleted();
}

AModelProvider::Records LocalModelProvider::collectModels() const
{
    Records records;
    // These go in first, because collectModelsFromFolder skips a path that already has a record;
    // for a model found both ways the recently used record is the one kept.
    getMRUModels(records);
    if (const KvonApplication* app = KvonApplication::Instance())
        collectModelsFromFolder(app->GetUserDataPath().toStdWString(), records);
    return records;
}

bool LocalModelProvider::isLocalModel(const ModelData& record) const
{
    // CreateLocalModelData sets -1 when no model info could be read. A record with another id
    // still counts as local if its file lies outside the cloud folder.
    if (record.modelId == -1)
        return true;
    // The environment and its folder are fixed for the process.
    static std::once_flag once;
    static std::wstring cloudFolder;
    std::call_once(once, [] {
        const ServiceFoundation* foundation = ServiceFoundation::Instance(true);
        const ServiceEnvironmentType environment =
            foundation ? foundation->GetConfiguration().GetServiceEnvironmentType() : ServiceEnvironmentProd;
        if (const KvonApplication* app = KvonApplication::Instance())
            cloudFolder = app->GetCloudModelEnvPath(environment).toStdWString();
    });
    // Without an application the folder stays empty, and then every record counts as local.
    return cloudFolder.empty() || !File::IsRootFolderOf(cloudFolder, record.uri);
}

void LocalModelProvider::collectModelsFromFolder(const std::wstring& folder, Records& records) const
{
    std::set<std::wstring> known;
    for (const std::shared_ptr<ModelData>& record : records)
        if (record)
            known.insert(record->uri);
    File::ProcessEntries(
        [&](const std::wstring& entry) {
            const std::wstring path = File::NormalizedPathString(File::ConcatPaths(folder, entry), false);
            // After a cancel the remaining entries are passed over without opening their
            // databases.
            if (isCanceled())
                return true;
            if (known.insert(path).second)
                records.push_back(ModelBrowserUtils::CreateLocalModelData(path));
            return true;
        },
        folder, L"*.sqlite", 2);
}

void LocalModelProvider::onModelAdded(const std::wstring& path)
{
    std::shared_ptr<ModelData> record = ModelBrowserUtils::CreateLocalModelData(path);
    ModelBrowserUtils::TouchModelData(record);
    record->type = static_cast<ModelType>(record->type | RecentlyUsed);
    // Noted before the signal goes out: the new file also triggers the watcher, and the refresh
    // that follows must find the path already listed.
    if (File::AbsoluteDir(record->uri) == m_folder) {
        std::lock_guard<std::mutex> lock(m_listedMutex);
        m_listed.insert(record->uri);
    }
    signalDataAdded({record});
}

void LocalModelProvider::onModelDeleted(const std::wstring& path)
{
    {
        std::lock_guard<std::mutex> lock(m_listedMutex);
        // Erasing first keeps the next refresh from reporting the same removal again. The path is
        // normalized as it was on insertion; erasing one that is not in the set does nothing.
        m_listed.erase(File::NormalizedPathString(path, false));
    }
    signalDataRemoved({ModelBrowserUtils::CreateLocalModelData(path)});
}

void LocalModelProvider::onModelUpgrade(const std::wstring& path)
{
    std::shared_ptr<ModelData> record = ModelBrowserUtils::CreateLocalModelData(path);
    if (!record)
        return;
    ModelBrowserUtils::TouchModelData(record);
    record->type = static_cast<ModelType>(record->type | RecentlyUsed);
    signalDataUpdated({record});
}

} // namespace kvon
