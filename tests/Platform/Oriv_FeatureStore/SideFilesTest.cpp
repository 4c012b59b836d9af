// A read-only look at a model that the program holds open must leave the
// program's file locks alone: another process that opens and closes the
// model (a second instance, a backup, the sqlite3 shell) then still sees it
// in use and leaves its write-ahead log, with the commits in it, in place.

#include <Oriv_FeatureStore/Connection.h>

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace fdo;

TEST(SideFiles, AReadOnlyOpenKeepsTheWriterLocksSoAnotherProcessLeavesTheLog)
{
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (shell.isEmpty())
        GTEST_SKIP() << "no sqlite3 shell to play the other process";
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("m.sqlite"));
    std::wstring error;
    const auto writer = Database::Open(file.toStdWString(), Database::Open_Create, &error);
    ASSERT_TRUE(writer);
    ASSERT_TRUE(writer->Exec("PRAGMA journal_mode=WAL"));
    ASSERT_TRUE(writer->Exec("CREATE TABLE t(a INTEGER)"));
    ASSERT_TRUE(writer->Exec("INSERT INTO t(a) VALUES(1)"));
    ASSERT_TRUE(QFileInfo::exists(file + QStringLiteral("-wal")));

    for (const int flags : {Database::Open_ReadOnly | Database::Open_NoSideFiles, int(Database::Open_ReadOnly)}) {
        SCOPED_TRACE(flags);
        {
            const auto look = Database::Open(file.toStdWString(), flags, &error);
            ASSERT_TRUE(look);
            Statement st = look->Prepare("SELECT count(*) FROM t");
            ASSERT_TRUE(st.step());
        }
        QProcess other;
        other.start(shell, {file, QStringLiteral("SELECT count(*) FROM t;")});
        ASSERT_TRUE(other.waitForFinished(20000));
        EXPECT_EQ(other.exitCode(), 0) << other.readAllStandardError().toStdString();
        EXPECT_TRUE(QFileInfo::exists(file + QStringLiteral("-wal"))) << "the other process took the log away";
        EXPECT_TRUE(writer->Exec("INSERT INTO t(a) VALUES(2)")) << std::string(writer->LastError().begin(), writer->LastError().end());
    }
}
