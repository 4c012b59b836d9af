#pragma once

// The undo journal of one model (internal to Database; other code uses
// Database's journal members). Rows: a SQLite session on the writer
// connection records the changes of the feature class tables; a commit
// stores its changeset as one step, undo applies the inverse. Files: the
// files folder (without the unversioned folder) is compared with a manifest
// of the last committed state; contents live content-addressed in kvon_blob.
//
// Tables (created with the model): kvon_undo(step, text, undo_type,
// changeset, state 0 done / 1 undone, commit_id), kvon_undo_file(step, path,
// before_sha1, after_sha1), kvon_blob(sha1, data), kvon_manifest(path, sha1,
// size, mtime). Every member runs under the database's store lock.

#include <Oriv_FeatureStore/Connection.h>
#include <Oriv_FeatureStore/TableDef.h>

#include <functional>
#include <memory>
#include <string>

namespace kvon {

struct DiffStat;

class ChangeJournal {
public:
    using TableLookup = std::function<std::shared_ptr<const fdo::TableDef>(const std::wstring&)>;

    // SQL that creates the journal tables in a new model.
    static const char* CreateTablesSql();
    // The id of the current state as stored (last done step, else the
    // baseline); false when the tables cannot be read.
    static bool ReadLastCommitId(const fdo::Database& connection, std::string& hex);
    // Records the files of the files folder as the committed state (new model).
    static bool WriteBaselineManifest(const fdo::Database& connection, const std::wstring& filesPath);
    // 40 random hex digits.
    static std::string NewBaselineId();

    ChangeJournal(fdo::Database& writer, std::wstring filesPath, TableLookup lookup);
    ~ChangeJournal();
    ChangeJournal(const ChangeJournal&) = delete;
    ChangeJournal& operator=(const ChangeJournal&) = delete;

    bool isValid() const; // the session could be attached

    bool commit(const std::string& text, int undoType);
    bool undo(DiffStat& diff);
    bool redo(DiffStat& diff);
    std::string undoMessage() const;
    std::string redoMessage() const;
    bool canUndo() const;
    bool canRedo() const;
    bool hasPendingChanges() const;
    bool flush();
    bool lastCommitId(std::string& hex) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace kvon
