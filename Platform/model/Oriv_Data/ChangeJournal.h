#pragma once

// The undo journal of one model (internal to Database; other code uses
// Database's journal members). Rows: a SQLite session on the writer
// connection records the changes of the feature class tables; a commit
// stores its changeset as one step, undo applies the inverse. Files: the
// files folder (without the unversioned folder, but for its Theming/,
// ModelExplorer/, Bookmarks/, Stack/ and Stories/ folders) is compared with a manifest of the last committed
// state; contents live content-addressed in kvon_blob. Model values
// (kvon_meta, but for the keys the journal, the proposals and the schema keep
// for themselves) are compared with their values at the last step. Proposals
// carry the versioned files only, and no model values.
//
// Tables (created with the model): kvon_undo(step, text, undo_type,
// changeset, state 0 done / 1 undone, commit_id), kvon_undo_file(step, path,
// before_sha1, after_sha1), kvon_blob(sha1, data), kvon_manifest(path, sha1,
// size, mtime), kvon_undo_meta(step, key, before_set, before_value, after_set,
// after_value; made at the first read-write open). Every member runs under the database's store lock.
//
// Crash record: the session lives in memory, but every row write is on disk
// at once. So TEMP triggers on the writer connection store, in the same
// transaction as the write, the row's image from before its first change
// since the last step in kvon_pending(tbl, id, existed, before); rows whose
// key is above the table's AUTOINCREMENT sequence value at the last step
// (kvon_pending_seq(tbl, seq)) are new and need no record. Both tables are
// created on the first read-write open. Steps, undo, redo and flush reset
// them. Opening a model that has recorded or new rows, or whose files
// folder differs from the manifest, puts the rows back as they were, writes
// the current ones again under a new session and commits that as the step
// "Recovered changes". A change of more rows than that copy takes
// (kRecoverStepRows, or row images of more than kRecoverStepBytes), or one
// whose step cannot be written, is kept as it is without a step: the model
// as it stands becomes the base state, the undo history is forgotten and
// TakeKeptWithoutStep names the model, so that the open tells the user.

#include <Oriv_FeatureStore/Connection.h>
#include <Oriv_FeatureStore/TableDef.h>

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kvon {

struct DiffStat;

class ChangeJournal {
public:
    using TableLookup = std::function<std::shared_ptr<const fdo::TableDef>(const std::wstring&)>;

    // SQL that creates the journal tables in a new model.
    static const char* CreateTablesSql();
    // A changeset read from the model file is outside input: checked against
    // its buffer record by record before SQLite's changegroup or invert reads
    // it (3.40 reads a truncated record past its end). Empty is sound.
    static bool ChangesetIsSound(const QByteArray& cs);
    // The id of the current state as stored (last done step, else the
    // baseline); false when the tables cannot be read.
    static bool ReadLastCommitId(const fdo::Database& connection, std::string& hex);
    // Records the files of the files folder as the committed state (new model).
    static bool WriteBaselineManifest(const fdo::Database& connection, const std::wstring& filesPath);
    // 40 random hex digits.
    static std::string NewBaselineId();
    // The rows the connection has changed (total_changes()) and the file's
    // version as other connections change it (PRAGMA data_version); false
    // when either cannot be read.
    static bool FileState(const fdo::Database& connection, int64_t& changes, int64_t& dataVersion);

    ChangeJournal(fdo::Database& writer, std::wstring filesPath, TableLookup lookup);
    ~ChangeJournal();
    ChangeJournal(const ChangeJournal&) = delete;
    ChangeJournal& operator=(const ChangeJournal&) = delete;

    // The most rows, and bytes of row images, that recovery copies into the
    // step "Recovered changes".
    static constexpr int64_t kRecoverStepRows = 50000;
    static constexpr int64_t kRecoverStepBytes = int64_t(256) << 20;
    // The models (database paths) whose recovery kept a change without a
    // step since the last call, and forgets them: what an open reports once.
    static std::vector<std::wstring> TakeKeptWithoutStep();

    // Opening recovers what a crash left outside the journal (see above).
    bool isValid() const; // the session could be attached (and recovery ran)
    std::string lastError() const; // why not valid

    // Puts the crash record's triggers on the tables it records that have
    // none yet (classes, the data-source table). Call after creating one.
    bool watchTables();

    bool commit(const std::string& text, int undoType);
    bool undo(DiffStat& diff);
    bool redo(DiffStat& diff);
    std::string undoMessage() const;
    std::string redoMessage() const;
    bool canUndo() const;
    bool canRedo() const;
    bool hasPendingChanges() const;
    // Checks the file with SQLite's integrity check, then forgets the steps.
    // A check that passed with no change to the file since (by this
    // connection or any other) stands, so the flush that opening a document
    // runs relies on the quick check of Database::Open.
    bool flush();
    // The file passed a check when this connection stood where it stands now.
    void fileCheckedNow();
    bool lastCommitId(std::string& hex) const;

    // For the proposals (ProposalStore). A row the changeset cannot be
    // applied to as it stands: table, SQLite operation, the changeset's old
    // and new values (empty Value: not in it).
    using ConflictFn = std::function<void(const std::string& table, int op, const std::vector<fdo::Value>& oldValues,
                                          const std::vector<fdo::Value>& newValues)>;
    // Moves the model to another state in one transaction: applies `cs`,
    // writes `files` (path -> sha1, empty removes), runs `bookkeeping`,
    // forgets the undo history and makes `baseline` the current id. Any
    // conflict (each reported to `onConflict` when set) changes nothing.
    // Files are put back when it fails; a kill in between is finished at
    // the next open. Fills `diff` (rows and files) when it succeeds.
    bool moveTo(const QByteArray& cs, const std::map<QString, QString>& files, const std::string& baseline,
                const std::function<bool()>& bookkeeping, const ConflictFn& onConflict, DiffStat* diff);
    // Runs `read` with `cs` applied inside a savepoint that is rolled back.
    bool peek(const QByteArray& cs, const std::function<void()>& read);
    fdo::Database& writer() const;

private:
    bool recover();
    // The pending rows as the step "Recovered changes"; false when it was
    // not made (nothing written). `damaged`: the record cannot be read, and
    // the open must refuse the model.
    bool recoverAsStep(size_t files, bool& damaged);

    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace kvon
