#pragma once

// The main window's state. What the window keeps for itself (the form, the
// views stack, the placement, the connections it ends on destruction) is
// here; every other concern is kept by a helper of its own, and the window's
// public operations forward to them. Only the window's files and its helpers
// include this.
//
// Main thread only.

#include <Studio/MainWindow/StudioCanvasToolbar.h>
#include <Studio/MainWindow/StudioCommandChecks.h>
#include <Studio/MainWindow/StudioCommandRegistry.h>
#include <Studio/MainWindow/StudioCommandTable.h>
#include <Studio/MainWindow/StudioDockManager.h>
#include <Studio/MainWindow/StudioHomeScreenCommands.h>
#include <Studio/MainWindow/StudioModelFileCommands.h>
#include <Studio/MainWindow/StudioRecentModelsMenu.h>
#include <Studio/MainWindow/StudioWindowRequests.h>
#include <Studio/StudioMainWindow.h>

#include <signals.h>

#include <QMetaObject>

#include <memory>
#include <vector>

class ImportDnDHandler;
class QSettings;
class QStackedWidget;

namespace Ui {
class StudioMainWindow;
}

namespace kvon {
class KvonPrompt;
class StudioImageCreator;
class ToolbarLogger;
namespace uiplatform::toolbar {
class ToolbarFeature;
} // namespace uiplatform::toolbar
} // namespace kvon

class StudioMainWindow::Private {
public:
    explicit Private(StudioMainWindow& window);
    ~Private();

    std::shared_ptr<Ui::StudioMainWindow> ui;
    QStackedWidget* viewsWidget = nullptr;
    bool fullScreen = false;
    // Filled by the command table.
    QAction* fpsAction = nullptr;
    QAction* hideHomeAction = nullptr;
    // Child of the window; made by the first initRoadsAndHighwaysControls.
    QAction* profileViewAction = nullptr;
    // Imports files dropped on the window; in the window's drag-and-drop
    // chain while the active model may be edited.
    std::shared_ptr<ImportDnDHandler> dropHandler;
    std::shared_ptr<kvon::StudioImageCreator> imageCreator;
    std::shared_ptr<kvon::uiplatform::toolbar::ToolbarFeature> toolbarFeature;
    std::unique_ptr<kvon::ToolbarLogger> toolbarLogger;
    // Installed on the application while the window exists.
    std::shared_ptr<kvon::KvonPrompt> prompt;
    // Kept by Initialize.
    QSettings* settings = nullptr;
    bool searcherEnabled = false;
    // Ended by the window's destructor, which waits for running handlers.
    std::vector<signals::connection> actionConnections;
    std::vector<signals::connection> appConnections;
    // The active view's tool-manager and proposal hooks, dropped with the view.
    std::vector<QMetaObject::Connection> activeViewConnections;

    kvon::StudioCommandChecks checks;
    kvon::StudioCommandRegistry commands;
    kvon::StudioCanvasToolbar toolbar;
    kvon::StudioDockManager docks;
    kvon::StudioModelFileCommands modelFiles;
    kvon::StudioRecentModelsMenu recentModels;
    kvon::StudioHomeScreenCommands homeScreen;
    kvon::StudioCommandTable commandTable;
    kvon::StudioWindowRequests requests;
};
