#pragma once

// The studio's main window. The constructor builds what must exist before
// anything else (the generated form, the views stack, the graphics device,
// the Flash-movie middleware with its image and translation services, the
// sign-in and toolbar features, the full-screen command and the
// feature-operation checks); Initialize, called once by the host program,
// wires the rest. One window exists per process. Each concern lives in a
// helper of its own under Studio/MainWindow/ (commands, the canvas toolbar,
// docks, model files, recent models, home-screen commands, the command
// table, the canvas requests); the operations here forward to them.
//
// Main thread only.

#include <Framework/KvonMainWindow.h>
#include <UIPlatform/API/Command.h>

#include <signals.h>

#include <QMetaObject>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QSettings;
class QStackedWidget;
class StudioApp;
class StudioDoc;
class StudioView;

namespace kvon {
class DataSourceExplorer;
class IFeatureOpCheck;
class StudioDockWidget;
class ICanvas;
class KvonModel;
class Tool;
// The window's helpers, one per concern (Studio/MainWindow/).
class StudioCanvasToolbar;
class StudioCommandRegistry;
class StudioCommandTable;
class StudioDockManager;
class StudioHomeScreenCommands;
class StudioModelFileCommands;
class StudioRecentModelsMenu;
class StudioWindowRequests;
namespace uiplatform::toolbar {
class ToolbarItem;
} // namespace uiplatform::toolbar
} // namespace kvon

class StudioMainWindow : public kvon::KvonMainWindow {
    Q_OBJECT

public:
    // Ends the process with exit code 1 when the graphics device cannot
    // be initialised.
    StudioMainWindow();
    ~StudioMainWindow() override;

    // The window while it exists (from early in its construction until late
    // in its destruction), else null.
    static StudioMainWindow* Instance();

    // The host program calls this once, after the window exists and before
    // the application's postInitialize.
    void Initialize();

    // --- Commands of the UI platform, kept in step with their actions (StudioCommandRegistry) ---

    // The action's command, made on its first registration: it follows the
    // action's enabled and checked states and is triggered with it. With a
    // check, the action's enablement follows the check's `passed` property.
    // `callback` runs on every trigger of the command (menu, shortcut, code
    // or toolbar button). A second registration of the same action returns
    // its command unchanged and drops the callback. Empty for a null action.
    std::shared_ptr<kvon::uiplatform::service::Command> AddCommand(QAction* action, kvon::IFeatureOpCheck* check,
                                                                   std::function<void()> callback);
    // AddCommand, then one toolbar button per group/sub-group pair of the
    // action's "cmd_group", "cmd_subgroup", "cmd_order" and "cmd_icon".
    std::shared_ptr<kvon::uiplatform::service::Command> AddToolbarCommand(QAction* action,
                                                                          kvon::IFeatureOpCheck* check,
                                                                          std::function<void()> callback);
    // One toolbar button for the command: in the group's utility item when
    // `subGroup` is empty, else in the group's panel `subGroup`. Empty when
    // no button was made.
    std::shared_ptr<kvon::uiplatform::toolbar::ToolbarItem>
    AddCommandToToolbar(const std::shared_ptr<kvon::uiplatform::service::Command>& command, const QString& group,
                        const QString& subGroup, const QString& text, const QString& toolTip, const QString& icon,
                        int order);
    // The framework command of the base; with appearance flags 1 the action
    // also goes into the main menu under `group`/`subGroup`. An action
    // registered already only gets that menu entry. False only when the base
    // refuses the registration.
    bool AddCommand(const QString& group, const QString& subGroup, double order, QAction* action,
                    CommandCallback execute, CommandCallback update, kvon::CommandAppearanceFlags appearance,
                    bool registerAction);
    using kvon::KvonMainWindow::AddCommand;

    std::shared_ptr<kvon::uiplatform::service::Command> GetCommand(QAction* action) const;
    // The command of the first action (in table order) with that object name.
    std::shared_ptr<kvon::uiplatform::service::Command> GetCommand(const char* name) const;

