#pragma once

// Called by a view around the drawing of each live frame: before the world
// is drawn and after it, before the overlay painters. Times are the frame
// loop's, in seconds. AfterRenderWorld runs with the view's OpenGL context
// current and its framebuffer bound when the frame is really drawn; where
// nothing can be drawn (no OpenGL) both still run, so whatever a callback
// moves (a storyboard's camera) still moves. OnResetTargets follows each
// change of the view's size. Every hook does nothing unless overridden.
//
// Main thread only.

#include <Oriv_Flarex/MovieRenderHost.h>

namespace kvon {

class ICanvasCallback {
public:
    virtual ~ICanvasCallback() = default;

    virtual void BeforeRenderWorld(double, bool) {}
    virtual void AfterRenderWorld(double, bool) {}
    virtual void AfterRenderAll(double, bool) {}
    virtual void OnResetTargets(int, int) {}
    virtual void SetCursor(MovieRenderHost::CursorShapeType) {}
};

} // namespace kvon
