#include "RegionSelector.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonMainWindow.h>
#include <Framework/KvonView.h>
#include <Framework/Tools/ToolManager.h>
#include <Framework/Utils/CRSHelper.h>

#include <Oriv_Platform/Geo/LocalCS.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_VisAPI/ExtrudedRectangleGizmo.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>

namespace kvon {

namespace {

KvonMainWindow* regionSelectorMainWindow()
{
    KvonApplication* app = KvonApplication::Instance();
    return app ? app->MainWindow() : nullptr;
}

// A scene in the model's own coordinates has its ground plane along x and y.
LocalCS::Axes regionSelectorAxes(KvonView* view)
{
    const ICanvas* canvas = view ? view->canvas() : nullptr;
    return canvas && !canvas->isGeocentric() ? LocalCS::Axes::World : LocalCS::Axes::EastNorthUp;
}

} // namespace

class RegionSelectorImpl {
public:
    RegionSelectorImpl(SelectionUtil::SpatialShape shape, KvonView* activeView)
        : manipulator(new SpatialSelectionManipulator)
        , localCS(new LocalCS(regionSelectorAxes(activeView)))
        , view(activeView)
    {
        if (ICanvas* canvas = view ? view->GetGC() : nullptr) {
            if (shape == 2 || shape == 8)
                gizmo = new ExtrudedRectangleGizmo(canvas, localCS, 0.0f, 0.0f, shape == 8);
            else
                gizmo = new ExtrudedPolygonGizmo(canvas, localCS, 0.0f, 0.0f);
        }
        manipulator->SetShape(shape);
        manipulator->SetAllowSelectionSetChange(false);
        if (gizmo)
            gizmo->Show();
    }

    ~RegionSelectorImpl()
    {
        // Without the view its canvas is gone too: the outline cannot
        // unregister from it and is dropped undeleted.
        const bool canvasAlive = view && view->GetGC();
        if (gizmo && canvasAlive)
            gizmo->Hide();
        ToolManager* manager = view ? view->GetToolManager() : nullptr;
        if (manager) {
            if (manager->CurrentTool() == manipulator) {
                manager->PopTool();
            } else if (manipulator->view()) {
                // Suspended under other tools: those go first.
                while (Tool* current = manager->CurrentTool()) {
                    if (!manager->PopTool() || current == manipulator)
                        break;
                }
            }
        }
        if (canvasAlive)
            delete gizmo;
        delete localCS;
        delete manipulator;
    }

    ToolManager* toolManager() const { return view ? view->GetToolManager() : nullptr; }

    // Shows the outline and takes the drawing tool off when it is on top.
    void endDrawing()
    {
        if (gizmo)
            gizmo->Show();
        ToolManager* manager = toolManager();
        if (manager && manager->CurrentTool() == manipulator)
            manager->PopTool();
    }

    // Hides the outline, puts the drawing tool on top and focuses the view.
    bool startDrawing()
    {
        ToolManager* manager = toolManager();
        if (!manager)
            return false;
        if (gizmo)
            gizmo->Hide();
        manager->PushTool(manipulator, false);
        view->SetFocus(true);
        return true;
    }

