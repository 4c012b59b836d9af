#include <Oriv_Git/GitRepoUndo.h>

#include <Oriv_Data/Database.h>
#include <Oriv_Data/ProposalStore.h>

namespace kvon {

bool GitRepoUndo::ListBranches(std::vector<std::wstring>& out, std::wstring& current) const
{
    out.clear();
    current.clear();
    if (m_db) {
        out = m_db->ListProposals(&current);
        return !out.empty();
    }
    fdo::DbHandle h = connection();
    return h && ProposalStore::List(*h, out, current);
}

} // namespace kvon
