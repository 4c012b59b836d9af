#pragma once

// Moves the orbit pivot to the surface under the pointer, then glides the
// view onto it.

#include <GyrantUI/GyrantOriv/Core/Tool.h>

namespace Gyrant {

class CenterTool : public Tool {
public:
    // The pivot ball's label while centring (40 on the bar, 42 on the wheel).
    explicit CenterTool(int pivotLabel);

    void Render() override;
    bool OnMouseMove(int x, int y) override;
    bool OnButtonDown(int x, int y) override;
    bool OnButtonUp(int x, int y) override;
    void LoadResources() override;
    void ReleaseResources() override;
    virtual void PickCenter(int x, int y);

    bool hit = false;
    Vector3 savedPivot;
    int pivotLabel;
    Icon2D* regionIcon = nullptr; // set by the wheel's centre region
    Icon2D* hudIcon = nullptr;
};

} // namespace Gyrant
