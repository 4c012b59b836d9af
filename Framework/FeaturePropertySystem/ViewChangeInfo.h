#pragma once

// What a design-geometry tool or edit gizmo tells its manager and handlers
// about the view once per frame.

namespace kvon {
namespace DesignGeometryUI {

struct ViewChangeInfo {
    bool planViewChanged = false;
    bool planView = true;
    bool scaleChanged = false;
    float screenScale = 1.0f;
    float cursorX = 0.0f;
    float cursorY = 0.0f;
    double time = 0.0;
    // A grip set was made by a facet change: its grips are placed at once.
    bool gripsRecreated = false;
    // The camera's polar angle in degrees; 0 where the sender does not know it.
    double viewAngle = 0.0;
};

} // namespace DesignGeometryUI
} // namespace kvon
