#pragma once

// Walks through the model: the pointer starts on a fixed point near the
// bottom of the view and its offset from there steers the walk.

#include <GyrantUI/GyrantOriv/Core/AnimationClock.h>
#include <GyrantUI/GyrantOriv/Core/Tool.h>

namespace Gyrant {

class FlyOperation;

class WalkTool : public Tool {
public:
    WalkTool();

    void Render() override;
    bool OnMouseMove(int x, int y) override;
    bool OnButtonDown(int x, int y) override;
    bool OnButtonUp(int x, int y) override;
    bool OnKeyDown(int key) override;
    bool OnKeyUp(int key) override;

    // Half the view width, a fifth of its height.
    int StartX() const;
    int StartY() const;
    FlyOperation* GetFlyOperation() const;

    bool walking = false;
    Icon2D* walkHintIcon = nullptr;
    Icon2D* warningIcon = nullptr;
    Icon2D* upDownHintIcon = nullptr;
    // Seconds between rewind entries while walking; below 1 none.
    double recordInterval = 0.0;
    AnimationClock recordClock;

private:
    bool WalkKey(int key, bool down);
};

} // namespace Gyrant
