#include <Oriv_Data/ChangeJournal.h>

#include <Oriv_Data/ChangesetReader.h>
#include <Oriv_Data/DiffStat.h>
#include <Oriv_Data/ProposalStore.h>
#include <Oriv_Data/RowImage.h>
#include <Oriv_Data/SqliteSession.h>
#include <Oriv_Data/StoredValue.h>

#include <Oriv_FeatureStore/Expression.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Files/SideFile.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/ModelPaths.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <map>
#include <mutex>
#include <set>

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

const char kJournalRecoveredText[] = "Recovered changes";
// kvon_meta key of an undo or redo whose files are being written ("undo 7").
const char kJournalApplyingKey[] = "JournalApplying";
// kvon_meta key set once the manifest covers the undone unversioned folders;
// its value counts the folders covered so far (1: themes and the explorer's
// settings; 2: bookmarks too; 3: the property stack's configuration too;
// 4: the storyboards too).
const char kJournalUnversionedKey[] = "JournalUnversioned";
const int kJournalUnversionedFolders = 4;

// A transaction, or a savepoint inside one that is already open (recovery
// commits its step inside its own transaction). Rolls back unless committed.
class JournalTx {
public:
    explicit JournalTx(const fdo::Database& w) : m_w(w) {}
    ~JournalTx() { rollback(); }
    JournalTx(const JournalTx&) = delete;
    JournalTx& operator=(const JournalTx&) = delete;

    bool begin()
    {
        m_nested = sqlite3_get_autocommit(m_w.Handle()) == 0;
        m_open = m_w.Exec(m_nested ? "SAVEPOINT kvon_journal" : "BEGIN IMMEDIATE");
        return m_open;
    }
    bool commit()
    {
        if (m_open && m_w.Exec(m_nested ? "RELEASE kvon_journal" : "COMMIT"))
            m_open = false;
        return !m_open;
    }
    void rollback()
    {
        if (!m_open)
            return;
        m_open = false;
        if (m_nested) {
            m_w.Exec("ROLLBACK TO kvon_journal");
            m_w.Exec("RELEASE kvon_journal");
        } else {
            m_w.Exec("ROLLBACK");
        }
    }

private:
    const fdo::Database& m_w;
    bool m_open = false;
    bool m_nested = false;
};

// An SQL string literal (table names in trigger bodies, which take no parameters).
std::string journalSqlString(const std::string& text)
{
    std::string out = "'";
    for (char c : text) {
        out += c;
        if (c == '\'')
            out += c;
    }
    return out + "'";
}

// The trigger functions, registered on the writer connection only.
void journalRowImageFunc(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    std::string image;
    EncodeRowImage(argc, argv, image);
    sqlite3_result_blob64(ctx, image.data(), image.size(), SQLITE_TRANSIENT);
}

void journalRecordingFunc(sqlite3_context* ctx, int, sqlite3_value**)
{
    sqlite3_result_int(ctx, *static_cast<const bool*>(sqlite3_user_data(ctx)) ? 1 : 0);
}

bool journalUnversionedPath(const QString& rel)
{
    return rel.startsWith(QString::fromWCharArray(UNVER_PATH));
}

// The unversioned folders whose files are edited in undo steps (themes, the
// model explorer's settings, bookmarks, the stack's configuration, the
// storyboards), each with the count of covered
// folders from which on it is; the rest of the unversioned folder is locks
// and caches, large and made again.
int journalUndoneUnversionedSince(const QString& rel)
{
    const QString unver = QString::fromWCharArray(UNVER_PATH);
    if (rel.startsWith(unver + QLatin1String("Theming/")) || rel.startsWith(unver + QLatin1String("ModelExplorer/")))
        return 1;
    if (rel.startsWith(unver + QLatin1String("Bookmarks/")))
        return 2;
    if (rel.startsWith(unver + QLatin1String("Stack/")))
        return 3;
    if (rel.startsWith(unver + QLatin1String("Stories/")))
        return 4;
    return 0;
}

bool journalUndoneUnversionedPath(const QString& rel)
{
    return journalUndoneUnversionedSince(rel) != 0;
}

// Model values (kvon_meta) are steps too, but for the keys the journal, the
// proposals and the schema keep for themselves: undoing a step must never
// move those.
bool journalOwnMetaKey(const std::string& key)
{
    return key == kJournalApplyingKey || key == kJournalUnversionedKey || key == "BaselineId"
           || key == "ActiveProposal" || key == "SchemaVersion";
}

using JournalMetaValues = std::map<std::string, fdo::Value>; // present keys only

struct JournalMetaChange {
    std::string key;
    bool hadBefore = false;
    fdo::Value before;
    bool hasAfter = false;
    fdo::Value after;
};

bool journalReadMeta(const fdo::Database& conn, JournalMetaValues& out)
{
    out.clear();
    fdo::Statement st = conn.Prepare("SELECT key, value FROM kvon_meta");
    if (!st.isValid())
        return false;
    while (st.step()) {
        const std::string key = st.value(0).AsUtf8();
        if (!journalOwnMetaKey(key))
            out[key] = st.value(1);
    }
    return !st.failed();
}

// The values that differ between two readings, by key.
std::vector<JournalMetaChange> journalMetaChanges(const JournalMetaValues& before, const JournalMetaValues& after)
{
    std::vector<JournalMetaChange> out;
    std::set<std::string> keys;
    for (const auto& v : before)
        keys.insert(v.first);
    for (const auto& v : after)
        keys.insert(v.first);
    for (const std::string& key : keys) {
        const auto b = before.find(key);
        const auto a = after.find(key);
        JournalMetaChange c;
        c.key = key;
        c.hadBefore = b != before.end();
        c.hasAfter = a != after.end();
        if (c.hadBefore)
            c.before = b->second;
        if (c.hasAfter)
            c.after = a->second;
        // Same type and value only: "1" and 1 are stored differently.
        if (c.hadBefore == c.hasAfter
            && (!c.hadBefore || (c.before.IsString() == c.after.IsString() && c.before.IsNull() == c.after.IsNull()
                                 && c.before == c.after)))
            continue;
        out.push_back(std::move(c));
    }
    return out;
}

// A step's id covers the values it leaves.
void journalHashMeta(QCryptographicHash& hash, const std::vector<JournalMetaChange>& values)
{
    for (const auto& v : values)
        hash.addData(QByteArray::fromStdString(v.key + '\0' + (v.hasAfter ? v.after.AsUtf8() : std::string()) + '\0'));
}

// The table of model value changes per step; older models get it at their
// first read-write open.
const char kJournalMetaTableSql[] =
    "CREATE TABLE IF NOT EXISTS kvon_undo_meta(step INTEGER NOT NULL, key TEXT NOT NULL,"
    " before_set INTEGER NOT NULL, before_value, after_set INTEGER NOT NULL, after_value,"
    " PRIMARY KEY(step, key))";

bool journalRecordMeta(const fdo::Database& conn, int64_t step, const std::vector<JournalMetaChange>& changes)
{
    for (const auto& c : changes)
        if (!conn.Exec("INSERT INTO kvon_undo_meta(step, key, before_set, before_value, after_set, after_value)"
                       " VALUES(?, ?, ?, ?, ?, ?)",
                       {fdo::Value(static_cast<long long>(step)), fdo::Value(c.key), fdo::Value(c.hadBefore ? 1 : 0),
                        c.hadBefore ? c.before : fdo::Value::Null(), fdo::Value(c.hasAfter ? 1 : 0),
                        c.hasAfter ? c.after : fdo::Value::Null()}))
            return false;
    return true;
}

// Forgets the value changes of the steps that `where` selects from kvon_undo
// (a model opened read-only before it had the table has none to forget).
bool journalForgetMeta(const fdo::Database& conn, const std::string& where)
{
    if (!conn.HasTable(L"kvon_undo_meta"))
        return true;
    return conn.Exec("DELETE FROM kvon_undo_meta" + (where.empty() ? std::string() : " WHERE step IN (SELECT step FROM kvon_undo WHERE " + where + ")"));
}

// A journal path must name a file inside the files folder and outside the
// unversioned folder but for its undone folders, whatever the table says.
// Journal paths are written with "/" only, in one spelling: no "\\", ':',
// empty or "." parts either.
bool journalSafePath(const QString& rel)
{
    if (rel.isEmpty() || !File::IsPathInsideFolder(rel.toStdWString()) || rel.contains(QLatin1Char('\\'))
        || rel.contains(QLatin1Char(':')) || (journalUnversionedPath(rel) && !journalUndoneUnversionedPath(rel)))
        return false;
    for (const QString& part : rel.split(QLatin1Char('/')))
        if (part.isEmpty() || part == QLatin1String("."))
            return false;
    return true;
}

