/*
 * Keeps a list of features paired with their bubble gizmos and replaces it whole when the shown
 * results change. SetSearchResult runs Clean and then Add, which has the creator make the gizmo
 * and hands it to the view's canvas. Bubbles leave the list through Remove or Clean, and both end
 * in release, which settles who deletes them.
 */
#include "SearchResultHint.h"

#include <Studio/AnalysisCard/BubbleGizmoCreator.h>
#include <Studio/Search/SearchBubbleGizmo.h>

#include <Framework/Widgets/BrivoView.h>

#include <algorithm>

namespace kvon {

SearchResultHint::SearchResultHint(Database* db, BrivoView* view) : m_db(db), m_view(view) {}

SearchResultHint::~SearchResultHint()
{
    Clean();
    m_creator.reset();
}

void SearchResultHint::SetGizmoCreator(std::shared_ptr<BubbleGizmoCreator> creator)
{
    m_creator = std::move(creator);
}

void SearchResultHint::Add(const ClassFeatureID& id)
{
    // A repeated feature gets one bubble: the ids 7, 7, 9 make two.
    if (gizmo(id) || !m_creator || !m_db || !m_view)
        return;
    Gizmo* bubble = m_creator->createGizmo(id, m_db);
    if (!bubble)
        return;
    m_entries.emplace_back(id, bubble);
    m_view->AddCanvasGizmo(bubble);
}

void SearchResultHint::Remove(const ClassFeatureID& id)
{
    const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                 [&id](const auto& entry) { return entry.first == id; });
    if (it == m_entries.end())
        return;
    Gizmo* bubble = it->second;
    // The pointer is saved before the erase, which invalidates the iterator.
    m_entries.erase(it);
    release(bubble);
}

void SearchResultHint::Clean()
{
    std::vector<std::pair<ClassFeatureID, Gizmo*>> entries;
    // The list is already empty when the first bubble is released, so anything that asks the hint
    // meanwhile finds no bubble on its way out.
    entries.swap(m_entries);
    for (const auto& entry : entries)
        release(entry.second);
}

std::vector<ClassFeatureID> SearchResultHint::GetSearchResult() const
{
    std::vector<ClassFeatureID> ids;
    ids.reserve(m_entries.size());
    for (const auto& entry : m_entries)
        ids.push_back(entry.first);
    return ids;
}

void SearchResultHint::SetSearchResult(const std::vector<ClassFeatureID>& ids)
{
    Clean();
    for (const ClassFeatureID& id : ids)
        Add(id);
}

Gizmo* SearchResultHint::gizmo(const ClassFeatureID& id) const
{
    for (const auto& entry : m_entries)
        if (entry.first == id)
            return entry.second;
    return nullptr;
}

void SearchResultHint::release(Gizmo* bubble)
{
    // The canvas deletes a done gizmo; once the view has gone there is no
    // canvas to do it, and the bubble is ours to delete.
    if (m_view)
        bubble->SetDone();
    else
        delete bubble;
}

} // namespace kvon
