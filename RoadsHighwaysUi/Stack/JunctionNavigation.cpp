/*
 * Flattens the parent and sibling features a view model reports into one drop-down list, and
 * remembers in a map which feature each key stands for. rebuild replaces that map, and select
 * resolves a picked key through it, so select finds nothing until rebuild has run.
 */
#include "JunctionNavigation.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonView.h>
#include <Framework/SelectionSet.h>

#include <Oriv_Platform/MainThread.h>
#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_RoadsApp/ViewModels/Intersection/ViewModelBase.h>
#include <UIPlatform/API/SharedPanels/RowConfig.h>

namespace kvon {

using ViewModels::Intersection::ViewModelBase;

void JunctionNavigation::rebuild(const ViewModelBase* viewModel, const Labels& labels,
                                 Platform::Properties::Property& items, Platform::Properties::Property& selected)
{
    // Cleared even without a view model, so keys of the previous junction stop resolving.
    m_targets.clear();
    std::string parentKey;
    std::string siblingKey;
    std::vector<ViewModelBase::NavigationEntry> parents;
    std::vector<ViewModelBase::NavigationEntry> siblings;
    if (viewModel) {
        parents = viewModel->getParentsNavigation(parentKey, labels.parentPrefix, labels.parentLabel);
        siblings = viewModel->getSiblingsNavigation(siblingKey, labels.siblingPrefix, labels.siblingLabel);
    }
    Dom list = Dom::Array();
    for (const auto& entry : parents) {
        list.append(RowConfig::DropdownNavigationItem(entry.second.first, entry.first, 0));
        m_targets[entry.first] = entry.second.second;
    }
    for (const auto& entry : siblings) {
        list.append(RowConfig::DropdownNavigationItem(entry.second.first, entry.first, 1));
        // A sibling that repeats a parent's key takes over the map entry, while both rows stay in
        // the list.
        m_targets[entry.first] = entry.second.second;
    }
    items.setValue(list);
    // Two keys go out in fixed order, parent then sibling; both are empty strings without a view
    // model.
    Dom keys = Dom::Array();
    keys.append(Dom(parentKey));
    keys.append(Dom(siblingKey));
    selected.setValue(keys);
}

void JunctionNavigation::select(const Dom& value, const ClassFeatureID& current) const
{
    // A value that is not a string is looked up as the empty key.
    const auto found = m_targets.find(value.isString() ? value.asString() : std::string());
    if (found == m_targets.end() || found->second.classID == -1 || found->second.featureID == -1)
        return;
    KvonApplication* app = KvonApplication::Instance();
    if (found->second == current) {
        if (KvonView* view = app ? app->ActiveDocumentView() : nullptr)
            view->ZoomToSelection();
        return;
    }
    // Copied by value, because a rebuild may clear the map before the queued call runs. The call
    // also fetches the active document afresh, since that may have changed or closed by then.
    const ClassFeatureID picked = found->second;
    MainThread::InvokeAsync([picked] {
        KvonApplication* application = KvonApplication::Instance();
        KvonDocument* doc = application ? application->ActiveDocument() : nullptr;
        if (!doc)
            return;
        doc->GetSelectionSet()->combineFeature(0, picked.classID, picked.featureID);
        if (KvonView* view = application->ActiveDocumentView())
            view->ZoomToSelection();
    });
}

} // namespace kvon
