#pragma once

// The Qt pop-up menus of the navigation bar: an item's context menu, the
// wheel, orbit and zoom flyouts, the customise menu with the docking
// positions and the more menu of the items the bar had no room for. It only
// builds and runs menus and reports the choice; the bar's observer applies
// it. Made on the stack for one menu; its actions are its children.
//
// Positions are view pixels with y up from the bottom-left corner (the
// bar passes an item's right and lower edge); a menu opens with its right
// edge there. Main thread only.

#include <QObject>

class QAction;
class QMenu;
class QWidget;

namespace Gyrant {
class NavigationBar;
}

namespace kvon {

class KvonNavigationBarMenuManager : public QObject {
    Q_OBJECT

public:
    // Result codes of the customise and more menus.
    enum Code : int {
        NoChoice = 0,
        ToggleItem = 3,
        ToggleLink = 4,
        CubeTopLeft = 5,
        CubeTopRight = 6,
        CubeBottomLeft = 7,
        CubeBottomRight = 8,
        ItemChosen = 9,
    };
    // The cube's state the customise menu shows: whether it is shown and its
    // screen corner (0 top-right, 1 bottom-right, 2 top-left, 3 bottom-left).
    struct CubeState {
        bool shown = false;
        int screenLocation = 0;
    };

    explicit KvonNavigationBarMenuManager(Gyrant::NavigationBar* bar);
    ~KvonNavigationBarMenuManager() override;

    // 2 remove from the bar, 1 close the bar, 0 none.
    int execItemContextMenu(QWidget* view, int x, int y);
    // On a choice the id becomes the chosen entry's and the result is true.
    bool execOrbitMenu(int& id, QWidget* view, int x, int y);
    bool execWheelMenu(int& id, QWidget* view, int x, int y);
    bool execZoomMenu(int& id, QWidget* view, int x, int y);
    int execCustomizeMenu(const CubeState& cube, QWidget* view, int x, int y, int& chosenId);
    int execMoreMenu(const CubeState& cube, QWidget* view, int x, int y, int& chosenId);

    void buildOrbitMenu(QMenu* menu, int currentId);
    void buildWheelMenu(QMenu* menu, int currentId);
    void buildZoomMenu(QMenu* menu, int currentId);
    void buildCustomizeMenu(QMenu* menu, const CubeState& cube);
    void buildMoreMenu(QMenu* menu, const CubeState& cube);
    // Places the menu by its right edge and runs it; the chosen action or null.
    QAction* execMenu(QMenu* menu, QWidget* view, int x, int y);

    // The code of a chosen action's data (none: no action).
    static int customizeCode(const QAction* chosen, int& chosenId);
    static int moreCode(const QAction* chosen, int& chosenId);

private:
    QAction* addEntry(QMenu* menu, const QString& text, int data, bool checkable);
    bool execChoice(QMenu* menu, int& id, QWidget* view, int x, int y);

    Gyrant::NavigationBar* m_bar; // not owned
};

} // namespace kvon
