/*
 * Covers how an upgrade journal records the version a database came from, and how its end decides
 * whether an in-place upgrade is kept or undone. setSourceVersion() takes the rollback point, and
 * only if upgradeInPlace was set before the call and the file can be backed up. The parameterised
 * test changes both a database value and a file beside it, ends the journal in one of three ways,
 * and then reads both back. The rollback itself happens when the journal is destroyed, so the
 * scopes in that test are part of its logic.
 */
#include <Oriv_CoreAPI/DatabaseUpgradeJournal.h>

#include <common/SampleModelDir.h>

#include <Oriv_Data/RollbackUpgrade.h>

#include <gtest/gtest.h>

#include <QFile>

#include <functional>
#include <memory>

using kvon::DatabaseUpgradeJournal;
using kvon::DbVersion;

namespace {

// Counts destructions in an int outside the object, as the object is gone when the count is read.
// That int must still exist whenever the notifier dies.
struct CountingNotifier : DatabaseUpgradeJournal::ProgressNotifier {
    explicit CountingNotifier(int* destroyed) : destroyed(destroyed) {}
    ~CountingNotifier() override { ++*destroyed; }
    int* destroyed;
};

// ASSERT_TRUE leaves just this helper: after a failed open the test is marked as failed, but the
// caller runs on. The data is flushed when the QFile goes out of scope.
void journalTestWrite(const std::wstring& path, const QByteArray& data)
{
    QFile file(QString::fromStdWString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(data);
}

// The marker text keeps a file that cannot be opened apart from an empty one.
QByteArray journalTestRead(const std::wstring& path)
{
    QFile file(QString::fromStdWString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

TEST(DatabaseUpgradeJournalTest, TheFirstSourceVersionStaysAndResetForgetsAll)
{
    DatabaseUpgradeJournal journal;
    EXPECT_FALSE(journal.upgradeInPlace);
    EXPECT_EQ(journal.sourceVersion, DbVersion());
    EXPECT_EQ(journal.rollback, nullptr);

    int destroyed = 0;
    journal.setNotifier(std::make_unique<CountingNotifier>(&destroyed));
    journal.setNotifier(std::make_unique<CountingNotifier>(&destroyed));
    EXPECT_EQ(destroyed, 1); // the old one goes once the new one is in place
    ASSERT_NE(journal.getNotifier(), nullptr);

    // Not in place: no rollback point, whatever the path.
    journal.setSourceVersion(DbVersion(7, 3, 9), L"/m/City.sqlite");
    // A second call changes neither version nor path, even though 3.0.0 is older than the 7.3.9
    // already recorded.
    journal.setSourceVersion(DbVersion(3, 0, 0), L"/m/Other.sqlite");
    EXPECT_EQ(journal.sourceVersion, DbVersion(7, 3, 9));
    EXPECT_EQ(journal.dbPath(), L"/m/City.sqlite");
    EXPECT_TRUE(journal.upgraded);
    EXPECT_EQ(journal.rollback, nullptr);

    journal.keepUpgrade();
    EXPECT_TRUE(journal.isKept());
    journal.reset();
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(journal.getNotifier(), nullptr);
    EXPECT_EQ(journal.sourceVersion, DbVersion());
    EXPECT_FALSE(journal.upgraded);
    EXPECT_FALSE(journal.isKept());
}

TEST(DatabaseUpgradeJournalTest, AnInPlaceUpgradeThatCannotBeBackedUpGoesOnWithoutRollback)
{
    DatabaseUpgradeJournal journal;
    journal.upgradeInPlace = true;
    journal.setSourceVersion(DbVersion(14, 0, 0), L"/no/such/City.sqlite");
    EXPECT_EQ(journal.sourceVersion, DbVersion(14, 0, 0));
    EXPECT_EQ(journal.rollback, nullptr);
}

// How an in-place upgrade's journal ends decides whether the model goes back.
struct JournalEnding {
    // Becomes the last part of the test's name, where gtest accepts only letters, digits and
    // underscores.
    const char* name;
    std::function<void(DatabaseUpgradeJournal&)> end;
    bool rolledBack;
};

class DatabaseUpgradeJournalEndingTest : public ::testing::TestWithParam<JournalEnding> {};

TEST_P(DatabaseUpgradeJournalEndingTest, OnlyADiscardedUnkeptJournalRollsTheModelBack)
{
    oriv::test::SampleModelDir model;
    ASSERT_TRUE(model.created) << model.error.toStdString();
    const std::wstring notes = model.filesPath() + L"notes.txt";
    journalTestWrite(notes, "before");
    std::wstring before;
    {
        // Read and closed again before the journal takes its backup, so no handle of this block is
        // open then.
        std::unique_ptr<kvon::Database> db = model.open();
        ASSERT_TRUE(db);
        before = db->GetMetaValue("Description");
    }

    {
        DatabaseUpgradeJournal journal;
        journal.upgradeInPlace = true;
        journal.setSourceVersion(DbVersion(14, 0, 0), model.dbPath);
        ASSERT_NE(journal.rollback, nullptr);
        EXPECT_TRUE(journal.rollback->hasBackup());

        {
            std::unique_ptr<kvon::Database> db = model.open();
            ASSERT_TRUE(db);
            ASSERT_TRUE(db->SetMetaValue("Description", L"upgraded"));
        }
        // Pooled connections to the file are closed before the journal ends, since a rollback puts
        // the earlier database back in its place.
        kvon::Database::CloseAllFreeConnections(model.dbPath.c_str());
        journalTestWrite(notes, "after");

        // The "Discarded" ending does nothing here; its rollback comes from the journal's
        // destructor at the closing brace below.
        GetParam().end(journal);
    }

    std::unique_ptr<kvon::Database> db = model.open();
    ASSERT_TRUE(db);
    EXPECT_EQ(db->GetMetaValue("Description"), GetParam().rolledBack ? before : L"upgraded");
    EXPECT_EQ(journalTestRead(notes), GetParam().rolledBack ? "before" : "after");
}

INSTANTIATE_TEST_SUITE_P(
    Endings, DatabaseUpgradeJournalEndingTest,
    ::testing::Values(JournalEnding{"Discarded", [](DatabaseUpgradeJournal&) {}, true},
                      JournalEnding{"Kept", [](DatabaseUpgradeJournal& j) { j.keepUpgrade(); }, false},
                      // A reset (a failed copy) drops the point: nothing it covers was touched by the copy.
                      JournalEnding{"Reset", [](DatabaseUpgradeJournal& j) { j.reset(); }, false}),
    [](const ::testing::TestParamInfo<JournalEnding>& info) { return std::string(info.param.name); });
