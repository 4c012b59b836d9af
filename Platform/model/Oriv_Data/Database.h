#pragma once

// One open model database: <folder>/<N>.sqlite beside its files folder
// <folder>/<N>.files/. Holds the class catalogue, the model's meta values,
// one writer connection guarded by the store lock, and the undo journal.
//
// Threads: every member may be called from any thread unless said. Reads go
// through per-thread pooled connections (WAL), writes through the writer
// connection under the store lock (a recursive mutex), so a commit may run on
// a pool thread while the main thread reads.
//
// Opening and creating (the core model calls these):
//   auto db = Database::Open(L"/m/City.sqlite", &error);      // existing model (see OpenMode)
//   auto db = Database::Create(L"/m/City.sqlite", L"EPSG:32633", &error); // new, empty
// Both return null with `error` set on failure. The Database owns its
// connections and is closed by destroying it; callers elsewhere hold plain
// pointers and never own it.

#include <Oriv_Data/ClassTypes.h>

#include <Oriv_FeatureStore/ColumnDef.h>
#include <Oriv_FeatureStore/DatabaseDef.h>
#include <Oriv_FeatureStore/DbHandle.h>

#include <QString>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace kvon {

class SRSCoordSys;
class MetricFrame;
class ModelSettings;
class ToolTipProcessor;
class SchemaInfo;
struct DiffStat;
struct GitCommitId;
class IDiffReadCallback;
class ProposalStore;

class Database {
public:
    enum class OpenMode {
        Edit,     // a model of the current version, for editing
        Upgrade,  // as Edit, and a model of an older version: only for the
                  // upgrade and the roads that lead to it (a copy to upgrade)
        ReadOnly, // any version this build reads, never written
    };
    // Opens an existing model. Every check runs on a connection that cannot
    // write, so a refused model is left exactly as it was. Refuses a model
    // that ValidateModel does not accept (unreadable, unknown or newer
    // version, damaged files folder; an unusable coordinate system still
    // opens: the open path decides), and, unless `mode` is ReadOnly, a
    // damaged database (SQLite's quick check, the store's and the journal's
    // tables and columns), an older version unless `mode` is Upgrade, and a
    // model whose folder or files folder cannot be written. A database file
    // that cannot be written opens read-only (IsReadOnly) for Edit and is
    // refused for Upgrade.
    static std::unique_ptr<Database> Open(const std::wstring& dbPath, QString* error,
                                          OpenMode mode = OpenMode::Edit);
    // Creates a new model at dbPath (which must not exist): the database with
    // its meta values and empty catalogue, the files folder, its unversioned
    // folder and ModelSettings.json. `coordinateSystemCode` is kept as given
    // (SRSCoordSys::Create reads it).
    static std::unique_ptr<Database> Create(const std::wstring& dbPath,
                                            const std::wstring& coordinateSystemCode, QString* error);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // ---- Class catalogue ----
    ClassType GetClassType(const std::wstring& className) const; // -1 unknown
    ClassType GetClassType(ClassID id) const;                    // -1 unknown
    ClassID GetClassID(const std::wstring& className) const;     // -1 unknown
    std::vector<ClassID> GetClassIDs(ClassType type) const;      // database order
    std::vector<ClassID> GetAllClassIDs() const;                 // database order
    std::wstring GetDBClassName(ClassID id) const;               // empty unknown
    bool HasTable(const std::wstring& className) const;
    int TableCount() const;
    // The definition of a class's table (null unknown).
    std::shared_ptr<const fdo::TableDef> GetTableDef(ClassID id) const;

    // Adds a feature class: a table with the columns ID (int64, never
    // reused), Guid (string), Geometry (BLOB), MinX, MinY, MaxX, MaxY
    // (double, the 2-D extent) followed by `columns`. Returns its ClassID, or
    // -1 (with `error`) when the name is taken or invalid. Not an undo step.
    // Call it while no other thread uses Schema() (model creation, upgrades).
    ClassID AddClass(const std::wstring& className, ClassType type,
                     const std::vector<fdo::ColumnDef>& columns, QString* error = nullptr);

