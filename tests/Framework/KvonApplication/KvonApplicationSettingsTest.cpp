// Start-up files, the two settings stores, export, import and the one-time
// copy of the older version's settings.

#include "TestKvonApp.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

using namespace kapptest;

// Follows the settings from the identity file to the stores and on to export, import and the copy
// from an older version. LoadSettings reads identity.ini first, because its key line names the
// stores, and then needs the resource folders; when either is unusable it returns false and logs
// an error. The tests therefore prepare the files before that call and afterwards work on the
// store UserSettings returns, which falls back to the machine-wide one for reading.
class KvonAppSettingsTest : public KvonAppTest {};

TEST_F(KvonAppSettingsTest, FirstKeyLineOpensBothStoresInsideItsGroups)
{
    folder->addResourceFolders();
    // Text before the key on its line is allowed; a later key line is ignored.
    folder->writeFile(QStringLiteral("identity.ini"),
                      "; shipped with the application\r\nname=Terrovan\r\n"
                      "  ProductRegistryRootKey=Software\\" + folder->organization().toUtf8()
                          + "\\App\\G1\\G2\r\n"
                            "ProductRegistryRootKey=Software\\Other\\Wrong\r\n");
    // Stored under the same groups as in the key line, since the fallback looks there and not at
    // the root of the machine-wide store.
    folder->systemStore({QStringLiteral("G1"), QStringLiteral("G2")})->setValue(QStringLiteral("MachineValue"), 7);

    TestKvonApp& a = makeApp();
    ASSERT_TRUE(a.LoadSettings());
    QSettings* user = a.UserSettings();
    ASSERT_NE(user, nullptr);
    // The key line splits at its backslashes: after Software come the organization and the
    // application, which name the store, and whatever follows becomes the group. App\G1\G2 thus
    // opens App inside G1/G2.
    EXPECT_EQ(user->group(), QStringLiteral("G1/G2"));
    // Reads fall back to the machine-wide store, inside the same groups.
    EXPECT_EQ(user->value(QStringLiteral("MachineValue")).toInt(), 7);

    user->setValue(QStringLiteral("Written"), 1);
    user->sync();
    // Opened at the root of the same store, so the key written as Written must appear here as
    // G1/G2/Written.
    QSettings raw(QSettings::NativeFormat, QSettings::UserScope, folder->organization(), QStringLiteral("App"));
    EXPECT_EQ(raw.value(QStringLiteral("G1/G2/Written")).toInt(), 1);
}

