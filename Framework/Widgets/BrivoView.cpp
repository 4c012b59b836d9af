#include "BrivoView.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonBrivoRenderer.h>
#include <Framework/KvonMainWindow.h>
#include <Framework/KvonView.h>
#include <Framework/Tools/GadgetManager.h>
#include <Framework/Tools/NavToolBase.h>
#include <Framework/Tools/Tool.h>
#include <Framework/Tools/ToolManager.h>
#include <Framework/Widgets/CanvasGizmoManager.h>
#include <Framework/TooltipManager.h>

#include <GyrantUI/GyrantOriv/Core/CameraOperations.h>
#include <GyrantUI/GyrantOriv/Core/ViewManager.h>
#include <GyrantUI/GyrantOriv/Nadrix.h>
#include <GyrantUI/KvonCameraOperations.h>
#include <GyrantUI/KvonGyrantManager.h>

#include <Oriv_Flarex/ICanvasCallback.h>
#include <Oriv_Image/IImage.h>
#include <Oriv_Navigation/Navigation.h>
#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/TimingTool.h>
#include <Oriv_VisAPI/Gizmo.h>
#include <Oriv_VisAPI/IPlatformEventSink.h>
#include <Oriv_Visualization/BrivoCamera.h>
#include <Oriv_Visualization/AnnoAPI.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/BrivoGraphicsShare.h>
#include <Oriv_Visualization/ViewPoint.h>

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTabletEvent>
#include <QWheelEvent>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>

