#include "CanvasUIHost.h"

#include <Framework/ActionManager.h>
#include <Framework/KvonApplication.h>
#include <Framework/Widgets/BrivoView.h>

#include <Oriv_Flarex/FlarexOnlineRenderer.h>
#include <Oriv_Flarex/FlashGizmo.h>
#include <Oriv_Flarex/TextGizmo.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Log.h>

#include <QAction>

#include <algorithm>

namespace kvon {

namespace {

ActionManager* canvasHostActions()
{
    KvonApplication* app = KvonApplication::Instance();
    return app ? &app->GetActionManager() : nullptr;
}

} // namespace

CanvasUIHost::CanvasUIHost(BrivoView* view)
    : m_renderCanvas(view)
{
    CtorInit(view ? view->logicalDpiY() : 96.0);
    m_view = view;
}

void CanvasUIHost::CtorInit(double logicalDpi)
{
    m_view = nullptr;
    m_updateAction = new QAction();
    m_updateAction->setObjectName(QStringLiteral("FlashUIUpdate"));
    if (ActionManager* actions = canvasHostActions())
        actions->RegisterAction(m_updateAction, {}, [this](QAction*) { SyncUI(); });
    m_renderer = FlarexOnlineRenderer::GetOrCreate(m_renderCanvas, true);
    if (BrivoViewBase* canvas = m_renderCanvas.GetGraphicsCanvas())
        canvas->addRenderCallback(this);
    m_renderCanvas.setLogicalDPI(logicalDpi);
}

CanvasUIHost::~CanvasUIHost()
{
    if (BrivoViewBase* canvas = m_renderCanvas.GetGraphicsCanvas())
        canvas->removeRenderCallback(this);
    if (ActionManager* actions = canvasHostActions())
        actions->UnregisterAction(m_updateAction);
    Cleanup();
    m_renderer.reset();
    delete m_updateAction;
}

void CanvasUIHost::AddGizmo(FlashGizmo* gizmo)
{
    if (!gizmo || ContainsGizmo(gizmo))
        return;
    signals::connection cursor =
        gizmo->CursorChanged.connect([this](MovieRenderHost::CursorShapeType shape) { SetCursor(shape); });
    m_flashGizmos.push_back({gizmo, cursor});
    if (m_view)
        m_view->AddCanvasGizmo(gizmo);
    if (m_renderer)
        m_renderer->add(gizmo->MovieHost());
    Dom scale = Dom::Array();
    scale.append(Dom(m_renderCanvas.getDPIScale()));
    if (!gizmo->CallActionScript("SetDisplayScale", scale))
        KVON_LOG(Log::Warning,
                 "Failed to set display scale for gizmo " << gizmo->GetSwfPath() << ". Gizmo might look wrong");
    gizmo->OnGeomChanged();
}

void CanvasUIHost::RemoveGizmo(FlashGizmo* gizmo)
{
    const auto found = std::find_if(m_flashGizmos.begin(), m_flashGizmos.end(),
                                    [gizmo](const FlashEntry& entry) { return entry.gizmo == gizmo; });
    if (!gizmo || found == m_flashGizmos.end())
        return;
    found->cursor.disconnect(false);
    m_flashGizmos.erase(found);
    if (m_renderer)
        m_renderer->remove(gizmo->MovieHost());
    if (m_view)
        m_view->RemoveCanvasGizmo(gizmo);
}

bool CanvasUIHost::ContainsGizmo(FlashGizmo* gizmo) const
{
    return gizmo && std::any_of(m_flashGizmos.begin(), m_flashGizmos.end(),
                                [gizmo](const FlashEntry& entry) { return entry.gizmo == gizmo; });
}

void CanvasUIHost::AddText(TextGizmo* text)
{
    if (!text || ContainsText(text))
        return;
    if (m_view)
        m_view->AddCanvasGizmo(text);
    text->SetDisplayScale(static_cast<float>(m_renderCanvas.getDPIScale()));
    text->OnGeomChanged();
    m_textGizmos.push_back(text);
}

void CanvasUIHost::RemoveText(TextGizmo* text)
{
    const auto found = std::find(m_textGizmos.begin(), m_textGizmos.end(), text);
    if (!text || found == m_textGizmos.end())
        return;
    m_textGizmos.erase(found);
    if (m_view)
        m_view->RemoveCanvasGizmo(text);
}

bool CanvasUIHost::ContainsText(TextGizmo* text) const
{
    return text && std::find(m_textGizmos.begin(), m_textGizmos.end(), text) != m_textGizmos.end();
}

void CanvasUIHost::OnResetTargets(int width, int height)
{
    m_renderCanvas.ResetTargets(width, height);
    // Copies: a gizmo may take itself off.
    const std::vector<FlashEntry> flash = m_flashGizmos;
    for (const FlashEntry& entry : flash)
        entry.gizmo->OnGeomChanged();
    const std::vector<TextGizmo*> texts = m_textGizmos;
    for (TextGizmo* text : texts)
        text->OnGeomChanged();
}

void CanvasUIHost::SetCursor(MovieRenderHost::CursorShapeType shape)
{
    if (!m_view)
        return;
    switch (shape) {
    case MovieRenderHost::PointingHand:
        m_view->setCursor(Qt::PointingHandCursor);
        break;
    case MovieRenderHost::IBeam:
        m_view->setCursor(Qt::IBeamCursor);
        break;
    default:
        m_view->setCursor(Qt::ArrowCursor);
        break;
    }
}

void CanvasUIHost::SyncUI()
{
    const std::vector<FlashEntry> flash = m_flashGizmos;
    for (const FlashEntry& entry : flash)
        if (ContainsGizmo(entry.gizmo))
            entry.gizmo->SyncUI();
}

void CanvasUIHost::Cleanup()
{
    for (FlashEntry& entry : m_flashGizmos) {
        if (m_renderer)
            m_renderer->remove(entry.gizmo->MovieHost());
        if (m_view)
            m_view->RemoveCanvasGizmo(entry.gizmo);
        entry.cursor.disconnect(false);
        delete entry.gizmo;
    }
    m_flashGizmos.clear();
    for (TextGizmo* text : m_textGizmos) {
        if (m_view)
            m_view->RemoveCanvasGizmo(text);
        delete text;
    }
    m_textGizmos.clear();
    m_view = nullptr;
}

} // namespace kvon
