#pragma once

// Look with the pointer; the arrow keys slide the camera meanwhile.

#include <GyrantUI/GyrantOriv/Tools/LookTool.h>

namespace Gyrant {

class LookMoveTool : public LookTool {
public:
    bool OnButtonDown(int x, int y) override;
    bool OnButtonUp(int x, int y) override;
    bool OnKeyDown(int key) override;
    bool OnKeyUp(int key) override;

    double speed = 1.0;
    bool keyRight = false;
    bool keyLeft = false;
    bool keyUp = false;
    bool keyDown = false;

private:
    bool SlideKey(int key, bool down);
};

} // namespace Gyrant
