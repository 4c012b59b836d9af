#pragma once

// The root context of the "ViewOptions" feature (gui://ViewOptions/). It
// owns the view-settings panel, created once, loads the panel's placement
// the first time it is shown and stores it when the context goes.
//
// Main thread only.

#include <UIPlatform/API/UIContext.h>

#include <memory>

namespace kvon {
class DesignViewConfigModel;
class DesignViewConfigPanel;
} // namespace kvon

namespace kvon::uiplatform {

class DesignViewContext : public widget::UIContext {
public:
    explicit DesignViewContext(service::UIPlatformFeature* feature);
    ~DesignViewContext() override;

    // The first successful call makes the panel over `model`; later calls do
    // nothing. An exception from the panel reaches the caller and the next
    // call tries again.
    void createPanel(DesignViewConfigModel* model);
    // Shows the panel; the first time it is shown, loads its settings first.
    // Nothing before the panel exists.
    void showPanel();
    // Null before createPanel.
    DesignViewConfigPanel* getPanel() const { return m_panel.get(); }

private:
    std::unique_ptr<DesignViewConfigPanel> m_panel;
    bool m_panelCreated = false;
    bool m_settingsLoaded = false;
};

} // namespace kvon::uiplatform