    // Stores the display name of a class (column empty) or of one of its
    // own columns (not the base columns); empty text removes it. Not undoable.
    bool SetDisplayName(const std::wstring& className, const std::wstring& column,
                        const std::wstring& displayName);
    const SchemaInfo* GetSchemaInfo() const; // display names, child relationships
    // The relationship bits of a child class: what a change of the child
    // means for the features of its parent type. The Parent* bits make the
    // parent's features generate again where the child changed (proposals
    // widen by 0x207 for intersections, 0x8 for roads); the Child* bits
    // say how the child depends on its parent.
    enum ChildRelationshipFlag : uint32_t {
        ParentFittedToChild = 0x1,       // the parent's outline is fitted to the child (an intersection's legs)
        ParentElevationFromChild = 0x2,  // the parent takes its elevations from the child
        ParentJoinsChild = 0x4,          // the parent joins the child's ends (an intersection its roads)
        ParentGeneratedFromChild = 0x8,  // the parent's features are made from the child's rows
        ChildPlacedOnParent = 0x10,      // the child stands on or along the parent
        ChildClippedByParent = 0x20,     // the child is cut where the parent runs
        ChildRemovedWithParent = 0x40,   // the child goes when its parent goes
        ChildElevationFromParent = 0x80, // the child takes its elevation from the parent
        ChildListedUnderParent = 0x100,  // the model explorer lists the child under its parent
        ParentSurfaceFromChild = 0x200,  // the parent's surface takes the child's materials
    };
    // Declares `childClass` a child of the classes of `parentType`, with the
    // data model's relationship flag bits; declaring it again replaces the
    // bits. Not undoable; false for an unknown class or a read-only model.
    bool AddChildRelationship(ClassType parentType, const std::wstring& childClass, uint32_t flags);

    // ---- Model values ----
    // The system the model's features are read and written in: the stored
    // one, or for a model stored in a geographic system its metric frame
    // (GetMetricFrame). May be null.
    std::shared_ptr<SRSCoordSys> GetCoordinateSystem() const;
    // The system the file keeps its coordinates in; may be null.
    std::shared_ptr<SRSCoordSys> GetStoredCoordinateSystem() const;
    // Null unless the stored system is geographic: then feature rows, their
    // extents, spatial filters and the boundary are converted between it and
    // this frame as DatabaseTable and ModelBoundary read and write them.
    const MetricFrame* GetMetricFrame() const;
    // Keeps the frame's origin with the model, so that a later change of its
    // boundary does not move the frame (coordinates kept in JSON values stay
    // where they were). For a new model; not an undo step. True without a frame.
    bool KeepMetricFrameOrigin();
    std::wstring GetCoordinateSystemCode() const; // of the stored system
    // A text SRSCoordSys::Create makes GetCoordinateSystem from: the stored
    // code, or the metric frame's definition. For coordinates read from rows.
    std::wstring GetWorkingCoordinateSystemCode() const;
    bool IsTessalyMode() const;
    std::wstring FileName() const;  // absolute path of N.sqlite
    std::wstring FilesPath() const; // N.files/ with trailing "/"
    std::wstring UnverPath() const; // FilesPath() + the unversioned folder name, trailing "/"
    DbVersion GetVersion() const;
    const fdo::DatabaseDef& Schema() const; // see AddClass
    // Core-model values kept with the model (not undoable). Empty: not set.
    std::wstring GetMetaValue(const std::string& key) const;
    bool HasMetaValue(const std::string& key) const;
    bool SetMetaValue(const std::string& key, const std::wstring& value);
    bool RemoveMetaValue(const std::string& key);

    // ---- Connections ----
    // A connection for the calling thread (its own, from the pool), for
    // reading. Writes through it bypass the undo journal (and make undo of
    // the rows they touch refuse): write through DatabaseTable instead.
    fdo::DbHandle GetPooledConnection() const;
    // Closes idle pooled connections of that file (null: of all files).
    static void CloseAllFreeConnections(const wchar_t* path);
    // Closes the idle pooled connections of this model's file, and with
    // them their page caches; the next reader opens its own again.
    void CloseIdleReaders() const;
    // The store lock: serialises writes, commits, undo and redo.
    std::recursive_mutex& StoreLock() const;
    // The writer connection; only while holding StoreLock().
    fdo::Database& WriterConnection() const;

