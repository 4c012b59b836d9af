// A model folder someone sent may hold links out of it, or special files,
// where the extension database and SQLite's files beside it belong. None is
// followed or waited on: each is set aside and the program goes on with a
// fresh store; what lies outside is neither written nor read into the model.

#include "ExtensionDatabaseFixture.h"

#include <BridgeStructure/extension_database/ExtensionDatabaseManager.h>

#include <Oriv_FeatureStore/DbPool.h>
#include <Oriv_Platform/Files/SideFile.h>

#include <common/FolderSnapshot.h>
#include <common/HangWatchdog.h>

#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

namespace bridge_extension_test {
namespace {

using kvon::ExtensionDatabaseManager;

// What takes the place of the store (or of a file or folder on its way).
enum class Planted {
    LinkToAStore,          // the store: a link to a store of this version outside
    LinkToAnotherDatabase, // the store: a link to a SQLite file of another schema outside
    LinkedFolder,          // the store's folder: a link to a folder outside
    Fifo,                  // the store: a FIFO
    LinkedJournal,         // beside a good store, SQLite's journal: a link to a file outside
    JournalFifo,           // beside a good store, SQLite's journal: a FIFO
};

const struct HostileCase {
    Planted planted;
    const char* name;
    const char* entry; // what is set aside, below the unversioned folder
    bool storeKept;    // the store itself is good and stays
} kHostileCases[] = {
    {Planted::LinkToAStore, "link to a store outside", "Bridge/ExtendedDb.sqlite", false},
    {Planted::LinkToAnotherDatabase, "link to another database outside", "Bridge/ExtendedDb.sqlite", false},
    {Planted::LinkedFolder, "linked folder", "Bridge", false},
    {Planted::Fifo, "FIFO", "Bridge/ExtendedDb.sqlite", false},
    {Planted::LinkedJournal, "linked journal", "Bridge/ExtendedDb.sqlite-journal", true},
    {Planted::JournalFifo, "journal FIFO", "Bridge/ExtendedDb.sqlite-journal", true},
};

// Texts only the files outside hold.
const char kOutsideStoreGuid[] = "outside-bridge";
const char kOutsideData[] = "the user's own data";

class ExtensionDatabaseHostileFilesTest : public ExtensionDatabaseTest {
protected:
    QString outside() const { return dir.path() + "/outside/"; }
    QString unversioned() const { return QString::fromStdWString(model->UnverPath()); }

    static bool isLink(const QString& path)
    {
        struct stat st {};
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
    }
    static bool isFifo(const QString& path)
    {
        struct stat st {};
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
    }
    static bool isRegular(const QString& path)
    {
        struct stat st {};
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
    }
    static bool exists(const QString& path)
    {
        struct stat st {};
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
    }

    // A store of this version at the store's path, holding one bridge row
    // (with dimensions) whose structure is `parentGuid`.
    void makeStore(const std::wstring& parentGuid)
    {
        ExtensionDatabaseManager manager;
        ASSERT_TRUE(manager.open(model.get(), false, false));
        ASSERT_TRUE(manager.beginUpdateDimensions(kvon::ModelCore::FeatureType_Bridge, parentGuid, L"Master", L"r"));
        ASSERT_TRUE(manager.endUpdateDimensions());
    }

    static bool holdsKept(const ExtensionDatabaseManager& manager)
    {
        return manager.hasDimensions(kvon::ModelCore::FeatureType_Bridge, L"kept", L"Master", L"r");
    }

    // Removes an entry; a link is removed, never followed.
    static void removeEntry(const QString& path)
    {
        if (isLink(path) || isFifo(path) || isRegular(path))
            ASSERT_TRUE(QFile::remove(path));
        else
            QDir(path).removeRecursively();
    }

    // The Bridge folder and the outside folder as the case has them.
    void plant(Planted planted)
    {
        kvon::SideFile::TakeSetAside();
        for (const QString& entry : {bridgeFolder(), bridgeFolder() + ".unreadable", QDir::cleanPath(outside())})
            removeEntry(entry);
        ASSERT_TRUE(QDir().mkpath(outside()));
        {
            QFile victim(outside() + "victim.txt");
            ASSERT_TRUE(victim.open(QIODevice::WriteOnly));
            victim.write(kOutsideData);
        }
        const QByteArray store = QFile::encodeName(dbPath());
        switch (planted) {
        case Planted::LinkToAStore:
            makeStore(QString(kOutsideStoreGuid).toStdWString());
            ASSERT_TRUE(QFile::rename(dbPath(), outside() + "ExtendedDb.sqlite"));
            ASSERT_TRUE(QFile::link(outside() + "ExtendedDb.sqlite", dbPath()));
            break;
        case Planted::LinkToAnotherDatabase: {
            auto other = fdo::Database::Open((outside() + "other.sqlite").toStdWString(),
                                             fdo::Database::Open_Create, nullptr);
            ASSERT_TRUE(other);
            ASSERT_TRUE(other->Exec("CREATE TABLE SECRET(TEXT)"));
            ASSERT_TRUE(other->Exec("INSERT INTO SECRET VALUES(?)", {fdo::Value(std::string(kOutsideData))}));
            other.reset();
            ASSERT_TRUE(QDir().mkpath(bridgeFolder()));
            ASSERT_TRUE(QFile::link(outside() + "other.sqlite", dbPath()));
            break;
        }
        case Planted::LinkedFolder:
            ASSERT_TRUE(QDir().mkpath(unversioned()));
            ASSERT_TRUE(QFile::link(QDir::cleanPath(outside()), bridgeFolder()));
            break;
        case Planted::Fifo:
            ASSERT_TRUE(QDir().mkpath(bridgeFolder()));
            ASSERT_EQ(::mkfifo(store.constData(), 0600), 0);
            break;
        case Planted::LinkedJournal:
            makeStore(L"kept");
            ASSERT_TRUE(QFile::link(outside() + "victim.txt", dbPath() + "-journal"));
            break;
        case Planted::JournalFifo:
            makeStore(L"kept");
            ASSERT_EQ(::mkfifo((store + "-journal").constData(), 0600), 0);
            break;
        }
        fdo::DbPool::CloseAllFreeConnections(nullptr);
    }

