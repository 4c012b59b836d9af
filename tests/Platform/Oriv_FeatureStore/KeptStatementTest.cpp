// A query prepared once per connection and run again with other values, as
// the tile mesher reads a table tile by tile: real SQLite files.

#include <Oriv_FeatureStore/Connection.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

using namespace fdo;

namespace {

std::vector<int64_t> idsBetween(const Database& db, int64_t from, int64_t to)
{
    std::vector<int64_t> ids;
    Statement st = db.PrepareKept("SELECT a FROM t WHERE a BETWEEN ? AND ? ORDER BY a");
    EXPECT_TRUE(st.isValid());
    EXPECT_TRUE(st.bindAll({Value(static_cast<long long>(from)), Value(static_cast<long long>(to))}));
    while (st.step())
        ids.push_back(st.int64(0));
    return ids;
}

} // namespace

TEST(KeptStatement, RunsAgainWithOtherValuesNestsAndEndsItsReadWhenReleased)
{
    QTemporaryDir dir;
    const std::wstring path = dir.filePath("k.sqlite").toStdWString();
    std::wstring error;
    const auto writer = Database::Open(path, Database::Open_Create, &error);
    ASSERT_TRUE(writer) << std::string(error.begin(), error.end());
    ASSERT_TRUE(writer->Exec("PRAGMA journal_mode=WAL"));
    ASSERT_TRUE(writer->Exec("CREATE TABLE t(a INTEGER)"));
    for (int i = 1; i <= 10; ++i)
        ASSERT_TRUE(writer->Exec("INSERT INTO t(a) VALUES(?)", {Value(static_cast<long long>(i))}));
    const auto reader = Database::Open(path, Database::Open_ReadOnly, &error);
    ASSERT_TRUE(reader);

    // The same SQL, other values: each run sees only its own.
    EXPECT_EQ(idsBetween(*reader, 2, 4), (std::vector<int64_t>{2, 3, 4}));
    EXPECT_EQ(idsBetween(*reader, 9, 20), (std::vector<int64_t>{9, 10}));
    // One still open while the same SQL runs again: each has its own.
    {
        Statement outer = reader->PrepareKept("SELECT a FROM t WHERE a BETWEEN ? AND ? ORDER BY a");
        ASSERT_TRUE(outer.bindAll({Value(1LL), Value(10LL)}));
        ASSERT_TRUE(outer.step());
        EXPECT_EQ(idsBetween(*reader, 5, 6), (std::vector<int64_t>{5, 6}));
        ASSERT_TRUE(outer.step());
        EXPECT_EQ(outer.int64(0), 2);
    }
    // A kept statement, released, holds no read open: the reader sees what
    // was written after it ran, and the writer can checkpoint the whole log.
    ASSERT_TRUE(writer->Exec("INSERT INTO t(a) VALUES(11)"));
    EXPECT_EQ(idsBetween(*reader, 11, 11), (std::vector<int64_t>{11}));
    Statement checkpoint = writer->Prepare("PRAGMA wal_checkpoint(TRUNCATE)");
    ASSERT_TRUE(checkpoint.step());
    EXPECT_EQ(checkpoint.int64(0), 0) << "the checkpoint was blocked by a read left open";
}
