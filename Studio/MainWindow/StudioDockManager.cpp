// The docks of the main window. The log view and the script console can be
// opened over the home screen, so each has one dock for the home screen and
// one for the model page; the panels of the open model have one dock each,
// made the first time they are shown.

#include "StudioDockManager.h"

#include "StudioMainWindowPrivate.h"
#include "ui_StudioMainWindow.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonView.h>
#include <Framework/Tools/DrawTools/EditTool.h>
#include <Framework/Tools/ToolManager.h>
#include <Framework/FeatureProperties/CityObjectPropertyWidget.h>
#include <Framework/Proposals/ProposalDialog.h>
#include <Framework/Widgets/DataTable/DataTableModel.h>
#include <Framework/Widgets/DataTable/DataTableView.h>
#include <Framework/Widgets/ModelExplorerTree/ModelExplorer.h>
#include <Framework/Widgets/ModelExplorerTree/ModelExplorerTreeWidget.h>
#include <Framework/Widgets/Theming/ThemingWidget.h>
#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_MarrowUI/MarrowUIWrapper.h>
#include <Studio/Chronell/ChronellWidget.h>
#include <Studio/DataSources/DataSourceExplorer.h>
#include <Studio/LogModel.h>
#include <Studio/LogView.h>
#include <Studio/RoadProfile/RoadCurvePropertiesWidget.h>
#include <Studio/RoadProfile/RoadProfileWidget.h>
#include <Studio/ScriptingWidget.h>
#include <Studio/StudioDockWidget.h>
#include <Studio/WatermarkExplorer.h>
#include <UIPlatform/API/Command.h>

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QTableView>
#include <QThread>

