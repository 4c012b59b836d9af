// The only file that uses SQLite's session extension. The target defines
// both macros too, so a unity batch that included sqlite3.h earlier still
// sees the session API.
#ifndef SQLITE_ENABLE_SESSION
#define SQLITE_ENABLE_SESSION
#endif
#ifndef SQLITE_ENABLE_PREUPDATE_HOOK
#define SQLITE_ENABLE_PREUPDATE_HOOK
#endif
#include <sqlite3.h>

#include <Oriv_Data/ChangeJournal.h>

#include <Oriv_Data/StoredValue.h>
#include <Oriv_Git/DiffStat.h>

#include <Oriv_FeatureStore/Expression.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/ModelPaths.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include <cstring>
#include <map>

namespace kvon {

namespace {

// A file whose modification time is this close to the moment it was
// recorded may still change within the same clock tick: it is hashed again
// at the next scan instead of trusting size and time.
constexpr qint64 kJournalRacyMs = 3000;

struct JournalManifestEntry {
    QString sha1;
    qint64 size = 0;
    qint64 mtime = -1; // -1: always hash
};

struct JournalFileChange {
    QString path;   // relative to the files folder
    QString before; // sha1 or empty (did not exist)
    QString after;  // sha1 or empty (removed)
    QByteArray data; // content when after is set
    qint64 size = 0;
    qint64 mtime = -1;
};

struct JournalTouch { // content unchanged, time to record again
    QString path;
    qint64 mtime = -1;
};

QString journalSha1(const QByteArray& data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex());
}

qint64 journalRecordedMtime(const QFileInfo& fi)
{
    const qint64 m = fi.lastModified().toMSecsSinceEpoch();
    return QDateTime::currentMSecsSinceEpoch() - m < kJournalRacyMs ? -1 : m;
}

// A journal path must name a file inside the files folder and outside the
// unversioned folder, whatever the table says.
bool journalSafePath(const QString& rel)
{
    if (rel.isEmpty() || rel.startsWith(QLatin1Char('/')) || rel.contains(QLatin1Char('\\'))
        || rel.contains(QLatin1Char(':')) || rel.startsWith(QString::fromWCharArray(UNVER_PATH)))
        return false;
    for (const QString& part : rel.split(QLatin1Char('/')))
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
    return true;
}

bool journalReadManifest(const fdo::Database& conn, std::map<QString, JournalManifestEntry>& out)
{
    fdo::Statement st = conn.Prepare("SELECT path, sha1, size, mtime FROM kvon_manifest");
    if (!st.isValid())
        return false;
    while (st.step()) {
        JournalManifestEntry e;
        e.sha1 = QString::fromStdWString(st.text(1));
        e.size = st.int64(2);
        e.mtime = st.int64(3);
        out[QString::fromStdWString(st.text(0))] = e;
    }
    return !st.failed();
}

// Compares the files folder (without the unversioned folder) with the manifest.
bool journalScanFiles(const fdo::Database& conn, const QString& filesDir, std::vector<JournalFileChange>& changes,
                      std::vector<JournalTouch>& touches)
{
    std::map<QString, JournalManifestEntry> manifest;
    if (!journalReadManifest(conn, manifest))
        return false;
    const QDir root(filesDir);
    const QString unver = QString::fromWCharArray(UNVER_PATH);
    std::map<QString, bool> seen;
    QDirIterator it(filesDir, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString abs = it.next();
        const QString rel = root.relativeFilePath(abs);
        if (rel.startsWith(unver) || !journalSafePath(rel))
            continue;
        const QFileInfo fi = it.fileInfo();
        seen[rel] = true;
        auto m = manifest.find(rel);
        if (m != manifest.end() && m->second.mtime >= 0 && m->second.size == fi.size()
            && m->second.mtime == fi.lastModified().toMSecsSinceEpoch())
            continue;
        QFile f(abs);
        if (!f.open(QIODevice::ReadOnly)) {
            KVON_LOG(4, "Cannot read model file " << abs);
            return false;
        }
        JournalFileChange c;
        c.path = rel;
        c.data = f.readAll();
        c.after = journalSha1(c.data);
        c.size = c.data.size();
        c.mtime = journalRecordedMtime(fi);
        if (m != manifest.end()) {
            if (m->second.sha1 == c.after) {
                if (m->second.mtime != c.mtime)
                    touches.push_back({rel, c.mtime});
                continue;
            }
            c.before = m->second.sha1;
        }
        changes.push_back(std::move(c));
    }
    for (const auto& m : manifest) {
        if (seen.count(m.first))
            continue;
        JournalFileChange c;
        c.path = m.first;
        c.before = m.second.sha1;
        changes.push_back(std::move(c));
    }
    return true;
}

// Stores new contents and makes the manifest describe the files as scanned.
bool journalRecordFiles(const fdo::Database& conn, const std::vector<JournalFileChange>& changes,
                        const std::vector<JournalTouch>& touches)
{
    for (const auto& c : changes) {
        bool ok;
        if (c.after.isEmpty()) {
            ok = conn.Exec("DELETE FROM kvon_manifest WHERE path = ?", {fdo::Value(c.path.toStdWString())});
        } else {
            ok = conn.Exec("INSERT OR IGNORE INTO kvon_blob(sha1, data) VALUES(?, ?)",
                           {fdo::Value(c.after.toStdWString()), fdo::Value(c.data)})
                 && conn.Exec("INSERT OR REPLACE INTO kvon_manifest(path, sha1, size, mtime) VALUES(?, ?, ?, ?)",
                              {fdo::Value(c.path.toStdWString()), fdo::Value(c.after.toStdWString()),
                               fdo::Value(static_cast<long long>(c.size)), fdo::Value(static_cast<long long>(c.mtime))});
        }
        if (!ok)
            return false;
    }
    for (const auto& t : touches)
        if (!conn.Exec("UPDATE kvon_manifest SET mtime = ? WHERE path = ?",
                       {fdo::Value(static_cast<long long>(t.mtime)), fdo::Value(t.path.toStdWString())}))
            return false;
    return true;
}

bool journalCollectGarbage(const fdo::Database& conn)
{
    return conn.Exec("DELETE FROM kvon_blob WHERE sha1 NOT IN (SELECT sha1 FROM kvon_manifest)"
                     " AND sha1 NOT IN (SELECT before_sha1 FROM kvon_undo_file WHERE before_sha1 IS NOT NULL)"
                     " AND sha1 NOT IN (SELECT after_sha1 FROM kvon_undo_file WHERE after_sha1 IS NOT NULL)");
}

fdo::Value journalFromSqlite(sqlite3_value* v)
{
    if (!v)
        return fdo::Value();
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return fdo::Value(static_cast<long long>(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
        return fdo::Value(sqlite3_value_double(v));
    case SQLITE_TEXT:
        return fdo::Value(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                                            sqlite3_value_bytes(v))
                              .toStdWString());
    case SQLITE_BLOB:
        return fdo::Value(QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v)));
    default:
        return fdo::Value::Null();
    }
}

