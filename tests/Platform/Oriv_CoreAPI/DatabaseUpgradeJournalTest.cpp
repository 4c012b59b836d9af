#include <Oriv_CoreAPI/DatabaseUpgradeJournal.h>

#include <gtest/gtest.h>

using kvon::DatabaseUpgradeJournal;
using kvon::DbVersion;

namespace {

struct CountingNotifier : DatabaseUpgradeJournal::ProgressNotifier {
    explicit CountingNotifier(int* destroyed) : destroyed(destroyed) {}
    ~CountingNotifier() override { ++*destroyed; }
    int* destroyed;
};

} // namespace

TEST(DatabaseUpgradeJournalTest, TheFirstSourceVersionStaysAndDiscardForgetsAll)
{
    DatabaseUpgradeJournal journal;
    EXPECT_FALSE(journal.upgradeInPlace);
    EXPECT_EQ(journal.sourceVersion, DbVersion());

    int destroyed = 0;
    journal.setNotifier(std::make_unique<CountingNotifier>(&destroyed));
    journal.setNotifier(std::make_unique<CountingNotifier>(&destroyed));
    EXPECT_EQ(destroyed, 1); // the old one goes once the new one is in place
    ASSERT_NE(journal.getNotifier(), nullptr);

    journal.setSourceVersion(DbVersion(7, 3, 9), L"/m/City.sqlite");
    journal.setSourceVersion(DbVersion(3, 0, 0), L"/m/Other.sqlite");
    EXPECT_EQ(journal.sourceVersion, DbVersion(7, 3, 9));
    EXPECT_EQ(journal.dbPath(), L"/m/City.sqlite");
    EXPECT_TRUE(journal.upgraded);

    journal.keepUpgrade();
    EXPECT_TRUE(journal.isKept());
    journal.discard();
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(journal.getNotifier(), nullptr);
    EXPECT_EQ(journal.sourceVersion, DbVersion());
    EXPECT_FALSE(journal.upgraded);
}
