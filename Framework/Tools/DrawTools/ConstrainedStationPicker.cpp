#include "ConstrainedStationPicker.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonView.h>
#include <Framework/Tools/DrawTools/PickerModalLoop.h>
#include <Framework/Tools/DrawTools/EditTool.h>
#include <Framework/Tools/DrawTools/PickerRoadWidths.h>
#include <Framework/Tools/DrawTools/StationPickerGizmo.h>
#include <Framework/Tools/ToolManager.h>

#include <Oriv_Json/Dom.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <UIPlatform/API/PropertyFormatStringUtils.h>
#include <UIPlatform/API/service/UILock.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>
#include <optional>

namespace kvon {

using uiplatform::service::CombinedUILock;
using uiplatform::service::UILock;
using AppLayer::InteractionContext;

namespace {

KvonView* constrainedPickerActiveView()
{
    KvonApplication* app = KvonApplication::Instance();
    return app ? app->ActiveDocumentView() : nullptr;
}

QString constrainedPickerText(const char* text)
{
    return QCoreApplication::translate("kvon::ConstrainedStationPicker", text);
}

// What both prompts check and hold while they run: the edit tool current in
// the active view (null when a prompt may not run: no view, interaction
// context, edit tool or road, or a null zone), the UI lock and the road
// card's command state.
struct ConstrainedPromptScope {
    ConstrainedPromptScope(const ClassFeatureID& road, const Dom& zone)
    {
        KvonView* view = constrainedPickerActiveView();
        context = InteractionContext::GetInteractionContext();
        if (!view || !context || zone.isNull() || !view->Document())
            return;
        auto* tool = dynamic_cast<EditTool*>(view->GetToolManager()->CurrentTool());
        roadModel = tool ? ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IRoadModel>(
                               view->Document()->sessionHandler(), road)
                         : nullptr;
        if (!roadModel)
            return;
        editTool = tool;
        lock.emplace(UILock::Action(1), UILock::Action(3));
        lock->lock();
        context->fireRoadObjectCardCommandActive(true);
    }
    ~ConstrainedPromptScope()
    {
        if (editTool)
            context->fireRoadObjectCardCommandActive(false);
    }

    // The line across the road spans its width, or one side of it in the
    // lane edit modes.
    void sizeGizmo(ConstrainedStationPicker& picker, InteractionContext::eEditMode mode) const
    {
        double left = 0.0, right = 0.0;
        if (PickerGizmoWidths(roadModel, int(mode), left, right))
            picker.setGizmoWidth(left, right);
    }