int journalTableFilter(void* ctx, const char* table)
{
    if (!table)
        return 0;
    // The core model's data-source records (render priority, visibility)
    // are edited by undoable commands too. Their rows are not features, so
    // a step's DiffStat does not list them.
    if (std::strcmp(table, "kvon_datasource") == 0)
        return 1;
    const auto* lookup = static_cast<const ChangeJournal::TableLookup*>(ctx);
    return (*lookup)(QString::fromUtf8(table).toStdWString()) ? 1 : 0;
}

int journalAbortOnConflict(void*, int, sqlite3_changeset_iter*)
{
    return SQLITE_CHANGESET_ABORT;
}

// Base column positions (see Database: ID, Guid, Geometry, MinX, MinY, MaxX, MaxY).
constexpr int kJournalMinX = 3;

BBox2d journalExtentOf(const std::vector<fdo::Value>& v)
{
    if (v.size() < kJournalMinX + 4)
        return {};
    for (int i = 0; i < 4; ++i)
        if (!v[kJournalMinX + i].IsNumber())
            return {};
    return BBox2d(Vec2d(v[kJournalMinX].AsReal(), v[kJournalMinX + 1].AsReal()),
                  Vec2d(v[kJournalMinX + 2].AsReal(), v[kJournalMinX + 3].AsReal()));
}

} // namespace

