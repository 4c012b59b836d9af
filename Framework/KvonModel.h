#pragma once

// The model of one open model database as the rest of the application sees
// it: a Qt object (signals, script-visible properties) that is at the same
// time the core model of the store. Over the core model it forwards the core
// model's notifications as Qt signals, drives tile generation through one
// CityGenerator, stamps the registered tile caches with the feature
// repository's last commit id, and serialises commits against that stamping.
//
// Made by the application's core-model manager; shared through
// std::shared_ptr by the application and the document. Commits and the core
// model's notifications may come from any thread; generation, the tile
// caches and the progress window belong to the main thread.

#include <Oriv_CoreAPI/CoreModel.h>
#include <Oriv_CoreAPI/UndoType.h>
#include <Oriv_Data/DiffStat.h>
#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/BBox.h>

#include <signals.h>

#include <QDateTime>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

// Lets a Qt cast to "kvon::api::CoreModel" reach the core-model part.
Q_DECLARE_INTERFACE(kvon::api::CoreModel, "kvon::api::CoreModel")

namespace kvon {

namespace api {
class DataImportConfig;
}

class BrivoGraphicsContext;
class CityGenerationContext;
class CityGenerator;
class Database;
class MarrowUIWrapper;
struct DbVersion;

// Changed areas per feature class, as Generate and CityRefreshStarted carry them.
using ClassAreaMap = std::map<ClassID, std::vector<BBox2d>>;

// What the platform event "ModelGenerateStart" carries: the model's database
// (first, so a listener may read it as a database pointer) and the areas
// regenerated, null when the whole model is.
struct ModelGenerationRecord {
    Database* db = nullptr;
    const std::map<short, std::vector<BBox2d>>* areas = nullptr;
};

class KvonModel : public QObject, public api::CoreModel {
    Q_OBJECT
    Q_INTERFACES(kvon::api::CoreModel)

    Q_PROPERTY(QString Description READ Description WRITE SetDescription)
    Q_PROPERTY(QString SkyTex READ GetSkyTex WRITE SetSkyTex)
    Q_PROPERTY(QString DefaultTerrainStyle READ GetDefaultTerrainStyle WRITE SetDefaultTerrainStyle)
    Q_PROPERTY(QString RoadDesignStandards READ GetRoadDesignStandards WRITE SetRoadDesignStandards)
    Q_PROPERTY(QString DefaultRainfallID READ GetDefaultRainfallID WRITE SetDefaultRainfallID)
    Q_PROPERTY(bool RightSideDriving READ RightSideDriving WRITE SetRightSideDriving)
    Q_PROPERTY(QString Name READ Name)
    Q_PROPERTY(QString CityUri READ Uri)
    Q_PROPERTY(QString CityDataFolder READ GetCityDataFolder)
    Q_PROPERTY(QString UnverDataFolder READ GetUnverDataFolder)
    Q_PROPERTY(QString ResourceDataFolder READ GetResourceDataFolder)
    Q_PROPERTY(QString AssetsDataFolder READ GetAssetsDataFolder)
    Q_PROPERTY(QString StylesDataFolder READ GetStylesDataFolder)
    Q_PROPERTY(QString SkiesDataFolder READ GetSkiesDataFolder)
    Q_PROPERTY(QString CurrentProposal READ GetCurrentProposal)
    Q_PROPERTY(QDateTime GenerationTime READ getGenerationTime WRITE setGenerationTime)
    Q_PROPERTY(std::shared_ptr<kvon::SRSCoordSys> UserCS READ getUserCS WRITE setUserCS)
    Q_PROPERTY(kvon::api::SkyType SkyType READ getSkyType WRITE setSkyType)
    Q_PROPERTY(double MaxTileSize READ getMaxTileSize WRITE setMaxTileSize)

public:
    KvonModel();
    ~KvonModel() override;

    KvonModel(const KvonModel&) = delete;
    KvonModel& operator=(const KvonModel&) = delete;

    // --- Identity, defaults and folders (QString over the core model's values) ---
    virtual QString Name() const;
    virtual QString Description() const;
    // An empty text is stored as no description.
    virtual void SetDescription(const QString& description);
    virtual QString GetSkyTex() const;
    // A null text is stored as none, an empty one as an empty text.
    virtual void SetSkyTex(const QString& path);
    virtual QString GetDefaultTerrainStyle() const;
    virtual void SetDefaultTerrainStyle(const QString& style);
    virtual QString GetRoadDesignStandards() const;
    virtual void SetRoadDesignStandards(const QString& standards);
    virtual QString GetDefaultRainfallID() const;
    virtual void SetDefaultRainfallID(const QString& id);
    virtual bool RightSideDriving() const;
    virtual void SetRightSideDriving(bool rightSide);
    virtual QString GetCurrentProposal() const;
    virtual QString Uri() const;
    virtual QString GetCityDataFolder() const;
    virtual QString GetUnverDataFolder() const;
    virtual QString GetResourceDataFolder() const;
    virtual QString GetAssetsDataFolder() const;
    virtual QString GetStylesDataFolder() const;
    virtual QString GetSkiesDataFolder() const;
    // The application's "materials/Sky/" resource folder; null (and a
    // warning) when it is missing.
    virtual QString SkyDirPathDefault() const;

