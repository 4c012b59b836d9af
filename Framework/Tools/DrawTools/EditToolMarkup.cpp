// EditTool's markups: a feature's markup made and updated after an edit, and its spacing.

#include <Framework/Tools/DrawTools/EditTool.h>
#include <Framework/Tools/DrawTools/EditToolHelpers.h>

#include <Framework/FeatureOps/EditCommitQueue.h>
#include <Framework/FeatureOps/RoadTopologyRefresh.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonView.h>
#include <Framework/Services/DrawToolSettings.h>
#include <Framework/Tools/DrawTools/EditToolHandler.h>
#include <Framework/Tools/DrawTools/MarkupInfo.h>

#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_Data/Bridge.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/Markup.h>
#include <Oriv_Data/Tunnel.h>
#include <Oriv_Generator/MarkupFeaturizer.h>
#include <Oriv_ModelCore/ModelStorage/IDrainageBasinModelInfo.h>
#include <Oriv_ModelCore/ModelStorage/IStorageDesignServices.h>
#include <Oriv_Data/WatershedColumns.h>
#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Platform/ThreadCheck.h>
#include <Oriv_CoreAPI/TransportationUnitSupport.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>

#include <algorithm>

namespace kvon {

namespace {

// The row's stored geometry, owned by the caller (empty when it has none).
GeometryBuffer* editToolStoredGeometry(const DatabaseTable& row)
{
    // Never returns null; the caller must delete the buffer or wrap it in a smart pointer.
    auto* geometry = new GeometryBuffer();
    row.getGeometryBuffer(*geometry);
    return geometry;
}

// The second half of a split is the same feature: every value of the edited
// row but its id, GUID, geometry and extent; no longer the source's row, and
// in no transportation unit (a unit keeps one member where there was one).
void etCopySplitValues(const CityObject& from, CityObject& to)
{
    const fdo::TableDef* def = from.getTableDef();
    if (!def)
        return;
    const std::wstring skipped[] = {DatabaseTable::_Guid(), DatabaseTable::_Geometry(), DatabaseTable::_MinX(),
                                    DatabaseTable::_MinY(), DatabaseTable::_MaxX(), DatabaseTable::_MaxY(),
                                    CityObject::_DataSourceID(), CityObject::_ExternalID(), CityObject::_EditState(),
                                    TransportationUnitSupport::_TransportationUnitName(),
                                    TransportationUnitSupport::_TransportationUnitIndex()};
    // Starts at 1 to leave out the id in column 0. The parent columns are not in the skipped list,
    // so they are copied too; a caller whose target has a parent of its own must put that back
    // afterwards.
    for (int i = 1; i < def->ColumnCount(); ++i) {
        const std::wstring& name = (*def)[i].Name;
        if (std::find(std::begin(skipped), std::end(skipped), name) == std::end(skipped))
            to.set(name, from.get(name));
    }
}

// Whether a drainage-basin row is a bioretention area (its kind 1).
bool etIsBioretention(const CityObject& row)
{
    const fdo::TableDef* def = row.getTableDef();
    // The column is looked up before it is read, so a table without a kind column simply counts as
    // not bioretention.
    return def && def->IndexOf(WatershedColumns::_BasinKind()) >= 0
           && row.get(WatershedColumns::_BasinKind()).AsInt64() == ModelCore::ModelStorage::BasinKind_Bioretention;
}

void editToolDrawToolUsed(const std::wstring& className)
{
    Analytics::Waypoint waypoint(L"Pravo.DrawToolUsed", L"Pravo.DrawToolUsed_State");
    waypoint.addAttribute(L"Pravo.AssetType", className);
    waypoint.addAttribute(L"Pravo.Operation", L"Edit");
    Analytics::WaypointReached(waypoint);
}

} // namespace

GeometryBuffer* EditTool::GetGeometry(const SpatialObject& object)
{
    return editToolStoredGeometry(object);
}

// GetGeometry hands over a new buffer on each call, hence the unique_ptr.
bool EditTool::HasPointGeometry(const SpatialObject& object) const
{
    const std::unique_ptr<GeometryBuffer> geometry(GetGeometry(object));
    return geometry && geometry->geom_type() == GeometryBuffer::GT_Point;
}

// Fills the markup from the feature's parent markup row when there is one, otherwise from the
// feature's own stored geometry. The early exits leave the markup as the caller passed it and
// report whether it already had geometry, so true does not prove that anything was read.
bool EditTool::InitializeMarkup(MarkupInfo& markup, const ObjectInfo& feature)
{
    KvonView* documentView = View();
    Database* db = documentView ? documentView->Db() : nullptr;
    if (!db)
        return markup.geometry != nullptr;
    const ClassType type = db->GetClassType(feature.classID());
    if (type == ClassType_ComponentRoad) {
        KVON_LOG(Log::Warning, "Failed to initialize.");
        return markup.geometry != nullptr;
    }
    const DrawToolSettings* settings = GetDrawSettings(feature.classID(), feature.featureID());
    CityObject row(db, feature.classID());
    if (!row.queryID(feature.featureID()))
        return markup.geometry != nullptr;

    const std::wstring parentGuid = row.getParentGuid();
    // The parent may be a row of another table, so the table name must match as well as the GUID
    // being present.
    const bool parentIsMarkup
        = row.get(CityObject::_ParentTable()).AsString() == Markup::DbTableName() && !parentGuid.empty();
    Markup markupRow(db);
    std::vector<int64_t> markups;
    if (parentIsMarkup)
        markups = markupRow.queryIDs(DatabaseTable::CreateFilterByGuid(parentGuid));
    // If the parent markup can no longer be found, the feature falls back to the branch below and
    // is edited by its own geometry.
    if (!markups.empty() && markupRow.queryID(markups.front())) {
        std::unique_ptr<GeometryBuffer> geometry(GetGeometry(markupRow));
        // Rows keep model coordinates while the gizmos work in the local edit frame; UpdateMarkup
        // converts back before it writes.
        GeometryToLocalEdit(*geometry, localEditCS());
        markup.geometry = std::shared_ptr<GeometryBuffer>(geometry.release());
        markup.classFeatureID = markupRow.getClassFeatureID();
        markup.style = settings ? *settings->lineStyle() : MarkupStyle(db->GetDBClassName(feature.classID()).c_str());
        // UpdateMarkup finds the feature's table through baseAssetType and gives up without saving
        // when no such table exists, so it must not stay empty.
        if (settings == nullptr || markup.style.baseAssetType.empty())
            markup.style.baseAssetType = db->GetDBClassName(feature.classID());
        // The corners are rounded as the markup keeps them, where its class
        // keeps that (older models: as the draw settings say).
        if (editToolHasColumn(markupRow, Markup::_SmoothType().c_str())
            && editToolHasColumn(markupRow, Markup::_SmoothParam().c_str())) {
            markup.style.smoothType = GeometryBuffer::CornerCurveType(markupRow.getSmoothType());
            markup.style.smoothParam = markupRow.getSmoothParam();
        }
        if (Bridge::IsComponentClassType(type, true) || Tunnel::IsComponentClassType(type, true))
            markup.style.allowEdit3d = false;
    } else {
        std::unique_ptr<GeometryBuffer> geometry(editToolStoredGeometry(row));
        GeometryToLocalEdit(*geometry, localEditCS());
        markup.geometry = std::shared_ptr<GeometryBuffer>(geometry.release());
        // Feature id 0 says that there is no markup row. UpdateMarkup tests for an id above 0 and
        // then writes to the feature row itself.
        markup.classFeatureID = ClassFeatureID(Markup::DbClassID(db), 0);
        markup.style = settings ? *settings->lineStyle() : MarkupStyle(db->GetDBClassName(feature.classID()).c_str());
        // Set after the style is copied, because the draw settings may carry a rounding that must
        // not be applied to an outline taken as it is stored.
        markup.style.smoothParam = 0.0;
        markup.style.smoothType = GeometryBuffer::CornerCurveType(0);
    }
    // An empty buffer becomes null, so that the result here and the geometry test in UpdateMarkup
    // both see nothing to edit.
    if (markup.geometry && markup.geometry->point_count() == 0)
        markup.geometry.reset();
    return markup.geometry != nullptr;
}

// Writes the edited geometry to the markup row, from which the features are then remade, or
// straight to the feature row when there is no markup. A split adds a second feature, and one
// commit at the end covers all of it. The box in out is in local edit coordinates.
void EditTool::UpdateMarkup(MarkupInfo& markup, const ObjectInfo& feature, const GeometryBuffer* split,
    const BBox2d& previous, BBox2d& out, std::set<short>& classes)
{
    // Set before the checks, so the caller has a defined region even when nothing is written.
    out = previous;
    KvonView* documentView = View();
    Database* db = documentView ? documentView->Db() : nullptr;
    const std::wstring className = markup.style.baseAssetType;
    if (!db || !markup.geometry || !db->HasTable(className))
        return;
    // The previous commit of this document is recorded before this one writes.
    EditCommitQueue::WaitFor(document());
    const ClassID classID = db->GetClassID(className);
    const ClassType classType = db->GetClassType(classID);
    // A copy is converted for writing; markup.geometry stays in the local frame, where the region
    // to regenerate is computed below.
    GeometryBuffer model = *markup.geometry;
    GeometryToModel(model, localEditCS());

    Markup markupRow(db);
    // False for id 0 and also when the markup row has been deleted since; both take the direct
    // write to the feature row.
    const bool hasMarkup = markup.classFeatureID.featureID > 0 && markupRow.queryID(markup.classFeatureID.featureID);
    CityObject row(db, ClassID(feature.classID()));
    if (!row.queryID(feature.featureID())) {
        // Deleted meanwhile (an undo, another window): nothing to write to.
        KVON_LOG(Log::Warning,
            L"The edited feature " << className << L" " << feature.featureID()
                                   << L" no longer exists: the edit was not saved");
        return;
    }
    EditToolHandler* handler = getEditToolHandler(classType);
    handler->beginUpdateFeatures(markup.classFeatureID, markup.geometry, feature);
    // Where the feature was, for the junctions it leaves.
    BBox2d modelExtent = model.GetBBox2d();
    // The row is not rewritten yet, so it still holds the old shape. A road that spanned x 0 to
    // 100 and now spans 50 to 150 gives an extent of 0 to 150, which covers the junctions at both
    // places.
    if (GeometryBuffer before; row.getGeometryBuffer(before))
        modelExtent.extend(before.GetBBox2d());

    std::vector<int64_t> produced;
    ClassID producedClass = classID;
    ClassFeatureID splitOff;
    if (hasMarkup) {
        // The markup must be stored before the features are remade, because the storage service
        // and the featurizer receive only its id.
        markupRow.setGeometryBuffer(model);
        markupRow.update();
        classes.insert(short(classID));
        classes.insert(short(Markup::DbClassID(db)));
        // A basin's low and flow points and its volume follow its outline:
        // the storage design rewrites it, not the generic featurizer.
        const auto storage = classType == ClassType_DrainageBasin
                                 ? DynamicServiceManager::getService<ModelCore::ModelStorage::IStorageDesignServices>()
                                 : nullptr;
        if (storage)
            produced = storage->updateMarkupFeatures(db, markupRow.getID(), etIsBioretention(row));
        else if (const std::shared_ptr<MarkupFeaturizer>& featurizer = handler->getFeaturizer())
            featurizer->UpdateMarkupFeatures(markupRow.getID(), produced, producedClass);
    } else {
        classes.insert(short(classID));
        GeometryBuffer own;
        // The stored geometry type wins over that of the edited buffer, so an edit does not change
        // what kind of geometry the row holds.
        if (row.getGeometryBuffer(own))
            model.SetGeometryType(own.geom_type());
        row.setGeometryBuffer(model);
        if (row.isImported()) {
            if (split) {
                // Split, it is no longer the source's row: a GUID of its own.
                row.set(CityObject::_DataSourceID(), fdo::Value::Null());
                // Cleared on the row before the second half is made. The half does not receive
                // these columns either, as etCopySplitValues skips them.
                row.set(CityObject::_ExternalID(), fdo::Value::Null());
                row.set(CityObject::_EditState(), fdo::Value::Null());
                row.set(DatabaseTable::_Guid(), fdo::Value(StringUtils::CreateGuid()));
            } else {
                // An unsplit imported row keeps its source ids and GUID; just its edit state is
                // set.
                row.set(CityObject::_EditState(), fdo::Value(1LL));
            }
        }
        row.update();
        // Filled in as the featurizer would have done, so the unit and junction steps below serve
        // both branches.
        produced.push_back(feature.featureID());
        producedClass = ClassID(feature.classID());
    }
    BBox2d handlerBox;
    // The handler may add classes and fill the box; the box widens the region below only if it is
    // valid.
    handler->endUpdateFeatures(feature, classes, handlerBox);

    // A split without points adds no second feature.
    if (split && split->point_count() > 0) {
        GeometryBuffer second = *split;
        if (hasMarkup) {
            std::vector<MarkupFeaturizer::SavedMarkup> saved;
            const std::shared_ptr<MarkupFeaturizer>& featurizer = handler->getFeaturizer();
            std::vector<int64_t> made;
            // The second half gets a markup of its own with the style, spacing and rounding of the
            // edited one. Features are made from it only once that markup has been saved; without
            // a featurizer there is no second half.
            if (featurizer
                && featurizer->GenerateAndSaveMarkup(second, markupRow.get(Markup::_StyleName()).AsString(),
                    classID, saved, markupRow.getSpacing(), markupRow.getSmoothType(), markupRow.getSmoothParam()))
                featurizer->FeaturizeMarkup(
                    saved.front().first, second.geom_type(), saved.front().second.styleName, Dom(), made);
            // The second half is the same feature: it takes the edited one's
            // values, but stays the child of its own markup.
            for (const int64_t id : made) {
                CityObject half(db, classID);
                if (!half.queryID(id))
                    continue;
                const fdo::TableDef* def = half.getTableDef();
                const bool linked = def && def->IndexOf(CityObject::_ParentGuid()) >= 0;
                // Read before the copy, which would otherwise overwrite the link with the edited
                // feature's parent and tie both halves to one markup.
                const fdo::Value parentTable = linked ? half.get(CityObject::_ParentTable()) : fdo::Value::Null();
                const fdo::Value parentGuid = linked ? half.get(CityObject::_ParentGuid()) : fdo::Value::Null();
                etCopySplitValues(row, half);
                if (linked) {
                    half.set(CityObject::_ParentTable(), parentTable);
                    half.set(CityObject::_ParentGuid(), parentGuid);
                }
                half.update();
                // The first feature that can be read back stands for the second half in the
                // junction step below.
                if (!splitOff.isValid())
                    splitOff = ClassFeatureID(classID, id);
            }
        } else {
            // The row is written directly here, so the copy must be in model coordinates first.
            // The split itself stays in the local frame for the region below.
            GeometryToModel(second, localEditCS());
            CityObject copy(db, classID);
            etCopySplitValues(row, copy);
            copy.setGeometryBuffer(second);
            // If the insert fails, splitOff stays invalid and the junction step leaves the second
            // half out.
            if (copy.insert() > 0)
                splitOff = ClassFeatureID(classID, copy.getID());
            modelExtent.extend(second.GetBBox2d());
        }
    }
    // The units of the edited features are brought back in order.
    std::vector<std::wstring> units;
    TransportationUnitSupport::CollectUnitNames(db, producedClass, produced, units);
    if (!units.empty()) {
        const KvonApplication* app = KvonApplication::Instance();
        TransportationUnitSupport::SynchronizeUnits(
            db, app ? app->GetResourceDataPath().toStdWString() : std::wstring(), units);
    }

    // Old and new places are joined so that the tiles the feature has left are redrawn too: x 0 to
    // 10 before and 5 to 20 after gives 0 to 20.
    BBox2d region = markup.geometry->GetBBox2d();
    if (previous.isValid())
        region.extend(previous);
    if (handlerBox.isValid())
        region.extend(handlerBox);
    if (split)
        region.extend(split->GetBBox2d());
    out = region;
    const QString step = split ? QStringLiteral("Split feature") : QStringLiteral("Edit feature");
    // A reshaped road or railway meets the others elsewhere: its junctions
    // are rebuilt in the same step.
    const ClassType producedType = db->GetClassType(producedClass);
    if ((producedType == ClassType_Road || producedType == ClassType_Railway) && !produced.empty()) {
        std::vector<ClassFeatureID> roads;
        for (const int64_t id : produced)
            roads.emplace_back(producedClass, id);
        if (splitOff.isValid())
            roads.push_back(splitOff);
        RegionMap regions;
        std::set<short> touchedClasses;
        std::vector<ClassFeatureID> touched;
        // When no junction is affected the result is empty, and control goes on to the plain
        // commit at the end.
        if (!RoadTopologyRefresh::MovedRoads(db, roads, modelExtent, touchedClasses, regions, touched).empty()) {
            // The per-class regions are in model coordinates, unlike out, so the box is converted
            // before it joins them.
            const BBox2d own = localBoxToModel(out);
            // Runs before the touched classes are merged in. A class that only the junction
            // rebuild touched therefore keeps just its own boxes and is not regenerated over the
            // whole edited region.
            for (const short c : classes)
                regions[c].push_back(own);
            classes.insert(touchedClasses.begin(), touchedClasses.end());
            CommitAndRegen(step, classes, regions, false, ClassFeatureID());
            editToolDrawToolUsed(className);
            // The commit has been made with the per-class regions; going on would commit the same
            // edit a second time.
            return;
        }
    }
    CommitAndRegen(step, classes, out, ClassFeatureID());

    editToolDrawToolUsed(className);
}

// Stores a new spacing on the markup row, remakes its features from it, then commits and
// regenerates. If the markup is gone or cannot be saved, it returns before any feature is remade
// and no commit is started.
void EditTool::SetMarkupSpacing(const ObjectInfo& markup, const std::wstring& className, double spacing)
{
    ORIV_ASSERT_MAIN_THREAD();
    KvonView* documentView = View();
    Database* db = documentView ? documentView->Db() : nullptr;
    if (!db || !document())
        return;
    // The previous commit of this document is recorded before this one writes.
    EditCommitQueue::WaitFor(document());
    Markup row(db);
    if (!row.hasSpacing())
        return; // an older model: its markups keep no spacing
    if (!row.queryID(markup.featureID())) {
        KVON_LOG(Log::Warning, L"The markup " << markup.featureID() << L" no longer exists: the density was not saved");
        return;
    }
    // Only the spacing is changed on the row, not its outline, so this extent can serve as the
    // region to regenerate.
    const BBox2d extent = row.getExtent();
    row.setSpacing(spacing);
    if (!row.update()) {
        KVON_LOG(Log::Warning, L"The density of markup " << markup.featureID() << L" could not be saved");
        return;
    }
    std::vector<int64_t> produced;
    // Stays -1 when there is no featurizer or it reports no class; the test below keeps that value
    // out of the committed classes.
    ClassID producedClass = -1;
    if (const std::shared_ptr<MarkupFeaturizer>& featurizer = Featurizer(className))
        featurizer->UpdateMarkupFeatures(row.getID(), produced, producedClass);
    MarkGizmosDone();
    std::set<short> classes{short(row.getClassID())};
    if (producedClass >= 0)
        classes.insert(short(producedClass));
    startCommit(QStringLiteral("Edit density"), classes, ClassFeatureID(), false, L"commit changed density");
    // Without a valid extent the commit still goes ahead, but no region is regenerated from here.
    if (extent.isValid()) {
        RegionMap regions;
        // The markup's class and the class of the remade features share one extent.
        for (const short classID : classes)
            regions[classID].push_back(extent);
        RegenRegions(&regions);
    }
}

} // namespace kvon
