// Application folders, their settings, and log file names.

#include "TestKvonApp.h"

#include <Oriv_CoreAPI/CoreModelManager.h>
#include <Oriv_ServiceFoundation/ServiceFoundation.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

using namespace kapptest;

// Checks which folders the application settles on and how it names its log files. A test first
// fills the application folder and the settings stores, then creates the application and, where
// folders depend on settings, runs LoadSettings, which makes the choice. Results are read back
// from up to three places that have to agree: the application's getters, the user settings store,
// and the core model manager, which holds the tile cache and model storage folders. Paths are
// compared as exact strings, so a trailing slash too many or too few is a failure.
class KvonAppPathsTest : public KvonAppTest {};

namespace {

// Asks the core model manager and not the application, so a match proves that the path was really
// passed on.
QString kappTileFolder(const TestKvonApp& a)
{
    return QString::fromStdWString(a.GetCoreModelManager()->getLocalTileCacheFolder());
}

} // namespace

TEST_F(KvonAppPathsTest, FoldersReachTheManagerWithForwardSlashesAndOneTrailingSlash)
{
    TestKvonApp& a = makeApp();
    // Each pair is the folder as set and the folder the manager must then hold. Backslashes turn
    // into slashes and a missing last slash is added, so cache\tiles\v1 becomes cache/tiles/v1/. A
    // path already in that form is unchanged, and an empty path stays empty instead of becoming
    // "/", which would name the root folder.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("cache\\tiles\\v1"), QStringLiteral("cache/tiles/v1/")},
        {QStringLiteral("/cache/tiles/"), QStringLiteral("/cache/tiles/")},
        {QString(), QString()},
    };
    for (const auto& c : cases) {
        a.SetLocalTileCachePath(c.first);
        EXPECT_EQ(kappTileFolder(a), c.second) << c.first.toStdString();
    }
}

