#pragma once

// One data source of a model: what was (or is to be) imported from where
// into which feature class, and how its features are layered on the
// ground. The records live in the model database (table kvon_datasource);
// their changes are part of the model's undo history. The features a data
// source imported carry its guid in their DataSourceID column.
//
// A record is a value read from the model (CoreModel::getDataImportConfigs,
// getDataImportConfig) or made for it; edits stay in the object until
// `save`. It holds its model weakly: once the model is gone, it reads and
// stores nothing. One thread at a time per record.

#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Platform/Math/Vec.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QJsonObject;
class QString;
class QStringList;

namespace fdo {
class Database;
class Statement;
}

namespace kvon {

class CityObject;
class Database;
class GeometryBuffer;
class ITopologyUpdater;
class SRSCoordSys;

namespace api {

class CoreModel;
class SelectionSet;
class ServerWorker;

class DataImportConfig {
public:
    // A new record of `model`, not stored yet (id 0, no guid).
    explicit DataImportConfig(CoreModel* model);
    virtual ~DataImportConfig();
    DataImportConfig(const DataImportConfig&) = default;
    DataImportConfig& operator=(const DataImportConfig&) = default;

    std::wstring name;
    std::wstring description;
    std::wstring connectionString; // the source: a file path or a connection text
    std::wstring targetClassName;  // the feature class it imports into; empty: not chosen
    int64_t renderPriority = 0;    // inside its surface layer group, higher on top; 0: not set
    bool visible = true;           // its features are shown
    // What its features show when pointed at: a link and a tooltip (HTML
    // with attribute placeholders), the latter within `proximity` metres
    // for points of interest. Stored with the record.
    std::wstring link;
    std::wstring toolTip;
    double proximity = 0.0;

    const wchar_t* providerId = nullptr; // compared by identity with the kinds' PROVIDER_GUID
    std::wstring sourcePath;             // the file of a raster or a point cloud
    // How the source is to be placed, chosen before the import; stored with
    // the record of a source that takes a placement. Rotations in degrees.
    std::wstring coordinateSystem;       // of `position`: the model database's system
    unsigned anchorType = 0;
    Vec3d position;
    double translationX = 0.0;
    double translationY = 0.0;
    double verticalOffset = 0.0;
    double rotationX = 0.0;
    double rotationY = 0.0;
    double rotationZ = 0.0;
    double scaleX = 1.0;
    double scaleY = 1.0;
    double scaleZ = 1.0;
    bool placed = false;                     // a placement was chosen
    // Of the source data; may be null. Stored with the record.
    std::shared_ptr<SRSCoordSys> srcCS;
    // What of the placement above the source takes: 0x2 position X and Y,
    // 0x4 position Z, 0x8 anchor, 0x10/0x20 offset XY/Z, 0x40/0x80 scale
    // XY/Z, 0x100/0x200 rotation XY/Z. Placed sources take all of it.
    virtual int getGeoLocationCapabilities() const { return 0x3FE; }
    // The source's extent in its own units; empty when not known.
    virtual BBox<3, double> extent() const { return m_extent; }
    void setExtent(const BBox<3, double>& extent) { m_extent = extent; }

    // The stored record's id; 0 until the first save.
    int64_t id() const { return m_id; }
    // Names the data source in its features' DataSourceID column; made by
    // the first save when empty.
    const std::wstring& guid() const { return m_guid; }
    void setGuid(const std::wstring& guid) { m_guid = guid; }
    // True once its features were imported into the model.
    bool hasBeenImported() const { return m_imported; }
    void setHasBeenImported(bool imported) { m_imported = imported; }
    // When its features were last imported: ISO 8601 in UTC; null before the
    // first import. Stored with the record.
    const wchar_t* getDateOfImport() const { return m_dateOfImport.empty() ? nullptr : m_dateOfImport.c_str(); }

