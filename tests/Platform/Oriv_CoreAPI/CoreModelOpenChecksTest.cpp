// The core model's roads into the store (its open, the manager's open and
// copy, the model list's read) with older, damaged and unwritable models.

#include "common/FolderSnapshot.h"
#include "common/LogCapture.h"
#include "common/RootOverride.h"
#include "common/SampleModelDir.h"

#include <Oriv_CoreAPI/CoreModel.h>
#include <Oriv_CoreAPI/CoreModelManager.h>
#include <Oriv_CoreAPI/DatabaseUpgradeJournal.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseSchema.h>
#include <Oriv_Data/DiffStat.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <sys/stat.h>

using kvon::api::CoreModel;
using kvon::api::CoreModelManager;
using oriv::test::folderSnapshot;
using oriv::test::folderSnapshotDifference;

// Each test gets a sample model of its own, spoils it with SQL through exec or with permission
// bits on the disk, and then asks CoreModel or CoreModelManager to open it. The answer is checked
// together with the captured error log, since a refusal must also give the right reason. Where a
// refusal or a plain read must leave no trace, folder snapshots from before and after are
// compared. SetUp stops a test whose sample could not be written.
class CoreModelOpenChecksTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(sample.created) << sample.error.toStdString(); }

    // A failed ASSERT here returns from this helper only: the failure is recorded, but the calling
    // test runs on.
    void exec(const std::string& sql) const
    {
        std::wstring error;
        auto conn = fdo::Database::Open(sample.dbPath, fdo::Database::Open_ReadWrite, &error);
        ASSERT_TRUE(conn) << QString::fromStdWString(error).toStdString();
        ASSERT_TRUE(conn->Exec(sql)) << sql;
    }
    QString dbPath() const { return QString::fromStdWString(sample.dbPath); }

    oriv::test::SampleModelDir sample;
    CoreModelManager manager;
};

TEST_F(CoreModelOpenChecksTest, OnlyTheUpgradeOpensAnOlderModelForEditing)
{
    // Only the recorded version goes back to 14.0.0; the tables stay as the sample wrote them.
    exec("UPDATE kvon_meta SET value = '14.0.0' WHERE key = 'SchemaVersion'");
    // Gives the copy below an address to drop; without this row the check for its absence would
    // prove nothing.
    exec("INSERT OR REPLACE INTO kvon_meta(key, value) VALUES('Uri', 'https://example.invalid/m')");
    exec("INSERT OR REPLACE INTO kvon_meta(key, value) VALUES('Description', 'Old town')");
    // Taken after the three edits, so that they do not count as differences.
    const auto before = folderSnapshot(sample.dir.path());

    // The core model on its own, with no upgrade recorded, or one of another model.
    {
        oriv::test::LogCapture log(kvon::Log::Error);
        kvon::DatabaseUpgradeJournal none;
        EXPECT_FALSE(CoreModel().open(sample.dbPath, L"", L"", none, L""));
        kvon::DatabaseUpgradeJournal other;
        // The version matches but the path does not, so a journal with the right version alone
        // must not unlock the model.
        other.setSourceVersion(kvon::DbVersion(14, 0, 0), L"/elsewhere/Other.sqlite");
        EXPECT_FALSE(CoreModel().open(sample.dbPath, L"", L"", other, L""));
        // One error for each of the two refused opens; the capture lives only in this block, so
        // nothing later is counted.
        EXPECT_EQ(log.count(), 2u);
        EXPECT_TRUE(log.contains(L"has the schema version 14.0.0 and must be upgraded to 15.0.0"));
    }
    EXPECT_EQ(folderSnapshotDifference(before, folderSnapshot(sample.dir.path())), "");

    // The model list reads it as it is.
    kvon::api::CityInfo info;
    ASSERT_TRUE(CoreModel::GetCityInfo(info, sample.dbPath));
    EXPECT_EQ(info.description, L"Old town");
    EXPECT_EQ(folderSnapshotDifference(before, folderSnapshot(sample.dir.path())), "");

    // A copy keeps the version, for the upgrade of the copy, and drops the cloud address.
    QTemporaryDir other;
    const std::wstring copy = (other.path() + "/Copy.sqlite").toStdWString();
    kvon::DatabaseUpgradeJournal copyJournal;
    // The copy has its own journal, which leaves the one for the manager's open below untouched by
    // it.
    ASSERT_TRUE(manager.copyCityModel(sample.dbPath, copy, false, copyJournal, nullptr));
    kvon::DbVersion copied;
    ASSERT_TRUE(kvon::DatabaseSchema::GetDBSchemaVersion(copy, copied));
    EXPECT_EQ(copied, kvon::DbVersion(14, 0, 0));
    {
        QString error;
        // Read straight from the store, because the manager's open would upgrade the copy before
        // it could be looked at.
        auto db = kvon::Database::Open(copy, &error, kvon::Database::OpenMode::ReadOnly);
        ASSERT_TRUE(db) << error.toStdString();
        EXPECT_FALSE(db->HasMetaValue("Uri"));
    }

    // The manager's open records the upgrade first, and so may edit.
    kvon::DatabaseUpgradeJournal journal;
    // The same file that CoreModel refused above; here the manager fills the journal, which keeps
    // the version from before the upgrade.
    std::shared_ptr<CoreModel> model = manager.openCityModel(sample.dbPath, journal);
    ASSERT_TRUE(model);
    EXPECT_EQ(journal.sourceVersion, kvon::DbVersion(14, 0, 0));
    EXPECT_FALSE(model->IsReadOnly());
    model->setDescription(L"Upgraded town");
    EXPECT_STREQ(model->getDescription(), L"Upgraded town");
}

