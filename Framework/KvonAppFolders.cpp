/*
 * Decides where the application finds its resources and where it keeps user data, models, tiles
 * and logs. At start-up the folders are gathered from an ini file, the system settings and the
 * user settings, with defaults where nothing usable is stored, and are handed on through the
 * application object. The setters pass folders to the core-model manager, the user settings or
 * both, and the getters read from the same places. The resource and library folders must be
 * accepted before the user folders are set up.
 */
#include "KvonAppFolders.h"

#include <Framework/KvonApplication.h>

#include <Oriv_Application/ReleaseChannel.h>
#include <Oriv_ContentManager/ContentLibrary.h>
#include <Oriv_CoreAPI/CoreModelManager.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_ServiceFoundation/ServiceFoundation.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

namespace kvon {

namespace {

const QString kKvonFoldersProduct = QStringLiteral("Corvane Terrovan");
const QString kKvonFoldersPreviewChannel = QStringLiteral("Tidal Preview");

QString kvonFoldersQ(const std::wstring& text)
{
    return QString::fromStdWString(text);
}

std::wstring kvonFoldersW(const QString& text)
{
    return text.toStdWString();
}

QString kvonFoldersJoin(const QString& folder, const QString& name)
{
    return kvonFoldersQ(File::ConcatPaths(kvonFoldersW(folder), kvonFoldersW(name)));
}

// Folders handed to the core-model manager: forward slashes and exactly one
// trailing "/" (an empty text stays empty).
QString kvonFoldersNormalized(QString folder)
{
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

// Where per-user application data lives (the roaming application data of
// the original platform); empty when the system cannot say.
QString kvonFoldersRoamingData()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

} // namespace

// ---------------------------------------------------------------------------
// Start-up

bool KvonAppFolders::initializePaths()
{
    // Both m_system and m_user are used without a test in this method, so they must be set before
    // it is called.
    const QString appFolder = m_app.applicationFolder();
    QSettings startupFile(QStringLiteral("%1/settings.ini").arg(appFolder), QSettings::IniFormat);

    // "settings.ini" first (a relative folder there lies in the application
    // folder, beside the file), then the system store.
    auto configuredFolder = [&](const QString& key) {
        QString folder = startupFile.value(key, QString()).toString();
        // Without this, a relative entry would depend on the directory the process was started
        // from. "Data" in the file becomes the Data folder inside the application folder.
        if (!folder.isEmpty() && QFileInfo(folder).isRelative())
            folder = kvonFoldersJoin(appFolder, folder);
        // An entry that names no existing folder is treated like a missing one. The value from the
        // system store is not tested here; a bad one shows up when the folder is set below.
        if (folder.isEmpty() || !File::IsDir(kvonFoldersW(folder)))
            folder = m_system->value(key, QString()).toString();
        return folder;
    };
    QString resourceFolder = configuredFolder(QStringLiteral("AppResourcePath/"));
    QString libraryFolder = configuredFolder(QStringLiteral("ContentLocalLibraryPath"));

    // Each of the two folders is redirected on its own and only if it exists, so a build with just
    // one of them keeps the configured path for the other.
    if (m_user->value(QStringLiteral("UseDevResourceRoot"), false).toBool()) {
        KVON_LOG(Log::Info, "Running dev build - using application directory as resource/local library root.");
        const QString devResources = appFolder + QStringLiteral("/Resources/");
        if (File::IsDir(kvonFoldersW(devResources))) {
            resourceFolder = devResources;
            KVON_LOG(Log::Info, "Redirecting resource data folder to: " << resourceFolder);
        }
        const QString devLibrary = appFolder + QStringLiteral("/LocalLibrary/");
        if (File::IsDir(kvonFoldersW(devLibrary))) {
            libraryFolder = devLibrary;
            KVON_LOG(Log::Info, "Redirecting local library data folder to: " << libraryFolder);
        }
    }

    const QString tileCacheKey = QStringLiteral("UserTileCachePath");
    const QString tileCache = m_user->value(tileCacheKey, GetDefaultTileCachePath()).toString();
    // The default is written back only for versions other than 1.1 and only when the key is
    // absent. The path is used for this run in either case.
    if (m_app.GetShortAppVersion() != QLatin1String("1.1") && !m_user->contains(tileCacheKey))
        m_user->setValue(tileCacheKey, tileCache);
    m_app.SetLocalTileCachePath(tileCache);

    const QString modelStorageKey = QStringLiteral("CloudModelStoragePath");
    // Stored before the model base path is read at the end of this method, so that a first run
    // already finds a value under this key.
    if (!m_user->contains(modelStorageKey))
        m_user->setValue(modelStorageKey, GetDefaultCloudModelCachePath());

    // Both calls are made before either result is tested, so a failure of the first does not keep
    // the second folder from being set.
    const bool resourcesFound = m_app.SetResourceDataPath(resourceFolder);
    const bool libraryFound = m_app.SetLocalLibraryDataPath(libraryFolder);
    if (!resourcesFound || !libraryFound) {
        const QString article =
            QUrl::fromLocalFile(appFolder + QStringLiteral("/Help/ResourcesFolder.txt")).toString();
        // The link is appended after arg() has filled in the name, so a percent sign in it cannot
        // be taken for a place marker.
        m_app.showCriticalBox(
            KvonApplication::tr("Error"),
            KvonApplication::tr("%1 is unable to locate the Resources directory. Please refer to this article "
                                "for more information: ")
                    .arg(m_app.GetApplicationName())
                + article,
            QString());
        // Start-up stops here, before the user data, data source and model storage folders are
        // set.
        return false;
    }

    const QString userDataKey = QStringLiteral("UserResourcePath");
    const QString storedUserData = m_user->value(userDataKey, QString()).toString();
    // A stored folder counts only while it exists. One that was deleted or lies on a missing drive
    // gives way to the default.
    if (m_user->contains(userDataKey) && File::IsDir(kvonFoldersW(storedUserData)))
        m_app.SetUserDataPath(storedUserData);
    else
        m_app.SetUserDataPath(GetDefaultUserDataPath());

    const QString dataSourceKey = QStringLiteral("UserDataSourcePath");
    const QString storedDataSource = m_user->value(dataSourceKey, QString()).toString();
    // Same rule as for the user data, with the documents folder as the fallback.
    if (m_user->contains(dataSourceKey) && File::IsDir(kvonFoldersW(storedDataSource)))
        m_app.SetUserDataSourcePath(storedDataSource);
    else
        m_app.SetUserDataSourcePath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));

