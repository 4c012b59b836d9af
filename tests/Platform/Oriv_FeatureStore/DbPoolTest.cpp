#include <Oriv_FeatureStore/Connection.h>
#include <Oriv_FeatureStore/DbPool.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace fdo;

TEST(DbPool, HandlesGiveConnectionsBackForReuse)
{
    QTemporaryDir dir;
    const std::wstring path = dir.filePath("p.sqlite").toStdWString();
    EXPECT_EQ(DbPool::GetConnection(path, nullptr, nullptr, true), nullptr); // no file: nothing made
    int64_t first = 0;
    {
        DbHandle h(DbPool::CreateConnection(path, nullptr, nullptr, true));
        ASSERT_TRUE(h);
        first = h->ConnId();
        DbHandle busy(DbPool::GetConnection(path, nullptr, nullptr, true));
        ASSERT_TRUE(busy);
        EXPECT_NE(busy->ConnId(), first); // one holder at a time
        const DbHandle copy = h; // copies share; the last one gives it back
        h.reset();
        EXPECT_TRUE(copy->Exec("CREATE TABLE t(a)"));
    }
    EXPECT_EQ(DbPool::FreeConnectionCount(path.c_str()), 2);
    {
        DbHandle again(DbPool::GetConnection(path, nullptr, nullptr, true));
        ASSERT_TRUE(again);
        EXPECT_TRUE(again->HasTable(L"t"));
        std::vector<std::wstring> tables;
        EXPECT_TRUE(again->ListDataStores(tables));
        EXPECT_EQ(tables, std::vector<std::wstring>{L"t"});
    }
    DbPool::CloseAllFreeConnections(path.c_str());
    EXPECT_EQ(DbPool::FreeConnectionCount(path.c_str()), 0);
}

// A file below a folder that outside input fills is opened without links:
// one anywhere on the path is refused, by the pool too.
TEST(DbPool, ANoFollowOpenRefusesALinkAnywhereOnThePath)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.filePath("real")));
    const std::wstring real = dir.filePath("real/a.sqlite").toStdWString();
    ASSERT_TRUE(Database::Open(real, Database::Open_Create, nullptr));
    ASSERT_TRUE(QFile::link(dir.filePath("real/a.sqlite"), dir.filePath("real/linked.sqlite")));
    ASSERT_TRUE(QFile::link(dir.filePath("real"), dir.filePath("linked")));
    const std::wstring linkedFile = dir.filePath("real/linked.sqlite").toStdWString();
    const std::wstring linkedFolder = dir.filePath("linked/a.sqlite").toStdWString();

    const int noFollow = Database::Open_ReadWrite | Database::Open_NoFollow;
    EXPECT_TRUE(Database::Open(real, noFollow, nullptr));
    EXPECT_TRUE(Database::Open(linkedFile, Database::Open_ReadWrite, nullptr));
    for (const std::wstring& path : {linkedFile, linkedFolder}) {
        std::wstring error;
        EXPECT_FALSE(Database::Open(path, noFollow, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(Database::Open(path, Database::Open_ReadOnly | Database::Open_NoSideFiles | Database::Open_NoFollow,
                                    nullptr));
        EXPECT_EQ(DbPool::GetConnection(path, noFollow), nullptr);
    }
    EXPECT_FALSE(Database::Open(dir.filePath("linked/new.sqlite").toStdWString(),
                                Database::Open_Create | Database::Open_NoFollow, nullptr));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("real/new.sqlite")));

    // Pooled under the path as given, and closed by it.
    {
        DbHandle h(DbPool::GetConnection(real, noFollow));
        ASSERT_TRUE(h);
        EXPECT_TRUE(h->Exec("CREATE TABLE t(a)"));
    }
    EXPECT_EQ(DbPool::FreeConnectionCount(real.c_str()), 1);
    DbPool::CloseAllFreeConnections(real.c_str());
    EXPECT_EQ(DbPool::FreeConnectionCount(real.c_str()), 0);
}

// Connections are pooled by the file a path names: a link pointed at
// another file since hands out the new file's.
TEST(DbPool, ALinkPointedElsewhereGivesTheNewFilesConnection)
{
    QTemporaryDir dir;
    const QString a = dir.filePath("a.sqlite"), b = dir.filePath("b.sqlite"), link = dir.filePath("model.sqlite");
    for (const QString& file : {a, b}) {
        DbHandle h(DbPool::CreateConnection(file.toStdWString(), nullptr, nullptr, true));
        ASSERT_TRUE(h);
        EXPECT_TRUE(h->Exec(QFileInfo(file).baseName() == "a" ? "CREATE TABLE in_a(x)" : "CREATE TABLE in_b(x)"));
    }
    ASSERT_TRUE(QFile::link(a, link));
    const std::wstring path = link.toStdWString();
    for (int i = 0; i < 2; ++i) {
        DbHandle h(DbPool::GetConnection(path, nullptr, nullptr, true));
        ASSERT_TRUE(h);
        EXPECT_TRUE(h->HasTable(L"in_a"));
    }
    EXPECT_EQ(DbPool::FreeConnectionCount(a.toStdWString().c_str()), 1);

    ASSERT_TRUE(QFile::remove(link));
    ASSERT_TRUE(QFile::link(b, link));
    {
        DbHandle h(DbPool::GetConnection(path, nullptr, nullptr, true));
        ASSERT_TRUE(h);
        EXPECT_TRUE(h->HasTable(L"in_b"));
        EXPECT_FALSE(h->HasTable(L"in_a"));
    }

    DbPool::CloseAllFreeConnections(nullptr);
}
