#pragma once

// Called for every frame a canvas renders off screen (video export,
// screenshots without the user interface), after the frame is drawn and
// before it is used: the callback may paint into it.

namespace kvon {

class IImage;

class ICanvasOfflineRenderCallback {
public:
    virtual ~ICanvasOfflineRenderCallback();
    // `time`: the frame's time in seconds.
    virtual void PostprocessFrame(IImage& frame, double time) = 0;
};

} // namespace kvon
