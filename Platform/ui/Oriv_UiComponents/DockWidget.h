#pragma once

// A dock of a main window that comes back where the user left it: it adds
// itself to its window at its start area and, when asked to keep its
// placement, takes the area, floating state and size that the window last
// saved in the application settings (the window's saved state, read back
// with QMainWindow::restoreState before the dock existed). Its content can
// sit in a scroll area so that a tall panel still fits a small dock.
//
// Main thread only.

#include <QDockWidget>
#include <QString>

class QMainWindow;
class QSettings;

namespace kvon {

class DockWidget : public QDockWidget {
    Q_OBJECT

public:
    // Adds the dock to `mainWindow` (when not null) at `area`; with
    // `keepPlacement` the window's saved placement of a dock of this object
    // name wins over `area`. `settings` are the application's settings that
    // the window keeps its state in; not owned, may be null.
    DockWidget(const QString& title, const QString& objectName, Qt::DockWidgetAreas allowedAreas,
               Qt::DockWidgetArea area, bool keepPlacement, QMainWindow* mainWindow, QSettings* settings);
    ~DockWidget() override;

    // Shows the dock in front of the docks it is tabbed with, or hides it.
    virtual void showDock(bool show);

    // Makes `widget` the dock's content inside a frameless scroll area that
    // resizes it; the dock owns both. A previous content is deleted; null
    // changes nothing.
    void setWidgetInScrollArea(QWidget* widget);
    // The widget put in by setWidgetInScrollArea; null when there is none.
    QWidget* widgetInScrollArea() const;

    QMainWindow* mainWindow() const { return m_mainWindow; }
    QSettings* settings() const { return m_settings; }

private:
    QMainWindow* m_mainWindow;
    QSettings* m_settings;
};

} // namespace kvon
