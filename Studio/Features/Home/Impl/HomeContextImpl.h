#pragma once

#include <memory>
#include <vector>

class StudioMainWindow;

namespace kvon {
class HomeWidget;
}

namespace kvon::uiplatform::widget {
class UIContext;
class UIObject;
} // namespace kvon::uiplatform::widget

namespace kvon::uiplatform::studio {

// Owns the home widget and switches the studio main view between it and the
// active document's view.
class HomeContextImpl {
public:
    HomeContextImpl(widget::UIContext* context, StudioMainWindow* mainWindow);
    virtual ~HomeContextImpl();

    // Nothing when the screen is already in that state; leaving needs an
    // active document view.
    void activateHome(bool on);
    // Whether the studio main view shows the home widget.
    bool isHomeActive() const;
    void setHomeVisualEnabled(bool enabled);
    std::vector<std::shared_ptr<widget::UIObject>> getChildObjects() const;

    std::shared_ptr<HomeWidget> homeWidget;

private:
    // Puts the keyboard focus on the home screen's models.
    void focusMainContent();
};

} // namespace kvon::uiplatform::studio
