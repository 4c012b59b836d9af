#include <Framework/Upgrade/ModelUpgrader.h>

#include <Framework/Bookmarks/BookmarkModel.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/Upgrade/StoryboardUpgrade.h>
#include <Framework/Widgets/Theming/PointCloudShadingModel.h>
#include <Framework/Widgets/Theming/TerrainShadingModel.h>
#include <Framework/Widgets/Theming/ThemingModel.h>

#include <Oriv_Chronell/TimelineModelQt.h>
#include <Oriv_CoreAPI/DatabaseUpgradeJournal.h>
#include <Oriv_CoreAPI/UndoType.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/ITopologyUpdater.h>
#include <Oriv_Data/Road.h>
#include <Oriv_Git/DbVersions.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelCore/IRoadUpdate.h>
#include <Oriv_ModelUpgrade/StyleUpgrade.h>
#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Tessaly/IPrimitiveScheduler.h>

#include <QCoreApplication>
#include <QString>
#include <QThread>

#include <string>
#include <vector>

// Log lines of the upgrades name the document member that ran them, as they
// always have: what reads the log looks for those names.
#define KVON_LOG_FOR(level, function, expr)                                                      \
    do {                                                                                         \
        if (::kvon::Log::DoAdd(level)) {                                                         \
            ::kvon::LogStream kvon_upgrade_log_;                                                 \
            kvon_upgrade_log_ << expr;                                                           \
            ::kvon::Log::Add(level, kvon_upgrade_log_.str(), __FILE__, __LINE__, function);      \
        }                                                                                        \
    } while (0)

