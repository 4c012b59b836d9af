#pragma once

// Drag to zoom about the point under the pointer; a click steps in by a
// third, or out by half with Shift.

#include <GyrantUI/GyrantOriv/Core/ApplicationParameters.h>
#include <GyrantUI/GyrantOriv/Core/Tool.h>

namespace Gyrant {

class ZoomTool : public Tool {
public:
    ZoomTool();

    void Render() override;
    bool OnMouseMove(int x, int y) override;
    bool OnButtonDown(int x, int y) override;
    bool OnButtonUp(int x, int y) override;
    virtual bool BeginZoom(int x, int y);
    virtual bool UpdateZoom(int x, int y);
    virtual bool EndZoom();

    bool clickZoom = true;
    bool zoomTowardScene = false;
    bool zoomAboutPivot = false;
    Icon2D* zoomInLimitIcon = nullptr;
    Icon2D* zoomOutLimitIcon = nullptr;
    ApplicationParameters savedParameters;
};

} // namespace Gyrant