struct ChangeJournal::Impl {
    fdo::Database& writer;
    sqlite3* db;
    QString filesDir;
    TableLookup lookup;
    sqlite3_session* session = nullptr;

    Impl(fdo::Database& w, const std::wstring& files, TableLookup l)
        : writer(w), db(w.Handle()), filesDir(QString::fromStdWString(files)), lookup(std::move(l))
    {
    }

    bool startSession()
    {
        endSession();
        if (sqlite3session_create(db, "main", &session) != SQLITE_OK) {
            session = nullptr;
            return false;
        }
        sqlite3session_table_filter(session, journalTableFilter, &lookup);
        if (sqlite3session_attach(session, nullptr) != SQLITE_OK) {
            endSession();
            return false;
        }
        return true;
    }
    void endSession()
    {
        if (session)
            sqlite3session_delete(session);
        session = nullptr;
    }

    bool pendingChangeset(QByteArray& out)
    {
        out.clear();
        if (!session)
            return false;
        int n = 0;
        void* p = nullptr;
        if (sqlite3session_changeset(session, &n, &p) != SQLITE_OK)
            return false;
        out = QByteArray(static_cast<const char*>(p), n);
        sqlite3_free(p);
        return true;
    }

    bool scan(std::vector<JournalFileChange>& changes, std::vector<JournalTouch>& touches)
    {
        return journalScanFiles(writer, filesDir, changes, touches);
    }

    bool pending(QByteArray& cs, std::vector<JournalFileChange>& changes, std::vector<JournalTouch>& touches)
    {
        return pendingChangeset(cs) && scan(changes, touches);
    }

    std::string lastId() const
    {
        std::string hex;
        ReadLastCommitId(writer, hex);
        return hex;
    }

    void rollback() { writer.Exec("ROLLBACK"); }

    bool apply(int64_t step, const QByteArray& cs, bool undo, DiffStat& diff);
    void describe(const QByteArray& applied, DiffStat& diff);
    fdo::Row readRow(const std::shared_ptr<const fdo::TableDef>& def, int64_t id, bool* found);
};

fdo::Row ChangeJournal::Impl::readRow(const std::shared_ptr<const fdo::TableDef>& def, int64_t id, bool* found)
{
    fdo::Row row(def);
    *found = false;
    fdo::Statement st = writer.Prepare("SELECT * FROM " + fdo::Expression::QuoteIdentifier(def->Name())
                                       + " WHERE \"ID\" = ?");
    st.bind(1, fdo::Value(static_cast<long long>(id)));
    if (st.step()) {
        *found = true;
        const int n = std::min(st.columnCount(), def->ColumnCount());
        for (int i = 0; i < n; ++i)
            row.Set(i, StoredValueAs(st.value(i), (*def)[i].Type));
    }
    return row;
}