    // The regular files below the model's files folder that hold `text`.
    QStringList filesHolding(const QByteArray& text) const
    {
        QStringList found;
        QDirIterator it(QString::fromStdWString(model->FilesPath()), QDir::Files | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (isRegular(path) && bytes(path).contains(text))
                found << path;
        }
        return found;
    }
};

TEST_F(ExtensionDatabaseHostileFilesTest, LinksAndSpecialFilesAreSetAsideAndAFreshStoreIsMade)
{
    for (const HostileCase& c : kHostileCases) {
        for (const bool readOnly : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (readOnly ? ", read-only" : ", writable"));
            plant(c.planted);
            const auto outsideBefore = oriv::test::folderSnapshot(outside());

            ExtensionDatabaseManager manager;
            bool opened = false;
            {
                const oriv::test::HangWatchdog watchdog(std::string("opening the store with a ") + c.name);
                opened = manager.open(model.get(), readOnly, false);
            }
            if (readOnly) {
                // Reading makes no store; a good one is read.
                EXPECT_EQ(opened, c.storeKept);
                EXPECT_EQ(exists(dbPath()), c.storeKept);
                EXPECT_EQ(opened && holdsKept(manager), c.storeKept);
            } else {
                // The program goes on with a store that takes writes.
                EXPECT_TRUE(opened);
                EXPECT_TRUE(manager.beginUpdateVolumes(kvon::ModelCore::FeatureType_Bridge, L"new", L"Master", L"r"));
                EXPECT_TRUE(manager.endUpdateVolumes());
                manager.close();
                EXPECT_TRUE(isRegular(dbPath()));
                EXPECT_EQ(count(dbPath(), "EXTENSIONBRIDGES"), c.storeKept ? 2 : 1);
            }
            manager.close();

            // The entry is kept as it was, beside, and named for the message after the open.
            const QString entry = unversioned() + c.entry;
            const QString aside = entry + ".unreadable";
            const bool fifo = c.planted == Planted::Fifo || c.planted == Planted::JournalFifo;
            EXPECT_TRUE(fifo ? isFifo(aside) : isLink(aside)) << aside.toStdString();
            const std::vector<std::wstring> named = kvon::SideFile::TakeSetAside();
            EXPECT_TRUE(std::find(named.begin(), named.end(), entry.toStdWString()) != named.end())
                << entry.toStdString();

            // Nothing outside was written, nothing of it read into the model.
            const auto outsideAfter = oriv::test::folderSnapshot(outside());
            EXPECT_TRUE(outsideAfter == outsideBefore)
                << oriv::test::folderSnapshotDifference(outsideBefore, outsideAfter);
            EXPECT_EQ(filesHolding(kOutsideData), QStringList());
            EXPECT_EQ(filesHolding(kOutsideStoreGuid), QStringList());
            EXPECT_EQ(QDir(bridgeFolder()).entryList({"ExtendedDb.v*"}, QDir::AllEntries), QStringList());
        }
    }
}

// The user may keep models in a folder reached through a link: the store
// below the model's own folder opens as it would without one.
TEST_F(ExtensionDatabaseHostileFilesTest, AModelReachedThroughALinkOpensItsStore)
{
    kvon::SideFile::TakeSetAside();
    makeStore(L"kept");
    const QString linked = dir.path() + "/linked";
    ASSERT_TRUE(QFile::link(dir.path(), linked));
    services->cacheFolder = (linked + "/" + QDir(dir.path()).relativeFilePath(unversioned()) + "/ResourceCache/")
                                .toStdWString();
    ExtensionDatabaseManager manager;
    ASSERT_TRUE(manager.open(model.get(), true, false));
    EXPECT_TRUE(holdsKept(manager));
    manager.close();
    ASSERT_TRUE(manager.open(model.get(), false, false));
    EXPECT_TRUE(manager.beginUpdateVolumes(kvon::ModelCore::FeatureType_Bridge, L"new", L"Master", L"r"));
    EXPECT_TRUE(manager.endUpdateVolumes());
    manager.close();
    EXPECT_EQ(count(dbPath(), "EXTENSIONBRIDGES"), 2);
    EXPECT_TRUE(kvon::SideFile::TakeSetAside().empty());
}

} // namespace
} // namespace bridge_extension_test
