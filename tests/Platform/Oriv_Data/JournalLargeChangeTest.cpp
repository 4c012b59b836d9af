// Large changes in the undo journal. A step of 20,000 rows commits, undoes
// and redoes. Rows that a killed process left without a step after a large
// import or a large edit of existing rows (a grading, a sizing) come back at
// the next open: as the step "Recovered changes" up to what recovery copies,
// kept as they are above it or when that step cannot be written. The open
// never fails for it, and keeping costs the same for four times the rows.

#include "StoreTestModel.h"

#include <Oriv_Data/ChangeJournal.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/DiffStat.h>

#include <QDateTime>
#include <QDirIterator>
#include <QFile>

using kvon::DiffStat;
using storetest::TempModel;

namespace {

// `n` parcels inserted through the store in one transaction, as an import writes them.
void largeImport(TempModel& m, int n)
{
    std::lock_guard<std::recursive_mutex> lock(m.db->StoreLock());
    ASSERT_TRUE(m.db->WriterConnection().Exec("BEGIN IMMEDIATE"));
    for (int i = 0; i < n; ++i)
        ASSERT_GT(m.add(L"Lot " + std::to_wstring(i), i % 1000 * 20.0, i / 1000 * 20.0), 0);
    ASSERT_TRUE(m.db->WriterConnection().Exec("COMMIT"));
}

// Runs `sql` (with ?1 = `n`, when given) on the writer connection, where the
// crash record's triggers see it: many rows in one statement, quicker than
// one by one.
void largeExec(TempModel& m, const std::string& sql, int n = -1)
{
    std::lock_guard<std::recursive_mutex> lock(m.db->StoreLock());
    ASSERT_TRUE(m.db->WriterConnection().Exec(sql, n < 0 ? std::vector<fdo::Value>{} : std::vector<fdo::Value>{fdo::Value(n)}))
        << QString::fromStdWString(m.db->WriterConnection().LastError()).toStdString();
}

// `n` more parcels, each with the geometry of the first one.
void largeInsertRows(TempModel& m, int n)
{
    largeExec(m,
              "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < ?1)"
              " INSERT INTO \"Parcel\"(\"Guid\", \"Geometry\", \"MinX\", \"MinY\", \"MaxX\", \"MaxY\", \"Name\", \"Area\")"
              " SELECT lower(hex(randomblob(16))), (SELECT \"Geometry\" FROM \"Parcel\" ORDER BY \"ID\" LIMIT 1),"
              " i % 1000 * 20.0, i / 1000 * 20.0, i % 1000 * 20.0 + 10, i / 1000 * 20.0 + 10, 'Lot ' || i, 100.0 FROM c",
              n);
}

int64_t largeScalar(TempModel& m, const std::string& sql)
{
    std::lock_guard<std::recursive_mutex> lock(m.db->StoreLock());
    fdo::Statement st = m.db->WriterConnection().Prepare(sql);
    EXPECT_TRUE(st.step()) << sql;
    return st.int64(0);
}

std::string largeStateId(TempModel& m)
{
    std::lock_guard<std::recursive_mutex> lock(m.db->StoreLock());
    std::string hex;
    EXPECT_TRUE(kvon::ChangeJournal::ReadLastCommitId(m.db->WriterConnection(), hex));
    return hex;
}

int64_t largeParcels(TempModel& m)
{
    return largeScalar(m, "SELECT count(*) FROM \"Parcel\"");
}

} // namespace

// SQLite spills a statement journal past its bound to a file in one write;
// a bound larger than its unix layer writes at once failed every such
// statement with "database or disk is full" (here: the undo of the step).
TEST(JournalLargeChange, AStepOfManyRowsUndoesAndRedoes)
{
    TempModel m;
    largeImport(m, 20000);
    ASSERT_TRUE(m.db->CommitChanges("Import", 0));
    DiffStat diff;
    ASSERT_TRUE(m.db->UndoCommit(diff));
    EXPECT_EQ(largeParcels(m), 0);
    ASSERT_TRUE(m.db->RedoCommit(diff));
    EXPECT_EQ(largeParcels(m), 20000);
}

TEST(JournalLargeChange, ALargeImportLeftWithoutAStepBecomesTheRecoveredStep)
{
    TempModel m;
    m.add(L"Seed", 0, 0);
    ASSERT_TRUE(m.db->CommitChanges("Seed", 0));
    largeImport(m, 20000);
    kvon::Database::TakeChangesKeptWithoutUndo();

    m.reopen(); // the store goes without a step, as in a kill
    EXPECT_EQ(largeParcels(m), 20001);
    EXPECT_EQ(m.db->UndoMessage(), "Recovered changes");
    EXPECT_TRUE(kvon::Database::TakeChangesKeptWithoutUndo().empty());
    DiffStat diff;
    ASSERT_TRUE(m.db->UndoCommit(diff));
    EXPECT_EQ(largeParcels(m), 1);
    EXPECT_EQ(m.db->UndoMessage(), "Seed");
    ASSERT_TRUE(m.db->RedoCommit(diff));
    EXPECT_EQ(largeParcels(m), 20001);
}

