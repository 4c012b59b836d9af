#pragma once

// The 3-D mouse controller's settings: filter, speed and per-mode axis
// factors. Modes: 0 object, 1 walk, 2 fly, 3 2-D (no rotation factors).

#include <GyrantUI/GyrantOriv/Core/CameraParameters.h>

#include <cstdint>

namespace Gyrant {

enum Cam3DNavigationMode : int32_t { Object = 0, Walk = 1, Fly = 2, TwoD = 3 };

struct Cam3DSettings {
    int32_t mode = Object;
    double sensitivity = 0.0009;
    double deadZone = 5.0;
    int32_t pivotShowCount = 3;
    double pivotHideDelay = 0.5;
    bool rotationEnabled = true;
    bool translationEnabled = true;
    bool keepSceneUpright = true;
    Vector3 translationFactors[4] = {Vector3(0.6, 0.5, 0.8), Vector3(0.3, 0.1, 0.4), Vector3(0.5, 0.5, 0.5),
                                     Vector3(0.8, 0.8, 1.0)};
    Vector3 rotationFactors[3] = {Vector3(1.0, 1.0, 1.0), Vector3(0.2, 0.2, 0.2), Vector3(0.2, 0.2, 0.2)};
};

} // namespace Gyrant
