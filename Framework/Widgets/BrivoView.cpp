#include "BrivoView.h"

#include <Framework/Tools/Tool.h>
#include <Framework/Tools/ToolManager.h>
#include <Framework/Widgets/CanvasGizmoManager.h>
#include <Framework/TooltipManager.h>

#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <QCloseEvent>

#include <atomic>

namespace kvon {

namespace {
// Shared by every view; long operations on any thread pause and resume it.
std::atomic<int> s_brivoAnimationPauseCount{0};
} // namespace

BrivoView::BrivoView(QWidget* parent)
    : BrivoViewBase(parent)
    , m_toolManager(new ToolManager(this))
    , m_canvasGizmoManager(new CanvasGizmoManager)
{
}

BrivoView::~BrivoView()
{
    EmptyToolManager();
    delete m_toolManager;
    m_toolManager = nullptr;
    deleteTooltipManager();
    delete m_canvasGizmoManager;
    m_canvasGizmoManager = nullptr;
    BrivoViewBase::UnInitialize();
}

void BrivoView::AddCanvasGizmo(Gizmo* gizmo)
{
    m_canvasGizmoManager->Add(gizmo);
}

void BrivoView::RemoveCanvasGizmo(Gizmo* gizmo)
{
    m_canvasGizmoManager->Remove(gizmo);
}

CanvasGizmoManager* BrivoView::canvasGizmoManager() const
{
    return m_canvasGizmoManager;
}

bool BrivoView::Initialize(const wchar_t* resourceFolder, bool flag, bool cameraNavigation)
{
    if (IsInitialized())
        return false;
    m_cameraNavigation = cameraNavigation;
    return BrivoViewBase::Initialize(resourceFolder, flag);
}

void BrivoView::PostInitialize()
{
    BrivoViewBase::PostInitialize();
}

void BrivoView::UnInitialize()
{
    EmptyToolManager();
    deleteTooltipManager();
    BrivoViewBase::UnInitialize();
}

ToolManager* BrivoView::GetToolManager()
{
    return m_toolManager;
}

BrivoGraphicsContext* BrivoView::GetGC() const
{
    return dynamic_cast<BrivoGraphicsContext*>(canvas());
}

bool BrivoView::cameraNavigationEnabled() const
{
    return m_cameraNavigation;
}

void BrivoView::EmptyToolManager()
{
    if (m_toolManager)
        m_toolManager->Reset();
}

TooltipManager* BrivoView::getTooltipManager() const
{
    return m_tooltipManager;
}

ToolTipUI* BrivoView::ShowTooltipQt(const ClassFeatureID& id, bool sticky)
{
    if (!m_tooltipManager)
        return nullptr;
    return m_tooltipManager->showTooltip(id, window(),
                                         sticky ? ToolTipUI::AppearanceSticky : ToolTipUI::AppearanceHover);
}

void BrivoView::SetTooltipManager(ToolTipProcessor* processor)
{
    deleteTooltipManager();
    m_tooltipManager = new TooltipManager(this, processor);
}

void BrivoView::deleteTooltipManager()
{
    // Unset first: the windows it deletes look for it to unregister.
    TooltipManager* manager = m_tooltipManager;
    m_tooltipManager = nullptr;
    delete manager;
}

Tool* BrivoView::CurrentTool() const
{
    return m_toolManager ? m_toolManager->CurrentTool() : nullptr;
}

void BrivoView::SuspendKVONCameraUpdate(bool suspend)
{
    if (Tool* tool = CurrentTool())
        tool->setSuspended(suspend);
}

bool BrivoView::isKVONCameraUpdateSuspended() const
{
    Tool* tool = CurrentTool();
    return tool && tool->suspended();
}

void BrivoView::pauseAnimation()
{
    ++s_brivoAnimationPauseCount;
}

int BrivoView::unpauseAnimation()
{
    int count = s_brivoAnimationPauseCount.load();
    while (count > 0 && !s_brivoAnimationPauseCount.compare_exchange_weak(count, count - 1)) {
    }
    return count > 0 ? count - 1 : 0;
}

int BrivoView::pauseAnimationCount()
{
    return s_brivoAnimationPauseCount.load();
}

void BrivoView::closeEvent(QCloseEvent* event)
{
    EmptyToolManager();
    UnInitialize();
    event->accept();
}

} // namespace kvon