    // The model storage folder reaches the manager only here during start-up; the step above
    // merely stored its default in the settings.
    m_app.GetCoreModelManager()->setModelStorageFolder(kvonFoldersW(m_app.GetModelBasePath()));
    return true;
}

// Makes sure that the folder exists before its path is stored, so a path that cannot be created
// never replaces the old setting. True means that the folder exists and the setting holds the
// path.
bool KvonAppFolders::CreatePathAndSetValueUserSettings(const QString& key, const QString& path)
{
    if (!File::CheckCreateDirectory(kvonFoldersW(path))) {
        KVON_LOG(Log::Debug, QStringLiteral("Failed to create path: %1").arg(path));
        return false;
    }
    if (!m_user)
        return false;
    // An unchanged value counts as success but is neither written nor logged again.
    if (m_user->value(key, QString()).toString() == path)
        return true;
    m_user->setValue(key, path);
    KVON_LOG(Log::Info,
             QStringLiteral("[user registry settings change] key: '%1' value: '%2'").arg(key, path));
    return true;
}

// ---------------------------------------------------------------------------
// Folders

QString KvonAppFolders::GetAppDataPath() const
{
    const QString roaming = kvonFoldersRoamingData();
    // With no system location, the user data folder takes its place and no organization or product
    // folder is added.
    if (roaming.isEmpty())
        return m_app.GetUserDataPath();
    // A preview build gets a folder name of its own, so its data does not mix with that of a
    // release build.
    const QString product = ReleaseChannel::IsPreviewBuild()
                                ? QStringLiteral("%1 %2").arg(kKvonFoldersProduct, kKvonFoldersPreviewChannel)
                                : kKvonFoldersProduct;
    return kvonFoldersJoin(kvonFoldersJoin(roaming, QCoreApplication::organizationName()), product)
           + QLatin1Char('/');
}

QString KvonAppFolders::GetAssetsDataPath() const
{
    // This getter and the next three ask the manager rather than the settings, so they give the
    // folder in use and not merely the one configured.
    return kvonFoldersQ(m_app.GetCoreModelManager()->getAssetsDataFolder());
}

QString KvonAppFolders::GetResourceDataPath() const
{
    return kvonFoldersQ(m_app.GetCoreModelManager()->getResourceDataFolder());
}

QString KvonAppFolders::GetLocalLibraryDataPath() const
{
    return kvonFoldersQ(m_app.GetCoreModelManager()->getLocalLibraryDataFolder());
}

