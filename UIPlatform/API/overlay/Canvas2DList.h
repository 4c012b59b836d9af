#pragma once

// The root of the overlay drawing canvas feature: the 2-D canvases it has
// put over views, each kept until it is removed (or the feature goes).
//
// Main thread only.

#include <UIPlatform/API/UIContext.h>

#include <memory>
#include <vector>

class QWidget;

namespace kvon::uiplatform::overlay {

class Canvas2D;

class Canvas2DList : public widget::UIContext {
public:
    explicit Canvas2DList(service::UIPlatformFeature* feature);
    ~Canvas2DList() override;

    std::string getType() const override;

    // A new canvas over `view` (see Canvas2D); empty without a view.
    std::shared_ptr<Canvas2D> createCanvas(QWidget* view, bool transparentForInput);
    // Takes the canvas off its view; false for one this list does not hold.
    bool removeCanvas(const std::shared_ptr<Canvas2D>& canvas);
    const std::vector<std::shared_ptr<Canvas2D>>& canvases() const { return m_canvases; }

private:
    std::vector<std::shared_ptr<Canvas2D>> m_canvases;
};

} // namespace kvon::uiplatform::overlay
