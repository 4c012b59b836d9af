#include "MarkupSelector.h"

#include "InternalSelectionSet.h"

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/Markup.h>
#include <Oriv_FeatureStore/TableDef.h>

#include <functional>
#include <map>
#include <set>
#include <vector>

namespace kvon::api {

namespace {

// The rows of the features, read with one query per class (a large
// selection is thousands of features).
void selectorReadRows(const Database* db, const std::vector<ClassFeatureID>& ids,
                      const std::function<void(const DatabaseTable&)>& visit)
{
    std::map<ClassID, std::vector<int64_t>> byClass;
    for (const ClassFeatureID& id : ids)
        byClass[id.classID].push_back(id.featureID);
    for (const auto& entry : byClass) {
        DatabaseTable row(db, entry.first);
        if (!row.isValid() || !row.querySequential(fdo::Expression::CreateInFilter(DatabaseTable::_ID(), entry.second)))
            continue;
        while (row.readNext())
            visit(row);
    }
}

} // namespace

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
        for (const ClassFeatureID& id : generation)
            seen.insert(id);
        selectorReadRows(m_db, generation, [&guids](const DatabaseTable& row) {
            const std::wstring guid = row.getGuid();
            if (!guid.empty())
                guids.emplace_back(guid);
        });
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
        std::vector<ClassFeatureID> made; // of classes that can hang below a markup
        for (const ClassFeatureID& id : selected) {
            if (id.classID == markupClass)
                continue;
            const auto def = m_db->GetTableDef(id.classID);
            if (def && def->IndexOf(CityObject::_ParentTable()) >= 0 && def->IndexOf(CityObject::_ParentGuid()) >= 0)
                made.push_back(id);
        }
        std::vector<fdo::Value> markups;
        selectorReadRows(m_db, made, [&markups](const DatabaseTable& row) {
            if (row.get(CityObject::_ParentTable()).AsString() != Markup::DbTableName())
                return;
            const std::wstring parent = row.get(CityObject::_ParentGuid()).AsString();
            if (!parent.empty())
                markups.emplace_back(parent);
        });
        if (!markups.empty())
            set.combineFilter(SelectionSet::Add, markupClass,
                              fdo::Expression::CreateInFilter(DatabaseTable::_Guid(), markups));
    }
    GetSelectionSetForDelete(set);
}

void MarkupSelector::GetSelectionSetForZoomTo(InternalSelectionSet& set) const
{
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
