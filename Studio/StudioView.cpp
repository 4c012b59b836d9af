#include "StudioView.h"

#include <Studio/StudioApp.h>

#include <Framework/Tools/DrawTools/EditTool.h>
#include <Framework/Tools/NavToolBase.h>
#include <Framework/Tools/ToolManager.h>

#include <Oriv_JavaScript/Engine.h>
#include <Oriv_Platform/Log.h>

StudioView::StudioView(QWidget* parent) : KvonView(parent) {}

StudioView::~StudioView()
{
    // The tool manager references the tools: empty it before they go.
    EmptyToolManager();
    m_tools.clear();
}

void StudioView::PostInitialize()
{
    KvonView::PostInitialize();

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
}

void StudioView::activateDefaultTool()
{
    kvon::ToolManager* tools = GetToolManager();
    if (!tools)
        return;
    tools->PopAllTools();
    enableEditing(tools->DefaultToolActive() && m_defaultInteractionMode == 1);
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
