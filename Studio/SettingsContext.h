#pragma once

// The root context of the settings feature (gui://settings/). It owns the
// Sun & Sky panel, created once, and destroys it with itself.
//
// Main thread only.

#include <UIPlatform/API/UIContext.h>

#include <memory>

namespace kvon {
class SunAndSky;
class SunAndSkyPanel;
} // namespace kvon

namespace kvon::uiplatform {

class SettingsContext : public widget::UIContext {
public:
    explicit SettingsContext(service::UIPlatformFeature* feature);
    ~SettingsContext() override;

    // The first call makes the panel over `sunAndSky`; later calls do
    // nothing, whatever they pass. When making the panel throws, the
    // exception reaches the caller and the next call tries again.
    void createSunAndSkyPanel(SunAndSky* sunAndSky);
    // Null before createSunAndSkyPanel.
    SunAndSkyPanel* getSunAndSkyPanel() const { return m_panel.get(); }

private:
    // Set only once the panel exists, so a throwing construction is tried again.
    std::unique_ptr<SunAndSkyPanel> m_panel;
};

} // namespace kvon::uiplatform
