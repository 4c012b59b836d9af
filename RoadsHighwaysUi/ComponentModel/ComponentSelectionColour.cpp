#include "ComponentSelectionColour.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonView.h>

#include <Oriv_CoreAPI/HighlightingManager.h>

namespace kvon {

void ComponentSelectionColour::swapIn()
{
    KvonApplication* app = KvonApplication::Instance();
    KvonView* view = app ? app->ActiveDocumentView() : nullptr;
    const auto highlighting = view ? view->getHighlightingManager() : nullptr;
    if (m_saved || !highlighting)
        return;
    m_saved = highlighting->getSelectionColor(0);
    highlighting->setSelectionColor(0, Color::fromPacked(ToolColour));
}

void ComponentSelectionColour::restore()
{
    KvonApplication* app = KvonApplication::Instance();
    KvonView* view = app ? app->ActiveDocumentView() : nullptr;
    if (!m_saved || !view)
        return;
    if (const auto highlighting = view->getHighlightingManager())
        highlighting->setSelectionColor(0, *m_saved);
    m_saved.reset();
}

} // namespace kvon