    // Forgets the action's command: its connections and check binding go;
    // the base's definition and the toolbar buttons stay. Defers to the base
    // for an action without a command.
    bool RemoveCommand(QAction* action) override;
    // Takes the action's command off the toolbar and stops its buttons from
    // following the action; the command stays registered.
    void RemoveCommandFromToolbar(QAction* action);
    // Unbinds and removes every button of the command and drops it from the
    // toolbar feature.
    void RemoveCommandFromToolbar(const std::shared_ptr<kvon::uiplatform::service::Command>& command);
    void RemoveToolbarCommand(QAction* action);

    // Update callbacks of the action manager: they enable the action while
    // a document is shown (not the home screen); NeedsEditableDocument also
    // needs a writeable document; NeedsNavigation also checks the action
    // while the active view's current tool is a navigation tool.
    static void NeedsDocument(QAction* action);
    static void NeedsEditableDocument(QAction* action);
    static void NeedsNavigation(QAction* action);
    // Whether NeedsDocument enables its action.
    static bool DocumentOpen();

    // A visibility kept in the application's user settings under `key`;
    // `defaultValue` when the key or the settings are missing.
    static bool WidgetVisibility(const QString& key, bool defaultValue);
    // Writes it; nothing without the application's user settings.
    static void SetWidgetVisibility(const QString& key, bool visible);

    // --- Canvas requests and camera step (StudioWindowRequests) ---
    // Adds the studio's own requests to the application's command
    // dispatcher: "ID_App_Recent", "ID_BindableUI_CmdThroat" and the four
    // "ID_Debug_*" requests. Initialize calls it once.
    void RegisterRpcActions();
    // The step of the raise- and lower-camera commands: the eye's height
    // above the ground under the camera target, rounded, kept within 30 to
    // 1500; 30 without an active view with a camera.
    static int CalcCameraRaiseLowerDelta();

    // Re-reads the window placement and state from the settings.
    void RestoreGeometry();
    // Asks the "login" feature to sign in; false when it is missing or the
    // sign-in was declined.
    bool Login();

    // The stack of full-window pages (home screen, model view, sign-in page).
    QStackedWidget* GetMainStackWidget() const;
    QAction* ViewFullScreenAction() const;
    QAction* BaseLayerManagerAction() const override;

    void ShowHomeScreen(bool show) override;
    void SetActiveView(kvon::KvonView* view) override;
    bool AddDocumentView(kvon::KvonView* view) override;
    bool HomeScreenActive() const override;
    void updateAssetCard(bool show) override;

    // Asks for the name and folder of a copy of the model at `modelPath` and
    // makes it under a progress window: 0 copied (`copyPath` names the copy),
    // 1 cancelled by the user, -1 no source or the copy failed (the journal
    // is reset and a partial copy deleted).
    int GetModelCopy(const QString& modelPath, QString& copyPath, kvon::DatabaseUpgradeJournal& journal) override;

    // --- Model file commands (StudioModelFileCommands) ---
    // Answers the Open command's question for a model file: parent, caption,
    // start folder and filter in, the chosen path (empty: none) out.
    using OpenFileQuestion =
        std::function<QString(QWidget* parent, const QString& caption, const QString& folder, const QString& filter)>;
    // Replaces the file dialog of ShowFileOpen; an empty function restores it.
    static void SetOpenFileQuestion(OpenFileQuestion question);
    // The product name, then " - <model name>" while a document is active,
    // and " (Read Only)" for a read-only one.
    virtual QString GenerateWindowTitle() const;

public Q_SLOTS:
    // Asks for a model file and opens it; the open model only leaves the home screen.
    virtual void ShowFileOpen();
    // Duplicates the open model under a name and folder the user chooses,
    // then opens the duplicate.
    virtual void ShowFileSaveAs();
    // Asks for a new model with the new-model dialog, creates it and opens it.
    virtual void ShowFileNew();

