/*
 * Sets up, runs and tears down one 3-D document view: its tools, their toolbar commands, and the
 * gizmos drawn over its canvas. PostInitialize makes the checks, the tools and the canvas host,
 * SetDocument adds what depends on the document, and UnInitialize and the destructor take it all
 * down again. The tool manager, the canvas host and the card managers are handed bare pointers to
 * objects the view owns, so the user of an object is released before the object itself. Editing is
 * no flag of its own: it is on exactly while the tool manager's current tool is an EditTool. The
 * heads-up display is optional, and calls into it are skipped while there is none.
 */
#include "StudioView.h"

#include <Studio/CanvasUI/CanvasToolbarMovie.h>
#include <Studio/CanvasUI/CanvasUIHost.h>
#include <Studio/CanvasUI/DrawToolManager.h>
#include <Studio/CanvasUI/RangeFinderHUDPanel.h>
#include <Studio/CanvasUI/FpsGizmo.h>
#include <Studio/CanvasUI/HUDGizmo.h>
#include <Studio/AnalysisCard/AnalysisCardManager.h>
#include <Studio/AnalysisCard/BridgeUIAnalysisManager.h>
#include <Oriv_Flarex/FlarexBindableUIManager.h>
#include <Studio/CanvasUI/HUDMovie.h>
#include <Studio/CanvasUI/ItemSavePanel.h>
#include <Studio/CanvasUI/StatusBarGizmo.h>
#include <Studio/Search/SearchManager.h>
#include <Studio/StudioApp.h>
#include <Studio/StudioDockWidget.h>
#include <Studio/StudioMainWindow.h>
#include <Studio/ContentUI/DrainageUICatalogContentManager.h>
#include <Studio/ContentUI/ParametricCatalogContentManager.h>

#include <Framework/FeatureOps/DocumentOpenCheck.h>
#include <Framework/FeatureOps/ModelCanBeEditedByUser.h>
#include <Framework/FeatureOps/NavToolsUnlocked.h>
#include <Framework/FeatureOps/WriteableDocCheck.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/SelectionSet.h>
#include <Oriv_Data/Database.h>
#include <Framework/Proposals/ProposalHandler.h>
#include <Framework/Tools/DrawTools/EditTool.h>
#include <Framework/Tools/Measurement/P2PDistTool.h>
#include <Framework/Tools/Measurement/PathTool.h>
#include <Framework/Tools/Measurement/RangeFinderTool.h>
#include <Framework/Tools/Measurement/TerrainStatisticsTool.h>
#include <Framework/Tools/NavToolBase.h>
#include <Framework/Tools/RectSelectionManipulator.h>
#include <Framework/Tools/SpatialSelectionManipulator.h>
#include <Framework/Tools/ToolManager.h>

#include <Oriv_Application/FeatureOpCheckSequence.h>
#include <Oriv_Flarex/FlarexMovieRegistry.h>
#include <Oriv_JavaScript/Engine.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Log.h>

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>

namespace {

// One path serves two lookups: it is the key asked of the movie registry and the name of a file on
// disk, so both kinds of movie load through the same string.
QString studioViewHUDMoviePath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/swf/HUD.swf");
}

// The movie is built in (registered with the movie layer) or, as a Flash
// movie would be, a file in the application's folder.
bool studioViewHasHUDMovie()
{
    const QString path = studioViewHUDMoviePath();
    return kvon::FlarexMovieRegistry::contains(path.toStdString()) || QFileInfo::exists(path);
}

// The main window's form owns its actions.
QAction* studioViewAction(StudioMainWindow* window, const char* name)
{
    // Only direct children of the window are searched, so an action nested deeper is not found and
    // gives null, which addTool and addPickingCommand ignore.
    return window->findChild<QAction*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
}

