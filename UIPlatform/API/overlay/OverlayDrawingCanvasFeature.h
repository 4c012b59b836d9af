#pragma once

// The UI feature that draws 2-D canvases over views (callouts over the
// model): its root is the list of canvases. Making it offers the callout
// movie ("Callouts.swf") to the movie layer.

#include <UIPlatform/API/UIPlatformFeature.h>

#include <memory>

namespace kvon::uiplatform::overlay {

class Canvas2DList;

class OverlayDrawingCanvasFeature : public service::UIPlatformFeature {
public:
    static constexpr const char* FEATURE_NAME = "overlayDrawingCanvas";

    OverlayDrawingCanvasFeature();
    ~OverlayDrawingCanvasFeature() override;

    // The Canvas2DList.
    std::shared_ptr<widget::UIContext> getRoot() const override;

private:
    std::shared_ptr<Canvas2DList> m_root;
};

} // namespace kvon::uiplatform::overlay
