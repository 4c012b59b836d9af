/*
 * Carries out the operations on a model's proposals (list, create, switch, merge, delete) and
 * works out what has to be generated again afterwards. A switch or merge changes the store first
 * and gets back a DiffStat; styles, feature cache and watermarks are then brought in line, and
 * only after that are the affected areas generated and the signals emitted. The DiffStat is turned
 * into a RegionMap, from class id to boxes, which is widened to classes that depend on the changed
 * ones. Throughout, a null region map stands for the whole model, while an empty one names no area
 * at all. Pending edits are committed before a proposal is created, left or deleted, so they stay
 * with the proposal they were made in.
 */
#include "ProposalHandler.h"

#include "FeatureDiffReadCallback.h"
#include "NewProposalDialog.h"
#include "ProposalConstants.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonView.h>
#include <Framework/Model/WatermarksUi.h>
#include <Framework/Utils/WatchFunc.h>
#include <Framework/Widgets/ModelExplorerTree/ModelExplorer.h>

#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_CoreAPI/SelectionSet.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/JunctionCutBacks.h>
#include <Oriv_Data/Layer.h>
#include <Oriv_Data/Markup.h>
#include <Oriv_Data/ProposalStore.h>
#include <Oriv_Data/SchemaInfo.h>
#include <Oriv_Generator/CityGenerationContext.h>
#include <Oriv_Generator/TileCacheUpdater.h>
#include <Oriv_Git/DbVersions.h>
#include <Oriv_Data/DiffStat.h>
#include <Oriv_Data/GitCommitId.h>
#include <Oriv_Git/GitRepo.h>
#include <Oriv_Git/GitRepoUndo.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/ModelWater/IWaterCoreServices.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Oriv_TileCache/ITileCacheStorage.h>
#include <Oriv_MarrowUI/MarrowUIWrapper.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/ModelPaths.h>
#include <Oriv_TileCache/ITileCache.h>

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>

#include <algorithm>

