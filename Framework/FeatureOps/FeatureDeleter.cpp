#include "FeatureDeleter.h"

#include <Framework/KvonBusyIndicator.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonToolCapabilities.h>
#include <Framework/SelectionSet.h>
#include <Framework/Services/BridgeRefreshHandler.h>
#include <Framework/Tools/DrawTools/TunnelRefreshHandler.h>

#include <Oriv_CoreAPI/InternalSelectionSet.h>
#include <Oriv_CoreAPI/MarkupSelector.h>
#include <Oriv_CoreAPI/TransportationUnitSupport.h>
#include <Oriv_CoreAPI/UndoType.h>
#include <Oriv_Data/Bridge.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/ITopologyUpdater.h>
#include <Oriv_Data/Tunnel.h>
#include <Oriv_FeatureUpdater/UpdateManager.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelCore/ModelWater/IWaterCoreServices.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Oriv_Platform/Tasks.h>
#include <Oriv_Platform/ThreadCheck.h>
#include <Oriv_RoadsApp/IRoadsAppServices.h>
#include <Oriv_SiteDesignCore/SiteDesign/SiteCore/ISiteDesignCoreServices.h>
#include <Oriv_Tessaly/IPrimitiveScheduler.h>
#include <Oriv_Tessaly/PrimitiveCreationAPI.h>
#include <Oriv_Tessaly/TerrainAPI.h>
#include <Oriv_Tin/TerrainOperationTable.h>
#include <Oriv_TransportationModel/ConstraintUtils.h>

#include <algorithm>
#include <optional>
#include <set>

