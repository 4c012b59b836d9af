#pragma once

// Drags the scene with the pointer at the depth of the surface pressed on.

#include <GyrantUI/GyrantOriv/Core/Tool.h>

namespace Gyrant {

class PanTool : public Tool {
public:
    PanTool();

    void Render() override;
    bool OnMouseMove(int x, int y) override;
    bool OnButtonDown(int x, int y) override;
    bool OnButtonUp(int x, int y) override;

    Vector3 savedPivot;
};

} // namespace Gyrant
