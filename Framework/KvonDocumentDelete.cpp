// Deleting features: the delete command's entry point and the deletion
// engine the attribute table shares.

#include "KvonDocument.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonView.h>
#include <Framework/SelectionSet.h>
#include <Framework/Tools/Tool.h>
#include <Framework/Tools/ToolManager.h>

#include <Oriv_CoreAPI/InternalSelectionSet.h>
#include <Oriv_CoreAPI/MarkupSelector.h>
#include <Oriv_CoreAPI/UndoType.h>
#include <Oriv_Data/Bridge.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/ITopologyUpdater.h>
#include <Oriv_Data/Tunnel.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Tasks.h>

#include <QApplication>
#include <QCursor>

#include <algorithm>
#include <set>

namespace kvon {

namespace {

// Deletes the selected features in two stages. The command first drops from the selection the
// classes that may not be deleted on their own, copies what is left into an internal set and hands
// that set to the static engine under a progress window. The engine reads extents and dependent
// features while the rows still exist, removes the rows, then lets the topology updater rebuild
// what the roads touched. Its three output containers drive the rest: single-feature signals at
// once, the undo step and class signals from a background task, and regeneration of the collected
// areas. A later deletion waits for that task first.
constexpr ClassType kDeleteComponentRoadType = 205;
constexpr ClassType kDeleteOtherRoadType = 206;
constexpr ClassType kDeleteJunctionPartType = 214;

// Classes the delete command never deletes: they go with their owners.
const wchar_t* const kDeleteNeverJunctionClasses[] = {L"TGTessalyIntersection", L"IntersectionRegion",
                                                      L"Roundabout", L"IntersectionArm"};
const wchar_t* const kDeleteNeverBridgePartClasses[] = {L"GirderSegmentGroup", L"Girder", L"Deck",
                                                        L"SliceDefinition", L"TunnelSegment"};

// The test on the ID matters: a negative ID passed to clear does not mean "no class", since
// DeleteSelection uses clear(-1) to empty the whole selection. A class name the database does not
// know must therefore be skipped here.
void deleteUnselectClass(SelectionSet& selection, const Database* db, const wchar_t* className)
{
    const ClassID id = db->GetClassID(className);
    if (id >= 0)
        selection.clear(id);
}

// Bridges and tunnels are deletable while an edit tool is current, or when
// no view or tool manager can tell; under any other tool they are kept.
bool deleteKeepsStructures()
{
    // True leaves bridges and tunnels in the selection, so they are deleted; false makes the
    // caller unselect them. Each missing link in the chain from application to tool manager ends
    // in true.
    KvonApplication* app = KvonApplication::Instance();
    KvonView* view = app ? app->ActiveDocumentView() : nullptr;
    ToolManager* tools = view ? view->GetToolManager() : nullptr;
    if (!tools)
        return true;
    // A tool manager without a current tool gives false, unlike a missing manager. The test goes
    // by Qt's class name, so tools derived from the edit tool pass too, and renaming that class or
    // its namespace would silently break it.
    Tool* current = tools->CurrentTool();
    return current && current->inherits("kvon::EditTool");
}

// Invalid boxes are dropped before the map is indexed, so a class without an extent gets no entry.
// DeleteSelection relies on this when it takes a non-empty map to mean that there is something to
// regenerate.
void deleteAddRegion(std::map<short, std::vector<BBox2d>>& regions, ClassID classID, const BBox2d& box)
{
    if (box.isValid())
        regions[classID].push_back(box);
}

} // namespace

bool KvonDocument::DeleteSelection(bool createCheckpoint)
{
    Database* db = m_model ? m_model->Db() : nullptr;
    if (!db || !m_selectionSet)
        return false;
    // Undo steps keep the order of the deletions.
    if (m_deleteCommit.valid())
        m_deleteCommit.wait();
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    // A local object restores the cursor, so every way out of the function, an exception included,
    // undoes the override.
    struct CursorRestore {
        ~CursorRestore() { QApplication::restoreOverrideCursor(); }
    } cursorRestore;

    SelectionSet& selection = *m_selectionSet;
    // Junction parts are found by class type, so this covers however many classes of that type the
    // database has; the lists below go by name.
    for (ClassID id : db->GetClassIDs(kDeleteJunctionPartType))
        selection.clear(id);
    for (const wchar_t* name : kDeleteNeverJunctionClasses)
        deleteUnselectClass(selection, db, name);
    for (const wchar_t* name : kDeleteNeverBridgePartClasses)
        deleteUnselectClass(selection, db, name);
    if (!deleteKeepsStructures()) {
        deleteUnselectClass(selection, db, L"Bridge");
        deleteUnselectClass(selection, db, L"Tunnel");
    }

    // The copy is taken only after the unselecting above, so the excluded classes do not enter it
    // through the selection. The selector then works on the copy, and the user's selection is not
    // altered by it.
    api::InternalSelectionSet toDelete(db);
    toDelete.combineSet(api::SelectionSet::Replace, selection);
    api::MarkupSelector(db).GetSelectionSetForDelete(toDelete);

    std::vector<short> deletedClassIDs;
    std::vector<ClassFeatureID> notified;
    std::map<short, std::vector<BBox2d>> regions;
    // The lambda fills local containers by reference and they are read straight afterwards, so the
    // update has to be finished when this call returns.
    m_model->updateWithProgress([&] { DeleteObjects(db, &toDelete, deletedClassIDs, notified, regions); });

    for (const ClassFeatureID& id : notified)
        Q_EMIT FeatureChanged(id.classID, id.featureID);

    // -1 stands for all classes here.
    selection.clear(-1);

    // Rows that went must end in an undo step and their class notifications
    // even when none of them had an extent; otherwise the deletion would
    // join whatever step comes next.
    if (!deletedClassIDs.empty()) {
        // The queued notification is dropped should the document go first.
        KvonDocument* doc = this;
        // The class list is captured by value because the task can outlive this call. The task
        // runs even when no checkpoint is wanted, since the class notifications are still due;
        // with a checkpoint, they are queued only after the commit has returned.
        m_deleteCommit = Tasks::Run(L"commit deleted features", [doc, createCheckpoint, deletedClassIDs] {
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
        m_model->Generate(&regions, false, false, false, false);
    // False does not mean that nothing was deleted: rows without a valid extent go without adding
    // an area.
    return !regions.empty();
}

void KvonDocument::DeleteObjects(Database* db, const api::InternalSelectionSet* set,
                                 std::vector<short>& deletedClassIDs,
                                 std::vector<ClassFeatureID>& notifiedFeatures,
                                 std::map<short, std::vector<BBox2d>>& regions)
{
    // The outputs are cleared before the null check, so a caller never reads results left from an
    // earlier run.
    deletedClassIDs.clear();
    notifiedFeatures.clear();
    regions.clear();
    if (!db || !set)
        return;

    const std::vector<ClassID> classes = set->getUsedClassIDs();
    deletedClassIDs.assign(classes.begin(), classes.end());

    const int64_t ctx = ModelCore::CacheManager::GenerateContext(db);
    const bool tessaly = db->IsTessalyMode();
    std::vector<ClassFeatureID> roads;      // component roads
    std::vector<ClassFeatureID> otherRoads; // roads of the other kind (Tessaly mode)
    BBox2d roadExtent;

    // The features to notify are derived from the set before any row is removed, while the
    // database can still answer for the deleted ones.
    api::InternalSelectionSet notifySet(db);
    api::MarkupSelector(db).GetSelectionSetForNotify(*set, notifySet);
    const std::vector<ClassID> notifyClasses = notifySet.getUsedClassIDs();

    // First pass, reading only: extents have to be measured now, because the rows are gone after
    // the second pass. Roads also add to one common extent. A road of the other kind outside
    // Tessaly mode is still deleted and its area recorded, but it does not call for a topology
    // update.
    for (ClassID classID : classes) {
        CityObject table(db, classID);
        const BBox2d extent = table.queryExtent(set->getFilter(classID));
        deleteAddRegion(regions, classID, extent);

        std::vector<ClassFeatureID> features;
        set->queryClassFeatureIDs(classID, features);
        const ClassType type = db->GetClassType(classID);
        if (type == kDeleteComponentRoadType) {
            roadExtent.extend(extent);
            roads.insert(roads.end(), features.begin(), features.end());
        } else if (type == kDeleteOtherRoadType && tessaly) {
            roadExtent.extend(extent);
            otherRoads.insert(otherRoads.end(), features.begin(), features.end());
        }
    }

    // The updater is created over the road extent while the roads still exist, and its update runs
    // only after they are removed. Without a valid road extent it stays null and the last step is
    // skipped.
    std::shared_ptr<ITopologyUpdater> topology;
    if (roadExtent.isValid() && (!roads.empty() || !otherRoads.empty()))
        topology = ITopologyUpdater::Create(db, roadExtent);

    ModelCore::CacheManager* cache = ModelCore::CacheManager::Instance();
    // Second pass: the IDs are queried again before the removal, since the cache needs them and
    // the filter finds nothing afterwards. A failed removal is logged and the remaining classes
    // are still handled.
    for (ClassID classID : classes) {
        std::vector<ClassFeatureID> features;
        set->queryClassFeatureIDs(classID, features);
        // A cached feature must not outlive its row.
        cache->removeFeaturesFromCache(ctx, features);
        CityObject table(db, classID);
        if (!table.remove(set->getFilter(classID)))
            KVON_LOG(Log::Warning, L"Deleting the selected features of class " << db->GetDBClassName(classID)
                                                                                 << L" failed");
    }

    // These boxes are measured after the removal. A class that is both deleted from and notified
    // can end up with two boxes, one from each measurement.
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
        // The junctions the roads met at are rebuilt: their classes are
        // changed too and their areas regenerated.
        for (const ClassFeatureID& touched : topology->update()) {
            // Several touched features can share a class, so the ID is added only once. With
            // deleted classes {12} and touched features of classes 12, 30 and 30, the list becomes
            // {12, 30}: the first box of 12 grows by the road extent, and 30 gets one box that the
            // second feature leaves unchanged.
            if (std::find(deletedClassIDs.begin(), deletedClassIDs.end(), touched.classID) == deletedClassIDs.end())
                deletedClassIDs.push_back(touched.classID);
            std::vector<BBox2d>& boxes = regions[touched.classID];
            if (boxes.empty())
                boxes.push_back(roadExtent);
            else
                boxes.front().extend(roadExtent);
        }
    }
}

} // namespace kvon
