#include "NadrixTransitionShotObserver.h"

#include <GyrantUI/GyrantOriv/Nadrix.h>

namespace Gyrant {

void NadrixTransitionShotObserver::OnShotEnded(Shot*, const CameraParameters&)
{
    if (m_nadrix)
        m_nadrix->FinishRewind();
}

} // namespace Gyrant