    void ShowFullScreen(bool bFlag) override;
    bool IsFullScreen() const override;

    // Shows or hides the surface layers dialog of the current model session,
    // when that session's surface layer module is loaded.
    virtual void ShowBaseLayerManager(bool show);

    // --- Preferences, attribute filter and other window commands (StudioWindowRequests) ---
    // The application options; the dialog is not part of this build yet, so
    // the command says so.
    virtual void ShowAppPreferences();
    // Selects features by a filter over the selectable feature classes; the
    // expression editor is not part of this build yet, so the command says so.
    virtual void ShowFdoExpressionEditor();
    // "Model Properties" of the active document's model.
    virtual void ShowCityProperties();
    // Exports the active model to COLLADA or OBJ files through the export dialog.
    virtual void exportToModelFile();
    // The exchange format has no writer here: the command says so.
    virtual void exportToVexo();
    // Opens the getting-started pages in the desktop's browser.
    void OpenGettingStartedPage();

    // --- Log view and script console docks (StudioDockManager) ---
    // Shows or hides the log view; one dock serves the home screen (a
    // floating window) and one the model page, chosen by HomeScreenActive.
    // Hiding hides the dock of the current page only.
    virtual void ShowLogViewDock(bool bShow);
    // The same for the script console.
    virtual void ShowScriptingDock(bool bShow);

    // --- Panel docks of the model page (StudioDockManager) ---
    // Each shows or hides its panel's dock, made on first show; hiding a
    // dock never made does nothing. The panels over the active document (or
    // view) do nothing without one. A panel not in this build says so in
    // its dock.
    virtual void ShowDataSourceExplorerDock(bool bShow);
    virtual void ShowDataTableDock(bool bShow);
    virtual void ShowModelExplorerDock(bool bShow);
    virtual void ShowPointCloudShadingDock(bool bShow);
    virtual void ShowPropertiesDock(bool bShow);
    virtual void ShowProposalDock(bool bShow);
    virtual void ShowRuleExplorerDock(bool bShow);
    virtual void ShowStylizationDock(bool bShow);
    virtual void ShowTerrainShadingDock(bool bShow);
    virtual void ShowThemingDock(bool bShow);
    virtual void ShowChronellDock(bool bShow);
    virtual void ShowWatermarksDock(bool bShow);
    // Made on first use, shown or not, together with the curve-properties
    // dock; tied to the "ID_Window_ProfileView" command when there is one.
    virtual void ShowRoadProfileDock(bool bShow);
    virtual void ShowRoadCurvePropertiesDock(bool bShow);
    // Makes the curve-properties dock once, hidden; it has no window action.
    virtual void InitRoadCurvePropertiesDock();
    // "Data Table", then ": <name> (<rows>)" or ": <name> (empty)" while the
    // table model has a display name.
    void UpdateDataTableTitle() override;
    void UpdatePropertiesExplorer() override;
    virtual void UpdateRoadProfile();

public:
    void SetDataTableVisible(bool visible) override;
    // Whether the dock exists and is visible.
    bool IsDataTableVisible() const override;
    virtual bool IsRoadProfileVisible() const;
    virtual bool IsRoadCurvePropertiesVisible() const;
    // The explorer in the data-sources dock; null before the dock exists.
    kvon::DataSourceExplorer* GetDataSourceExplorer() const;

Q_SIGNALS:
    // Emitted by the destructor while the window's members still exist.
    void DestroyingSig();

protected Q_SLOTS:
    // --- Model file commands ---
    // An activated document leaves the home screen and titles the window;
    // none (the document closed) shows the home screen.
    void OnDocumentOpen(kvon::KvonView* view) override;

protected:
    // Appends to `found` the sub-items of `root`, at any depth, whose id is
    // `id`, in depth-first pre-order; below a match nothing is searched.
    void findToolbarItems(const std::string& id, std::shared_ptr<kvon::uiplatform::toolbar::ToolbarItem> root,
                          std::vector<std::shared_ptr<kvon::uiplatform::toolbar::ToolbarItem>>& found);