namespace kvon {

namespace {

const QString& kProposalMaster = MasterProposalName;
const std::wstring kProposalStyleItemExtension = L".PraxItem";
constexpr int kProposalUsageSwitch = 3;
constexpr int kProposalUsageMerge = 4;
// Class types generated again when a child class of theirs changed, with the
// relationship bits that count: intersections (0x207), then roads (0x8).
constexpr std::pair<ClassType, uint32_t> kProposalRelatedClasses[] = {
    {ClassType_Intersection, Database::ParentFittedToChild | Database::ParentElevationFromChild
                                 | Database::ParentJoinsChild | Database::ParentSurfaceFromChild},
    {ClassType_Road, Database::ParentGeneratedFromChild}};
// Stops the build if the Database flag values change, since the masks decide which relationships
// count in WidenToRelatedClasses.
static_assert(kProposalRelatedClasses[0].second == 0x207 && kProposalRelatedClasses[1].second == 0x8);

// Gate for each operation that takes a name from outside: add, change, merge and remove all return
// false on a refused name before they touch the store.
bool proposalNameOk(const QString& name)
{
    if (ProposalStore::ValidName(name.toStdWString()))
        return true;
    KVON_LOG(Log::Warning, "Refused the proposal name \"" << name << "\"");
    return false;
}

// Shows the busy cursor while it lives.
class ProposalBusyCursor {
public:
    // Override cursors need a QGuiApplication; with a plain QCoreApplication or no application the
    // cast gives null and nothing is shown. The result is kept in m_shown so that the destructor
    // takes back exactly what was set. Qt stacks override cursors, so nested instances work.
    explicit ProposalBusyCursor(bool show) : m_shown(show && qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    {
        if (m_shown)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~ProposalBusyCursor()
    {
        if (m_shown)
            QGuiApplication::restoreOverrideCursor();
    }
    // A copy would restore the cursor a second time and take away one that somebody else had set.
    ProposalBusyCursor(const ProposalBusyCursor&) = delete;
    ProposalBusyCursor& operator=(const ProposalBusyCursor&) = delete;

private:
    bool m_shown;
};

// The water library updates what it lays out from styles (the culverts of
// a street's roads, pipes) once the change that brought the styles is
// complete: an undo, a redo or a proposal switch is over by then.
void proposalStylesChanged(const QPointer<KvonModel>& model, const std::set<std::wstring>& styles)
{
    if (styles.empty())
        return;
    // Captures copies because it may run after the caller has returned. The guarded pointer is
    // read only at that point: a model closed in the meantime gives null, and one that is no
    // longer the active model is skipped.
    const auto run = [model, styles] {
        KvonApplication* app = KvonApplication::Instance();
        KvonModel* active = model.data();
        const auto water = DynamicServiceManager::getService<WaterCore::IWaterCoreServices>();
        if (active && water && active->Db() && app && app->GetActiveModel() == active)
            water->onStylesChanged(active->Db(), styles);
    };
    // Queued even when already on the main thread, so it runs from the event loop after the
    // current operation has unwound. Without an application object there is no loop to wait for,
    // and it runs at once.
    if (QCoreApplication* application = QCoreApplication::instance())
        QMetaObject::invokeMethod(application, run, Qt::QueuedConnection);
    else
        run();
}

} // namespace

ProposalHandler::ProposalHandler(KvonModel* model) : QObject(nullptr), m_model(model) {}

ProposalHandler::~ProposalHandler() = default;

KvonModel* ProposalHandler::model() const
{
    return m_model;
}

// Gives at least one name even without a store: the active name comes from the model first, is
// replaced by the branch the repository reports as current, and becomes the only list entry if no
// branches were found. Without a model the result is a list holding just the master, which is also
// the active one.
bool ProposalHandler::GetProposals(QStringList& proposals, QString& active) const
{
    proposals.clear();
    active = GetActiveProposal();
    std::vector<std::wstring> branches;
    std::wstring current;
    const auto* repo = m_model ? dynamic_cast<const GitRepoUndo*>(m_model->FeatureRepo()) : nullptr;
    if (repo && repo->ListBranches(branches, current)) {
        for (const std::wstring& branch : branches)
            proposals << QString::fromStdWString(branch);
        if (!current.empty())
            active = QString::fromStdWString(current);
    }
    if (proposals.isEmpty())
        proposals << active;
    return true;
}

QString ProposalHandler::GetActiveProposal() const
{
    const std::wstring active = m_model ? m_model->ActiveProposal() : std::wstring();
    // The model reports an empty name when no proposal is set; that counts as the master.
    return active.empty() ? kProposalMaster : QString::fromStdWString(active);
}

QString ProposalHandler::GetMasterProposal() const
{
    return kProposalMaster;
}

// Returns true if the whole model must be generated, in which case the map is left empty.
// Otherwise each changed class gets the extent of the entire diff, not one of its own: classes A
// and B with extent E give A:[E] and B:[E]. Boxes are appended to entries already in the map.
// Without a database they are collected under id -1.
bool ProposalHandler::FillRegionMap(const DiffStat& diff, const KvonModel& model, RegionMap& regions)
{
    const Database* db = model.Db();
    for (const std::wstring& className : diff.classNames) {
        if (db && db->GetClassType(className) == ClassType_WholeModel) {
            // Drops what earlier classes in the loop have added, as a list of regions has no
            // meaning once everything is affected.
            regions.clear();
            return true;
        }
        regions[db ? db->GetClassID(className) : ClassID(-1)].push_back(diff.extent);
    }
    return false;
}

// Picks the style items out of the changed files and strips prefix and extension: the styles path
// followed by "Road/Asphalt.PraxItem" gives "Road/Asphalt". The comparison is case sensitive.
std::set<std::wstring> ProposalHandler::ChangedStyles(const DiffStat& diff)
{
    const std::wstring prefix = CONTENT_STYLES_PATH;
    std::set<std::wstring> styles;
    for (const std::wstring& path : diff.files) {
        // The size test must come first. It keeps the subtraction in the second compare from
        // wrapping below zero, and being strict it also demands at least one character between
        // prefix and extension.
        if (path.size() > prefix.size() + kProposalStyleItemExtension.size() && path.compare(0, prefix.size(), prefix) == 0 &&
            path.compare(path.size() - kProposalStyleItemExtension.size(), kProposalStyleItemExtension.size(), kProposalStyleItemExtension) == 0)
            styles.insert(path.substr(prefix.size(), path.size() - prefix.size() - kProposalStyleItemExtension.size()));
    }
    return styles;
}

// Generates what a diff touched, or the whole model if full is set or the diff names the
// whole-model class. A null diff counts as an empty one. Without progress the step runs directly
// in the calling thread; with it, a progress window shows and user input is processed until the
// step is done.
void ProposalHandler::RefreshAffectedArea(const DiffStat* diff, bool full, bool withProgress)
{
    const DiffStat none;
    const DiffStat& changes = diff ? *diff : none;
    const BBox2d box = changes.extent;
    RegionMap regions;
    bool whole = full;
    if (m_model && FillRegionMap(changes, *m_model, regions))
        whole = true;
    const std::set<std::wstring> styles = ChangedStyles(changes);
    // A style change alone is enough to go on: its features are found through the style wrapper,
    // not through the regions.
    if (!whole && box.isEmpty() && regions.empty() && styles.empty())
        return;

    KvonApplication* app = KvonApplication::Instance();
    KvonModel* active = app ? app->GetActiveModel() : nullptr;
    if (!active) {
        KVON_LOG(Log::Warning, "No active model to generate the changed areas of.");
        return;
    }
    if (const Database* db = active->Db()) {
        const ClassID markup = Markup::DbClassID(db);
        // An id of -1 means the database has no markup class. Otherwise markups are generated
        // within the box even if the diff does not list them.
        if (markup != -1)
            regions[markup].push_back(box);
        // Widening has to come before the junction roads: it skips classes that already have an
        // entry, so a road class entered earlier would not get the box of the whole change.
        WidenToRelatedClasses(*db, box, regions);
        AddJunctionRoads(*db, changes, regions);
    }

    // User input is processed while the progress window shows: the model
    // may be closed before the step runs.
    const QPointer<KvonModel> model(active);
    // Holds regions and styles by reference, which is valid only because both ways of running it
    // finish before this function returns. A step queued without waiting would read destroyed
    // objects.
    const auto step = [model, whole, &regions, &styles] {
        KvonModel* active = model.data();
        if (!active)
            return;
        // Features with changed styles need separate treatment only when regions limit the
        // generation; a whole pass reaches them anyway.
        if (!whole)
            if (MarrowUIWrapper* wrapper = active->GetStyleUIWrapper())
                wrapper->regenFeaturesForChangedStyles(styles);
        active->Generate(whole ? nullptr : &regions, true, false, false, false);
    };
    QCoreApplication* application = QCoreApplication::instance();
    if (!withProgress || !application) {
        step();
        proposalStylesChanged(model, styles);
        return;
    }
    // The model generates on the main thread: the watched task hands the
    // step back to it and waits under the progress window.
    WatchFunc::exec(
        [application, &step] {
            // The blocking connection keeps the watched task waiting until the main thread has run
            // the step. Qt deadlocks if such a call is made from the receiver's own thread, so
            // this must not be moved out of the task.
            QMetaObject::invokeMethod(
                application,
                [&step] {
                    // Qt does not support exceptions passing through its event loop, so they end
                    // here in the log. When the step is run directly, without progress, they reach
                    // the caller instead.
                    try {
                        step();
                    } catch (const std::exception& e) {
                        KVON_LOG(Log::Error, "Generating the changed areas failed: " << e.what());
                    }
                },
                Qt::BlockingQueuedConnection);
        },
        tr("Generating..."), WatchFunc::AllowUserInput, true);
    proposalStylesChanged(model, styles);
}

// Adds the roads named in the junction records of changed intersections. Class names and rows run
// in parallel and the shorter list sets the limit: with three names and two row lists, the third
// class is not looked at.
void ProposalHandler::AddJunctionRoads(const Database& db, const DiffStat& diff, RegionMap& regions)
{
    static const std::wstring record = L"JunctionData";
    for (size_t i = 0; i < diff.classNames.size() && i < diff.rows.size(); ++i) {
        if (db.GetClassType(diff.classNames[i]) != ClassType_Intersection)
            continue;
        for (const fdo::Row& row : diff.rows[i])
            if (row.Def().IndexOf(record) >= 0)
                JunctionCutBacks::AddRoadRegions(&db, JunctionCutBacks::RoadsOf(row.Get(record).AsString()),
                                                 regions);
    }
}

// Adds classes whose look depends on a changed class, using the box of the whole change. Classes
// that already have an entry keep it as it is. Without schema information nothing is widened, the
// roads at bridges included.
void ProposalHandler::WidenToRelatedClasses(const Database& db, const BBox2d& box, RegionMap& regions)
{
    const SchemaInfo* schema = db.GetSchemaInfo();
    if (!schema)
        return;
    // The order of the table matters: intersections added in the first round already count as
    // changed when the child relationships of roads are tested in the second.
    for (const auto& [type, mask] : kProposalRelatedClasses) {
        bool related = false;
        for (const SchemaInfo::ChildRelationship& child : schema->childRelationships(type))
            if ((child.flags & mask) != 0 && regions.count(db.GetClassID(child.className)) != 0)
                related = true;
        if (!related)
            continue;
        for (const ClassID cid : db.GetClassIDs(type))
            if (regions.count(cid) == 0)
                regions[cid].push_back(box);
    }
    // A road is cut over its bridges' decks and its earthwork stops at their
    // ends: a bridge changed (laid out, moved, gone or back), the roads there
    // are drawn anew.
    const std::vector<ClassID> bridges = db.GetClassIDs(ClassType_Bridge);
    // Also returns when the database has no bridge classes, since none_of is true for an empty
    // range.
    if (std::none_of(bridges.begin(), bridges.end(), [&regions](ClassID cid) { return regions.count(cid) != 0; }))
        return;
    for (const ClassID cid : db.GetClassIDs(ClassType_Road))
        if (regions.count(cid) == 0)
            regions[cid].push_back(box);
}

// Finds out how far the tiles lag behind the features. True means the state they were generated
// from is known: diff then holds the differences, or is left untouched if there is no cache, no
// recorded revision, or the revision equals the head commit. False means that no diff could be
// made and the caller has to generate everything.
bool ProposalHandler::GetTileCacheDiff(ITileCache* cache, DiffStat& diff, KvonModel* model)
{
    if (!cache)
        return true;
    const std::wstring revision = cache->transactionId();
    if (revision.empty())
        return true;
    GitCommitId head;
    GitRepo* repo = model ? model->FeatureRepo() : nullptr;
    if (repo && repo->LastCommitId(head, nullptr) && revision == QString::fromUtf8(head.id).toStdWString())
        return true;
    // Null if there is no repository or it cannot compare versions; the tile state then counts as
    // unknown.
    auto* versions = dynamic_cast<DbVersions*>(repo);
    FeatureDiffReadCallback reader(&diff);
    if (versions && versions->Diff(L"HEAD", revision, std::wstring(), &reader))
        return true;
    KVON_LOG(Log::Info, "The tile cache was generated from a model state the store does not know; it is generated again.");
    return false;
}

// ---------------------------------------------------------------------------
// Proposal operations

void ProposalHandler::writeWatermarks()
{
    // Called before the store commits, switches or merges, so that the watermarks shown in the
    // view are on disk by then. Does nothing without an active view.
    KvonApplication* app = KvonApplication::Instance();
    if (KvonView* view = app ? app->ActiveDocumentView() : nullptr)
        if (WatermarksUi* marks = view->GetWatermarks())
            marks->writeJSONs();
}

void ProposalHandler::reloadWatermarks()
{
    // Counterpart of writeWatermarks, called once the store holds the other proposal's or the
    // merged state.
    KvonApplication* app = KvonApplication::Instance();
    if (KvonView* view = app ? app->ActiveDocumentView() : nullptr)
        if (WatermarksUi* marks = view->GetWatermarks())
            marks->reload();
}

void ProposalHandler::refreshStyles()
{
    if (MarrowUIWrapper* wrapper = m_model ? m_model->GetStyleUIWrapper() : nullptr)
        wrapper->refreshStyles();
}

void ProposalHandler::clearModelFeatureCache()
{
    // The context is derived from the database, so only this model's entries are cleared; 0 means
    // there is nothing to clear.
    const int64_t context = m_model ? ModelCore::CacheManager::GenerateContext(m_model->Db()) : 0;
    if (context != 0)
        ModelCore::CacheManager::Instance()->clearCache(context);
}

// Asks for a name until it is free or the user cancels. Cancelling and failing both emit
// ProposalChanged with the proposal that is still active, so that listeners can return to it. On
// success the overload that takes the name emits the signals.
void ProposalHandler::AddProposal()
{
    QStringList proposals;
    QString active;
    GetProposals(proposals, active);
    NewProposalDialog dialog(QApplication::activeWindow(), QString());
    if (dialog.exec() != QDialog::Accepted) {
        Q_EMIT ProposalChanged(active);
        return;
    }
    QString name = dialog.name();
    for (;;) {
        const auto taken = std::find_if(proposals.cbegin(), proposals.cend(), [&name](const QString& proposal) {
            // Names that differ only in case count as taken: with "Plan" present, "plan" is
            // refused, and the message shows the existing spelling.
            return proposal.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (taken == proposals.cend())
            break;
        QMessageBox::warning(QApplication::activeWindow(), tr("Add Proposal"),
                             tr("Proposal \"%1\" already exists.\n\nEnter an unique proposal name.").arg(*taken),
                             QMessageBox::Ok);
        if (dialog.exec() != QDialog::Accepted) {
            Q_EMIT ProposalChanged(active);
            return;
        }
        name = dialog.name();
    }
    if (!AddProposal(name)) {
        QMessageBox::critical(QApplication::activeWindow(), tr("Add Proposal"),
                              tr("Failed to create proposal \"%1\".").arg(name), QMessageBox::Ok);
        Q_EMIT ProposalChanged(active);
    }
}

// Hands the explorer one filter text per class used in the selection, keyed by class name. All
// strings pass through QString to become UTF-8.
void ProposalHandler::AddProposalItemsToExplorerModel(const QString& proposal, const api::SelectionSet* selection)
{
    ModelExplorer* explorer = ModelExplorer::Get();
    if (!explorer || !selection)
        return;
    const Database* db = selection->getDatabase();
    ModelExplorer::ProposalFilters filters;
    for (const ClassID classId : selection->getUsedClassIDs()) {
        const std::wstring className = db ? db->GetDBClassName(classId) : std::wstring();
        filters[QString::fromStdWString(className).toStdString()] =
            QString::fromStdWString(selection->getFilter(classId).ToString()).toStdString();
    }
    explorer->onProposalAdded(proposal.toStdString(), filters);
}

bool ProposalHandler::AddProposal(const QString& name)
{
    if (!m_model || !proposalNameOk(name))
        return false;
    const ProposalBusyCursor busy(true);
    Database::CloseAllFreeConnections(nullptr);
    writeWatermarks();
    // Must precede the creation, so that pending edits are part of the state the new proposal
    // starts from.
    m_model->CommitChanges(("Commit before creating proposal " + name).toUtf8().constData(), UndoType(0));
    if (!m_model->CreateProposal(name.toStdWString().c_str(), true))
        return false;
    refreshStyles();
    clearModelFeatureCache();
    KvonApplication* app = KvonApplication::Instance();
    if (app && app->ActiveDocumentView()) {
        // Deliberately an empty map and not null: null would ask for the whole model.
        const RegionMap none; // the new proposal holds the same features
        m_model->SwitchProposal(nullptr, name.toStdWString(), &none);
    }
    // Announced as added before it is announced as active, so that listeners know the name when
    // they have to select it.
    Q_EMIT ProposalAdded(name);
    Q_EMIT ProposalChanged(name);
    return true;
}

bool ProposalHandler::ChangeProposal(const std::string& utf8Name)
{
    return ChangeProposal(QString::fromStdString(utf8Name));
}

bool ProposalHandler::ChangeProposal(const QString& name)
{
    if (!m_model || !proposalNameOk(name))
        return false;
    const ProposalBusyCursor busy(true);
    // Choosing the active proposal again is a success without a commit, a signal or a usage entry.
    if (name == GetActiveProposal())
        return true;
    writeWatermarks();
    m_model->CommitChanges(("Commit before changing to proposal " + name).toUtf8().constData(), UndoType(0));
    const bool ok = setActiveProposal(name);
    Analytics::LogUsage(kProposalUsageSwitch);
    return ok;
}

// Another proposal's or a merged proposal's features: the view asks for a
// frame now (the tiles that follow ask for theirs).
static void proposalHandlerRedrawView()
{
    KvonApplication* app = KvonApplication::Instance();
    if (KvonView* view = app ? app->ActiveDocumentView() : nullptr)
        view->Update();
}

// Does the switch for ChangeProposal and RemoveProposal, which have already checked the model and
// the name and committed pending edits. If the store refuses, it returns before anything else has
// changed. Styles and feature cache are renewed before dataSourceChanged, so that its receivers do
// not read the old proposal's data, and ProposalChanged comes last, when tiles and watermarks are
// in place.
bool ProposalHandler::setActiveProposal(const QString& name)
{
    DiffStat diff;
    if (!m_model->SwitchToProposal(name.toStdWString().c_str(), &diff))
        return false;
    refreshStyles();
    clearModelFeatureCache();
    m_model->dataSourceChanged.emit(true);
    reloadWatermarks();
    switchTileCacheProposal(name.toStdWString(), &diff);
    proposalHandlerRedrawView();
    Q_EMIT ProposalChanged(name);
    return true;
}

// Works with two diffs: the one passed in tells what differs between the proposals, tileDiff tells
// what differs between the features and the state the proposal's stored tiles were made from. If
// the tiles are up to date, only the regions of the first are passed on. If they lag behind, the
// switch covers the whole model and the tileDiff area is generated afterwards; if their state is
// unknown, everything is.
void ProposalHandler::switchTileCacheProposal(const std::wstring& name, const DiffStat* diff)
{
    KvonApplication* app = KvonApplication::Instance();
    if (!app || !app->ActiveDocumentView() || !m_model)
        return;
    DiffStat tileDiff;
    // False: the proposal's tiles come from a state the store does not know.
    bool known = true;
    const std::shared_ptr<CityGenerationContext> context = TileCacheUpdater::Instance()->generationContext();
    if (context && context->tileCacheStorage()) {
        // Only the ground layer's cache is asked; its revision stands for all tiles of the
        // proposal. If it cannot be opened, known stays true.
        const std::unique_ptr<ITileCache> cache = context->tileCacheStorage()->openTileCache(Layer::GroundLayerPrefix, name);
        if (cache)
            known = GetTileCacheDiff(cache.get(), tileDiff, m_model);
    }
    const DiffStat none;
    const DiffStat& changes = diff ? *diff : none;
    RegionMap regions;
    bool whole = !known || !tileDiff.classNames.empty();
    // A changed style may be used by features outside the diff's extent, so regions cannot
    // describe its effect.
    if (!whole)
        whole = FillRegionMap(changes, *m_model, regions) || !ChangedStyles(changes).empty();
    // Markups only accompany other changes: between proposals with the same features the map stays
    // empty.
    if (!regions.empty())
        if (const Database* db = m_model->Db()) {
            const ClassID markup = Markup::DbClassID(db);
            if (markup != -1)
                regions[markup].push_back(changes.extent);
        }
    m_model->SwitchProposal(nullptr, name, whole ? nullptr : &regions);
    // Comes after the switch, so that the new proposal is the one generated. It runs without a
    // progress window and is finished when setActiveProposal goes on to redraw and emit.
    if (!known)
        RefreshAffectedArea(&tileDiff, true, false);
    else if (!tileDiff.classNames.empty())
        RefreshAffectedArea(&tileDiff, false, false);
}

// Merges the given proposal into the active one. ProposalMerged carries the name of the source,
// and no ProposalChanged is emitted.
bool ProposalHandler::MergeProposals(const QString& from)
{
    if (!m_model || !proposalNameOk(from))
        return false;
    writeWatermarks();
    DiffStat diff;
    if (!m_model->MergeProposal(from.toStdWString().c_str(), &diff))
        return false;
    refreshStyles();
    clearModelFeatureCache();
    m_model->dataSourceChanged.emit(true);
    reloadWatermarks();
    // Limited to the merged changes, with the progress window: user input is processed here,
    // before ProposalMerged is emitted.
    RefreshAffectedArea(&diff, false, true);
    proposalHandlerRedrawView();
    Q_EMIT ProposalMerged(from);
    Analytics::LogUsage(kProposalUsageMerge);
    return true;
}

// The master cannot be removed. With ask set, any answer but Yes ends the call with nothing
// changed.
bool ProposalHandler::RemoveProposal(const QString& name, bool ask)
{
    if (!m_model || name == kProposalMaster || !proposalNameOk(name))
        return false;
    if (ask) {
        KvonApplication* app = KvonApplication::Instance();
        QMessageBox box(QMessageBox::Question, app ? app->GetApplicationName() : QString(),
                        tr("Deletion of a proposal cannot be undone. Do you want to delete proposal \"%1\"?").arg(name),
                        QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow(),
                        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
        if (box.exec() != QMessageBox::Yes)
            return false;
    }
    // Created only after the question, so that the message box does not show the busy cursor.
    const ProposalBusyCursor busy(true);
    m_model->CommitChanges(("Commit before deleting proposal " + name).toUtf8().constData(), UndoType(0));
    // The active proposal has to be left before its branch can be deleted. If the switch fails
    // nothing is deleted; if the deletion then fails, false is returned but the model stays on the
    // master.
    if (name == GetActiveProposal() && !setActiveProposal(kProposalMaster))
        return false;
    if (!m_model->DeleteProposal(name.toStdWString().c_str()))
        return false;
    if (ModelExplorer* explorer = ModelExplorer::Get())
        explorer->onProposalRemoved(name.toStdString());
    // Removes the undo steps, which could otherwise lead back to a proposal that no longer exists.
    m_model->FlushUndoStack();
    // Tiles are stored per proposal name; left behind, they could be picked up by a later proposal
    // of the same name.
    if (ITileCacheStorage* storage = m_model->tcStorage())
        storage->removeProposal(name.toStdWString());
    Q_EMIT ProposalRemoved(name);
    return true;
}

} // namespace kvon
