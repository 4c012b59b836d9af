/*
 * Declares a click tool whose press, release and shot are tracked by the inherited active and busy
 * flags, with switches for highlighting, distance limiting and normal flipping.
 */
#pragma once

// Turns the view to face the surface clicked under the pointer.

#include <GyrantUI/GyrantOriv/Core/Tool.h>

namespace Gyrant {

class LookAtTool : public Tool {
public:
    LookAtTool();

    void Render() override;
    bool OnMouseMove(int x, int y) override;
    bool OnButtonDown(int x, int y) override;
    bool OnButtonUp(int x, int y) override;
    bool OnKeyDown(int key) override;
    virtual void EnableHighlight() { highlight = true; }
    virtual void DisableHighlight() { highlight = false; }
    virtual void EnableDistanceLimit() { distanceLimit = true; }
    virtual void DisableDistanceLimit() { distanceLimit = false; }
    virtual void EnableNormalFlip() { normalFlip = true; }
    virtual void DisableNormalFlip() { normalFlip = false; }

    bool highlight = true;
    // Overwritten from the application's limitLookAtDistance whenever a press starts the
    // mouseover.
    bool distanceLimit = false;
    bool normalFlip = true;
};

} // namespace Gyrant
