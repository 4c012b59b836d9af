#include <Oriv_Git/DbVersions.h>

#include <Oriv_Data/ChangeJournal.h>

namespace kvon {

DbVersions::DbVersions(fdo::DbHandle connection, const std::wstring& filesPath, bool writable)
    : m_connection(std::move(connection)), m_filesPath(filesPath), m_writable(writable)
{
}

DbVersions::~DbVersions() = default;

bool DbVersions::isValid() const
{
    return m_connection && m_connection->HasTable(L"kvon_undo");
}

bool DbVersions::LastCommitId(GitCommitId& out, const wchar_t* ref) const
{
    out = GitCommitId();
    if (ref && *ref && std::wstring(ref) != MasterBranch)
        return false;
    std::string hex;
    return isValid() && ChangeJournal::ReadLastCommitId(*m_connection, hex) && out.set(hex);
}

bool DbVersions::Checkout(const std::wstring& branch, DiffStat* /*diff*/)
{
    return isValid() && branch == MasterBranch;
}

bool DbVersions::ListBranches(std::vector<std::wstring>& out, std::wstring& current) const
{
    out.clear();
    current.clear();
    if (!isValid())
        return false;
    out.emplace_back(MasterBranch);
    current = MasterBranch;
    return true;
}

} // namespace kvon
