// Edits that a process made without closing them into a step (it was killed,
// or the store was dropped without a commit) come back at the next open as
// the one step "Recovered changes", and the steps before it still undo.

#include "JournalSnapshot.h"
#include "StoreTestModel.h"

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/RowImage.h>
#include <Oriv_Data/DiffStat.h>

#include <common/FuzzLoop.h>

#include <QFile>
#include <QSaveFile>

#include <sqlite3.h>

#include <limits>
#include <map>
#include <ostream>

using kvon::CityObject;
using kvon::DiffStat;
using storetest::TempModel;

namespace {

void recoveryWriteFile(const QString& filesPath, const QString& rel, const QByteArray& content)
{
    const QString abs = filesPath + rel;
    QDir().mkpath(QFileInfo(abs).absolutePath());
    QSaveFile f(abs);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
    ASSERT_TRUE(f.commit());
}

QByteArray recoveryReadFile(const TempModel& m, const QString& rel)
{
    QFile f(m.filesPath() + rel);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

void recoveryRename(TempModel& m, int64_t id, const std::wstring& name)
{
    CityObject t(m.db.get(), m.parcel);
    ASSERT_TRUE(t.queryID(id));
    t.set(L"Name", name);
    ASSERT_TRUE(t.update());
}

// Runs SQL on the closed model through a connection of its own.
void recoveryExec(const std::wstring& path, const std::string& sql)
{
    std::wstring error;
    auto conn = fdo::Database::Open(path, fdo::Database::Open_ReadWrite, &error);
    ASSERT_TRUE(conn) << QString::fromStdWString(error).toStdString();
    ASSERT_TRUE(conn->Exec(sql)) << QString::fromStdWString(conn->LastError()).toStdString();
}

int recoveryUndoAll(kvon::Database& db)
{
    DiffStat diff;
    int n = 0;
    while (n < 100 && db.UndoCommit(diff))
        ++n;
    return n;
}

} // namespace

TEST(JournalRecovery, UncommittedRowsAndFilesBecomeOneUndoableStep)
{
    TempModel m;
    const int64_t a = m.add(L"A", 0, 0);
    const int64_t b = m.add(L"B", 10, 0);
    const int64_t c = m.add(L"C", 20, 0);
    ASSERT_TRUE(m.db->CommitChanges("Seed", 0));
    recoveryWriteFile(m.filesPath(), QStringLiteral("notes/plan.txt"), "v1");
    ASSERT_TRUE(m.db->CommitChanges("Plan", 0));
    const auto checkpoint = journaltest::snapshot(*m.db);

    // Not closed into a step: an insert, an update, a delete and two files.
    const int64_t d = m.add(L"D", 30, 0);
    recoveryRename(m, b, L"B2");
    ASSERT_TRUE(CityObject(m.db.get(), m.parcel).removeID(c));
    recoveryWriteFile(m.filesPath(), QStringLiteral("notes/plan.txt"), "v2");
    recoveryWriteFile(m.filesPath(), QStringLiteral("extra.txt"), "new");
    // Readers see each edit as soon as it is written.
    EXPECT_EQ(CityObject(m.db.get(), m.parcel).queryCount(), 3);
    const auto edited = journaltest::snapshot(*m.db);

    m.reopen(); // the store goes without a commit, as in a crash
    EXPECT_FALSE(m.db->HasPendingChanges());
    EXPECT_EQ(m.db->UndoMessage(), "Recovered changes");
    EXPECT_EQ(journaltest::snapshot(*m.db), edited) << journaltest::differences(journaltest::snapshot(*m.db), edited);

    DiffStat diff;
    ASSERT_TRUE(m.db->UndoCommit(diff));
    EXPECT_EQ(journaltest::snapshot(*m.db), checkpoint)
        << journaltest::differences(journaltest::snapshot(*m.db), checkpoint);
    EXPECT_EQ(diff.files, (std::set<std::wstring>{L"extra.txt", L"notes/plan.txt"}));
    EXPECT_EQ(m.nameOf(c), L"C");
    EXPECT_EQ(m.nameOf(d), L"<none>");
    EXPECT_EQ(m.db->UndoMessage(), "Plan");

    // The earlier steps undo too; undo leaves nothing to recover behind it.
    EXPECT_EQ(recoveryUndoAll(*m.db), 2);
    EXPECT_EQ(m.nameOf(a), L"<none>");
    EXPECT_EQ(recoveryReadFile(m, QStringLiteral("notes/plan.txt")), "<none>");
    m.reopen();
    EXPECT_FALSE(m.db->CanUndo());
    EXPECT_EQ(m.db->RedoMessage(), "Seed");

    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(m.db->RedoCommit(diff)) << i;
    EXPECT_EQ(journaltest::snapshot(*m.db), edited) << journaltest::differences(journaltest::snapshot(*m.db), edited);
    m.reopen();
    EXPECT_EQ(m.db->UndoMessage(), "Recovered changes");
    EXPECT_FALSE(m.db->CanRedo());
    EXPECT_EQ(recoveryUndoAll(*m.db), 3);
}

TEST(JournalRecovery, EditsPutBackByHandMakeNoStep)
{
    TempModel m;
    const int64_t a = m.add(L"A", 0, 0);
    ASSERT_TRUE(m.db->CommitChanges("Seed", 0));
    recoveryRename(m, a, L"A2");
    recoveryRename(m, a, L"A");
    const int64_t gone = m.add(L"Gone", 5, 5);
    ASSERT_TRUE(CityObject(m.db.get(), m.parcel).removeID(gone));

    m.reopen();
    EXPECT_EQ(m.db->UndoMessage(), "Seed");
    EXPECT_FALSE(m.db->HasPendingChanges());
    // A new row never takes the number of the one that came and went.
    EXPECT_GT(m.add(L"B", 0, 0), gone);
}

// Other code may write through the writer connection with keys of its own:
// a key moved above every key so far, and a key used before put back.
TEST(JournalRecovery, RowsWrittenWithKeysOfTheirOwnAreRecovered)
{
    TempModel m;
    const int64_t a = m.add(L"A", 0, 0);
    const int64_t b = m.add(L"B", 0, 0);
    ASSERT_TRUE(CityObject(m.db.get(), m.parcel).removeID(b));
    ASSERT_TRUE(m.db->CommitChanges("Seed", 0));
    {
        std::lock_guard<std::recursive_mutex> lock(m.db->StoreLock());
        const fdo::Database& w = m.db->WriterConnection();
        ASSERT_TRUE(w.Exec("UPDATE \"Parcel\" SET \"ID\" = 100 WHERE \"ID\" = ?",
                           {fdo::Value(static_cast<long long>(a))}));
        ASSERT_TRUE(w.Exec("INSERT INTO \"Parcel\"(\"ID\", \"Name\") VALUES(?, 'B again')",
                           {fdo::Value(static_cast<long long>(b))}));
    }
    const auto edited = journaltest::snapshot(*m.db);
    m.reopen();
    EXPECT_EQ(m.db->UndoMessage(), "Recovered changes");
    DiffStat diff;
    ASSERT_TRUE(m.db->UndoCommit(diff));
    EXPECT_EQ(m.nameOf(a), L"A");
    EXPECT_EQ(m.nameOf(b), L"<none>");
    EXPECT_EQ(m.nameOf(100), L"<none>");
    ASSERT_TRUE(m.db->RedoCommit(diff));
    EXPECT_EQ(journaltest::snapshot(*m.db), edited);
}

namespace {

// One row of the crash record, its image taken apart.
struct PendingRow {
    int64_t id = 0;
    bool existed = false;
    std::vector<kvon::RowImageValue> before;
    bool operator==(const PendingRow& o) const { return id == o.id && existed == o.existed && before == o.before; }
};

std::ostream& operator<<(std::ostream& os, const PendingRow& r)
{
    return os << "{" << r.id << (r.existed ? ", existed, " : ", new, ") << r.before.size() << " values}";
}

std::vector<PendingRow> recoveryPending(const fdo::Database& w, const std::string& table)
{
    std::vector<PendingRow> rows;
    fdo::Statement st = w.Prepare("SELECT id, existed, before FROM kvon_pending WHERE tbl = ? ORDER BY id");
    st.bind(1, fdo::Value(table));
    while (st.step()) {
        PendingRow r{st.int64(0), st.int64(1) != 0, {}};
        if (!st.isNull(2)) {
            EXPECT_TRUE(kvon::DecodeRowImage(st.value(2).AsBlob(), r.before));
        }
        rows.push_back(std::move(r));
    }
    return rows;
}

std::vector<kvon::RowImageValue> recoveryRowImage(const fdo::Database& w, const std::string& table, int64_t id)
{
    std::vector<kvon::RowImageValue> values;
    fdo::Statement st = w.Prepare("SELECT * FROM \"" + table + "\" WHERE id = ?");
    st.bind(1, fdo::Value(static_cast<long long>(id)));
    if (st.step())
        for (int i = 0; i < st.columnCount(); ++i)
            values.push_back(kvon::RowImageColumn(st.handle(), i));
    return values;
}

// Counts the rows the connection writes into the crash record.
int recoveryPendingWrites = 0;
void recoveryCountPendingWrites(void*, int op, const char*, const char* table, sqlite3_int64)
{
    if (op == SQLITE_INSERT && std::string(table) == "kvon_pending")
        ++recoveryPendingWrites;
}

} // namespace

// The record keeps the image of each row from before its first change since
// the last step, and marks the keys that did not exist then; with
// AUTOINCREMENT a key above the last step's sequence value is a new row and
// needs nothing. The journal's own writes (undo, redo) leave no record.
TEST(JournalRecovery, EachKindOfChangeLeavesExactlyItsRecord)
{
    // Rows 1 and 2 are in the last step; 3 came and went before it, 4 never was.
    struct Case {
        const char* what;
        std::vector<std::string> sql;
        // (key, existed) with its image when it existed, with and without AUTOINCREMENT.
        std::vector<std::pair<int64_t, bool>> autoIncrement, plain;
    };
    const Case cases[] = {
        {"insert of a new key", {"INSERT INTO kvon_datasource(id, guid) VALUES(4, 'g4')"}, {}, {{4, false}}},
        {"insert of a key used before", {"INSERT INTO kvon_datasource(id, guid) VALUES(3, 'g3')"}, {{3, false}},
         {{3, false}}},
        {"update", {"UPDATE kvon_datasource SET name = 'x' WHERE id = 1"}, {{1, true}}, {{1, true}}},
        {"two updates keep the first image",
         {"UPDATE kvon_datasource SET name = 'x' WHERE id = 1", "UPDATE kvon_datasource SET name = 'y' WHERE id = 1"},
         {{1, true}},
         {{1, true}}},
        {"update that sets the key to itself", {"UPDATE kvon_datasource SET id = id, name = 'x' WHERE id = 2"},
         {{2, true}},
         {{2, true}}},
        {"key changed to a new key", {"UPDATE kvon_datasource SET id = 100 WHERE id = 1"}, {{1, true}},
         {{1, true}, {100, false}}},
        {"key changed to a key used before", {"UPDATE kvon_datasource SET id = 3 WHERE id = 2"},
         {{2, true}, {3, false}},
         {{2, true}, {3, false}}},
        {"delete", {"DELETE FROM kvon_datasource WHERE id = 2"}, {{2, true}}, {{2, true}}},
        {"update then delete keep the first image",
         {"UPDATE kvon_datasource SET name = 'x' WHERE id = 1", "DELETE FROM kvon_datasource WHERE id = 1"},
         {{1, true}},
         {{1, true}}},
        {"a new row changed and deleted",
         {"INSERT INTO kvon_datasource(id, guid) VALUES(4, 'g4')", "UPDATE kvon_datasource SET name = 'x' WHERE id = 4",
          "UPDATE kvon_datasource SET id = 5 WHERE id = 4", "DELETE FROM kvon_datasource WHERE id = 5"},
         {},
         {{4, false}, {5, false}}},
        {"a new row moved to a key used before",
         {"INSERT INTO kvon_datasource(id, guid) VALUES(4, 'g4')", "UPDATE kvon_datasource SET id = 3 WHERE id = 4"},
         {{3, false}},
         {{3, false}, {4, false}}},
        {"every row changed in one statement", {"UPDATE kvon_datasource SET name = name || '!'"}, {{1, true}, {2, true}},
         {{1, true}, {2, true}}},
    };
    for (const bool autoIncrement : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(autoIncrement ? "AUTOINCREMENT, " : "plain key, ") + c.what);
            TempModel m;
            std::lock_guard<std::recursive_mutex> lock(m.db->StoreLock());
            const fdo::Database& w = m.db->WriterConnection();
            ASSERT_TRUE(w.Exec(std::string("CREATE TABLE kvon_datasource(id INTEGER PRIMARY KEY")
                               + (autoIncrement ? " AUTOINCREMENT" : "")
                               + ", guid TEXT NOT NULL UNIQUE, name TEXT NOT NULL DEFAULT '', weight REAL, data BLOB)"));
            ASSERT_TRUE(m.db->WatchJournalTables());
            ASSERT_TRUE(w.Exec("INSERT INTO kvon_datasource(id, guid, name, weight, data) VALUES"
                               " (1, 'g1', 'Survey', 1.5, x'00ff'), (2, 'g2', 'Scan', NULL, NULL), (3, 'g3', '', 0, '')"));
            ASSERT_TRUE(w.Exec("DELETE FROM kvon_datasource WHERE id = 3"));
            ASSERT_TRUE(m.db->CommitChanges("Seed", 0));
            ASSERT_TRUE(recoveryPending(w, "kvon_datasource").empty());
            std::map<int64_t, std::vector<kvon::RowImageValue>> images;
            for (int64_t id : {1, 2})
                images[id] = recoveryRowImage(w, "kvon_datasource", id);

            recoveryPendingWrites = 0;
            sqlite3_update_hook(w.Handle(), recoveryCountPendingWrites, nullptr);
            for (const std::string& sql : c.sql)
                EXPECT_TRUE(w.Exec(sql)) << sql << ": " << QString::fromStdWString(w.LastError()).toStdString();
            const int recorded = recoveryPendingWrites;
            const std::vector<PendingRow> pending = recoveryPending(w, "kvon_datasource");
            ASSERT_TRUE(m.db->CommitChanges("Edit", 0));
            recoveryPendingWrites = 0;
            DiffStat diff;
            const bool undone = m.db->UndoCommit(diff), redone = m.db->RedoCommit(diff);
            sqlite3_update_hook(w.Handle(), nullptr, nullptr);

            std::vector<PendingRow> expected;
            for (const auto& e : autoIncrement ? c.autoIncrement : c.plain)
                expected.push_back({e.first, e.second, e.second ? images[e.first] : std::vector<kvon::RowImageValue>()});
            EXPECT_EQ(pending, expected);
            // Written once each: a later change of a recorded row writes nothing.
            EXPECT_EQ(recorded, static_cast<int>(expected.size()));
            EXPECT_TRUE(undone && redone);
            // With AUTOINCREMENT an insert never asks whether it is recorded:
            // the journal empties the record in the same transaction.
            if (!autoIncrement) {
                EXPECT_EQ(recoveryPendingWrites, 0);
            }
            EXPECT_TRUE(recoveryPending(w, "kvon_datasource").empty());
        }
    }
}

