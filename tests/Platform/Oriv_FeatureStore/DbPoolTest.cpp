#include <Oriv_FeatureStore/DbPool.h>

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
