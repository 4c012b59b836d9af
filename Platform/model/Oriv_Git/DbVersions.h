#pragma once

// The version store of a model: over its open Database (the core model's
// FeatureRepo: every operation, differences included), or over a connection
// and its files folder (used while upgrading, before a Database object is at
// hand: reads only, through the connection).

#include <Oriv_Git/FeatureDiffCollectors.h>
#include <Oriv_Git/GitRepoUndo.h>

#include <Oriv_FeatureStore/DbHandle.h>

#include <memory>

namespace kvon {

class DbVersions : public GitRepoUndo {
public:
    explicit DbVersions(Database* db);
    // `writable`: the store may be changed through this object (no operation
    // over a connection changes it yet).
    DbVersions(fdo::DbHandle connection, const std::wstring& filesPath, bool writable);
    ~DbVersions() override;

    bool isValid() const; // a model database (connection)
    const std::wstring& filesPath() const { return m_filesPath; }

    bool LastCommitId(GitCommitId& out, const wchar_t* ref = nullptr) const override;
    bool Checkout(const std::wstring& branch, DiffStat* diff) override;
    bool ListBranches(std::vector<std::wstring>& out, std::wstring& current) const override;

    // Reports every change from one revision to another ("head", "HEAD", a
    // branch or an id) to `reader`, ending with its EndDiff. `text` is not
    // used. Needs the Database.
    virtual bool Diff(const std::wstring& from, const std::wstring& to, const std::wstring& text,
                      IDiffReadCallback* reader);
    // The table definitions of the model's classes (null over a connection).
    SchemaInfoCallback* GetSchemaInfoCallback() const { return m_schema.get(); }

protected:
    fdo::DbHandle connection() const override;

private:
    fdo::DbHandle m_connection;
    std::wstring m_filesPath;
    std::unique_ptr<SchemaInfoCallback> m_schema;
};

} // namespace kvon