// Must name every action that PostInitialize binds. removeToolCommands works from this list alone,
// so a tool bound there but left out here would keep its command on the window after the tool is
// deleted.
const char* const kStudioViewToolActions[] = {"action_Tools_Select_Picking", "action_Tools_Select_Window", "action_Tools_Select_SpatialRectangle",
                                              "action_Tools_Select_SpatialPolygon",
                                              "action_Tools_Select_SpatialDistance",
                                              "action_Tools_Measure_Point2Point",
                                              "action_Tools_Measure_Polyline",
                                              "action_Tools_Measure_RangeFinder",
                                              "action_Tools_Measure_Polygon"};

} // namespace

StudioView::StudioView(QWidget* parent) : KvonView(parent) {}

// Finds the actions again by name, since the view keeps no list of its commands. Call it before
// m_tools is cleared: the command handlers hold bare tool pointers.
void StudioView::removeToolCommands()
{
    StudioApp* app = StudioApp::Instance();
    StudioMainWindow* window = app ? app->MainWindow() : nullptr;
    if (!window)
        return;
    for (const char* name : kStudioViewToolActions) {
        if (QAction* action = studioViewAction(window, name))
            window->RemoveToolbarCommand(action);
    }
}

// Without an action, a window or a tool manager nothing is bound and the tool is not kept, so it
// goes when the caller lets go of it.
void StudioView::addTool(QAction* action, const std::shared_ptr<kvon::Tool>& tool, kvon::IFeatureOpCheck* check)
{
    StudioApp* app = StudioApp::Instance();
    StudioMainWindow* window = app ? app->MainWindow() : nullptr;
    kvon::ToolManager* manager = GetToolManager();
    if (!action || !window || !manager)
        return;
    QPointer<StudioView> self(this);
    kvon::Tool* raw = tool.get();
    const std::shared_ptr<kvon::uiplatform::service::Command> command =
        window->AddToolbarCommand(action, check, [self, raw, action] {
            // The command belongs to the window and may be triggered when the view is gone, hence
            // the guarded pointer.
            kvon::ToolManager* tools = self ? self->GetToolManager() : nullptr;
            if (!tools)
                return;
            // Triggering a checkable command whose tool is already current switches that tool off
            // by emptying the stack back to the default. An action that is not checkable activates
            // its tool again instead.
            if (action->isCheckable() && tools->CurrentTool() == raw)
                tools->PopAllTools();
            else
                tools->ActivateTool(raw);
        });
    // Only the command of the active tool shows as toggled.
    const std::weak_ptr<kvon::uiplatform::service::Command> weakCommand = command;
    // The lambda holds the command weakly, so this connection does not keep a removed command
    // alive. It is recorded so that EmptyToolManager can cut it.
    m_toolConnections.push_back(connect(manager, &kvon::ToolManager::ActiveToolHasChanged, this,
                                        [weakCommand, raw](kvon::Tool* active) {
                                            if (const auto held = weakCommand.lock())
                                                held->setToggled(active == raw);
                                        },
                                        Qt::DirectConnection));
    // This is what keeps the tool alive: the handler above and the tool manager have only its bare
    // pointer.
    m_tools.push_back(tool);
}

// Works like addTool but has no tool of its own: the command returns to the default mode, which
// may be plain navigation or editing.
void StudioView::addPickingCommand(QAction* action)
{
    StudioApp* app = StudioApp::Instance();
    StudioMainWindow* window = app ? app->MainWindow() : nullptr;
    kvon::ToolManager* manager = GetToolManager();
    if (!action || !window || !manager)
        return;
    QPointer<StudioView> self(this);
    const std::shared_ptr<kvon::uiplatform::service::Command> command =
        window->AddToolbarCommand(action, m_selectionToolCheck.get(), [self] {
            if (self)
                self->activateDefaultTool();
        });
    // Picking is what the view does when no other tool is at work: the
    // navigation tool or the edit tool that the default mode starts.
    const std::weak_ptr<kvon::uiplatform::service::Command> weakCommand = command;
    // The bare manager pointer is sound here because the manager is the sender: the lambda runs
    // only while that manager emits. A null active tool passes through the cast as null.
    const auto follow = [weakCommand, manager](kvon::Tool* active) {
        if (const auto held = weakCommand.lock())
            held->setToggled(active == manager->DefaultTool() || dynamic_cast<kvon::EditTool*>(active));
    };
    m_toolConnections.push_back(
        connect(manager, &kvon::ToolManager::ActiveToolHasChanged, this, follow, Qt::DirectConnection));
}

