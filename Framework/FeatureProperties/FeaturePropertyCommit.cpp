/*
 * Writes the edits held by an FdoPropertyManager to the selected features, then brings what
 * depends on them up to date. Run writes the rows of all classes inside one savepoint under the
 * store lock; a failure there rolls them back and leaves the edits pending. The map of written
 * features then passes through the steps for transportation units, bridges, junctions and
 * dependent features, some of which add to it. The undo checkpoint follows these steps, and the
 * grown map decides which features are announced and which regions are generated. Failures
 * reported after the savepoint are logged and do not undo the written values.
 */
#include "FeaturePropertyCommit.h"

#include "FdoPropertyManager.h"

#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/FeatureOps/RoadTopologyRefresh.h>
#include <Framework/Policies/PropertyEditPolicy.h>
#include <Framework/SelectionSet.h>
#include <Framework/StyleReadiness.h>
#include <Framework/PropertyBrowser/QtProperty.h>
#include <Framework/Tools/DrawTools/EditTool.h>
#include <Framework/Utils/FdoQtMapper.h>

#include <Oriv_CoreAPI/SelectionSet.h>
#include <Oriv_CoreAPI/TerrainOverlaySupport.h>
#include <Oriv_CoreAPI/TransportationUnitSupport.h>
#include <Oriv_CoreAPI/UndoType.h>
#include <Oriv_Data/Bridge.h>
#include <Oriv_Data/Building.h>
#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/JsonBaseObject.h>
#include <Oriv_Data/TerrainBase.h>
#include <Oriv_Data/TransportationBase.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IBridgeExtendedServices.h>
#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Oriv_RoadsApp/IRoadsAppServices.h>
#include <Oriv_Tessaly/IPrimitiveScheduler.h>
#include <Oriv_FeatureStore/ColumnDef.h>
#include <Oriv_Platform/Log.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QPointer>
#include <QStringList>

#include <algorithm>
#include <map>
#include <mutex>
#include <set>