QString KvonAppFolders::GetUserDataPath() const
{
    return kvonFoldersQ(m_app.GetCoreModelManager()->getUserDataFolder());
}

QString KvonAppFolders::GetI18nResourceDataPath() const
{
    return QStringLiteral("%1/%2").arg(m_app.applicationFolder(), m_app.GetLocaleStr());
}

// Despite being const, this writes to the user settings: an empty or missing entry is replaced by
// the default, which later calls then read. Without user settings the default is returned and
// nothing is stored.
QString KvonAppFolders::GetModelBasePath() const
{
    const QString key = QStringLiteral("CloudModelStoragePath");
    QString folder = m_user ? m_user->value(key, QString()).toString() : QString();
    if (folder.isEmpty()) {
        folder = GetDefaultCloudModelCachePath();
        if (m_user)
            m_user->setValue(key, folder);
    }
    return folder;
}

// Gives each named environment its own subfolder, so their models stay apart. The developer
// certificate setting changes the name for two of them only: Dev gives "DevLocalStaging" with it
// and "Dev" without, while Staging is the same either way.
QString KvonAppFolders::GetCloudModelEnvPath(ServiceEnvironmentType environment) const
{
    const bool devCertificate = m_user && m_user->value(QStringLiteral("UseDevCertificate"), false).toBool();
    QString subFolder;
    switch (int(environment)) {
    case ServiceEnvironmentDev:
        subFolder = devCertificate ? QStringLiteral("DevLocalStaging") : QStringLiteral("Dev");
        break;
    case ServiceEnvironmentStaging:
        subFolder = QStringLiteral("Staging");
        break;
    case ServiceEnvironmentDevProd:
        subFolder = devCertificate ? QStringLiteral("DevLocalProd") : QStringLiteral("DevProd");
        break;
    default:
        break;
    }
    const QString base = m_app.GetModelBasePath();
    // An environment not named in the switch works directly in the base folder. The subfolders lie
    // in that same folder, so a listing of it can show them beside the models.
    return subFolder.isEmpty() ? base : kvonFoldersJoin(base, subFolder);
}

QString KvonAppFolders::GetModelStoragePath(ServiceEnvironmentType environment, const std::wstring& name) const
{
    return kvonFoldersJoin(GetCloudModelEnvPath(environment), kvonFoldersQ(name));
}

QString KvonAppFolders::GetUserDataSourcePath() const
{
    // Reads the setting alone, so the result is empty when nothing was stored; the documents
    // folder used at start-up is not repeated here.
    return m_user ? m_user->value(QStringLiteral("UserDataSourcePath"), QString()).toString() : QString();
}

QString KvonAppFolders::GetUserSaveAsPath() const
{
    return m_user ? m_user->value(QStringLiteral("UserSaveAsPath"), QString()).toString() : QString();
}

QString KvonAppFolders::GetDefaultUserDataPath() const
{
    return kvonFoldersJoin(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                           QStringLiteral("Corvane Terrovan Models"));
}

QString KvonAppFolders::GetDefaultCloudModelCachePath() const
{
    // Built on the default user data folder, not on the configured one, so moving the user data
    // does not move this default.
    return kvonFoldersJoin(GetDefaultUserDataPath(), QStringLiteral("Corvane 360"));
}

QString KvonAppFolders::GetDefaultTileCachePath() const
{
    // One cache per short version: tiles of another version are not reused.
    const QString cacheFolder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    // For a short version "2.0" the result ends in "TileCache/2.0/".
    return kvonFoldersJoin(cacheFolder, QStringLiteral("TileCache/%1").arg(m_app.GetShortAppVersion()))
           + QLatin1Char('/');
}

// The manager decides whether the folder is usable. Its answer is returned because start-up
// depends on it, and the log line appears only for a folder that was accepted.
bool KvonAppFolders::SetResourceDataPath(const QString& path)
{
    const QString folder = kvonFoldersNormalized(path);
    const bool accepted = m_app.GetCoreModelManager()->setResourceDataFolder(kvonFoldersW(folder));
    if (accepted)
        KVON_LOG(Log::Info, "Using resource data folder: " << folder);
    return accepted;
}

bool KvonAppFolders::SetLocalLibraryDataPath(const QString& path)
{
    const QString folder = kvonFoldersNormalized(path);
    const bool accepted = m_app.GetCoreModelManager()->setLocalLibraryDataFolder(kvonFoldersW(folder));
    // A refused folder must not become the top library, so the content manager is changed only
    // after the core-model manager has agreed.
    if (accepted) {
        KVON_LOG(Log::Info, "Using local library data folder: " << folder);
        // The shipped library ends every model's library chain.
        ContentManagement::ContentManager::Instance().setTop(
            std::make_shared<ContentManagement::ContentLibrary>(kvonFoldersW(folder), std::wstring(), nullptr));
    }
    return accepted;
}

