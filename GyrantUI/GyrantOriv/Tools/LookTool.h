/*
 * Holds the look settings a drag imposes on the shared application parameters, next to the saved
 * values that the release restores.
 */
#pragma once

// Turns the camera about the eye.

#include <GyrantUI/GyrantOriv/Core/Tool.h>

namespace Gyrant {

class LookTool : public Tool {
public:
    LookTool();

    void Render() override;
    bool OnMouseMove(int x, int y) override;
    bool OnButtonDown(int x, int y) override;
    bool OnButtonUp(int x, int y) override;

    bool invert = false;
    bool savedInvert = false;
    bool upright = true;
    bool savedUpright = true;
};

} // namespace Gyrant
