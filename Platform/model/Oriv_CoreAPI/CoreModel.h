#pragma once

// One open model database as the model core sees it: the database with its
// undo journal, the model's folders, and the per-model values that live in
// the database's meta table (description, sky, defaults, user coordinate
// system, identity). The application derives its model class from it; the
// core-model manager makes models through its createCoreModel hook and opens
// them with `open`.
//
// Reads and CommitChanges may be called from any thread (the database
// serialises writers); open, undo, redo and flush run on the main thread in
// practice. The notifications may be raised on any thread.

#include <Oriv_CoreAPI/UndoType.h>
#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Platform/Math/Vec.h>

#include <signals.h>

#include <QDateTime>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

class QLockFile;

namespace kvon {

class Database;
class DatabaseUpgradeJournal;
class GeometryBuffer;
class GitRepo;
class IDiffReadCallback;
class IPrimitiveScheduler;
class ITileCacheStorage;
class ITileMeshSource;
class SRSCoordSys;
class ToolTipProcessor;
struct DiffStat;
struct SamplePointData;

namespace api {

class CoreModelManager;
class DataImportConfig;

// What a model list shows of a model that is not open.
struct CityInfo {
    std::wstring name;        // the database file's base name
    std::wstring description; // empty when none
    std::wstring userCS;      // the user coordinate system's definition; empty when none
};

// What is known of a model's files without opening it.
class CachedModelInformation {
public:
    CachedModelInformation() = default;
    explicit CachedModelInformation(uint64_t sizeOnDisk) : m_sizeOnDisk(sizeOnDisk) {}
    // Bytes of the database, SQLite's side files and the files folder.
    uint64_t getSizeOnDisk() const { return m_sizeOnDisk; }

private:
    uint64_t m_sizeOnDisk = 0;
};

// Kinds of design standards a model names.
enum DesignStandardsType : int { DesignStandards_Road = 0 };

// How the sky of a model is drawn: 0 no sky, 1 a sky texture, 2 a cube-map
// sky texture, 3 the dynamic sky.
enum SkyType : int { SkyType_None = 0, SkyType_Texture = 1, SkyType_CubeMap = 2, SkyType_Dynamic = 3 };

class CoreModel {
public:
    CoreModel();
    virtual ~CoreModel();
    CoreModel(const CoreModel&) = delete;
    CoreModel& operator=(const CoreModel&) = delete;

    // Opens the model database at `dbPath` (N.sqlite beside N.files/). The
    // three texts are reserved for the remote identity of cloud models and
    // are not used for local models. False when the database cannot be
    // opened; the model stays closed then. A model opens once.
    virtual bool open(const std::wstring& dbPath, const std::wstring& a, const std::wstring& b,
                      DatabaseUpgradeJournal& journal, const std::wstring& c);
    bool isOpen() const;

    // The open database; null while closed. Owned by the model.
    Database* Db() const;
    // The database file cannot be written, so the model opened read-only:
    // nothing can be committed (see Database::IsReadOnly). False while closed.
    bool IsReadOnly() const;

    // Closes the pending changes into one undo step named by `utf8Text`.
    // Raises nothing itself. Any thread.
    virtual bool CommitChanges(const char* utf8Text, UndoType type);
    // Take back / repeat one step and describe what changed in `diff`.
    // False when there is nothing to undo / redo or the step cannot be
    // applied.
    bool UndoCommit(DiffStat& diff);
    bool RedoCommit(DiffStat& diff);
    // The names of the steps undo and redo would apply; null when none. The
    // text is owned by the model and stays valid until the next commit,
    // undo, redo or flush.
    const char* UndoMessage() const;
    const char* RedoMessage() const;
    // Forgets the undo history; false when the model is defective.
    bool FlushUndoStack();

    // The version stores of the model (null while closed): one branch per
    // proposal, "master" always (the feature repository is a DbVersions).
    GitRepo* FeatureRepo() const;
    GitRepo* MetaRepo() const;
    // The proposals (Database's proposal members; "master" while closed).
    // Each operation first closes pending changes into a step; a failure
    // changes nothing.
    std::wstring ActiveProposal() const;
    std::vector<std::wstring> ListProposals(std::wstring* active) const;
    bool CreateProposal(const wchar_t* name, bool makeActive);
    bool SwitchToProposal(const wchar_t* name, DiffStat* diff);
    // Conflicting rows (changed on both sides) go to `conflicts` and nothing
    // is merged.
    bool MergeProposal(const wchar_t* from, DiffStat* diff, IDiffReadCallback* conflicts = nullptr);
    bool DeleteProposal(const wchar_t* name);