TEST_F(KvonAppPathsTest, ResourceFoldersComeFromSettingsIniThenTheMachineStore)
{
    // These folders lie outside the application folder, so a result that names them can only come
    // from an absolute entry or from the machine store. They are created because a folder that
    // does not exist is passed over.
    QTemporaryDir elsewhere;
    QDir(elsewhere.path()).mkpath(QStringLiteral("res"));
    QDir(elsewhere.path()).mkpath(QStringLiteral("lib"));
    const QString res = elsewhere.filePath(QStringLiteral("res"));
    const QString lib = elsewhere.filePath(QStringLiteral("lib"));

    // "@APP@" stands for the case's application folder.
    struct Case {
        const char* name;
        QByteArray settingsIni; // empty: no file
        bool machineStore;      // the machine store names res and lib
        bool devRoot;           // "UseDevResourceRoot" with only Resources/ in the application folder
        QString resource;
        QString library;
    };
    // In the third case settings.ini does name both folders, but neither exists, so the machine
    // store's res and lib are expected: an entry counts only if its folder is there. In the last
    // case only the resource folder moves to the application's Resources, while the library still
    // comes from the machine store.
    const Case cases[] = {
        {"relative to the application folder",
         "[General]\nAppResourcePath=MyRes\nContentLocalLibraryPath=MyLib\n", false, false,
         QStringLiteral("@APP@/MyRes/"), QStringLiteral("@APP@/MyLib/")},
        {"absolute", "[General]\nAppResourcePath=" + res.toUtf8() + "\nContentLocalLibraryPath=" + lib.toUtf8() + "\n",
         false, false, res + QLatin1Char('/'), lib + QLatin1Char('/')},
        {"missing folders fall back", "[General]\nAppResourcePath=Nowhere\nContentLocalLibraryPath=/no/where\n",
         true, false, res + QLatin1Char('/'), lib + QLatin1Char('/')},
        {"no settings.ini", {}, true, false, res + QLatin1Char('/'), lib + QLatin1Char('/')},
        {"development root", {}, true, true, QStringLiteral("@APP@/Resources/"), lib + QLatin1Char('/')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, otherwise a settings.ini or Resources folder written for one
        // case would still be found in the next.
        folder = std::make_unique<AppFolder>();
        folder->makeFolder(QStringLiteral("MyRes"));
        folder->makeFolder(QStringLiteral("MyLib"));
        folder->writeIdentity();
        if (!c.settingsIni.isEmpty())
            folder->writeFile(QStringLiteral("settings.ini"), c.settingsIni);
        if (c.machineStore) {
            auto store = folder->systemStore();
            // QSettings drops a slash at the end of a key, so this writes the plain key
            // AppResourcePath.
            store->setValue(QStringLiteral("AppResourcePath/"), res);
            store->setValue(QStringLiteral("ContentLocalLibraryPath"), lib);
        }
        if (c.devRoot) {
            folder->makeFolder(QStringLiteral("Resources"));
            // The switch must be in the user store before LoadSettings runs, because the resource
            // folder is picked there.
            presetUserSettings({{QStringLiteral("UseDevResourceRoot"), true}});
        }
        TestKvonApp& a = makeApp();
        ASSERT_TRUE(a.LoadSettings());
        // QString::replace changes the string it is called on, so it works on a copy of the
        // constant case.
        EXPECT_EQ(a.GetResourceDataPath(), QString(c.resource).replace(QStringLiteral("@APP@"), folder->path()));
        EXPECT_EQ(a.GetLocalLibraryDataPath(), QString(c.library).replace(QStringLiteral("@APP@"), folder->path()));
        // Ends this application before the next pass replaces the folder it was built on.
        app.reset();
    }
}

TEST_F(KvonAppPathsTest, StartUpRemembersTheFoldersItChose)
{
    // Stored before the application exists, so that start-up meets a remembered path whose folder
    // is gone.
    presetUserSettings({{QStringLiteral("UserResourcePath"), QStringLiteral("/gone/folder")}});
    TestKvonApp& a = loadedApp();
    QSettings* user = a.UserSettings();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The user data folder carries a trailing slash, while the source path and the cloud model
    // folder checked below have none.
    const QString defaultUserData = documents + QStringLiteral("/Corvane Terrovan Models/");

    // A stored user folder that no longer exists gives way to the default, which is created.
    EXPECT_EQ(a.GetUserDataPath(), defaultUserData);
    EXPECT_EQ(user->value(QStringLiteral("UserResourcePath")).toString(), defaultUserData);
    EXPECT_TRUE(QFileInfo(defaultUserData).isDir());
    EXPECT_EQ(a.GetUserDataSourcePath(), documents);
    EXPECT_EQ(user->value(QStringLiteral("CloudModelStoragePath")).toString(),
              documents + QStringLiteral("/Corvane Terrovan Models/Corvane 360"));
    EXPECT_EQ(QString::fromStdWString(a.GetCoreModelManager()->getModelStorageFolder()), a.GetModelBasePath());
    // This test presets no tile cache path, so the default is chosen, stored and handed to the
    // manager.
    EXPECT_EQ(user->value(QStringLiteral("UserTileCachePath")).toString(), a.GetDefaultTileCachePath());
    EXPECT_EQ(kappTileFolder(a), a.GetDefaultTileCachePath());
    EXPECT_EQ(a.GetAssetsDataPath(), a.GetResourceDataPath() + QStringLiteral("assets/"));
}

TEST_F(KvonAppPathsTest, VersionOneOneNeverWritesTheTileCacheFolder)
{
    folder->writeIdentity();
    folder->addResourceFolders();
    TestKvonApp& a = makeApp();
    // Has to be set before LoadSettings, which decides whether the key is written. The manager
    // still receives the default folder; only the store is left alone.
    a.shortVersion = QStringLiteral("1.1");
    ASSERT_TRUE(a.LoadSettings());
    EXPECT_FALSE(a.UserSettings()->contains(QStringLiteral("UserTileCachePath")));
    EXPECT_EQ(kappTileFolder(a), a.GetDefaultTileCachePath());
}

TEST_F(KvonAppPathsTest, UserFoldersAreStoredOnlyOnceCreatedAndOnlyWhenChanged)
{
    TestKvonApp& a = loadedApp();
    QTemporaryDir scratch;
    // Two levels that do not exist yet, so the setter has to create the parent folder as well.
    const QString saveAs = scratch.filePath(QStringLiteral("save/as"));

    LogCapture log;
    a.SetUserSaveAsPath(saveAs);
    // The same value again must not cause a second write; the single log line counted below shows
    // that it did not.
    a.SetUserSaveAsPath(saveAs);
    EXPECT_TRUE(QFileInfo(saveAs).isDir());
    EXPECT_EQ(a.GetUserSaveAsPath(), saveAs);
    EXPECT_EQ(log.count(kvon::Log::Info, QStringLiteral("[user registry settings change] key: 'UserSaveAsPath'")), 1);

    // A folder that cannot be made is not stored, but still reaches the manager.
    const QString blocker = scratch.filePath(QStringLiteral("file"));
    // A plain file in this place makes it impossible to create a folder below it, whatever rights
    // the user has.
    QFile(blocker).open(QIODevice::WriteOnly);
    const QString impossible = blocker + QStringLiteral("/data");
    a.SetUserDataPath(impossible);
    // The slash is added before the folder is tried, so the log line and the getter both show the
    // path with it.
    EXPECT_EQ(log.count(kvon::Log::Debug, QStringLiteral("Failed to create path: ") + impossible + QLatin1Char('/')), 1);
    EXPECT_NE(a.UserSettings()->value(QStringLiteral("UserResourcePath")).toString(), impossible + QLatin1Char('/'));
    EXPECT_EQ(a.GetUserDataPath(), impossible + QLatin1Char('/'));

    // Unlike the user data folder, the model base path is passed on exactly as given, without an
    // added slash.
    a.SetModelBasePath(impossible);
    EXPECT_EQ(QString::fromStdWString(a.GetCoreModelManager()->getModelStorageFolder()), impossible);
}

TEST_F(KvonAppPathsTest, CloudModelFoldersPerEnvironment)
{
    TestKvonApp& a = loadedApp();
    const QString base = a.GetModelBasePath();
    struct Case {
        int environment;
        bool devCertificate;
        QString expected;
    };
    // Environment and certificate together pick the subfolder. For 0 and 3 the development
    // certificate leads to a folder of its own, 1 gives Staging with or without it, and 2 uses the
    // base folder itself. A number outside that range, here 9, is treated like 2.
    const Case cases[] = {
        {0, false, base + QStringLiteral("/Dev")},     {0, true, base + QStringLiteral("/DevLocalStaging")},
        {1, false, base + QStringLiteral("/Staging")}, {1, true, base + QStringLiteral("/Staging")},
        {2, false, base},                              {2, true, base},
        {3, false, base + QStringLiteral("/DevProd")}, {3, true, base + QStringLiteral("/DevLocalProd")},
        {9, false, base},
    };
    for (const Case& c : cases) {
        // The path is worked out from the store at each call, so changing the value is enough and
        // no reload is needed.
        a.UserSettings()->setValue(QStringLiteral("UseDevCertificate"), c.devCertificate);
        const auto environment = kvon::ServiceEnvironmentType(c.environment);
        EXPECT_EQ(a.GetCloudModelEnvPath(environment), c.expected) << c.environment << c.devCertificate;
        EXPECT_EQ(a.GetModelStoragePath(environment, L"model.sqlite"), c.expected + QStringLiteral("/model.sqlite"));
    }

    // An emptied base folder is put back to the default.
    a.UserSettings()->setValue(QStringLiteral("CloudModelStoragePath"), QString());
    // Asking for the path is what writes the default back, so this check has to come before the
    // look at the store.
    EXPECT_EQ(a.GetModelBasePath(), a.GetDefaultCloudModelCachePath());
    EXPECT_EQ(a.UserSettings()->value(QStringLiteral("CloudModelStoragePath")).toString(),
              a.GetDefaultCloudModelCachePath());
}

TEST_F(KvonAppPathsTest, ApplicationDataAndLogFolders)
{
    // No LoadSettings here: these folders follow from the platform's data location and the
    // application folder, not from the settings.
    TestKvonApp& a = makeApp();
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString product = data + QLatin1Char('/') + folder->organization() + QStringLiteral("/Corvane Terrovan");
    EXPECT_EQ(a.GetAppDataPath(), product + QLatin1Char('/'));
    EXPECT_EQ(a.GetAppLogPath(), product + QStringLiteral("/logs/"));
    EXPECT_EQ(a.GetI18nResourceDataPath(), folder->path() + QStringLiteral("/en-US"));
}

TEST_F(KvonAppPathsTest, LogFileNamesCountUpWithinOneSecond)
{
    TestKvonApp& a = makeApp();
    const QString logFolder = a.GetAppLogPath();
    // QFile does not create missing folders, so without this the log file could not be made
    // further down and the counter would have nothing to step over.
    QDir().mkpath(logFolder);
    // Group 1 is the time of day to the second and group 2 the counter of at least four digits: a
    // name ending in _10-11-12_0000.log gives 10-11-12 and 0000. The folder is escaped because a
    // path may hold characters that mean something in a pattern.
    const QRegularExpression form(QStringLiteral("^") + QRegularExpression::escape(logFolder)
                                  + QStringLiteral("Vrex_1\\.0_\\d{4}-\\d{2}-\\d{2}_(\\d{2}-\\d{2}-\\d{2})_(\\d{4,})\\.log$"));

    const QString appLog = a.GetAppLogFileName();
    const QRegularExpressionMatch first = form.match(appLog);
    ASSERT_TRUE(first.hasMatch()) << appLog.toStdString();
    EXPECT_EQ(first.captured(2), QStringLiteral("0000"));

    // Not created yet: a new name is the same name (within the same second).
    const QString again = a.GenerateNewLogFileName(QStringLiteral("Vrex_1.0"), QStringLiteral("log"));
    // The clock can move to the next second between the two calls, so the names are compared only
    // when their times agree.
    if (form.match(again).captured(1) == first.captured(1)) {
        EXPECT_EQ(again, appLog);
    }

    // A name counts as taken once its file exists. The next name must then differ, either by the
    // counter going from 0000 to 0001 or by a later time.
    QFile(appLog).open(QIODevice::WriteOnly);
    const QString next = a.GenerateNewLogFileName(QStringLiteral("Vrex_1.0"), QStringLiteral("log"));
    const QRegularExpressionMatch second = form.match(next);
    ASSERT_TRUE(second.hasMatch()) << next.toStdString();
    EXPECT_NE(next, appLog);
    if (second.captured(1) == first.captured(1)) {
        EXPECT_EQ(second.captured(2), QStringLiteral("0001"));
    }

    // The application's own log file name never changes.
    EXPECT_EQ(a.GetAppLogFileName(), appLog);
}
