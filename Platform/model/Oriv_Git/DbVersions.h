#pragma once

// The version store of a model opened over a connection and its files
// folder (used while upgrading, before a Database object is at hand).
// Reads the journal tables through the connection.

#include <Oriv_Git/GitRepoUndo.h>

#include <Oriv_FeatureStore/DbHandle.h>

namespace kvon {

class DbVersions : public GitRepoUndo {
public:
    // `writable`: the store may be changed through this object (no operation
    // here changes it yet).
    DbVersions(fdo::DbHandle connection, const std::wstring& filesPath, bool writable);
    ~DbVersions() override;

    bool isValid() const; // a model database connection
    const std::wstring& filesPath() const { return m_filesPath; }

    bool LastCommitId(GitCommitId& out, const wchar_t* ref = nullptr) const override;
    bool Checkout(const std::wstring& branch, DiffStat* diff) override;
    bool ListBranches(std::vector<std::wstring>& out, std::wstring& current) const override;

private:
    fdo::DbHandle m_connection;
    std::wstring m_filesPath;
    bool m_writable = false;
};

} // namespace kvon
