#pragma once

// The home screen's commands that the main window gives it: the creation
// menu (new and open, which run the window's model file commands), the sort
// menu of the model browser and the back-to-model button. Initialize sets
// them up once the home feature is registered.
//
// Main thread only.

class StudioMainWindow;

namespace kvon {

class StudioHomeScreenCommands {
public:
    explicit StudioHomeScreenCommands(StudioMainWindow& window);
    ~StudioHomeScreenCommands();

    // Fill the home screen's creation and sort menus with their commands.
    void SetCreateMenuCommands();
    void SetSortMenuCommands();
    // The home screen's back-to-model button shows the texts of the action
    // "ID_Hide_Home" and triggers it; nothing without either.
    void ConnectBackToModelButton();

private:
    StudioMainWindow& m_window;
};

} // namespace kvon
