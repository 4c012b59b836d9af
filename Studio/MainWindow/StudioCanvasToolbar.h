#pragma once

// The canvas toolbar of the main window, built once from the main menu when
// the first model is shown: one main or utility item per top-level group,
// sub-items for the sub-groups and the menu commands (each button follows its
// action), and the home button with its command.
//
// Main thread only.

#include <UIPlatform/API/Command.h>

class StudioMainWindow;

namespace kvon {

class StudioCanvasToolbar {
public:
    explicit StudioCanvasToolbar(StudioMainWindow& window);
    ~StudioCanvasToolbar();

    // Builds the toolbar on the application's first document activation.
    void ConnectSetup();
    // Builds the toolbar now; runs once per window.
    void Setup();

private:
    StudioMainWindow& m_window;
    // The home button's command.
    uiplatform::service::Command m_homeCommand;
    bool m_built = false;
};

} // namespace kvon
