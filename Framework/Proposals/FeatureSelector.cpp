/*
 * Gathers the IDs of features the active proposal added or modified and applies them to a
 * selection. Construct it, call Compute, which leads the store to call EndDiff, and only then
 * AdjustSelectionSet, since that reads what EndDiff collected.
 */
#include "FeatureSelector.h"

#include <Oriv_CoreAPI/CoreModel.h>
#include <Oriv_CoreAPI/SelectionSet.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Git/DbVersions.h>

namespace kvon {

namespace {

// Runs while the base class is being initialised, so pending edits are committed before the store
// is compared. A null result makes Compute do nothing.
DbVersions* featureSelectorStore(api::CoreModel* model)
{
    if (!model)
        return nullptr;
    model->CommitChanges("Commit before computing stats", UndoType(0));
    return dynamic_cast<DbVersions*>(model->FeatureRepo());
}

} // namespace

FeatureSelector::FeatureSelector(api::CoreModel* model, UTMSelector* selector)
    : ProposalCallback(featureSelectorStore(model), selector), m_model(model)
{
}

bool FeatureSelector::EndDiff()
{
    const Database* db = m_model ? m_model->Db() : nullptr;
    if (!db)
        return true;
    for (const ClassChanges& c : changes()) {
        const ClassID classId = db->GetClassID(c.className);
        auto add = [&](const fdo::Row& row) {
            const int64_t id = row.Def().IndexOf(L"ID") >= 0 ? row.Get(L"ID").AsInt64() : 0;
            featureIds[classId].push_back(id);
        };
        for (const fdo::Row& row : c.added)
            add(row);
        // The second row of the pair is the one whose ID is taken.
        for (const auto& pair : c.modified)
            add(pair.second);
    }
    return true;
}

void FeatureSelector::AdjustSelectionSet(const std::shared_ptr<api::SelectionSet>& selection, bool selectAll,
                                         short classId) const
{
    if (!selection || !m_model)
        return;
    api::SelectionSet found(m_model->Db());
    for (const auto& entry : featureIds) {
        if (classId >= 0 && entry.first != classId)
            continue;
        std::vector<ClassFeatureID> ids;
        for (int64_t id : entry.second)
            ids.emplace_back(entry.first, id);
        found.combineFeatures(api::SelectionSet::Add, ids);
    }
    // With nothing collected, both Replace and Intersect leave the selection empty.
    selection->combineSet(selectAll ? api::SelectionSet::Replace : api::SelectionSet::Intersect, found);
}

} // namespace kvon