    // The files the source reads, from a "File=<path>[;DataStore=...]"
    // connection; none for other sources.
    std::vector<std::wstring> sourceFiles() const;
    // The same files, one call each, in order.
    void getSourceFiles(const std::function<void(const wchar_t*)>& sink) const;
    bool isFileBased() const { return !sourceFiles().empty(); }
    // The file of a "File=<path>" source that names no data store (a file
    // read whole, as a point cloud or a 3-D model); empty for any other.
    std::wstring wholeSourceFile() const;
    // Points the source at moved files: as many paths, in the same order;
    // false, nothing changed, for another count.
    virtual bool setSourceFiles(const std::vector<std::wstring>& paths);
    // False when a source file is missing.
    bool sourceAvailable() const;
    // Reads what the configuration dialog offers and a stored record does
    // not keep (a feature source's fields); before the dialog opens. A
    // server is read on `worker` (ServerWorker::run); cancelled, the source
    // is left as it was.
    virtual void initializeForUI(ServerWorker* worker = nullptr);
    // Ready to import: a target class is chosen.
    virtual bool isComplete() const { return !targetClassName.empty(); }
    // Each feature class of the model the source may import into: those
    // that keep their features' data source (image and point-cloud classes
    // left out). False from the sink stops.
    virtual void potentialTargetClasses(const std::function<bool(const wchar_t*)>& sink) const;
    // The kind of source, untranslated (context "DataImportConfig").
    std::string sourceTypeName() const;
    // After the user chose another target class (already in
    // targetClassName): the record takes that class's defaults, dropping
    // what it held for the old class that the new one has no place for. The
    // base kind holds nothing of a class.
    virtual void setupClassTypeDefaults() {}

    // The model's database; null when the model is closed or gone.
    Database* database() const;
    // The 2-D extent of the features it imported; empty when none.
    BBox2d queryExtent() const;

    // Writes the record into the model database (a new one gets its id and
    // guid). With `notify`, then raises the model's dataSourceChanged.
    // False when nothing was stored: no model, or the stored record is gone.
    bool save(bool notify);

    // Imports the source's features into the target class in one
    // transaction (a refresh replaces those imported before): `extent`
    // grows by the touched features, the counters give the features added,
    // updated and removed. False, with the reason in failedReason(), when
    // nothing changed. A record of this base kind has nothing to import.
    virtual bool import(BBox2d& extent, uint64_t& added, uint64_t& updated, uint64_t& removed,
                        bool keepExisting, bool silent);
    // Deletes the features it imported (the record stays, not imported);
    // `remove` deletes the record too. `extent` grows by the deleted
    // features, `removed` counts them. False when the model cannot be
    // written; nothing changed then.
    virtual bool removeFeatures(BBox2d& extent, uint64_t& removed, bool silent);
    virtual bool remove(BBox2d& extent, uint64_t& removed, bool silent);

    // Why the last import failed; empty after one that succeeded.
    const std::wstring& failedReason() const { return m_failedReason; }
    // The last import met coordinates outside the source's coordinate
    // system (a longitude beyond 180 degrees): the data is likely in another
    // system than the one given. They were imported as they are.
    bool hasInvalidPoints() const { return m_invalidPoints; }

    // Sources whose data a translation job makes (no job kind is known
    // to this library: every source is read directly, so all are false and
    // the job id is empty).
    virtual bool isCloudTranslationDataSource() const { return false; }
    virtual bool isCloudTranslationDone() const { return false; }
    virtual bool isCloudTranslationInProgress() const { return false; }
    virtual bool isCloudTranslationFailed() const { return false; }
    virtual bool isCloudTranslationDownloadFailed() const { return false; }
    virtual std::wstring getJobId() const { return {}; }

    // The road topology engine of a run of imports and removals: an import
    // into a road class hands it the roads it added; the runner rebuilds
    // the topology once at its end. Null: the roads are left as imported.
    void setTopologyUpdater(std::shared_ptr<ITopologyUpdater> updater) { m_topologyUpdater = std::move(updater); }

    // Adds the features it imported to `selection`.
    virtual void addFeaturesTo(SelectionSet& selection) const;

    // Sources on a server that asks for a login: true when the password is
    // not known in this process; `userName` gets the user the source names.
    virtual bool needsConnectionCredentials(std::wstring& userName) const;
    // Tries the credentials on the source; accepted, the source keeps the
    // user (stored with the next save) and the password for this process
    // only. False, with the reason in `why` when given, when refused. The
    // server is tried on `worker`; cancelled (worker->cancelled()), false
    // and the source is left as it was.
    virtual bool setConnectionCredentials(const std::wstring& userName, const std::wstring& password,
                                          std::wstring* why = nullptr, ServerWorker* worker = nullptr);

