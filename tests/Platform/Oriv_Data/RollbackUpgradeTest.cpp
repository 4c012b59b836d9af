/*
 * Takes a restore point of a sample model, changes rows and files as an upgrade would, and checks
 * what is left once the point is destroyed. The work happens in the destructor of RollbackUpgrade:
 * a point not marked as kept puts the backup back, a kept one only deletes it. The tests therefore
 * hold the point in an inner block and look at the model after that block. They note the backup
 * folder's path beforehand, because the point is gone by then. Database connections are opened for
 * each query and closed again, so none of the fixture's own is in use while the restore replaces
 * the database.
 */
#include <common/SampleModelDir.h>

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseSchema.h>
#include <Oriv_Data/RollbackUpgrade.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

using kvon::RollbackUpgrade;

namespace {

// Truncate makes a second write replace the first, so the same helper sets up the files and later
// changes them.
void rollbackTestWrite(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(data);
}

// A file that cannot be opened reads as "<missing>", so its absence shows in a failed comparison
// as more than an empty text.
QByteArray rollbackTestRead(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The sample model with a few files in its files folder and its unversioned
// folder; `change` edits rows and files the way an upgrade would.
class RollbackUpgradeTest : public ::testing::Test {
protected:
    // Both folder paths are used with names appended directly, so they end in a separator. The
    // count taken here is the figure that later checks compare with, and it must be above 0 so
    // that a lost table would be noticed.
    void SetUp() override
    {
        ASSERT_TRUE(model.created) << model.error.toStdString();
        files = QString::fromStdWString(model.filesPath());
        unver = QString::fromStdWString(kvon::DatabaseSchema::UnverPath(model.filesPath()));
        rollbackTestWrite(files + "notes.txt", "before");
        rollbackTestWrite(files + "styles/road.json", "{}");
        rollbackTestWrite(unver + "cache.bin", "cache 1");
        buildings = count(L"Building");
        ASSERT_GT(buildings, 0);
    }

    // Opens the model anew and closes it on return, so the figure comes from the database file as
    // it is now. A model that cannot be opened gives -1, which matches no expected count.
    int64_t count(const std::wstring& className)
    {
        std::unique_ptr<kvon::Database> db = model.open();
        if (!db)
            return -1;
        return kvon::CityObject(db.get(), db->GetClassID(className)).queryCount();
    }

    std::wstring description()
    {
        std::unique_ptr<kvon::Database> db = model.open();
        return db ? db->GetMetaValue("Description") : L"<no database>";
    }

    bool backup(RollbackUpgrade& point)
    {
        return point.backup(model.dbPath, model.filesPath(), kvon::DatabaseSchema::UnverPath(model.filesPath()));
    }

    // Covers the cases a restore has to deal with: a row added, a metadata value set, and a file
    // changed, one removed and one added in a new folder. Two more writes go to the unversioned
    // folder, which the restore must leave alone.
    void change()
    {
        {
            std::unique_ptr<kvon::Database> db = model.open();
            ASSERT_TRUE(db) << model.error.toStdString();
            kvon::CityObject building(db.get(), db->GetClassID(L"Building"));
            building.setExtent(kvon::BBox2d(kvon::Vec2d(0, 0), kvon::Vec2d(5, 5)));
            ASSERT_GT(building.insert(), 0);
            ASSERT_TRUE(db->SetMetaValue("Description", L"upgraded"));
        }
        // The block above has closed the database. This also drops connections kept for reuse, so
        // that none stays open on the file when the restore replaces it.
        kvon::Database::CloseAllFreeConnections(model.dbPath.c_str());
        rollbackTestWrite(files + "notes.txt", "after");
        ASSERT_TRUE(QFile::remove(files + "styles/road.json"));
        rollbackTestWrite(files + "added/new.txt", "new");
        rollbackTestWrite(unver + "cache.bin", "cache 2");
        rollbackTestWrite(unver + "lock", "held");
        ASSERT_EQ(count(L"Building"), buildings + 1);
    }

    // Folders the restore stages beside the files folder.
    QStringList leftovers() const
    {
        // The pattern matches names that start with a dot and contain "rollback". Such names are
        // hidden on Unix, so without the Hidden filter the list would be empty even when something
        // was left behind.
        return QDir(model.dir.path()).entryList({QStringLiteral(".*rollback*")}, QDir::AllEntries | QDir::Hidden);
    }

    oriv::test::SampleModelDir model;
    QString files;
    QString unver;
    int64_t buildings = 0;
};

TEST_F(RollbackUpgradeTest, AnUnkeptPointPutsRowsAndFilesBackAndLeavesTheUnversionedFolder)
{
    const std::wstring before = description();
    QString saved;
    {
        RollbackUpgrade point;
        ASSERT_TRUE(backup(point));
        ASSERT_TRUE(point.hasBackup());
        saved = QString::fromStdWString(point.backupFolder());
        EXPECT_TRUE(QFileInfo(saved).isDir());
        EXPECT_FALSE(saved.startsWith(model.dir.path())) << "the backup lives in a private temporary folder";
        change();
    }

    EXPECT_EQ(count(L"Building"), buildings);
    EXPECT_EQ(description(), before);
    EXPECT_EQ(rollbackTestRead(files + "notes.txt"), "before");
    EXPECT_EQ(rollbackTestRead(files + "styles/road.json"), "{}");
    // The folder itself must be gone too, not just the file in it, since it did not exist when the
    // backup was made.
    EXPECT_FALSE(QFileInfo::exists(files + "added"));
    // The unversioned folder is the model's own business: its lock and caches stay as they are.
    EXPECT_EQ(rollbackTestRead(unver + "cache.bin"), "cache 2");
    EXPECT_EQ(rollbackTestRead(unver + "lock"), "held");
    EXPECT_FALSE(QFileInfo::exists(saved));
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
}

TEST_F(RollbackUpgradeTest, AKeptPointKeepsTheChangesAndDeletesTheBackup)
{
    QString saved;
    {
        RollbackUpgrade point;
        ASSERT_TRUE(backup(point));
        saved = QString::fromStdWString(point.backupFolder());
        change();
        // Set after the changes succeeded. Leaving the block without it would undo them, which is
        // what the test above relies on.
        point.setKept(true);
        EXPECT_TRUE(point.isKept());
    }
    EXPECT_EQ(count(L"Building"), buildings + 1);
    EXPECT_EQ(description(), L"upgraded");
    EXPECT_EQ(rollbackTestRead(files + "notes.txt"), "after");
    EXPECT_TRUE(QFileInfo::exists(files + "added/new.txt"));
    EXPECT_FALSE(QFileInfo::exists(saved));
}

TEST_F(RollbackUpgradeTest, AFailedRestoreLeavesTheModelAsItIsAndKeepsTheBackup)
{
    QString saved;
    {
        RollbackUpgrade point;
        ASSERT_TRUE(backup(point));
        saved = QString::fromStdWString(point.backupFolder());
        change();
        // Something in the way of the database: no SQLite file can be written there.
        const QString db = QString::fromStdWString(model.dbPath);
        // The database is moved aside and a folder takes its name, so the restore fails at the
        // database after it has already dealt with the files.
        ASSERT_TRUE(QFile::rename(db, db + ".moved"));
        ASSERT_TRUE(QDir().mkpath(db));
    }
    // The files swap was undone, so files and database still agree.
    EXPECT_EQ(rollbackTestRead(files + "notes.txt"), "after");
    EXPECT_TRUE(QFileInfo::exists(files + "added/new.txt"));
    EXPECT_FALSE(QFileInfo::exists(files + "styles/road.json"));
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();

    ASSERT_TRUE(QFileInfo(saved).isDir());
    // The backup must still hold the database and the old files, because after a failed restore it
    // is the only copy of the earlier state.
    EXPECT_TRUE(QFileInfo(saved + "/database.sqlite").isFile());
    EXPECT_EQ(rollbackTestRead(saved + "/files/notes.txt"), "before");
    EXPECT_FALSE(QFileInfo::exists(saved + "/files/unversioned")) << "the unversioned folder is not saved";
    // The backup lies outside the model's temporary folder and was kept on purpose, so the test
    // has to delete it itself.
    QDir(saved).removeRecursively();
}

TEST_F(RollbackUpgradeTest, BackupRefusesAMissingDatabaseAndASecondBackup)
{
    RollbackUpgrade missing;
    // The added suffix gives a path where no database exists. A refused backup must leave the
    // point empty, so that its destructor has nothing to restore.
    EXPECT_FALSE(missing.backup(model.dbPath + L".none", model.filesPath(), std::wstring()));
    EXPECT_FALSE(missing.hasBackup());
    EXPECT_TRUE(missing.backupFolder().empty());

    RollbackUpgrade point;
    ASSERT_TRUE(backup(point));
    const std::wstring first = point.backupFolder();
    // A second backup on the same point would replace the earlier state with a later one, so it is
    // refused and the first folder stays in use.
    EXPECT_FALSE(backup(point));
    EXPECT_EQ(point.backupFolder(), first);
    // Nothing was changed in this test, so the destructor need only delete the backup instead of
    // restoring it.
    point.setKept(true);
}

} // namespace