TEST(JournalRecovery, TablesMadeAfterOpeningAreRecoveredToo)
{
    TempModel m;
    ASSERT_TRUE(m.db->CommitChanges("Seed", 0));
    const kvon::ClassID road = m.db->AddClass(L"Road's edge", 301, {{L"Lanes", fdo::DataType_Int32}});
    ASSERT_GE(road, 0);
    {
        CityObject t(m.db.get(), road);
        t.set(L"Lanes", 2);
        ASSERT_GT(t.insert(), 0);
    }
    {
        // As the core model keeps its data sources: a table made on first use.
        std::lock_guard<std::recursive_mutex> lock(m.db->StoreLock());
        const fdo::Database& w = m.db->WriterConnection();
        ASSERT_TRUE(w.Exec("CREATE TABLE IF NOT EXISTS kvon_datasource(id INTEGER PRIMARY KEY AUTOINCREMENT,"
                           " guid TEXT NOT NULL UNIQUE, name TEXT NOT NULL DEFAULT '')"));
        ASSERT_TRUE(m.db->WatchJournalTables());
        ASSERT_TRUE(w.Exec("INSERT INTO kvon_datasource(guid, name) VALUES('g1', 'Survey')"));
    }
    const auto edited = journaltest::snapshot(*m.db);

    m.reopen();
    EXPECT_EQ(m.db->UndoMessage(), "Recovered changes");
    EXPECT_EQ(journaltest::snapshot(*m.db), edited);
    DiffStat diff;
    ASSERT_TRUE(m.db->UndoCommit(diff));
    EXPECT_EQ(CityObject(m.db.get(), road).queryCount(), 0);
    {
        fdo::DbHandle h = m.db->GetPooledConnection();
        fdo::Statement st = h->Prepare("SELECT COUNT(*) FROM kvon_datasource");
        ASSERT_TRUE(st.step());
        EXPECT_EQ(st.int64(0), 0);
    }
    ASSERT_TRUE(m.db->RedoCommit(diff));
    EXPECT_EQ(journaltest::snapshot(*m.db), edited);
}