namespace kvon {

namespace {

// Handed to the third site-design service.
constexpr ClassType kDeleteSiteAreaType = ClassType_BuildingPad;
// Site-design features that the site-design feature service cleans up.
constexpr ClassType kDeleteSiteFeatureTypes[] = {ClassType_Coverage, ClassType_ProjectSite, ClassType_RightOfWay,
                                                 ClassType_Parcel, ClassType_Easement};
// Dependents of a site road closer than this go with it.
constexpr double kDeleteSiteRoadTolerance = 0.5;
// The road's transitions and the abutments reach past a bridge's ends.
constexpr double kDeleteRoadMargin = 10.0;

// Classes the delete command never deletes: they go with their owners.
const wchar_t* const kDeleteNeverJunctionClasses[] = {L"TGTessalyIntersection", L"IntersectionRegion",
                                                      L"Roundabout", L"IntersectionArm"};
const wchar_t* const kDeleteNeverBridgePartClasses[] = {L"GirderSegmentGroup", L"Girder", L"Deck",
                                                        L"SliceDefinition", L"TunnelSegment"};

void deleteUnselectClass(SelectionSet& selection, const Database* db, const wchar_t* className)
{
    const ClassID id = db->GetClassID(className);
    if (id >= 0)
        selection.clear(id);
}

// Bridges and tunnels are deletable while an edit tool is current, or when
// no view or tool manager can tell; under any other tool they are kept.
bool deleteMayTakeStructures()
{
    return KvonToolCapabilities::EditToolCurrent().value_or(true);
}

void deleteAddRegion(std::map<short, std::vector<BBox2d>>& regions, ClassID classID, const BBox2d& box)
{
    if (box.isValid())
        regions[classID].push_back(box);
}

// The terrain operations (gradings, cut-outs) a road or structure owns go
// with it; in Tessaly mode the terrain they shaped is generated again. What
// the terrain library could not do is logged, never taken as done.
void deleteRemoveTerrainOperations(Database* db, bool tessaly, const ClassFeatureID& owner,
                                   std::map<short, std::vector<BBox2d>>& regions)
{
    // The document's own model: the terrain library is pointed at a model
    // only while it is prepared.
    TerrainAPI terrain(db);
    const TerrainAPI::OperationFilter filter(ObjectInfo(owner), 0, std::wstring(), BBox2d(),
                                             TerrainOperationType_Any);
    const std::wstring feature = db->GetDBClassName(owner.classID) + L" " + std::to_wstring(owner.featureID);
    if (tessaly) {
        if (const std::optional<BBox2d> extent = terrain.getTerrainOperationExtents(filter))
            deleteAddRegion(regions, owner.classID, *extent);
        else
            KVON_LOG(Log::Warning, L"The extent of the terrain operations of " << feature
                                       << L" is not available: the terrain they shaped is not generated again");
    }
    if (!terrain.removeOperations(filter))
        KVON_LOG(Log::Warning, L"The terrain operations of " << feature << L" were not removed");
}

// Whatever else filed terrain operations (a road without a design record,
// a pad) gives its ground back with its row: no operation outlives its owner.
void deleteRemoveOwnedTerrainOperations(Database* db, bool tessaly, const std::vector<ClassFeatureID>& deleted,
                                        std::map<short, std::vector<BBox2d>>& regions)
{
    std::vector<StoredTerrainOperation> rows;
    if (!TerrainOperationTable::Read(*db, BBox2d(), rows)) {
        KVON_LOG(Log::Warning, L"The terrain operations of the deleted features cannot be read: they are left in place");
        return;
    }
    std::set<ClassFeatureID> owners;
    for (const StoredTerrainOperation& row : rows)
        owners.emplace(row.owner.classID(), row.owner.featureID());
    for (const ClassFeatureID& feature : deleted)
        if (owners.erase(feature))
            deleteRemoveTerrainOperations(db, tessaly, feature, regions);
}

// The road under a deleted bridge is drawn whole again there, its
// earthwork across the gap: its own rows' tiles over the bridge's stretch.
void deleteAddRoadRegion(int64_t ctx, const ClassFeatureID& bridge, std::map<short, std::vector<BBox2d>>& regions)
{
    const auto structure = ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IBridgeModel>(ctx, bridge);
    const auto road = structure ? structure->hostRoadModel() : nullptr;
    std::vector<ClassFeatureID> rows;
    if (!road || !road->getAssociatedFeatures(rows))
        return;
    const BBox2d box = structure->extent();
    if (!box.isValid())
        return;
    const BBox2d wider(box.min - Vec2d(kDeleteRoadMargin, kDeleteRoadMargin),
                       box.max + Vec2d(kDeleteRoadMargin, kDeleteRoadMargin));
    for (const ClassFeatureID& row : rows)
        deleteAddRegion(regions, row.classID, wider);
}

// What the water library laid out for design roads (their drainage networks
// and culverts, wherever those reach), gathered while the roads still
// exist; the deletion below removes them with the rest. `roads` are road
// rows, or with `definitions` the design roads themselves.
void deleteCollectRoadDrainage(Database* db, const std::vector<ClassFeatureID>& roads, bool definitions,
                               std::map<short, std::vector<int64_t>>& drainage,
                               std::map<short, std::vector<BBox2d>>& regions)
{
    const auto water = DynamicServiceManager::getService<WaterCore::IWaterCoreServices>();
    if (!water || roads.empty())
        return;
    WaterCore::FeatureIdMap along;
    const std::set<ClassFeatureID> ids(roads.begin(), roads.end());
    if (definitions)
        water->removeDrainageAlongRoads(along, db, ids, true, ClassType(0));
    else
        water->removeDrainageAlongDesignRoads(along, db, ids, true, ClassType(0));
    for (const auto& [cls, ids] : along) {
        if (ids.empty())
            continue;
        std::vector<int64_t>& into = drainage[static_cast<short>(cls)];
        for (const int64_t id : ids)
            if (std::find(into.begin(), into.end(), id) == into.end())
                into.push_back(id);
        // Culverts and outfalls reach past the road: their own extent is drawn again.
        const BBox2d box =
            CityObject(db, cls).queryExtent(fdo::Expression::CreateInFilter(DatabaseTable::_ID(), ids));
        if (!box.isEmpty())
            regions[static_cast<short>(cls)].push_back(box);
    }
}

} // namespace

FeatureDeleter::FeatureDeleter(KvonDocument& document) : m_document(document) {}

FeatureDeleter::~FeatureDeleter()
{
    waitForCommit();
}

void FeatureDeleter::waitForCommit()
{
    if (m_commit.valid())
        m_commit.wait();
}

bool FeatureDeleter::deleteSelection(bool createCheckpoint)
{
    ORIV_ASSERT_MAIN_THREAD();
    KvonModel* model = m_document.Model();
    Database* db = model ? model->Db() : nullptr;
    const std::shared_ptr<SelectionSet> selectionSet = m_document.GetSelectionSet();
    if (!db || !selectionSet)
        return false;
    // Undo steps keep the order of the deletions.
    waitForCommit();
    const KvonBusyIndicator::Scope busy;

    SelectionSet& selection = *selectionSet;
    for (ClassID id : db->GetClassIDs(ClassType_Intersection))
        selection.clear(id);
    for (const wchar_t* name : kDeleteNeverJunctionClasses)
        deleteUnselectClass(selection, db, name);
    for (const wchar_t* name : kDeleteNeverBridgePartClasses)
        deleteUnselectClass(selection, db, name);
    if (!deleteMayTakeStructures()) {
        deleteUnselectClass(selection, db, L"Bridge");
        deleteUnselectClass(selection, db, L"Tunnel");
    }

    // Units of features go as a whole.
    api::InternalSelectionSet toDelete(db);
    toDelete.combineSet(api::SelectionSet::Replace, selection);
    TransportationUnitSupport::ResolveSelection(toDelete);
    api::MarkupSelector(db).GetSelectionSetForDelete(toDelete);

    std::vector<short> deletedClassIDs;
    std::vector<ClassFeatureID> notified;
    std::map<short, std::vector<BBox2d>> regions;
    model->updateWithProgress([&] { deleteObjects(db, &toDelete, deletedClassIDs, notified, regions); });

    for (const ClassFeatureID& id : notified)
        Q_EMIT m_document.FeatureChanged(id.classID, id.featureID);

    selection.clear(-1);

    // Rows that went always end in an undo step and the class notifications,
    // also when none of them had an extent (then nothing is generated again):
    // otherwise the deletion would sit in the next step under another name.
    if (!deletedClassIDs.empty()) {
        // The queued notification is dropped should the document go first.
        KvonDocument* doc = &m_document;
        m_commit = Tasks::Run(L"commit deleted features", [doc, createCheckpoint, deletedClassIDs] {
            if (createCheckpoint)
                doc->UndoCheckpoint(QStringLiteral("Delete features"), UndoType_Default);
            // Listeners are widgets: they hear of the classes on the document's thread.
            QMetaObject::invokeMethod(
                doc,
                [doc, deletedClassIDs] {
                    for (short classID : deletedClassIDs)
                        Q_EMIT doc->FeaturesChanged(classID);
                },
                Qt::QueuedConnection);
        });
    }
    if (!regions.empty())
        model->Generate(&regions, false, false, false, false);
    return !regions.empty();
}

void FeatureDeleter::deleteObjects(Database* db, const api::InternalSelectionSet* set,
                                   std::vector<short>& deletedClassIDs, std::vector<ClassFeatureID>& notifiedFeatures,
                                   std::map<short, std::vector<BBox2d>>& regions)
{
    namespace Updater = LogicLayer::UpdateManager;
    using SiteServices = SiteDesign::SiteCore::ISiteDesignCoreServices;

    deletedClassIDs.clear();
    notifiedFeatures.clear();
    regions.clear();
    if (!db || !set)
        return;

    const std::vector<ClassID> classes = set->getUsedClassIDs();
    deletedClassIDs.assign(classes.begin(), classes.end());

    const int64_t ctx = ModelCore::CacheManager::GenerateContext(db);
    ModelCore::CacheManager* cache = ModelCore::CacheManager::Instance();
    std::vector<ClassFeatureID> roads;      // component roads
    std::vector<ClassFeatureID> otherRoads; // roads of the other kind (Tessaly mode)
    std::vector<ClassFeatureID> bridges;
    std::vector<ClassFeatureID> tunnels;
    std::map<short, std::vector<int64_t>> drainage;
    BBox2d roadExtent;
    const bool tessaly = db->IsTessalyMode();
    BridgeRefreshHandler bridgeRefresh(ctx);
    TunnelRefreshHandler tunnelRefresh(ctx);

    api::InternalSelectionSet notifySet(db);
    api::MarkupSelector(db).GetSelectionSetForNotify(*set, notifySet);
    const std::vector<ClassID> notifyClasses = notifySet.getUsedClassIDs();

    const std::shared_ptr<SiteServices> site = DynamicServiceManager::getService<SiteServices>();
    const std::shared_ptr<SiteServices::IRoadService> siteRoads = site ? site->roadService() : nullptr;
    const std::shared_ptr<SiteServices::IFeatureRemovalService> siteFeatures = site ? site->featureService() : nullptr;
    const std::shared_ptr<SiteServices::IFeatureRemovalService> siteAreas = site ? site->areaService() : nullptr;

    for (ClassID classID : classes) {
        CityObject table(db, classID);
        const BBox2d extent = table.queryExtent(set->getFilter(classID));
        deleteAddRegion(regions, classID, extent);

        std::vector<ClassFeatureID> features;
        set->queryClassFeatureIDs(classID, features);
        const ClassType type = db->GetClassType(classID);
        if (type == ClassType_Road) {
            roadExtent.extend(extent);
            roads.insert(roads.end(), features.begin(), features.end());
            if (!features.empty()) {
                // The network parented to the road, also without the water library.
                Updater::CollectAndDeleteDrainageComponentsUnderRoad(db, features, drainage, true);
                deleteCollectRoadDrainage(db, features, false, drainage, regions);
            }
        } else if (type == ClassType_Railway && tessaly) {
            // Outside Tessaly mode these rows are no roads of the topology.
            roadExtent.extend(extent);
            otherRoads.insert(otherRoads.end(), features.begin(), features.end());
        } else if (type == ClassType_ConstrainedDefinition) {
            deleteCollectRoadDrainage(db, features, true, drainage, regions);
            for (const ClassFeatureID& definition : features) {
                bridgeRefresh.AddRoadForRemoval(definition);
                tunnelRefresh.AddRoadForRemoval(definition);
                if (siteRoads) {
                    std::vector<ClassFeatureID> removed;
                    std::map<short, std::vector<BBox2d>> siteRegions;
                    siteRoads->removeRoad(definition, true, removed, siteRegions);
                }
            }
        } else if (type == ClassType_Bridge) {
            for (const ClassFeatureID& bridge : features) {
                bridges.push_back(bridge);
                deleteAddRoadRegion(ctx, bridge, regions);
                bridgeRefresh.AddBridgeForRemoval(bridge);
            }
        } else if (Bridge::IsComponentClassType(type, true)) {
            for (const ClassFeatureID& part : features)
                bridgeRefresh.AddBridgeComponentForRemoval(part);
        } else if (type == ClassType_Tunnel) {
            for (const ClassFeatureID& tunnel : features) {
                tunnels.push_back(tunnel);
                tunnelRefresh.AddTunnelForRemoval(tunnel);
            }
        } else if (Tunnel::IsComponentClassType(type, true)) {
            for (const ClassFeatureID& part : features)
                tunnelRefresh.AddTunnelComponentForRemoval(part);
        } else if (type == ClassType_ParkingArea) {
            if (siteRoads)
                siteRoads->removeRoadFeatures(features, db, {ClassType_ParkingRow}, kDeleteSiteRoadTolerance);
        } else if (std::find(std::begin(kDeleteSiteFeatureTypes), std::end(kDeleteSiteFeatureTypes), type)
                   != std::end(kDeleteSiteFeatureTypes)) {
            if (siteFeatures)
                for (const ClassFeatureID& feature : features)
                    siteFeatures->removeFeature(feature);
        } else if (type == kDeleteSiteAreaType) {
            if (siteAreas)
                for (const ClassFeatureID& feature : features)
                    siteAreas->removeFeature(feature);
        }
    }

    // Roads with a design record are handed over as that record.
    std::vector<std::pair<ClassFeatureID, ClassFeatureID>> roadDefinitions;
    std::shared_ptr<ITopologyUpdater> topology;
    if (roadExtent.isValid() && (!roads.empty() || !otherRoads.empty())) {
        topology = ITopologyUpdater::Create(db, roadExtent);
        for (const ClassFeatureID& road : roads) {
            const ClassFeatureID definition = ConstraintUtils::getConstrainedDefIDFromRoadID(db, road);
            if (definition.isValid()) {
                roadDefinitions.emplace_back(road, definition);
                PrimitiveCreationAPI(db, db->GetCoordinateSystem(), road).deletePrimitives(BBox2d());
                deleteRemoveTerrainOperations(db, tessaly, road, regions);
                if (topology)
                    topology->addFeature(definition);
            } else if (topology) {
                topology->addFeature(road);
            }
        }
        if (topology)
            for (const ClassFeatureID& road : otherRoads)
                topology->addFeature(road);
    }

    for (const ClassFeatureID& bridge : bridges)
        deleteRemoveTerrainOperations(db, tessaly, bridge, regions);
    bridgeRefresh.RemovePrimitives();
    for (const ClassFeatureID& tunnel : tunnels)
        deleteRemoveTerrainOperations(db, tessaly, tunnel, regions);
    tunnelRefresh.RemovePrimitives();

    if (roadExtent.isValid()) {
        // The design roads learn which of their bridges go with them.
        for (const auto& [road, definition] : roadDefinitions) {
            auto roadModel = cache->getFeatureAs<ModelCore::IRoadModel>(ctx, definition);
            if (!roadModel)
                continue;
            Updater::StartStateInfo start = Updater::StartUpdate(roadModel);
            start.SetRemovedFeatureIds(bridges);
            Updater::CommitDelete(roadModel, start);
        }
    }

    std::vector<ClassFeatureID> deleted;
    for (ClassID classID : classes) {
        std::vector<ClassFeatureID> features;
        set->queryClassFeatureIDs(classID, features);
        deleted.insert(deleted.end(), features.begin(), features.end());
        // A cached feature, typed or plain, must not outlive its row.
        cache->removeFeaturesFromCache(ctx, features);
        CityObject table(db, classID);
        if (!table.remove(set->getFilter(classID)))
            KVON_LOG(Log::Warning, L"Deleting the selected features of class " << db->GetDBClassName(classID)
                                                                                 << L" failed");
    }
    // After the design roads committed their deletion, which files their
    // gradings anew while their rows still stand.
    deleteRemoveOwnedTerrainOperations(db, tessaly, deleted, regions);

    for (ClassID classID : notifyClasses) {
        CityObject table(db, classID);
        deleteAddRegion(regions, classID, table.queryExtent(notifySet.getFilter(classID)));
    }
    for (ClassID classID : notifyClasses) {
        std::vector<int64_t> ids;
        notifySet.getFeatureSet(classID).queryFeatureIDs(ids);
        for (int64_t id : ids)
            notifiedFeatures.emplace_back(classID, id);
    }

    if (topology) {
        const std::set<ClassFeatureID> touched = topology->update();
        IPrimitiveScheduler::FlushModelPrimitives();
        if (auto roadsApp = DynamicServiceManager::getService<IRoadsAppServices>()) {
            roadsApp->collectChangedClassIDs(touched, deletedClassIDs);
            roadsApp->collectChangedRegions(touched, regions, roadExtent);
        }
    }

    if (!drainage.empty()) {
        // A network's outfall may lie past the road: where the parts stood is drawn again too.
        std::map<short, BBox2d> stood;
        for (const auto& [cls, ids] : drainage)
            if (!ids.empty())
                stood[cls] = CityObject(db, cls).queryExtent(fdo::Expression::CreateInFilter(DatabaseTable::_ID(), ids));
        if (!Updater::CollectAndDeleteDrainageComponentsUnderRoad(db, roads, drainage, false))
            KVON_LOG(Log::Warning, L"Deleting the drainage networks of the deleted roads failed");
        for (const auto& entry : drainage) {
            if (std::find(deletedClassIDs.begin(), deletedClassIDs.end(), entry.first) == deletedClassIDs.end())
                deletedClassIDs.push_back(entry.first);
            BBox2d box = stood[entry.first];
            if (roadExtent.isValid())
                box.extend(roadExtent);
            std::vector<BBox2d>& boxes = regions[entry.first];
            if (boxes.empty())
                boxes.push_back(box);
            else if (box.isValid())
                boxes.front().extend(box);
        }
    }

    bridgeRefresh.CommitUpdates(regions);
    tunnelRefresh.CommitUpdates(regions);
}

} // namespace kvon
