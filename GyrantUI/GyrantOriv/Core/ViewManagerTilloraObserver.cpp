/*
 * Relays wheel events to the view manager, if there is one.
 */
#include "ViewManagerTilloraObserver.h"

#include <GyrantUI/GyrantOriv/Core/ViewManager.h>

namespace Gyrant {

void ViewManagerTilloraObserver::OnWheelShown(int)
{
    if (!m_manager)
        return;
    // The tool changes before the layout is updated.
    m_manager->ActivateTool(0);
    m_manager->UpdateLayout();
}

void ViewManagerTilloraObserver::OnWheelClosed()
{
    if (m_manager)
        m_manager->UpdateLayout();
}

} // namespace Gyrant