namespace kvon {

namespace {

// Above this many features of one class, the class is told and regenerated
// as a whole instead of feature by feature.
constexpr size_t kCommitPerFeatureLimit = 20;

// What the bridge of a changed part needs, gathered over the commit.
struct BridgeChange {
    // The rule flags of all changed parts of this bridge, combined by OR. With 0,
    // commitRefreshBridges passes the bridge over.
    unsigned flags = 0;
    std::set<ClassFeatureID> parts;
};
using BridgeChanges = std::map<ClassID, std::map<int64_t, BridgeChange>>;

// The edit policy's flags for the properties a part's class type was given:
// a JSON attribute by its path, a column by its name.
unsigned commitPartFlags(FdoPropertyManager& manager, ClassType type, const std::vector<QtProperty*>& properties)
{
    // Each property must have a record with a column, which holds for the lists Run collects. A
    // class type without a policy asks for nothing and gives 0.
    const std::shared_ptr<IPropertyEditPolicy> policy = (*PropertyEditPolicy::Instance())[type];
    if (!policy)
        return 0;
    unsigned flags = 0;
    for (QtProperty* property : properties) {
        const fdo::ColumnDef* column = manager.data(property)->column;
        // Stays -1 for a plain column, which makes the lookup below use the column's name instead
        // of a path.
        int index = -1;
        const std::wstring path = manager.isJsonColumn(column) ? manager.jsonColumnPath(column, index) : std::wstring();
        flags |= policy->getPropertyExecutionRules(index != -1 ? path : column->Name);
    }
    return flags;
}

// Records, under their bridges, the written features of a bridge class.
void commitRecordBridgeChanges(FdoPropertyManager& manager, Database* db, ClassID classID,
                               const std::vector<int64_t>& ids, const std::vector<QtProperty*>& properties,
                               BridgeChanges& changes)
{
    // Called once for the columns and once for the JSON attributes of a class; the second call
    // merges into the entries of the first. It runs before the rows are updated, so the parent is
    // the one stored before the edit.
    const ClassType type = db->GetClassType(classID);
    if (type == Bridge::ClassTypeNumber) {
        // Creates an entry without flags. It leads to a rebuild when a changed part of the same
        // bridge adds flags to it.
        for (int64_t id : ids)
            changes[classID][id];
        return;
    }
    const unsigned flags = commitPartFlags(manager, type, properties);
    CityObject part(db, classID);
    for (int64_t id : ids) {
        if (!part.queryID(id))
            continue;
        const std::wstring parent = part.getParentGuid();
        part.endQuery();
        // A part without a parent belongs to no bridge, so there is nothing to rebuild for it.
        if (parent.empty())
            continue;
        // The parent is known by its GUID alone, not by its class, so the bridge classes are
        // searched in turn. The first match ends the search.
        for (ClassID bridgeClass : db->GetClassIDs(Bridge::ClassTypeNumber)) {
            const std::vector<int64_t> bridges = DatabaseTable(db, bridgeClass).queryIDs(
                DatabaseTable::CreateFilterByGuid(parent));
            if (bridges.empty())
                continue;
            BridgeChange& change = changes[bridgeClass][bridges.front()];
            change.flags |= flags;
            change.parts.insert(ClassFeatureID(classID, id));
            break;
        }
    }
}

// Rebuilds each bridge whose parts asked for it: the bridge's and the
// refreshed parts' model features are read anew from their rows, then the
// bridge service computes the bridge's volumes and dimensions again.
void commitRefreshBridges(Database* db, int64_t session, const BridgeChanges& changes)
{
    ModelCore::CacheManager* cache = ModelCore::CacheManager::Instance();
    for (const auto& [bridgeClass, bridges] : changes) {
        if (db->GetClassType(bridgeClass) != Bridge::ClassTypeNumber)
            continue;
        for (const auto& [bridgeID, change] : bridges) {
            // The changed properties have no rule that affects the bridge as a whole.
            if (!change.flags)
                continue;
            const ClassFeatureID id(bridgeClass, bridgeID);
            const std::shared_ptr<ModelCore::IBridgeModel> bridge
                = cache->getFeatureAs<ModelCore::IBridgeModel>(session, id);
            if (!bridge)
                continue;
            // Flags are gathered per bridge, not per part, so the part's type has to match as
            // well. With just BridgeRefresh_Girders set, a changed girder is dropped from the
            // cache and a changed girder group stays. The parts are dropped before the bridge is
            // refreshed, so that it does not pick up the old ones.
            for (const ClassFeatureID& part : change.parts) {
                const ClassType type = db->GetClassType(part.classID);
                if (((change.flags & BridgeRefresh_GirderGroups) && type == Bridge::GirderGroupClassType)
                    || ((change.flags & BridgeRefresh_Girders) && type == Bridge::GirderClassType))
                    cache->removeFeatureFromCache(session, part);
            }
            // Deck, pier or abutment changes: the bridge reads its parts anew.
            if (change.flags & (BridgeRefresh_FirstElements | BridgeRefresh_SecondElements))
                bridge->postEditRefresh();
            // In this mode the refresh ends here, without volumes or dimensions being computed.
            if (db->IsTessalyMode())
                continue;
            const auto service = DynamicServiceManager::getService<ModelCore::IBridgeExtendedServices>();
            if (!service)
                continue;
            service->regenerateVolumes(session, id);
            service->updateDimensions(session, ModelCore::FeatureIdentifier(id, bridge->guid(), session, L""));
        }
    }
}

// A class that keeps no dates has its features at all times.
void commitKeepDated(const Database& db, api::SelectionSet& selection, const fdo::Expression& dated)
{
    for (ClassID classID : selection.queryNonEmptyClassIDs()) {
        // Both date columns must exist, because the filter is built for the pair. A class with one
        // of them or none keeps its whole selection.
        const std::shared_ptr<const fdo::TableDef> def = db.GetTableDef(classID);
        if (!def || def->IndexOf(CityObject::_CreationDate()) < 0 || def->IndexOf(CityObject::_TerminationDate()) < 0)
            continue;
        // Intersecting can take features out of the selection but not add any.
        selection.combineFilter(api::SelectionSet::Intersect, classID, dated);
    }
}

// The translation context is that of the property widget, so the texts must be listed under that
// name. A text not found there appears as written here.
QString commitTr(const char* text)
{
    return QCoreApplication::translate("kvon::CityObjectPropertyWidget", text);
}

} // namespace

// On Failed the rows are as they were and the manager still holds the edits, so the user can
// correct a value and try again. On Written the edits have become the loaded values. The error
// pointer may be null; the reason is logged in either case.
FeaturePropertyCommit::Result FeaturePropertyCommit::Run(KvonDocument& document, FdoPropertyManager& manager,
                                                         const api::SelectionSet& selection,
                                                         const std::vector<ClassID>& classIDs, QString* error)
{
    std::vector<QtProperty*> changed;
    std::vector<QtProperty*> changedPaths; // attributes in the feature's JSON data
    // Collects just the edits that differ from the loaded value, split by where they are stored:
    // columns of the row, or paths in its JSON data.
    for (QtProperty* property : manager.properties()) {
        const PropertyData* record = manager.data(property);
        if (!record || !record->column || !manager.isModified(property))
            continue;
        (manager.isJsonColumn(record->column) ? changedPaths : changed).push_back(property);
    }
    if (changed.empty() && changedPaths.empty())
        return NothingModified;

    KvonModel* model = document.Model();
    Database* db = model ? model->Db() : nullptr;
    const auto fail = [error](const QString& why) {
        KVON_LOG(Log::Warning, "Feature properties not written: " << why.toStdString());
        if (error)
            *error = why;
        return Failed;
    };
    if (!db)
        return fail(commitTr("The model is not open."));
    // A style chosen for the features is applied only when it passes its
    // own checks.
    for (QtProperty* property : changed) {
        if (manager.data(property)->column->Name != CityFeature::_ManualStyle())
            continue;
        // A refused style stops the whole commit, including the other edits. It is checked before
        // anything is written or the road model is deactivated.
        const QString refusal = StyleRefusal(model, manager.value(property, false).toString());
        if (!refusal.isEmpty())
            return fail(refusal);
    }

    // A named local, so it lasts until Run returns, on whichever path.
    EditTool::UpdateGizmosDisabler noGizmoUpdates(&document);
    // The active road is read anew from the cache once it is written.
    if (AppLayer::InteractionContext* context = document.GetInteractionContext())
        context->deactivateRoadModel(false);

    // Looks at columns alone; a changed JSON attribute of the same name is not found. The result
    // also serves as a yes or no.
    const auto changedColumn = [&](const std::wstring& name) -> QtProperty* {
        for (QtProperty* property : changed)
            if (manager.data(property)->column->Name == name)
                return property;
        return nullptr;
    };
    // These columns decide which unit a feature belongs to or how the unit looks, so a change to
    // one of them calls for synchronising the units involved.
    bool affectsUnits = false;
    for (const std::wstring* name :
         {&TransportationUnitSupport::_TransportationUnitName(), &TransportationUnitSupport::_TransportationUnitIndex(),
          &CityFeature::_ManualStyle(), &CityFeature::_RuleStyle(), &TransportationBase::_Lanes(),
          &TransportationBase::_Tracks()})
        affectsUnits = affectsUnits || changedColumn(*name);
    // The new unit name is taken from the edit, the names the features had before come from
    // CollectUnitNames below. Moving features from unit A to unit B should update both. A cleared
    // name is empty and adds nothing.
    std::vector<std::wstring> unitNames;
    if (QtProperty* unitName = changedColumn(TransportationUnitSupport::_TransportationUnitName())) {
        const QString name = manager.value(unitName, false).toString();
        if (!name.isEmpty())
            unitNames.push_back(name.toStdWString());
    }

    const int64_t session = document.sessionHandler();
    ModelCore::CacheManager* cache = ModelCore::CacheManager::Instance();
    BridgeChanges bridgeChanges;
    // Holds the features whose update succeeded, and later also those changed along with them.
    // Notification and generation both work from it.
    std::map<ClassID, std::vector<int64_t>> written;
    bool oneFeatureWritten = false;
    {
        // All classes change together or not at all.
        std::lock_guard<std::recursive_mutex> lock(db->StoreLock());
        const fdo::Database& writer = db->WriterConnection();
        // The savepoint covers all classes, so a value refused for the last feature also takes
        // back what was written for the first.
        if (!writer.Exec("SAVEPOINT kvon_feature_properties"))
            return fail(commitTr("The model cannot be written."));
        // Empty as long as all went well. The steps below test it before going on, and the loops
        // end once it is set.
        QString why;
        const auto refused = [&](QtProperty* property) {
            why = commitTr("\"%1\" is not a valid value of %2.")
                      .arg(manager.value(property, false).toString(), property->propertyName());
        };
        // JSON attributes are shown for one feature of one class only.
        const bool oneFeature = classIDs.size() == 1 && selection.getFeatureSet(classIDs.front()).queryCount() == 1;
        for (ClassID classID : classIDs) {
            std::vector<int64_t> ids;
            selection.getFeatureSet(classID).queryFeatureIDs(ids);
            if (ids.empty())
                continue;
            DatabaseTable table(db, classID);
            const fdo::TableDef* def = table.getTableDef();
            // Classes in a mixed selection can have different columns. An edit is written to the
            // classes that have its column and passed over for the others.
            std::vector<QtProperty*> columns; // the changed ones this class has
            for (QtProperty* property : changed)
                if (def && def->IndexOf(manager.data(property)->column->Name) >= 0)
                    columns.push_back(property);
            // With more than one feature the JSON edits are left out here and stay pending in the
            // manager.
            const std::vector<QtProperty*> paths = oneFeature ? changedPaths : std::vector<QtProperty*>();
            if (columns.empty() && paths.empty())
                continue;
            const ClassType classType = db->GetClassType(classID);
            // The model core's features of these rows would be stale.
            if (const ModelCore::FeatureType featureType = ModelCore::FeatureFactory::ClassTypeToFeatureType(classType))
                for (int64_t id : ids)
                    cache->removeFeatureFromCache(session, featureType, ClassFeatureID(classID, id));
            if (Bridge::IsComponentClassType(classType, false)) {
                commitRecordBridgeChanges(manager, db, classID, ids, columns, bridgeChanges);
                commitRecordBridgeChanges(manager, db, classID, ids, paths, bridgeChanges);
            }
            // Has to come before the rows are updated, while they still hold their old unit names.
            if (affectsUnits)
                TransportationUnitSupport::CollectUnitNames(db, classID, ids, unitNames);
            // A building's height or roof edited alone takes the other along.
            std::wstring heightColumn;
            // Ends up empty, as one column name, or as "both". Editing the height alone leaves the
            // height's name, and the roof height is then adapted to it. Editing the two gives
            // "both", which matches neither name further down, so both values are written as
            // entered.
            if (db->GetClassType(classID) == ClassType_Building)
                for (QtProperty* property : columns) {
                    const std::wstring& name = manager.data(property)->column->Name;
                    if (name != Building::_Height() && name != Building::_RoofHeight())
                        continue;
                    heightColumn = heightColumn.empty() ? name : std::wstring(L"both");
                }
            for (int64_t id : ids) {
                if (!table.queryID(id))
                    continue; // gone meanwhile: nothing to write
                // The same table object serves all ids of the class, so values set for the
                // previous feature must not be carried into this one.
                table.clearPending();
                for (QtProperty* property : columns) {
                    const fdo::ColumnDef* column = manager.data(property)->column;
                    // The value is passed in model units. The break leaves the property loop, and
                    // the reason set by refused() then keeps this row from being updated.
                    if (!FdoQtMapper::SetValueInObject(table, *column, manager.value(property, false))) {
                        refused(property);
                        break;
                    }
                }
                if (why.isEmpty() && !paths.empty()) {
                    std::unique_ptr<JsonBaseObject> object = JsonBaseObject::ForFeature(table, db->GetClassType(classID));
                    for (QtProperty* property : paths) {
                        const fdo::ColumnDef* column = manager.data(property)->column;
                        int index = -1;
                        const std::wstring path = manager.jsonColumnPath(column, index);
                        if (!FdoQtMapper::SetValueInJsonObject(object.get(), *column, manager.value(property, false), path,
                                                               index)) {
                            refused(property);
                            break;
                        }
                    }
                    // Puts the JSON data into the same table object that holds the column values,
                    // so the one table.update() below writes both.
                    if (why.isEmpty() && !object->storeInto(table))
                        why = commitTr("The feature's extended attributes cannot be stored.");
                }
                // Goes through the connection that opened the savepoint, so a rollback takes this
                // change back too.
                if (why.isEmpty() && (heightColumn == Building::_Height() || heightColumn == Building::_RoofHeight())
                    && !Building::KeepHeightsTogether(writer, *def, heightColumn, table.get(heightColumn), {id}))
                    why = commitTr("A feature could not be written.");
                // The order of the test matters: with a reason already set, update() is not called
                // at all. A failed update sets the reason here, which also ends the class loop.
                if (!why.isEmpty() || !table.update()) {
                    if (why.isEmpty())
                        why = commitTr("A feature could not be written.");
                    break;
                }
                written[classID].push_back(id);
            }
            if (!why.isEmpty())
                break;
        }
        // Kept beyond the locked block, because it decides whether the JSON edits count as
        // committed.
        oneFeatureWritten = oneFeature && !written.empty();
        // Happens when the selected rows have disappeared or no class has a changed column. It is
        // reported as a failure, so the edits stay pending.
        if (why.isEmpty() && written.empty())
            why = commitTr("None of the selected features could be written.");
        // The changes stand once the release succeeds; if it fails, the rollback below is tried.
        if (why.isEmpty() && !writer.Exec("RELEASE kvon_feature_properties"))
            why = commitTr("The model cannot be written.");
        // ROLLBACK TO undoes the changes but keeps the savepoint open. The RELEASE after it closes
        // the savepoint, so it does not linger on the connection.
        if (!why.isEmpty()) {
            writer.Exec("ROLLBACK TO kvon_feature_properties");
            writer.Exec("RELEASE kvon_feature_properties");
            return fail(why);
        }
    }

    // Done after the release and not earlier, so that a rolled back edit still counts as modified.
    for (QtProperty* property : changed)
        manager.setCommittedValue(property, manager.value(property, false));
    if (oneFeatureWritten)
        for (QtProperty* property : changedPaths)
            manager.setCommittedValue(property, manager.value(property, false));

    // Part of the same undo step, so before it.
    if (!unitNames.empty()) {
        std::vector<ClassFeatureID> members;
        KvonApplication* app = KvonApplication::Instance();
        // The edits are already stored at this point, so a failure here is logged and the commit
        // goes on.
        if (!TransportationUnitSupport::SynchronizeUnits(db, app ? app->GetResourceDataPath().toStdWString() : L"",
                                                         unitNames, &members))
            KVON_LOG(Log::Warning, "A transportation unit could not be synchronised after a property edit");
        for (const ClassFeatureID& member : members) {
            // Members are merged without duplicates, otherwise a feature could be announced and
            // generated twice. With 5 and 7 written and members 7 and 9, the list becomes 5, 7, 9.
            // The merges further down work the same way.
            std::vector<int64_t>& ids = written[member.classID];
            if (std::find(ids.begin(), ids.end(), member.featureID) == ids.end())
                ids.push_back(member.featureID);
        }
    }

    // Runs after the rows are written, because the bridge and its parts are read from them again.
    if (!bridgeChanges.empty())
        commitRefreshBridges(db, session, bridgeChanges);
    // A road's or railway's new style, lanes, tracks or end heights change how
    // it meets the others: its junctions are rebuilt in the same undo step,
    // and told and drawn with it.
    std::map<short, std::vector<BBox2d>> regions;
    {
        std::vector<ClassFeatureID> roads;
        BBox2d roadsExtent;
        for (const auto& [classID, ids] : written) {
            const ClassType type = db->GetClassType(classID);
            // Decided per class, since the columns that matter depend on the class type. A class
            // for which no changed column matters is left out.
            if (std::none_of(changed.begin(), changed.end(), [&](QtProperty* property) {
                    return RoadTopologyRefresh::IsTopologyColumn(type, manager.data(property)->column->Name);
                }))
                continue;
            for (int64_t id : ids)
                roads.emplace_back(classID, id);
            // Covers the roads of all classes together, as they lie after the edit.
            roadsExtent.extend(DatabaseTable(db, classID).queryExtent(fdo::Expression::CreateInFilter(DatabaseTable::_ID(), ids)));
        }
        std::set<short> touchedClasses;
        // Without roads, or when none of them has an extent, there is no area to look for
        // junctions in and nothing is touched.
        const std::set<ClassFeatureID> touched = roads.empty() || !roadsExtent.isValid()
                                                     ? std::set<ClassFeatureID>()
                                                     : RoadTopologyRefresh::Run(db, roads, roadsExtent, touchedClasses, regions);
        if (!touched.empty())
            IPrimitiveScheduler::FlushModelPrimitives();
        for (const ClassFeatureID& feature : touched) {
            std::vector<int64_t>& ids = written[feature.classID];
            if (std::find(ids.begin(), ids.end(), feature.featureID) == ids.end())
                ids.push_back(feature.featureID);
        }
    }
    // Comes after the unit members and junctions have been merged, so features that depend on
    // those are found too. Without the service the list stays as it is.
    if (const auto roads = DynamicServiceManager::getService<IRoadsAppServices>()) {
        // A separate copy with the key type the service expects. The loop below can therefore add
        // to written without changing what was asked.
        std::map<short, std::vector<int64_t>> asked;
        for (const auto& entry : written)
            asked[short(entry.first)] = entry.second;
        for (const ClassFeatureID& dependent : roads->collectDependentFeatures(db, asked)) {
            std::vector<int64_t>& ids = written[dependent.classID];
            if (std::find(ids.begin(), ids.end(), dependent.featureID) == ids.end())
                ids.push_back(dependent.featureID);
        }
    }

    // An overlay's edited offsets move its footprint; where it lay is drawn
    // again too.
    std::vector<BBox2d> overlaysBefore;
    // The old footprints can be had just at this moment, while the geometries are being updated.
    // The rows read further down give the new ones.
    if (changedColumn(TerrainBase::_OffsetX()) || changedColumn(TerrainBase::_OffsetY()))
        TerrainOverlaySupport(db, {}).updateOverlayGeometries(selection, &overlaysBefore);

    // The undo step first, then the notifications; both on the document's
    // (main) thread. The notifications are posted: they rebuild the panel.
    if (!document.UndoCheckpoint(QStringLiteral("Edit feature properties"), UndoType_Default))
        KVON_LOG(Log::Warning, "The undo step \"Edit feature properties\" was not committed");
    // The call below runs later from the event loop, when the document may be gone. Run's locals
    // are gone by then as well, so the list of features is captured by value.
    QPointer<KvonDocument> guard(&document);
    QMetaObject::invokeMethod(&document, [guard, written] {
        for (const auto& entry : written) {
            // Tested again for each class, because a receiver of an earlier signal may have closed
            // the document.
            if (!guard)
                return;
            // The limit itself still counts as few: 20 features give 20 signals, 21 give a single
            // one for the class.
            if (entry.second.size() > kCommitPerFeatureLimit) {
                guard->SignalFeaturesChanged(entry.first);
                continue;
            }
            for (int64_t id : entry.second)
                guard->SignalFeatureChanged(entry.first, id);
        }
    }, Qt::QueuedConnection);

    // The same limit as for the signals: up to 20 features add a box each, which leaves out the
    // space between them, while more add one box around them all. The boxes join those already
    // gathered for rebuilt junctions.
    for (const auto& entry : written) {
        DatabaseTable rows(db, entry.first);
        if (entry.second.size() > kCommitPerFeatureLimit) {
            const BBox2d box = rows.queryExtent(fdo::Expression::CreateInFilter(DatabaseTable::_ID(), entry.second));
            // A feature without geometry has no valid extent and adds no region.
            if (box.isValid())
                regions[entry.first].push_back(box);
            continue;
        }
        for (int64_t id : entry.second) {
            const BBox2d box = rows.queryExtent(DatabaseTable::CreateFilterByID(id));
            if (box.isValid())
                regions[entry.first].push_back(box);
        }
    }
    // Adds where the overlays lay before, so that their old place is drawn anew and does not keep
    // a stale picture.
    if (!overlaysBefore.empty()) {
        std::vector<BBox2d>& boxes = regions[short(TerrainOverlaySupport::GetOverlayClassID(db))];
        boxes.insert(boxes.end(), overlaysBefore.begin(), overlaysBefore.end());
    }
    // If nothing written has an extent, there is nothing to draw and generation is skipped.
    if (!regions.empty())
        model->Generate(&regions, false, false, false, false);

    // What the model is generated for (its time) stays what is selected.
    KeepSelectionAtModelTime(document);
    // Also returned when a later step logged a warning, since the values themselves are stored.
    return Written;
}

// An edited creation or termination date can put a feature outside the time the model shows, and
// such a feature leaves the selection. This works on the document's current selection, not on the
// one given to Run.
void FeaturePropertyCommit::KeepSelectionAtModelTime(KvonDocument& document)
{
    KvonModel* model = document.Model();
    const Database* db = model ? model->Db() : nullptr;
    if (!db)
        return;
    // A model without a valid time passes an empty string on. If the resulting filter is empty,
    // the selection stays as it is.
    const QDateTime time = model->getGenerationTime();
    const fdo::Expression dated
        = CityObject::CreateDateFilter(time.isValid() ? time.toString(Qt::ISODate).toStdWString() : std::wstring());
    if (!dated.IsEmpty())
        if (std::shared_ptr<SelectionSet> current = document.GetSelectionSet())
            commitKeepDated(*db, *current, dated);
}

} // namespace kvon