// Fills `diff` from a changeset that was just applied: rows as they are now,
// or their last values when the changeset deleted them.
void ChangeJournal::Impl::describe(const QByteArray& applied, DiffStat& diff)
{
    struct Item {
        std::wstring table;
        int op = 0;
        int64_t id = -1;
        std::vector<fdo::Value> oldValues; // empty Value: not in the changeset
    };
    std::vector<Item> items;
    sqlite3_changeset_iter* iter = nullptr;
    if (sqlite3changeset_start(&iter, applied.size(), const_cast<char*>(applied.constData())) != SQLITE_OK)
        return;
    while (sqlite3changeset_next(iter) == SQLITE_ROW) {
        const char* table = nullptr;
        int nCol = 0, op = 0, indirect = 0;
        if (sqlite3changeset_op(iter, &table, &nCol, &op, &indirect) != SQLITE_OK)
            continue;
        Item item;
        item.table = QString::fromUtf8(table).toStdWString();
        item.op = op;
        sqlite3_value* pk = nullptr;
        if (op == SQLITE_INSERT)
            sqlite3changeset_new(iter, 0, &pk);
        else
            sqlite3changeset_old(iter, 0, &pk);
        if (!pk)
            continue;
        item.id = sqlite3_value_int64(pk);
        if (op != SQLITE_INSERT) {
            item.oldValues.resize(static_cast<size_t>(nCol));
            for (int i = 0; i < nCol; ++i) {
                sqlite3_value* v = nullptr;
                if (sqlite3changeset_old(iter, i, &v) == SQLITE_OK && v)
                    item.oldValues[static_cast<size_t>(i)] = journalFromSqlite(v);
            }
        }
        items.push_back(std::move(item));
    }
    sqlite3changeset_finalize(iter);

    for (const Item& item : items) {
        const std::shared_ptr<const fdo::TableDef> def = lookup(item.table);
        if (!def)
            continue;
        bool found = false;
        fdo::Row row = readRow(def, item.id, &found);
        std::vector<fdo::Value> now(static_cast<size_t>(def->ColumnCount()));
        if (found) {
            for (int i = 0; i < def->ColumnCount(); ++i)
                now[static_cast<size_t>(i)] = row.Get(i);
            diff.extent.extend(journalExtentOf(now));
        } else {
            for (int i = 0; i < def->ColumnCount() && i < static_cast<int>(item.oldValues.size()); ++i)
                row.Set(i, StoredValueAs(item.oldValues[static_cast<size_t>(i)], (*def)[i].Type));
        }
        if (!item.oldValues.empty()) {
            // Columns an update left alone are not in the changeset: they
            // were as they are now.
            std::vector<fdo::Value> before = item.oldValues;
            before.resize(now.size());
            for (size_t i = 0; i < before.size(); ++i)
                if (before[i].IsEmpty())
                    before[i] = now[i];
            diff.extent.extend(journalExtentOf(before));
        }
        diff.addRow(def->Name(), std::move(row));
    }
}

