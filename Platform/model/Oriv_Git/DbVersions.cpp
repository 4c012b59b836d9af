/*
 * Answers a model's version queries from one of two sources. With m_db set, calls go on to
 * GitRepoUndo or to the Database; otherwise ProposalStore reads through the held connection,
 * guarded by isValid(). Diff has no connection path and needs the Database.
 */
#include <Oriv_Git/DbVersions.h>

#include <Oriv_Data/ChangeJournal.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/ProposalStore.h>

namespace kvon {

namespace {

// Borrows the Database, so it must not be used after that object is gone.
class DbVersionsSchema : public SchemaInfoCallback {
public:
    explicit DbVersionsSchema(const Database* db) : m_db(db) {}
    std::shared_ptr<const fdo::TableDef> GetTableDef(const std::wstring& className) const override
    {
        return m_db->GetTableDef(m_db->GetClassID(className));
    }

private:
    const Database* m_db;
};

} // namespace

DbVersions::DbVersions(Database* db) : GitRepoUndo(db)
{
    // A null db leaves the files path empty and the schema null.
    if (db) {
        m_filesPath = db->FilesPath();
        m_schema = std::make_unique<DbVersionsSchema>(db);
    }
}

DbVersions::DbVersions(fdo::DbHandle connection, const std::wstring& filesPath, bool writable)
    : m_connection(std::move(connection)), m_filesPath(filesPath)
{
    // Set in the body because a constructor's initializer list cannot name an inherited member.
    m_writable = writable;
}

DbVersions::~DbVersions() = default;

fdo::DbHandle DbVersions::connection() const
{
    return m_db ? GitRepoUndo::connection() : m_connection;
}

bool DbVersions::isValid() const
{
    if (m_db)
        return true;
    return m_connection && m_connection->HasTable(L"kvon_undo");
}

bool DbVersions::LastCommitId(GitCommitId& out, const wchar_t* ref) const
{
    if (m_db)
        return GitRepoUndo::LastCommitId(out, ref);
    out = GitCommitId();
    std::string hex;
    // isValid() comes first: it proves m_connection is set before it is dereferenced.
    return isValid() && ProposalStore::Resolve(*m_connection, ref ? ref : L"", hex) && out.set(hex);
}

bool DbVersions::Checkout(const std::wstring& branch, DiffStat* diff)
{
    if (m_db)
        return GitRepoUndo::Checkout(branch, diff);
    // Switches nothing: true only if `branch` is already active, and `diff` stays untouched.
    return isValid() && ProposalStore::Active(*m_connection) == branch;
}

bool DbVersions::ListBranches(std::vector<std::wstring>& out, std::wstring& current) const
{
    if (m_db)
        return GitRepoUndo::ListBranches(out, current);
    out.clear();
    current.clear();
    return isValid() && ProposalStore::List(*m_connection, out, current);
}

bool DbVersions::Diff(const std::wstring& from, const std::wstring& to, const std::wstring& /*text*/,
                      IDiffReadCallback* reader)
{
    return m_db && reader && m_db->DiffRevisions(from, to, *reader);
}

} // namespace kvon