namespace kvon {

namespace {

// Usage numbers for Analytics::LogUsage. ShowHomeOrModelDock takes these two as an argument; the
// model page docks carry theirs in ModelDockInfo::usageId, and ShowRoadProfileDock passes its own
// directly.
constexpr int kDocksLogViewUsageId = 18;
constexpr int kDocksScriptingUsageId = 20;
// Docks that may be opened over the home screen.
constexpr int kDocksHomeScreenType = 3;
// Last constructor argument of the docks made by ShowModelDock and of the two road docks. Docks
// from ShowHomeOrModelDock get kDocksHomeScreenType instead, in both of their copies.
constexpr int kDocksModelPageType = 1;
// As ModelDockInfo::usageId this makes ShowModelDock skip the usage log while still showing the
// dock.
constexpr int kDocksNoUsage = -1;

// The note in the dock of a panel that this build does not have yet.
QWidget* docksUnavailablePanel(QWidget* parent)
{
    // Parented to the dock, so Qt deletes the label with it.
    auto* label = new QLabel(StudioMainWindow::tr("This panel is not available in this build."), parent);
    // The shared name constant lets other code tell this note from a real panel by its object
    // name.
    label->setObjectName(QLatin1String(StudioDockUnavailablePanelName));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

// A themes panel on the active document.
QWidget* docksThemingPanel(ThemingType kind, QWidget* parent, StudioMainWindow& window)
{
    // Runs as the content callback of a themes dock, so it is reached only when ShowModelDock
    // makes that dock, after its check for an active document. The null branch for the view
    // repeats that check for other callers.
    auto* panel = new ThemingWidget(kind, parent);
    KvonView* view = window.ActiveDocumentView();
    panel->setModel(view ? view->Document() : nullptr);
    return panel;
}

} // namespace

// Makes no docks and registers no commands. The window is kept by reference and must outlive the
// manager; commands come with InitLogAndScriptingDocks, and most docks with their first show.
StudioDockManager::StudioDockManager(StudioMainWindow& window)
    : m_window(window)
{
}

StudioDockManager::~StudioDockManager() = default;

// The window's generated form, reached through its private data. The dock methods take their
// QAction from here, which is the key to the command whose button follows the dock.
Ui::StudioMainWindow& StudioDockManager::ui() const
{
    return *m_window.d->ui;
}

// Only the log and scripting commands are registered here. ConnectDockWidgetCommand looks a
// command up by its action, so this has to run before the first of these docks is made, or their
// buttons would not follow them.
void StudioDockManager::InitLogAndScriptingDocks()
{
    // Made now rather than with the first log dock, because the callback given to the model is
    // what opens that dock when a severe record arrives.
    GetLogModel();
    AddDockCommand(ui().action_Window_Log, &StudioMainWindow::ShowLogViewDock);
    AddDockCommand(ui().action_Window_Scripting, &StudioMainWindow::ShowScriptingDock);
}

LogModel* StudioDockManager::GetLogModel()
{
    // One model is made and then reused, so the home screen's log view and the model page's log
    // view show the same records.
    if (m_logModel)
        return m_logModel;
    KvonApplication* app = KvonApplication::Instance();
    // A guarded pointer, because the callback may run after the window is gone; it then reads as
    // null and nothing is opened.
    const QPointer<StudioMainWindow> self(&m_window);
    // Severe records may be logged on any thread; the dock opens on the
    // main thread.
    m_logModel = new LogModel(app ? app->GetResourceDataPath() : QString(), [self] {
        // With no application object there is no main thread to hand the call to, so the record
        // opens no dock.
        QCoreApplication* application = QCoreApplication::instance();
        if (!application)
            return;
        // On the main thread the dock opens at once, within the logging call.
        if (QThread::currentThread() == application->thread()) {
            if (self)
                self->ShowLogViewDock(true);
            return;
        }
        // From another thread the call is queued to the application object and runs later in the
        // main event loop. The window pointer is tested only there, since the window may be
        // destroyed between queuing and running.
        QMetaObject::invokeMethod(
            application,
            [self] {
                if (self)
                    self->ShowLogViewDock(true);
            },
            Qt::QueuedConnection);
    });
    // The window becomes the owner, so the model outlives each log view that is closed and is
    // deleted with the window.
    m_logModel->setParent(&m_window);
    return m_logModel;
}

// Ties an action to one of the window's show methods. The command's toggle state decides the
// direction: a click that leaves it toggled calls show(true), one that leaves it untoggled calls
// show(false).
void StudioDockManager::AddDockCommand(QAction* action, void (StudioMainWindow::*show)(bool),
                                      IFeatureOpCheck* check)
{
    // Once: a second registration would add a second toolbar button.
    if (m_window.GetCommand(action))
        return;
    const std::shared_ptr<uiplatform::service::Command> command = m_window.AddToolbarCommand(action, check, {});
    if (!command)
        return;
    const QPointer<StudioMainWindow> self(&m_window);
    // The slot is stored in the command's own signal. A shared pointer captured there would make
    // the command keep itself alive, so a weak one is captured and locked for each call.
    const std::weak_ptr<uiplatform::service::Command> weak = command;
    // The connection is stored in the window's private data along with the window's other action
    // connections.
    m_window.d->actionConnections.push_back(command->triggered.connect([self, weak, show] {
        const std::shared_ptr<uiplatform::service::Command> strong = weak.lock();
        if (self && strong)
            ((*self).*show)(strong->isToggled());
    }));
}

// The reverse direction of AddDockCommand: the dock's visibility sets the button. It does nothing
// if the action has no command yet, so the command must be registered before the dock is made.
void StudioDockManager::ConnectDockWidgetCommand(StudioDockWidget* dock, QAction* action)
{
    const std::shared_ptr<uiplatform::service::Command> command = m_window.GetCommand(action);
    if (!dock || !command)
        return;
    // Qt emits visibilityChanged for closing by the dock's own button and also when a tabbed
    // dock's tab is selected or left, so the button is cleared for a dock hidden behind another
    // tab. The window as context object ends the connection with the window.
    QObject::connect(
        dock, &QDockWidget::visibilityChanged, &m_window, [command](bool visible) { command->setToggled(visible); });
}

// Shows or hides the copy of a dock that belongs to the current page. The content callback runs
// only when that copy is first made; a request to hide a copy that was never made does nothing.
void StudioDockManager::ShowHomeOrModelDock(bool show, StudioDockWidget* (&docks)[2], const char* objectName,
                                           const char* title, Qt::DockWidgetAreas areas, QAction* action,
                                           int usageId, const std::function<QWidget*(QWidget*)>& content)
{
    // Slot 1 is the home screen's copy, slot 0 the model page's. Being a reference to the array
    // element, it lets the assignment below store the new dock in the caller's member. The other
    // page's copy is left untouched.
    StudioDockWidget*& dock = docks[m_window.HomeScreenActive() ? 1 : 0];
    if (show && !dock) {
        dock = new StudioDockWidget(StudioMainWindow::tr(title), QString::fromLatin1(objectName), areas,
            Qt::BottomDockWidgetArea, true, &m_window, m_window.d->settings, kDocksHomeScreenType);
        // Connected before the first showDock call, so the button hears of every visibility change
        // from the start. Both copies drive the same command.
        ConnectDockWidgetCommand(dock, action);
        // Kept hidden while its content is built; the showDock call after this block makes it
        // visible with the panel already in place.
        dock->showDock(false);
        dock->setWidgetInScrollArea(content(dock));
    }
    if (dock)
        dock->showDock(show);
    // Counts each request to show, including one for a dock that is already open, but never a
    // request to hide.
    if (show)
        Analytics::LogUsage(usageId);
}

void StudioDockManager::ShowLogViewDock(bool bShow)
{
    // Fetched before the dock is made, so the content callback can capture the plain pointer. The
    // window owns the model, so it outlasts the view built on it.
    LogModel* model = GetLogModel();
    ShowHomeOrModelDock(bShow, m_logViewDocks, "LogViewDock", QT_TR_NOOP("Log View"),
                        Qt::RightDockWidgetArea | Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea,
                        ui().action_Window_Log, kDocksLogViewUsageId,
                        [model](QWidget* parent) -> QWidget* { return new LogView(model, parent); });
}

// Each page gets its own ScriptingWidget, since the content callback runs once per slot; unlike
// the log views, the two are given no common model here.
void StudioDockManager::ShowScriptingDock(bool bShow)
{
    ShowHomeOrModelDock(bShow, m_scriptingDocks, "ScriptingDock", QT_TR_NOOP("Scripting"), Qt::AllDockWidgetAreas,
                        ui().action_Window_Scripting, kDocksScriptingUsageId,
                        [](QWidget* parent) -> QWidget* { return new ScriptingWidget(parent); });
}

// --- Panel docks of the model page ---

struct StudioDockManager::ModelDockInfo {
    // What must be open before ShowModelDock acts: nothing, a view that has a document, or just a
    // view.
    enum Needs { Nothing, ActiveDocument, ActiveView };
    // Callers fill this struct by position, so reordering or inserting fields silently shifts
    // their values where the types allow it. New fields belong at the end with a default, as
    // inScrollArea has.
    const char* objectName;
    const char* title;
    Qt::DockWidgetAreas allowedAreas;
    Qt::DockWidgetArea area;
    bool keepPlacement;
    QAction* action;
    int usageId;
    Needs needs;
    // A content with its own splitter and scroll areas gives the dock its height itself.
    bool inScrollArea = true;
};

// Common path of the model page docks: check the needs, make the dock on the first show, then show
// or hide it. For example, a first show with a document open builds the content, and a second show
// only calls showDock and logs usage.
void StudioDockManager::ShowModelDock(bool show, StudioDockWidget*& dock, const ModelDockInfo& info,
                                     const std::function<QWidget*(QWidget*)>& content)
{
    const KvonView* view = m_window.ActiveDocumentView();
    // The needs apply to hiding too: without a view this returns before showDock, whatever the
    // value of show. HideModelDocks therefore does not go through here.
    if (info.needs == ModelDockInfo::ActiveView && !view)
        return;
    if (info.needs == ModelDockInfo::ActiveDocument && !(view && view->Document()))
        return;
    if (show && !dock) {
        dock = new StudioDockWidget(StudioMainWindow::tr(info.title), QString::fromLatin1(info.objectName),
            info.allowedAreas, info.area, info.keepPlacement, &m_window, m_window.d->settings, kDocksModelPageType);
        // Must precede the first showDock call, so that the command's button follows the dock from
        // its first change.
        ConnectDockWidgetCommand(dock, info.action);
        dock->showDock(false);
        // Callers that later read widgetInScrollArea rely on this branch; content placed with
        // setWidget is not in the dock's scroll area.
        if (info.inScrollArea)
            dock->setWidgetInScrollArea(content(dock));
        else
            dock->setWidget(content(dock));
    }
    if (dock)
        dock->showDock(show);
    if (show && info.usageId != kDocksNoUsage)
        Analytics::LogUsage(info.usageId);
}

// Calls showDock directly, so docks that need a document can still be hidden after the view is
// gone. Docks not yet made are skipped. The log and scripting docks are not in the list, and a new
// model page dock has to be added to it.
void StudioDockManager::HideModelDocks()
{
    for (StudioDockWidget* dock :
         {m_dataSourcesDock, m_dataTableDock, m_modelExplorerDock, m_propertiesDock, m_proposalDock,
          m_ruleExplorerDock, m_stylizationDock, m_terrainShadingDock, m_pointCloudShadingDock, m_themingDock,
          m_chronellDock, m_watermarksDock, m_roadProfileDock, m_roadCurvePropertiesDock}) {
        if (dock)
            dock->showDock(false);
    }
}

void StudioDockManager::ShowDataSourceExplorerDock(bool bShow)
{
    // Read by position: 9 is the usage number, true is keepPlacement, and inScrollArea stays at
    // its default of true. The other methods below follow the same pattern.
    const ModelDockInfo info{"DataSourceExplorerDock", QT_TR_NOOP("Data Sources"), Qt::RightDockWidgetArea,
                             Qt::RightDockWidgetArea, true, ui().action_Window_DataSources, 9,
                             ModelDockInfo::ActiveDocument};
    ShowModelDock(bShow, m_dataSourcesDock, info,
                  [](QWidget* parent) -> QWidget* { return new DataSourceExplorer(parent); });
}

// Null until the data sources dock has been shown once, so callers have to test the result.
DataSourceExplorer* StudioDockManager::GetDataSourceExplorer() const
{
    return m_dataSourcesDock ? qobject_cast<DataSourceExplorer*>(m_dataSourcesDock->widgetInScrollArea())
                             : nullptr;
}

void StudioDockManager::ShowDataTableDock(bool bShow)
{
    // Needs nothing open: the table may be shown empty and receive its model later.
    const ModelDockInfo info{"DataTableDock", QT_TR_NOOP("Data Table"),
                             Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea, Qt::BottomDockWidgetArea, true,
                             ui().action_Window_DataTable, 16, ModelDockInfo::Nothing};
    ShowModelDock(bShow, m_dataTableDock, info, [this](QWidget* parent) -> QWidget* {
        auto* table = new DataTableView(parent);
        table->setObjectName(QStringLiteral("DataTableView"));
        // The base makes the table model when the table is first filled;
        // UpdateDataTableTitle attaches it then.
        table->setModel(m_window.GetDataTableModel());
        return table;
    });
    // Looked up again rather than captured, because on later shows the content callback does not
    // run and the table already exists.
    auto* table = m_dataTableDock ? qobject_cast<DataTableView*>(m_dataTableDock->widgetInScrollArea()) : nullptr;
    if (bShow && table)
        table->update();
    // Runs for hiding as well, so the title and the attached model are brought up to date on each
    // call.
    m_window.UpdateDataTableTitle();
}

bool StudioDockManager::IsDataTableVisible() const
{
    return m_dataTableDock && m_dataTableDock->isVisible();
}

void StudioDockManager::UpdateDataTableTitle()
{
    if (!m_dataTableDock)
        return;
    DataTableModel* model = m_window.GetDataTableModel();
    auto* table = qobject_cast<QTableView*>(m_dataTableDock->widgetInScrollArea());
    // Attached only when it differs, since setting a model on a Qt table view replaces its
    // selection model and would drop the user's selection on each title update.
    if (table && model && table->model() != model)
        table->setModel(model);
    QString title = StudioMainWindow::tr("Data Table");
    // A model named Roads with 12 rows gives "Data Table: Roads (12)", with no rows "Data Table:
    // Roads (empty)". Without a model or a name the title stays "Data Table".
    if (model && !model->displayName().isEmpty()) {
        title += QStringLiteral(": %1").arg(model->displayName());
        const int rows = model->rowCount();
        title += rows > 0 ? QStringLiteral(" (%1)").arg(rows) : StudioMainWindow::tr(" (empty)");
    }
    m_dataTableDock->setWindowTitle(title);
}

void StudioDockManager::ShowModelExplorerDock(bool bShow)
{
    const ModelDockInfo info{"ModelExplorerDock", QT_TR_NOOP("Model Explorer"), Qt::RightDockWidgetArea,
                             Qt::RightDockWidgetArea, true, ui().action_Window_ModelExplorer, 10,
                             ModelDockInfo::ActiveDocument};
    // The panel of the model open now, which its explorer module owns: a
    // panel of an earlier model leaves the dock, to its own module.
    ModelExplorer* explorer = ModelExplorer::Get();
    ModelExplorerTreeWidget* current = explorer ? explorer->widget() : nullptr;
    // The callback ignores the dock as parent and hands over the existing panel, because the
    // explorer module makes it, not this class.
    ShowModelDock(bShow, m_modelExplorerDock, info, [current](QWidget*) -> QWidget* { return current; });
    // Nothing to swap if the dock was never made, no panel exists now, or the dock already holds
    // the current one, as it does right after being made.
    if (!m_modelExplorerDock || !current || m_modelExplorerDock->widgetInScrollArea() == current)
        return;
    // QScrollArea deletes its old widget when a new one is set. Taking the old panel out first,
    // and leaving it without a parent, keeps it alive for the module that owns it.
    if (auto* scroll = qobject_cast<QScrollArea*>(m_modelExplorerDock->widget()))
        if (QWidget* previous = scroll->takeWidget()) {
            previous->hide();
            previous->setParent(nullptr);
        }
    m_modelExplorerDock->setWidgetInScrollArea(current);
}

void StudioDockManager::ShowPointCloudShadingDock(bool bShow)
{
    const ModelDockInfo info{"PointCloudShadingDock", QT_TR_NOOP("Point Cloud Themes"), Qt::RightDockWidgetArea,
                             Qt::RightDockWidgetArea, true, ui().action_Window_PointCloudShading, 30,
                             ModelDockInfo::ActiveDocument};
    ShowModelDock(bShow, m_pointCloudShadingDock, info, [this](QWidget* parent) { return docksThemingPanel(ThemingType_PointCloud, parent, m_window); });
}

void StudioDockManager::ShowPropertiesDock(bool bShow)
{
    const ModelDockInfo info{"PropertiesDock", QT_TR_NOOP("Properties"), Qt::RightDockWidgetArea,
                             Qt::RightDockWidgetArea, false, ui().action_Window_PropertyInspector, 17,
                             ModelDockInfo::Nothing};
    ShowModelDock(bShow, m_propertiesDock, info,
                  [](QWidget* parent) -> QWidget* { return new CityObjectPropertyWidget(parent); });
}

void StudioDockManager::ShowProposalDock(bool bShow)
{
    const ModelDockInfo info{"ProposalDock", QT_TR_NOOP("Proposals"), Qt::RightDockWidgetArea,
                             Qt::RightDockWidgetArea, false, ui().action_Window_Proposal, 11, ModelDockInfo::Nothing};
    ShowModelDock(bShow, m_proposalDock, info,
                  [](QWidget* parent) -> QWidget* { return new ProposalDialog(parent); });
}

void StudioDockManager::ShowRuleExplorerDock(bool bShow)
{
    const ModelDockInfo info{"RuleExplorerDock", QT_TR_NOOP("Style Rules"), Qt::RightDockWidgetArea,
                             Qt::RightDockWidgetArea, true, ui().action_Window_StyleRules, 13,
                             ModelDockInfo::ActiveDocument};
    ShowStylesWrapperDock(bShow, m_ruleExplorerDock, info, &MarrowUIWrapper::getStyleRulesWidget);
}

void StudioDockManager::ShowStylizationDock(bool bShow)
{
    const ModelDockInfo info{"StyleExplorerDock", QT_TR_NOOP("Style Palette"), Qt::RightDockWidgetArea,
                             Qt::RightDockWidgetArea, true, ui().action_Window_StylePalettes, 12,
                             ModelDockInfo::ActiveDocument};
    ShowStylesWrapperDock(bShow, m_stylizationDock, info, &MarrowUIWrapper::getStylePaletteWidget);
}

// Shared by the style rules and style palette docks; the member pointer selects which widget the
// wrapper supplies. With no model or no wrapper, a newly made dock gets the note from
// docksUnavailablePanel.
void StudioDockManager::ShowStylesWrapperDock(bool show, StudioDockWidget*& dock, const ModelDockInfo& info,
                                              QWidget* (MarrowUIWrapper::*widget)())
{
    KvonView* view = m_window.ActiveDocumentView();
    MarrowUIWrapper* wrapper = view && view->Document() && view->Document()->Model()
                                   ? view->Document()->Model()->GetStyleUIWrapper()
                                   : nullptr;
    const auto content = [wrapper, widget](QWidget* parent) -> QWidget* {
        return wrapper ? (wrapper->*widget)() : docksUnavailablePanel(parent);
    };
    // Read before ShowModelDock, which may make the dock and fill it. Only a dock that existed
    // earlier can hold other content, such as the unavailable note, that has to be replaced.
    const bool existed = dock != nullptr;
    ShowModelDock(show, dock, info, content);
    // The wrapper's widget, set on every show: the model may have changed.
    if (show && existed && dock && wrapper && dock->widgetInScrollArea() != (wrapper->*widget)())
        dock->setWidgetInScrollArea((wrapper->*widget)());
}

void StudioDockManager::ShowTerrainShadingDock(bool bShow)
{
    const ModelDockInfo info{"TerrainShadingDock", QT_TR_NOOP("Terrain Themes"), Qt::RightDockWidgetArea,
                             Qt::RightDockWidgetArea, true, ui().action_Window_TerrainShading, 8,
                             ModelDockInfo::ActiveDocument};
    ShowModelDock(bShow, m_terrainShadingDock, info, [this](QWidget* parent) { return docksThemingPanel(ThemingType_Terrain, parent, m_window); });
}

void StudioDockManager::ShowThemingDock(bool bShow)
{
    const ModelDockInfo info{"ThemesDock", QT_TR_NOOP("Feature Themes"), Qt::RightDockWidgetArea,
                             Qt::RightDockWidgetArea, true, ui().action_Window_Theming, 7,
                             ModelDockInfo::ActiveDocument};
    ShowModelDock(bShow, m_themingDock, info, [this](QWidget* parent) { return docksThemingPanel(ThemingType_Feature, parent, m_window); });
}

void StudioDockManager::ShowChronellDock(bool bShow)
{
    // The final false is inScrollArea: the storyboard widget goes into the dock directly, so it
    // fills the dock's height instead of scrolling as a whole.
    const ModelDockInfo info{"StoryboardDock", QT_TR_NOOP("Storyboard"), Qt::BottomDockWidgetArea,
                             Qt::BottomDockWidgetArea, true, ui().action_Window_Chronell, 22,
                             ModelDockInfo::ActiveDocument, false};
    ShowModelDock(bShow, m_chronellDock, info, [this](QWidget* parent) -> QWidget* {
        auto* storyboards = new ChronellWidget(parent);
        KvonView* view = m_window.ActiveDocumentView();
        // The timeline comes from the active document; the widget is given null when there is
        // none.
        storyboards->setModel(view && view->Document() ? view->Document()->GetTimeline() : nullptr);
        return storyboards;
    });
}

void StudioDockManager::ShowWatermarksDock(bool bShow)
{
    // Needs only a view, because the watermarks are taken from the view and not from its document.
    const ModelDockInfo info{"WatermarksDock", QT_TR_NOOP("Watermarks"), Qt::RightDockWidgetArea,
                             Qt::RightDockWidgetArea, true, ui().action_Window_Watermarks, 24,
                             ModelDockInfo::ActiveView};
    ShowModelDock(bShow, m_watermarksDock, info, [this](QWidget* parent) -> QWidget* {
        const KvonView* view = m_window.ActiveDocumentView();
        return new WatermarkExplorer(view ? view->GetWatermarks() : nullptr, parent);
    });
}

// Does not use ShowModelDock, since this dock is also made on a request to hide, takes its title
// from its content and reloads the road after each call.
void StudioDockManager::ShowRoadProfileDock(bool bShow)
{
    m_window.InitRoadCurvePropertiesDock();
    if (!m_roadProfileDock) {
        // Made whether asked to show or to hide: the profile command's
        // button must follow the dock from the start.
        m_roadProfileDock = new StudioDockWidget(QString(), QStringLiteral("RoadProfileDock"),
                                                       Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea,
                                                       Qt::BottomDockWidgetArea, false, &m_window, m_window.d->settings,
                                                       kDocksModelPageType);
        // The roads controls keep the profile action in the window's own
        // command table; the base's table may hold one too.
        QAction* profileAction = m_window.d->profileViewAction;
        // The window's own action wins; the lookup by command name is used only when the window
        // holds none.
        if (!profileAction) {
            const KvonCommandDef* profileCommand = m_window.FindCommand("ID_Window_ProfileView");
            profileAction = profileCommand ? profileCommand->action.data() : nullptr;
        }
        ConnectDockWidgetCommand(m_roadProfileDock, profileAction);
        m_roadProfileDock->showDock(false);
        KvonView* view = m_window.ActiveDocumentView();
        ToolManager* tools = view ? view->GetToolManager() : nullptr;
        // The cast gives null when the current tool is not an EditTool, or when there is no view,
        // and the profile widget is then made without a tool.
        auto* profile = new RoadProfileWidget(&m_window, tools ? dynamic_cast<EditTool*>(tools->CurrentTool()) : nullptr);
        profile->setObjectName(QStringLiteral("RoadProfile"));
        m_roadProfileDock->setWidgetInScrollArea(profile);
        // The current title is copied once, because titleChanged reports only later changes.
        m_roadProfileDock->setWindowTitle(profile->title());
        QObject::connect(profile, &RoadProfileWidget::titleChanged, m_roadProfileDock, &QWidget::setWindowTitle);
    }
    m_roadProfileDock->showDock(bShow);
    // A hidden view loads nothing: the road is loaded once the dock shows,
    // the first time too.
    if (auto* profile = m_roadProfileDock->findChild<RoadProfileWidget*>())
        profile->resetWithActiveRoadModel();
    if (bShow)
        Analytics::LogUsage(46);
}

// Passes a selection change on to the properties panel. Before that dock is first opened there is
// no panel, and the call does nothing.
void StudioDockManager::UpdatePropertiesExplorer()
{
    if (auto* properties = m_propertiesDock ? m_propertiesDock->findChild<CityObjectPropertyWidget*>() : nullptr)
        properties->selectionChanged();
}

// Puts the general title back; the next titleChanged from the profile widget replaces it again.
void StudioDockManager::UpdateRoadProfile()
{
    if (m_roadProfileDock)
        m_roadProfileDock->setWindowTitle(StudioMainWindow::tr("Road Profile"));
}

bool StudioDockManager::IsRoadProfileVisible() const
{
    return m_roadProfileDock && m_roadProfileDock->isVisible();
}

void StudioDockManager::InitRoadCurvePropertiesDock()
{
    // Both road show methods ask the window for this dock on every call, so a repeated request
    // must leave the existing dock as it is.
    if (m_roadCurvePropertiesDock)
        return;
    m_roadCurvePropertiesDock = new StudioDockWidget(
        QString(), QStringLiteral("RoadCurvePropertiesDock"), Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea,
        Qt::BottomDockWidgetArea, false, &m_window, m_window.d->settings, kDocksModelPageType);
    m_roadCurvePropertiesDock->setWidgetInScrollArea(new RoadCurvePropertiesWidget(&m_window));
    m_roadCurvePropertiesDock->setWindowTitle(StudioMainWindow::tr("Curve Properties"));
    // Starts hidden, with its content already in place, so ShowRoadCurvePropertiesDock only has to
    // switch visibility. No command button is connected to this dock here.
    m_roadCurvePropertiesDock->showDock(false);
}

void StudioDockManager::ShowRoadCurvePropertiesDock(bool bShow)
{
    m_window.InitRoadCurvePropertiesDock();
    m_roadCurvePropertiesDock->showDock(bShow);
}

bool StudioDockManager::IsRoadCurvePropertiesVisible() const
{
    return m_roadCurvePropertiesDock && m_roadCurvePropertiesDock->isVisible();
}

} // namespace kvon
