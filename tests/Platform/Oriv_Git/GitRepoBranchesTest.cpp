// The feature repository's branches (proposals) over a real model: heads by
// name, checkout, merge base, history and the difference read by the
// collectors.

#include <Oriv_Git/DbVersions.h>
#include <Oriv_Git/FeatureDiffCollectors.h>

#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kvon;

TEST(GitRepoBranches, HeadsCheckoutMergeBaseHistoryAndDiff)
{
    QTemporaryDir dir;
    QString error;
    auto db = Database::Create(dir.filePath("M.sqlite").toStdWString(), L"EPSG:32633", &error);
    ASSERT_TRUE(db) << error.toStdString();
    ASSERT_GE(db->AddClass(L"Lot", ClassType_Parcel, {{L"Name", fdo::DataType_String}}), 0);
    DatabaseTable lots(db.get(), L"Lot");
    lots.set(L"Name", fdo::Value(L"one"));
    lots.setExtent(BBox2d(Vec2d(0, 0), Vec2d(1, 1)));
    const int64_t one = lots.insert();
    ASSERT_TRUE(db->CommitChanges("One", 0));

    DbVersions repo(db.get());
    GitCommitId master, b, base;
    ASSERT_TRUE(repo.LastCommitId(master, L"master"));
    ASSERT_TRUE(db->CreateProposal(L"B"));
    ASSERT_TRUE(lots.queryID(one));
    lots.set(L"Name", fdo::Value(L"changed"));
    ASSERT_TRUE(lots.update());
    lots.clearPending();
    lots.set(L"Name", fdo::Value(L"two"));
    const int64_t two = lots.insert();
    ASSERT_TRUE(repo.Commit(L"", L"Edits on B"));
    ASSERT_TRUE(repo.LastCommitId(b, nullptr));
    GitCommitId viaName;
    ASSERT_TRUE(repo.LastCommitId(viaName, L"B"));
    EXPECT_EQ(viaName, b);
    ASSERT_TRUE(repo.MergeBase(base, L"head", L"master"));
    EXPECT_EQ(base, master);

    std::vector<GitCommitRec> history;
    ASSERT_TRUE(repo.ListCommits(history, 1, 0, QString::fromUtf8(b.id).toStdWString().c_str()));
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].message, "Edits on B");
    EXPECT_EQ(history[0].parent, master);
    EXPECT_GT(history[0].time, 1600000000u);

    std::vector<std::wstring> branches;
    std::wstring current;
    ASSERT_TRUE(repo.ListBranches(branches, current));
    EXPECT_EQ(branches, (std::vector<std::wstring>{L"master", L"B"}));
    EXPECT_EQ(current, L"B");

    DiffStat stat;
    ModifiedFeatureCollector collector(repo.GetSchemaInfoCallback(), &stat);
    ASSERT_TRUE(repo.Diff(QString::fromUtf8(base.id).toStdWString(), L"head", L"", &collector));
    ASSERT_EQ(collector.changes().size(), 1u);
    const auto& lot = collector.changes()[0];
    EXPECT_EQ(lot.className, L"Lot");
    ASSERT_EQ(lot.added.size(), 1u);
    EXPECT_EQ(lot.added[0].Get(L"ID").AsInt64(), two);
    ASSERT_EQ(lot.modified.size(), 1u);
    EXPECT_EQ(lot.modified[0].first.Get(L"Name").AsString(), L"one");
    EXPECT_EQ(lot.modified[0].second.Get(L"Name").AsString(), L"changed");
    EXPECT_TRUE(lot.removed.empty());
    EXPECT_EQ(stat.classNames, std::vector<std::wstring>{L"Lot"});
    EXPECT_EQ(stat.rows[0].size(), 2u);
    ASSERT_NE(repo.GetSchemaInfoCallback(), nullptr);
    EXPECT_TRUE(repo.GetSchemaInfoCallback()->GetTableDef(L"Lot"));

    // Checkout through the repository; over the folder only the active branch.
    DiffStat switched;
    ASSERT_TRUE(repo.Checkout(L"master", &switched));
    EXPECT_EQ(switched.classNames, std::vector<std::wstring>{L"Lot"});
    const GitRepo byFolder(db->FilesPath(), false);
    EXPECT_TRUE(const_cast<GitRepo&>(byFolder).Checkout(L"master", nullptr));
    EXPECT_FALSE(const_cast<GitRepo&>(byFolder).Checkout(L"B", nullptr));
    GitCommitId folderB;
    ASSERT_TRUE(byFolder.LastCommitId(folderB, L"B"));
    EXPECT_EQ(folderB, b);
}
