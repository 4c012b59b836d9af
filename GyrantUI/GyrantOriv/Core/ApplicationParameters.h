#pragma once

// The settings-and-bounds block of one view's camera operations: tuning
// values of the operations, the geometry navigated around, the switches
// the widgets own and the viewport size the application keeps current.

#include <GyrantUI/GyrantOriv/Core/CameraParameters.h>
#include <GyrantUI/GyrantOriv/Core/OrientedBox.h>
#include <GyrantUI/GyrantOriv/Core/Tween.h>

#include <limits>

namespace Gyrant {

class ApplicationParameters {
public:
    ApplicationParameters();
    virtual ~ApplicationParameters() = default;
    ApplicationParameters(const ApplicationParameters&) = default;
    ApplicationParameters& operator=(const ApplicationParameters&) = default;

    double flyTurnFactor = 1.0;
    int32_t flyDeadZone = 30;
    double flyRampWidth = 0.25;
    bool useWorldUp = true;
    double flyMinimumSpeed = 0.01;
    int32_t controllerMode = 0;
    double uprightLimit = 10.0; // degrees
    double panFactor = 1.0;
    double lookFactor = 2.0;
    double orbitFactor = 5.0;
    double dollyFactor = 4.0;
    double heightFactor = 2.0;
    double slideFactor = 1.0;
    double zoomBase = 1.015;
    double zoomMinimumFraction = 0.05;
    bool zoomPushesPivot = true;
    double zoomPushFactor = 1.0;
    double zoomMaxAdvance = std::numeric_limits<double>::max();
    int32_t zoomPixelThreshold = 0;
    int32_t zoomPushPixelThreshold = 50;
    bool invertZoom = false;
    bool invertLookY = false;
    bool toolStartFlag = false;
    Vector3 worldUp = Vector3(0.0, 1.0, 0.0);
    Vector3 worldFront = Vector3(1.0, 0.0, 0.0);
    double speedFactor = 1.0;
    double targetRadius = 1.0;
    OrientedBox targetBox;
    Vector3 targetCentre;
    int32_t fitMode = 0; // 1: boxes, otherwise spheres
    double sceneRadius = 1.0;
    Vector3 sceneCentre;
    OrientedBox sceneBox;
    double selectionRadius = 0.0; // 0: no selection sphere
    OrientedBox selectionBox;
    Vector3 selectionCentre;
    double customTargetRadius = 0.0;
    OrientedBox customTargetBox;
    Vector3 customTargetCentre;
    Vector3 cubeUp = Vector3(0.0, 1.0, 0.0);
    Vector3 cubeFront = Vector3(1.0, 0.0, 0.0);
    bool sceneReference = true;
    CameraParameters homeCamera;
    bool keepUpright = true;
    bool levelLook = true;
    bool lockOrbitHorizontal = false;
    bool lockOrbitVertical = false;
    bool useOrbitAxes = false;
    bool orbitSnapping = false;
    Vector3 orbitUpAxis = Vector3(0.0, 1.0, 0.0);
    Vector3 orbitFrontAxis = Vector3(1.0, 0.0, 0.0);
    double snapRelease = 0.045;
    double horizontalSnapAngle = 0.2617993877991494; // 15 degrees
    double horizontalSnapOuterFactor = 1.5;
    double horizontalSnapInnerFactor = 2.0;
    double horizontalSnapBand = 0.5;
    double verticalSnapAngle = 0.2617993877991494;
    double verticalSnapOuterFactor = 1.5;
    double verticalSnapInnerFactor = 2.0;
    double verticalSnapBand = 0.5;
    bool targetLocked = false;
    bool perspectiveAllowed = true;
    bool pivotFollowsCustomTarget = true;
    bool animateProjection = false;
    int32_t viewportWidth = 1024;
    int32_t viewportHeight = 768;
    // Kept set while a navigation drag is under way so the view keeps drawing.
    bool navigationActive = false;
    Tween flySpeed;
    // Widget state: the pointer has left the view (set by the view manager).
    bool pointerLeftView = false;
    // Widget state: the walk speed factor the wheel eases (default 1).
    Tween walkSpeed;
    // Widget setting: look-at limits its distance.
    bool limitLookAtDistance = false;

    void StartFlySpeed(double start, double target, double duration);
    double FlySpeed();
    void SetFlySpeed(double value);
};

} // namespace Gyrant
