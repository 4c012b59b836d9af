#pragma once

// The canvas of a 3-D view: what callers outside the view may ask of the
// graphics behind it. The view's graphics context (BrivoGraphicsContext) is
// the one implementation.

#include <Oriv_Platform/ClassFeatureID.h>

namespace kvon {

class ICanvas {
public:
    virtual ~ICanvas();

    // Size of the drawing surface in pixels; 0 before the view is laid out.
    virtual int width() const = 0;
    virtual int height() const = 0;

    // Rendering pauses nest: every pauseRendering needs one resumeRendering.
    // While paused the view presents its last frame and draws nothing new.
    virtual void pauseRendering() = 0;
    virtual void resumeRendering() = 0;
    virtual bool renderingPaused() const = 0;

    // Display state of terrain overlays on this canvas (not of the model).
    virtual bool containsOverlay(const ClassFeatureID& id) const = 0;
    virtual void setTerrainOverlayOpacity(const ClassFeatureID& id, float opacity) = 0;
    virtual void setTerrainOverlayVisible(const ClassFeatureID& id, bool visible) = 0;
};

} // namespace kvon
