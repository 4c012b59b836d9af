#pragma once

// A repository that can list its branches.

#include <Oriv_Git/GitRepo.h>

namespace kvon {

class GitRepoUndo : public GitRepo {
public:
    using GitRepo::GitRepo;
    // The branch names (creation order, "master" first) and the current one. False when the
    // repository cannot be read.
    virtual bool ListBranches(std::vector<std::wstring>& out, std::wstring& current) const;

protected:
    GitRepoUndo() = default;
};

} // namespace kvon
