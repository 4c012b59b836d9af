#pragma once

// The feature repository of a model, over its Database's journal. There is
// one branch, "master", and no remote (proposals and cloud copies are not
// stored yet).
//
// Two ways to reach it: over an open Database (the core model's
// FeatureRepo), or over a model's files folder ("<dir>/<N>.files/", with or
// without the trailing '/'), which reads <dir>/<N>.sqlite through a pooled
// connection; Commit needs the open Database.

#include <Oriv_Git/DiffStat.h>
#include <Oriv_Git/GitCommitId.h>

#include <Oriv_FeatureStore/DbHandle.h>

#include <string>
#include <vector>

namespace kvon {

class Database;

class GitRepo {
public:
    static const wchar_t* const MasterBranch; // L"master"

    explicit GitRepo(Database* db);
    // `writable` allows Tag over the folder (Commit always needs a Database).
    GitRepo(const std::wstring& filesFolder, bool writable);
    virtual ~GitRepo();

    Database* database() const { return m_db; }
    // The id of the current state of `ref` (null, "" or "master": the
    // current branch). False for another ref or an unreadable repository.
    virtual bool LastCommitId(GitCommitId& out, const wchar_t* ref = nullptr) const;
    // Activates a branch. "master": true, nothing changes (diff left empty).
    // Any other name: false.
    virtual bool Checkout(const std::wstring& branch, DiffStat* diff);
    // No remotes are kept: always false.
    virtual bool HasRemote(const std::wstring& name) const;
    // Closes the pending changes into a step named `message` (the author is
    // not stored). Nothing pending: true, no step.
    virtual bool Commit(const std::wstring& author, const std::wstring& message);
    // Names the current state; a tag of the same name is replaced.
    virtual bool Tag(const std::wstring& name, const std::wstring& message);
    // The state a tag names (false when there is no such tag).
    bool TagCommitId(const std::wstring& name, GitCommitId& out) const;

protected:
    GitRepo() = default;
    // A connection to read the journal: the database's pool, or the folder's.
    fdo::DbHandle connection() const;

    Database* m_db = nullptr;
    std::wstring m_dbPath; // over a folder
    bool m_writable = false;
};

} // namespace kvon
