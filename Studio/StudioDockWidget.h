#pragma once

// The dock of every panel of the studio main window. While the home screen
// shows, a dock hides and comes back as it was when the user returns to the
// model (unless the document closed meanwhile). A dock whose type has bit 2
// may still be opened over the home screen: it floats and cannot be docked
// until the home screen is left.
//
// Main thread only.

#include <Oriv_UiComponents/DockWidget.h>

class StudioMainWindow;

namespace kvon {

// Object name of the note a dock holds in place of a panel this build does
// not have: such a dock shows, but no panel does.
inline constexpr char StudioDockUnavailablePanelName[] = "UnavailablePanel";

class StudioDockWidget : public DockWidget {
    Q_OBJECT

public:
    // The first seven arguments go to the dock base; `window` may be null
    // (the dock then ignores the home screen).
    StudioDockWidget(const QString& title, const QString& objectName, Qt::DockWidgetAreas allowedAreas,
                     Qt::DockWidgetArea area, bool keepPlacement, StudioMainWindow* window, QSettings* settings,
                     int dockType);
    ~StudioDockWidget() override;

    void setVisible(bool visible) override;
    void showDock(bool show) override;
    // Bit value 2: the dock may be opened over the home screen.
    virtual int dockType() const;

    // Leaving the home screen will not bring the dock back.
    void unsetRestoreFlag();

private Q_SLOTS:
    void onShowHomeScreen(bool shown);
    void onRestoreDockability(bool shown);
    void onDocumentClose();

private:
    StudioMainWindow* m_window;
    int m_dockType;
    // The allowed areas while the dock floats over the home screen; 0 when
    // nothing is saved.
    Qt::DockWidgetAreas m_savedAreas;
    // Visible when the home screen was shown, so shown again when it is left.
    bool m_restore = false;
};

} // namespace kvon
