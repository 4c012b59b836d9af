#include <Framework/KvonDocument.h>
#include <Framework/KvonDocumentPrivate.h>

#include <Framework/Bookmarks/BookmarkModel.h>
#include <Framework/FeatureOps/EditCommitQueue.h>
#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonBusyIndicator.h>
#include <Framework/KvonDocumentList.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonPrompt.h>
#include <Framework/StyleRuleApplier.h>
#include <Framework/KvonViewBinding.h>
#include <Framework/ModelData/UserModels.h>
#include <Framework/Proposals/ProposalHandler.h>
#include <Framework/SelectionSet.h>
#include <Framework/Services/BridgeFrameworkReactors.h>
#include <Framework/TimelineCameraPath.h>
#include <Framework/TimelineDocAdapter.h>
#include <Framework/TimelineViewAdapter.h>
#include <Framework/Widgets/Theming/PointCloudShadingModel.h>
#include <Framework/Widgets/Theming/TerrainShadingModel.h>
#include <Framework/Widgets/Theming/ThemingModel.h>
#include <Styles/parametric/CatalogManager.h>
#include <Oriv_Platform/Properties/Property.h>

#include <Oriv_Chronell/TimelineModelQt.h>
#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_CoreAPI/HighlightingManager.h>
#include <Oriv_CoreAPI/UndoType.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DiffStat.h>
#include <Oriv_Git/GitRepoUndo.h>
#include <Oriv_TransportationModel/TransportationModelUtilities.h>
#include <Oriv_MarrowUI/MarrowUIWrapper.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/ColorQt.h>
#include <Oriv_Platform/ThreadCheck.h>
#include <Oriv_Tessaly/TerrainAPI.h>

#include <QPointer>
#include <QSettings>
#include <QThread>

