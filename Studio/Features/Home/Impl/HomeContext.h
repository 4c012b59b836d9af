#pragma once

// The root UI object of the home screen (gui://home/). Its private part owns
// the home widget and switches the studio main view between the home widget
// and the open model's view. Main thread only.

#include <UIPlatform/API/UIContext.h>

#include <memory>
#include <vector>

class StudioMainWindow;

namespace kvon {
class HomeWidget;
namespace uiplatform::toolbar {
class ToolbarItem;
}
} // namespace kvon

namespace kvon::uiplatform::studio {

class HomeContextImpl;
class HomeFeature;

class HomeContext : public widget::UIContext {
public:
    ~HomeContext() override;

    static std::shared_ptr<HomeContext> Create(HomeFeature* feature, StudioMainWindow* mainWindow);

    void activateHome(bool on);
    bool isHomeActive() const;
    void setHomeVisualEnabled(bool enabled);

    std::shared_ptr<HomeWidget> getHomeWidget() const;
    // The home widget's children, not the home widget itself.
    std::vector<std::shared_ptr<widget::UIObject>> getChildObjects() const override;
    std::shared_ptr<toolbar::ToolbarItem> getBackToModelButton() const;

protected:
    HomeContext(HomeFeature* feature, StudioMainWindow* mainWindow);

private:
    std::unique_ptr<HomeContextImpl> d;
};

} // namespace kvon::uiplatform::studio