StudioView::~StudioView()
{
    // The palette's tools may be current: it takes them off first.
    m_drawToolManager.reset();
    // The tool manager references the tools: empty it before they go.
    EmptyToolManager();
    // The window's commands follow the checks below: they go first.
    removeToolCommands();
    // By now neither the tool manager nor a toolbar command refers to a tool, so the shared
    // pointers can be dropped.
    m_tools.clear();
    releaseCanvas();
    // The handler captures this, so it is cut off before the check that emits the signal is
    // deleted.
    m_documentOpenConnection.disconnect(false);
    // Both sequences go before m_documentOpenCheck, because the measurement sequence holds a bare
    // pointer to it.
    m_selectionToolCheck.reset();
    m_measurementToolCheck.reset();
    m_documentOpenCheck.reset();
}

void StudioView::PostInitialize()
{
    KvonView::PostInitialize();

    m_documentOpenCheck = std::make_unique<kvon::DocumentOpenCheck>();
    m_documentOpenConnection = m_documentOpenCheck->stateChanged.connect([this](kvon::IFeatureOpCheck* check) {
        if (check && check->isTrue() && kvon::ModelCanBeEditedByUser::IsTrue())
            activateDefaultTool();
    });

    // Measuring follows the document-open check while selecting follows the writeable-document
    // check, so a document that is open but not writeable can still be measured. Both also follow
    // the navigation lock.
    m_measurementToolCheck = std::make_unique<kvon::FeatureOpCheckSequence>();
    m_measurementToolCheck->addCheck(m_documentOpenCheck.get());
    m_measurementToolCheck->addCheck(&kvon::NavToolsUnlocked::Get());

    m_selectionToolCheck = std::make_unique<kvon::FeatureOpCheckSequence>();
    m_selectionToolCheck->addCheck(&kvon::WriteableDocCheck::Get());
    m_selectionToolCheck->addCheck(&kvon::NavToolsUnlocked::Get());

    auto navigation = std::make_shared<kvon::NavToolBase>();
    // Put at the front, as addTool appends the others later. The vector owns the navigation tool,
    // which the tool manager receives below as a bare pointer.
    m_tools.insert(m_tools.begin(), navigation);

    // The selection tools and the measurement tools, each bound to its
    // toolbar command.
    StudioApp* app = StudioApp::Instance();
    // Without a main window there are no actions to bind, so the selection and measurement tools
    // are not made, but the view still gets its navigation tool.
    if (StudioMainWindow* window = app ? app->MainWindow() : nullptr) {
        addPickingCommand(studioViewAction(window, "action_Tools_Select_Picking"));
        addTool(studioViewAction(window, "action_Tools_Select_Window"),
                std::make_shared<kvon::RectSelectionManipulator>(), m_selectionToolCheck.get());
        const std::pair<const char*, kvon::SelectionUtil::SpatialShape> spatial[] = {
            {"action_Tools_Select_SpatialRectangle", 2},
            {"action_Tools_Select_SpatialPolygon", 1},
            {"action_Tools_Select_SpatialDistance", 4}};
        // Each row gets its own manipulator. The three share a class and differ by shape, and the
        // commands tell them apart by comparing tool pointers, so one shared instance would toggle
        // all three commands at once.
        for (const auto& [name, shape] : spatial) {
            auto tool = std::make_shared<kvon::SpatialSelectionManipulator>();
            tool->SetAllowSelectionSetChange(true);
            tool->SetShape(shape);
            addTool(studioViewAction(window, name), tool, m_selectionToolCheck.get());
        }
        addTool(studioViewAction(window, "action_Tools_Measure_Point2Point"), std::make_shared<kvon::P2PDistTool>(),
                m_measurementToolCheck.get());
        addTool(studioViewAction(window, "action_Tools_Measure_Polyline"), std::make_shared<kvon::PathTool>(),
                m_measurementToolCheck.get());
        addTool(studioViewAction(window, "action_Tools_Measure_RangeFinder"),
                std::make_shared<kvon::RangeFinderTool>(), m_measurementToolCheck.get());
        addTool(studioViewAction(window, "action_Tools_Measure_Polygon"),
                std::make_shared<kvon::TerrainStatisticsTool>(), m_measurementToolCheck.get());
        // Once for all of them: a finished tool hands back to editing.
        if (kvon::ToolManager* manager = GetToolManager())
            m_toolConnections.push_back(connect(manager, &kvon::ToolManager::ActiveToolHasFinished, this,
                                                [this](kvon::Tool* finished) {
                                                    kvon::ToolManager* tools = GetToolManager();
                                                    // A finished EditTool is left out, or ending an edit
                                                    // would start the next one at once. For example,
                                                    // when a measurement finishes in mode 1 with the
                                                    // default tool active, editing comes on; in mode 0
                                                    // the view stays with navigation.
                                                    if (tools && !dynamic_cast<kvon::EditTool*>(finished)
                                                        && tools->DefaultToolActive()
                                                        && defaultInteractionMode() == 1)
                                                        enableEditing(true);
                                                },
                                                Qt::DirectConnection));
    }

    // Pushed after the signal connections are made, so that a change of the active tool caused by
    // the push reaches the commands. It does not depend on the main window.
    if (kvon::ToolManager* tools = GetToolManager())
        tools->PushDefaultTool(navigation.get());

    // A fresh add-to-library panel each time the view starts: it takes the
    // HUD of the view that is activated next.
    m_savePanel = std::make_unique<kvon::ItemSavePanel>();

    // Clears what an earlier initialisation left, so that the old gizmos come off the old host
    // before a new host takes its place. On the first run there is nothing to release.
    releaseCanvas();
    m_canvasHost = std::make_unique<kvon::CanvasUIHost>(this);
    // The canvas toolbar plays over every view; its items are the window's.
    kvon::CanvasToolbarMovie::Register();
    // The range finder's cross-hair is a widget of the heads-up display.
    kvon::RangeFinderHUDPanel::Register();
    // studioViewHasHUDMovie looks in the movie registry, so a built-in movie has to be registered
    // before that question is asked.
    kvon::HUDMovie::Register();
    m_toolbarGizmo = std::make_unique<kvon::FlashGizmo>(
        canvas(), QString::fromLatin1(kvon::CanvasToolbarMovie::MOVIE).toStdWString());
    m_canvasHost->AddGizmo(m_toolbarGizmo.get());
}

