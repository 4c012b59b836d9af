#pragma once

#include <GyrantUI/GyrantOriv/Core/CameraParameters.h>

namespace Gyrant {

class Shot;

// Told once, when the shot it was attached to ends. Not owned.
class ShotObserver {
public:
    virtual ~ShotObserver() = default;
    virtual void OnShotEnded(Shot* shot, const CameraParameters& camera) = 0;
};

} // namespace Gyrant
