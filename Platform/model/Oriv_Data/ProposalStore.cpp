#include <Oriv_Data/ProposalStore.h>

#include <Oriv_Data/ChangeJournal.h>
#include <Oriv_Data/ChangesetReader.h>
#include <Oriv_Data/DiffStat.h>
#include <Oriv_Data/IDiffReadCallback.h>
#include <Oriv_Data/SqliteSession.h>
#include <Oriv_Data/StoredValue.h>

#include <Oriv_FeatureStore/Expression.h>
#include <Oriv_Platform/Log.h>

#include <QCryptographicHash>
#include <QDateTime>

#include <algorithm>
#include <cstring>
#include <set>

namespace kvon {

const wchar_t* const ProposalStore::Master = L"master";

namespace {

const char kProposalTablesSql[] =
    "CREATE TABLE IF NOT EXISTS kvon_rev(id TEXT PRIMARY KEY, parent TEXT, parent2 TEXT, changeset BLOB NOT NULL,"
    " time INTEGER NOT NULL, text TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS kvon_rev_file(id TEXT NOT NULL, path TEXT NOT NULL, before_sha1 TEXT,"
    " after_sha1 TEXT, PRIMARY KEY(id, path));"
    "CREATE TABLE IF NOT EXISTS kvon_proposal(name TEXT PRIMARY KEY, head TEXT NOT NULL, created INTEGER NOT NULL)";

const char kProposalActiveKey[] = "ActiveProposal";

fdo::Value proposalShaValue(const QString& sha)
{
    return sha.isEmpty() ? fdo::Value::Null() : fdo::Value(sha.toStdWString());
}

bool proposalHexId(const std::string& id)
{
    if (id.size() != 40)
        return false;
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

// The tables, with "master" at `current` when the model had none.
bool proposalEnsure(const fdo::Database& w, const std::string& current)
{
    if (!ProposalStore::HasTables(w) && !w.Exec(kProposalTablesSql))
        return false;
    const long long now = QDateTime::currentSecsSinceEpoch();
    return w.Exec("INSERT OR IGNORE INTO kvon_rev(id, parent, parent2, changeset, time, text)"
                  " SELECT ?, NULL, NULL, x'', ?, '' WHERE NOT EXISTS (SELECT 1 FROM kvon_proposal)",
                  {fdo::Value(current), fdo::Value(now)})
           && w.Exec("INSERT OR IGNORE INTO kvon_proposal(name, head, created) VALUES(?, ?, 0)",
                     {fdo::Value(std::wstring(ProposalStore::Master)), fdo::Value(current)});
}

bool proposalAddRevision(const fdo::Database& w, const std::string& id, const std::string& parent,
                         const std::string& parent2, const QByteArray& cs,
                         const std::vector<ProposalFileChange>& files, const std::string& text)
{
    bool ok = w.Exec("INSERT INTO kvon_rev(id, parent, parent2, changeset, time, text) VALUES(?, ?, ?, ?, ?, ?)",
                     {fdo::Value(id), parent.empty() ? fdo::Value::Null() : fdo::Value(parent),
                      parent2.empty() ? fdo::Value::Null() : fdo::Value(parent2), fdo::Value(cs),
                      fdo::Value(static_cast<long long>(QDateTime::currentSecsSinceEpoch())), fdo::Value(text)});
    for (const auto& f : files)
        ok = ok && w.Exec("INSERT INTO kvon_rev_file(id, path, before_sha1, after_sha1) VALUES(?, ?, ?, ?)",
                          {fdo::Value(id), fdo::Value(f.path.toStdWString()), proposalShaValue(f.before),
                           proposalShaValue(f.after)});
    return ok;
}

bool proposalHasAny(const fdo::Database& c)
{
    fdo::Statement st = c.Prepare("SELECT 1 FROM kvon_proposal LIMIT 1");
    return st.step();
}

bool proposalHasRevision(const fdo::Database& c, const std::string& id)
{
    fdo::Statement st = c.Prepare("SELECT 1 FROM kvon_rev WHERE id = ?");
    return st.bind(1, fdo::Value(id)) && st.step();
}

bool proposalSetHead(const fdo::Database& w, const std::wstring& name, const std::string& id)
{
    return w.Exec("UPDATE kvon_proposal SET head = ? WHERE name = ?", {fdo::Value(id), fdo::Value(name)});
}

bool proposalCurrentId(const fdo::Database& c, std::string& id)
{
    return ChangeJournal::ReadLastCommitId(c, id) && !id.empty();
}

// The first-parent line of a revision up to the root (the revision first).
bool proposalLine(const fdo::Database& c, const std::string& id, std::vector<std::string>& line)
{
    line.clear();
    std::set<std::string> seen;
    std::string at = id;
    fdo::Statement st = c.Prepare("SELECT parent FROM kvon_rev WHERE id = ?");
    while (!at.empty()) {
        if (!seen.insert(at).second)
            return false; // a loop: damaged
        line.push_back(at);
        st.reset();
        if (!st.bind(1, fdo::Value(at)) || !st.step())
            return false; // unknown revision
        at = st.isNull(0) ? std::string() : st.value(0).AsUtf8();
    }
    return true;
}

struct ProposalRevChange {
    QByteArray cs;
    std::vector<ProposalFileChange> files;
};

bool proposalReadRevision(const fdo::Database& c, const std::string& id, ProposalRevChange& out)
{
    fdo::Statement st = c.Prepare("SELECT changeset FROM kvon_rev WHERE id = ?");
    if (!st.bind(1, fdo::Value(id)) || !st.step())
        return false;
    out.cs = st.value(0).AsBlob();
    if (!ChangeJournal::ChangesetIsSound(out.cs)) {
        KVON_LOG(Log::Error, "The changes of revision " << QString::fromStdString(id) << " are damaged");
        return false;
    }
    fdo::Statement f = c.Prepare("SELECT path, before_sha1, after_sha1 FROM kvon_rev_file WHERE id = ?");
    f.bind(1, fdo::Value(id));
    while (f.step())
        out.files.push_back({QString::fromStdWString(f.text(0)),
                             f.isNull(1) ? QString() : QString::fromStdWString(f.text(1)),
                             f.isNull(2) ? QString() : QString::fromStdWString(f.text(2))});
    return !f.failed();
}

// `base` with the values the changeset holds laid over it.
fdo::Row proposalOverlay(const std::shared_ptr<const fdo::TableDef>& def, const fdo::Row* base,
                         const std::vector<fdo::Value>& values)
{
    fdo::Row row(def);
    for (int i = 0; i < def->ColumnCount(); ++i) {
        const size_t k = static_cast<size_t>(i);
        if (k < values.size() && !values[k].IsEmpty())
            row.Set(i, StoredValueAs(values[k], (*def)[i].Type));
        else if (base)
            row.Set(i, base->Get(i));
    }
    return row;
}

} // namespace

bool ProposalStore::ValidName(const std::wstring& name)
{
    if (name.empty() || name.size() > 64 || name.front() == L' ' || name.back() == L' ' || name.front() == L'.'
        || name.back() == L'.')
        return false;
    for (wchar_t ch : name)
        if (ch < 0x20 || ch == 0x7f || std::wstring(L"/\\:*?\"'<>|").find(ch) != std::wstring::npos)
            return false;
    return true;
}

bool ProposalStore::HasTables(const fdo::Database& c)
{
    return c.HasTable(L"kvon_proposal") && c.HasTable(L"kvon_rev") && c.HasTable(L"kvon_rev_file");
}

bool ProposalStore::RecordStep(const fdo::Database& w, const std::string& parent, const std::string& id,
                               const QByteArray& cs, const std::vector<ProposalFileChange>& files,
                               const std::string& text)
{
    return proposalEnsure(w, parent) && proposalAddRevision(w, id, parent, std::string(), cs, files, text)
           && proposalSetHead(w, Active(w), id);
}

bool ProposalStore::MoveHead(const fdo::Database& w, const std::string& from, const std::string& to,
                             const QByteArray& cs, const std::vector<ProposalFileChange>& files)
{
    if (from == to)
        return true;
    // Before the first flush there is no graph: it starts at the flushed
    // state, so a new model's first content is its start, not a change of
    // an empty model kept as history.
    if (!HasTables(w) || !proposalHasAny(w))
        return proposalEnsure(w, to);
    if (!proposalEnsure(w, from))
        return false;
    // A state the graph has not seen (undo past the first recorded step of
    // an older model, a flush of pending changes) hangs below the old head.
    if (!proposalHasRevision(w, to) && !proposalAddRevision(w, to, from, std::string(), cs, files, std::string()))
        return false;
    return proposalSetHead(w, Active(w), to);
}

std::wstring ProposalStore::Active(const fdo::Database& c)
{
    fdo::Statement st = c.Prepare("SELECT value FROM kvon_meta WHERE key = ?");
    if (st.bind(1, fdo::Value(kProposalActiveKey)) && st.step() && !st.isNull(0)) {
        const std::wstring name = st.text(0);
        if (!name.empty())
            return name;
    }
    return Master;
}

bool ProposalStore::List(const fdo::Database& c, std::vector<std::wstring>& names, std::wstring& active)
{
    names.clear();
    active = Active(c);
    if (!HasTables(c)) {
        names.emplace_back(Master);
        return true;
    }
    fdo::Statement st = c.Prepare("SELECT name FROM kvon_proposal ORDER BY created, name");
    while (st.step())
        names.push_back(st.text(0));
    return !st.failed() && !names.empty();
}

bool ProposalStore::Resolve(const fdo::Database& c, const std::wstring& ref, std::string& id)
{
    id.clear();
    if (ref.empty() || ref == L"head" || ref == L"HEAD")
        return proposalCurrentId(c, id);
    if (ref == Active(c))
        return proposalCurrentId(c, id);
    if (HasTables(c)) {
        fdo::Statement st = c.Prepare("SELECT head FROM kvon_proposal WHERE name = ?");
        if (st.bind(1, fdo::Value(ref)) && st.step()) {
            id = st.value(0).AsUtf8();
            return true;
        }
    }
    if (ref == Master)
        return proposalCurrentId(c, id); // no tables yet: master is all there is
    const std::string hex = QString::fromStdWString(ref).toLower().toStdString();
    if (!proposalHexId(hex))
        return false;
    std::string current;
    if (proposalCurrentId(c, current) && current == hex) {
        id = hex;
        return true;
    }
    if (HasTables(c) && proposalHasRevision(c, hex)) {
        id = hex;
        return true;
    }
    return false;
}

bool ProposalStore::MergeBase(const fdo::Database& c, const std::string& a, const std::string& b, std::string& out)
{
    out.clear();
    if (a == b) {
        out = a;
        return !a.empty();
    }
    if (!HasTables(c))
        return false;
    fdo::Statement st = c.Prepare("SELECT parent, parent2 FROM kvon_rev WHERE id = ?");
    auto parents = [&](const std::string& id, std::vector<std::string>& next) {
        st.reset();
        if (!st.bind(1, fdo::Value(id)) || !st.step())
            return;
        for (int i = 0; i < 2; ++i)
            if (!st.isNull(i))
                next.push_back(st.value(i).AsUtf8());
    };
    // Every ancestor of a (itself included), then the nearest one of b.
    std::set<std::string> ofA;
    std::vector<std::string> todo{a};
    while (!todo.empty()) {
        const std::string id = todo.back();
        todo.pop_back();
        if (ofA.insert(id).second)
            parents(id, todo);
    }
    std::set<std::string> seen;
    std::vector<std::string> level{b};
    while (!level.empty()) {
        std::vector<std::string> next;
        for (const std::string& id : level) {
            if (!seen.insert(id).second)
                continue;
            if (ofA.count(id)) {
                out = id;
                return true;
            }
            parents(id, next);
        }
        level.swap(next);
    }
    return false;
}

bool ProposalStore::RevisionInfo(const fdo::Database& c, const std::string& id, int64_t& time, std::string& text)
{
    if (!HasTables(c))
        return false;
    fdo::Statement st = c.Prepare("SELECT time, text FROM kvon_rev WHERE id = ?");
    if (!st.bind(1, fdo::Value(id)) || !st.step())
        return false;
    time = st.int64(0);
    text = st.value(1).AsUtf8();
    return true;
}

bool ProposalStore::Changes(const fdo::Database& c, const std::string& from, const std::string& to, QByteArray& cs,
                            std::map<QString, std::pair<QString, QString>>& files)
{
    cs.clear();
    files.clear();
    if (from == to)
        return !from.empty();
    std::vector<std::string> up, down;
    if (!HasTables(c) || !proposalLine(c, from, up) || !proposalLine(c, to, down))
        return false;
    const std::set<std::string> onUp(up.begin(), up.end());
    size_t common = 0;
    while (common < down.size() && !onUp.count(down[common]))
        ++common;
    if (common == down.size())
        return false; // no common revision
    const std::string& meet = down[common];

    sqlite3_changegroup* group = nullptr;
    if (sqlite3changegroup_new(&group) != SQLITE_OK)
        return false;
    struct GroupOff {
        sqlite3_changegroup* g;
        ~GroupOff() { sqlite3changegroup_delete(g); }
    } groupOff{group};
    auto fileStep = [&](const ProposalFileChange& f, bool back) {
        const QString& fromSha = back ? f.after : f.before;
        const QString& toSha = back ? f.before : f.after;
        auto it = files.find(f.path);
        if (it == files.end())
            files.emplace(f.path, std::make_pair(fromSha, toSha));
        else
            it->second.second = toSha;
    };
    // Back from `from` to the common revision, then forward to `to`.
    for (const std::string& id : up) {
        if (id == meet)
            break;
        ProposalRevChange rev;
        if (!proposalReadRevision(c, id, rev))
            return false;
        if (!rev.cs.isEmpty()) {
            int n = 0;
            void* p = nullptr;
            if (sqlite3changeset_invert(rev.cs.size(), rev.cs.constData(), &n, &p) != SQLITE_OK)
                return false;
            const int rc = sqlite3changegroup_add(group, n, p);
            sqlite3_free(p);
            if (rc != SQLITE_OK)
                return false;
        }
        for (const auto& f : rev.files)
            fileStep(f, true);
    }
    for (size_t i = common; i-- > 0;) {
        ProposalRevChange rev;
        if (!proposalReadRevision(c, down[i], rev))
            return false;
        if (!rev.cs.isEmpty()
            && sqlite3changegroup_add(group, rev.cs.size(), const_cast<char*>(rev.cs.constData())) != SQLITE_OK)
            return false;
        for (const auto& f : rev.files)
            fileStep(f, false);
    }
    int n = 0;
    void* p = nullptr;
    if (sqlite3changegroup_output(group, &n, &p) != SQLITE_OK)
        return false;
    cs = QByteArray(static_cast<const char*>(p), n);
    sqlite3_free(p);
    for (auto it = files.begin(); it != files.end();)
        it = it->second.first == it->second.second ? files.erase(it) : std::next(it);
    return true;
}

// ---------------------------------------------------------------------------

ProposalStore::ProposalStore(fdo::Database& writer, ChangeJournal& journal, TableLookup lookup)
    : m_w(writer), m_journal(journal), m_lookup(std::move(lookup))
{
}

bool ProposalStore::prepare()
{
    if (m_journal.hasPendingChanges() && !m_journal.commit(std::string(), 0))
        return false;
    std::string current;
    return proposalCurrentId(m_w, current) && proposalEnsure(m_w, current);
}

bool ProposalStore::Create(const std::wstring& name)
{
    if (!ValidName(name) || !prepare())
        return false;
    std::vector<std::wstring> names;
    std::wstring active;
    if (!List(m_w, names, active))
        return false;
    for (const std::wstring& n : names)
        if (QString::fromStdWString(n).compare(QString::fromStdWString(name), Qt::CaseInsensitive) == 0)
            return false;
    std::string head;
    if (!proposalCurrentId(m_w, head))
        return false;
    if (!m_w.Exec("BEGIN IMMEDIATE"))
        return false;
    const bool ok = m_w.Exec("INSERT INTO kvon_proposal(name, head, created) VALUES(?, ?, ?)",
                             {fdo::Value(name), fdo::Value(head),
                              fdo::Value(static_cast<long long>(QDateTime::currentMSecsSinceEpoch()))})
                    && m_w.Exec("INSERT OR REPLACE INTO kvon_meta(key, value) VALUES(?, ?)",
                                {fdo::Value(kProposalActiveKey), fdo::Value(name)})
                    && m_w.Exec("COMMIT");
    if (!ok)
        m_w.Exec("ROLLBACK");
    return ok;
}

bool ProposalStore::Switch(const std::wstring& name, DiffStat& diff)
{
    diff.clear();
    if (!ValidName(name) || !prepare())
        return false;
    const std::wstring active = Active(m_w);
    if (name == active)
        return true;
    std::string from, to;
    fdo::Statement st = m_w.Prepare("SELECT head FROM kvon_proposal WHERE name = ?");
    if (!st.bind(1, fdo::Value(name)) || !st.step())
        return false;
    to = st.value(0).AsUtf8();
    st = fdo::Statement();
    if (!proposalCurrentId(m_w, from))
        return false;
    QByteArray cs;
    std::map<QString, std::pair<QString, QString>> changed;
    if (!Changes(m_w, from, to, cs, changed)) {
        KVON_LOG(Log::Error, "The proposals of the model have no common revision; switch refused");
        return false;
    }
    std::map<QString, QString> files;
    for (const auto& f : changed)
        files[f.first] = f.second.second;
    const auto bookkeeping = [&] {
        return proposalSetHead(m_w, active, from)
               && m_w.Exec("INSERT OR REPLACE INTO kvon_meta(key, value) VALUES(?, ?)",
                           {fdo::Value(kProposalActiveKey), fdo::Value(name)});
    };
    return m_journal.moveTo(cs, files, to, bookkeeping, nullptr, &diff);
}

bool ProposalStore::Merge(const std::wstring& from, DiffStat& diff, IDiffReadCallback* conflicts)
{
    diff.clear();
    if (!ValidName(from) || !prepare())
        return false;
    const std::wstring active = Active(m_w);
    std::string mine, theirs, base;
    if (from == active || !Resolve(m_w, from, theirs) || !proposalCurrentId(m_w, mine)
        || !MergeBase(m_w, mine, theirs, base))
        return false;
    if (base == theirs)
        return true; // nothing new there
    QByteArray cs;
    std::map<QString, std::pair<QString, QString>> changed;
    if (!Changes(m_w, base, theirs, cs, changed))
        return false;

    // Files changed on both sides differently are conflicts too.
    QByteArray mineCs;
    std::map<QString, std::pair<QString, QString>> mineFiles;
    if (!Changes(m_w, base, mine, mineCs, mineFiles))
        return false;
    std::map<QString, QString> files;
    std::vector<QString> fileConflicts;
    for (const auto& f : changed) {
        const auto m = mineFiles.find(f.first);
        if (m != mineFiles.end() && m->second.second != f.second.second)
            fileConflicts.push_back(f.first);
        files[f.first] = f.second.second;
    }

    struct Conflict {
        std::string table;
        int op;
        std::vector<fdo::Value> oldValues, newValues;
    };
    std::vector<Conflict> rows;
    const ChangeJournal::ConflictFn collect = [&](const std::string& table, int op,
                                                  const std::vector<fdo::Value>& o, const std::vector<fdo::Value>& n) {
        rows.push_back({table, op, o, n});
    };
    // The merge revision covers both heads and what it applies.
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(QByteArray("merge\0", 6) + QByteArray::fromStdString(mine) + '\0' + QByteArray::fromStdString(theirs));
    hash.addData(cs);
    const std::string id = hash.result().toHex().toStdString();
    const auto bookkeeping = [&] {
        return proposalAddRevision(m_w, id, mine, theirs, cs, {}, "Merge " + QString::fromStdWString(from).toStdString())
               && proposalSetHead(m_w, active, id);
    };
    // A row the other proposal changed that this one changed too, in any
    // column, is a conflict: neither side overwrites the other.
    {
        std::set<std::pair<std::wstring, int64_t>> mineKeys;
        for (const ChangesetChange& item : ChangesetReader::Changes(mineCs))
            mineKeys.emplace(item.table, item.key().AsInt64());
        for (const ChangesetChange& item : ChangesetReader::Changes(cs))
            if (mineKeys.count({item.table, item.key().AsInt64()}))
                rows.push_back({QString::fromStdWString(item.table).toStdString(), item.op, item.oldValues,
                                item.newValues});
    }
    bool ok = fileConflicts.empty() && rows.empty();
    if (ok) {
        // Revision files are named after the whole move, so add them in the bookkeeping.
        const auto withFiles = [&] {
            if (!bookkeeping())
                return false;
            for (const auto& f : changed)
                if (!m_w.Exec("INSERT INTO kvon_rev_file(id, path, before_sha1, after_sha1) VALUES(?, ?, ?, ?)",
                              {fdo::Value(id), fdo::Value(f.first.toStdWString()),
                               proposalShaValue(mineFiles.count(f.first) ? mineFiles[f.first].second : f.second.first),
                               proposalShaValue(f.second.second)}))
                    return false;
            return true;
        };
        ok = m_journal.moveTo(cs, files, id, withFiles, collect, &diff);
    }
    if (ok || !conflicts)
        return ok;
    // Report each conflict with the row as it is here (mine), as it was at
    // the merge base and as the other proposal has it.
    for (const Conflict& c : rows) {
        const std::shared_ptr<const fdo::TableDef> def = m_lookup(QString::fromStdString(c.table).toStdWString());
        if (!def)
            continue;
        const fdo::Value& key = c.op == SQLITE_INSERT ? c.newValues[0] : c.oldValues[0];
        bool found = false;
        const fdo::Row mineRow = ChangesetReader::CurrentRow(m_w, def, key.AsInt64(), &found);
        conflicts->BeginConflictMine(def->Name());
        if (found)
            conflicts->Feature(DiffMode::ModifiedAfter, mineRow);
        conflicts->BeginConflictBase();
        if (c.op != SQLITE_INSERT)
            conflicts->Feature(DiffMode::ModifiedBefore, proposalOverlay(def, found ? &mineRow : nullptr, c.oldValues));
        conflicts->BeginConflictTheir();
        if (c.op != SQLITE_DELETE)
            conflicts->Feature(DiffMode::ModifiedAfter, proposalOverlay(def, found ? &mineRow : nullptr, c.newValues));
        conflicts->EndConflict();
    }
    for (const QString& path : fileConflicts) {
        conflicts->FileFrom(path.toStdWString());
        conflicts->FileTo(path.toStdWString());
    }
    return false;
}

bool ProposalStore::Delete(const std::wstring& name)
{
    if (name == Master || !ValidName(name) || name == Active(m_w) || !HasTables(m_w))
        return false;
    fdo::Statement st = m_w.Prepare("SELECT 1 FROM kvon_proposal WHERE name = ?");
    if (!st.bind(1, fdo::Value(name)) || !st.step())
        return false;
    st = fdo::Statement();
    // Its revisions stay: other heads may descend from them.
    return m_w.Exec("DELETE FROM kvon_proposal WHERE name = ?", {fdo::Value(name)});
}

bool ProposalStore::Diff(const std::wstring& fromRef, const std::wstring& toRef, IDiffReadCallback& reader)
{
    std::string from, to, current;
    if (!Resolve(m_w, fromRef, from) || !Resolve(m_w, toRef, to) || !proposalCurrentId(m_w, current))
        return false;
    QByteArray cs, toCs;
    std::map<QString, std::pair<QString, QString>> files, unused;
    if (!Changes(m_w, from, to, cs, files) || (to != current && !Changes(m_w, current, to, toCs, unused)))
        return false;

    // Rows at `to` give the columns a changeset leaves out of an update.
    struct Reported {
        std::wstring table;
        std::shared_ptr<const fdo::TableDef> def;
        DiffMode mode;
        fdo::Row before, after;
    };
    std::vector<Reported> reports;
    const std::vector<ChangesetChange> items = ChangesetReader::Changes(cs);
    const auto read = [&] {
        for (const ChangesetChange& item : items) {
            const std::shared_ptr<const fdo::TableDef> def = m_lookup(item.table);
            if (!def)
                continue; // not a feature class (data sources)
            bool found = false;
            const fdo::Row now = ChangesetReader::CurrentRow(m_w, def, item.key().AsInt64(), &found);
            Reported r{item.table, def, DiffMode::Added, fdo::Row(def), fdo::Row(def)};
            if (item.op == SQLITE_INSERT) {
                r.after = found ? now : proposalOverlay(def, nullptr, item.newValues);
            } else if (item.op == SQLITE_DELETE) {
                r.mode = DiffMode::Removed;
                r.before = proposalOverlay(def, nullptr, item.oldValues);
            } else {
                r.mode = DiffMode::ModifiedBefore;
                r.after = found ? now : proposalOverlay(def, nullptr, item.newValues);
                r.before = proposalOverlay(def, &r.after, item.oldValues);
            }
            reports.push_back(std::move(r));
        }
    };
    if (to == current)
        read();
    else if (!m_journal.peek(toCs, read))
        return false;

    bool ok = reader.StartDiff();
    for (const auto& f : files) {
        ok = ok && reader.FileFrom(f.second.first.isEmpty() ? std::wstring() : f.first.toStdWString())
             && reader.FileTo(f.second.second.isEmpty() ? std::wstring() : f.first.toStdWString());
    }
    // Class by class, in the order each first changed.
    std::vector<std::wstring> order;
    for (const Reported& r : reports)
        if (std::find(order.begin(), order.end(), r.table) == order.end())
            order.push_back(r.table);
    for (const std::wstring& table : order) {
        ok = ok && reader.BeginClass(table);
        for (const Reported& r : reports) {
            if (!ok || r.table != table)
                continue;
            if (r.mode == DiffMode::Added)
                ok = reader.Feature(DiffMode::Added, r.after);
            else if (r.mode == DiffMode::Removed)
                ok = reader.Feature(DiffMode::Removed, r.before);
            else
                ok = reader.Feature(DiffMode::ModifiedBefore, r.before)
                     && reader.Feature(DiffMode::ModifiedAfter, r.after);
        }
        ok = ok && reader.EndClass();
    }
    reader.EndDiff();
    return ok;
}

} // namespace kvon