bool ChangeJournal::Impl::apply(int64_t step, const QByteArray& cs, bool undo, DiffStat& diff)
{
    // Files of the step, with their target contents read before anything changes.
    struct FileStep {
        QString path, target, previous;
        QByteArray data;
    };
    std::vector<FileStep> files;
    {
        fdo::Statement st = writer.Prepare("SELECT path, before_sha1, after_sha1 FROM kvon_undo_file WHERE step = ?");
        st.bind(1, fdo::Value(static_cast<long long>(step)));
        while (st.step()) {
            FileStep f;
            f.path = QString::fromStdWString(st.text(0));
            const QString before = st.isNull(1) ? QString() : QString::fromStdWString(st.text(1));
            const QString after = st.isNull(2) ? QString() : QString::fromStdWString(st.text(2));
            f.target = undo ? before : after;
            f.previous = undo ? after : before;
            if (!journalSafePath(f.path)) {
                KVON_LOG(5, "Undo journal names a file outside the model folder: " << f.path);
                return false;
            }
            files.push_back(f);
        }
        if (st.failed())
            return false;
        for (auto& f : files) {
            if (f.target.isEmpty())
                continue;
            fdo::Statement blob = writer.Prepare("SELECT data FROM kvon_blob WHERE sha1 = ?");
            blob.bind(1, fdo::Value(f.target.toStdWString()));
            if (!blob.step()) {
                KVON_LOG(5, "Undo journal misses the content of " << f.path);
                return false;
            }
            f.data = blob.value(0).AsBlob();
        }
    }

    if (!writer.Exec("BEGIN IMMEDIATE"))
        return false;
    sqlite3session_enable(session, 0);
    struct SessionOn {
        sqlite3_session* s;
        ~SessionOn() { sqlite3session_enable(s, 1); }
    } sessionOn{session};

    const int rc = sqlite3changeset_apply(db, cs.size(), const_cast<char*>(cs.constData()), nullptr,
                                          journalAbortOnConflict, nullptr);
    if (rc != SQLITE_OK) {
        KVON_LOG(5, "The model's rows differ from the undo journal; " << (undo ? "undo" : "redo")
                                                                     << " refused (" << sqlite3_errstr(rc) << ")");
        rollback();
        return false;
    }
    if (!writer.Exec("UPDATE kvon_undo SET state = ? WHERE step = ?",
                     {fdo::Value(undo ? 1 : 0), fdo::Value(static_cast<long long>(step))})) {
        rollback();
        return false;
    }

    // Files: write each, remembering how to put it back if a later one fails.
    auto writeFile = [this](const QString& rel, const QString& sha, const QByteArray& data) -> bool {
        const QString abs = filesDir + rel;
        if (sha.isEmpty())
            return !QFileInfo::exists(abs) || QFile::remove(abs);
        QDir().mkpath(QFileInfo(abs).absolutePath());
        QSaveFile out(abs);
        return out.open(QIODevice::WriteOnly) && out.write(data) == data.size() && out.commit();
    };
    auto previousContent = [this](const QString& sha) -> QByteArray {
        fdo::Statement blob = writer.Prepare("SELECT data FROM kvon_blob WHERE sha1 = ?");
        blob.bind(1, fdo::Value(sha.toStdWString()));
        return blob.step() ? blob.value(0).AsBlob() : QByteArray();
    };
    size_t written = 0;
    bool ok = true;
    for (; ok && written < files.size(); ++written) {
        const FileStep& f = files[written];
        if (!writeFile(f.path, f.target, f.data)) {
            KVON_LOG(5, "Cannot restore model file " << f.path);
            ok = false;
            break;
        }
        bool mok;
        if (f.target.isEmpty()) {
            mok = writer.Exec("DELETE FROM kvon_manifest WHERE path = ?", {fdo::Value(f.path.toStdWString())});
        } else {
            const QFileInfo fi(filesDir + f.path);
            mok = writer.Exec("INSERT OR REPLACE INTO kvon_manifest(path, sha1, size, mtime) VALUES(?, ?, ?, ?)",
                              {fdo::Value(f.path.toStdWString()), fdo::Value(f.target.toStdWString()),
                               fdo::Value(static_cast<long long>(f.data.size())),
                               fdo::Value(static_cast<long long>(journalRecordedMtime(fi)))});
        }
        if (!mok) {
            ++written; // this one was written
            ok = false;
            break;
        }
    }
    if (ok)
        ok = writer.Exec("COMMIT");
    if (!ok) {
        for (size_t i = 0; i < written && i < files.size(); ++i)
            writeFile(files[i].path, files[i].previous, files[i].previous.isEmpty() ? QByteArray()
                                                                                     : previousContent(files[i].previous));
        rollback();
        return false;
    }

    for (const auto& f : files)
        diff.files.insert(f.path.toStdWString());
    describe(cs, diff);
    return true;
}

// ---------------------------------------------------------------------------

const char* ChangeJournal::CreateTablesSql()
{
    return "CREATE TABLE kvon_undo(step INTEGER PRIMARY KEY AUTOINCREMENT, text TEXT NOT NULL,"
           " undo_type INTEGER NOT NULL, changeset BLOB NOT NULL, state INTEGER NOT NULL,"
           " commit_id TEXT NOT NULL);"
           "CREATE TABLE kvon_undo_file(step INTEGER NOT NULL, path TEXT NOT NULL, before_sha1 TEXT,"
           " after_sha1 TEXT, PRIMARY KEY(step, path));"
           "CREATE TABLE kvon_blob(sha1 TEXT PRIMARY KEY, data BLOB NOT NULL);"
           "CREATE TABLE kvon_manifest(path TEXT PRIMARY KEY, sha1 TEXT NOT NULL, size INTEGER NOT NULL,"
           " mtime INTEGER NOT NULL);";
}

bool ChangeJournal::ReadLastCommitId(const fdo::Database& connection, std::string& hex)
{
    fdo::Statement st = connection.Prepare("SELECT commit_id FROM kvon_undo WHERE state = 0 ORDER BY step DESC LIMIT 1");
    if (!st.isValid())
        return false;
    if (st.step()) {
        hex = st.value(0).AsUtf8();
        return true;
    }
    if (st.failed())
        return false;
    fdo::Statement meta = connection.Prepare("SELECT value FROM kvon_meta WHERE key = 'BaselineId'");
    if (!meta.step())
        return false;
    hex = meta.value(0).AsUtf8();
    return true;
}

