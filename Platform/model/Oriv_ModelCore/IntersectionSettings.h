#pragma once

// What an intersection keeps of its parts beside their geometry: the
// junction's name and design vehicle, each curb return's curve type, offset
// and taper, each widening's transition type and radii and each approach's
// turn arrows. The curb returns' and widenings' settings shape the outline;
// the names and arrows do not.

#include <string>
#include <vector>

namespace kvon::ModelCore {

struct IntersectionDesignVehicle {
    std::wstring name;
    std::wstring imageFile; // a picture name in the design-vehicle pictures
};

struct IntersectionJunctionSettings {
    std::wstring name;
    std::wstring designVehicle;
    std::wstring toolTip;
    bool extendLaneMarkings = false;
    bool showYieldLines = true;
};

struct IntersectionCurbReturnSettings {
    int curveType = 0; // 0 simple curve, 1 simple curve with taper
    double offset = 0.0;
    double taper = 10.0; // 1 : taper
};

struct IntersectionWideningSettings {
    int transitionType = 0; // 0 linear, 1 curve-tangent-curve, 2 curve-curve-reverse curve, 3 curve-reverse curve
    double curve1Radius = 30.0;
    double curve2Radius = 30.0;
    double reverseCurveRadius = 30.0;
};

// Turn directions of a lane (bits): through, right, left.
enum IntersectionTurnDirection { Turn_Through = 0x1, Turn_Right = 0x4, Turn_Left = 0x40 };

} // namespace kvon::ModelCore
