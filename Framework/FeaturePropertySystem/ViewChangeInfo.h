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
    float mouseX = 0.0f;
    float mouseY = 0.0f;
    double time = 0.0;
    bool flag = false;
    // The camera's polar angle in degrees; 0 where the sender does not know it.
    double viewAngle = 0.0;
};

} // namespace DesignGeometryUI
} // namespace kvon