    bool isTessalyMode() const;
    // The database's tooltip processor; null while closed.
    ToolTipProcessor* getToolTipProcessor() const;
    // Re-reads ModelSettings.json of the files folder; true when the
    // settings changed (the caller refreshes what depends on them).
    bool reloadModelSettings();
    // Runs a long update of the model. The base runs it at once.
    virtual void updateWithProgress(const std::function<void()>& work);
    // Writes the features of the layers inside `extent` to `fileName` in
    // `cs`, moved by `offset`; the format follows the file's extension.
    // False, with the reason in `error`, when nothing was written: the model
    // is closed, or no writer for that format is part of this build.
    bool exportModel(const std::wstring& fileName, const std::vector<int64_t>& layerIds,
                     const GeometryBuffer& extent, const std::shared_ptr<SRSCoordSys>& cs,
                     const Vec3d& offset, bool exportTextures, bool optimizeMesh, bool latestFormat,
                     std::wstring* error = nullptr, std::shared_ptr<const ITileMeshSource> source = nullptr);
    // Refreshes what the model knows of its cloud copy. Local models have
    // none; kept for the publishing calls.
    void updateCloudInfo(bool force);

    // Folders, with forward slashes and one trailing "/"; empty while closed
    // or when the manager has no such folder.
    std::wstring getModelDataFolder() const;        // N.files/
    std::wstring getUnverDataFolder() const;        // N.files/ + the unversioned folder
    std::wstring getResourceDataFolder() const;     // the manager's resource folder
    std::wstring getResourceCacheFolder() const;    // the unversioned folder + "cache/"
    std::wstring getAssetsDataFolder() const;       // the manager's assets folder
    std::wstring getStylesDataFolder() const;       // N.files/styles/
    std::wstring getSkiesDataFolder() const;        // N.files/skies/
    std::wstring getModelLibraryDataFolder() const; // N.files/library/

    // Identity. The name is the database file's base name; the URI is the
    // stored one, for a local model the database path.
    std::wstring getName() const;
    std::wstring getModelUri() const;
    // -1 for a local model.
    int getGroupId() const;
    int getModelId() const;
    // Given when the model is created or copied; empty for a model made
    // before models had one.
    std::wstring getModelGuid() const;
    // The meta value that holds it.
    static constexpr const char* ModelGuidMetaKey = "ModelGuid";
    // The size of the database and its files folder, as last computed.
    int64_t bytesOnDisk() const;
    void updateSizeOnDisk();

    // Per-model values, kept in the database. Texts returned as pointers are
    // owned by the model and stay valid until that value is set again; null
    // means no text.
    const wchar_t* getDescription() const;
    void setDescription(const wchar_t* text);
    const wchar_t* getSkyTextureFileName() const;
    void setSkyTextureFileName(const wchar_t* fileName);
    const wchar_t* getDefaultTerrainStyle() const;
    void setDefaultTerrainStyle(const wchar_t* style);
    std::wstring getDesignStandards(int kind) const;
    void setDesignStandards(int kind, const std::wstring& standards);
    std::wstring getDefaultRainfallID() const;
    void setDefaultRainfallID(const std::wstring& id);
    bool getRightSideDriving() const;
    void setRightSideDriving(bool rightSide);
    bool hasGenerationTime() const;
    QDateTime getGenerationTime() const;            // invalid when none
    void setGenerationTime(const QDateTime& time);
    // The user coordinate system; null when none is set. Setting it raises
    // userCSChanged when it changed.
    std::shared_ptr<SRSCoordSys> getUserCS() const;
    void setUserCS(const std::shared_ptr<SRSCoordSys>& cs);
    // The model boundary in the database's coordinate system; null when the
    // whole model counts (none stored, or the stored one is unreadable).
    std::shared_ptr<GeometryBuffer> getBoundary() const;
    // Null or an empty geometry removes the boundary.
    void setBoundary(const GeometryBuffer* boundary);
    // The 2-D extent of all features, in the database's coordinate system;
    // empty when the model has none. Read once and kept until the model
    // changes (ClassExtents).
    BBox2d getExtent() const;
    SkyType getSkyType() const;
    void setSkyType(SkyType type);
    double getMaxTileSize() const;                  // 0: the generator's default
    void setMaxTileSize(double size);

    // Data sources: the model's import records, in the order they were
    // stored. `sink` gets each record and returns false to stop. Records
    // are fresh copies of what is stored; edit one and `save` it.
    void getDataImportConfigs(const std::function<bool(std::shared_ptr<DataImportConfig>)>& sink) const;
    // The record with that id; null when the model has none.
    std::shared_ptr<DataImportConfig> getDataImportConfig(int64_t id) const;
    // Makes `name` differ from every data source name of the model (any
    // case): taken, it becomes "<name> (2)", "<name> (3)", ... the first
    // that is free.
    void MakeDataSourceNamesUnique(std::wstring& name) const;
    // What rebuilds the terrain library's display primitives of the model.
    // This build makes no display primitives, so there is none: null.
    std::shared_ptr<IPrimitiveScheduler> getPrimitiveScheduler() const;

