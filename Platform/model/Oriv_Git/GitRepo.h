#pragma once

// The feature repository of a model, over its Database's journal: one
// branch per proposal ("master" always), no remote (cloud copies are not
// stored).
//
// Two ways to reach it: over an open Database (the core model's
// FeatureRepo), or over a model's files folder ("<dir>/<N>.files/", with or
// without the trailing '/'), which reads <dir>/<N>.sqlite through a pooled
// connection; Commit needs the open Database.

#include <Oriv_Data/DiffStat.h>
#include <Oriv_Git/GitCommitRec.h>
#include <Oriv_Data/GitCommitId.h>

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
    // The id of the head of `ref`: null, "", "head" or "HEAD" the current
    // branch, else a branch's name or a revision id the store knows. False
    // for an unknown ref or an unreadable repository.
    virtual bool LastCommitId(GitCommitId& out, const wchar_t* ref = nullptr) const;
    // Activates a branch (a proposal), reporting what changed in `diff`.
    // The current branch: true, nothing changes. Over a folder only the
    // current branch can be checked out.
    virtual bool Checkout(const std::wstring& branch, DiffStat* diff);
    // Where two refs last met: the newest revision both descend from.
    virtual bool MergeBase(GitCommitId& out, const wchar_t* a, const wchar_t* b) const;
    // Up to `count` revisions of the first-parent line of `revision` (null:
    // the current head), newest first, after skipping `skip`.
    virtual bool ListCommits(std::vector<GitCommitRec>& out, int count, int skip, const wchar_t* revision) const;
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
    virtual fdo::DbHandle connection() const;

    Database* m_db = nullptr;
    std::wstring m_dbPath; // over a folder
    bool m_writable = false;
};

} // namespace kvon
