/*
 * Keeps design roads whole through copy and paste. For a copy, the selection is resolved to
 * definitions, and each is added together with its road rows, which are found by the definition's
 * GUID. Once a paste has inserted its rows, FinishPaste removes definitions that came without a
 * road, writes the others again and rebuilds the junctions. It edits the list of inserted
 * features, so a selection taken from that list beforehand could name rows that no longer exist.
 */
#include "ClipboardRoads.h"

#include <Framework/FeatureOps/RoadTopologyRefresh.h>
#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryGround.h>

#include <Oriv_CoreAPI/SelectionSet.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Tessaly/IPrimitiveScheduler.h>
#include <Oriv_TransportationModel/TransportationModelUtilities.h>

#include <algorithm>

namespace kvon {
namespace ClipboardRoads {

namespace {

// The road rows a definition shapes (its asset class, by parent GUID).
std::vector<ClassFeatureID> clipboardRoadRows(const Database* db, const ClassFeatureID& definition)
{
    ConstrainedDefinition row(db);
    if (!row.isValid() || !row.queryID(definition.featureID))
        return {};
    const std::wstring assetType = row.getAssetType();
    const std::wstring guid = row.getGuid();
    // Both columns are copied out first, because the query on the definition ends here.
    row.endQuery();
    const ClassID assetClass = assetType.empty() ? ClassID(-1) : db->GetClassID(assetType);
    CityObject asset(db, assetClass);
    // Without a GUID there is nothing to match rows by, and a table without the parent column
    // cannot be filtered on it; either case counts as a definition without roads.
    if (!asset.isValid() || guid.empty() || !asset.getTableDef()
        || asset.getTableDef()->IndexOf(CityObject::_ParentGuid()) < 0)
        return {};
    std::vector<ClassFeatureID> out;
    for (int64_t id : asset.queryIDs(CityObject::CreateFilterByParentGuid(guid)))
        out.emplace_back(assetClass, id);
    return out;
}

bool clipboardIsRoadRow(const Database* db, const ClassFeatureID& id)
{
    const ClassType type = db->GetClassType(id.classID);
    return type == ClassType_Road || type == ClassType_Railway;
}

} // namespace

// A null database or a missing definition class gives an empty list. Definitions that shape
// something other than a road are left out.
std::vector<ClassFeatureID> SelectedDefinitions(const Database* db, const api::SelectionSet& selection)
{
    std::vector<ClassFeatureID> out;
    const ClassID definitions = db ? ConstrainedDefinition::DbClassID(db) : ClassID(-1);
    if (definitions < 0)
        return out;
    std::vector<ClassFeatureID> selected;
    selection.queryClassFeatureIDs(definitions, selected);
    for (const ClassFeatureID& id : selected)
        if (TransportationModelUtilities::IsAConstrainedDefinitionForARoad(db, id))
            out.push_back(id);
    return out;
}

std::vector<ClassFeatureID> DesignRoadsOf(const Database* db, const api::SelectionSet& selection)
{
    std::vector<ClassFeatureID> out = SelectedDefinitions(db, selection);
    if (!db)
        return out;
    for (ClassID classID : selection.queryNonEmptyClassIDs()) {
        if (db->GetClassType(classID) != ClassType_Road)
            continue;
        std::vector<ClassFeatureID> rows;
        selection.queryClassFeatureIDs(classID, rows);
        for (const ClassFeatureID& road : rows) {
            ObjectInfo definition;
            if (TransportationModelUtilities::IsAssociatedWithConstrainedDefinition(db, ObjectInfo(road), definition)
                && TransportationModelUtilities::IsAConstrainedDefinitionForARoad(db, definition.classFeatureID()))
                out.push_back(definition.classFeatureID());
        }
    }
    // A definition selected together with two of its rows is listed three times. unique drops only
    // equal neighbours, so the list has to be sorted first.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

void AddDesignRoads(const Database* db, const std::vector<ClassFeatureID>& definitions, api::SelectionSet& copySet)
{
    std::vector<ClassFeatureID> add;
    for (const ClassFeatureID& definition : definitions) {
        const std::vector<ClassFeatureID> rows = clipboardRoadRows(db, definition);
        // A definition without its road would paste as nothing a user sees.
        if (rows.empty())
            continue;
        add.push_back(definition);
        add.insert(add.end(), rows.begin(), rows.end());
    }
    if (!add.empty())
        copySet.combineFeatures(api::SelectionSet::Add, add);
}

// Goes through the inserted features twice: first the definitions, then the road and railway rows
// that no definition claims. Both passes fill the same road list and extent, from which a single
// junction rebuild runs at the end.
std::set<ClassFeatureID> FinishPaste(Database* db, std::vector<ClassFeatureID>& inserted,
                                     std::map<short, std::vector<BBox2d>>& regions)
{
    const ClassID definitionClass = db ? ConstrainedDefinition::DbClassID(db) : ClassID(-1);
    if (!db)
        return {};
    std::vector<ClassFeatureID> roads;
    std::vector<ClassFeatureID> dropped;
    BBox2d extent;
    for (const ClassFeatureID& id : inserted) {
        if (id.classID != definitionClass)
            continue;
        // The lookup covers the whole asset class, so a row counts as this definition's pasted
        // road only if it is also in the inserted list.
        const std::vector<ClassFeatureID> rows = clipboardRoadRows(db, id);
        const auto pasted = std::find_if(rows.begin(), rows.end(), [&inserted](const ClassFeatureID& row) {
            return std::find(inserted.begin(), inserted.end(), row) != inserted.end();
        });
        if (pasted == rows.end()) {
            // A document of another program may carry a design without its road.
            KVON_LOG(Log::Warning, L"Paste: a design road's definition came without its road and was left out");
            DatabaseTable(db, id.classID).remove(DatabaseTable::CreateFilterByID(id.featureID));
            // Only noted here and erased after the loop, since erasing from the list now would
            // invalidate the iteration over it.
            dropped.push_back(id);
            continue;
        }
        // Written again as an edit writes it: the outline laid on the ground
        // where it landed and the gradings of its stack filed with it.
        DesignGeometryFeaturizerBase writer(db);
        writer.setGroundElevation(DesignGeometryGround::OfActiveView());
        // A failure here is logged but does not end the paste: the road is still handed to the
        // junction rebuild.
        if (!writer.initializeDesignGeometry(*pasted) || !writer.commitDesignGeometry().isValid())
            KVON_LOG(Log::Warning, L"Paste: design road " << id.featureID << L" keeps its outline as copied");
        // Queried after the rewrite, which may have changed the outline, so that the region covers
        // the road as it now lies.
        CityObject row(db, pasted->classID);
        if (row.queryID(pasted->featureID)) {
            const BBox2d box = row.getExtent();
            row.endQuery();
            if (box.isValid()) {
                regions[short(pasted->classID)].push_back(box);
                extent.extend(box);
            }
        }
        // The definition stands for the road in the rebuild. The second pass skips rows that have
        // a definition, so the same road is not listed again through its row.
        roads.push_back(id);
    }
    for (const ClassFeatureID& id : dropped)
        inserted.erase(std::remove(inserted.begin(), inserted.end(), id), inserted.end());
    // Plain roads and railways meet the others as drawn ones do; a design
    // road's rows come with their definition, above.
    for (const ClassFeatureID& id : inserted) {
        if (!clipboardIsRoadRow(db, id))
            continue;
        ObjectInfo definition;
        if (TransportationModelUtilities::IsAssociatedWithConstrainedDefinition(db, ObjectInfo(id), definition))
            continue;
        CityObject row(db, id.classID);
        if (!row.queryID(id.featureID))
            continue;
        // A road whose definition did not come along is a plain road.
        if (!row.getParentGuid().empty() && !row.isNull(CityObject::_ParentTable())
            && row.get(CityObject::_ParentTable()).AsString() == ConstrainedDefinition::DbTableName()) {
            // Table and GUID are cleared together, so that no half of the link remains. A road
            // whose parent is in another table keeps its link.
            row.set(CityObject::_ParentTable(), fdo::Value::Null());
            row.set(CityObject::_ParentGuid(), fdo::Value::Null());
            row.update();
        }
        extent.extend(row.getExtent());
        row.endQuery();
        roads.push_back(id);
    }
    // With no roads the extent was never widened and there is no junction to rebuild.
    if (roads.empty())
        return {};
    std::set<short> classes;
    std::set<ClassFeatureID> touched = RoadTopologyRefresh::Run(db, roads, extent, classes, regions);
    if (!touched.empty())
        IPrimitiveScheduler::FlushModelPrimitives();
    // Leaves only features that were there before the paste: if the rebuild touched 3 and 7 and 7
    // was pasted, the result is 3.
    for (const ClassFeatureID& id : inserted)
        touched.erase(id);
    return touched;
}

std::vector<ClassFeatureID> SelectionOfPasted(const Database* db, const std::vector<ClassFeatureID>& inserted)
{
    const ClassID definitionClass = db ? ConstrainedDefinition::DbClassID(db) : ClassID(-1);
    std::set<ClassFeatureID> shaped;
    // The shaped rows are gathered in a pass of their own, because a definition may stand after
    // its rows in the list. The test for a valid class also keeps a null database away from the
    // row lookup; all features are then selected as pasted.
    for (const ClassFeatureID& id : inserted)
        if (id.classID == definitionClass && definitionClass >= 0)
            for (const ClassFeatureID& row : clipboardRoadRows(db, id))
                shaped.insert(row);
    std::vector<ClassFeatureID> out;
    for (const ClassFeatureID& id : inserted)
        if (!shaped.count(id))
            out.push_back(id);
    return out;
}

} // namespace ClipboardRoads
} // namespace kvon
