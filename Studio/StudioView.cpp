#include "StudioView.h"

#include <Studio/CanvasUI/HUDGizmo.h>
#include <Studio/Search/SearchManager.h>
#include <Studio/StudioApp.h>
#include <Studio/StudioMainWindow.h>

#include <Framework/FeatureOps/DocumentOpenCheck.h>
#include <Framework/FeatureOps/ModelCanBeEditedByUser.h>
#include <Framework/FeatureOps/NavToolsUnlocked.h>
#include <Framework/FeatureOps/WriteableDocCheck.h>
#include <Framework/Tools/DrawTools/EditTool.h>
#include <Framework/Tools/NavToolBase.h>
#include <Framework/Tools/ToolManager.h>

#include <Oriv_Application/FeatureOpCheckSequence.h>
#include <Oriv_JavaScript/Engine.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Log.h>

#include <QCoreApplication>
#include <QFileInfo>

namespace {

QString studioViewHUDMoviePath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/swf/HUD.swf");
}

} // namespace

StudioView::StudioView(QWidget* parent) : KvonView(parent) {}

StudioView::~StudioView()
{
    // The tool manager references the tools: empty it before they go.
    EmptyToolManager();
    m_tools.clear();
    m_hud.reset();
    m_documentOpenConnection.disconnect(false);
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

    m_measurementToolCheck = std::make_unique<kvon::FeatureOpCheckSequence>();
    m_measurementToolCheck->addCheck(m_documentOpenCheck.get());
    m_measurementToolCheck->addCheck(&kvon::NavToolsUnlocked::Get());

    m_selectionToolCheck = std::make_unique<kvon::FeatureOpCheckSequence>();
    m_selectionToolCheck->addCheck(&kvon::WriteableDocCheck::Get());
    m_selectionToolCheck->addCheck(&kvon::NavToolsUnlocked::Get());

    // The selection and measurement tools join the list, each bound to its
    // toolbar command, once their classes exist.
    auto navigation = std::make_shared<kvon::NavToolBase>();
    m_tools.insert(m_tools.begin(), navigation);

    if (kvon::ToolManager* tools = GetToolManager())
        tools->PushDefaultTool(navigation.get());
}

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

    if (QFileInfo::exists(studioViewHUDMoviePath()))
        createHUD();
}

void StudioView::UnInitialize()
{
    EmptyToolManager();
    m_hud.reset();
    m_tools.clear();
    KvonView::UnInitialize();
}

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
    enableEditing(tools->DefaultToolActive() && defaultInteractionMode() == 1);
}

bool StudioView::enableEditing(bool on)
{
    kvon::ToolManager* tools = GetToolManager();
    if (!tools)
        return false;
    const bool editing = dynamic_cast<kvon::EditTool*>(tools->CurrentTool()) != nullptr;
    if (editing == on)
        return false;
    if (on) {
        // The edit tool comes from the view's draw-tool manager, which the
        // view does not have yet: editing stays off, and the caller hears so.
        KVON_LOG(kvon::Log::Warning,
                 "Editing was not switched on: the view has no draw-tool manager to start the edit tool");
        return false;
    }
    tools->PopTool();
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
    return true;
}

} // namespace

bool StudioView::ShowLogView(bool show)
{
    return studioViewShowDock(&StudioMainWindow::ShowLogViewDock, show);
}

bool StudioView::ShowProperties(bool show)
{
    return studioViewShowDock(&StudioMainWindow::ShowPropertiesDock, show);
}

bool StudioView::ShowRoadProfileView(bool show)
{
    return studioViewShowDock(&StudioMainWindow::ShowRoadProfileDock, show);
}

bool StudioView::ShowRoadCurvePropertiesView(bool show)
{
    return studioViewShowDock(&StudioMainWindow::ShowRoadCurvePropertiesDock, show);
}

kvon::HUDBaseGizmo* StudioView::HUD()
{
    return m_hud.get();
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
    m_hud.reset();
    if (QFileInfo::exists(studioViewHUDMoviePath()))
        createHUD();
}

void StudioView::createHUD()
{
    m_hud = std::make_unique<kvon::HUDGizmo>(this, studioViewHUDMoviePath().toStdWString());
    m_hud->initialize();
}
