#include "MarkupSelector.h"

#include "InternalSelectionSet.h"

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/Markup.h>
#include <Oriv_FeatureStore/TableDef.h>

#include <set>
#include <vector>

namespace kvon::api {

MarkupSelector::MarkupSelector(const Database* db) : m_db(db) {}

MarkupSelector::~MarkupSelector() = default;

void MarkupSelector::GetSelectionSetForDelete(InternalSelectionSet& set) const
{
    if (!m_db)
        return;
    // Walk down one generation at a time; only newly added features can have
    // children not yet in the set, which also ends cycles of parent links.
    std::set<ClassFeatureID> seen;
    std::vector<ClassFeatureID> generation;
    set.queryClassFeatureIDs(-1, generation);
    while (!generation.empty()) {
        std::vector<fdo::Value> guids;
        for (const ClassFeatureID& id : generation) {
            seen.insert(id);
            DatabaseTable table(m_db, id.classID);
            if (table.queryID(id.featureID)) {
                const std::wstring guid = table.getGuid();
                if (!guid.empty())
                    guids.emplace_back(guid);
            }
        }
        if (guids.empty())
            break;
        InternalSelectionSet children(m_db);
        const fdo::Expression childFilter = fdo::Expression::CreateInFilter(CityObject::_ParentGuid(), guids);
        for (ClassID classID : m_db->GetAllClassIDs()) {
            const auto def = m_db->GetTableDef(classID);
            if (def && def->IndexOf(CityObject::_ParentGuid()) >= 0)
                children.combineFilter(SelectionSet::Add, classID, childFilter);
        }
        std::vector<ClassFeatureID> found;
        children.queryClassFeatureIDs(-1, found);
        generation.clear();
        for (const ClassFeatureID& id : found)
            if (!seen.count(id))
                generation.push_back(id);
        set.combineFeatures(SelectionSet::Add, generation);
    }
}

void MarkupSelector::GetSelectionSetForTransform(InternalSelectionSet& set) const
{
    if (!m_db)
        return;
    const ClassID markupClass = Markup::DbClassID(m_db);
    if (markupClass >= 0) {
        std::vector<ClassFeatureID> selected;
        set.queryClassFeatureIDs(-1, selected);
        std::vector<fdo::Value> markups;
        for (const ClassFeatureID& id : selected) {
            if (id.classID == markupClass)
                continue;
            const auto def = m_db->GetTableDef(id.classID);
            if (!def || def->IndexOf(CityObject::_ParentTable()) < 0 || def->IndexOf(CityObject::_ParentGuid()) < 0)
                continue;
            CityObject row(m_db, id.classID);
            if (!row.isValid() || !row.queryID(id.featureID)
                || row.get(CityObject::_ParentTable()).AsString() != Markup::DbTableName())
                continue;
            const std::wstring parent = row.getParentGuid();
            if (!parent.empty())
                markups.emplace_back(parent);
        }
        if (!markups.empty())
            set.combineFilter(SelectionSet::Add, markupClass,
                              fdo::Expression::CreateInFilter(DatabaseTable::_Guid(), markups));
    }
    GetSelectionSetForDelete(set);
}

void MarkupSelector::SelectSiblings(InternalSelectionSet& set, ClassID classID, int64_t featureID) const
{
    if (!m_db)
        return;
    const auto def = m_db->GetTableDef(classID);
    if (!def || def->IndexOf(CityObject::_ParentGuid()) < 0)
        return;
    CityObject row(m_db, classID);
    if (!row.isValid() || !row.queryID(featureID))
        return;
    const std::wstring parent = row.getParentGuid();
    if (parent.empty())
        return;
    const fdo::Expression siblings = CityObject::CreateFilterByParentGuid(parent);
    for (ClassID candidate : m_db->GetAllClassIDs()) {
        const auto candidateDef = m_db->GetTableDef(candidate);
        if (candidateDef && candidateDef->IndexOf(CityObject::_ParentGuid()) >= 0)
            set.combineFilter(SelectionSet::Add, candidate, siblings);
    }
}

void MarkupSelector::GetSelectionSetForNotify(const SelectionSet& deleted, InternalSelectionSet& out) const
{
    out.combineSet(SelectionSet::Replace, deleted);
}

} // namespace kvon::api