    // Record tables made before the mapping was kept have no column for it:
    // such a model reads empty mappings until the column is added. The
    // check only reads; the step adds the column to a closed model file
    // (the undo journal's triggers and session must see the table whole).
    static bool RecordTableNeedsUpgrade(const std::wstring& dbPath);
    static bool UpgradeRecordTable(const std::wstring& dbPath, QString* error);

protected:
    // Creates the record table when the model has none yet. Outside any
    // transaction that may roll back: the journal's watch of the table must
    // not be rolled back with it. Under the store lock.
    static bool ensureRecordTable(Database& db);
    // Starts an import: clears the failure and gives the model's database,
    // or null, with the reason set, when it is gone or cannot be written.
    Database* databaseToImportInto();
    // The model it belongs to; null when gone.
    CoreModel* coreModel() const;
    const std::shared_ptr<ITopologyUpdater>& topologyUpdater() const { return m_topologyUpdater; }
    // Records and logs why the import failed; returns false.
    bool importFailed(const std::wstring& reason);
    void setHasInvalidPoints(bool invalid) { m_invalidPoints = invalid; }
    // The kind's part of the stored mapping (the base kind: srcCS). Keys a
    // kind does not know stay as they were stored.
    virtual void writeMapping(QJsonObject& mapping) const;
    virtual void readMapping(const QJsonObject& mapping);
    // Sources drawn from a copy of their file (rasters, point clouds):
    // whether a class can name such a copy (Uri and DataSourceID columns).
    // With no target chosen, the first class of `type` that can becomes the
    // target; false when there is none or the chosen one cannot.
    bool chooseFileRowTarget(const Database& db, int type);
    // What such sources offer as their target: the classes of `type` that
    // can name a copy.
    void fileRowTargetClasses(int type, const std::function<bool(const wchar_t*)>& sink) const;
    // Copies `files` (the source, then its side files) into `folder` of the
    // files folder, under a name no file there has, and adds (a refresh:
    // replaces) the one row of the target class that names the copy, with
    // `box` (model coordinates) as its extent, in one transaction. A failure
    // removes the copies; once a refresh holds, the files `filesOf` lists
    // for the replaced copy go. `fillRow` sets the row's own columns (an
    // overlay's footprint, a model's placement).
    bool importFileRow(Database& db, const QStringList& files, const QString& folder, const BBox2d& box,
                       BBox2d& extent, uint64_t& added, uint64_t& removed, bool keepExisting,
                       const std::function<QStringList(const QString&)>& filesOf,
                       const std::function<void(CityObject&)>& fillRow = {});
    // What an import changes in the record before its save: taken before,
    // put back after a rolled-back save.
    struct StoredState {
        int64_t id = 0;
        std::wstring guid;
        bool imported = false;
        std::wstring dateOfImport;
    };
    StoredState storedState() const { return {m_id, m_guid, m_imported, m_dateOfImport}; }
    void restoreStoredState(const StoredState& state)
    {
        m_id = state.id;
        m_guid = state.guid;
        m_imported = state.imported;
        m_dateOfImport = state.dateOfImport;
    }
    // Marks it imported now (its date of import set); saved with the record.
    void markImported();

private:
    friend class CoreModel;
    bool removeInTransaction(BBox2d& extent, uint64_t& removed, bool silent, bool record);
    // Takes the fields of the current row of a kvon_datasource query.
    void readRow(const fdo::Statement& row);
    // Gives the stored mapping to the record's kind (after readRow).
    void applyStoredMapping();
    static bool hasMappingColumn(const fdo::Database& connection);

    std::weak_ptr<CoreModel*> m_model;
    BBox<3, double> m_extent;
    int64_t m_id = 0;
    std::wstring m_guid;
    bool m_imported = false;
    std::wstring m_dateOfImport;
    std::wstring m_storedMapping; // JSON, as read or last saved
    std::wstring m_failedReason;
    bool m_invalidPoints = false;
    std::shared_ptr<ITopologyUpdater> m_topologyUpdater;
};

} // namespace api
} // namespace kvon
