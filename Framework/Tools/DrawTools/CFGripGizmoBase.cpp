/*
 * Runs the press, drag and release cycle of a grip and keeps its shape, leaving the position
 * itself to GetPoint and SetPoint of the derived class. A press records the pixel and the current
 * point, moves past the drag threshold hand terrain hits to SetPoint, and the release restores the
 * cursor and reports whether it was a drag. The pressed flag links these steps: moves and releases
 * without a press are ignored, and shape rebuilds on update happen only while it is set.
 */
#include "CFGripGizmoBase.h"

#include <Framework/Tools/DrawTools/CFGripGlyph.h>
#include <Framework/Tools/DrawTools/DrawToolBase.h>
#include <Framework/KvonView.h>

#include <Oriv_Json/Dom.h>
#include <Oriv_UiComponents/MiniToolBar.h>
#include <Oriv_Visualization/ICanvas.h>
#include <Oriv_VisAPI/SceneGraph.h>

#include <cmath>

namespace kvon {

CFGripGizmoBase::CFGripGizmoBase(DrawToolBase* tool, const LocalCS* localCS, short classType,
                                 std::shared_ptr<ModelCore::IRoadModel> model, std::shared_ptr<CFGripGlyph> glyph)
    : GripGizmo(tool, localCS, Vec3f(0.0f, 0.0f, 0.0f), classType, false, 0)
    , m_drawTool(tool)
    , m_model(std::move(model))
    , m_glyph(std::move(glyph))
{
}

CFGripGizmoBase::~CFGripGizmoBase() = default;

bool CFGripGizmoBase::isDrag(float x0, float y0, float x1, float y1)
{
    // Coordinates are truncated before subtracting: from (10.9, 20.0) to (13.0, 20.9) gives 3 + 0
    // = 3, not yet a drag, while one pixel more in either direction makes it one.
    return std::abs(int(x1) - int(x0)) + std::abs(int(y1) - int(y0)) > 3;
}

Vec3d CFGripGizmoBase::toModel(const Vec3d& local) const
{
    return m_drawTool ? m_drawTool->localEdit2World_D(local) : local;
}

Vec3d CFGripGizmoBase::toLocal(const Vec3d& model) const
{
    return m_drawTool ? m_drawTool->world2LocalEditCS_D(model) : model;
}

bool CFGripGizmoBase::buildShape()
{
    Vec3d point;
    // Without a point, an earlier shape and its valid flag stay as they were.
    if (!GetPoint(point))
        return false;
    m_elevation = point.z;
    static const CFGripGlyph fallback(false, 0, CFGripGlyph::kDefaultSize, CFGripGlyph::defaultColour());
    const CFGripGlyph& glyph = m_glyph ? *m_glyph : fallback;
    std::shared_ptr<SceneGraph> shape = glyph.createShape(toModel(point), m_model);
    // Only the first build adds a shape. Later ones replace it under the same id, so the selection
    // info that hit compares against stays usable.
    if (m_shapeId == -1) {
        m_shapeId = addShape(shape, 1, std::string());
        m_shapeSelectionInfo = shapeSelectionID(m_shapeId);
    } else {
        setShape(m_shapeId, shape);
    }
    m_shapeValid = m_shapeId != -1;
    return m_shapeValid;
}

bool CFGripGizmoBase::OnMouseButtonDown(const MouseEvent& event)
{
    if (KvonView* view = m_drawTool ? m_drawTool->View() : nullptr) {
        m_savedCursor = view->cursor();
        view->setCursor(Qt::ClosedHandCursor);
    }
    m_pressX = event.x;
    m_pressY = event.y;
    GetPoint(m_committedPoint);
    m_dragPoint = m_committedPoint;
    m_elevation = m_committedPoint.z;
    m_pressed = true;
    holdSceneWhileDragged(true);
    UpdateToolBar();
    return true;
}

bool CFGripGizmoBase::OnMousePosition(const MouseEvent& event)
{
    if (!m_pressed || !m_shapeValid || !isDrag(m_pressX, m_pressY, event.x, event.y) || !m_drawTool)
        return false;
    Vec3d world;
    if (!m_drawTool->HitTestTerrain(event.x, event.y, world))
        return false;
    // SetPoint may refuse or adjust the move, so the point is read back and the drag point follows
    // the edited object, not the cursor.
    SetPoint(m_drawTool->world2LocalEditCS_D(world));
    if (GetPoint(m_dragPoint))
        m_elevation = m_dragPoint.z;
    UpdateToolBar();
    return true;
}

bool CFGripGizmoBase::OnMouseButtonUp(const MouseEvent& event)
{
    if (!m_pressed)
        return false;
    if (KvonView* view = m_drawTool ? m_drawTool->View() : nullptr)
        view->setCursor(m_savedCursor);
    m_pressed = false;
    holdSceneWhileDragged(false);
    // A selected grip keeps its toolbar after the release.
    if (!IsSelected())
        ClearToolBar();
    m_committedPoint = m_dragPoint;
    return isDrag(m_pressX, m_pressY, event.x, event.y);
}

bool CFGripGizmoBase::previewKeyTest(int key, const std::function<void()>& clearPreview)
{
    KvonView* view = m_drawTool ? m_drawTool->View() : nullptr;
    if (key == Qt::Key_Escape) {
        // Escape is consumed even when no drag runs, but the preview is cleared only during one.
        // The pressed flag is left set until the button is released.
        if (m_pressed)
            clearPreview();
        if (view)
            view->setCursor(Qt::ArrowCursor);
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (view)
            view->setCursor(Qt::ArrowCursor);
        if (m_pressed) {
            clearPreview();
            return true;
        }
        return GripGizmo::KeyTest(key);
    }
    return false;
}

bool CFGripGizmoBase::onGizmoUpdate(float mouseX, float mouseY, double time)
{
    if (IsDone() || !m_shapeValid)
        return true;
    // The glyph is asked before the pressed flag is tested, so it sees the mouse on updates
    // outside a drag too.
    if (m_glyph && m_glyph->needsShapeUpdate(mouseX, mouseY, time) && m_pressed)
        buildShape();
    return GripGizmo::onGizmoUpdate(mouseX, mouseY, time);
}

Dom CFGripGizmoBase::GetDom(const GDCallback& callback, const std::string& name, bool) const
{
    if (!callback)
        return Dom();
    // Without a valid shape the callback gets the zero vector as hot spot.
    return callback(shapeValid(m_shapeId) ? shapeHotSpot(m_shapeId) : Vec3f(), name, "CFGripGizmoBase",
                    &m_shapeSelectionInfo);
}

void CFGripGizmoBase::SetSelected(bool selected)
{
    GripGizmo::SetSelected(selected);
    if (m_shapeValid)
        setShapeSelected(m_shapeId, selected);
}

bool CFGripGizmoBase::IsSelected() const
{
    return shapeValid(m_shapeId) && shapeSelected(m_shapeId);
}

bool CFGripGizmoBase::hit(const ObjectInfo& info) const
{
    return m_shapeValid && info == m_shapeSelectionInfo;
}

bool CFGripGizmoBase::isEnabled() const
{
    return true;
}

bool CFGripGizmoBase::SetupToolBar()
{
    return false;
}

void CFGripGizmoBase::UpdateToolBarPos()
{
    MiniToolBar* bar = miniToolBar();
    Vec3d point;
    if (!bar || !bar->isVisible() || !canvas() || !GetPoint(point))
        return;
    const Vec3d screen = canvas()->world2Screen(toModel(point));
    const int half = bar->width() / 2;
    const int sx = int(screen.x);
    // Centres the bar on the point unless that would push it past the left edge: with a half width
    // of 100, a point at 250 gives 150, but one at 60 keeps 60.
    const int x = half < sx ? sx - half : sx;
    const int y = int(screen.y) + 10;
    // Repositions only on a change, or when no position has been set yet.
    if (bar->screenPos() != QPoint(x, y) || bar->screenPosCount() == 0)
        bar->setScreenPos(x, y, false);
}

} // namespace kvon