namespace kvon {

namespace {

// The default highlighting colours, keyed by HighlightingColorTypes; every
// document starts with the same table.
const QColor& kvonDocDefaultHighlightColor(int type)
{
    static const QColor colors[] = {
        QColor(64, 64, 64, 132),   QColor(11, 112, 183, 130), QColor(0, 255, 255, 112),
        QColor(255, 0, 16, 143),   QColor(255, 0, 16, 79),    QColor(16, 255, 0, 79),
        QColor(153, 51, 136, 255),
    };
    return colors[type];
}
constexpr int kvonDocHighlightColorCount = 7;

} // namespace

KvonDocument::KvonDocument()
    : QObject(nullptr)
    , d(std::make_unique<Private>(*this))
{
    d->themingModel = std::make_shared<ThemingModel>();
    d->terrainShadingModel = std::make_shared<TerrainShadingModel>();
    d->pointCloudShadingModel = std::make_shared<PointCloudShadingModel>();
    d->timeline = std::make_unique<TimelineModelQt>();
    d->timeline->setCameraPathEvaluator(&TimelineCameraPath::Evaluate);
    d->interactionContext = std::make_unique<AppLayer::InteractionContext>(this);
    for (int type = 0; type < kvonDocHighlightColorCount; ++type)
        d->highlightingColors.insert(type, kvonDocDefaultHighlightColor(type));
    d->timelineDocAdapter = std::make_unique<TimelineDocAdapter>(this, d->timeline.get());
    d->bookmarks = std::make_unique<BookmarkModel>(this);
    d->bridgeReactors = std::make_shared<BridgeFrameworkReactors>();
    // A catalogue loaded again is told through "ContentPickRef", so that the
    // stacks showing its parts rebuild; -1 after it, so the next refresh of
    // the same type is told too.
    d->catalogRefreshListener =
        ParametricPartCatalog::CatalogManager::AddRefreshListener([this](ParametricPartCatalog::CatalogType type) {
            QMetaObject::invokeMethod(this, [this, type] {
                const auto reactor = d->bridgeReactors ? d->bridgeReactors->getProperty(
                                         BridgeFrameworkReactors::ULVAR_CONTENT_PICKER_REFRESH_CATTYPE)
                                                       : nullptr;
                if (reactor && type != ParametricPartCatalog::NoCatalogType) {
                    reactor->setValue(Dom(int(type)));
                    reactor->setValue(Dom(-1));
                }
            });
        });
    // Last: a constructor that throws leaves nothing in the list.
    KvonDocumentList::Add(this);
}

KvonDocument::~KvonDocument()
{
    ParametricPartCatalog::CatalogManager::RemoveRefreshListener(d->catalogRefreshListener);
    KvonDocumentList::Remove(this);
    d->deleter.waitForCommit(); // it commits through this document
    // Steps meant for after an edit's handling find no listeners now.
    EditCommitQueue::Forget(this);
    EditCommitQueue::WaitFor(this); // so do the edit tool's commits
    d->bridgeReactors.reset();
    d->interactionContext.reset();
    d->bookmarks.reset();
    d->timelineViewAdapter.reset();
    d->timelineDocAdapter.reset();
    d->timeline.reset();
    d->proposalHandler.reset();
    d->highlightingColors.clear();
    d->pointCloudShadingModel.reset();
    d->terrainShadingModel.reset();
    d->themingModel.reset();
    d->selectionSet.reset();
    d->model.reset();
    refreshed.disconnect_all(true);
}

// ---------------------------------------------------------------------------
// Model

bool KvonDocument::SetModel(const std::shared_ptr<KvonModel>& model, bool interactive,
                            DatabaseUpgradeJournal& journal)
{
    ORIV_ASSERT_MAIN_THREAD();
    d->model = model;
    if (!d->model)
        return false;

    d->model->SetStyleUIWrapper(CreateStylesWrapper());
    if (MarrowUIWrapper* wrapper = d->model->GetStyleUIWrapper()) {
        const QPointer<KvonDocument> self(this);
        wrapper->setRuleApplier([self](const std::vector<StyleRuleApplier::Rule>& rules, std::wstring& message) {
            if (!self) {
                message = L"No model is open.";
                return -1;
            }
            return StyleRuleApplier::Apply(self, rules, message);
        });
        wrapper->setUndoCheckpoint([self](const QString& text) {
            if (self)
                self->UndoCheckpoint(text, UndoType_Default);
        });
    }

    Database* db = d->model->Db();
    d->sessionHandler = ModelCore::CacheManager::GenerateContext(db);
    ModelCore::CacheManager::Instance()->registerSession(d->sessionHandler, db);
    // A document that SetModel refused is deleted without DeleteSelf: the
    // session it registered must not outlive it.
    struct SessionGuard {
        KvonDocument* doc;
        bool keep = false;
        ~SessionGuard()
        {
            if (keep)
                return;
            ModelCore::CacheManager* cache = ModelCore::CacheManager::Instance();
            cache->clearCache(doc->d->sessionHandler);
            cache->unregisterSession(doc->d->sessionHandler);
            doc->d->sessionHandler = 0;
        }
    } sessionGuard{this};

    TerrainAPI::setCurrentDbAndFolders(db, d->model->getModelDataFolder(), d->model->getResourceDataFolder(),
                                       d->model->getResourceCacheFolder());
    struct TerrainReset {
        ~TerrainReset() { TerrainAPI::setCurrentDbAndFolders(nullptr, std::wstring(), std::wstring(), std::wstring()); }
    } terrainReset;

    if (!upgradeFeatureRepoComponents(journal) || !upgradeMetaRepoComponents(journal))
        return false;

    // A read-only model keeps its history as it is: it cannot be flushed,
    // and that is no sign of damage.
    const bool flushed = d->model->IsReadOnly() || FlushUndoStack();
    if (interactive && !flushed) {
        const KvonBusyIndicator::Scope waiting(KvonBusyIndicator::State::WaitingForUser);
        const KvonPrompt::Button answer = KvonPrompt::ask(
            KvonPrompt::Icon::Warning, KvonPrompt::Over::MainWindow, tr("Model Has Internal Errors"),
            tr("This model has internal errors likely caused by an unexpected shutdown. You may be able to "
               "continue working, but some functions will be limited.\n\nContact Corvane Support for help "
               "with the model.\n\nDo you wish to continue working in this defective model?"),
            KvonPrompt::Yes | KvonPrompt::No, KvonPrompt::No);
        if (answer != KvonPrompt::Yes)
            return false;
    }

    // Commits may run on a pool thread: the automatic connection queues them
    // to this document's thread then.
    QObject::disconnect(d->modelUndoCommittedConnection);
    d->modelUndoCommittedConnection =
        connect(d->model.get(), &KvonModel::UndoCommitted, this, &KvonDocument::UndoCommitted, Qt::AutoConnection);

    d->proposalHandler = std::make_shared<ProposalHandler>(d->model.get());
    d->bookmarks->load();
    d->selectionSet = std::make_shared<SelectionSet>(db, nullptr);
    connectToSignals();

    const bool cloud = d->model->getGroupId() != -1 && d->model->getModelId() != -1;
    Analytics::CommonDocumentOpen(d->model->getModelUri(), d->model->bytesOnDisk(), cloud ? 3 : 0);

    if (KvonApplication* app = KvonApplication::Instance()) {
        if (QSettings* settings = app->UserSettings()) {
            d->pointCloudShadingModel->setLODReduction(settings->value(QStringLiteral("PointCloud/LOD"), 0).toInt());
            d->pointCloudShadingModel->setPointSize(settings->value(QStringLiteral("PointCloud/POINTSIZE"), 1).toInt());
            const uint rgb = settings->value(QStringLiteral("View/SelectionColor"), 0u).toUInt();
            if (rgb != 0) {
                QColor color(static_cast<QRgb>(rgb));
                const int alpha = settings->value(QStringLiteral("View/SelectionAlpha"), 0).toInt();
                if (alpha > 0)
                    color.setAlpha(alpha);
                d->highlightingColors[HighlightSelectionPrimary] = color;
            }
        }
    }

    sessionGuard.keep = true;
    return true;
}

KvonModel* KvonDocument::Model() const
{
    return d->model.get();
}

void KvonDocument::DeleteSelf()
{
    ORIV_ASSERT_MAIN_THREAD();
    ModelCore::CacheManager* cache = ModelCore::CacheManager::Instance();
    cache->clearCache(d->sessionHandler);
    cache->unregisterSession(ModelCore::CacheManager::GenerateContext(d->model ? d->model->Db() : nullptr));
    QObject::disconnect(d->rolledBackConnection);
    Analytics::CommonDocumentClose();
    // The list owns the document: it is gone when this returns.
    KvonDocumentList::Destroy(this);
}

void KvonDocument::ClearModelFeatureCache()
{
    ModelCore::CacheManager::Instance()->clearCache(d->sessionHandler);
}

std::wstring KvonDocument::GetUnverPath() const
{
    Database* db = d->model ? d->model->Db() : nullptr;
    return db ? db->UnverPath() : std::wstring();
}

MarrowUIWrapper& KvonDocument::GetStylesWrapper()
{
    return *d->model->GetStyleUIWrapper();
}

void KvonDocument::RefreshStyles()
{
    if (MarrowUIWrapper* wrapper = d->model ? d->model->GetStyleUIWrapper() : nullptr)
        wrapper->refreshStyles();
}

void KvonDocument::SaveBeforePublishing()
{
    ORIV_ASSERT_MAIN_THREAD();
    if (d->model)
        d->model->signalBeforePublishing();
    SaveUIState();
    FlushUndoStack();
}

// ---------------------------------------------------------------------------
// Parts of the document

int64_t KvonDocument::sessionHandler() const
{
    return d->sessionHandler;
}

std::shared_ptr<BridgeFrameworkReactors> KvonDocument::bridgeReactors() const
{
    return d->bridgeReactors;
}

BookmarkModel* KvonDocument::GetBookmarks() const
{
    return d->bookmarks.get();
}

AppLayer::InteractionContext* KvonDocument::GetInteractionContext()
{
    return d->interactionContext.get();
}

ProposalHandler* KvonDocument::GetProposalHandler()
{
    return d->proposalHandler.get();
}

ThemingModel* KvonDocument::GetThemingModel()
{
    return d->themingModel.get();
}

TerrainShadingModel* KvonDocument::GetTerrainShadingModel()
{
    return d->terrainShadingModel.get();
}

PointCloudShadingModel* KvonDocument::GetPointCloudShadingModel()
{
    return d->pointCloudShadingModel.get();
}

TimelineModelQt* KvonDocument::GetTimeline() const
{
    return d->timeline.get();
}

TimelineDocAdapter* KvonDocument::GetTimelineDocAdapter()
{
    return d->timelineDocAdapter.get();
}

TimelineViewAdapter* KvonDocument::GetTimelineViewAdapter()
{
    return d->timelineViewAdapter.get();
}

bool KvonDocument::IsUpdateGizmosDisabled() const
{
    return d->updateGizmosDisabled;
}

// ---------------------------------------------------------------------------
// Deleting features (FeatureOps/FeatureDeleter)

bool KvonDocument::DeleteSelection(bool createCheckpoint)
{
    return d->deleter.deleteSelection(createCheckpoint);
}

void KvonDocument::DeleteObjects(Database* db, const api::InternalSelectionSet* set,
                                 std::vector<short>& deletedClassIDs, std::vector<ClassFeatureID>& notifiedFeatures,
                                 std::map<short, std::vector<BBox2d>>& regions)
{
    FeatureDeleter::deleteObjects(db, set, deletedClassIDs, notifiedFeatures, regions);
}

// ---------------------------------------------------------------------------
// Model export (FeatureOps/ModelExporter)

bool KvonDocument::SetupModelExport(AModelExportConfig* config, const QString& fileName,
                                    const GeometryBuffer& boundary, bool skipBridgesAndTunnels)
{
    return d->exporter.setup(config, fileName, boundary, skipBridgesAndTunnels);
}

void KvonDocument::ExportToFile(AModelExportConfig* config)
{
    d->exporter.exportToFile(config);
}

void KvonDocument::ExportToMovra(AModelExportConfig* config)
{
    d->exporter.exportToMovra(config);
}

// ---------------------------------------------------------------------------
// View

void KvonDocument::AttachView(KvonView* view)
{
    ORIV_ASSERT_MAIN_THREAD();
    KvonViewBinding* binding = KvonViewBinding::Of(view);
    d->timelineViewAdapter =
        binding ? binding->makeTimelineViewAdapter() : std::make_unique<TimelineViewAdapter>(nullptr);
    d->timeline->startUp(d->timelineViewAdapter.get(), d->timelineDocAdapter.get());
    d->timelineViewAdapter->setModel(d->timeline.get());

    d->themingModel->setModel(view);
    d->terrainShadingModel->setModel(view);
    d->pointCloudShadingModel->setModel(view);

    if (d->selectionSet && binding) {
        std::shared_ptr<api::HighlightingManager> highlighting = binding->getHighlightingManager();
        if (highlighting) {
            highlighting->setSelectionColor(0, HighlightingColor4B(HighlightSelectionPrimary));
            highlighting->setSelectionColor(1, HighlightingColor4B(HighlightSelectionSecondary));
            highlighting->setSelectionSet(std::shared_ptr<const api::SelectionSet>(d->selectionSet));
            highlighting->setDatabase(d->selectionSet->getDatabase());
        }
    }
}

void KvonDocument::DetachView()
{
    ORIV_ASSERT_MAIN_THREAD();
    d->timeline->startUp(nullptr, nullptr);
    if (d->timelineViewAdapter)
        d->timelineViewAdapter->setModel(nullptr);
    d->themingModel->setModel(nullptr);
    d->terrainShadingModel->setModel(nullptr);
    d->pointCloudShadingModel->setModel(nullptr);
}

void KvonDocument::SaveUIState()
{
    ORIV_ASSERT_MAIN_THREAD();
    if (KvonViewBinding* view = KvonViewBinding::Active())
        view->saveState();
    d->themingModel->save();
    d->terrainShadingModel->save();
    d->pointCloudShadingModel->save();
    d->timeline->save();
}

void KvonDocument::Refresh()
{
    ORIV_ASSERT_MAIN_THREAD();
    d->timeline->load(std::string());
    refreshed.emit(true, this);
}

// ---------------------------------------------------------------------------
// Highlighting colours

QColor KvonDocument::HighlightingColor(HighlightingColorTypes type)
{
    return d->highlightingColors[type];
}

Color KvonDocument::HighlightingColor4B(HighlightingColorTypes type)
{
    return toColor(HighlightingColor(type));
}

void KvonDocument::SetHighlightingColor(const QColor& color, HighlightingColorTypes type)
{
    d->highlightingColors[type] = color;
}

// ---------------------------------------------------------------------------
// Selection

std::shared_ptr<const SelectionSet> KvonDocument::GetSelectionSet() const
{
    return d->selectionSet;
}

std::shared_ptr<SelectionSet> KvonDocument::GetSelectionSet()
{
    return d->selectionSet;
}

bool KvonDocument::GetSingleSelectedFeature(ClassFeatureID& out)
{
    out = ClassFeatureID();
    if (!d->selectionSet)
        return true;
    std::vector<ClassFeatureID> ids;
    const size_t count = d->selectionSet->queryClassFeatureIDs(-1, ids, 2);
    if (count == 0)
        return true;
    if (count == 1 && ids.size() == 1)
        out = ids.front();
    return false;
}

bool KvonDocument::GetSelectedFeatures(std::vector<ClassFeatureID>& out)
{
    out.clear();
    if (!d->selectionSet)
        return false;
    return d->selectionSet->queryClassFeatureIDs(-1, out, 0) > 0;
}

// ---------------------------------------------------------------------------
// Read-only state

bool KvonDocument::IsReadOnly() const
{
    if (d->forcedReadOnly)
        return true;
    if (!d->model)
        return false;
    // A database file that cannot be written opened read-only.
    if (d->model->IsReadOnly())
        return true;
    const int groupId = d->model->getGroupId();
    const int modelId = d->model->getModelId();
    if (groupId == -1 || modelId == -1)
        return false;
    // Both identifiers set: a cloud model, whose rights the application's
    // user model list holds.
    KvonApplication* app = KvonApplication::Instance();
    UserModels* models = app ? app->GetUserModels() : nullptr;
    const std::shared_ptr<ModelData> data = models ? models->findData(groupId, modelId) : nullptr;
    return data && data->isReadonly();
}

void KvonDocument::ForceReadOnly(bool readOnly)
{
    d->forcedReadOnly = readOnly;
}

// ---------------------------------------------------------------------------
// Signals with side effects

void KvonDocument::SignalFeatureChanged(int classID, int64_t featID)
{
    Q_EMIT FeatureChanged(classID, featID);
    if (d->interactionContext)
        d->interactionContext->fireFeatureChanged(ClassFeatureID(static_cast<ClassID>(classID), featID));
}

void KvonDocument::SignalFeaturesChanged(int classID)
{
    Q_EMIT FeaturesChanged(classID);
}

void KvonDocument::SignalDisableUpdateGizmos()
{
    d->updateGizmosDisabled = true;
    Q_EMIT DisableUpdateGizmos();
}

void KvonDocument::SignalUpdateGizmos()
{
    d->updateGizmosDisabled = false;
    Q_EMIT UpdateGizmos();
}

// ---------------------------------------------------------------------------
// Undo and redo

bool KvonDocument::UndoCheckpoint(const QString& text, UndoType type)
{
    const bool committed = d->model && d->model->CommitChanges(text.toUtf8().constData(), type);
    // Announced whatever the commit gave: the undo and redo commands read
    // their texts again either way.
    if (QThread::currentThread() == thread())
        Q_EMIT UndoCommitted();
    else // a commit on a pool thread: listeners hear it on the document's thread
        QMetaObject::invokeMethod(this, [this] { Q_EMIT UndoCommitted(); }, Qt::QueuedConnection);
    return committed;
}

bool KvonDocument::FlushUndoStack()
{
    ORIV_ASSERT_MAIN_THREAD();
    const bool flushed = d->model && d->model->FlushUndoStack();
    if (flushed)
        Q_EMIT UndoCommitted();
    return flushed;
}

const char* KvonDocument::UndoMessage() const
{
    return d->model ? d->model->UndoMessage() : nullptr;
}

const char* KvonDocument::RedoMessage() const
{
    return d->model ? d->model->RedoMessage() : nullptr;
}

void KvonDocument::UndoSomething()
{
    ORIV_ASSERT_MAIN_THREAD();
    if (!d->model)
        return;
    // An edit's step is recorded before it can be undone.
    EditCommitQueue::WaitFor(this);
    ClearModelFeatureCache();
    DiffStat diff;
    d->model->UndoCommit(diff);
    ProcessUndoDiff(diff);
    Q_EMIT UndoCompleted();
    Analytics::LogUsage(1);
}

void KvonDocument::RedoSomething()
{
    ORIV_ASSERT_MAIN_THREAD();
    if (!d->model)
        return;
    EditCommitQueue::WaitFor(this);
    ClearModelFeatureCache();
    DiffStat diff;
    d->model->RedoCommit(diff);
    ProcessUndoDiff(diff);
    Q_EMIT RedoCompleted();
    Analytics::LogUsage(2);
}

void KvonDocument::ProcessUndoDiff(const DiffStat& diff)
{
    d->undoDiff.process(diff);
}

// ---------------------------------------------------------------------------
// Connections and slots

void KvonDocument::connectToSignals()
{
    // Function-pointer connections: the compiler checks what signal and slot
    // signature strings would only check at run time.
    QObject::disconnect(d->rolledBackConnection);
    d->rolledBackConnection = connect(d->model.get(), &KvonModel::FeaturesRolledback, this,
                                     &KvonDocument::OnFeaturesRolledback, Qt::AutoConnection);
    SelectionSet* selection = d->selectionSet.get();
    connect(selection, &SelectionSet::SelectionWillChange, this, &KvonDocument::SelectionWillChange,
            Qt::DirectConnection);
    // The document's own reaction runs before its listeners hear the change.
    connect(selection, &SelectionSet::SelectionChanged, this, &KvonDocument::OnSelectionChanged,
            Qt::DirectConnection);
    connect(selection, &SelectionSet::SelectionChanged, this, &KvonDocument::SelectionChanged,
            Qt::DirectConnection);
    connect(selection, &SelectionSet::SelectableClassIDsHaveChanged, this,
            &KvonDocument::SelectableClassIDsHaveChanged, Qt::DirectConnection);
    // The self connections are unique so that a second SetModel does not
    // double the document's reactions.
    const auto direct = Qt::ConnectionType(Qt::DirectConnection | Qt::UniqueConnection);
    const auto automatic = Qt::ConnectionType(Qt::AutoConnection | Qt::UniqueConnection);
    connect(this, &KvonDocument::FeaturesChanged, this, &KvonDocument::OnFeaturesChanged, direct);
    connect(this, &KvonDocument::FeatureChanged, this, &KvonDocument::OnFeatureChanged, direct);
    connect(this, &KvonDocument::UndoCompleted, this, &KvonDocument::onUndoCompleted, automatic);
    connect(this, &KvonDocument::RedoCompleted, this, &KvonDocument::onRedoCompleted, automatic);
}

void KvonDocument::OnSelectionChanged()
{
    SynchActiveModelForInteractionContext(false);
}

void KvonDocument::onUndoCompleted()
{
    SynchActiveModelForInteractionContext(true);
}

void KvonDocument::onRedoCompleted()
{
    SynchActiveModelForInteractionContext(true);
}

void KvonDocument::OnFeaturesChanged(int classID)
{
    const KvonBusyIndicator::Scope busy;
    if (d->themingModel)
        d->themingModel->onFeaturesChanged(classID);
}

void KvonDocument::OnFeatureChanged(int classID, int64_t featID)
{
    const KvonBusyIndicator::Scope busy;
    if (d->themingModel)
        d->themingModel->onFeatureChanged(classID, featID);
}

void KvonDocument::OnFeaturesRolledback(DiffStat stat)
{
    ClearModelFeatureCache();
    ProcessUndoDiff(stat);
    RefreshStyles();
}

void KvonDocument::SynchActiveModelForInteractionContext(bool keepEditing)
{
    if (!d->interactionContext)
        return;
    ClassFeatureID single;
    const bool nothingSelected = GetSingleSelectedFeature(single);
    if (single.isValid()) {
        const Database* db = d->model ? d->model->Db() : nullptr;
        // After an undo the road being edited is selected by its road row,
        // while the edit tool had made its definition the active one.
        ObjectInfo definition;
        if (keepEditing && db && !TransportationModelUtilities::IsAConstrainedDefinitionForARoad(db, single)
            && TransportationModelUtilities::IsAssociatedWithConstrainedDefinition(db, ObjectInfo(single), definition))
            single = definition.classFeatureID();
        d->interactionContext->activateRoadModel(db, single, keepEditing);
        return;
    }
    d->interactionContext->deactivateRoadModel(true);
    if (nothingSelected)
        ClearModelFeatureCache();
}

// ---------------------------------------------------------------------------
// Open-time upgrades (Upgrade/ModelUpgrader)

bool KvonDocument::upgradeHigherLevelComponents(DatabaseUpgradeJournal& journal)
{
    return upgradeFeatureRepoComponents(journal) && upgradeMetaRepoComponents(journal);
}

bool KvonDocument::upgradeFeatureRepoComponents(DatabaseUpgradeJournal& journal)
{
    return d->upgrader.upgradeFeatureRepo(journal, [this](Database* db) { return openVersionStore(db); });
}

std::unique_ptr<GitRepoUndo> KvonDocument::openVersionStore(Database* db)
{
    return ModelUpgrader::openDbVersions(db);
}

bool KvonDocument::upgradeMetaRepoComponents(DatabaseUpgradeJournal& journal)
{
    return d->upgrader.upgradeMetaRepo(journal);
}

bool KvonDocument::doFinalizeModelRoadUpgrade(DatabaseUpgradeJournal& journal)
{
    return d->upgrader.finalizeModelRoads(journal);
}

bool KvonDocument::doFinalizeImportedRoadSave(Database* db, const wchar_t* dataSourceID)
{
    return ModelUpgrader::finalizeImportedRoads(db, dataSourceID);
}

bool KvonDocument::doTopologyUpdater(DatabaseUpgradeJournal& journal)
{
    return d->upgrader.updateTopology(journal);
}

} // namespace kvon

#include "moc_KvonDocument.cpp"