// Writes one file of the files folder (an empty sha1 removes it), whole or
// not at all, never through a link out of the folder.
bool journalWriteFile(const QString& filesDir, const QString& rel, const QString& sha, const QByteArray& data)
{
    const std::wstring abs = (filesDir + rel).toStdWString();
    const std::wstring root = filesDir.toStdWString();
    if (sha.isEmpty())
        return SideFile::Remove(abs, root);
    return SideFile::Write(abs, std::string(data.constData(), size_t(data.size())), nullptr, root);
}

QByteArray journalBlob(const fdo::Database& conn, const QString& sha, bool* found = nullptr)
{
    fdo::Statement blob = conn.Prepare("SELECT data FROM kvon_blob WHERE sha1 = ?");
    blob.bind(1, fdo::Value(sha.toStdWString()));
    const bool has = blob.step();
    if (found)
        *found = has;
    return has ? blob.value(0).AsBlob() : QByteArray();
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

// The refused files already named in the log, with the reason given: a file
// is named again only when its reason changes (or after it read once).
using JournalRefused = std::map<QString, std::string>;

// Every file of `dir` and its folders, with its path relative to the files
// folder. The unversioned folder is entered for its undone folders only: the
// rest of it (tile caches, locks) grows with the model and is never
// journaled. Links and FIFOs are listed too, so that reading refuses them
// instead of their records being taken for removed files; linked folders
// are not entered. The water analyses' record store is not entered either.
// Folders of derived output kept out of the steps: the analyses' records are
// made again from the model whenever they are missing (a cache, like the
// tile caches), and a girder-line run's files are written by its program
// after the step that started it, so that undoing the user's next step
// would take them away.
bool journalDerivedPath(const QString& rel)
{
    return rel.startsWith(QLatin1String("Resources/Analysis/"))
           || rel.startsWith(QLatin1String("Resources/LineGirderAnalysis/"));
}

void journalListFiles(const QString& dir, const QString& rel, std::vector<std::pair<QString, QFileInfo>>& out)
{
    QDirIterator files(dir, QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    while (files.hasNext()) {
        files.next();
        out.emplace_back(rel + files.fileName(), files.fileInfo());
    }
    const QString unver = QString::fromWCharArray(UNVER_PATH);
    QDirIterator folders(dir, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    while (folders.hasNext()) {
        folders.next();
        const QString folder = rel + folders.fileName() + QLatin1Char('/');
        if (folder != unver && journalUnversionedPath(folder) && !journalUndoneUnversionedPath(folder))
            continue;
        if (journalDerivedPath(folder))
            continue;
        journalListFiles(folders.filePath(), folder, out);
    }
}

// Compares the files folder (without the unversioned folder) with the manifest.
// `refused` (may be null: every refusal is logged) is kept across scans.
bool journalScanFiles(const fdo::Database& conn, const QString& filesDir, std::vector<JournalFileChange>& changes,
                      std::vector<JournalTouch>& touches, JournalRefused* refused = nullptr)
{
    std::map<QString, JournalManifestEntry> manifest;
    if (!journalReadManifest(conn, manifest))
        return false;
    std::map<QString, bool> seen;
    std::vector<std::pair<QString, QFileInfo>> listed;
    journalListFiles(filesDir, QString(), listed);
    for (const auto& [rel, fi] : listed) {
        const QString abs = fi.filePath();
        if (!journalSafePath(rel))
            continue;
        seen[rel] = true;
        auto m = manifest.find(rel);
        if (m != manifest.end() && m->second.mtime >= 0 && m->second.size == fi.size()
            && m->second.mtime == fi.lastModified().toMSecsSinceEpoch())
            continue;
        // Never through a link, never a FIFO, never more than the cap: a
        // file the journal may not read keeps its record as it was.
        std::string bytes;
        std::string error;
        const SideFile::Status status =
            SideFile::Read(abs.toStdWString(), SideFile::AssetCap, bytes, &error, filesDir.toStdWString());
        if (status == SideFile::Status::Missing) {
            seen.erase(rel);
            if (refused)
                refused->erase(rel);
            continue;
        }
        if (status != SideFile::Status::Ok) {
            if (!refused || (*refused)[rel] != error) {
                KVON_LOG(Log::Warning, QString::fromStdString(error) << "; the undo journal keeps its earlier record");
                if (refused)
                    (*refused)[rel] = error;
            }
            continue;
        }
        if (refused)
            refused->erase(rel);
        JournalFileChange c;
        c.path = rel;
        c.data = QByteArray(bytes.data(), int(bytes.size()));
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
        // A derived file recorded before its folder was left out is no removal.
        if (seen.count(m.first) || journalDerivedPath(m.first))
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

// A model journaled before some of its undone unversioned folders were
// takes the files found in those folders as they are, without a step:
// undoing an older step must not remove them.
bool journalAdoptUnversioned(const fdo::Database& conn, const QString& filesDir)
{
    const fdo::Value key(kJournalUnversionedKey);
    int covered = 0;
    {
        fdo::Statement st = conn.Prepare("SELECT value FROM kvon_meta WHERE key = ?");
        st.bind(1, key);
        if (st.step())
            covered = std::max(1, QString::fromStdWString(st.text(0)).toInt());
        else if (!st.isValid() || st.failed())
            return false;
    }
    if (covered >= kJournalUnversionedFolders)
        return true;
    std::vector<JournalFileChange> changes;
    std::vector<JournalTouch> touches;
    if (!journalScanFiles(conn, filesDir, changes, touches))
        return false;
    std::vector<JournalFileChange> adopted;
    for (auto& c : changes)
        if (journalUndoneUnversionedSince(c.path) > covered && c.before.isEmpty() && !c.after.isEmpty())
            adopted.push_back(std::move(c));
    JournalTx tx(conn);
    return tx.begin() && journalRecordFiles(conn, adopted, {})
           && conn.Exec("INSERT OR REPLACE INTO kvon_meta(key, value) VALUES(?, ?)",
                        {key, fdo::Value(std::to_wstring(kJournalUnversionedFolders))})
           && tx.commit();
}

bool journalCollectGarbage(const fdo::Database& conn)
{
    // Revisions of the proposals keep their files too.
    const std::string revisions =
        ProposalStore::HasTables(conn)
            ? " AND sha1 NOT IN (SELECT before_sha1 FROM kvon_rev_file WHERE before_sha1 IS NOT NULL)"
              " AND sha1 NOT IN (SELECT after_sha1 FROM kvon_rev_file WHERE after_sha1 IS NOT NULL)"
            : "";
    return conn.Exec("DELETE FROM kvon_blob WHERE sha1 NOT IN (SELECT sha1 FROM kvon_manifest)"
                     " AND sha1 NOT IN (SELECT before_sha1 FROM kvon_undo_file WHERE before_sha1 IS NOT NULL)"
                     " AND sha1 NOT IN (SELECT after_sha1 FROM kvon_undo_file WHERE after_sha1 IS NOT NULL)"
                     + revisions);
}

// Proposals carry the versioned files only: the unversioned ones stay as
// they are across a switch.
std::vector<ProposalFileChange> journalProposalFiles(const std::vector<JournalFileChange>& files)
{
    std::vector<ProposalFileChange> out;
    for (const auto& f : files)
        if (!journalUnversionedPath(f.path))
            out.push_back({f.path, f.before, f.after});
    return out;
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
    // Terrain operations (gradings, cut-outs) go and come back with the
    // features that own them.
    if (std::strcmp(table, "kvon_terrain_operation") == 0)
        return 1;
    // The session asks again at every write of a table it does not record:
    // the store's own tables (the crash record at every row write) never
    // name a class.
    if (sqlite3_strnicmp(table, "kvon_", 5) == 0 || sqlite3_strnicmp(table, "sqlite_", 7) == 0)
        return 0;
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

// A changeset read from the model file is outside input. The iterator
// checks every record against the buffer; SQLite's changegroup and invert
// (3.40) read a truncated record past its end, so nothing unchecked reaches them.
// SQLite's varint (big-endian groups of 7 bits, the ninth byte whole).
bool journalVarint(const unsigned char*& p, const unsigned char* end, uint64_t& out)
{
    out = 0;
    for (int i = 0; i < 9; ++i) {
        if (p >= end)
            return false;
        const unsigned char b = *p++;
        if (i == 8) {
            out = (out << 8) | b;
            return true;
        }
        out = (out << 7) | (b & 0x7f);
        if (!(b & 0x80))
            return true;
    }
    return true;
}

// The changeset format read strictly: table headers ('T', column count, key
// flags, NUL-ended name), then changes (operation, indirect flag, records
// of typed values), every length inside the buffer.
bool journalChangesetWellFormed(const QByteArray& cs)
{
    const auto* p = reinterpret_cast<const unsigned char*>(cs.constData());
    const unsigned char* const end = p + cs.size();
    uint64_t nCol = 0;
    auto record = [&]() {
        for (uint64_t i = 0; i < nCol; ++i) {
            if (p >= end)
                return false;
            const unsigned char type = *p++;
            uint64_t n = 0;
            switch (type) {
            case 0: // not in the change
            case 5: // NULL
                break;
            case 1: // INTEGER
            case 2: // FLOAT
                if (end - p < 8)
                    return false;
                p += 8;
                break;
            case 3: // TEXT
            case 4: // BLOB
                if (!journalVarint(p, end, n) || n > static_cast<uint64_t>(end - p))
                    return false;
                p += n;
                break;
            default:
                return false;
            }
        }
        return true;
    };
    bool table = false;
    while (p < end) {
        if (*p == 'T') {
            ++p;
            if (!journalVarint(p, end, nCol) || nCol < 1 || nCol > 2000 || nCol > static_cast<uint64_t>(end - p))
                return false;
            for (uint64_t i = 0; i < nCol; ++i, ++p)
                if (*p > 1)
                    return false;
            const unsigned char* nul = static_cast<const unsigned char*>(std::memchr(p, 0, static_cast<size_t>(end - p)));
            if (!nul || nul == p)
                return false;
            p = nul + 1;
            table = true;
            continue;
        }
        const unsigned char op = *p++;
        if (!table || (op != SQLITE_INSERT && op != SQLITE_DELETE && op != SQLITE_UPDATE) || p >= end || *p > 1)
            return false;
        ++p; // indirect
        if (!record() || (op == SQLITE_UPDATE && !record()))
            return false;
    }
    return true;
}

} // namespace

bool ChangeJournal::ChangesetIsSound(const QByteArray& cs)
{
    if (cs.isEmpty())
        return true;
    if (!journalChangesetWellFormed(cs))
        return false;
    sqlite3_changeset_iter* iter = nullptr;
    if (sqlite3changeset_start(&iter, cs.size(), const_cast<char*>(cs.constData())) != SQLITE_OK)
        return false;
    int rc;
    while ((rc = sqlite3changeset_next(iter)) == SQLITE_ROW) {
        const char* table = nullptr;
        int nCol = 0, op = 0, indirect = 0;
        if (sqlite3changeset_op(iter, &table, &nCol, &op, &indirect) != SQLITE_OK || nCol < 1
            || (op != SQLITE_INSERT && op != SQLITE_DELETE && op != SQLITE_UPDATE))
            break;
        sqlite3_value* v = nullptr;
        // The first column is the key of every table the journal records.
        if ((op == SQLITE_INSERT ? sqlite3changeset_new(iter, 0, &v) : sqlite3changeset_old(iter, 0, &v)) != SQLITE_OK
            || !v || sqlite3_value_type(v) != SQLITE_INTEGER) {
            rc = SQLITE_CORRUPT;
            break;
        }
    }
    const int done = sqlite3changeset_finalize(iter);
    return rc == SQLITE_DONE && done == SQLITE_OK;
}

struct ChangeJournal::Impl {
    fdo::Database& writer;
    sqlite3* db;
    QString filesDir;
    TableLookup lookup;
    sqlite3_session* session = nullptr;
    std::string error;

    // The crash record (off on a read-only connection).
    struct Watched {
        std::vector<std::string> columns; // table order
        std::string key;                  // the integer primary key
        bool autoIncrement = false;       // keys above the last step's sequence value are new rows
    };
    bool crashRecord = false;
    bool recording = true; // false while the journal itself writes rows
    // Where the writer stood at the last quick check that passed
    // (total_changes(), PRAGMA data_version); -1: never checked.
    int64_t checkedChanges = -1;
    int64_t checkedDataVersion = -1;
    // Files the scans refused and named, so that every checkpoint does not
    // name them again.
    JournalRefused refusedFiles;


    std::map<std::string, Watched> watched; // by table name (UTF-8)
    // The model values as of the last step (read when a session starts and
    // after each undo or redo); a step records how they differ from it.
    JournalMetaValues metaAtStep;

    Impl(fdo::Database& w, const std::wstring& files, TableLookup l)
        : writer(w), db(w.Handle()), filesDir(QString::fromStdWString(files)), lookup(std::move(l))
    {
    }
    ~Impl()
    {
        endSession();
        // The triggers stay with the connection until it closes; without
        // their functions a late write fails instead of reaching freed memory.
        if (crashRecord) {
            sqlite3_create_function_v2(db, "kvon_recording", 0, SQLITE_UTF8, nullptr, nullptr, nullptr, nullptr,
                                       nullptr);
            sqlite3_create_function_v2(db, "kvon_row_image", -1, SQLITE_UTF8, nullptr, nullptr, nullptr, nullptr,
                                       nullptr);
        }
    }

    struct Quiet { // the triggers record nothing while it lives
        bool& flag;
        bool old;
        explicit Quiet(bool& f) : flag(f), old(f) { flag = false; }
        ~Quiet() { flag = old; }
    };

    bool setUpCrashRecord();
    // `createSql` (may be null: it is read) is the table's CREATE statement.
    bool watch(const std::string& table, const std::string* createSql = nullptr);
    bool watchAll();
    // The current state becomes the one the record starts from.
    bool clearPending() const
    {
        return !crashRecord
               || (writer.Exec("DELETE FROM kvon_pending") && writer.Exec("DELETE FROM kvon_pending_seq")
                   && writer.Exec("INSERT INTO kvon_pending_seq(tbl, seq) SELECT name, seq FROM sqlite_sequence"));
    }
    bool hasPendingRows() const
    {
        if (!crashRecord)
            return false;
        fdo::Statement st = writer.Prepare("SELECT 1 FROM kvon_pending LIMIT 1");
        return st.step();
    }
    void finishInterruptedApply();
    bool countPending(int64_t& count) const;
    // The model as it stands becomes the base state `baseline`, with no
    // steps: the undo history is forgotten, and the rows, files and values
    // since the last step are no longer undone. `cs` holds those rows'
    // changes for the proposals' graph (empty: not known).
    bool rebase(const std::string& baseline, const QByteArray& cs, const std::vector<JournalFileChange>& files,
                const std::vector<JournalTouch>& touches);

    bool startSession()
    {
        endSession();
        if (sqlite3session_create(db, "main", &session) != SQLITE_OK) {
            session = nullptr;
            return false;
        }
        sqlite3session_table_filter(session, journalTableFilter, &lookup);
        if (sqlite3session_attach(session, nullptr) != SQLITE_OK || !journalReadMeta(writer, metaAtStep)) {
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
        return journalScanFiles(writer, filesDir, changes, touches, &refusedFiles);
    }

    bool pendingMeta(std::vector<JournalMetaChange>& changes) const
    {
        JournalMetaValues now;
        if (!journalReadMeta(writer, now))
            return false;
        changes = journalMetaChanges(metaAtStep, now);
        return true;
    }

    bool pending(QByteArray& cs, std::vector<JournalFileChange>& changes, std::vector<JournalTouch>& touches,
                 std::vector<JournalMetaChange>& values)
    {
        return pendingChangeset(cs) && scan(changes, touches) && pendingMeta(values);
    }

    std::string lastId() const
    {
        std::string hex;
        ReadLastCommitId(writer, hex);
        return hex;
    }

    bool apply(int64_t step, const QByteArray& cs, bool undo, DiffStat& diff);
    void describe(const QByteArray& applied, DiffStat& diff);
    void describeTerrainOperation(int64_t id, const std::vector<fdo::Value>& oldValues, DiffStat& diff);
};

// A terrain operation is no feature, but the ground under it changed: its
// area before and after joins the step's extent, so that area is generated
// again.
void ChangeJournal::Impl::describeTerrainOperation(int64_t id, const std::vector<fdo::Value>& oldValues,
                                                   DiffStat& diff)
{
    constexpr size_t kMinX = 7; // id, name, owner class, feature, part, kind, priority, min_x ...
    const auto extentOf = [](const std::vector<fdo::Value>& v, size_t at) {
        for (size_t i = at; i < at + 4; ++i)
            if (i >= v.size() || !v[i].IsNumber())
                return BBox2d();
        return BBox2d(Vec2d(v[at].AsReal(), v[at + 1].AsReal()), Vec2d(v[at + 2].AsReal(), v[at + 3].AsReal()));
    };
    diff.extent.extend(extentOf(oldValues, kMinX));
    fdo::Statement st =
        writer.Prepare("SELECT min_x, min_y, max_x, max_y FROM kvon_terrain_operation WHERE id = ?");
    st.bind(1, fdo::Value(static_cast<long long>(id)));
    if (st.step())
        diff.extent.extend(extentOf({st.value(0), st.value(1), st.value(2), st.value(3)}, 0));
}

// Fills `diff` from a changeset that was just applied: rows as they are now,
// or their last values when the changeset deleted them.
void ChangeJournal::Impl::describe(const QByteArray& applied, DiffStat& diff)
{
    std::vector<ChangesetChange> items = ChangesetReader::Changes(applied);
    for (ChangesetChange& item : items) {
        if (item.key().IsEmpty())
            continue;
        const int64_t id = item.key().AsInt64();
        // An insert has no values from before it.
        if (item.isInsert())
            item.oldValues.clear();
        if (item.table == L"kvon_terrain_operation") {
            describeTerrainOperation(id, item.oldValues, diff);
            continue;
        }
        const std::shared_ptr<const fdo::TableDef> def = lookup(item.table);
        if (!def)
            continue;
        bool found = false;
        fdo::Row row = ChangesetReader::CurrentRow(writer, def, id, &found);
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
                KVON_LOG(Log::Error, "Undo journal names a file outside the model folder: " << f.path);
                return false;
            }
            files.push_back(f);
        }
        if (st.failed())
            return false;
        for (auto& f : files) {
            if (f.target.isEmpty())
                continue;
            bool found = false;
            f.data = journalBlob(writer, f.target, &found);
            if (!found) {
                KVON_LOG(Log::Error, "Undo journal misses the content of " << f.path);
                return false;
            }
        }
    }
    // Model values of the step: key, whether the target has it, its value.
    struct ValueStep {
        std::string key;
        bool set = false;
        fdo::Value value;
    };
    std::vector<ValueStep> values;
    if (writer.HasTable(L"kvon_undo_meta")) {
        fdo::Statement st = writer.Prepare(undo ? "SELECT key, before_set, before_value FROM kvon_undo_meta WHERE step = ?"
                                                : "SELECT key, after_set, after_value FROM kvon_undo_meta WHERE step = ?");
        st.bind(1, fdo::Value(static_cast<long long>(step)));
        while (st.step()) {
            ValueStep v{st.value(0).AsUtf8(), st.int64(1) != 0, st.value(2)};
            if (journalOwnMetaKey(v.key)) {
                KVON_LOG(Log::Error, "Undo journal names a model value it keeps itself: " << QString::fromStdString(v.key));
                return false;
            }
            values.push_back(std::move(v));
        }
        if (!st.isValid() || st.failed())
            return false;
    }

    // Files are written inside the transaction, so a kill can leave them
    // half done while the rows roll back: a marker committed first tells the
    // next open to put them back (the transaction removes it).
    const std::string fromId = lastId();
    const fdo::Value markerKey(kJournalApplyingKey);
    const bool marker = crashRecord && !files.empty();
    if (marker
        && !writer.Exec("INSERT OR REPLACE INTO kvon_meta(key, value) VALUES(?, ?)",
                        {markerKey, fdo::Value((undo ? "undo " : "redo ") + std::to_string(step))}))
        return false;
    struct MarkerOff {
        const fdo::Database& w;
        const fdo::Value& key;
        bool on;
        ~MarkerOff()
        {
            if (on)
                w.Exec("DELETE FROM kvon_meta WHERE key = ?", {key});
        }
    } markerOff{writer, markerKey, marker}; // declared before the transaction: runs after its rollback

    JournalTx tx(writer);
    if (!tx.begin())
        return false;
    Quiet quiet(recording);
    sqlite3session_enable(session, 0);
    struct SessionOn {
        sqlite3_session* s;
        ~SessionOn() { sqlite3session_enable(s, 1); }
    } sessionOn{session};

    const int rc = sqlite3changeset_apply(db, cs.size(), const_cast<char*>(cs.constData()), nullptr,
                                          journalAbortOnConflict, nullptr);
    if (rc != SQLITE_OK) {
        KVON_LOG(Log::Error, "The model's rows differ from the undo journal; " << (undo ? "undo" : "redo")
                                                                     << " refused (" << sqlite3_errstr(rc) << ")");
        return false;
    }
    for (const ValueStep& v : values) {
        const bool vok = v.set ? writer.Exec("INSERT OR REPLACE INTO kvon_meta(key, value) VALUES(?, ?)",
                                             {fdo::Value(v.key), v.value})
                               : writer.Exec("DELETE FROM kvon_meta WHERE key = ?", {fdo::Value(v.key)});
        if (!vok) {
            KVON_LOG(Log::Error, "Cannot restore the model value " << QString::fromStdString(v.key));
            return false;
        }
    }
    // Rows written since the last step and then put back as they were leave
    // records that no longer matter.
    std::vector<ProposalFileChange> moved;
    for (const auto& f : files)
        if (!journalUnversionedPath(f.path))
            moved.push_back({f.path, f.previous, f.target});
    if (!writer.Exec("UPDATE kvon_undo SET state = ? WHERE step = ?",
                     {fdo::Value(undo ? 1 : 0), fdo::Value(static_cast<long long>(step))})
        || !ProposalStore::MoveHead(writer, fromId, lastId(), cs, moved) || !clearPending() || (marker && !writer.Exec("DELETE FROM kvon_meta WHERE key = ?", {markerKey})))
        return false;

    // Files: write each, remembering how to put it back if a later one fails.
    size_t written = 0;
    bool ok = true;
    for (; ok && written < files.size(); ++written) {
        const FileStep& f = files[written];
        if (!journalWriteFile(filesDir, f.path, f.target, f.data)) {
            KVON_LOG(Log::Error, "Cannot restore model file " << f.path);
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
    if (ok && tx.commit()) {
        markerOff.on = false;
    } else {
        for (size_t i = 0; i < written && i < files.size(); ++i)
            journalWriteFile(filesDir, files[i].path, files[i].previous,
                             files[i].previous.isEmpty() ? QByteArray() : journalBlob(writer, files[i].previous));
        return false;
    }

    for (const auto& f : files)
        diff.files.insert(f.path.toStdWString());
    for (const ValueStep& v : values)
        diff.values.insert(v.key);
    // Values written outside steps since the last one went back with it.
    if (!journalReadMeta(writer, metaAtStep))
        KVON_LOG(Log::Warning, "Cannot read the model values after an undo or redo");
    describe(cs, diff);
    return true;
}

bool ChangeJournal::Impl::setUpCrashRecord()
{
    if (sqlite3_db_readonly(db, "main") == 1)
        return true; // nothing is written, so nothing to record
    // A model that had no record (older, or new) is at its last step now.
    const bool fresh = !writer.HasTable(L"kvon_pending") || !writer.HasTable(L"kvon_pending_seq");
    // A table with rowids: GIS programs that copy every table of the file
    // cannot read a WITHOUT ROWID one.
    const auto pendingTable = [](const char* name) {
        return std::string("CREATE TABLE IF NOT EXISTS ") + name
               + "(tbl TEXT NOT NULL, id INTEGER NOT NULL, existed INTEGER NOT NULL, before BLOB,"
                 " PRIMARY KEY(tbl, id));";
    };
    if (!writer.Exec(pendingTable("kvon_pending")
                     + "CREATE TABLE IF NOT EXISTS kvon_pending_seq(tbl TEXT PRIMARY KEY, seq INTEGER NOT NULL);"
                     + kJournalMetaTableSql)) {
        if ((sqlite3_extended_errcode(db) & 0xff) == SQLITE_READONLY) {
            KVON_LOG(Log::Warning, "The model cannot be written; its edits are not recorded for recovery");
            return true;
        }
        error = "cannot create its crash record: " + QString::fromStdWString(writer.LastError()).toStdString();
        return false;
    }
    // A model made with the record WITHOUT ROWID keeps its rows in the new one.
    bool withoutRowid = false;
    {
        fdo::Statement st = writer.Prepare("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'kvon_pending'");
        withoutRowid = st.step()
                       && QString::fromStdWString(st.text(0)).contains(QLatin1String("WITHOUT ROWID"), Qt::CaseInsensitive);
    }
    if (withoutRowid) {
        JournalTx tx(writer);
        if (!tx.begin() || !writer.Exec(pendingTable("kvon_pending_rowid"))
            || !writer.Exec("INSERT INTO kvon_pending_rowid(tbl, id, existed, before)"
                            " SELECT tbl, id, existed, before FROM kvon_pending")
            || !writer.Exec("DROP TABLE kvon_pending")
            || !writer.Exec("ALTER TABLE kvon_pending_rowid RENAME TO kvon_pending") || !tx.commit()) {
            error = "cannot renew its crash record: " + QString::fromStdWString(writer.LastError()).toStdString();
            return false;
        }
    }
    // Direct only: no view or trigger stored in a model file can call them.
    const int flags = SQLITE_UTF8 | SQLITE_DIRECTONLY;
    if (sqlite3_create_function_v2(db, "kvon_recording", 0, flags, &recording, journalRecordingFunc, nullptr,
                                   nullptr, nullptr)
            != SQLITE_OK
        || sqlite3_create_function_v2(db, "kvon_row_image", -1, flags, nullptr, journalRowImageFunc, nullptr,
                                      nullptr, nullptr)
               != SQLITE_OK) {
        error = "cannot register its functions";
        return false;
    }
    crashRecord = true;
    if (fresh) {
        JournalTx tx(writer);
        if (!tx.begin() || !clearPending() || !tx.commit()) {
            error = "cannot start its crash record: " + QString::fromStdWString(writer.LastError()).toStdString();
            return false;
        }
    }
    return watchAll();
}

// Three TEMP triggers per table keep the image of each row from before its
// first change since the last step; later changes of the row are ignored.
bool ChangeJournal::Impl::watch(const std::string& table, const std::string* createSql)
{
    if (!crashRecord || watched.count(table))
        return true;
    Watched w;
    {
        fdo::Statement info = writer.Prepare("SELECT name, type, pk FROM pragma_table_info(?, 'main') ORDER BY cid");
        if (!info.bind(1, fdo::Value(table)))
            return false;
        int keys = 0;
        while (info.step()) {
            w.columns.push_back(info.value(0).AsUtf8());
            if (info.int64(2) > 0) {
                ++keys;
                if (QString::fromStdWString(info.text(1)).compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
                    w.key = w.columns.back();
            }
        }
        if (keys != 1)
            w.key.clear();
    }
    if (w.key.empty()) {
        error = "the table " + table + " has no integer key";
        KVON_LOG(Log::Error, "The change journal cannot record the rows of " << QString::fromStdString(table)
                                                                     << ": it has no integer key");
        return false;
    }
    if (createSql) {
        w.autoIncrement = QString::fromStdString(*createSql).contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
    } else {
        fdo::Statement sql = writer.Prepare("SELECT sql FROM main.sqlite_master WHERE type = 'table' AND name = ?");
        sql.bind(1, fdo::Value(table));
        w.autoIncrement = sql.step()
                          && QString::fromStdWString(sql.text(0)).contains(QLatin1String("AUTOINCREMENT"),
                                                                             Qt::CaseInsensitive);
    }
    const std::string target = "main." + fdo::Expression::QuoteIdentifier(table);
    const std::string name = journalSqlString(table);
    const std::string key = fdo::Expression::QuoteIdentifier(w.key);
    std::string image = "kvon_row_image(";
    for (size_t i = 0; i < w.columns.size(); ++i)
        image += (i ? ", OLD." : "OLD.") + fdo::Expression::QuoteIdentifier(w.columns[i]);
    image += ')';
    const std::string into = " INSERT OR IGNORE INTO kvon_pending(tbl, id, existed, before) ";
    // With AUTOINCREMENT a row whose key is above the sequence value of the
    // last step is new: inserts write nothing, and later changes of such a
    // row need no image. Only keys at or below it are recorded.
    const std::string seq = "(SELECT seq FROM kvon_pending_seq WHERE tbl = " + name + ")";
    auto old = [&](const std::string& k) { return w.autoIncrement ? " AND " + k + " <= " + seq : std::string(); };
    // kvon_recording() comes last, so new rows never call it; inserts with
    // AUTOINCREMENT do not ask it at all (the call costs more than the rare
    // record it saves: the journal's own writes empty the record in the same
    // transaction anyway).
    auto trigger = [&](const char* kind, const char* event, const std::string& when, bool quiet) {
        const std::string id = fdo::Expression::QuoteIdentifier("kvon_pending_" + std::string(kind) + '_' + table);
        return "DROP TRIGGER IF EXISTS temp." + id + "; CREATE TEMP TRIGGER " + id + " AFTER " + event + " ON "
               + target + " WHEN 1" + when + (quiet ? " AND kvon_recording()" : "") + " BEGIN";
    };
    // An update keeps the old row's image; when it moves the row to a new key
    // (which the store never writes), that key is a row that did not exist.
    // One trigger with both: a trigger costs the open more than its body.
    const std::string sql =
        trigger("i", "INSERT", old("NEW." + key), !w.autoIncrement) + into + "VALUES(" + name + ", NEW." + key
        + ", 0, NULL); END;"
        + trigger("u", "UPDATE", old("min(OLD." + key + ", NEW." + key + ")"), true) + into + "SELECT " + name
        + ", OLD." + key + ", 1, " + image + " WHERE 1" + old("OLD." + key) + ";" + into + "SELECT " + name + ", NEW."
        + key + ", 0, NULL WHERE NEW." + key + " IS NOT OLD." + key + old("NEW." + key) + "; END;"
        + trigger("d", "DELETE", old("OLD." + key), true) + into + "VALUES(" + name + ", OLD." + key + ", 1, " + image
        + "); END;";
    // All or none; only the TEMP schema changes, so no write lock.
    if (!writer.Exec("SAVEPOINT kvon_watch"))
        return false;
    if (!writer.Exec(sql) || !writer.Exec("RELEASE kvon_watch")) {
        error = "cannot watch the table " + table + ": " + QString::fromStdWString(writer.LastError()).toStdString();
        writer.Exec("ROLLBACK TO kvon_watch");
        writer.Exec("RELEASE kvon_watch");
        return false;
    }
    watched.emplace(table, std::move(w));
    return true;
}

bool ChangeJournal::Impl::watchAll()
{
    if (!crashRecord)
        return true;
    std::vector<std::string> tables;
    {
        fdo::Statement st = writer.Prepare("SELECT name FROM kvon_class ORDER BY class_id");
        while (st.step())
            tables.push_back(st.value(0).AsUtf8());
        if (!st.isValid() || st.failed()) {
            error = "cannot read the class catalogue";
            return false;
        }
    }
    tables.push_back("kvon_datasource"); // made by the first data source, if ever
    tables.push_back("kvon_terrain_operation"); // made by the first terrain operation, if ever
    // The tables' statements in one read: a look-up by name scans the whole
    // schema table, once per class.
    std::unordered_map<std::string, std::string> created;
    {
        fdo::Statement st = writer.Prepare("SELECT name, sql FROM main.sqlite_master WHERE type = 'table'");
        while (st.step())
            created.emplace(st.value(0).AsUtf8(), st.value(1).AsUtf8());
        if (!st.isValid() || st.failed()) {
            error = "cannot read the schema";
            return false;
        }
    }
    for (const std::string& t : tables) {
        const auto found = created.find(t);
        if (!watched.count(t) && found != created.end() && !watch(t, &found->second))
            return false;
    }
    return true;
}

// An undo or redo that was killed while writing its files did not commit:
// its rows and the manifest are as before it, so its files go back too.
void ChangeJournal::Impl::finishInterruptedApply()
{
    const fdo::Value key(kJournalApplyingKey);
    QStringList parts;
    {
        fdo::Statement st = writer.Prepare("SELECT value FROM kvon_meta WHERE key = ?");
        st.bind(1, key);
        if (!st.step())
            return;
        parts = QString::fromStdWString(st.text(0)).split(QLatin1Char(' '));
    }
    if (parts.value(0) == QLatin1String("switch")) {
        // A proposal switch did not commit: the manifest still describes the
        // state before it, which the files go back to.
        std::vector<JournalFileChange> changes;
        std::vector<JournalTouch> touches;
        if (scan(changes, touches)) {
            for (const auto& c : changes) {
                bool found = c.before.isEmpty();
                const QByteArray data = found ? QByteArray() : journalBlob(writer, c.before, &found);
                if (!found || !journalWriteFile(filesDir, c.path, c.before, data))
                    KVON_LOG(Log::Warning, "Cannot put back the model file " << c.path
                                                                           << " after an interrupted proposal switch");
            }
        }
        writer.Exec("DELETE FROM kvon_meta WHERE key = ?", {key});
        return;
    }
    bool known = parts.size() == 2 && (parts[0] == QLatin1String("undo") || parts[0] == QLatin1String("redo"));
    const qlonglong step = known ? parts[1].toLongLong(&known) : 0;
    const bool undo = parts.value(0) == QLatin1String("undo");
    struct Back {
        QString path, sha;
    };
    std::vector<Back> back;
    if (known) {
        fdo::Statement st = writer.Prepare("SELECT path, before_sha1, after_sha1 FROM kvon_undo_file WHERE step = ?");
        st.bind(1, fdo::Value(step));
        while (st.step()) {
            const int column = undo ? 2 : 1; // the side the step was leaving
            back.push_back({QString::fromStdWString(st.text(0)),
                            st.isNull(column) ? QString() : QString::fromStdWString(st.text(column))});
        }
    }
    for (const Back& b : back) {
        if (!journalSafePath(b.path)) {
            KVON_LOG(Log::Error, "Undo journal names a file outside the model folder: " << b.path);
            continue;
        }
        bool found = b.sha.isEmpty();
        const QByteArray data = found ? QByteArray() : journalBlob(writer, b.sha, &found);
        // What cannot be put back is recovered with the other changes.
        if (!found || !journalWriteFile(filesDir, b.path, b.sha, data))
            KVON_LOG(Log::Warning, "Cannot put back the model file " << b.path << " after an interrupted undo or redo");
    }
    writer.Exec("DELETE FROM kvon_meta WHERE key = ?", {key});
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
    if (!d->setUpCrashRecord() || !recover()) {
        KVON_LOG(Log::Error, "The change journal of " << QString::fromStdWString(writer.Path())
                                             << " cannot start: " << QString::fromStdString(d->error));
        d->endSession();
        return;
    }
    if (!d->session && !d->startSession())
        d->error = "cannot start its session";
}

ChangeJournal::~ChangeJournal() = default;

bool ChangeJournal::isValid() const
{
    return d->session != nullptr;
}

std::string ChangeJournal::lastError() const
{
    return d->error;
}

bool ChangeJournal::watchTables()
{
    return d->watchAll();
}

namespace {

// The models whose recovery kept a change without a step, until an open takes them.
std::mutex g_journalKeptMutex;
std::vector<std::wstring> g_journalKept;

} // namespace

std::vector<std::wstring> ChangeJournal::TakeKeptWithoutStep()
{
    std::lock_guard<std::mutex> lock(g_journalKeptMutex);
    std::vector<std::wstring> out;
    out.swap(g_journalKept);
    return out;
}

// How many rows the crash record names or the tables hold above their
// sequence value of the last step, counted without reading them (a row
// recorded above it counts twice: the count only chooses how to recover).
bool ChangeJournal::Impl::countPending(int64_t& count) const
{
    count = 0;
    fdo::Statement recorded = writer.Prepare("SELECT count(*) FROM kvon_pending");
    if (!recorded.step())
        return false;
    count = recorded.int64(0);
    recorded = fdo::Statement();
    for (const auto& w : watched) {
        if (!w.second.autoIncrement)
            continue;
        const std::string key = fdo::Expression::QuoteIdentifier(w.second.key);
        fdo::Statement fresh = writer.Prepare(
            "SELECT count(*) FROM main." + fdo::Expression::QuoteIdentifier(w.first) + " WHERE " + key
            + " > coalesce((SELECT seq FROM kvon_pending_seq WHERE tbl = ?), 0)");
        if (!fresh.bind(1, fdo::Value(w.first)) || !fresh.step())
            return false;
        count += fresh.int64(0);
    }
    return true;
}

// Rows and files changed since the last step, left by a process that ended
// without a step, become the step "Recovered changes" (recoverAsStep). A
// change too large to copy, or whose step cannot be written, stays as it is
// without a step; only a crash record that cannot be read refuses the open.
bool ChangeJournal::recover()
{
    Impl& j = *d;
    if (!j.crashRecord)
        return true;
    j.finishInterruptedApply();
    if (!journalAdoptUnversioned(j.writer, j.filesDir))
        KVON_LOG(Log::Warning, "Cannot record the model's theme, explorer, bookmark and stack files as they are");

    int64_t rows = 0;
    if (!j.countPending(rows)) {
        j.error = "cannot read its crash record";
        return false;
    }
    std::vector<JournalFileChange> files;
    std::vector<JournalTouch> touches;
    if (!j.scan(files, touches)) {
        j.error = "cannot read its files folder";
        return false;
    }
    if (rows == 0 && files.empty())
        return true;
    bool damaged = false;
    if (rows <= kRecoverStepRows && recoverAsStep(files.size(), damaged))
        return true;
    if (damaged)
        return false;
    j.endSession(); // it recorded only what the rollback took back

    const QString path = QString::fromStdWString(j.writer.Path());
    {
        std::lock_guard<std::mutex> lock(g_journalKeptMutex);
        g_journalKept.push_back(j.writer.Path());
    }
    if (!j.rebase(NewBaselineId(), QByteArray(), files, touches)) {
        KVON_LOG(Log::Error, "Changes of " << path << " left without a step (" << rows << " rows, " << files.size()
                                           << " files) cannot be recorded; the model opens with them as they are");
        return true;
    }
    KVON_LOG(Log::Warning, "Changes of " << path << " left without a step (" << rows << " rows, " << files.size()
                                         << " files) were kept as they are: they and the steps before them cannot "
                                            "be undone");
    return true;
}

// The rows go back to their recorded images, a new session starts, and the
// current rows are written again, so the session's changeset undoes and
// redoes them; all in one transaction. At most kRecoverStepRows rows and
// kRecoverStepBytes of their images are read.
bool ChangeJournal::recoverAsStep(size_t fileCount, bool& damaged)
{
    Impl& j = *d;
    damaged = false;
    auto refuse = [&](const std::string& why) {
        j.error = why;
        damaged = true;
        return false;
    };
    int64_t bytes = 0;
    auto tooLarge = [&](size_t rowCount) {
        if (static_cast<int64_t>(rowCount) <= kRecoverStepRows && bytes <= kRecoverStepBytes)
            return false;
        KVON_LOG(Log::Warning, "The changes left without a step are too large to copy into a step (more than "
                                   << kRecoverStepRows << " rows or " << (kRecoverStepBytes >> 20) << " MB)");
        return true;
    };

    struct Pending {
        std::string table;
        int64_t id = 0;
        bool existed = false;
        QByteArray before;
    };
    std::vector<Pending> rows;
    {
        fdo::Statement st = j.writer.Prepare("SELECT tbl, id, existed, before FROM kvon_pending ORDER BY tbl, id");
        while (st.step()) {
            rows.push_back({st.value(0).AsUtf8(), st.int64(1), st.int64(2) != 0, st.value(3).AsBlob()});
            bytes += rows.back().before.size();
            if (tooLarge(rows.size()))
                return false;
        }
        if (!st.isValid() || st.failed())
            return refuse("cannot read its crash record");
    }
    // Rows above the sequence value of the last step were inserted since.
    {
        std::map<std::string, int64_t> seqs;
        fdo::Statement st = j.writer.Prepare("SELECT tbl, seq FROM kvon_pending_seq");
        while (st.step())
            seqs[st.value(0).AsUtf8()] = st.int64(1);
        if (!st.isValid() || st.failed())
            return refuse("cannot read its crash record");
        std::set<std::pair<std::string, int64_t>> recorded;
        for (Pending& p : rows) {
            const auto w = j.watched.find(p.table);
            const auto seq = seqs.find(p.table);
            if (w != j.watched.end() && w->second.autoIncrement && p.id > (seq == seqs.end() ? 0 : seq->second))
                p.existed = false;
            recorded.emplace(p.table, p.id);
        }
        for (const auto& w : j.watched) {
            if (!w.second.autoIncrement)
                continue;
            const auto seq = seqs.find(w.first);
            fdo::Statement fresh = j.writer.Prepare(
                "SELECT " + fdo::Expression::QuoteIdentifier(w.second.key) + " FROM main."
                + fdo::Expression::QuoteIdentifier(w.first) + " WHERE " + fdo::Expression::QuoteIdentifier(w.second.key)
                + " > ?");
            fresh.bind(1, fdo::Value(static_cast<long long>(seq == seqs.end() ? 0 : seq->second)));
            while (fresh.step()) {
                if (!recorded.count({w.first, fresh.int64(0)}))
                    rows.push_back({w.first, fresh.int64(0), false, QByteArray()});
                if (tooLarge(rows.size()))
                    return false;
            }
            if (!fresh.isValid() || fresh.failed())
                return refuse("cannot read " + w.first);
        }
    }
    if (rows.empty() && fileCount == 0)
        return true;

    JournalTx tx(j.writer);
    if (!tx.begin()) {
        KVON_LOG(Log::Warning, "Cannot write the model to recover its changes: "
                                   << QString::fromStdWString(j.writer.LastError()));
        return false;
    }
    Impl::Quiet quiet(j.recording);

    struct Image {
        bool found = false;
        std::vector<RowImageValue> values;
    };
    std::vector<const Impl::Watched*> tables(rows.size());
    std::vector<Image> before(rows.size()), after(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const Pending& p = rows[i];
        const auto w = j.watched.find(p.table);
        if (w == j.watched.end())
            return refuse("its crash record names the table " + p.table + ", which it does not record");
        tables[i] = &w->second;
        if (p.existed
            && (!DecodeRowImage(p.before, before[i].values) || before[i].values.size() != w->second.columns.size()))
            return refuse("its crash record of " + p.table + " row " + std::to_string(p.id) + " is damaged");
        before[i].found = p.existed;
        std::string select = "SELECT ";
        for (size_t c = 0; c < w->second.columns.size(); ++c)
            select += (c ? ", " : "") + fdo::Expression::QuoteIdentifier(w->second.columns[c]);
        fdo::Statement st = j.writer.Prepare(select + " FROM main." + fdo::Expression::QuoteIdentifier(p.table)
                                             + " WHERE " + fdo::Expression::QuoteIdentifier(w->second.key) + " = ?");
        st.bind(1, fdo::Value(static_cast<long long>(p.id)));
        if (st.step()) {
            after[i].found = true;
            for (int c = 0; c < st.columnCount(); ++c) {
                after[i].values.push_back(RowImageColumn(st.handle(), c));
                bytes += after[i].values.back().bytes.size() + 8;
            }
        } else if (st.failed()) {
            return refuse("cannot read " + p.table);
        }
        if (tooLarge(rows.size()))
            return false;
    }

    // Deletes first, then inserts, so unique columns never clash on the way.
    auto put = [&](const std::vector<Image>& images) {
        for (size_t i = 0; i < rows.size(); ++i) {
            if (before[i].found == after[i].found && before[i].values == after[i].values)
                continue; // unchanged
            if (!j.writer.Exec("DELETE FROM main." + fdo::Expression::QuoteIdentifier(rows[i].table) + " WHERE "
                                   + fdo::Expression::QuoteIdentifier(tables[i]->key) + " = ?",
                               {fdo::Value(static_cast<long long>(rows[i].id))}))
                return false;
        }
        for (size_t i = 0; i < rows.size(); ++i) {
            if (!images[i].found || (before[i].found == after[i].found && before[i].values == after[i].values))
                continue;
            std::string columns, marks;
            for (size_t c = 0; c < tables[i]->columns.size(); ++c) {
                columns += (c ? ", " : "") + fdo::Expression::QuoteIdentifier(tables[i]->columns[c]);
                marks += c ? ", ?" : "?";
            }
            fdo::Statement st = j.writer.Prepare("INSERT INTO main." + fdo::Expression::QuoteIdentifier(rows[i].table)
                                                 + "(" + columns + ") VALUES(" + marks + ")");
            if (!st.isValid())
                return false;
            for (size_t c = 0; c < images[i].values.size(); ++c)
                if (!BindRowImageValue(st.handle(), static_cast<int>(c) + 1, images[i].values[c]))
                    return false;
            if (!st.exec())
                return false;
        }
        return true;
    };
    if (!put(before) || !j.startSession() || !put(after)) {
        KVON_LOG(Log::Warning, "Cannot put back the rows left without a step: "
                                   << QString::fromStdWString(j.writer.LastError()));
        return false;
    }
    if (!commit(kJournalRecoveredText, 0) || !tx.commit()) {
        KVON_LOG(Log::Warning, "Cannot commit the recovered changes");
        return false;
    }
    KVON_LOG(Log::Info, "Changes of " << QString::fromStdWString(j.writer.Path()) << " left without a step ("
                              << rows.size() << " rows, " << fileCount << " files) became the step \""
                              << kJournalRecoveredText << "\"");
    return true;
}


bool ChangeJournal::commit(const std::string& text, int undoType)
{
    QByteArray cs;
    std::vector<JournalFileChange> files;
    std::vector<JournalTouch> touches;
    std::vector<JournalMetaChange> values;
    if (!d->pending(cs, files, touches, values))
        return false;
    if (cs.isEmpty() && files.empty() && values.empty()) {
        if (!touches.empty())
            journalRecordFiles(d->writer, {}, touches); // only remembers times; harmless when it fails
        // Rows changed and put back by hand: as at the last step.
        return !d->hasPendingRows() || d->clearPending();
    }
    fdo::Database& w = d->writer;
    const std::string parent = d->lastId();
    JournalTx tx(w);
    if (!tx.begin())
        return false;
    bool ok = w.Exec("DELETE FROM kvon_undo_file WHERE step IN (SELECT step FROM kvon_undo WHERE state = 1)")
              && journalForgetMeta(w, "state = 1") && w.Exec("DELETE FROM kvon_undo WHERE state = 1")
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
    journalHashMeta(hash, values);
    ok = ok && journalRecordMeta(w, step, values);
    const std::string id = hash.result().toHex().toStdString();
    ok = ok && w.Exec("UPDATE kvon_undo SET commit_id = ? WHERE step = ?",
                      {fdo::Value(id), fdo::Value(static_cast<long long>(step))})
         && ProposalStore::RecordStep(w, parent, id, cs, journalProposalFiles(files), text)
         && journalRecordFiles(w, files, touches) && journalCollectGarbage(w) && d->clearPending() && tx.commit();
    if (!ok) {
        KVON_LOG(Log::Error, "Cannot commit model changes: " << QString::fromStdWString(w.LastError()));
        tx.rollback();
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
    if (!ChangesetIsSound(cs)) {
        KVON_LOG(Log::Error, "The changes of undo step " << step << " are damaged; undo refused");
        return false;
    }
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
    if (!ChangesetIsSound(cs)) {
        KVON_LOG(Log::Error, "The changes of undo step " << step << " are damaged; redo refused");
        return false;
    }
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
    std::vector<JournalMetaChange> values;
    if (!d->pending(cs, files, touches, values))
        return false;
    return !cs.isEmpty() || !files.empty() || !values.empty();
}

bool ChangeJournal::FileState(const fdo::Database& connection, int64_t& changes, int64_t& dataVersion)
{
    fdo::Statement total = connection.Prepare("SELECT total_changes()");
    if (!total.step())
        return false;
    changes = total.int64(0);
    fdo::Statement version = connection.Prepare("PRAGMA data_version");
    if (!version.step())
        return false;
    dataVersion = version.int64(0);
    return true;
}

void ChangeJournal::fileCheckedNow()
{
    if (!FileState(d->writer, d->checkedChanges, d->checkedDataVersion))
        d->checkedChanges = d->checkedDataVersion = -1;
}

bool ChangeJournal::flush()
{
    fdo::Database& w = d->writer;
    int64_t changes = -1;
    int64_t dataVersion = -1;
    const bool unchanged = d->checkedChanges >= 0 && FileState(w, changes, dataVersion)
                           && changes == d->checkedChanges && dataVersion == d->checkedDataVersion;
    if (!unchanged) {
        fdo::Statement check = w.Prepare("PRAGMA integrity_check(1)");
        if (!check.step() || check.value(0).AsUtf8() != "ok") {
            KVON_LOG(Log::Error, "The model database failed its integrity check");
            return false;
        }
        check = fdo::Statement();
        fileCheckedNow();
    }
    QByteArray cs;
    std::vector<JournalFileChange> files;
    std::vector<JournalTouch> touches;
    std::vector<JournalMetaChange> values;
    if (!d->pending(cs, files, touches, values))
        return false;
    std::string baseline = d->lastId();
    if (baseline.size() != 40)
        return false;
    if (!cs.isEmpty() || !files.empty() || !values.empty()) {
        // Pending changes become part of the base state: it gets a new id.
        QCryptographicHash hash(QCryptographicHash::Sha1);
        hash.addData(baseline.data(), static_cast<int>(baseline.size()));
        hash.addData("flush");
        hash.addData(cs);
        for (const auto& f : files)
            hash.addData(f.path.toUtf8() + '\0' + f.after.toLatin1() + '\0');
        journalHashMeta(hash, values);
        baseline = hash.result().toHex().toStdString();
    }
    if (!d->rebase(baseline, cs, files, touches))
        return false;
    // The flush wrote only its own bookkeeping over the checked file: the
    // next flush with nothing changed in between need not check again.
    fileCheckedNow();
    return true;
}

bool ChangeJournal::Impl::rebase(const std::string& baseline, const QByteArray& cs,
                                 const std::vector<JournalFileChange>& files, const std::vector<JournalTouch>& touches)
{
    fdo::Database& w = writer;
    JournalTx tx(w);
    if (!tx.begin())
        return false;
    const std::string fromId = lastId();
    const bool ok = w.Exec("DELETE FROM kvon_undo_file") && journalForgetMeta(w, std::string())
                    && w.Exec("DELETE FROM kvon_undo")
                    && ProposalStore::MoveHead(w, fromId, baseline, cs, journalProposalFiles(files))
                    && journalRecordFiles(w, files, touches)
                    && w.Exec("INSERT OR REPLACE INTO kvon_meta(key, value) VALUES('BaselineId', ?)",
                              {fdo::Value(baseline)})
                    && journalCollectGarbage(w) && clearPending() && tx.commit();
    if (!ok) {
        KVON_LOG(Log::Error, "Cannot forget the undo history: " << QString::fromStdWString(w.LastError()));
        tx.rollback();
        return false;
    }
    startSession();
    return true;
}

bool ChangeJournal::lastCommitId(std::string& hex) const
{
    return ReadLastCommitId(d->writer, hex);
}

fdo::Database& ChangeJournal::writer() const
{
    return d->writer;
}

namespace {

struct JournalConflictCtx {
    const ChangeJournal::ConflictFn* report = nullptr;
    int count = 0;
};

int journalCollectConflict(void* ctx, int, sqlite3_changeset_iter* iter)
{
    auto* c = static_cast<JournalConflictCtx*>(ctx);
    ++c->count;
    ChangesetChange change;
    if (c->report && *c->report && ChangesetReader::Current(iter, change))
        (*c->report)(QString::fromStdWString(change.table).toStdString(), change.op, change.oldValues,
                     change.newValues);
    return SQLITE_CHANGESET_OMIT; // go on, to report every conflict; the caller rolls back
}

} // namespace

bool ChangeJournal::moveTo(const QByteArray& cs, const std::map<QString, QString>& files, const std::string& baseline,
                           const std::function<bool()>& bookkeeping, const ConflictFn& onConflict, DiffStat* diff)
{
    Impl& j = *d;
    if (diff)
        diff->clear();
    struct FileMove {
        QString path, target, previous;
        QByteArray data;
    };
    std::vector<FileMove> moves;
    {
        std::map<QString, JournalManifestEntry> manifest;
        if (!journalReadManifest(j.writer, manifest))
            return false;
        for (const auto& f : files) {
            if (!journalSafePath(f.first) || journalUnversionedPath(f.first)) {
                KVON_LOG(Log::Error, "A proposal names a file outside the model folder: " << f.first);
                return false;
            }
            FileMove m{f.first, f.second, QString(), QByteArray()};
            const auto cur = manifest.find(f.first);
            if (cur != manifest.end())
                m.previous = cur->second.sha1;
            if (m.previous == m.target)
                continue;
            bool found = m.target.isEmpty();
            if (!found)
                m.data = journalBlob(j.writer, m.target, &found);
            if (!found) {
                KVON_LOG(Log::Error, "The proposals miss the content of " << f.first);
                return false;
            }
            moves.push_back(std::move(m));
        }
    }

    const fdo::Value markerKey(kJournalApplyingKey);
    const bool marker = j.crashRecord && !moves.empty();
    if (marker
        && !j.writer.Exec("INSERT OR REPLACE INTO kvon_meta(key, value) VALUES(?, 'switch')", {markerKey}))
        return false;
    struct MarkerOff {
        const fdo::Database& w;
        const fdo::Value& key;
        bool on;
        ~MarkerOff()
        {
            if (on)
                w.Exec("DELETE FROM kvon_meta WHERE key = ?", {key});
        }
    } markerOff{j.writer, markerKey, marker};

    JournalTx tx(j.writer);
    if (!tx.begin())
        return false;
    Impl::Quiet quiet(j.recording);
    if (j.session)
        sqlite3session_enable(j.session, 0);
    struct SessionOn { // the session member: a new one may replace it before this runs
        sqlite3_session* const& s;
        ~SessionOn()
        {
            if (s)
                sqlite3session_enable(s, 1);
        }
    } sessionOn{j.session};

    JournalConflictCtx conflicts{&onConflict, 0};
    if (!cs.isEmpty()) {
        const int rc = sqlite3changeset_apply(j.db, cs.size(), const_cast<char*>(cs.constData()), nullptr,
                                              journalCollectConflict, &conflicts);
        if (rc != SQLITE_OK || conflicts.count > 0) {
            KVON_LOG(Log::Warning, "The proposal's changes cannot be applied to the model as it is ("
                                       << conflicts.count << " conflicting rows, " << sqlite3_errstr(rc) << ")");
            return false;
        }
    }
    if ((bookkeeping && !bookkeeping()) || !j.writer.Exec("DELETE FROM kvon_undo_file")
        || !journalForgetMeta(j.writer, std::string())
        || !j.writer.Exec("DELETE FROM kvon_undo")
        || !j.writer.Exec("INSERT OR REPLACE INTO kvon_meta(key, value) VALUES('BaselineId', ?)",
                          {fdo::Value(baseline)})
        || !j.clearPending() || (marker && !j.writer.Exec("DELETE FROM kvon_meta WHERE key = ?", {markerKey}))) {
        KVON_LOG(Log::Error, "Cannot record the proposal switch: " << QString::fromStdWString(j.writer.LastError()));
        return false;
    }

    size_t written = 0;
    bool ok = true;
    for (; ok && written < moves.size(); ++written) {
        const FileMove& f = moves[written];
        if (!journalWriteFile(j.filesDir, f.path, f.target, f.data)) {
            KVON_LOG(Log::Error, "Cannot write model file " << f.path);
            ok = false;
            break;
        }
        bool mok;
        if (f.target.isEmpty()) {
            mok = j.writer.Exec("DELETE FROM kvon_manifest WHERE path = ?", {fdo::Value(f.path.toStdWString())});
        } else {
            const QFileInfo fi(j.filesDir + f.path);
            mok = j.writer.Exec("INSERT OR REPLACE INTO kvon_manifest(path, sha1, size, mtime) VALUES(?, ?, ?, ?)",
                                {fdo::Value(f.path.toStdWString()), fdo::Value(f.target.toStdWString()),
                                 fdo::Value(static_cast<long long>(f.data.size())),
                                 fdo::Value(static_cast<long long>(journalRecordedMtime(fi)))});
        }
        if (!mok) {
            ++written;
            ok = false;
            break;
        }
    }
    if (ok && journalCollectGarbage(j.writer) && tx.commit()) {
        markerOff.on = false;
    } else {
        for (size_t i = 0; i < written && i < moves.size(); ++i)
            journalWriteFile(j.filesDir, moves[i].path, moves[i].previous,
                             moves[i].previous.isEmpty() ? QByteArray() : journalBlob(j.writer, moves[i].previous));
        return false;
    }
    j.startSession();
    if (diff) {
        for (const auto& f : moves)
            diff->files.insert(f.path.toStdWString());
        j.describe(cs, *diff);
    }
    return true;
}

bool ChangeJournal::peek(const QByteArray& cs, const std::function<void()>& read)
{
    Impl& j = *d;
    if (!j.writer.Exec("SAVEPOINT kvon_peek"))
        return false;
    bool ok;
    {
        Impl::Quiet quiet(j.recording);
        if (j.session)
            sqlite3session_enable(j.session, 0);
        ok = cs.isEmpty()
             || sqlite3changeset_apply(j.db, cs.size(), const_cast<char*>(cs.constData()), nullptr,
                                       journalAbortOnConflict, nullptr)
                    == SQLITE_OK;
        if (ok)
            read();
        j.writer.Exec("ROLLBACK TO kvon_peek");
        j.writer.Exec("RELEASE kvon_peek");
        if (j.session)
            sqlite3session_enable(j.session, 1);
    }
    return ok;
}

} // namespace kvon
