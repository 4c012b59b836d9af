#include <Oriv_Git/DbVersions.h>
#include <Oriv_Git/GitRepo.h>

#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/SampleModel.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kvon;

TEST(GitRepo, OneBranchOverTheModelJournal)
{
    QTemporaryDir dir;
    QString error;
    ASSERT_TRUE(CreateSampleModel(dir.path(), "M", &error)) << error.toStdString();
    auto db = Database::Open(dir.filePath("M.sqlite").toStdWString(), &error);
    ASSERT_TRUE(db);

    GitRepo repo(db.get());
    GitCommitId before, id;
    ASSERT_TRUE(repo.LastCommitId(before));
    EXPECT_EQ(std::strlen(before.id), 40u);
    EXPECT_FALSE(repo.LastCommitId(id, L"proposal"));
    EXPECT_TRUE(id.isEmpty());
    EXPECT_TRUE(repo.Checkout(L"master", nullptr));
    EXPECT_FALSE(repo.Checkout(L"proposal", nullptr));
    EXPECT_FALSE(repo.HasRemote(L"origin"));

    DatabaseTable roads(db.get(), L"Road");
    roads.set(L"Name", fdo::Value(L"New"));
    ASSERT_GT(roads.insert(), 0);
    ASSERT_TRUE(repo.Commit(L"\"someone <a@b>\"", L"Upgraded"));
    EXPECT_EQ(db->UndoMessage(), "Upgraded");
    ASSERT_TRUE(repo.LastCommitId(id));
    EXPECT_NE(id, before);
    ASSERT_TRUE(repo.Tag(L"Oriv360." + std::wstring(id.id, id.id + 40), L"msg"));

    // The same store read over the files folder and over a pooled connection.
    const GitRepo byFolder(db->FilesPath(), false);
    GitCommitId viaFolder, tagged;
    ASSERT_TRUE(byFolder.LastCommitId(viaFolder));
    EXPECT_EQ(viaFolder, id);
    ASSERT_TRUE(byFolder.TagCommitId(L"Oriv360." + std::wstring(id.id, id.id + 40), tagged));
    EXPECT_EQ(tagged, id);

    DbVersions versions(db->GetPooledConnection(), db->FilesPath(), true);
    GitCommitId viaVersions;
    ASSERT_TRUE(versions.LastCommitId(viaVersions));
    EXPECT_EQ(viaVersions, id);
    std::vector<std::wstring> branches;
    std::wstring current;
    ASSERT_TRUE(versions.ListBranches(branches, current));
    EXPECT_EQ(branches, std::vector<std::wstring>{L"master"});
    EXPECT_EQ(current, L"master");
    EXPECT_TRUE(versions.Checkout(L"master", nullptr));

    DbVersions none(fdo::DbHandle(), L"", true);
    EXPECT_FALSE(none.ListBranches(branches, current));
    EXPECT_FALSE(GitRepo(L"/no/such/M.files/", false).LastCommitId(id));
}