bool ChangeJournal::WriteBaselineManifest(const fdo::Database& connection, const std::wstring& filesPath)
{
    std::vector<JournalFileChange> changes;
    std::vector<JournalTouch> touches;
    return journalScanFiles(connection, QString::fromStdWString(filesPath), changes, touches)
           && journalRecordFiles(connection, changes, touches);
}

std::string ChangeJournal::NewBaselineId()
{
    QByteArray random(20, '\0');
    for (char& c : random)
        c = static_cast<char>(QRandomGenerator::system()->bounded(256));
    return random.toHex().toStdString();
}

ChangeJournal::ChangeJournal(fdo::Database& writer, std::wstring filesPath, TableLookup lookup)
    : d(std::make_unique<Impl>(writer, filesPath, std::move(lookup)))
{
    d->startSession();
}

ChangeJournal::~ChangeJournal()
{
    d->endSession();
}

bool ChangeJournal::isValid() const
{
    return d->session != nullptr;
}

bool ChangeJournal::commit(const std::string& text, int undoType)
{
    QByteArray cs;
    std::vector<JournalFileChange> files;
    std::vector<JournalTouch> touches;
    if (!d->pending(cs, files, touches))
        return false;
    if (cs.isEmpty() && files.empty()) {
        if (!touches.empty())
            journalRecordFiles(d->writer, {}, touches); // only remembers times; harmless when it fails
        return true;
    }
    fdo::Database& w = d->writer;
    const std::string parent = d->lastId();
    if (!w.Exec("BEGIN IMMEDIATE"))
        return false;
    bool ok = w.Exec("DELETE FROM kvon_undo_file WHERE step IN (SELECT step FROM kvon_undo WHERE state = 1)")
              && w.Exec("DELETE FROM kvon_undo WHERE state = 1")
              && w.Exec("INSERT INTO kvon_undo(text, undo_type, changeset, state, commit_id) VALUES(?, ?, ?, 0, '')",
                        {fdo::Value(text), fdo::Value(undoType), fdo::Value(cs)});
    const int64_t step = w.LastInsertRowId();

    // The id covers the parent state and everything the step changes.
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(parent.data(), static_cast<int>(parent.size()));
    hash.addData(QByteArray::number(static_cast<qlonglong>(step)));
    hash.addData(text.data(), static_cast<int>(text.size()));
    hash.addData(cs);
    for (const auto& f : files) {
        ok = ok && w.Exec("INSERT INTO kvon_undo_file(step, path, before_sha1, after_sha1) VALUES(?, ?, ?, ?)",
                          {fdo::Value(static_cast<long long>(step)), fdo::Value(f.path.toStdWString()),
                           f.before.isEmpty() ? fdo::Value::Null() : fdo::Value(f.before.toStdWString()),
                           f.after.isEmpty() ? fdo::Value::Null() : fdo::Value(f.after.toStdWString())});
        hash.addData(f.path.toUtf8() + '\0' + f.before.toLatin1() + '\0' + f.after.toLatin1() + '\0');
    }
    const std::string id = hash.result().toHex().toStdString();
    ok = ok && w.Exec("UPDATE kvon_undo SET commit_id = ? WHERE step = ?",
                      {fdo::Value(id), fdo::Value(static_cast<long long>(step))})
         && journalRecordFiles(w, files, touches) && journalCollectGarbage(w) && w.Exec("COMMIT");
    if (!ok) {
        KVON_LOG(5, "Cannot commit model changes: " << QString::fromStdWString(w.LastError()));
        d->rollback();
        return false; // the session still holds the changes
    }
    d->startSession();
    return true;
}

bool ChangeJournal::undo(DiffStat& diff)
{
    diff.clear();
    if (hasPendingChanges() && !commit(std::string(), 0))
        return false;
    fdo::Statement st =
        d->writer.Prepare("SELECT step, changeset FROM kvon_undo WHERE state = 0 ORDER BY step DESC LIMIT 1");
    if (!st.step())
        return false;
    const int64_t step = st.int64(0);
    const QByteArray cs = st.value(1).AsBlob();
    st = fdo::Statement();
    int n = 0;
    void* p = nullptr;
    if (sqlite3changeset_invert(cs.size(), cs.constData(), &n, &p) != SQLITE_OK)
        return false;
    const QByteArray inverted(static_cast<const char*>(p), n);
    sqlite3_free(p);
    if (!d->apply(step, inverted, true, diff)) {
        diff.clear();
        return false;
    }
    return true;
}

