#include "StationTrackerGizmo.h"

#include <Framework/KvonView.h>
#include <Framework/Tools/DrawTools/DrawToolBase.h>
#include <Framework/Tools/DrawTools/DisplayStationEdit.h>

#include <Oriv_UiComponents/MiniToolBar.h>
#include <Oriv_UiComponents/StationMiniToolBarEdit.h>
#include <Oriv_VisAPI/SceneGraph.h>
#include <Oriv_VisAPI/SimpleShapes.h>

#include <QCoreApplication>
#include <QLabel>

namespace kvon {

const Color StationTrackerGizmo::TrackerColor(247, 140, 40, 255);

StationTrackerGizmo::StationTrackerGizmo(DrawToolBase* tool, const LocalCS* cs, IStationTracker* tracker,
                                         const Vec3f& position, std::shared_ptr<IStationTracker::ItemData> item,
                                         bool freeFloat, bool withToolBar)
    : GripGizmo(tool, cs, Vec3f(0, 0, 0), 0, true, 0)
    , m_tool(tool)
    , m_graph(std::make_shared<SceneGraph>())
    , m_tracker(tracker)
    , m_position(position)
    , m_item(std::move(item))
    , m_freeFloat(freeFloat)
    , m_withToolBar(withToolBar)
    , m_view(tool ? tool->View() : nullptr)
{
    initialize();
}

StationTrackerGizmo::~StationTrackerGizmo()
{
    if (m_view)
        m_view->setCursor(m_savedCursor);
    delete m_infoLabel.data();
}

QLabel* StationTrackerGizmo::infoLabel() const
{
    return m_infoLabel.data();
}

void StationTrackerGizmo::initialize()
{
    if (!m_tracker)
        return;
    Mat4f transform;
    const Vec2d point(m_position.x, m_position.y);
    m_tracker->getStationTransformAtPoint(m_item.get(), point, transform, m_station, Vec3f(1, 1, 1), Vec3f(0, 0, 0));
    m_restTransform = transform;
    Vec3f a, b;
    m_tracker->getStationExtents(m_item.get(), point, m_station, a, b);
    m_left = a.x;
    m_right = b.x;
    a.y = b.y = 0.0f;
    m_graph->addShape(SimpleShapes::CreateCylinder(a, b, m_size * 0.75f, TrackerColor, 10));
    m_shapeId = addShape(m_graph, 0, std::string());
    m_graph->setTransform(transform);
    setShape(m_shapeId, m_graph);
}

Mat4f StationTrackerGizmo::currentTransform() const
{
    return m_graph->transform();
}

bool StationTrackerGizmo::hasGizmoWidthChanged(const Vec2d& point, Vec3f& scale, Vec3f& offset)
{
    Vec3f first, second;
    m_tracker->getStationExtents(m_item.get(), point, m_station, first, second);
    const double l = first.x, r = second.x;
    if (l == m_left && r == m_right)
        return false;
    const double s = (r - l) / (m_right - m_left);
    scale = Vec3f(float(s), 1.0f, 1.0f);
    offset = Vec3f(float(r - s * m_right), 0.0f, 0.0f);
    return true;
}

bool StationTrackerGizmo::moveCylinder(float x, float y)
{
    Vec3d hit;
    if (!m_tool || !m_tracker || !m_tool->HitTestTerrain(x, y, hit))
        return false;
    const Vec3d local = m_tool->world2LocalEditCS_D(hit);
    const Vec2d point(local.x, local.y);
    Mat4f transform;
    Vec3f scale(1, 1, 1), offset(0, 0, 0);
    hasGizmoWidthChanged(point, scale, offset);
    if (!m_tracker->getStationTransformAtPoint(m_item.get(), point, transform, m_station, scale, offset))
        return false;
    m_graph->setTransform(transform);
    setShape(m_shapeId, m_graph);
    return true;
}

bool StationTrackerGizmo::isGizmoHit(const MouseEvent& event)
{
    ObjectInfo object;
    return hitTest(Vec2f(float(int(event.x)), float(int(event.y))), 2, object) && hit(object);
}

bool StationTrackerGizmo::OnMouseButtonDown(const MouseEvent& event)
{
    if (event.button == Qt::RightButton)
        return false;
    if (!isGizmoHit(event) || m_freeFloat) {
        SetSelected(false);
        return false;
    }
    if (m_view) {
        m_savedCursor = m_view->cursor();
        m_view->setCursor(Qt::ClosedHandCursor);
    }
    setSelectionColor(TrackerColor);
    if (m_tracker)
        m_tracker->onTrackingStarted(m_item.get());
    if (m_withToolBar)
        SetSelected(true);
    m_pressed = true;
    return true;
}

bool StationTrackerGizmo::OnMousePosition(const MouseEvent& event)
{
    isGizmoHit(event);
    setHighlighting(TrackerColor);
    m_mousePos = Vec2f(event.x, event.y);
    if (m_pressed)
        m_dragging = true;
    if (m_dragging || (event.buttons == Qt::NoButton && m_freeFloat)) {
        moveCylinder(event.x, event.y);
        if (m_withToolBar)
            UpdateToolBar();
    }
    return m_dragging;
}

bool StationTrackerGizmo::OnMouseButtonUp(const MouseEvent&)
{
    if (!m_pressed)
        return false;
    if (m_view)
        m_view->setCursor(m_savedCursor);
    const bool accepted = m_tracker && m_tracker->onStationChosen(m_item.get(), m_station);
    m_pressed = m_dragging = false;
    if (!accepted) {
        m_graph->setTransform(m_restTransform);
        setShape(m_shapeId, m_graph);
    }
    return true;
}

void StationTrackerGizmo::leftClick()
{
    if (m_tracker)
        m_tracker->onStationChosen(m_item.get(), m_station);
}

bool StationTrackerGizmo::onGizmoUpdate(float, float, double)
{
    if (IsDone())
        return false;
    SetSize(1, 1, 1);
    return true;
}

bool StationTrackerGizmo::SetupToolBar()
{
    MiniToolBar* bar = miniToolBar();
    if (!bar)
        return false;
    bar->addLabel(QCoreApplication::translate("kvon::StationTrackerGizmo", "Station:"));
    m_stationEdit = NewDisplayStationEdit(false);
    bar->addEdit(m_stationEdit);
    if (!m_infoLabel && m_view) {
        m_infoLabel = new QLabel(m_view);
        m_infoLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
        QFont font = m_infoLabel->font();
        font.setPointSizeF(14.5);
        m_infoLabel->setFont(font);
        m_infoLabel->hide();
    }
    m_lastBarX = m_lastBarY = 0;
    return true;
}

void StationTrackerGizmo::UpdateToolBarImpl()
{
    if (m_stationEdit)
        m_stationEdit->setValue(m_station);
}

void StationTrackerGizmo::UpdateToolBarPos()
{
    MiniToolBar* bar = miniToolBar();
    if (!bar)
        return;
    const int x = int(m_mousePos.x) + 10, y = int(m_mousePos.y) + 5;
    if (x != m_lastBarX || y != m_lastBarY) {
        bar->setScreenPos(x, y, true);
        m_lastBarX = x;
        m_lastBarY = y;
    }
    if (m_infoLabel) {
        m_infoLabel->move(int(m_mousePos.x + 5), int(m_mousePos.y + 45));
        m_infoLabel->hide();
    }
}

bool StationTrackerGizmo::UpdateValues()
{
    if (!m_stationEdit)
        return false;
    m_pressed = m_dragging = false;
    const bool accepted = m_tracker && m_tracker->onStationChosen(m_item.get(), m_stationEdit->getValue());
    if (!accepted && m_infoLabel) {
        m_infoLabel->setText(QCoreApplication::translate("kvon::StationTrackerGizmo", "Invalid location"));
        m_infoLabel->adjustSize();
        m_infoLabel->show();
    }
    return true;
}

void StationTrackerGizmo::ClearToolBar()
{
    delete m_infoLabel.data();
    m_stationEdit = nullptr;
    GripGizmo::ClearToolBar();
}

} // namespace kvon