TEST_F(CoreModelOpenChecksTest, ADamagedModelIsRefusedWithItsReason)
{
    // The version stays current, so the refusal can only come from the missing table.
    exec("DROP TABLE kvon_blob");
    oriv::test::LogCapture log(kvon::Log::Error);
    kvon::DatabaseUpgradeJournal journal;
    EXPECT_FALSE(manager.openCityModel(sample.dbPath, journal));
    EXPECT_TRUE(log.contains(L"The model database " + sample.dbPath
                             + L" is damaged (the table kvon_blob is missing); it was not changed."));
}

TEST_F(CoreModelOpenChecksTest, AnUnwritableDatabaseOpensAReadOnlyModelThatCommitsNothing)
{
    const QByteArray file = QFile::encodeName(dbPath());
    // Only the file loses its write bits; its folder stays writable, unlike in the folder test
    // below.
    ASSERT_EQ(::chmod(file.constData(), 0444), 0);
    // Root passes over permission bits, so the guard has to live until the last check of the test.
    const oriv::test::WithoutRootOverride guard;
    if (!guard.refusesWrite(dbPath()))
        GTEST_SKIP() << "the file's permission bits are not enforced here";

    kvon::DatabaseUpgradeJournal journal;
    std::shared_ptr<CoreModel> model = manager.openCityModel(sample.dbPath, journal);
    ASSERT_TRUE(model);
    EXPECT_TRUE(model->IsReadOnly());
    model->setDescription(L"not stored");
    EXPECT_FALSE(model->CommitChanges("Nothing", kvon::UndoType_Default));
    kvon::DiffStat diff;
    EXPECT_FALSE(model->UndoCommit(diff));
    EXPECT_FALSE(model->RedoCommit(diff));
    EXPECT_FALSE(model->FlushUndoStack());
}

TEST_F(CoreModelOpenChecksTest, AnUnwritableFolderIsNamedNotTakenForAnotherUser)
{
    // The path is cleaned because it is compared as text with the one in the log message.
    const QString unversioned = QDir::cleanPath(
        QString::fromStdWString(kvon::DatabaseSchema::UnverPath(sample.filesPath())));
    const struct {
        const char* name;
        QString folder;
        std::wstring says;
    } cases[] = {
        {"model folder", sample.dir.path(), L"The folder " + sample.dir.path().toStdWString() + L" cannot be written"},
        {"lock folder", unversioned,
         L"Cannot open the model " + sample.dbPath + L": the folder " + unversioned.toStdWString()
             + L" cannot be written"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray folder = QFile::encodeName(c.folder);
        // 0555 still lets the folder be listed and entered, but no file can be created or removed
        // in it.
        ASSERT_EQ(::chmod(folder.constData(), 0555), 0);
        {
            const oriv::test::WithoutRootOverride guard;
            // The bits are put back before the skip, since GTEST_SKIP returns from the test and
            // the chmod after the block would not run.
            if (!guard.refusesWrite(c.folder)) {
                ::chmod(folder.constData(), 0755);
                GTEST_SKIP() << "the folder's permission bits are not enforced here";
            }
            oriv::test::LogCapture log(kvon::Log::Error);
            kvon::DatabaseUpgradeJournal journal;
            // An EXPECT, not an ASSERT: the test must go on to restore the folder, or the next
            // case would start with two unwritable folders.
            EXPECT_FALSE(manager.openCityModel(sample.dbPath, journal));
            EXPECT_TRUE(log.contains(c.says));
            EXPECT_FALSE(log.contains(L"in use by another process"));
        }
        ::chmod(folder.constData(), 0755);
    }
}
