#pragma once

// The UI feature "home": the home screen that lists the user's models. The
// studio main window makes it at its initialisation, registers it, fills its
// creation and sort menus, and shows and leaves the screen through it.
// Main thread only.

#include <UIPlatform/API/UIPlatformFeature.h>

#include <signals.h>

#include <memory>
#include <string>
#include <vector>

class StudioMainWindow;

namespace kvon {
class FlyoutMenuSortButtonImpl;
class ModelBrowserViewModel;
namespace uiplatform::controls {
class Button;
class SlideMenu;
} // namespace uiplatform::controls
} // namespace kvon

namespace kvon::uiplatform::studio {

class HomeContext;

class HomeFeature : public service::UIPlatformFeature {
public:
    static constexpr const char* FEATURE_NAME = "home";

    explicit HomeFeature(StudioMainWindow* mainWindow);
    ~HomeFeature() override;

    // The registered feature "home"; empty before the UI platform is
    // initialised or when none (or another type) is registered.
    static std::shared_ptr<HomeFeature> Get();

    HomeContext& getContext() const;
    std::shared_ptr<widget::UIContext> getRoot() const override;

    void activateHome(bool on);
    bool isHomeActive() const;
    void setHomeVisualEnabled(bool enabled);

    // Owned by the home screen; null without one.
    ModelBrowserViewModel* getViewModel() const;
    std::shared_ptr<controls::SlideMenu> getCreateFlyoutMenuWidget() const;
    std::shared_ptr<controls::SlideMenu> getSortFlyoutMenuWidget() const;

    // A text button bound to the command, added to the menu at `index`
    // (-1: at the end); the menu keeps it.
    controls::Button* createFlyoutMenuItem(const std::shared_ptr<controls::SlideMenu>& menu,
                                           const std::shared_ptr<service::Command>& command,
                                           const std::wstring& text, const std::wstring& tooltip, int index);
    // The same with a checkable sort button.
    FlyoutMenuSortButtonImpl* createFlyoutSortMenuItem(const std::shared_ptr<controls::SlideMenu>& menu,
                                                       const std::shared_ptr<service::Command>& command,
                                                       const std::wstring& text, const std::wstring& tooltip,
                                                       int index);

    // Null once the window is gone.
    StudioMainWindow* mainWindow() const;

protected:
    void onLoaded() override;

private:
    struct Private;
    std::unique_ptr<Private> d;
    std::vector<signals::connection> m_connections;
};

} // namespace kvon::uiplatform::studio