TEST_F(KvonAppSettingsTest, UnusableIdentityFileStopsWithoutStores)
{
    struct Case {
        const char* name;
        QByteArray content; // empty: no file at all
        QString line;
    };
    const QString missingPath = folder->path() + QStringLiteral("/identity.ini");
    // In the last case Software\Corvane names an organization but no application. That is not
    // enough to open a store, so it ends with the same message as a file without the key line.
    const Case cases[] = {
        {"missing", {}, QStringLiteral("The 'identity.ini' configuration file could not be opened: ") + missingPath},
        {"no key line", "Organisation=Corvane\n", QStringLiteral("The registry root key could not be read from the 'identity.ini' file.")},
        {"one backslash", "ProductRegistryRootKey=Software\\Corvane\n",
         QStringLiteral("The registry root key could not be read from the 'identity.ini' file.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one folder, so the identity file of the case before has to go first.
        QFile::remove(missingPath);
        if (!c.content.isEmpty())
            folder->writeFile(QStringLiteral("identity.ini"), c.content);
        // With the resource folders in place, only the identity file can make LoadSettings fail.
        folder->addResourceFolders();
        TestKvonApp& a = makeApp();
        LogCapture log;
        EXPECT_FALSE(a.LoadSettings());
        EXPECT_EQ(a.UserSettings(), nullptr);
        // Comparing the whole list also shows that no later step logged an error of its own.
        EXPECT_EQ(log.texts(kvon::Log::Error), QStringList{c.line});
        app.reset();
    }
}

TEST_F(KvonAppSettingsTest, MissingResourceFoldersShowTheCriticalBox)
{
    folder->writeIdentity();
    // Only LocalLibrary is created. The Resources folder named in settings.ini is left out, so it
    // alone is missing.
    folder->makeFolder(QStringLiteral("LocalLibrary"));
    folder->writeFile(QStringLiteral("settings.ini"),
                      "[General]\nAppResourcePath=Resources\nContentLocalLibraryPath=LocalLibrary\n");
    TestKvonApp& a = makeApp();
    a.SetUseDialogsEnabled(true);
    LogCapture log;
    // Set up before LoadSettings, because the box is modal and the call does not return until
    // something closes it.
    auto box = closeNextModal();
    EXPECT_FALSE(a.LoadSettings());

    ASSERT_TRUE(box->seen);
    EXPECT_EQ(box->title, QStringLiteral("Error"));
    // The text goes on with a file address, so only its fixed beginning is compared.
    EXPECT_TRUE(box->text.startsWith(QStringLiteral(
        "Corvane Terrovan is unable to locate the Resources directory. Please refer to this article "
        "for more information: file://")))
        << box->text.toStdString();
    EXPECT_EQ(box->parent, nullptr);
    EXPECT_EQ(log.count(kvon::Log::Error, QStringLiteral("is unable to locate the Resources directory")), 1);
    // The later steps did not run.
    EXPECT_TRUE(a.GetUserDataPath().isEmpty());
}

TEST_F(KvonAppSettingsTest, WithoutDialogsMissingFoldersAreLoggedOnly)
{
    folder->writeIdentity();
    TestKvonApp& a = makeApp();
    LogCapture log;
    // Nothing is set up to close a box here, so a modal one would hold this call up.
    EXPECT_FALSE(a.LoadSettings());
    EXPECT_EQ(log.count(kvon::Log::Error, QStringLiteral("is unable to locate the Resources directory")), 1);
}

TEST_F(KvonAppSettingsTest, ExportWritesOnlyTheUsersOwnKeysButCrashCounters)
{
    // This key can be read through the user settings by fallback, so the export has to leave out
    // what comes from the machine-wide store.
    folder->systemStore({QStringLiteral("G1")})->setValue(QStringLiteral("MachineOnly"), 1);
    TestKvonApp& a = loadedApp({QStringLiteral("G1")});
    QSettings* user = a.UserSettings();
    user->setValue(QStringLiteral("Generator/LOD"), 3);
    user->setValue(QStringLiteral("Velto/CrashCount"), 2);

    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("export.ini"));
    ASSERT_TRUE(a.writeUserSettings(file));
    QSettings exported(file, QSettings::IniFormat);
    QStringList keys = exported.allKeys();
    // The start-up writes folders of its own; the file holds what the user store holds.
    EXPECT_TRUE(keys.contains(QStringLiteral("Generator/LOD")));
    EXPECT_FALSE(keys.contains(QStringLiteral("Velto/CrashCount")));
    EXPECT_FALSE(keys.contains(QStringLiteral("MachineOnly")));
    EXPECT_FALSE(keys.contains(QStringLiteral("G1/Generator/LOD"))); // relative to the identity groups
    // If the export left the fallback switched off, later reads through this same object would no
    // longer find machine-wide values.
    EXPECT_TRUE(user->fallbacksEnabled());

    LogCapture log;
    // The file of the first export is still there, and an existing file is refused, not
    // overwritten.
    EXPECT_FALSE(a.writeUserSettings(file));
    EXPECT_EQ(log.count(kvon::Log::Error, QStringLiteral("The settings file: '") + file + QStringLiteral("' already exists.")), 1);

    // A file that cannot be written is a failure, not a success.
    const QString blocker = out.filePath(QStringLiteral("plain-file"));
    // With a plain file where a folder is needed, the path below it cannot be created.
    QFile(blocker).open(QIODevice::WriteOnly);
    EXPECT_FALSE(a.writeUserSettings(blocker + QStringLiteral("/export.ini")));
}

TEST_F(KvonAppSettingsTest, ImportOverwritesFileKeysButLeavesCrashCounters)
{
    TestKvonApp& a = loadedApp({QStringLiteral("G1")});
    QSettings* user = a.UserSettings();
    user->setValue(QStringLiteral("Velto/CrashCount"), 2);
    user->setValue(QStringLiteral("View/DeepColor"), false);
    user->setValue(QStringLiteral("Kept"), QStringLiteral("mine"));

    QTemporaryDir in;
    const QString file = in.filePath(QStringLiteral("import.ini"));
    {
        // The block ends the life of this object, and QSettings writes its pending changes to disk
        // when destroyed. The import then finds a complete file.
        QSettings source(file, QSettings::IniFormat);
        source.setValue(QStringLiteral("Velto/CrashCount"), 99);
        source.setValue(QStringLiteral("View/DeepColor"), true);
    }
    a.readUserSettings(file);
    // Three outcomes of one import: DeepColor goes from false to the file's true, the crash count
    // stays 2 although the file says 99, and Kept, which the file lacks, is not removed.
    EXPECT_TRUE(user->value(QStringLiteral("View/DeepColor")).toBool());
    EXPECT_EQ(user->value(QStringLiteral("Velto/CrashCount")).toInt(), 2);
    EXPECT_EQ(user->value(QStringLiteral("Kept")).toString(), QStringLiteral("mine"));

    LogCapture log;
    const QString missing = in.filePath(QStringLiteral("missing.ini"));
    a.readUserSettings(missing);
    const QString empty = in.filePath(QStringLiteral("empty.ini"));
    // Opening for writing creates the file and leaves it empty, so it exists without any keys and
    // gets a message different from the missing one.
    QFile(empty).open(QIODevice::WriteOnly);
    a.readUserSettings(empty);
    EXPECT_EQ(log.texts(kvon::Log::Error),
              (QStringList{QStringLiteral("The settings file: '") + missing + QStringLiteral("' does not exist."),
                           QStringLiteral("The settings file: '") + empty
                               + QStringLiteral("' does not contain any settings.")}));
    EXPECT_EQ(user->value(QStringLiteral("Kept")).toString(), QStringLiteral("mine"));
}

TEST_F(KvonAppSettingsTest, OlderVersionSettingsAreCopiedOncePerMarker)
{
    // LoadSettings is not needed: the copy takes the application name as its argument and works on
    // that application's native user store.
    TestKvonApp& a = makeApp();
    struct Case {
        const char* application;
        const char* older;
    };
    // Only the exact name "Terrovan" has "Terrovan 360" as its older version.
    const Case cases[] = {{"Terrovan", "Terrovan 360"}, {"terrovan", "Terrovan 360 Tidal Preview"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.application);
        const QString application = QString::fromLatin1(c.application);
        QSettings older(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Corvane"),
                        QString::fromLatin1(c.older));
        older.setValue(QStringLiteral("Generator/LOD"), 4);
        older.sync();

        LogCapture log;
        a.UpdateSettings2018_0(application.toStdWString());
        QSettings current(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Corvane"), application);
        EXPECT_EQ(current.value(QStringLiteral("Generator/LOD")).toInt(), 4);
        EXPECT_EQ(current.value(QStringLiteral("SettingsMigrated")).toInt(), 1);
        EXPECT_EQ(log.count(kvon::Log::Info, QStringLiteral("User settings updated")), 1);

        // The marker stops a second copy ...
        older.setValue(QStringLiteral("Generator/LOD"), 5);
        // The older store now holds 5 while the copy holds 4, so a second copy would show at once.
        older.sync();
        a.UpdateSettings2018_0(application.toStdWString());
        // QSettings::sync also reads in changes made elsewhere, so this object sees whatever the
        // update wrote through another one.
        current.sync();
        EXPECT_EQ(current.value(QStringLiteral("Generator/LOD")).toInt(), 4);

        // ... until it is removed.
        current.remove(QStringLiteral("SettingsMigrated"));
        // The removal has to reach the store before the next update looks for the marker.
        current.sync();
        a.UpdateSettings2018_0(application.toStdWString());
        current.sync();
        EXPECT_EQ(current.value(QStringLiteral("Generator/LOD")).toInt(), 5);
    }
}
