#pragma once

// Orbits the camera about the pivot, showing the pivot ball meanwhile.

#include <GyrantUI/GyrantOriv/Core/Tool.h>

namespace Gyrant {

class OrbitTool : public Tool {
public:
    OrbitTool();

    void Render() override;
    bool OnMouseMove(int x, int y) override;
    bool OnButtonDown(int x, int y) override;
    bool OnButtonUp(int x, int y) override;

    bool upright = true;
    // Horizontal orbit only, about the frame's fixed axes.
    bool constrained = false;
    bool savedUpright = true;
    bool savedLevelLook = true;
};

} // namespace Gyrant