    // --- Generation ---
    // Regenerates the areas the listed features (sorted by class, then id)
    // cover; nothing for an empty list.
    virtual void Generate(const std::vector<ClassFeatureID>& features, bool wait);
    // With `subs`, refreshes those areas per class; without, regenerates the
    // whole model. Needs an active document view (returns, logged, without).
    virtual void Generate(const std::map<short, std::vector<BBox2d>>* subs, bool wait, bool resetView,
                          bool refreshKindOne, bool clearAllProposals);
    // Finishes the pending tile work now; `progress` gets (done, total).
    virtual void FinishGeneration(std::function<void(uint64_t, uint64_t)> progress);
    virtual void signalModelSynced() const;

    void CancelGeneration();
    bool RegisterTileCache(BrivoGraphicsContext* gc);
    void UnregisterTileCache(BrivoGraphicsContext* gc);
    void ResetGenerator();
    // Regenerates what changed since the registered caches were stamped.
    // Needs an active document (returns, logged, without).
    void SynchronizeTileCacheToDb();
    void SwitchProposal(BrivoGraphicsContext* gc, const std::wstring& proposal,
                        const std::map<short, std::vector<BBox2d>>* subs);

    // --- Core model overrides ---
    bool open(const std::wstring& dbPath, const std::wstring& a, const std::wstring& b,
              DatabaseUpgradeJournal& journal, const std::wstring& c) override;
    // Types 0 and 2 hold the commit lock across the commit and the stamping
    // of the tile caches. Raises UndoCommitted after a successful commit only.
    bool CommitChanges(const char* text, UndoType type) override;
    // In Tessaly mode shows progress (through the installed reporter) and
    // pauses the view around the work.
    void updateWithProgress(const std::function<void()>& work) override;

    // Data-source ids of rows of a file-backed class (ClassType_TerrainTexture) whose file
    // is missing from the files folder (or is no regular file there, or lies
    // outside it or behind a link).
    void DetectChangedDataResources(const std::wstring& className, const std::vector<fdo::Row>& rows,
                                    std::set<std::wstring>& dataSourceIds);

    void signalBeforePublishing() const;
    void signalPublished() const;
    void signalPublishReset() const;

    MarrowUIWrapper* GetStyleUIWrapper() const;
    // Takes ownership; the previous wrapper is released.
    void SetStyleUIWrapper(MarrowUIWrapper* wrapper);

    // --- Name rules, schema queries, open-time upgrade steps ---
    static bool IsValidModelName(const QString& name, QString& message);
    void ColumnIntersection(const QStringList& tableNames, QStringList& columnNames,
                            QStringList& displayNames);
    bool DoPointCloudUpgrade(Database* database, const DbVersion& version);
    bool DoConstrainedRoadUpgrade(Database* database, const DbVersion& version);

Q_SIGNALS:
    void UserCoordinateSystemChanged();
    void TessalyModeChanged(bool enabled);
    void DataSourceChanged();
    void DataResourcesChanged(std::set<std::wstring> dataSourceGuids);
    void DataSourceInstanceInitialized(kvon::api::DataImportConfig* config);
    void LayersChanged();
    // Carries a copy of the areas: receivers queued to another thread must
    // not depend on the caller's map still being alive.
    void CityRefreshStarted(std::map<ClassID, std::vector<kvon::BBox2d>> subs);
    void ModelSynced();
    void UndoCommitted();
    void BeforePublishing();
    void Published();
    void PublishReset();
    void FeaturesRolledback(DiffStat stat);

private:
    std::shared_ptr<CityGenerationContext> makeContext();
    void updateTileCacheTransactionId();
    void onCorruptedLockFile();
    // The generation driver over `gc`, made when there is none.
    CityGenerator& generator(BrivoGraphicsContext* gc);
    // Ends the driver when the graphics context it points at is gone (its
    // view was destroyed without unregistering): the next call makes a new
    // one over the context then at hand.
    void dropGeneratorOfDeadContext();

    std::recursive_mutex m_commitLock;
    std::unique_ptr<CityGenerator> m_generator;
    std::weak_ptr<const void> m_generatorContext; // the driver's context's lifetime
    std::shared_ptr<MarrowUIWrapper> m_styleUIWrapper;
    signals::connections m_coreConnections;
};

} // namespace kvon

Q_DECLARE_METATYPE(kvon::ClassAreaMap)
Q_DECLARE_METATYPE(std::set<std::wstring>)
Q_DECLARE_METATYPE(std::shared_ptr<kvon::SRSCoordSys>)
Q_DECLARE_METATYPE(kvon::api::SkyType)
Q_DECLARE_OPAQUE_POINTER(kvon::api::DataImportConfig*)
Q_DECLARE_METATYPE(kvon::api::DataImportConfig*)
