#pragma once

// The view interface of a 3-D view widget, as tools and other non-widget
// code see it.

namespace kvon {

class ICanvas;
class ToolManager;

class IView {
public:
    virtual ~IView();

    virtual void SetFocus(bool focus) = 0;
    virtual bool HasFocus() const = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual bool IsVisible() const = 0;
    // Asks the view to draw again soon.
    virtual void Update() = 0;
    // Null before the view's graphics exist.
    virtual ICanvas* canvas() const = 0;
    virtual ToolManager* GetToolManager() = 0;
};

} // namespace kvon