namespace kvon {

namespace {

// Roads of models older than this are finalised and their topology rebuilt.
const DbVersion upgraderRoadVersion(15, 0, 0);

} // namespace

ModelUpgrader::ModelUpgrader(KvonDocument& document) : m_document(document) {}

bool ModelUpgrader::upgradeFeatureRepo(DatabaseUpgradeJournal& journal, const VersionStoreOpener& openVersionStore)
{
    static const char* const where = "kvon::KvonDocument::upgradeFeatureRepoComponents";
    KvonModel* model = m_document.Model();
    if (!model || !model->Db())
        return false;
    Database* db = model->Db();

    const std::unique_ptr<GitRepoUndo> versions = openVersionStore(db);
    std::vector<std::wstring> branches;
    std::wstring current;
    if (!versions || !versions->ListBranches(branches, current)) {
        KVON_LOG_FOR(5, where, "Failed to enumerate branches during upgrade of higher-level components.");
        return false;
    }
    // Nothing can be written to a read-only model: it keeps its other
    // branches as they are, and is shown on the current one.
    if (model->IsReadOnly() && !current.empty())
        branches = {current};

    const bool olderRoads = journal.sourceVersion < upgraderRoadVersion;
    DatabaseUpgradeJournal::ProgressNotifier* notifier = journal.getNotifier();
    if (notifier) {
        notifier->setStepCount(static_cast<std::uint64_t>(branches.size()) * (olderRoads ? 3 : 1) + 1);
        notifier->setStage(L"Preparing model data...");
    }

    // Leave the branch that was current as the current one.
    struct BranchRestore {
        GitRepoUndo& versions;
        std::wstring branch;
        bool active;
        ~BranchRestore()
        {
            if (active)
                versions.Checkout(branch, nullptr);
        }
    } restore{*versions, current, branches.size() >= 2 && !current.empty()};
    const auto logCheckoutFailed = [](const std::wstring& branch) {
        KVON_LOG_FOR(5, where,
                     "Failed to check out branch '" << QString::fromStdWString(branch)
                                                    << "' during upgrade of higher-level components.");
    };

    bool result = true;
    for (const std::wstring& branch : branches) {
        if (!result)
            break;
        if (notifier)
            notifier->setDetail(branch);
        if (!versions->Checkout(branch, nullptr)) {
            // A branch that was not upgraded would be left behind the others:
            // the upgrade fails and the open path rolls it back.
            logCheckoutFailed(branch);
            result = false;
            break;
        }
        // Features cached from the branch before must not leak into this one.
        ModelCore::CacheManager::Instance()->clearCache(m_document.sessionHandler());
        if (notifier)
            notifier->stepDone();
        const bool pointClouds = model->DoPointCloudUpgrade(db, journal.sourceVersion);
        const bool roads = model->DoConstrainedRoadUpgrade(db, journal.sourceVersion);
        result = pointClouds && roads;
        if (model->isTessalyMode() && journal.roadsModified) {
            result = finalizeModelRoads(journal) && result;
            result = updateTopology(journal) && result;
        }
    }
    if (notifier)
        notifier->setDetail(std::wstring());
    // Back on the branch the user left, before the previews are committed to
    // it; a model left on another branch would show the wrong proposal.
    if (result && restore.active) {
        restore.active = false;
        if (!versions->Checkout(current, nullptr)) {
            logCheckoutFailed(current);
            return false;
        }
        ModelCore::CacheManager::Instance()->clearCache(m_document.sessionHandler());
    }

    if (result && StyleUpgrade::HasPendingStylePreviews(journal)) {
        if (QCoreApplication::instance() && QThread::currentThread() != QCoreApplication::instance()->thread()) {
            KVON_LOG_FOR(5, where, "Can only generate preview images in main thread.");
            return false;
        }
        // Previews are rendered by the style UI, which has no renderer here:
        // a preview that must be saved cannot be written.
        const auto preview = [](const std::wstring& /*styleId*/, bool save) { return !save; };
        if (!StyleUpgrade::GeneratePendingStylePreviews(journal, preview))
            return false;
        if (!model->CommitChanges("Generate style previews", UndoType_Default) || !model->FlushUndoStack()) {
            KVON_LOG_FOR(5, where, "Couldn't commit generated style previews.");
            return false;
        }
    }
    return result;
}

std::unique_ptr<GitRepoUndo> ModelUpgrader::openDbVersions(Database* db)
{
    // Over the Database itself: walking the branches checks each one out,
    // which only the Database's writer and journal can do.
    return std::make_unique<DbVersions>(db);
}

bool ModelUpgrader::upgradeMetaRepo(DatabaseUpgradeJournal& journal)
{
    static const char* const where = "kvon::KvonDocument::upgradeMetaRepoComponents";
    KvonModel* model = m_document.Model();
    if (!model)
        return false;
    TimelineModelQt* timeline = m_document.GetTimeline();
    const std::wstring unverPath = m_document.GetUnverPath();
    timeline->setJsonFilesFolder(
        TimelineModelQt::DefaultJsonFilesFolder(QString::fromStdWString(unverPath).toStdString()), true);

    const QString unverFolder = QString::fromStdWString(model->getUnverDataFolder());
    if (!StoryboardUpgrade::upgradeStoryboardData(unverFolder, &m_document))
        return false;
    if (!timeline->load(std::string()))
        return false;
    if (!StoryboardUpgrade::upgradeFromPelmara(unverFolder, &m_document))
        return false;

    if (!m_document.GetBookmarks()->upgrade()) {
        KVON_LOG_FOR(5, where, "Failed to upgrade bookmarks.");
        return false;
    }
    if (!m_document.GetThemingModel()->upgrade(&m_document)) {
        KVON_LOG_FOR(5, where, "Failed to upgrade theming model.");
        return false;
    }
    if (!m_document.GetTerrainShadingModel()->upgrade(&m_document)) {
        KVON_LOG_FOR(5, where, "Failed to upgrade terrain shading model.");
        return false;
    }
    if (!m_document.GetPointCloudShadingModel()->upgrade(&m_document)) {
        KVON_LOG_FOR(5, where, "Failed to upgrade point cloud shading model.");
        return false;
    }
    if (DatabaseUpgradeJournal::ProgressNotifier* notifier = journal.getNotifier())
        notifier->stepDone();
    return true;
}

namespace {

// Longest component road the model keeps; longer ones are cut to it.
constexpr double upgraderMaxComponentRoadLength = 2000000.0;

// The constrained definitions that `filter` selects and whose asset is a
// component road, in table order.
std::vector<ClassFeatureID> upgraderComponentRoadDefinitions(const Database* db, const fdo::Expression& filter)
{
    std::vector<ClassFeatureID> ids;
    ConstrainedDefinition definitions(db);
    if (!definitions.isValid() || !definitions.querySequential(filter))
        return ids;
    while (definitions.readNext()) {
        if (db->GetClassType(definitions.getAssetType()) == ClassType_Road)
            ids.push_back(definitions.getClassFeatureID());
    }
    // Collected first: finalising a road writes, and writing while a query is
    // open is not allowed.
    definitions.endQuery();
    return ids;
}

// Brings the component roads of those definitions into shape: overlong roads
// are truncated, zero-length ones removed where they can be, and the rest
// committed. Road problems are logged and never fail the caller. With a
// journal, what changed is recorded in its flags.
void upgraderFinalizeComponentRoads(Database* db, const fdo::Expression& filter, const char* where,
                                    DatabaseUpgradeJournal* journal)
{
    const auto roadChanged = [journal] {
        if (journal) {
            journal->regenerate = true;
            journal->roadsModified = true;
        }
    };
    const int64_t ctx = ModelCore::CacheManager::GenerateContext(db);
    ModelCore::CacheManager* cache = ModelCore::CacheManager::Instance();
    for (const ClassFeatureID& id : upgraderComponentRoadDefinitions(db, filter)) {
        const std::shared_ptr<ModelCore::IRoadModel> road =
            cache->getFeatureAs<ModelCore::IRoadModel>(ctx, id);
        if (!road)
            continue;
        const std::wstring uniqueId = road->guid();
        const std::shared_ptr<const ModelCore::IRoadGeometry> geometry = road->getRoadGeometry();
        const double length = geometry ? geometry->getLength() : 0.0;
        auto* update = dynamic_cast<ModelCore::IRoadUpdate*>(road->getFeatureUpdate());

        if (length > upgraderMaxComponentRoadLength) {
            if (journal)
                journal->featuresModified = true;
            if (road->truncate(upgraderMaxComponentRoadLength)) {
                KVON_LOG_FOR(4, where, "Component road was truncated: Exceeded maximum length of "
                                           << upgraderMaxComponentRoadLength << "m.");
            } else {
                KVON_LOG_FOR(4, where, "Component road exceeds maximum length of "
                                           << upgraderMaxComponentRoadLength << "m. but failed to truncate.");
            }
        } else if (length * length <= 1e-16) {
            if (update && update->remove()) {
                roadChanged();
                KVON_LOG_FOR(4, where, "Zero length Component road was removed. Unique indentifier: " << uniqueId);
                continue; // nothing left to commit
            }
            KVON_LOG_FOR(4, where, "Zero length Component road detected. Unique indentifier: " << uniqueId);
        }

        if (const std::shared_ptr<ModelCore::IRoadAuxiliary> auxiliary = road->getAuxiliary()) {
            if (!auxiliary->isValid())
                auxiliary->rebuild();
        }
        if (update && update->commit())
            roadChanged();
    }
}

} // namespace

bool ModelUpgrader::finalizeModelRoads(DatabaseUpgradeJournal& journal)
{
    if (!(journal.sourceVersion < upgraderRoadVersion))
        return true;
    KvonModel* model = m_document.Model();
    if (model && model->Db())
        upgraderFinalizeComponentRoads(model->Db(), fdo::Expression(),
                                       "kvon::KvonDocument::doFinalizeModelRoadUpgrade", &journal);
    if (DatabaseUpgradeJournal::ProgressNotifier* notifier = journal.getNotifier())
        notifier->stepDone();
    return true;
}

bool ModelUpgrader::finalizeImportedRoads(Database* db, const wchar_t* dataSourceID)
{
    if (ModelCore::CacheManager::GenerateContext(db) == 0)
        return false;
    // No data source named, or definitions that cannot name one: no road came from it.
    if (dataSourceID) {
        const ConstrainedDefinition definitions(db);
        if (!definitions.isValid() || definitions.getTableDef()->IndexOf(CityObject::_DataSourceID()) < 0)
            return true;
    }
    const fdo::Expression filter =
        dataSourceID ? CityObject::CreateFilterByDataSourceID(dataSourceID) : fdo::Expression::None();
    upgraderFinalizeComponentRoads(db, filter, "kvon::KvonDocument::doFinalizeImportedRoadSave", nullptr);
    return true;
}

bool ModelUpgrader::updateTopology(DatabaseUpgradeJournal& journal)
{
    if (!(journal.sourceVersion < upgraderRoadVersion))
        return true;
    KvonModel* model = m_document.Model();
    if (!model)
        return false;
    Database* db = model->Db();
    BBox2d extent;
    if (db) {
        for (ClassID classID : db->GetClassIDs(ClassType_Road)) {
            Road roads(db, classID);
            const BBox2d box = roads.queryExtent();
            if (box.isValid())
                extent.extend(box);
        }
    }
    if (db && extent.isValid()) {
        if (std::shared_ptr<ITopologyUpdater> updater = ITopologyUpdater::Create(db, extent)) {
            updater->update();
            RecreateAllModelPrimitives(0);
            model->FlushUndoStack();
        }
    }
    journal.regenerate = true;
    if (DatabaseUpgradeJournal::ProgressNotifier* notifier = journal.getNotifier())
        notifier->stepDone();
    return true;
}

} // namespace kvon
