#pragma once

// The platform widget of the home screen: the options strip above the model
// browser, and the overview page on the right. It wires the search box and
// the project filter to the model browser, and the refresh button and the
// progress indicator to the user's model list. Main thread only.

#include <UIPlatform/API/Qt/QtHostWidget.h>

#include <signals.h>

#include <QDateTime>

#include <memory>
#include <string>
#include <vector>

class StudioMainWindow;

namespace kvon {

namespace uiplatform::controls {
class SlideMenu;
}
namespace uiplatform::widget {
class UIContext;
}

class HomeQWidget;
class ModelBrowserViewModel;
class ModelBrowserWidget;
class OptionsWidget;
class OverviewWidget;
class ToolbarWidget;
class UserModels;

class HomeWidget : public uiplatform::qt::QtHostWidget {
public:
    HomeWidget(uiplatform::widget::UIContext* context, StudioMainWindow* mainWindow);
    ~HomeWidget() override;

    // Options strip, model browser, overview, in this order.
    std::vector<std::shared_ptr<uiplatform::widget::UIObject>> getChildObjects() const override;
    std::string getType() const override;

    HomeQWidget* getQWidget() const;
    ModelBrowserViewModel* getViewModel() const;
    std::shared_ptr<uiplatform::controls::SlideMenu> getCreateFlyoutMenuWidget() const;
    std::shared_ptr<uiplatform::controls::SlideMenu> getSortFlyoutMenuWidget() const;
    std::shared_ptr<ToolbarWidget> getToolbarWidget() const;
    std::shared_ptr<OptionsWidget> getOptionsWidget() const { return m_options; }
    std::shared_ptr<ModelBrowserWidget> getModelBrowserWidget() const { return m_modelBrowser; }
    std::shared_ptr<OverviewWidget> getOverviewWidget() const { return m_overview; }

    // Shows or hides the three parts of the screen.
    void setHomeVisualEnabled(bool enabled);
    // The progress indicator takes the refresh button's place while `show`.
    void showModelBrowserRefreshProgressIndicator(bool show);

    bool creationOptionsExpanded() const { return m_creationOptionsExpanded; }
    bool sortOptionsExpanded() const { return m_sortOptionsExpanded; }

    // The refresh button's tooltip for a service state, a last-update time
    // stamp (ISO 8601) and the current time.
    static std::string RefreshButtonTooltip(bool serviceAvailable, const std::wstring& lastUpdate,
                                            const QDateTime& now);

private:
    std::string createRefreshButtonTooltip(bool serviceAvailable) const;
    void loadUserPreferences();
    void logWendleHomePageRefresh() const;

    std::shared_ptr<ModelBrowserWidget> m_modelBrowser;
    std::shared_ptr<OverviewWidget> m_overview;
    bool m_creationOptionsExpanded = true;
    bool m_sortOptionsExpanded = true;
    std::shared_ptr<OptionsWidget> m_options;
    UserModels* m_models = nullptr;
    std::vector<signals::connection> m_connections;
};

} // namespace kvon