// The order matters after the base has accepted the document: the draw-tool manager is made before
// the display, since the display's content browser is filled from it.
void StudioView::SetDocument(kvon::KvonDocument* doc)
{
    KvonView::SetDocument(doc);
    // Nothing more without a document, nor when the base refused it (no
    // native window yet, or the view shows another document).
    if (!doc || Document() != doc)
        return;

    // A running script keeps the camera it set.
    StudioApp* app = StudioApp::Instance();
    zell::js::Engine* engine = app ? app->JavaScriptEngine() : nullptr;
    if (!engine || !engine->isRunning())
        setInitialView();

    // Drops the previous document's signal, so its selection no longer drives this view's cards.
    // Clearing the flag makes the first bridge part selected in the new document count as a change
    // from none to one.
    disconnect(m_bridgeSelectionConnection);
    m_bridgePartSelected = false;
    m_bridgeSelectionConnection =
        connect(doc, &kvon::KvonDocument::SelectionChanged, this, &StudioView::onBridgeSelectionChanged);

    // The old palette goes first: its commands share names with the new one's.
    m_drawToolManager.reset();
    m_drawToolManager = std::make_unique<kvon::DrawToolManager>(this);
    if (const kvon::KvonModel* model = doc->Model()) {
        const kvon::KvonApplication* application = kvon::KvonApplication::Instance();
        m_parametricCatalogContentManager = std::make_unique<kvon::ParametricCatalogContentManager>(
            this, model->getModelDataFolder(),
            application ? application->GetResourceDataPath().toStdWString() : std::wstring(),
            model->getResourceCacheFolder());
        m_drainageCatalogContentManager = std::make_unique<kvon::DrainageUICatalogContentManager>(
            model->getModelDataFolder(),
            application ? application->GetResourceDataPath().toStdWString() : std::wstring());
    }

    // createHUD deletes any earlier display and its cards first, so setting another document
    // starts with a fresh one. The styles are loaded afterwards because they need a display to go
    // into.
    if (studioViewHasHUDMovie()) {
        createHUD();
        m_drawToolManager->loadStylesToContentBrowser();
    }
    setStatusBarVisible(true);
}

