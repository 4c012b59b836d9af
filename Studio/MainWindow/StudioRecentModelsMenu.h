#pragma once

// The main window's recent models: eight actions filled from the
// recently-used list "Mru.Cities" (long paths shortened, thumbnails as
// icons), each opening its model.
//
// Main thread only.

class QAction;
class StudioMainWindow;

namespace kvon {

class ActionManager;

class StudioRecentModelsMenu {
public:
    static constexpr int SlotCount = 8;

    explicit StudioRecentModelsMenu(StudioMainWindow& window);
    ~StudioRecentModelsMenu();

    // Makes the actions, children of the window, hidden and disabled until
    // Update fills them; the command table calls it once.
    void CreateActions(ActionManager& actions);
    // StudioMainWindow::UpdateCityMRUListMenuItems.
    void Update();

private:
    StudioMainWindow& m_window;
    QAction* m_actions[SlotCount] = {};
};

} // namespace kvon
