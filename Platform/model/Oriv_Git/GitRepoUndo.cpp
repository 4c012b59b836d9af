#include <Oriv_Git/GitRepoUndo.h>

namespace kvon {

bool GitRepoUndo::ListBranches(std::vector<std::wstring>& out, std::wstring& current) const
{
    out.clear();
    current.clear();
    if (!m_db && !connection())
        return false;
    out.emplace_back(MasterBranch);
    current = MasterBranch;
    return true;
}

} // namespace kvon