// Users go before what they use: the panel and the cards before the display they live in, the
// draw-tool manager before the tool stack, and the commands before the tools. The checks stay
// until the destructor, and the base comes last.
void StudioView::UnInitialize()
{
    releaseSavePanel();
    releaseAnalysisCards();
    m_drawToolManager.reset();
    EmptyToolManager();
    removeToolCommands();
    releaseCanvas();
    m_tools.clear();
    m_parametricCatalogContentManager.reset();
    m_drainageCatalogContentManager.reset();
    KvonView::UnInitialize();
}

void StudioView::releaseSavePanel()
{
    if (!m_savePanel)
        return;
    // Hidden before it is deleted, while the display that shows it still exists. Callers therefore
    // release the panel before they delete the display.
    m_savePanel->showPanel(false, 400, 400);
    m_savePanel.reset();
}

// May be called repeatedly, or before anything was made, since each step tests its pointers. The
// gizmos come off the host before they are deleted, and the host goes last.
void StudioView::releaseCanvas()
{
    if (m_statusBar && m_canvasHost)
        m_canvasHost->RemoveText(m_statusBar.get());
    m_statusBar.reset();
    // Cleared together with the gizmo. If it stayed true, setStatusBarVisible(true) on the next
    // host would take the bar for shown and return early.
    m_statusBarVisible = false;
    deleteHUD();
    // With m_fps set, ToggleFPS can only take its switching-off path, so this never makes a new
    // read-out.
    if (m_fps)
        ToggleFPS();
    if (m_toolbarGizmo && m_canvasHost)
        m_canvasHost->RemoveGizmo(m_toolbarGizmo.get());
    m_toolbarGizmo.reset();
    m_canvasHost.reset();
}

void StudioView::setStatusBarVisible(bool visible)
{
    // The comparison keeps the gizmo from being added or removed twice in a row.
    if (!m_canvasHost || visible == m_statusBarVisible)
        return;
    if (visible) {
        if (!m_statusBar)
            m_statusBar = std::make_unique<kvon::StatusBarGizmo>(this);
        m_canvasHost->AddText(m_statusBar.get());
    } else {
        // m_statusBar is not null here: the flag becomes true only after a show that made the
        // gizmo. The gizmo is kept for the next show.
        m_canvasHost->RemoveText(m_statusBar.get());
    }
    m_statusBarVisible = visible;
}

void StudioView::UpdateProposalsList()
{
    kvon::KvonDocument* doc = Document();
    kvon::ProposalHandler* handler = doc ? doc->GetProposalHandler() : nullptr;
    if (!m_hud || !handler)
        return;
    // What the handler filled in is sent whatever it answers.
    QStringList names;
    QString active;
    handler->GetProposals(names, active);
    std::vector<std::string> proposals;
    proposals.reserve(static_cast<size_t>(names.size()));
    for (const QString& name : names)
        proposals.push_back(name.toStdString());
    m_hud->UpdateProposalList(active.toStdString(), proposals);
}