    // --- Docks (StudioDockManager) ---
    // The command of the action shows the dock's visibility as its toggled
    // state; nothing when the action has no command.
    void ConnectDockWidgetCommand(kvon::StudioDockWidget* dock, QAction* action);

    // --- Canvas toolbar (StudioCanvasToolbar) ---
    // Builds the canvas toolbar from the main menu; runs once per window.
    void SetupToolbar();

    // --- Roads-and-highways controls, show handler, proposals (StudioMainWindowRoads.cpp) ---
public:
    // The "Profile View" command (action "ID_Window_ProfileView", enabled
    // while a document is open) that shows and hides the road profile dock,
    // with its buttons in the Roads, Drainage and Structures groups. The
    // roads plug-in calls it while loading; later calls do nothing.
    void initRoadsAndHighwaysControls();

protected Q_SLOTS:
    // Refreshes the undo and redo actions after the proposals changed.
    void updateProposals();

protected:
    // Titles the window and refreshes every registered action.
    void showEvent(QShowEvent* event) override;

    // --- Command table and recent models (StudioCommandTable, StudioRecentModelsMenu) ---
public Q_SLOTS:
    // Refills the eight recent-model actions from the recently-used list
    // "Mru.Cities": long paths shortened, thumbnails as icons.
    void UpdateCityMRUListMenuItems();

protected:
    // Gives the window's commands their behaviour and checks; Initialize
    // calls it once, after the model file commands and the docks.
    void SetupActions();
    // Texts and enablement of "action_Undo" and "action_Redo" from the
    // active document's undo and redo messages.
    void UpdateUndoActions();
    // Cleans up the point-cloud temporary data of the active model.
    void CleanupModel();

    // --- Initialisation, active view and placement (StudioMainWindow.cpp) ---
public:
    // Shortcuts through StudioApp::Instance: the application, its active
    // document, that document's view, its model and the view's canvas;
    // null wherever a link is missing.
    static StudioApp* GetApp();
    static StudioDoc* GetDoc();
    static StudioView* GetView();
    static kvon::KvonModel* GetModel();
    static kvon::ICanvas* GetCanvas();
    QAction* ActionToolsSelectPicking() const;

    // Inside the settings group "MainWindow": the show state ("geom.showCmd",
    // 3 maximised, else 1) and the normal rectangle ("geom.left", "geom.top",
    // "geom.right", "geom.bottom"); missing keys keep the current geometry.
    void ReadGeometrySettings(const QSettings* settings) override;
    void WriteGeometrySettings(QSettings* settings) override;
    // Tabbed docks of the left and right areas show their tabs at the top.
    void SetupDockWindows();

protected Q_SLOTS:
    // "action_Edit_Delete" only while something is selected and the tool is
    // not the clipboard placement tool.
    void OnActiveToolHasChanged(kvon::Tool* tool);
    void OnAppInitialized();
    void OnDocumentBeginOpen(kvon::KvonDocument* doc) override;
    void OnProposalChanged();
    void OnProposalMerged();
    void OnSelectableClassIDsHaveChanged() override;
    void OnSelectionChanged() override;
    void OnUndoCommitted() override;

private:
    // The home screen's create menu (new, open) and the sort menu of its
    // model list.
    void setHomeCreateMenuCommands();
    void setHomeSortMenuCommands();
    // The back-to-model action "ID_Hide_Home" says where it leads: back to
    // the active model, or to the most recent model that still exists.
    void UpdateBackToModelAction();

    // The helpers work on the window's state through its private part.
    friend class kvon::StudioCanvasToolbar;
    friend class kvon::StudioCommandRegistry;
    friend class kvon::StudioCommandTable;
    friend class kvon::StudioDockManager;
    friend class kvon::StudioHomeScreenCommands;
    friend class kvon::StudioModelFileCommands;

    class Private;
    std::unique_ptr<Private> d;
};
