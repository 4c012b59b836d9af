/*
 * Turns the state of the active document's selection into a check state. One run level signal
 * decides when to look for a document, and each new document's selection signal then drives the
 * updates. Both handlers capture this, so the destructor cuts the connections before the members
 * go.
 */
#include "FeaturesSelectedCheck.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/SelectionSet.h>

#include <Oriv_Application/RunLevel.h>

namespace kvon {

FeaturesSelectedCheck::FeaturesSelectedCheck()
{
    m_connections.push_back(
        RunLevel::Changed.connect([this](RunLevelType from, RunLevelType to) { onRunLevelChanged(from, to); }));
    update();
}

FeaturesSelectedCheck::~FeaturesSelectedCheck()
{
    m_selectionConnection.disconnect(true);
    for (const signals::connection& connection : m_connections)
        connection.disconnect(true);
}

void FeaturesSelectedCheck::onRunLevelChanged(int from, int to)
{
    if (to != RunLevelEditSession)
        return;
    // Coming up from the session level means a document was just opened: the state is read at
    // once, then the connection moves from the earlier selection to the new one.
    if (from == RunLevelSession) {
        update();
        m_selectionConnection.disconnect(false);
        KvonApplication* app = KvonApplication::Instance();
        KvonDocument* doc = app ? app->ActiveDocument() : nullptr;
        if (const std::shared_ptr<SelectionSet> selection = doc ? doc->GetSelectionSet() : nullptr)
            m_selectionConnection = selection->selectionChanged.connect([this] { update(); });
    } else {
        // Reached from another level, the edit session gives no answer until the next selection
        // change calls update.
        setState(CheckState::Undetermined, false);
    }
}

void FeaturesSelectedCheck::update()
{
    KvonApplication* app = KvonApplication::Instance();
    KvonDocument* doc = app ? app->ActiveDocument() : nullptr;
    const std::shared_ptr<SelectionSet> selection = doc ? doc->GetSelectionSet() : nullptr;
    setState(selection && !selection->queryIsEmpty(-1) ? CheckState::Passing : CheckState::Failing, false);
}

} // namespace kvon
