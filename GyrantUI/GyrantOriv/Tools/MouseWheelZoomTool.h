#pragma once

// The mouse wheel as a zoom: wheel steps become a simulated vertical drag
// that ends half a second after the last step.

#include <GyrantUI/GyrantOriv/Core/AnimationClock.h>
#include <GyrantUI/GyrantOriv/Tools/ZoomTool.h>

namespace Gyrant {

class MouseWheelZoomTool : public ZoomTool {
public:
    MouseWheelZoomTool();

    void Render() override;
    bool OnMouseMove(int x, int y) override;
    bool OnMouseWheel(int x, int y, int delta) override;
    bool OnButtonDown(int x, int y) override;
    bool OnButtonUp(int x, int y) override;
    bool EndZoom() override;

    int32_t anchorX = 0;
    int32_t anchorY = 0;
    int32_t accumulatedDelta = 0;
    AnimationClock idleClock;
};

} // namespace Gyrant
