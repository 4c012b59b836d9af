#pragma once

// The base of the application's main window. The concrete window decides its
// docks, menus, toolbar and home screen; this base keeps what every main
// window needs: the active document view, the command registry with the
// main-menu tree, the drag-and-drop chain, the taskbar progress notifier,
// the saved geometry and the close rule.
//
// Main thread only.

#include <Framework/DragDropEventHandlers.h>
#include <Framework/KvonCommandDef.h>

#include <signals.h>

#include <QMainWindow>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <string>

class QAction;
class QSettings;

namespace kvon {

class AModelExplorerItem;
class DataTableModel;
class DatabaseUpgradeJournal;
class KvonDocument;
class KvonView;
struct CommandGroup;

class KvonMainWindow : public QMainWindow {
    Q_OBJECT

public:
    using CommandCallback = std::function<void(QAction*)>;
    // Keyed by the action's object name (UTF-8).
    using CommandMapType = std::map<std::string, std::shared_ptr<KvonCommandDef>>;

    // Mirrors background progress on the window's taskbar button. The window
    // id is the native handle, 0 while the window has none.
    class ProgressNotificationSupport {
    public:
        virtual ~ProgressNotificationSupport();
        virtual void SetIndeterminate(WId window);
        virtual void SetProgress(WId window, int completed, int total);
        virtual void Pause(WId window);
        virtual void Done(WId window);
    };

    KvonMainWindow();
    ~KvonMainWindow() override;

    // Raised when a close goes ahead, before the window waits for background
    // tasks; listeners cancel their pending work.
    signals::signal<void()> AboutToClose;

    virtual KvonView* ActiveDocumentView();
    virtual const KvonView* ActiveDocumentView() const;
    virtual void SetActiveView(KvonView* view);
    virtual DragDropEventHandlers& dragDropEventHandlers();

    virtual void SetDataTableVisible(bool visible);
    virtual bool IsDataTableVisible() const;
    // Null until the table is first filled.
    virtual DataTableModel* GetDataTableModel() const;
    virtual void UpdateDataTable(const AModelExplorerItem* item);
    virtual void UpdateDataTableTitle();
    virtual QAction* BaseLayerManagerAction() const;

    virtual void ShowHomeScreen(bool show) = 0;
    virtual bool HomeScreenActive() const = 0;

    // Disables (or enables again) everything beside the path from the widget
    // up to its top-level window; the window refuses to close meanwhile.
    virtual void SetWidgetExclusive(const QWidget* widget, bool exclusive);
    virtual void SetViewExclusive(bool exclusive);

    virtual void SetProgressNotifierIndeterminate() const;
    virtual void SetProgressNotifier(int completed, int total) const;
    virtual void PauseProgressNotifier() const;
    virtual void DoneProgressNotifier() const;

    // 0 copied, 1 cancelled, -1 no copy; the base offers none.
    virtual int GetModelCopy(const QString& modelPath, QString& copyPath, DatabaseUpgradeJournal& journal);
    virtual void UpdatePropertiesExplorer();
    virtual void updateAssetCard(bool show) = 0;

    // Registers the command (with registerAction: with the action registry
    // and the command dispatcher) and places it into the groups named by the
    // action's "cmd_group", "cmd_subgroup" and "cmd_order" properties.
    virtual bool AddCommand(QAction* action, CommandCallback execute, CommandCallback update,
                            CommandAppearanceFlags appearance, bool registerAction);
    // False for a null action or one without a definition.
    virtual bool RemoveCommand(QAction* action);

    // Settings of the group "MainWindow" in the user settings.
    virtual void ReadSettings();
    virtual void WriteSettings();
    virtual void ReadGeometrySettings(const QSettings* settings);
    virtual void WriteGeometrySettings(QSettings* settings);

    virtual bool AddDocumentView(KvonView* view);

    // --- Command registry and main menu ---
    const CommandGroup* MainMenu() const;
    const CommandMapType& CommandMap() const;
    KvonCommandDef* FindCommand(const char* name) const;
    CommandGroup* FindCommandGroup(const QString& group, const QString& subgroup, bool create);
    // Nothing goes under "Sites" while the site-design service says no: not
    // into the menu, not onto the toolbar.
    bool CanPlaceUnderGroup(const QString& group) const;
    // A command sits at most once in a group.
    void AddCommandMenuEntry(QAction* action, const QString& group, const QString& subgroup, double order);
    // Makes the action triggerable by name through the command dispatcher,
    // from any thread; the trigger runs on the main thread.
    void AddQActionHandler(QAction* action);
    void ConfigCommandGroup(const QString& group, const QString& subgroup, double order, bool isUtility);
    // Gives the known groups their texts and order and sorts the top level.
    void FinalizeMainMenu();
    int GetGroupColor(const QString& groupId) const;
    QString GetGroupIcon(const QString& groupId) const;
    QString GetGroupTooltip(const QString& groupId) const;
    QString GetSubgroupIcon(const QString& subgroupId) const;
    QString GetSubgroupTooltip(const QString& groupId, const QString& subgroupId) const;

Q_SIGNALS:
    void CommandAdded(QAction* action);
    void ShowHomeScreenSig(bool show);
    void HomeScreenToggledSig(bool shown) const;
    void Shown();

public Q_SLOTS:
    virtual void ShowFullScreen(bool bFlag);
    virtual bool IsFullScreen() const;
    void SelectAllVisible();

protected Q_SLOTS:
    virtual void Idle();
    // Refreshes the actions of the sending widget (a menu about to show).
    virtual void UpdateCommandActionsInWidget();
    virtual void OnFeaturesChanged(int classID);
    virtual void OnUndoCommitted();
    virtual void OnDocumentBeginOpen(kvon::KvonDocument* doc);
    virtual void OnDocumentOpen(kvon::KvonView* view);
    virtual void OnSelectionChanged();
    virtual void OnSelectableClassIDsHaveChanged();
    virtual void OnClipboardDataChanged();
    void OnUserCoordinateSystemChanged();

protected:
    // Keys typed into the heads-up display's text field reach no shortcut of the window.
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Whether the progress registry holds an unfinished root entry.
    bool HasRunningProgressDialog() const;
    const QString TranslateGroup(const QString& groupId) const;
    const QString TranslateSubgroup(const QString& subgroupId) const;
    KvonView* m_activeView = nullptr;
    DragDropEventHandlers m_dragDropEventHandlers;
    DataTableModel* m_dataTableModel = nullptr;
    CommandMapType m_commandMap;
    std::shared_ptr<CommandGroup> m_mainMenu;
    std::unique_ptr<ProgressNotificationSupport> m_progressNotifier;
    bool m_widgetsEnabled = true;
};

} // namespace kvon
