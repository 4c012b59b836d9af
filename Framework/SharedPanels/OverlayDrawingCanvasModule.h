#pragma once

// Puts a 2-D drawing canvas over the session's 3-D view while the model is
// loaded and plays the callout movie on it, so that callouts can be drawn
// over the model. The application does not make it: a component that wants
// the overlay registers Create as a model-session module factory.

#include <Framework/KvonModelSessionModule.h>

#include <memory>

namespace kvon {

namespace uiplatform::overlay {
class Canvas2D;
}

class OverlayDrawingCanvasModule : public KvonModelSessionModule {
public:
    static OverlayDrawingCanvasModule* Create();

    OverlayDrawingCanvasModule();
    ~OverlayDrawingCanvasModule() override;

    void onLoad() override;
    void onUnload() override;

    // The canvas over the view; empty while the module is not loaded.
    const std::shared_ptr<uiplatform::overlay::Canvas2D>& canvas() const { return m_canvas; }

private:
    std::shared_ptr<uiplatform::overlay::Canvas2D> m_canvas;
};

} // namespace kvon
