#pragma once

// The model-session module that brings the sun and sky settings into the
// user interface while a model is open. On load it registers the "settings"
// UI feature, loads the view's sun and sky settings from the model, has the
// feature's context create the Sun & Sky panel, adds the toggle command
// "action_View_SunSky" with five "Sun & Sky" toolbar entries, and restores
// the panel's placement. The panel's visibility follows the command and is
// kept in the user settings under "View/SunSkyVisible" while the model
// state is current, so the home screen hiding the panel is not stored. On
// unload it saves the settings to the model and takes all of it away again.
//
// The application files Create under "SettingsModule" with the model
// session; the session needs the design-view module loaded before this one.
// Main thread only.

#include <Framework/KvonModelSessionModule.h>

#include <memory>
#include <vector>

namespace kvon {

class SunAndSky;
class SunAndSkyPanel;

namespace uiplatform {
class SettingsFeature;
namespace service {
class Command;
}
namespace toolbar {
class ToolbarItem;
}
} // namespace uiplatform

class SettingsModule : public KvonModelSessionModule {
public:
    static constexpr const char* ModuleName = "SettingsModule";
    static constexpr const char* CommandName = "action_View_SunSky";
    static constexpr const char* VisibilityKey = "View/SunSkyVisible";

    // The session-module factory: a new module each call.
    static ISessionModule* Create();

    SettingsModule();
    ~SettingsModule() override;

    SettingsModule(const SettingsModule&) = delete;
    SettingsModule& operator=(const SettingsModule&) = delete;

    // While loaded: the command (owned by the toolbar feature) and the
    // toolbar entries still in the toolbar, in creation order.
    std::shared_ptr<uiplatform::service::Command> command() const { return m_command.lock(); }
    std::vector<std::shared_ptr<uiplatform::toolbar::ToolbarItem>> toolbarItems() const;
    // The panel of the registered settings feature; null when there is none.
    SunAndSkyPanel* panel() const;

protected:
    void onLoad() override;
    void onUnload() override;

private:
    SunAndSky* sunAndSky() const;
    void createCommandAndToolbarItems(SunAndSkyPanel* panel);

    std::shared_ptr<uiplatform::SettingsFeature> m_feature;
    std::vector<std::weak_ptr<uiplatform::toolbar::ToolbarItem>> m_toolbarItems;
    std::weak_ptr<uiplatform::service::Command> m_command;
};

} // namespace kvon