namespace kvon {

namespace {
// Shared by every view; long operations on any thread pause and resume it.
std::atomic<int> s_brivoAnimationPauseCount{0};

// The frame budget at 60 frames a second, and the least time between two
// frames drawn in the background.
constexpr double kBrivoViewFrameSeconds = 1.0 / 60.0;
constexpr double kBrivoViewSlowFrameSeconds = 0.5;
constexpr int kBrivoViewHeldPollMs = 2;
// Drifting clouds and moving water are drawn at this pace: smooth enough for
// slow motion, light on a machine that draws in software.
constexpr double kBrivoViewEffectsFrameSeconds = 1.0 / 15.0;

bool brivoViewFinite(const Vec3d& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Slow at both ends, so a move neither jerks off nor lands hard.
double brivoViewEase(double t)
{
    return t * t * (3.0 - 2.0 * t);
}

ViewPoint brivoViewBlend(const ViewPoint& from, const ViewPoint& to, double t)
{
    const auto mix = [t](const Vec3d& a, const Vec3d& b) { return a + (b - a) * t; };
    Vec3d up = mix(from.up, to.up);
    up = up.lengthSquared() > 1e-18 ? up.normalized() : to.up;
    return ViewPoint(mix(from.eye, to.eye), mix(from.target, to.target), up);
}
} // namespace

// The view's frame hooks for its navigation manager.
struct BrivoView::NavigationCallback : public ICanvasCallback {
    explicit NavigationCallback(BrivoView* view) : view(view) {}
    void BeforeRenderWorld(double time, bool) override
    {
        if (KvonGyrantManager* manager = view->gyrantManager())
            manager->beforeRenderWorld(time);
    }
    void AfterRenderWorld(double, bool hidden) override
    {
        if (KvonGyrantManager* manager = view->gyrantManager())
            manager->afterRenderWorld(hidden);
    }
    void OnResetTargets(int width, int height) override
    {
        if (KvonGyrantManager* manager = view->gyrantManager())
            manager->onResetTargets(width, height);
    }
    BrivoView* view;
};

struct BrivoView::CameraMove {
    ViewPoint from;
    ViewPoint to;
    double elapsed = 0.0;
};

BrivoView::BrivoView(QWidget* parent)
    : BrivoViewBase(parent)
    , m_toolManager(new ToolManager(this))
    , m_canvasGizmoManager(new CanvasGizmoManager)
    , m_clock(&TimingTool::UpdateElapsedTime)
    , m_navigationHome(std::make_unique<ViewPoint>())
{
    m_frameTimer.setSingleShot(true);
    connect(&m_frameTimer, &QTimer::timeout, this, &BrivoView::onFrameTimer);
}

BrivoView::~BrivoView()
{
    m_frameTimer.stop();
    m_cameraMove.reset();
    if (m_navigationCallback)
        removeRenderCallback(m_navigationCallback.get());
    m_gyrantManager.reset();
    if (m_renderer)
        m_renderer->Destroy();
    m_renderer.reset();
    EmptyToolManager();
    delete m_toolManager;
    m_toolManager = nullptr;
    deleteTooltipManager();
    delete m_canvasGizmoManager;
    m_canvasGizmoManager = nullptr;
    BrivoViewBase::UnInitialize();
}

GadgetManager* BrivoView::gadgetManager()
{
    if (!m_gadgetManager)
        m_gadgetManager = std::make_unique<GadgetManager>(this);
    return m_gadgetManager.get();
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

bool BrivoView::IsMouseOverCanvasGizmo() const
{
    return m_canvasGizmoManager && m_canvasGizmoManager->IsMouseOverCanvasGizmo();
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
    // Flat canvas gizmos paint into the overlay of every frame; watermarks
    // and captions into screenshots too.
    if (BrivoGraphicsContext* gc = GetGC())
        m_canvasGizmoPainter = gc->addOverlayPainter([this, gc](QPainter& painter, const BrivoCamera&, int w, int h) {
            // A screenshot is the picture: the status bar and the other
            // interface gizmos stay in the live view.
            if (m_canvasGizmoManager)
                m_canvasGizmoManager->Paint(painter, w, h, gc->isPaintingPicture());
        });
    m_lastAnimationTime = m_lastFrameEnd = m_clock();
    m_renderRequested = true;
    if (!m_cameraNavigation)
        return;
    KvonApplication* app = KvonApplication::Instance();
    m_gyrantManager = std::make_unique<KvonGyrantManager>(this, app ? app->MainWindow() : nullptr, nullptr);
    if (!m_navigationCallback)
        m_navigationCallback = std::make_unique<NavigationCallback>(this);
    addRenderCallback(m_navigationCallback.get());
    BrivoGraphicsContext* gc = GetGC();
    m_renderer = std::make_unique<KvonBrivoRenderer>(m_gyrantManager.get(), this, gc);
    m_renderer->SetSceneCamera(gc ? gc->camera() : nullptr);
    if (!m_gyrantManager->startUp(m_renderer.get(), true, app ? app->UserSettings() : nullptr)) {
        KVON_LOG(Log::Warning, "Unable to startup Gyrant");
        return;
    }
    m_gyrantManager->onResetTargets(width(), height());
}

void BrivoView::UnInitialize()
{
    m_frameTimer.stop();
    stopCameraMove();
    if (m_navigationCallback)
        removeRenderCallback(m_navigationCallback.get());
    // It stores the cube's settings.
    if (m_gyrantManager)
        m_gyrantManager->shutDown();
    if (m_renderer)
        m_renderer->Destroy();
    m_renderer.reset();
    EmptyToolManager();
    if (m_gadgetManager)
        m_gadgetManager->clear();
    deleteTooltipManager();
    if (BrivoGraphicsContext* gc = GetGC())
        gc->removeOverlayPainter(m_canvasGizmoPainter);
    m_canvasGizmoPainter = 0;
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

void BrivoView::postUpdate()
{
    // Keys held stay held: redraws are asked for all the time (the status
    // line follows the pointer).
    if (auto* tool = dynamic_cast<NavToolBase*>(CurrentTool()))
        tool->followCamera();
    // The navigation widgets change without the camera (hover, fading).
    Update();
}

KvonGyrantManager* BrivoView::gyrantManager() const
{
    return m_gyrantManager && m_gyrantManager->isStarted() ? m_gyrantManager.get() : nullptr;
}

bool BrivoView::isNadrixVisible() const
{
    KvonGyrantManager* manager = m_cameraNavigation ? gyrantManager() : nullptr;
    return manager && manager->viewManager() && manager->viewManager()->IsNadrixVisible();
}

void BrivoView::setNadrixVisible(bool visible)
{
    KvonGyrantManager* manager = m_cameraNavigation ? gyrantManager() : nullptr;
    if (manager && manager->viewManager() && manager->viewManager()->SetNadrixVisible(visible))
        Update();
}

bool BrivoView::navigationShotRunning() const
{
    KvonGyrantManager* manager = gyrantManager();
    return manager && manager->cameraOperations() && manager->cameraOperations()->IsShotActive();
}

KvonBrivoRenderer* BrivoView::renderer() const
{
    return m_renderer.get();
}

// ---------------------------------------------------------------------------
// Camera moves

void BrivoView::FlyTo(const Vec<3, double>& target, const Vec<3, double>& direction)
{
    BrivoGraphicsContext* gc = GetGC();
    if (!m_cameraNavigation || !gc || !brivoViewFinite(target) || !brivoViewFinite(direction))
        return;
    if (KvonGyrantManager* manager = gyrantManager()) {
        const double point[3] = {target.x, target.y, target.z};
        const double hint[3] = {direction.x, direction.y, direction.z};
        manager->flyTo(point, hint);
        return;
    }
    const ViewPoint current = gc->viewPoint();
    const double distance = (target - current.eye).length();
    const Vec3d ahead = current.target - current.eye;
    if (!(distance > 0.0) || !std::isfinite(distance) || !(ahead.lengthSquared() > 0.0))
        return;
    const Vec3d forward = direction.lengthSquared() > 0.0 ? direction.normalized() : ahead.normalized();
    // The camera's up, turned with the viewing direction where that changes.
    Vec3d up = current.up - forward * dot(current.up, forward);
    up = up.lengthSquared() > 1e-18 ? up.normalized() : current.up;
    animateCameraTo(ViewPoint(target - forward * distance, target, up));
}

void BrivoView::FlyTo(int x, int y)
{
    Vec<3, double> point;
    if (hitTest(Vec<2, int>(x, y), -1, &point, nullptr))
        FlyTo(point, Vec<3, double>());
}

void BrivoView::FlyToLocation(const Vec<3, double>& eye, const Vec<3, double>& target, const Vec<3, double>& up)
{
    if (m_cameraNavigation)
        animateCameraTo(ViewPoint(eye, target, up));
}

void BrivoView::animateCameraTo(const ViewPoint& target)
{
    BrivoGraphicsContext* gc = GetGC();
    if (!gc || !brivoViewFinite(target.eye) || !brivoViewFinite(target.target) || !brivoViewFinite(target.up))
        return;
    if (KvonGyrantManager* manager = gyrantManager()) {
        // One animation path: the navigation core's shot, which suspends
        // the tool and resumes it at its end.
        m_cameraMove.reset();
        const double eye[3] = {target.eye.x, target.eye.y, target.eye.z};
        const double at[3] = {target.target.x, target.target.y, target.target.z};
        const double up[3] = {target.up.x, target.up.y, target.up.z};
        manager->flyToLocation(eye, at, up);
        update();
        return;
    }
    if (!m_cameraMove) {
        // The tool would fight the move: it rests until the move ends.
        Tool* tool = CurrentTool();
        if (tool && !tool->suspended()) {
            tool->setSuspended(true);
            m_moveSuspendedTool = tool;
        }
    }
    m_cameraMove = std::make_unique<CameraMove>();
    m_cameraMove->from = gc->viewPoint();
    m_cameraMove->to = target;
    update();
}

void BrivoView::setNavigationHome(const ViewPoint& home)
{
    *m_navigationHome = home;
    KvonGyrantManager* manager = gyrantManager();
    auto* operations = manager ? dynamic_cast<KvonCameraOperations*>(manager->cameraOperations()) : nullptr;
    if (operations && home.isValid())
        operations->SetHomeCamera(Gyrant::Vector3(home.eye.x, home.eye.y, home.eye.z),
                                  Gyrant::Vector3(home.target.x, home.target.y, home.target.z),
                                  Gyrant::Vector3(home.up.x, home.up.y, home.up.z));
}

const ViewPoint& BrivoView::navigationHome() const
{
    return *m_navigationHome;
}

void BrivoView::goHome()
{
    if (!m_cameraNavigation)
        return;
    KvonGyrantManager* manager = gyrantManager();
    if (manager && manager->viewManager() && manager->nadrix()) {
        manager->nadrix()->GoHome();
        update();
        return;
    }
    if (m_navigationHome->isValid())
        animateCameraTo(*m_navigationHome);
}

bool BrivoView::cameraMoveRunning() const
{
    return m_cameraMove != nullptr || navigationShotRunning();
}

void BrivoView::stopCameraMove()
{
    if (m_cameraMove)
        endCameraMove();
    if (navigationShotRunning())
        gyrantManager()->cameraOperations()->EndShot();
}

void BrivoView::advanceCameraMove(double elapsed)
{
    if (!m_cameraMove)
        return;
    BrivoGraphicsContext* gc = GetGC();
    if (!gc) {
        endCameraMove();
        return;
    }
    // A clock that went back moves nothing.
    m_cameraMove->elapsed += std::max(0.0, elapsed);
    const double t = m_cameraMove->elapsed / CameraMoveSeconds;
    if (t >= 1.0) {
        gc->camera()->setViewPoint(m_cameraMove->to);
        endCameraMove();
        return;
    }
    gc->camera()->setViewPoint(brivoViewBlend(m_cameraMove->from, m_cameraMove->to, brivoViewEase(t)));
}

void BrivoView::endCameraMove()
{
    m_cameraMove.reset();
    Tool* tool = m_moveSuspendedTool.data();
    m_moveSuspendedTool = nullptr;
    // Only the tool still in charge resumes; it goes on from the camera.
    if (tool && tool == CurrentTool())
        tool->setSuspended(false);
    postUpdate();
}

// ---------------------------------------------------------------------------
// Input

bool BrivoView::offerToCanvasGizmos(QEvent* event)
{
    if (!m_canvasGizmoManager)
        return false;
    if (event->type() == QEvent::MouseMove) {
        // A camera drag keeps its moves, also over a gizmo.
        Tool* tool = CurrentTool();
        if (tool && dynamic_cast<NavToolBase*>(tool) && tool->isDragging()) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            m_canvasGizmoManager->setMousePosition(float(mouse->localPos().x()), float(mouse->localPos().y()));
            return false;
        }
    }
    // The gizmo drawn last lies on top: it is asked first.
    std::vector<std::pair<Gizmo*, IPlatformEventSink*>> sinks;
    const std::vector<Gizmo*>& gizmos = m_canvasGizmoManager->gizmos();
    for (auto it = gizmos.rbegin(); it != gizmos.rend(); ++it)
        if (auto* sink = dynamic_cast<IPlatformEventSink*>(*it))
            sinks.emplace_back(*it, sink);
    if (sinks.empty()) {
        m_canvasGizmoManager->FilterEvent(event, nullptr); // the mouse position is kept all the same
        return false;
    }
    for (const auto& [gizmo, sink] : sinks) {
        if (!m_canvasGizmoManager->Contains(gizmo))
            continue; // an earlier one removed it
        IPlatformEventSink* target = sink;
        if (m_canvasGizmoManager->FilterEvent(event, [target, event] { return target->OnPlatformEvent(event); }))
            return true;
    }
    return false;
}

template <typename Event>
void BrivoView::routeInput(Event* event, bool (Tool::*handler)(Event*))
{
    if (!offerToCanvasGizmos(event))
        if (Tool* tool = CurrentTool())
            (tool->*handler)(event);
    event->accept();
}

void BrivoView::mousePressEvent(QMouseEvent* event)
{
    KvonGyrantManager* manager = gyrantManager();
    if (manager && manager->mousePressEvent(event)) {
        // The navigation UI has the press; the tool rests meanwhile.
        if (Tool* tool = CurrentTool())
            tool->setSuspended(true);
        event->accept();
    } else {
        stopCameraMove();
        routeInput(event, &Tool::OnMouseButtonDown);
    }
    if (m_gadgetManager)
        m_gadgetManager->OnMouseButtonDown(event);
}

void BrivoView::mouseReleaseEvent(QMouseEvent* event)
{
    KvonGyrantManager* manager = gyrantManager();
    const bool handled = manager && manager->mouseReleaseEvent(event);
    if (handled) {
        // While a shot runs the tool stays suspended; the shot's end resumes it.
        Tool* tool = CurrentTool();
        if (tool && !navigationShotRunning())
            tool->setSuspended(false);
        auto* nav = dynamic_cast<NavToolBase*>(tool);
        if (nav && nav->isDragging())
            nav->OnMouseButtonUp(event);
        event->accept();
    } else {
        // A tool's release may open a modal question, inside which the
        // program can close the view.
        const QPointer<BrivoView> self(this);
        routeInput(event, &Tool::OnMouseButtonUp);
        if (!self)
            return;
    }
    if (m_gadgetManager)
        m_gadgetManager->OnMouseButtonUp(event);
}

void BrivoView::mouseDoubleClickEvent(QMouseEvent* event)
{
    stopCameraMove();
    KvonGyrantManager* manager = gyrantManager();
    bool handled = manager && manager->mouseDoubleClickEvent(event);
    if (!handled)
        handled = offerToCanvasGizmos(event);
    if (!handled)
        if (Tool* tool = CurrentTool())
            handled = tool->OnMouseButtonDoubleClick(event);
    if (m_gadgetManager)
        m_gadgetManager->OnMouseButtonDoubleClick(event);
    if (!handled && event->button() == Qt::LeftButton && event->modifiers() == Qt::NoModifier)
        FlyTo(event->x(), event->y());
    event->accept();
}

void BrivoView::mouseMoveEvent(QMouseEvent* event)
{
    // Labels learn of the pointer first: their owners restyle them on hover.
    if (BrivoGraphicsContext* gc = GetGC())
        if (AnnoAPI* labels = gc->getAnnoAPI())
            labels->pointerMoved(float(event->localPos().x()), float(event->localPos().y()));
    KvonGyrantManager* manager = gyrantManager();
    if (manager && manager->mouseMoveEvent(event))
        event->accept();
    else
        routeInput(event, &Tool::OnMousePosition);
    if (m_gadgetManager)
        m_gadgetManager->OnMousePosition(event);
}

void BrivoView::wheelEvent(QWheelEvent* event)
{
    KvonGyrantManager* manager = gyrantManager();
    if (manager && manager->wheelEvent(event)) {
        event->accept();
    } else {
        stopCameraMove();
        routeInput(event, &Tool::OnMouseWheel);
    }
    if (m_gadgetManager)
        m_gadgetManager->OnMouseWheel(event);
}

void BrivoView::keyPressEvent(QKeyEvent* event)
{
    KvonGyrantManager* manager = gyrantManager();
    bool handled = manager && manager->keyPressEvent(event);
    if (!handled)
        handled = offerToCanvasGizmos(event);
    if (!handled)
        if (Tool* tool = CurrentTool())
            handled = tool->OnKeyDown(event);
    if (m_gadgetManager)
        m_gadgetManager->OnKeyDown(event);
    if (!handled && (event->key() == Qt::Key_Home || event->key() == Qt::Key_F4) && !event->isAutoRepeat())
        goHome();
    event->accept();
}

void BrivoView::keyReleaseEvent(QKeyEvent* event)
{
    KvonGyrantManager* manager = gyrantManager();
    if (manager && manager->keyReleaseEvent(event))
        event->accept();
    else
        routeInput(event, &Tool::OnKeyUp);
    if (m_gadgetManager)
        m_gadgetManager->OnKeyUp(event);
}

bool BrivoView::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip)
        if (KvonGyrantManager* manager = gyrantManager()) {
            manager->toolTipEvent(static_cast<QHelpEvent*>(event));
            return true;
        }
    return BrivoViewBase::event(event);
}

void BrivoView::focusInEvent(QFocusEvent* event)
{
    if (Tool* tool = CurrentTool())
        tool->OnViewHasFocus();
    BrivoViewBase::focusInEvent(event);
}

void BrivoView::focusOutEvent(QFocusEvent* event)
{
    if (Tool* tool = CurrentTool())
        tool->OnViewLostFocus();
    BrivoViewBase::focusOutEvent(event);
}

void BrivoView::setPointerInView(bool inside)
{
    // The navigation cube fades while the pointer is away from the view.
    KvonGyrantManager* manager = gyrantManager();
    if (!manager || !manager->cameraOperations())
        return;
    bool& left = manager->cameraOperations()->GetApplicationParameters().pointerLeftView;
    if (left != !inside) {
        left = !inside;
        if (manager->nadrix())
            manager->nadrix()->UpdateHover(true);
    }
}

void BrivoView::enterEvent(QEvent* event)
{
    setPointerInView(true);
    // Gizmos learn whether the mouse is over them; the tool hears it anyway.
    offerToCanvasGizmos(event);
    if (Tool* tool = CurrentTool())
        tool->OnViewCursorEnter();
    BrivoViewBase::enterEvent(event);
}

void BrivoView::leaveEvent(QEvent* event)
{
    setPointerInView(false);
    if (BrivoGraphicsContext* gc = GetGC())
        if (AnnoAPI* labels = gc->getAnnoAPI())
            labels->pointerLeft();
    offerToCanvasGizmos(event);
    if (Tool* tool = CurrentTool())
        tool->OnViewCursorLeave();
    if (m_canvasGizmoManager)
        m_canvasGizmoManager->setMousePosition(-1.0f, -1.0f);
    BrivoViewBase::leaveEvent(event);
}

void BrivoView::tabletEvent(QTabletEvent* event)
{
    if (Tool* tool = CurrentTool())
        tool->OnTabletEvent(event);
    event->accept();
}

std::unique_ptr<IImage> BrivoView::createSkyDome(int width, int height)
{
    const BrivoGraphicsContext* gc = GetGC();
    return gc ? gc->bakeDynamicSky(width, height) : nullptr;
}

std::shared_ptr<IImage> BrivoView::screenShot(unsigned width, unsigned height)
{
    ICanvas* gc = canvas();
    if (!gc)
        return nullptr;
    return std::shared_ptr<IImage>(gc->screenShot(width, height, nullptr));
}

std::shared_ptr<IImage> BrivoView::snapShot(unsigned width, unsigned height, const ViewPoint& viewPoint)
{
    BrivoGraphicsContext* gc = GetGC();
    if (!gc)
        return nullptr;
    BrivoCamera camera;
    camera.setViewPoint(viewPoint);
    return std::shared_ptr<IImage>(gc->screenShot(width, height, &camera));
}

// ---------------------------------------------------------------------------
// Frame loop

void BrivoView::setClock(Clock clock)
{
    m_clock = clock ? std::move(clock) : Clock(&TimingTool::UpdateElapsedTime);
}

double BrivoView::clockNow() const
{
    return m_clock();
}

void BrivoView::RenderLater()
{
    m_renderRequested = true;
}

void BrivoView::Update()
{
    RenderLater();
    update();
}

double BrivoView::Fps() const
{
    return m_fps;
}

int BrivoView::nextPaintDelay() const
{
    return m_nextPaintDelay;
}

int BrivoView::renderedFrames() const
{
    return m_renderedFrames;
}

bool BrivoView::frameLoopRunning() const
{
    return m_frameTimer.isActive();
}

double BrivoView::frameAnimate(double time)
{
    if (time == 0.0)
        time = m_clock();
    const double elapsed = time - m_lastAnimationTime;
    m_lastAnimationTime = time;
    ICanvas* gc = canvas();
    if (!gc || !gc->renderingPaused())
        animate(elapsed);
    return elapsed;
}

void BrivoView::animate(double elapsed)
{
    advanceCameraMove(elapsed);
    if (m_canvasGizmoManager)
        m_canvasGizmoManager->Animate(elapsed);
    // Proximity tooltips follow the camera (an empty view has none to place).
    if (m_tooltipManager && width() > 0 && height() > 0)
        m_tooltipManager->updatePOIs(width(), height());
    if (Tool* tool = CurrentTool())
        tool->animate(elapsed);
    if (m_gadgetManager)
        m_gadgetManager->animate(elapsed);
    if (KvonGyrantManager* manager = m_cameraNavigation ? gyrantManager() : nullptr) {
        // The core's shots advance on the loop's clock even in frames that
        // are not drawn (the frame's own callback then steps by nothing).
        manager->beforeRenderWorld(m_lastAnimationTime);
        // Our scene camera works in world coordinates: no local origin.
        if (auto* nav = dynamic_cast<NavToolBase*>(CurrentTool()); nav && GetGC())
            manager->updateLocalAxes(nav->navigation().getLocalCS());
    }
}

bool BrivoView::needSlowdown() const
{
    const QWidget* active = QApplication::activeWindow();
    if (!active)
        return true;
    if (isAnimating() || active == window())
        return false;
    // The application's floating windows keep the view at full speed.
    for (const char* floating : {"kvon::MiniToolBar", "kvon::uiplatform::qt::UIPlatformQWindow",
                                 "kvon::InputWidgetQWidget"})
        if (active->inherits(floating))
            return false;
    return true;
}

bool BrivoView::isAnimating() const
{
    return false;
}

bool BrivoView::frameDue() const
{
    const BrivoGraphicsContext* gc = GetGC();
    if (!gc)
        return false;
    const bool due = m_renderRequested || isAnimating() || drawingIncomplete()
                     || (effectsMoving() && m_clock() - m_lastFrameEnd >= kBrivoViewEffectsFrameSeconds)
                     || gc->getSceneTransactionNumber() != m_drawnScene || width() != m_drawnWidth
                     || height() != m_drawnHeight || !m_drawnViewPoint || *m_drawnViewPoint != gc->viewPoint();
    return due && !framesHeldForTiles();
}

void BrivoView::holdFramesForTiles(double maxSeconds)
{
    m_tileHoldUntil = maxSeconds > 0.0 ? m_clock() + maxSeconds : 0.0;
}

bool BrivoView::framesHeldForTiles() const
{
    if (m_tileHoldUntil <= 0.0)
        return false;
    const BrivoGraphicsContext* gc = GetGC();
    // Only a still view waits: what moves on the screen is drawn at once.
    const bool held = gc && m_clock() < m_tileHoldUntil && gc->pendingTileMeshes() > 0 && !isAnimating()
                      && !drawingIncomplete() && !effectsMoving() && !m_cameraMove && width() == m_drawnWidth
                      && height() == m_drawnHeight && m_drawnViewPoint && *m_drawnViewPoint == gc->viewPoint();
    if (!held)
        m_tileHoldUntil = 0.0; // once ended, the frames run as before
    return held;
}

void BrivoView::rememberDrawnFrame()
{
    const BrivoGraphicsContext* gc = GetGC();
    m_renderRequested = false;
    m_drawnScene = gc ? gc->getSceneTransactionNumber() : 0;
    m_drawnWidth = width();
    m_drawnHeight = height();
    m_drawnViewPoint = std::make_unique<ViewPoint>(gc ? gc->viewPoint() : ViewPoint());
}

void BrivoView::paintEvent(QPaintEvent*)
{
    if (!IsInitialized() || m_painting)
        return;
    m_painting = true;
    const bool slow = needSlowdown();
    const double now = m_clock();
    // A new drawing surface (first frame, new size) holds nothing to show
    // again, so it is drawn whatever the loop's state.
    const bool newSurface = width() != m_drawnWidth || height() != m_drawnHeight;
    bool rendered = false;
    if (pauseAnimationCount() == 0) {
        frameAnimate(now);
        if ((!slow || now - m_lastFrameEnd >= kBrivoViewSlowFrameSeconds) && frameDue())
            rendered = true;
    }
    rendered = rendered || newSurface;
    if (rendered) {
        // Remembered first: what changes while drawing is drawn next time.
        rememberDrawnFrame();
        Render(now, slow);
        if (BrivoGraphicsShare::ResourceFailureOccured()) {
            long long used = 0, budget = 0;
            bool obtained = GetGC() && GetGC()->getGpuMemoryStats(used, budget);
            if (!obtained) {
                KvonApplication* app = KvonApplication::Instance();
                KvonView* active = app ? app->ActiveDocumentView() : nullptr;
                if (active && active != this && active->GetGC()) {
                    used = budget = 0;
                    obtained = active->GetGC()->getGpuMemoryStats(used, budget);
                }
            }
            handleResourceFailure(obtained, used, budget);
        }
    } else {
        Present();
    }
    const double end = m_clock();
    if (rendered) {
        ++m_renderedFrames;
        if (end > m_lastFrameEnd)
            m_fps = 0.25 / (end - m_lastFrameEnd) + 0.75 * m_fps;
        m_lastFrameEnd = end;
    }
    m_painting = false;
    m_nextPaintDelay = std::max(1, int((kBrivoViewFrameSeconds - (end - now)) * 1000.0));
    if (BrivoGraphicsShare::ResourceFailurePending()) {
        // Nothing more can be drawn in this run: the program ends as soon as
        // no dialog or menu is open (the window asks to save first).
        m_nextPaintDelay = 500;
        if (!QApplication::activeModalWidget() && !QApplication::activePopupWidget()) {
            KvonApplication* app = KvonApplication::Instance();
            if (QWidget* window = app ? app->MainWindow() : nullptr)
                window->close();
        }
    }
    m_frameTimer.start(m_nextPaintDelay);
}

void BrivoView::handleResourceFailure(bool statsObtained, long long used, long long budget)
{
    BrivoViewBase::handleResourceFailure(statsObtained, used, budget);
    Analytics::Waypoint waypoint(L"Pravo.DirectXResourceFailure", L"Pravo.DirectXResourceFailure_State");
    const long long exceeded = used - budget;
    waypoint.addAttribute(L"Pravo.GpuMemoryExceededBytes", static_cast<long long>(exceeded));
    waypoint.addAttribute(L"Pravo.GpuMemoryExceededPercent",
                          static_cast<double>(exceeded) / static_cast<double>(budget == 0 ? 1 : budget));
    Analytics::WaypointReached(waypoint);
}

void BrivoView::onFrameTimer()
{
    // A hidden view rests; showing it paints and so starts the loop again.
    if (!isVisible() || !IsInitialized())
        return;
    // Idle frames need no paint: animate, and paint only once a frame is due.
    if (pauseAnimationCount() == 0 && !frameDue())
        frameAnimate(m_clock());
    if (pauseAnimationCount() == 0 && frameDue()) {
        update();
        return;
    }
    // Held for tiles: the frame that shows them starts soon after the last.
    m_frameTimer.start(framesHeldForTiles() ? kBrivoViewHeldPollMs
                                            : std::max(1, int(kBrivoViewFrameSeconds * 1000.0)));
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