void StudioView::ToggleFPS()
{
    // Switching off works even without a canvas host, while switching on needs one.
    if (m_fps) {
        if (m_canvasHost)
            m_canvasHost->RemoveText(m_fps.get());
        m_fps.reset();
        return;
    }
    if (!m_canvasHost)
        return;
    m_fps = std::make_unique<kvon::FpsGizmo>(this);
    m_canvasHost->AddText(m_fps.get());
}

bool StudioView::contains(kvon::FlashGizmo* gizmo) const
{
    return gizmo && m_canvasHost && m_canvasHost->ContainsGizmo(gizmo);
}

// The connections are cut first, so that tool changes made while the manager empties no longer
// reach the view's lambdas.
void StudioView::EmptyToolManager()
{
    for (const QMetaObject::Connection& connection : m_toolConnections)
        disconnect(connection);
    m_toolConnections.clear();
    KvonView::EmptyToolManager();
}

void StudioView::activateDefaultTool()
{
    kvon::ToolManager* tools = GetToolManager();
    if (!tools)
        return;
    tools->PopAllTools();
    // After the pop, editing starts only if the default tool is active and the mode is 1. In mode
    // 0 the argument is false, and enableEditing normally finds no edit tool and returns.
    enableEditing(tools->DefaultToolActive() && defaultInteractionMode() == 1);
}

// The result tells whether the state changed, not whether editing is on: enableEditing(true) while
// already editing returns false.
bool StudioView::enableEditing(bool on)
{
    kvon::ToolManager* tools = GetToolManager();
    if (!tools)
        return false;
    const bool editing = dynamic_cast<kvon::EditTool*>(tools->CurrentTool()) != nullptr;
    if (editing == on)
        return false;
    if (on) {
        if (!m_drawToolManager) {
            KVON_LOG(kvon::Log::Warning,
                     "Editing was not switched on: the view has no draw-tool manager to start the edit tool");
            return false;
        }
        m_drawToolManager->activateEditTool();
        // Asks the tool manager again instead of assuming success, since the edit tool may not
        // have become current.
        return dynamic_cast<kvon::EditTool*>(tools->CurrentTool()) != nullptr;
    }
    // The current tool is known to be the EditTool here, so one pop takes off just that tool and
    // leaves those below it. The girder-line card is closed along with editing.
    tools->PopTool();
    if (m_bridgeAnalysis && m_bridgeAnalysis->IsGirderLineAnalysisRunning())
        m_bridgeAnalysis->HideGirderLineManager();
    return true;
}

void StudioView::setDefaultInteractionMode(int mode)
{
    KvonView::setDefaultInteractionMode(mode);
    kvon::ToolManager* tools = GetToolManager();
    if (!tools)
        return;
    if (mode == 1) {
        if (tools->DefaultToolActive())
            enableEditing(true);
    } else if (mode == 0) {
        // enableEditing(false) does nothing unless the edit tool is current. With another tool on
        // top, the edit tool is therefore started first, so that the next call has it to pop.
        if (!dynamic_cast<kvon::EditTool*>(tools->CurrentTool()))
            enableEditing(true);
        enableEditing(false);
    }
}

namespace {

bool studioViewShowDock(void (StudioMainWindow::*showDock)(bool), bool show)
{
    StudioApp* app = StudioApp::Instance();
    StudioMainWindow* window = app ? app->MainWindow() : nullptr;
    if (!window)
        return false;
    (window->*showDock)(show);
    // True means only that there was a window to ask. Whether a panel really shows is answered by
    // studioViewPanelShows.
    return true;
}

// Whether the window's dock of that name shows a panel, not just the note
// that the panel is not available.
bool studioViewPanelShows(const char* dockName)
{
    StudioApp* app = StudioApp::Instance();
    StudioMainWindow* window = app ? app->MainWindow() : nullptr;
    const auto* dock = window ? window->findChild<kvon::StudioDockWidget*>(QLatin1String(dockName)) : nullptr;
    // QWidget::isVisible is also false while a parent is hidden, so a dock opened before the main
    // window itself is shown counts as not showing.
    if (!dock || !dock->isVisible())
        return false;
    const QWidget* panel = dock->widgetInScrollArea();
    return panel && panel->objectName() != QLatin1String(kvon::StudioDockUnavailablePanelName);
}

} // namespace

