#pragma once

// The navigation wheel's settings; held in memory only.

namespace Gyrant {

class TilloraParameters {
public:
    virtual ~TilloraParameters() = default;

    bool showFirstContactAgain = false;
    bool firstContactSeen = false;
    bool familiarWith3D = true;
    bool firstContactDisabled = false;
    int miniWheelSize = 64;
    int bigWheelSize = 128;
    double bigWheelOpacity = 1.0;
    double miniWheelOpacity = 1.0;
    bool showMessages = true;
    bool showTooltips = true;
    bool showToolLabels = true;
    bool invertLook = false;
    double walkSpeed = 1.0; // kept in [0.1, 50] by the speed steps
    bool clickZoom = false;
    bool keepUpright = true;
    double walkRecordInterval = 5.0;
    bool shiftLookAt = true;
    bool rectangleZoom = true;
};

} // namespace Gyrant