void KvonAppFolders::SetLocalTileCachePath(const QString& path)
{
    // Normalized like the other folders, but there is no result to pass back, so a caller cannot
    // learn here whether the manager could use it.
    const QString folder = kvonFoldersNormalized(path);
    m_app.GetCoreModelManager()->setLocalTileCacheFolder(kvonFoldersW(folder));
    KVON_LOG(Log::Info, "Using local tile-cache folder: " << folder);
}

void KvonAppFolders::SetUserDataPath(const QString& path)
{
    const QString folder = kvonFoldersNormalized(path);
    // The normalized form is the one stored, so the same folder written with backslashes or
    // without the final slash compares equal to the stored value and causes no second write.
    m_app.CreatePathAndSetValueUserSettings(QStringLiteral("UserResourcePath"), folder);
    m_app.GetCoreModelManager()->setUserDataFolder(kvonFoldersW(folder));
    KVON_LOG(Log::Info, "Using user data folder: " << folder);
}

void KvonAppFolders::SetModelBasePath(const QString& path)
{
    // The path is stored and handed on exactly as given, without normalizing. The result is not
    // looked at, so the manager receives the folder even when the setting could not be written.
    m_app.CreatePathAndSetValueUserSettings(QStringLiteral("CloudModelStoragePath"), path);
    m_app.GetCoreModelManager()->setModelStorageFolder(kvonFoldersW(path));
}

void KvonAppFolders::SetUserDataSourcePath(const QString& path)
{
    // Touches the settings only; the core-model manager is not told about this folder.
    m_app.CreatePathAndSetValueUserSettings(QStringLiteral("UserDataSourcePath"), path);
}

void KvonAppFolders::SetUserSaveAsPath(const QString& path)
{
    m_app.CreatePathAndSetValueUserSettings(QStringLiteral("UserSaveAsPath"), path);
}

// ---------------------------------------------------------------------------
// Log file names

QString KvonAppFolders::GetAppLogPath() const
{
    // Falls back to the user data folder in the same way as GetAppDataPath, but the product name
    // is used without the preview channel, so both kinds of build log to the same place.
    QString base = kvonFoldersRoamingData();
    if (base.isEmpty())
        base = m_app.GetUserDataPath();
    // The final slash matters, because GenerateNewLogFileName puts the file prefix directly behind
    // this text.
    return kvonFoldersJoin(base, QStringLiteral("/%1/%2/%3/").arg(QCoreApplication::organizationName(),
                                                                  kKvonFoldersProduct, QStringLiteral("logs")));
}

// Builds names from prefix, date, time and a counter until one is free. Prefix "A" and extension
// "log" give a name such as "A_2024-05-01_09-30-00_0000.log". The file is not created here, so the
// name is free only at the moment of the test.
QString KvonAppFolders::GenerateNewLogFileName(const QString& prefix, const QString& extension) const
{
    const QString folder = m_app.GetAppLogPath();
    for (int counter = 0; counter <= 999999; ++counter) {
        // Read anew on each pass, so the time in the name moves on during a long search.
        const QDateTime now = QDateTime::currentDateTime();
        const QString name = QStringLiteral("%1%2_%3_%4_%5.%6")
                                 .arg(folder, prefix, now.date().toString(Qt::ISODate),
                                      now.time().toString(QStringLiteral("HH-mm-ss")),
                                      QStringLiteral("%1").arg(counter, 4, 10, QLatin1Char('0')), extension);
        // The counter has at least four digits and simply grows wider beyond 9999.
        if (!File::Exists(kvonFoldersW(name)))
            return name;
    }
    // Empty when every counter value was taken; callers have to expect this.
    return QString();
}

QString KvonAppFolders::GetAppLogFileName() const
{
    // The name is made once and kept, since each new call would carry another time and split one
    // run over several files. An empty result is not kept as final: the next call tries again.
    if (m_appLogFileName.isEmpty()) {
        m_appLogFileName = m_app.GenerateNewLogFileName(QStringLiteral("Vrex_%1").arg(m_app.GetShortAppVersion()),
                                                        QStringLiteral("log"));
    }
    return m_appLogFileName;
}

} // namespace kvon