TEST(JournalRecovery, AnOlderModelGetsTheRecordOnItsFirstOpen)
{
    TempModel m;
    const int64_t a = m.add(L"A", 0, 0);
    ASSERT_TRUE(m.db->CommitChanges("Seed", 0));
    m.db.reset();
    recoveryExec(m.path, "DROP TABLE kvon_pending");

    m.reopen();
    recoveryRename(m, a, L"A2");
    m.reopen();
    EXPECT_EQ(m.db->UndoMessage(), "Recovered changes");
    DiffStat diff;
    ASSERT_TRUE(m.db->UndoCommit(diff));
    EXPECT_EQ(m.nameOf(a), L"A");
    ASSERT_TRUE(m.db->UndoCommit(diff));
    EXPECT_EQ(m.nameOf(a), L"<none>");
}

// A kill while an undo writes its files leaves the rows as before the undo
// (its transaction never committed) and some files as after it.
TEST(JournalRecovery, FilesOfAnInterruptedUndoGoBack)
{
    TempModel m;
    recoveryWriteFile(m.filesPath(), QStringLiteral("a.txt"), "old");
    recoveryWriteFile(m.filesPath(), QStringLiteral("b.txt"), "old");
    ASSERT_TRUE(m.db->CommitChanges("Files", 0));
    m.add(L"A", 0, 0);
    recoveryWriteFile(m.filesPath(), QStringLiteral("a.txt"), "new");
    recoveryWriteFile(m.filesPath(), QStringLiteral("b.txt"), "new");
    ASSERT_TRUE(m.db->CommitChanges("Edit", 0));
    std::string step;
    {
        std::lock_guard<std::recursive_mutex> lock(m.db->StoreLock());
        fdo::Statement st = m.db->WriterConnection().Prepare("SELECT MAX(step) FROM kvon_undo");
        ASSERT_TRUE(st.step());
        step = std::to_string(st.int64(0));
    }
    const QString files = m.filesPath();
    m.db.reset();
    recoveryExec(m.path, "INSERT INTO kvon_meta(key, value) VALUES('JournalApplying', 'undo " + step + "')");
    recoveryWriteFile(files, QStringLiteral("a.txt"), "old"); // written; b.txt was next

    m.reopen();
    EXPECT_FALSE(m.db->HasPendingChanges());
    EXPECT_EQ(m.db->UndoMessage(), "Edit");
    EXPECT_EQ(recoveryReadFile(m, QStringLiteral("a.txt")), "new");
    DiffStat diff;
    ASSERT_TRUE(m.db->UndoCommit(diff));
    EXPECT_EQ(recoveryReadFile(m, QStringLiteral("a.txt")), "old");
    EXPECT_EQ(recoveryReadFile(m, QStringLiteral("b.txt")), "old");
    EXPECT_EQ(m.nameOf(1), L"<none>");
}

