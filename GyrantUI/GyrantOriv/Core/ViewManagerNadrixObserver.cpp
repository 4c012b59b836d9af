/*
 * Forwards the cube's location change to UpdateLayout, ignoring a null manager.
 */
#include "ViewManagerNadrixObserver.h"

#include <GyrantUI/GyrantOriv/Core/ViewManager.h>

namespace Gyrant {

void ViewManagerNadrixObserver::OnLocationChanged(int32_t)
{
    if (m_manager)
        m_manager->UpdateLayout();
}

} // namespace Gyrant
