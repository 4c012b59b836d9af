#pragma once

// The base of the navigation tools the view manager drives: it keeps the
// core pointers, the pointer and button state the manager reads, and draws
// the tool's optional icons and cursor. Positions are view pixels, y up
// from the bottom left.

#include <GyrantUI/GyrantOriv/Core/CameraParameters.h>

namespace Gyrant {

class CameraOperations;
class Icon2D;
class PivotBall;
class Renderer;
class RewindHistory;

class Tool {
public:
    virtual ~Tool();

    virtual void SetCameraOperations(CameraOperations* operations);
    virtual void SetRenderer(Renderer* renderer);
    virtual void SetRewindHistory(RewindHistory* history);
    virtual void Render();
    // A true result means the event was handled; the base handlers answer
    // busy, so a tool animating a shot swallows presses.
    virtual bool OnMouseMove(int x, int y);
    virtual bool OnMouseWheel(int x, int y, int delta);
    virtual bool OnButtonDown(int x, int y);
    virtual bool OnButtonUp(int x, int y);
    virtual bool OnKeyDown(int key);
    virtual bool OnKeyUp(int key);
    // Take and give back the renderer's images the tool draws.
    virtual void LoadResources();
    virtual void ReleaseResources();
    // Chosen and dropped by the view manager under its registry id.
    virtual void Activate(int id);
    virtual void Deactivate();

    void SetPivotBall(PivotBall* ball) { pivotBall = ball; }
    bool IsBusy() const { return busy; }
    // A button is held and the pointer has left the drag threshold.
    bool IsDragging() const { return pressed && dragged; }
    bool WantsWrap() const { return wraps; }
    CursorID GetCursor() const { return cursor; }

    CameraOperations* cameraOperations = nullptr;
    Renderer* renderer = nullptr;
    RewindHistory* rewindHistory = nullptr;
    CursorID cursor = CursorNone;
    bool wraps = true;
    Icon2D* pointerIcon = nullptr; // drawn below the pointer; not owned
    Icon2D* centreIcon = nullptr;  // drawn at the view's bottom centre; not owned
    PivotBall* pivotBall = nullptr;
    int32_t x = -1;
    int32_t y = -1;
    int32_t pressX = 0;
    int32_t pressY = 0;
    bool pressed = false;
    bool dragged = false;
    int32_t dragThreshold = 0;
    bool shift = false;
    bool control = false;
    bool active = false; // the tool's operation is running
    bool busy = false;   // a shot the tool started still animates
    bool drawOnlyWhileActive = true;
    Vector2 centreIconOffset;

protected:
    Tool() = default;
};

} // namespace Gyrant