TEST(JournalRecovery, ADamagedRecordIsRefusedAndNothingChanges)
{
    TempModel m;
    const int64_t a = m.add(L"A", 0, 0);
    ASSERT_TRUE(m.db->CommitChanges("Seed", 0));
    recoveryRename(m, a, L"A2");
    m.db.reset();
    recoveryExec(m.path, "UPDATE kvon_pending SET before = x'01020000000105'");

    QString error;
    EXPECT_FALSE(kvon::Database::Open(m.path, &error));
    EXPECT_TRUE(error.contains(QLatin1String("damaged"))) << error.toStdString();
    std::wstring openError;
    auto conn = fdo::Database::Open(m.path, fdo::Database::Open_ReadOnly, &openError);
    ASSERT_TRUE(conn);
    fdo::Statement st = conn->Prepare("SELECT (SELECT Name FROM Parcel), (SELECT COUNT(*) FROM kvon_pending),"
                                      " (SELECT COUNT(*) FROM kvon_undo)");
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.text(0), L"A2");
    EXPECT_EQ(st.int64(1), 1);
    EXPECT_EQ(st.int64(2), 1);
}

// A cut step in the undo journal is refused before SQLite reads it; the
// model keeps its rows.
TEST(JournalRecovery, ACutUndoStepIsRefusedAndNothingChanges)
{
    TempModel m;
    const int64_t a = m.add(L"A", 0, 0);
    ASSERT_TRUE(m.db->CommitChanges("Seed", 0));
    recoveryRename(m, a, L"A2");
    ASSERT_TRUE(m.db->CommitChanges("Rename", 0));
    m.db.reset();
    recoveryExec(m.path, "UPDATE kvon_undo SET changeset = substr(changeset, 1, length(changeset) - 3)"
                         " WHERE step = (SELECT MAX(step) FROM kvon_undo)");

    m.reopen();
    ASSERT_TRUE(m.db);
    kvon::DiffStat diff;
    EXPECT_FALSE(m.db->UndoCommit(diff));
    EXPECT_EQ(m.nameOf(a), L"A2");
}

