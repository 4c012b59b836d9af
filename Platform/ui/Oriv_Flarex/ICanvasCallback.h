#pragma once

// Called by a view around the drawing of each live frame: before the world
// is drawn and after it, before the overlay painters. Times are the frame
// loop's, in seconds. AfterRenderWorld runs with the view's OpenGL context
// current and its framebuffer bound when the frame is really drawn; where
// nothing can be drawn (no OpenGL) both still run, so whatever a callback
// moves (a storyboard's camera) still moves.
//
// Main thread only.

namespace kvon {

class ICanvasCallback {
public:
    virtual ~ICanvasCallback() = default;

    virtual void BeforeRenderWorld(double time, bool flag) = 0;
    virtual void AfterRenderWorld(double time, bool flag) = 0;
};

} // namespace kvon