    // Profiles along lines in plan. A line is two or more points (x and y;
    // z is not read); its profile holds the points of the line and between
    // them, no further apart than the terrain's finest spacing, each with
    // the surface's height as z and its station. Only the terrain (class
    // type 102: elevation grids and rasters) is a surface here; false, and
    // the answer cleared, for another class type, a model without terrain,
    // a closed model or a line that is not one.
    bool computeProfile(ClassType type, const SamplePointData& line, SamplePointData& profile) const;
    // The existing ground under each line, in the lines' order; false, and
    // no profile at all, when any line has none.
    bool computeEGProfiles(const std::vector<std::shared_ptr<SamplePointData>>& lines,
                           std::vector<std::shared_ptr<SamplePointData>>& profiles) const;
    // The proposed ground (the terrain with its gradings) under each line,
    // every 0.5 m and at both ends of each segment; where a cut-out takes
    // the terrain (a road's own footprint) the profile has a gap. The class
    // list names features that are no ground (our terrain holds none), so it
    // changes nothing. False, and no profile, for a model without terrain or
    // a line that is not one.
    bool computePGProfiles(const std::vector<std::shared_ptr<SamplePointData>>& lines,
                           std::vector<std::shared_ptr<SamplePointData>>& profiles,
                           const std::vector<ClassType>& classes) const;
    // Quantity take-off of a polygon (the ring of the buffer's first
    // contour, in database coordinates; z is not read) over the terrain the
    // view draws: its surface area and volumes (net = cut - fill). Where
    // terrain operations shaped the ground inside it, the earthwork against
    // the surveyed ground (cut: surveyed above designed); elsewhere the
    // volumes between the terrain and the least-squares plane through it at
    // the polygon's corners (cut: terrain above the plane). False,
    // and the outputs untouched, for a model without terrain, a ring that
    // is no polygon, or a polygon that leaves the terrain.
    bool computeQTO(const GeometryBuffer& polygon, double& net, double& cut, double& fill, double& area3D) const;

    // The model's tile-cache storage; null until the application sets one.
    ITileCacheStorage* tcStorage() const;
    void setTcStorage(std::shared_ptr<ITileCacheStorage> storage);

    // True when a live process other than this model holds the model's lock.
    static bool IsLocked(const std::wstring& dbPath);
    // The lock file of a model: in its files folder.
    static std::wstring LockFilePath(const std::wstring& dbPath);
    // 0 valid, 1 empty, 2 control characters, 3 invalid characters,
    // 4 ends with ".sqlite".
    static int ValidateModelName(const std::wstring& name);
    // Reads name, description and user coordinate system of the model at
    // `dbPath`; false (and `info` untouched) when it is no readable model.
    static bool GetCityInfo(CityInfo& info, const std::wstring& dbPath);
    // When the model's database last changed (its write-ahead log
    // included), as ISO 8601 UTC text; empty when there is no database.
    static std::wstring LastModificationDate(const std::wstring& dbPath);
    // The model's size on disk as it is now (0 when nothing is there).
    static CachedModelInformation GetCachedInformation(const std::wstring& dbPath);
    static const wchar_t* InvalidNameCharacters();

    // Notifications (any thread).
    signals::signal<void()> dataSourceChanged;
    signals::signal<void(const std::set<std::wstring>&)> dataResourcesChanged;
    signals::signal<void()> userCSChanged;
    signals::signal<void(DataImportConfig*)> dataSourceInstanceInitialized;
    signals::signal<void(const DiffStat&)> rolledBack;
    signals::signal<void()> corruptedLockFile;

    // Expires when the model is destroyed: for holders that may outlive it.
    std::weak_ptr<CoreModel*> lifetime() const { return m_recordLink; }

private:
    friend class CoreModelManager;
    // Called by the manager before `open`: the model keeps the lock until
    // it goes, and the manager's folders.
    void adopt(std::unique_ptr<QLockFile> lock, const std::wstring& resourceDataFolder,
               const std::wstring& assetsDataFolder);

    struct Impl;
    std::unique_ptr<Impl> d;

    // Data-source records reach their model through this and hold it
    // weakly, so a record kept after its model is gone stores nothing.
    friend class DataImportConfig;
    std::shared_ptr<CoreModel*> m_recordLink = std::make_shared<CoreModel*>(this);
};

} // namespace api
} // namespace kvon