// ---- The stored row images ----

namespace {

std::vector<kvon::RowImageValue> recoveryImageValues()
{
    auto v = [](int type, int64_t i, double r, const QByteArray& bytes) {
        kvon::RowImageValue x;
        x.type = type;
        x.integer = i;
        x.real = r;
        x.bytes = bytes;
        return x;
    };
    return {v(SQLITE_INTEGER, std::numeric_limits<int64_t>::min(), 0, {}),
            v(SQLITE_FLOAT, 0, -0.0, {}),
            v(SQLITE_TEXT, 0, 0, QByteArray("caf\xc3\xa9 \xff not UTF-8")),
            v(SQLITE_TEXT, 0, 0, QByteArray("")),
            v(SQLITE_BLOB, 0, 0, QByteArray("\0\1\2", 3)),
            v(SQLITE_BLOB, 0, 0, QByteArray()),
            v(SQLITE_NULL, 0, 0, {})};
}

} // namespace

TEST(RowImage, ValuesRoundTripExactlyAndDamageIsRefused)
{
    const std::vector<kvon::RowImageValue> values = recoveryImageValues();
    std::string image;
    kvon::EncodeRowImage(values, image);
    std::vector<kvon::RowImageValue> back;
    ASSERT_TRUE(kvon::DecodeRowImage(QByteArray::fromStdString(image), back));
    EXPECT_TRUE(back == values);

    // Bound and read back through SQLite, the values stay exactly the same.
    std::wstring error;
    auto db = fdo::Database::Open(L":memory:", fdo::Database::Open_ReadWrite, &error);
    ASSERT_TRUE(db);
    fdo::Statement st = db->Prepare("SELECT ?, ?, ?, ?, ?, ?, ?");
    for (size_t i = 0; i < values.size(); ++i)
        ASSERT_TRUE(kvon::BindRowImageValue(st.handle(), static_cast<int>(i) + 1, values[i]));
    ASSERT_TRUE(st.step());
    std::vector<kvon::RowImageValue> columns;
    for (size_t i = 0; i < values.size(); ++i)
        columns.push_back(kvon::RowImageColumn(st.handle(), static_cast<int>(i)));
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_TRUE(columns[i] == values[i]) << i;

    const QByteArray good = QByteArray::fromStdString(image);
    const QByteArray damaged[] = {
        QByteArray(),
        good.left(good.size() - 1),        // cut short
        good + 'x',                        // trailing bytes
        QByteArray("\x02", 1) + good.mid(1), // unknown version
        QByteArray("\x01\xff\xff\xff\x7f\x05", 6), // more values than bytes
        QByteArray("\x01\x01\x00\x00\x00\x09", 6), // unknown type
        QByteArray("\x01\x01\x00\x00\x00\x04\xff\xff\xff\xff", 10), // blob longer than the image
    };
    for (const QByteArray& d : damaged) {
        EXPECT_FALSE(kvon::DecodeRowImage(d, back)) << d.toHex().toStdString();
        EXPECT_TRUE(back.empty());
    }
}

// The images come from the model file: whatever it holds must not crash the
// open. Invariant: an accepted image encodes back to the same bytes.
TEST(RowImageFuzz, Mutations)
{
    std::string seed;
    kvon::EncodeRowImage(recoveryImageValues(), seed);
    std::vector<QByteArray> seeds{QByteArray::fromStdString(seed), QByteArray("\x01\x00\x00\x00\x00", 5)};
    oriv::test::FuzzOptions options;
    options.dictionary = {QByteArray("\x01", 1), QByteArray("\x02", 1), QByteArray("\x03", 1), QByteArray("\x04", 1),
                          QByteArray("\x05", 1), QByteArray("\xff\xff\xff\xff", 4), QByteArray("\x00\x00\x00\x00", 4)};
    options.maxSize = 4096;
    oriv::test::fuzzLoop("RowImage", seeds, [](const QByteArray& input) {
        std::vector<kvon::RowImageValue> values;
        if (!kvon::DecodeRowImage(input, values))
            return;
        std::string again;
        kvon::EncodeRowImage(values, again);
        if (QByteArray::fromStdString(again) != input)
            abort();
    }, options);
}
