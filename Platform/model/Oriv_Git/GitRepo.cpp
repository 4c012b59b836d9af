/*
 * Gives revision, branch and tag access to a model. Where m_db is set, revision and branch calls
 * go to the Database; over a folder, ProposalStore works on a pooled connection to the path
 * derived in the constructor. Tags take the same SQL route in both cases, through connection().
 */
#include <Oriv_Git/GitRepo.h>

#include <Oriv_Data/ChangeJournal.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/ProposalStore.h>

#include <Oriv_FeatureStore/DbPool.h>

#include <QDir>
#include <QString>

namespace kvon {

const wchar_t* const GitRepo::MasterBranch = L"master";

namespace {

std::wstring gitRepoRef(const wchar_t* ref)
{
    return ref ? std::wstring(ref) : std::wstring();
}

// The primary key on name is what lets INSERT OR REPLACE overwrite an earlier tag.
const char* kGitTagTableSql = "CREATE TABLE IF NOT EXISTS kvon_tag(name TEXT PRIMARY KEY, message TEXT,"
                              " commit_id TEXT NOT NULL)";

} // namespace

GitRepo::GitRepo(Database* db) : m_db(db), m_writable(true) {}

GitRepo::GitRepo(const std::wstring& filesFolder, bool writable) : m_writable(writable)
{
    // cleanPath drops a trailing slash, so the suffix test sees it either way. The 6 is the length
    // of ".files": "/m/3.files/" becomes "/m/3.sqlite". Any other folder leaves m_dbPath empty,
    // and connection() then returns an empty handle.
    QString folder = QDir::cleanPath(QString::fromStdWString(filesFolder));
    if (folder.endsWith(QLatin1String(".files")))
        m_dbPath = (folder.chopped(6) + QLatin1String(".sqlite")).toStdWString();
}

GitRepo::~GitRepo() = default;

fdo::DbHandle GitRepo::connection() const
{
    if (m_db)
        return m_db->GetPooledConnection();
    if (m_dbPath.empty())
        return {};
    return fdo::DbHandle(fdo::DbPool::GetConnection(m_dbPath, nullptr, nullptr, m_writable));
}

bool GitRepo::LastCommitId(GitCommitId& out, const wchar_t* ref) const
{
    out = GitCommitId();
    if (m_db)
        return m_db->ResolveRevision(gitRepoRef(ref), out);
    fdo::DbHandle h = connection();
    std::string hex;
    return h && ProposalStore::Resolve(*h, gitRepoRef(ref), hex) && out.set(hex);
}

bool GitRepo::Checkout(const std::wstring& branch, DiffStat* diff)
{
    if (m_db) {
        // The current branch writes nothing, so a read-only model can be
        // "checked out" as it is.
        if (branch == m_db->ActiveProposal()) {
            if (diff)
                diff->clear();
            return true;
        }
        // SwitchToProposal takes a reference, so a null `diff` needs somewhere to write.
        DiffStat local;
        return m_db->SwitchToProposal(branch, diff ? *diff : local);
    }
    fdo::DbHandle h = connection();
    return h && ProposalStore::Active(*h) == branch;
}

bool GitRepo::MergeBase(GitCommitId& out, const wchar_t* a, const wchar_t* b) const
{
    out = GitCommitId();
    if (m_db)
        return m_db->MergeBase(gitRepoRef(a), gitRepoRef(b), out);
    fdo::DbHandle h = connection();
    std::string ha, hb, base;
    // Both refs must resolve to ids first; any failing step leaves `out` empty or returns set()'s
    // own result.
    return h && ProposalStore::Resolve(*h, gitRepoRef(a), ha) && ProposalStore::Resolve(*h, gitRepoRef(b), hb)
           && ProposalStore::MergeBase(*h, ha, hb, base) && out.set(base);
}

bool GitRepo::ListCommits(std::vector<GitCommitRec>& out, int count, int skip, const wchar_t* revision) const
{
    out.clear();
    GitCommitId at;
    if (count <= 0 || !LastCommitId(at, revision))
        return false;
    fdo::DbHandle h = connection();
    // The lone record carries only an id; any skip passes over it and leaves an empty list, which
    // still counts as success.
    if (!h || !ProposalStore::HasTables(*h)) {
        // A model without proposal tables knows only its current state.
        if (skip > 0)
            return true;
        GitCommitRec rec;
        rec.id = at;
        out.push_back(rec);
        return true;
    }
    fdo::Statement st = h->Prepare("SELECT parent, time, text FROM kvon_rev WHERE id = ?");
    // Skipped revisions are read too, since a parent's id is known only from its child's row. With
    // skip 2 and count 3, i runs 0 to 4 and the last three are returned.
    for (int i = 0; !at.isEmpty() && static_cast<int>(out.size()) < count && i < skip + count; ++i) {
        st.reset();
        // An unreadable first revision is a failure; one further down ends the list with what was
        // gathered.
        if (!st.bind(1, fdo::Value(at.toString())) || !st.step())
            return !out.empty() || i > 0;
        GitCommitRec rec;
        rec.id = at;
        // A null parent leaves rec.parent empty, which ends the walk after this revision.
        if (!st.isNull(0))
            rec.parent.set(st.value(0).AsUtf8());
        rec.time = static_cast<uint32_t>(st.int64(1));
        rec.message = st.value(2).AsUtf8();
        if (i >= skip)
            out.push_back(rec);
        at = rec.parent;
    }
    return true;
}

bool GitRepo::HasRemote(const std::wstring& /*name*/) const
{
    return false;
}

bool GitRepo::Commit(const std::wstring& /*author*/, const std::wstring& message)
{
    return m_db && m_db->CommitChanges(QString::fromStdWString(message).toStdString(), 0);
}

bool GitRepo::Tag(const std::wstring& name, const std::wstring& message)
{
    if (!m_writable || name.empty())
        return false;
    GitCommitId id;
    // A tag points at the current head, so tagging fails when no head can be resolved.
    if (!LastCommitId(id))
        return false;
    fdo::DbHandle h = connection();
    return h && h->Exec(kGitTagTableSql)
           && h->Exec("INSERT OR REPLACE INTO kvon_tag(name, message, commit_id) VALUES(?, ?, ?)",
                      {fdo::Value(name), fdo::Value(message), fdo::Value(id.toString())});
}

bool GitRepo::TagCommitId(const std::wstring& name, GitCommitId& out) const
{
    out = GitCommitId();
    fdo::DbHandle h = connection();
    // The table first appears when Tag runs, so a model without it has no tags to find.
    if (!h || !h->HasTable(L"kvon_tag"))
        return false;
    fdo::Statement st = h->Prepare("SELECT commit_id FROM kvon_tag WHERE name = ?");
    return st.bind(1, fdo::Value(name)) && st.step() && out.set(st.value(0).AsUtf8());
}

} // namespace kvon