// Above what recovery copies, or when its step cannot be written, the rows
// stay as they are: the model opens with them, the history before them is
// gone (its steps no longer lead back from here), and the open names the
// model once so that the user is told.
TEST(JournalLargeChange, AChangeThatCannotBeItsOwnStepIsKeptAsItIs)
{
    const int over = static_cast<int>(kvon::ChangeJournal::kRecoverStepRows) + 100;
    struct Case {
        const char* name;
        int seedRows;      // committed as the step "Seed"
        int insertedRows;  // then written without a step
        bool updateAll;    // every row updated without a step (a grading)
        bool stepFails;    // the recovered step cannot be written
    } cases[] = {
        {"an import above the cap", 1, over, false, false},
        {"an edit of every row above the cap", over, 0, true, false},
        {"a small import whose step cannot be written", 1, 10, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempModel m;
        m.add(L"Seed", 0, 0);
        largeInsertRows(m, c.seedRows - 1);
        ASSERT_TRUE(m.db->CommitChanges("Seed", 0));
        largeInsertRows(m, c.insertedRows);
        if (c.updateAll)
            largeExec(m, "UPDATE \"Parcel\" SET \"Area\" = \"Area\" + 1");
        const int64_t rows = largeParcels(m);
        const double area = static_cast<double>(largeScalar(m, "SELECT sum(\"Area\") FROM \"Parcel\""));
        const std::string before = largeStateId(m);
        m.db.reset();
        if (c.stepFails) {
            std::wstring error;
            auto conn = fdo::Database::Open(m.path, fdo::Database::Open_ReadWrite, &error);
            ASSERT_TRUE(conn && conn->Exec("CREATE TRIGGER test_no_step BEFORE INSERT ON kvon_undo"
                                           " BEGIN SELECT RAISE(ABORT, 'no room for the step'); END"));
        }
        kvon::Database::TakeChangesKeptWithoutUndo();

        m.reopen();
        ASSERT_TRUE(m.db);
        if (c.stepFails)
            largeExec(m, "DROP TRIGGER test_no_step");
        EXPECT_EQ(largeParcels(m), rows);
        EXPECT_EQ(static_cast<double>(largeScalar(m, "SELECT sum(\"Area\") FROM \"Parcel\"")), area);
        EXPECT_EQ(kvon::Database::TakeChangesKeptWithoutUndo(), std::vector<std::wstring>{m.path});
        EXPECT_FALSE(m.db->CanUndo());
        EXPECT_FALSE(m.db->HasPendingChanges());
        EXPECT_EQ(largeScalar(m, "SELECT count(*) FROM kvon_pending"), 0);
        EXPECT_NE(largeStateId(m), before);

        // Told once; the next edit is a step as any other.
        m.reopen();
        EXPECT_TRUE(kvon::Database::TakeChangesKeptWithoutUndo().empty());
        EXPECT_EQ(largeParcels(m), rows);
        m.add(L"After", 0, 0);
        ASSERT_TRUE(m.db->CommitChanges("After", 0));
        DiffStat diff;
        ASSERT_TRUE(m.db->UndoCommit(diff));
        EXPECT_EQ(largeParcels(m), rows);
        EXPECT_FALSE(m.db->CanUndo());
    }
}

// Keeping a change reads none of its rows and writes only the journal's own
// bookkeeping: the rows the open writes are the same for n and 4n rows
// (1,000,000 rows here, as a server import leaves them).
TEST(JournalLargeChange, KeepingALargeImportWritesTheSameForFourTimesTheRows)
{
    int64_t written[2] = {-1, -1};
    const int counts[2] = {250000, 1000000};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(counts[k]);
        TempModel m;
        m.add(L"Seed", 0, 0);
        ASSERT_TRUE(m.db->CommitChanges("Seed", 0));
        largeInsertRows(m, counts[k]);
        // The files folder's files out of the racy window in both runs, so
        // that both record the same file times.
        const QString files = m.filesPath();
        m.db.reset();
        QDirIterator it(files, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            ASSERT_TRUE(f.open(QIODevice::ReadWrite)
                        && f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        }
        m.reopen();
        written[k] = largeScalar(m, "SELECT total_changes()");
        EXPECT_EQ(largeParcels(m), counts[k] + 1);
        EXPECT_EQ(kvon::Database::TakeChangesKeptWithoutUndo(), std::vector<std::wstring>{m.path});
    }
    EXPECT_GT(written[0], 0);
    EXPECT_EQ(written[0], written[1]);
    EXPECT_LT(written[1], 100);
}