bool ChangeJournal::redo(DiffStat& diff)
{
    diff.clear();
    if (hasPendingChanges() && !commit(std::string(), 0))
        return false; // (the commit dropped the redo steps anyway)
    fdo::Statement st =
        d->writer.Prepare("SELECT step, changeset FROM kvon_undo WHERE state = 1 ORDER BY step ASC LIMIT 1");
    if (!st.step())
        return false;
    const int64_t step = st.int64(0);
    const QByteArray cs = st.value(1).AsBlob();
    st = fdo::Statement();
    if (!d->apply(step, cs, false, diff)) {
        diff.clear();
        return false;
    }
    return true;
}

std::string ChangeJournal::undoMessage() const
{
    fdo::Statement st = d->writer.Prepare("SELECT text FROM kvon_undo WHERE state = 0 ORDER BY step DESC LIMIT 1");
    return st.step() ? st.value(0).AsUtf8() : std::string();
}

std::string ChangeJournal::redoMessage() const
{
    fdo::Statement st = d->writer.Prepare("SELECT text FROM kvon_undo WHERE state = 1 ORDER BY step ASC LIMIT 1");
    return st.step() ? st.value(0).AsUtf8() : std::string();
}

bool ChangeJournal::canUndo() const
{
    fdo::Statement st = d->writer.Prepare("SELECT 1 FROM kvon_undo WHERE state = 0 LIMIT 1");
    return st.step() || hasPendingChanges();
}

bool ChangeJournal::canRedo() const
{
    fdo::Statement st = d->writer.Prepare("SELECT 1 FROM kvon_undo WHERE state = 1 LIMIT 1");
    return st.step();
}

bool ChangeJournal::hasPendingChanges() const
{
    QByteArray cs;
    std::vector<JournalFileChange> files;
    std::vector<JournalTouch> touches;
    if (!d->pending(cs, files, touches))
        return false;
    return !cs.isEmpty() || !files.empty();
}

bool ChangeJournal::flush()
{
    fdo::Database& w = d->writer;
    {
        fdo::Statement check = w.Prepare("PRAGMA integrity_check(1)");
        if (!check.step() || check.value(0).AsUtf8() != "ok") {
            KVON_LOG(5, "The model database failed its integrity check");
            return false;
        }
    }
    QByteArray cs;
    std::vector<JournalFileChange> files;
    std::vector<JournalTouch> touches;
    if (!d->pending(cs, files, touches))
        return false;
    std::string baseline = d->lastId();
    if (baseline.size() != 40)
        return false;
    if (!cs.isEmpty() || !files.empty()) {
        // Pending changes become part of the base state: it gets a new id.
        QCryptographicHash hash(QCryptographicHash::Sha1);
        hash.addData(baseline.data(), static_cast<int>(baseline.size()));
        hash.addData("flush");
        hash.addData(cs);
        for (const auto& f : files)
            hash.addData(f.path.toUtf8() + '\0' + f.after.toLatin1() + '\0');
        baseline = hash.result().toHex().toStdString();
    }
    if (!w.Exec("BEGIN IMMEDIATE"))
        return false;
    const bool ok = w.Exec("DELETE FROM kvon_undo_file") && w.Exec("DELETE FROM kvon_undo")
                    && journalRecordFiles(w, files, touches)
                    && w.Exec("INSERT OR REPLACE INTO kvon_meta(key, value) VALUES('BaselineId', ?)",
                              {fdo::Value(baseline)})
                    && journalCollectGarbage(w) && w.Exec("COMMIT");
    if (!ok) {
        KVON_LOG(5, "Cannot flush the undo history: " << QString::fromStdWString(w.LastError()));
        d->rollback();
        return false;
    }
    d->startSession();
    return true;
}

bool ChangeJournal::lastCommitId(std::string& hex) const
{
    return ReadLastCommitId(d->writer, hex);
}

} // namespace kvon
