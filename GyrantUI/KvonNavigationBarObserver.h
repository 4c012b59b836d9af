#pragma once

// The application's side of the navigation bar: adds pan, the zoom and
// orbit flyouts and look at, turns clicks into view-manager commands, runs
// the bar's menus and applies their results, and keeps the bar's place,
// visibility and hidden items under "Gyrant/NavigationBar/" in the
// manager's settings store. None of the pointers is owned. Main thread.

#include <GyrantUI/GyrantOriv/Widgets/NavigationBarObserver.h>
#include <GyrantUI/KvonNavigationBarMenuManager.h>

#include <QPointer>
#include <QWidget>

class QSettings;

namespace Gyrant {
class NavigationBar;
class ViewManager;
}

namespace kvon {

class KvonNavigationBarObserver : public Gyrant::NavigationBarObserver {
public:
    // The view is the parent of the menus.
    KvonNavigationBarObserver(Gyrant::NavigationBar* bar, Gyrant::ViewManager* viewManager, QWidget* view,
                              QSettings* settings);

    // Before the bar has a toolbar: location, offset and visibility.
    void restoreSettings();
    // While the bar still has its toolbar, whose items say what is hidden.
    void saveSettings();
    // A customise or more menu's result; true for codes 3 to 8.
    bool applyMenuResult(int code, int itemId);

    void OnItemClicked(int id) override;
    bool OnItemContextMenu(int id, int x, int y) override;
    bool OnFlyoutMenu(int& id, int x, int y) override;
    bool OnCustomizeMenu(int x, int y) override;
    void OnItemsBuilt() override;
    int OnMoreMenu(int x, int y) override;
    void OnMoreButtonVisible(bool visible) override;
    void AddItems(std::vector<Gyrant::ToolbarItem>& items) override;
    void OnLayoutChanged(bool) override {}

private:
    // What the customise and more menus show of the cube.
    KvonNavigationBarMenuManager::CubeState cubeState() const;
    // Menus open only over a shown view.
    bool menusShown() const;
    // The view manager holds this bar: its setters lay the view out.
    bool drivesBar() const;
    void setBarVisible(bool visible);
    // Frames the selection's box; nothing without a selection.
    void zoomToSelection();
    void toggleTool(int id);

    Gyrant::NavigationBar* m_bar;
    Gyrant::ViewManager* m_viewManager;
    QPointer<QWidget> m_view;
    QSettings* m_settings;
};

} // namespace kvon
