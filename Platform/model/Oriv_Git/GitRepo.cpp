#include <Oriv_Git/GitRepo.h>

#include <Oriv_Data/ChangeJournal.h>
#include <Oriv_Data/Database.h>

#include <Oriv_FeatureStore/DbPool.h>

#include <QDir>
#include <QString>

namespace kvon {

const wchar_t* const GitRepo::MasterBranch = L"master";

namespace {

bool gitRepoIsMaster(const wchar_t* ref)
{
    return ref == nullptr || *ref == L'\0' || std::wstring(ref) == GitRepo::MasterBranch;
}

const char* kGitTagTableSql = "CREATE TABLE IF NOT EXISTS kvon_tag(name TEXT PRIMARY KEY, message TEXT,"
                              " commit_id TEXT NOT NULL)";

} // namespace

GitRepo::GitRepo(Database* db) : m_db(db), m_writable(true) {}

GitRepo::GitRepo(const std::wstring& filesFolder, bool writable) : m_writable(writable)
{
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
    if (!gitRepoIsMaster(ref))
        return false;
    if (m_db)
        return m_db->LastCommitId(out);
    fdo::DbHandle h = connection();
    std::string hex;
    return h && ChangeJournal::ReadLastCommitId(*h, hex) && out.set(hex);
}

bool GitRepo::Checkout(const std::wstring& branch, DiffStat* /*diff*/)
{
    return (m_db || connection()) && branch == MasterBranch;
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
    if (!h || !h->HasTable(L"kvon_tag"))
        return false;
    fdo::Statement st = h->Prepare("SELECT commit_id FROM kvon_tag WHERE name = ?");
    return st.bind(1, fdo::Value(name)) && st.step() && out.set(st.value(0).AsUtf8());
}

} // namespace kvon