    // ---- Files folder ----
    ModelSettings* GetModelSettings() const; // ModelSettings.json of the files folder
    // Reads ModelSettings.json again; true when its content changed.
    bool ReloadModelSettings();
    ToolTipProcessor* GetToolTipProcessor() const;

    int64_t Id() const; // process-unique, never 0
    // Nothing can be written: meta values, classes, rows, commits, undo and
    // redo all fail (see Open).
    bool IsReadOnly() const;

    // ---- The journal (used by api::CoreModel; any thread, under the store lock) ----
    // Edits that a process left outside a step (it was killed, or the store
    // was destroyed without a commit) come back at the next read-write Open
    // as the step "Recovered changes" (see ChangeJournal.h); a change too
    // large for that step, or whose step cannot be written, stays as it is
    // without a step and with no undo history before it.
    // The models (database paths) whose open since the last call kept such
    // a change, and forgets them: the open tells the user once.
    static std::vector<std::wstring> TakeChangesKeptWithoutUndo();
    // Closes the changes made since the last step (rows of the feature
    // classes and files of the files folder outside the unversioned folder)
    // into one undo step named `utf8Text`. Nothing pending: true, no step.
    // A new step drops the redo steps. A read-only model: false.
    bool CommitChanges(const std::string& utf8Text, int undoType);
    // Takes back the last step (rows and files) and describes it in `diff`.
    // Pending changes are first closed into an unnamed step, so undo takes
    // back exactly the user's last edit. False: nothing to undo, or failure
    // (nothing changed).
    bool UndoCommit(DiffStat& diff);
    bool RedoCommit(DiffStat& diff);
    std::string UndoMessage() const; // empty: none
    std::string RedoMessage() const;
    bool CanUndo() const;
    bool CanRedo() const;
    bool HasPendingChanges() const;
    // Forgets the undo history (pending changes become the new baseline).
    // False: the model is defective (integrity check failed or SQLite error).
    bool FlushUndoStack();
    // Identity of the current state (40 hex digits): changes with every
    // commit, undo and redo, and is the same after reopening.
    bool LastCommitId(GitCommitId& out) const;
    // Call after creating a table the journal records besides the classes
    // (kvon_datasource), so that its edits survive a crash like the others.
    bool WatchJournalTables();

    // ---- Proposals (named lines of the journal's states; ProposalStore.h) ----
    // Names are checked (ProposalStore::ValidName); each operation first
    // closes pending changes into a step, and a failure changes nothing.
    std::vector<std::wstring> ListProposals(std::wstring* active) const; // creation order, "master" first
    std::wstring ActiveProposal() const;
    bool CreateProposal(const std::wstring& name); // from the active one; becomes active
    bool SwitchToProposal(const std::wstring& name, DiffStat& diff);
    // Conflicts (rows or files changed on both sides) are reported and
    // nothing is merged.
    bool MergeProposal(const std::wstring& from, DiffStat& diff, IDiffReadCallback* conflicts);
    bool DeleteProposal(const std::wstring& name); // not "master" nor the active one
    // Every change between two revisions ("head", a proposal or an id).
    bool DiffRevisions(const std::wstring& from, const std::wstring& to, IDiffReadCallback& reader);
    bool ResolveRevision(const std::wstring& ref, GitCommitId& out) const;
    bool MergeBase(const std::wstring& a, const std::wstring& b, GitCommitId& out) const;
    bool RevisionInfo(const GitCommitId& id, int64_t& time, std::string& text) const;

private:
    void loadCoordinateSystems() const;
    ProposalStore proposalStore() const;
    struct Impl;
    explicit Database(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
    friend class ChangeJournal;
};

} // namespace kvon
