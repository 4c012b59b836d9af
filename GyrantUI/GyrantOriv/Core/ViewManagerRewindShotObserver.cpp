/*
 * Hands the camera of an ended shot to CommitCamera when a history exists.
 */
#include "ViewManagerRewindShotObserver.h"

#include <GyrantUI/GyrantOriv/Core/RewindHistory.h>

namespace Gyrant {

void ViewManagerRewindShotObserver::OnShotEnded(Shot*, const CameraParameters& camera)
{
    if (history)
        history->CommitCamera(camera);
}

} // namespace Gyrant