    EditTool* editTool = nullptr;
    std::shared_ptr<ModelCore::IRoadModel> roadModel;
    InteractionContext* context = nullptr;
    std::optional<CombinedUILock> lock;
};

} // namespace

ConstrainedStationPickerTool::ConstrainedStationPickerTool(const ClassFeatureID& road,
                                                           const LocalCSTransforms* transforms, QObject* parent,
                                                           bool markerOnly)
    : NavToolBase(parent), m_transforms(transforms), m_view(constrainedPickerActiveView()), m_markerOnly(markerOnly)
{
    KvonDocument* document = m_view ? m_view->Document() : nullptr;
    if (document)
        m_road = ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IRoadModel>(document->sessionHandler(),
                                                                                        road);
    m_gizmo = std::make_shared<StationPickerGizmo>(m_view ? m_view->canvas() : nullptr, transforms);
}

ConstrainedStationPickerTool::~ConstrainedStationPickerTool()
{
    m_gizmo->Hide();
}

const std::shared_ptr<ModelCore::IRoadModel> ConstrainedStationPickerTool::getMyRoadModel() const
{
    return m_road.lock();
}

std::shared_ptr<const ModelCore::IHorizGeomInfo> ConstrainedStationPickerTool::getMyHorizInfo() const
{
    const auto road = getMyRoadModel();
    return road ? road->horizontalGeometry() : nullptr;
}

std::vector<Gizmo*> ConstrainedStationPickerTool::AllGizmos() const
{
    std::vector<Gizmo*> gizmos = NavToolBase::AllGizmos();
    gizmos.push_back(m_gizmo.get());
    return gizmos;
}

bool ConstrainedStationPickerTool::OnKeyDown(QKeyEvent* event)
{
    switch (event->key()) {
    // Picking is accepted only by clicking.
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter: Q_EMIT actionCanceled(this); return true;
    default: return NavToolBase::OnKeyDown(event);
    }
}

bool ConstrainedStationPickerTool::OnMouseButtonDown(QMouseEvent* event)
{
    m_mousePressed = true;
    return NavToolBase::OnMouseButtonDown(event);
}

bool ConstrainedStationPickerTool::OnMousePosition(QMouseEvent* event)
{
    if (m_mousePressed) {
        m_mouseDragged = true;
        return NavToolBase::OnMousePosition(event);
    }
    updatePosition(event);
    return true;
}

bool ConstrainedStationPickerTool::OnMouseButtonUp(QMouseEvent* event)
{
    if (!m_mouseDragged && m_hasLocation && event->button() == Qt::LeftButton)
        Q_EMIT actionFinished(this);
    else if (m_mouseDragged)
        updatePosition(event);
    m_mousePressed = false;
    m_mouseDragged = false;
    return true;
}

bool ConstrainedStationPickerTool::locate(const Vec3d& world, ModelCore::HorizLocation& location) const
{
    const auto info = getMyHorizInfo();
    // The horizontal geometry answers in model coordinates, which a scene
    // drawn in the model's own coordinates shares with the world.
    if (!info || !m_transforms || !info->getGeomDataNearPoint(world, location))
        return false;
    const double elevation = m_transforms->world2LocalPoint(Vec3d(location.point.x, location.point.y, world.z)).z;
    location.point = m_transforms->world2LocalPoint(location.point);
    location.point.z = elevation;
    return true;
}

std::vector<Vec3d> ConstrainedStationPickerTool::crossLine(ModelCore::HorizLocation& location, double from,
                                                           double to) const
{
    // The location keeps its direction normalised.
    const double length = std::hypot(location.direction.x, location.direction.y);
    if (length > 0.0)
        location.direction = Vec3d(location.direction.x / length, location.direction.y / length, 0.0);
    return StationPickerCrossLine(location.point, Vec2d(location.direction.x, location.direction.y), from, to);
}

void ConstrainedStationPickerTool::updatePosition(QMouseEvent* event)
{
    m_hasLocation = false;
    Vec3d world;
    if (hitTest(Vec2i(event->pos().x(), event->pos().y()), 1, &world, nullptr) && m_transforms && getMyHorizInfo()) {
        m_hasLocation = locate(world, m_currentLocation);
        drawGraphics();
    }
    QLabel* label = helpLabel();
    if (!label)
        return;
    ShowPickPrompt(label,
                   m_hasLocation
                       ? PropertyFormatStringUtils::getConvertedAndFormattedStation(m_currentLocation.station, false, false)
                       : constrainedPickerText("Invalid point"),
                   14.5);
    label->move(event->pos().x() + label->height(), event->pos().y() - label->height());
}

void ConstrainedStationPickerTool::setGizmoWidth(double left, double right)
{
    m_widthLeft = left;
    m_widthRight = right;
    m_leftEdge.clear();
    m_rightEdge.clear();
    const auto info = getMyHorizInfo();
    if (!info)
        return;
    // The edges follow the road's own centreline points (a point every metre,
    // on the road's profile), so the band lies on the road and bends with it.
    const auto road = getMyRoadModel();
    const auto centreline =
        road ? road->getStationRangeGeometry(info->getStartStation(), info->getEndStation(), 0) : nullptr;
    if (centreline && centreline->point_count() > 1) {
        for (std::size_t k = 0; k < centreline->point_count(); ++k) {
            ModelCore::HorizLocation location;
            if (!locate(centreline->GetPoint(k), location))
                continue;
            const std::vector<Vec3d> line = crossLine(location, left, right);
            m_leftEdge.push_back(line[0]);
            m_rightEdge.push_back(line[1]);
        }
    }
    updateAnchorPoint();
}

void ConstrainedStationPickerTool::setRubberBandFromStation(double station)
{
    const auto road = getMyRoadModel();
    Vec3d point;
    // The centreline point carries the road's elevation at the station.
    if (!road || !getMyHorizInfo() || !road->centrelinePoint(station, point) || !locate(point, m_anchorLocation))
        return;
    m_hasAnchor = true;
    updateAnchorPoint();
}

void ConstrainedStationPickerTool::updateAnchorPoint()
{
    if (m_hasAnchor)
        m_anchorLine = crossLine(m_anchorLocation, m_widthLeft, m_widthRight);
}

bool ConstrainedStationPickerTool::getPickedStationOffset(double& station, double& offset) const
{
    if (m_hasLocation) {
        station = m_currentLocation.station;
        offset = m_currentLocation.offset;
    }
    return m_hasLocation;
}

void ConstrainedStationPickerTool::drawGraphics()
{
    StationLineSet set;
    if (!m_hasLocation) {
        set.stationLines[0] = m_anchorLine;
        m_gizmo->setLineSet(set);
        m_gizmo->Show();
        return;
    }
    set.trackerLine = m_markerOnly ? crossLine(m_currentLocation, m_widthLeft - 14, m_widthLeft - 29)
                                   : crossLine(m_currentLocation, m_widthLeft, m_widthRight);
    if (m_hasAnchor) {
        set.stationLines[0] = m_anchorLine;
        const double lo = std::min(m_currentLocation.station, m_anchorLocation.station);
        const double hi = std::max(m_currentLocation.station, m_anchorLocation.station);
        const bool anchorFirst = m_currentLocation.station > m_anchorLocation.station;
        const std::vector<Vec3d>& startLine = anchorFirst ? m_anchorLine : set.trackerLine;
        const std::vector<Vec3d>& endLine = anchorFirst ? set.trackerLine : m_anchorLine;
        const auto info = getMyHorizInfo();
        auto stationOf = [this, &info](const Vec3d& local, double& station) {
            return info && m_transforms
                   && info->getStationAtPoint(m_transforms->local2WorldPoint(local), station, true);
        };
        if (startLine.size() == 2 && endLine.size() == 2) {
            GeometryBuffer ring(8, 1, false);
            ring.MoveTo(startLine[0]);
            ring.LineTo(startLine[1]);
            for (const Vec3d& sample : m_rightEdge) {
                double station = 0.0;
                if (!stationOf(sample, station))
                    continue;
                if (station > hi)
                    break;
                if (lo < station && station < hi)
                    ring.LineTo(sample);
            }
            ring.LineTo(endLine[1]);
            ring.LineTo(endLine[0]);
            for (auto it = m_leftEdge.rbegin(); it != m_leftEdge.rend(); ++it) {
                double station = 0.0;
                if (!stationOf(*it, station))
                    continue;
                if (station < lo)
                    break;
                if (lo < station && station < hi)
                    ring.LineTo(*it);
            }
            ring.LineTo(startLine[0]);
            set.region = ring;
        }
    }
    m_gizmo->setLineSet(set);
    m_gizmo->Show();
}

void ConstrainedStationPickerTool::showHelp()
{
    QLabel* label = helpLabel();
    if (!label)
        return;
    ShowPickPrompt(label, constrainedPickerText("Select the station on the road..."), 17.0);
    if (QWidget* parent = label->parentWidget())
        label->move(parent->width() / 2 - label->width() / 2, parent->height() / 2 - label->height() / 2);
}

ConstrainedStationPicker::ConstrainedStationPicker(const ClassFeatureID& road, const LocalCSTransforms* transforms,
                                                   QWidget* parent, bool markerOnly)
    : QObject(parent), m_view(constrainedPickerActiveView())
{
    m_tool = std::make_shared<ConstrainedStationPickerTool>(road, transforms, nullptr, markerOnly);
    m_tool->setInitialHelpText(constrainedPickerText("Select a station on the road"));
    connect(m_tool.get(), &Tool::actionFinished, this, &ConstrainedStationPicker::onAccepted);
    connect(m_tool.get(), &Tool::actionCanceled, this, &ConstrainedStationPicker::onCanceled);
    connect(m_tool.get(), &Tool::viewDetached, this, &ConstrainedStationPicker::onViewDetached);
    if (KvonApplication* app = KvonApplication::Instance()) {
        connect(app, &KvonApplication::DocumentActivated, this, &ConstrainedStationPicker::onDocumentActivated);
        connect(app, &KvonApplication::DocumentClosing, this, &ConstrainedStationPicker::onDocumentClosing);
    }
}

ConstrainedStationPicker::~ConstrainedStationPicker()
{
    releaseTool();
}

int ConstrainedStationPicker::exec()
{
    if (!m_tool || !m_view) {
        m_result = 0;
        return m_result;
    }
    m_result = -1;
    m_view->GetToolManager()->PushTool(m_tool.get(), false);
    m_view->setFocus();
    // The tool leaves the stack however the wait ends, an exception included.
    struct PopWhenCurrent {
        ConstrainedStationPicker* picker;
        ~PopWhenCurrent()
        {
            if (picker->m_tool && picker->m_view
                && picker->m_view->GetToolManager()->CurrentTool() == picker->m_tool.get())
                picker->m_view->GetToolManager()->PopTool();
        }
    } pop{this};
    while (m_result == -1)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return m_result;
}

bool ConstrainedStationPicker::getPickedStationOffset(double& station, double& offset) const
{
    return m_tool && m_tool->getPickedStationOffset(station, offset);
}

void ConstrainedStationPicker::setGizmoWidth(double left, double right)
{
    if (m_tool)
        m_tool->setGizmoWidth(left, right);
}

void ConstrainedStationPicker::setRubberBandFromStation(double station)
{
    if (m_tool)
        m_tool->setRubberBandFromStation(station);
}

void ConstrainedStationPicker::onAccepted()
{
    m_result = 1;
}

void ConstrainedStationPicker::onCanceled()
{
    m_result = 0;
}

void ConstrainedStationPicker::onViewDetached()
{
    if (m_result == -1)
        m_result = 0;
}

void ConstrainedStationPicker::onDocumentActivated(KvonView* view)
{
    if (view)
        return;
    m_result = 2;
    releaseTool();
}

void ConstrainedStationPicker::onDocumentClosing(KvonDocument*)
{
    // Ends a running pick too, also while another tool is on top of ours.
    releaseTool();
    if (m_result == -1)
        m_result = 0;
}

void ConstrainedStationPicker::releaseTool()
{
    if (!m_tool)
        return;
    if (m_view)
        m_view->GetToolManager()->RemoveTool(m_tool.get());
    disconnect(m_tool.get(), nullptr, this, nullptr);
    m_tool.reset();
}

bool ConstrainedStationPicker::promptAddZone(const ClassFeatureID& road, AppLayer::InteractionContext::eEditMode mode,
                                             const Dom& zone, double& start, double& end)
{
    ConstrainedPromptScope scope(road, zone);
    if (!scope.editTool)
        return false;
    ConstrainedStationPicker picker(road, scope.editTool->localEditCS(), nullptr, false);
    scope.sizeGizmo(picker, mode);
    bool result = false;
    double station = 0.0, offset = 0.0;
    if (picker.exec() == 1 && picker.getPickedStationOffset(station, offset)) {
        start = station;
        picker.setRubberBandFromStation(start);
        if (picker.exec() == 1) {
            result = picker.getPickedStationOffset(station, offset);
            if (result)
                end = station;
        }
    }
    if (result && end < start)
        std::swap(start, end);
    return result;
}

bool ConstrainedStationPicker::promptSplitZone(const ClassFeatureID& road, AppLayer::InteractionContext::eEditMode mode,
                                               const Dom& zone, double& station, bool markerOnly)
{
    ConstrainedPromptScope scope(road, zone);
    if (!scope.editTool)
        return false;
    ConstrainedStationPicker picker(road, scope.editTool->localEditCS(), nullptr, markerOnly);
    scope.sizeGizmo(picker, mode);
    double picked = 0.0, offset = 0.0;
    if (picker.exec() != 1 || !picker.getPickedStationOffset(picked, offset))
        return false;
    station = picked;
    return true;
}

} // namespace kvon