    SpatialSelectionManipulator* manipulator;
    ExtrudedPolygonGizmo* gizmo = nullptr;
    LocalCS* localCS;
    QPointer<KvonView> view;
};

RegionSelector::RegionSelector(SelectionUtil::SpatialShape shape, QWidget* parent) : QObject(parent)
{
    KvonApplication* app = KvonApplication::Instance();
    m_impl = std::make_shared<RegionSelectorImpl>(shape, app ? app->ActiveDocumentView() : nullptr);
    SpatialSelectionManipulator* tool = m_impl->manipulator;
    tool->setInitialHelpText(tr("Please define a region."));
    connect(tool, &Tool::actionFinished, this, &RegionSelector::onAccepted);
    connect(tool, &Tool::actionCanceled, this, &RegionSelector::onCanceled);
    connect(tool, &Tool::viewDetached, this, &RegionSelector::onViewDetached);
    if (app)
        connect(app, &KvonApplication::DocumentClosing, this, &RegionSelector::onDocumentClosing);
}

RegionSelector::~RegionSelector()
{
    // A pending execAsync hears that it ended.
    finish(0);
    releaseImpl();
}

void RegionSelector::finish(int result)
{
    m_result = result;
    // Run a copy: the completion may replace itself.
    const std::function<void()> completion = std::move(m_completion);
    m_completion = [] {};
    if (completion)
        completion();
}

void RegionSelector::releaseImpl()
{
    const std::shared_ptr<RegionSelectorImpl> impl = std::move(m_impl);
}

int RegionSelector::exec()
{
    QPointer<KvonMainWindow> window = regionSelectorMainWindow();
    if (window)
        window->SetViewExclusive(true);
    struct EndExclusive {
        QPointer<KvonMainWindow>& window;
        ~EndExclusive()
        {
            if (window)
                window->SetViewExclusive(false);
        }
    } endExclusive{window};
    if (!m_impl || !m_impl->startDrawing())
        return m_result = 0;
    m_result = -1;
    while (m_result == -1)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (m_result != 2 && m_impl)
        m_impl->endDrawing();
    return m_result;
}

void RegionSelector::execAsync(const std::function<void(int)>& callback)
{
    QPointer<KvonMainWindow> window = regionSelectorMainWindow();
    m_completion = [this, window, callback] {
        if (m_impl)
            m_impl->endDrawing();
        if (window)
            window->SetViewExclusive(false);
        if (callback)
            callback(m_result);
    };
    if (window)
        window->SetViewExclusive(true);
    m_result = -1;
    if (!m_impl || !m_impl->startDrawing())
        finish(0);
}

void RegionSelector::cancelExecAsync()
{
    finish(0);
}

std::shared_ptr<GeometryBuffer> RegionSelector::region() const
{
    std::vector<Vec3d> contour;
    if (m_impl)
        m_impl->manipulator->GetContour(contour);
    if (contour.size() < 3)
        return nullptr;
    if (spatialShape() == 8) {
        BBox<2, double> box;
        for (const Vec3d& p : contour)
            box.extend(Vec2d(p.x, p.y));
        return std::make_shared<GeometryBuffer>(box);
    }
    auto buffer = std::make_shared<GeometryBuffer>();
    buffer->MoveTo(contour.front().x, contour.front().y);
    for (size_t i = 1; i < contour.size(); ++i)
        buffer->LineTo(contour[i].x, contour[i].y);
    buffer->Close();
    buffer->SetGeometryType(3);
    return buffer;
}

void RegionSelector::setRegion(const std::shared_ptr<GeometryBuffer>& region)
{
    if (!m_impl || !m_impl->gizmo)
        return;
    ExtrudedPolygonGizmo* gizmo = m_impl->gizmo;
    if (!region) {
        gizmo->RemoveShape();
        return;
    }
    KvonView* view = m_impl->view;
    const CRSHelper crs(view);
    BrivoGraphicsContext* context = view ? view->GetGC() : nullptr;
    LocalCS& cs = *m_impl->localCS;
    std::vector<Vec2f> outline;
    double lowest = 0.0, highest = 0.0;
    for (size_t i = 0; i < region->point_count(); ++i) {
        const Vec3d db = region->GetPoint(i);
        // Points that cannot reach the scene are used as they are.
        Vec3d world = db;
        if (!crs.TransformDB2World(db, world))
            world = db;
        if (context)
            context->findElevationECEF(world);
        if (i == 0) {
            cs.initialize(world);
            outline.push_back(Vec2f(0.0f, 0.0f));
            continue;
        }
        const Vec3d local = cs.world2LocalPoint(world);
        outline.push_back(Vec2f(float(local.x), float(local.y)));
        lowest = std::min(lowest, local.z);
        highest = std::max(highest, local.z);
    }
    gizmo->SetVerticalExtent(float(lowest - 5.0), float(highest + 50.0));
    gizmo->SetPolygon(outline);
}

BBox<2, double> RegionSelector::extent() const
{
    std::vector<Vec3d> contour;
    if (m_impl)
        m_impl->manipulator->GetContour(contour);
    BBox<2, double> box;
    for (const Vec3d& p : contour)
        box.extend(Vec2d(p.x, p.y));
    return box;
}

SelectionUtil::SpatialShape RegionSelector::spatialShape() const
{
    return m_impl ? m_impl->manipulator->Shape() : 0;
}

void RegionSelector::Show()
{
    if (m_impl && m_impl->gizmo)
        m_impl->gizmo->Show();
}

void RegionSelector::Hide()
{
    if (m_impl && m_impl->gizmo)
        m_impl->gizmo->Hide();
}

SpatialSelectionManipulator* RegionSelector::manipulator() const
{
    return m_impl ? m_impl->manipulator : nullptr;
}

ExtrudedPolygonGizmo* RegionSelector::regionGizmo() const
{
    return m_impl ? m_impl->gizmo : nullptr;
}

void RegionSelector::onAccepted()
{
    setRegion(region());
    finish(1);
}

void RegionSelector::onCanceled()
{
    finish(0);
}

void RegionSelector::onViewDetached()
{
    if (m_result == -1)
        finish(0);
}

void RegionSelector::onDocumentClosing(KvonDocument*)
{
    // Released below: popping the tool then must not turn 2 into 0.
    finish(2);
    releaseImpl();
    if (KvonMainWindow* window = regionSelectorMainWindow())
        window->SetViewExclusive(false);
}

} // namespace kvon