bool StudioView::ShowLogView(bool show)
{
    return studioViewShowDock(&StudioMainWindow::ShowLogViewDock, show);
}

bool StudioView::ShowProperties(bool show)
{
    // The dock is switched first and looked at afterwards. ShowProperties(false) closes it and so
    // answers false, which is the expected result and not a failure.
    return studioViewShowDock(&StudioMainWindow::ShowPropertiesDock, show) && studioViewPanelShows("PropertiesDock");
}

bool StudioView::ShowRoadProfileView(bool show)
{
    return studioViewShowDock(&StudioMainWindow::ShowRoadProfileDock, show) && studioViewPanelShows("RoadProfileDock");
}

bool StudioView::ShowRoadCurvePropertiesView(bool show)
{
    return studioViewShowDock(&StudioMainWindow::ShowRoadCurvePropertiesDock, show)
           && studioViewPanelShows("RoadCurvePropertiesDock");
}

kvon::HUDBaseGizmo* StudioView::HUD()
{
    return m_hud.get();
}

// The view keeps ownership. The pointer is valid until releaseSavePanel, which ReloadFlash calls
// too, so callers should ask again after a reload.
kvon::ISavePanel* StudioView::GetISavePanel()
{
    if (!m_savePanel) {
        m_savePanel = std::make_unique<kvon::ItemSavePanel>();
        // A panel made after the view was activated (a reloaded HUD) takes
        // this view's HUD now rather than at the next activation.
        StudioApp* app = StudioApp::Instance();
        if (app && app->ActiveDocumentView() == this)
            m_savePanel->onDocumentActivated(this);
    }
    return m_savePanel.get();
}

void StudioView::ShowPanelContentBrowser(bool show)
{
    if (m_hud)
        m_hud->TogglePanel(QString::fromLatin1(kvon::HUDGizmo::PANEL_CONTENT_BROWSER), show, 200, 200);
}

void StudioView::ShowPanelSearch(bool show)
{
    if (m_hud)
        m_hud->TogglePanel(QString::fromLatin1(kvon::HUDGizmo::PANEL_SEARCH), show, 400, 200);
    StudioApp* app = StudioApp::Instance();
    // The searcher is told even when there is no display, so its own state follows the request.
    if (kvon::SearchManager* searcher = app ? app->Searcher() : nullptr)
        searcher->SetPanelVisible(show);
}

void StudioView::ShowPanelStoryboardPlayer(bool show)
{
    if (m_hud)
        m_hud->TogglePanel(QString::fromLatin1(kvon::HUDGizmo::PANEL_SBPLAYER), show, 200, 500);
}

void StudioView::ResetContentBrowserFilter()
{
    if (m_hud)
        m_hud->CallActionScript("SetStyleFilter", kvon::Dom(std::string()));
}

void StudioView::ResetContentBrowserTitle()
{
    // The text is translated first and upper-cased afterwards, so translators supply it in normal
    // case. It is handed over as UTF-8.
    if (m_hud)
        m_hud->CallActionScript("SetContentBrowserTitle",
                                kvon::Dom(tr("Select Draw Style").toUpper().toUtf8().toStdString()));
}

void StudioView::SetContentBrowserCloseBtnTooltip(const std::string& text)
{
    if (m_hud)
        m_hud->CallActionScript("SetContentBrowserCloseBtnTooltip", kvon::Dom(text));
}

void StudioView::ReloadFlash()
{
    // The panel lives in the HUD that goes: the next GetISavePanel makes one
    // in the new HUD.
    releaseSavePanel();
    deleteHUD();
    if (studioViewHasHUDMovie()) {
        // A new display starts without the old one's content, so the styles and both catalogues
        // are loaded into it again, each only if its manager exists.
        createHUD();
        if (m_drawToolManager)
            m_drawToolManager->loadStylesToContentBrowser();
        if (m_parametricCatalogContentManager)
            m_parametricCatalogContentManager->InitCatalogContent();
        if (m_drainageCatalogContentManager)
            m_drainageCatalogContentManager->InitCatalogContent(this);
    }
}

void StudioView::createHUD()
{
    deleteHUD();
    m_hud = std::make_unique<kvon::HUDGizmo>(this, studioViewHUDMoviePath().toStdWString());
    // Initialised before it joins the canvas host. Without a host the display still exists and
    // HUD() returns it, but it is not on the canvas.
    m_hud->initialize();
    if (m_canvasHost)
        m_canvasHost->AddGizmo(m_hud.get());
}

kvon::AnalysisCardManager* StudioView::AnalysisCardMan()
{
    // The manager holds the display's bare pointer, so deleteHUD has to release it before the
    // display goes. Without a display nothing is stored, and a later call tries again.
    if (!m_analysisCards && m_hud)
        m_analysisCards =
            std::make_unique<kvon::AnalysisCardManager>(m_hud.get(), &kvon::FlarexBindableUIManager::Instance());
    return m_analysisCards.get();
}

kvon::BridgeUIAnalysisManager* StudioView::BridgeAnalysisMan()
{
    if (!m_bridgeAnalysis)
        if (kvon::AnalysisCardManager* cards = AnalysisCardMan())
            m_bridgeAnalysis = std::make_unique<kvon::BridgeUIAnalysisManager>(cards);
    return m_bridgeAnalysis.get();
}

// Decides from the classes in the selection, not from single items, and compares the answer with
// that of the previous change.
void StudioView::onBridgeSelectionChanged()
{
    kvon::KvonDocument* doc = Document();
    const auto selection = doc ? doc->GetSelectionSet() : nullptr;
    kvon::KvonModel* model = doc ? doc->Model() : nullptr;
    kvon::Database* db = model ? model->Db() : nullptr;
    bool bridgePart = false;
    if (selection && db)
        for (const kvon::ClassID id : selection->queryNonEmptyClassIDs()) {
            // Counts the types from ClassType_GirderGroup to ClassType_Girder, both ends included,
            // and the deck as well. One matching class is enough, whatever else is selected.
            const kvon::ClassType type = db->GetClassType(id);
            bridgePart = bridgePart || (type >= kvon::ClassType_GirderGroup && type <= kvon::ClassType_Girder)
                         || type == kvon::ClassType_Deck;
        }
    // Only the step from no bridge part to one opens the card: going from one girder to another
    // leaves opened false. The flag is updated even when editing is off, so switching editing on
    // later does not open the card for a part already selected.
    const bool opened = bridgePart && !m_bridgePartSelected;
    m_bridgePartSelected = bridgePart;
    kvon::ToolManager* tools = GetToolManager();
    if (opened && tools && dynamic_cast<kvon::EditTool*>(tools->CurrentTool()))
        if (kvon::BridgeUIAnalysisManager* analysis = BridgeAnalysisMan())
            analysis->ShowGirderLineManager();
    // Reads the member and not BridgeAnalysisMan(), so a plain selection change does not create
    // the manager.
    if (m_bridgeAnalysis)
        m_bridgeAnalysis->ShowObjectCardOfSelection();
}

void StudioView::releaseAnalysisCards()
{
    if (m_bridgeAnalysis)
        m_bridgeAnalysis->HideGirderLineManager();
    // Goes before m_analysisCards, on which it was built.
    m_bridgeAnalysis.reset();
    if (m_analysisCards)
        m_analysisCards->clear();
    m_analysisCards.reset();
}

void StudioView::deleteHUD()
{
    // The cards leave (keeping their places) while their HUD is still there.
    releaseAnalysisCards();
    if (m_hud && m_canvasHost)
        m_canvasHost->RemoveGizmo(m_hud.get());
    m_hud.reset();
}
