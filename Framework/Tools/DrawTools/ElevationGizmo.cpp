/*
 * Lets the user raise or lower a whole feature by dragging a vertical arrow or typing an
 * elevation. The constructor loads the feature's markup, and Initialize finds the anchor point and
 * builds the arrow and a translucent fill, which onGizmoUpdate then keeps placed and sized. Press,
 * move and release run in that order: the press records the starting state, moves write the new
 * elevation into the markup geometry, and the release stores it through the edit tool. The toolbar
 * shows the same anchor in the user's coordinate system and writes typed values into the same
 * geometry. Positions are otherwise kept in the local edit frame.
 */
#include "ElevationGizmo.h"

#include <Framework/KvonView.h>
#include <Framework/Tools/DrawTools/DrawToolBase.h>
#include <Framework/Tools/DrawTools/EditTool.h>
#include <Framework/Tools/DrawTools/GizmoDomChildren.h>
#include <Framework/Tools/DrawTools/PlaygroundGenerator.h>
#include <Framework/Utils/CRSHelper.h>

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_UiComponents/MiniToolBar.h>
#include <Oriv_UiComponents/MiniToolBarEdit.h>
#include <Oriv_VisAPI/AxisGizmo.h>
#include <Oriv_VisAPI/SceneGraph.h>
#include <Oriv_VisAPI/SimpleShapes.h>
#include <Oriv_Visualization/GizmoManager.h>
#include <Oriv_Visualization/ICanvas.h>

#include <QCoreApplication>

#include <cmath>
#include <set>

namespace kvon {

namespace {

// Tells a drag from a click by the sum of the horizontal and vertical distance: (2, 1) adds up to
// 3 and is still a click, (2, 2) adds up to 4 and is a drag.
bool elevationGripMovedFar(const QPoint& a, const QPoint& b)
{
    return (a - b).manhattanLength() > 3;
}

} // namespace

ElevationGizmo::ElevationGizmo(DrawToolBase* tool, const LocalCS* cs, const ObjectInfo& feature)
    : GripGizmo(tool, cs, Vec3f(), int16_t(feature.classID()), false, 0)
    , m_editTool(dynamic_cast<EditTool*>(tool))
    , m_feature(feature)
    , m_fillScene(std::make_shared<SceneGraph>())
{
    // If the tool is not an EditTool or the markup cannot be loaded, Initialize does not run, and
    // the update and press handlers return early.
    if (m_editTool && m_editTool->InitializeMarkup(m_markup, m_feature))
        Initialize();
}

ElevationGizmo::~ElevationGizmo()
{
    if (KvonView* view = gripTool() ? gripTool()->View() : nullptr)
        view->setCursor(m_savedCursor);
    clearShapes(); // the axis is a child: forgotten before it goes
    m_fillScene.reset();
    m_axis.reset();
}

bool ElevationGizmo::readyToDelete() const
{
    return IsDone();
}

bool ElevationGizmo::Requires3dGeometry()
{
    return true;
}

bool ElevationGizmo::IsSelected() const
{
    return m_axis && m_axis->IsSelected();
}

// Ties the toolbar to the selection: it is filled when the arrow is selected and cleared when it
// is not.
void ElevationGizmo::SetSelected(bool selected)
{
    if (m_axis)
        m_axis->SetSelected(selected);
    if (selected)
        UpdateToolBar();
    else
        ClearToolBar();
}

bool ElevationGizmo::hit(const ObjectInfo& info) const
{
    return m_axis && m_axis->hit(info);
}

// Finds the point the arrow stands on: the centroid in plan, with a z that depends on the
// geometry. A flat geometry takes the scene elevation at the centroid, or 0 if none is found; a 3D
// one takes the mean z of its vertices.
Vec3d ElevationGizmo::Anchor(const GeometryBuffer& g) const
{
    Vec2d c = g.Centroid(2, nullptr, false);
    // A centroid that comes out infinite or NaN is replaced by the middle of the bounding box.
    if (!std::isfinite(c.x) || !std::isfinite(c.y)) {
        const BBox<3, double> box = g.GetBBox3d();
        c = Vec2d((box.min.x + box.max.x) * 0.5, (box.min.y + box.max.y) * 0.5);
    }
    double z = 0.0;
    NavToolBase* tool = gripTool();
    if (!g.Is3D()) {
        if (tool && canvas()) {
            Vec3d world = tool->localEdit2World_D(Vec3d(c.x, c.y, 0.0));
            if (canvas()->findElevationECEF(world))
                z = tool->world2LocalEditCS_D(world).z;
        }
        return Vec3d(c.x, c.y, z);
    }
    // For a closed polygon with z values 10, 10, 20, 20, 10 the mean is taken over four points and
    // is 15; counting the closing point would pull it down to 14.
    size_t n = g.point_count();
    if (g.geom_type() == GeometryBuffer::GT_Polygon && n > 0)
        --n; // the closing point repeats the first
    double sum = 0.0;
    for (size_t i = 0; i < n; ++i)
        sum += g.GetPoint(i).z;
    return Vec3d(c.x, c.y, n > 0 ? sum / double(n) : 0.0);
}

void ElevationGizmo::Initialize()
{
    if (!m_markup.geometry)
        return;
    GeometryBuffer& g = *m_markup.geometry;
    if (!g.Is3D())
        if (DrawToolBase* tool = dynamic_cast<DrawToolBase*>(gripTool()))
            m_sceneTransaction = int64_t(tool->GetSceneTransactionNumber());
    m_anchor = Anchor(g);
    // Initialize runs again when Escape reloads the markup. The anchor is worked out anew each
    // time, but the shapes are built only once, or they would be added twice.
    if (!m_initialized) {
        m_axis = std::make_shared<AxisGizmo>(canvas(), localCS(), 4, Vec3f(), Vec3f(), Vec3f(0, 0, 1), 0.75f,
                                             Vec<4, float>(0.0f, 0.0f, 1.0f, 1.0f));
        m_axisShape = addChildGizmoShape(m_axis.get());
        GeometryBuffer mesh;
        const auto type = g.geom_type();
        if ((type == GeometryBuffer::GT_Polygon || type == GeometryBuffer::GT_MultiPolygon) && g.Tessellate(mesh, 0.0)) {
            std::vector<Vec3f> points;
            for (int c = 0; c < mesh.cntr_count(); ++c) {
                if (mesh.cntr_size(c) < 3)
                    continue;
                const size_t start = mesh.cntr_start(c);
                // Flat at 0: the scene's matrix lifts the fill to the anchor.
                for (size_t i = 0; i < 3; ++i) {
                    const Vec3d p = mesh.GetPoint(start + i);
                    points.emplace_back(float(p.x), float(p.y), 0.0f);
                }
            }
            if (!points.empty()) {
                m_fillScene->addShape(SimpleShapes::CreateTriangles(points, Color(0, 0, 255, 102), 1), Mat4f());
                // Set only when there are triangles; setFillAlpha checks it before recolouring.
                m_trianglesIndex = 0;
            }
        }
        m_fillShape = addShape(m_fillScene, 0, std::string());
    }
    m_initialized = true;
}

bool ElevationGizmo::onGizmoUpdate(float mouseX, float mouseY, double time)
{
    if (IsDone() || !m_initialized)
        return true;
    DrawToolBase* tool = dynamic_cast<DrawToolBase*>(gripTool());
    if (m_axisShape != -1 && m_axis && tool) {
        if (tool->navigation().phi() >= double(0.1f))
            m_axis->Show();
        else
            m_axis->Hide();
    }
    // Without a generator the scale stays 0, which shrinks the arrow to nothing.
    float s = 0.0f;
    if (PlaygroundGenerator* gen = tool ? tool->Gen() : nullptr) {
        GeometryBuffer point;
        point.SetGeometryType(GeometryBuffer::GT_Point);
        point.MoveTo(m_anchor);
        s = gen->ComputeGizmoScreenScale(point);
    }
    m_screenScale = s;
    // Holds the arrow and fill slightly above the anchor, by a margin that follows the screen
    // scale: with anchor z 12 and scale 50 the lift is 12.5.
    const float lift = float(m_anchor.z) + 0.01f * s;
    if (m_axis)
        m_axis->setTransformation(Mat4f::translation(Vec3f(float(m_anchor.x), float(m_anchor.y), lift))
                                  * Mat4f::scaling(Vec3f(s, s, s)));
    if (m_fillShape >= 0) {
        // The fill needs only the lift, because its vertices already carry their x and y in the
        // local edit frame. The arrow is modelled at the origin and takes the full anchor
        // position.
        m_fillScene->setTransform(Mat4f::translation(Vec3f(0.0f, 0.0f, lift)));
        setShape(m_fillShape, m_fillScene);
    }
    return GripGizmo::onGizmoUpdate(mouseX, mouseY, time);
}

void ElevationGizmo::setFillAlpha(int alpha)
{
    // Mouse moves call this constantly, so an unchanged alpha returns before the shape is set
    // again.
    if (alpha == m_fillAlpha || m_fillShape < 0 || m_trianglesIndex < 0)
        return;
    m_fillAlpha = alpha;
    m_fillScene->setColor(Color(0, 0, 255, uint8_t(alpha)));
    setShape(m_fillShape, m_fillScene);
}

bool ElevationGizmo::OnMouseButtonDown(const MouseEvent& event)
{
    if (event.button == Qt::RightButton || !m_initialized)
        return false;
    ObjectInfo pick;
    if (!hitTest(Vec2f(float(int(event.x)), float(int(event.y))), -1, pick) || !IsGizmo(pick.getParentFeature())
        || !hit(pick))
        return false;
    SetSelected(true);
    GeometryBuffer& g = *m_markup.geometry;
    // A flat geometry is given the anchor's elevation at once, so that it has a z before the drag
    // starts. The box recorded next is the extent before the edit, which Commit hands to
    // UpdateMarkup.
    if (!g.Is3D())
        g.To3D(m_anchor.z);
    m_pressBox = g.GetBBox2d();
    NavToolBase* tool = gripTool();
    if (KvonView* view = tool ? tool->View() : nullptr) {
        m_savedCursor = view->cursor();
        view->setCursor(Qt::ClosedHandCursor);
    }
    m_mouseDown = QPoint(int(event.x), int(event.y));
    m_start = m_current = m_anchor;
    if (tool && canvas()) {
        const Vec3d screen = canvas()->world2Screen(tool->localEdit2World_D(m_anchor));
        // Remembers how far the anchor lies from the cursor on screen, so the arrow does not jump
        // when grabbed. With the anchor at (200, 150) and a press at (204, 120) the offset is (-4,
        // 30); a move to (204, 100) then reads the elevation at (200, 130).
        m_grabOffset = Vec2f(float(screen.x) - float(m_mouseDown.x()), float(screen.y) - float(m_mouseDown.y()));
    }
    m_dragging = true;
    UpdateToolBar();
    return true;
}

bool ElevationGizmo::OnMousePosition(const MouseEvent& event)
{
    ObjectInfo pick;
    const bool hovered = IsSelected()
                         || (hitTest(Vec2f(event.x, event.y), 2, pick) && IsGizmo(pick.getParentFeature())
                             && hit(pick));
    // The fill goes from 40 to 60 percent opacity while the arrow is hovered or selected. This
    // precedes the drag test so that hovering alone has an effect.
    setFillAlpha(hovered ? 153 : 102);
    const QPoint at(int(event.x), int(event.y));
    if (!IsSelected() || !m_dragging || !m_initialized || !m_editTool || !elevationGripMovedFar(at, m_mouseDown))
        return false;
    const float tx = m_grabOffset.x + event.x, ty = m_grabOffset.y + event.y;
    // x and y stay those of the press; only the elevation is read from the mouse, on the vertical
    // plane through the starting point.
    m_current = Vec3d(m_start.x, m_start.y,
                      m_editTool->ComputeVertexElevation(Vec3f(float(m_start.x), float(m_start.y), float(m_start.z)),
                                                         int(tx), int(ty), nullptr));
    m_anchor = m_current;
    m_markup.geometry->To3D(m_current.z);
    UpdateToolBar();
    return true;
}

bool ElevationGizmo::OnMouseButtonUp(const MouseEvent& event)
{
    if (!IsSelected() || !m_dragging)
        return false;
    if (KvonView* view = gripTool() ? gripTool()->View() : nullptr)
        view->setCursor(m_savedCursor);
    m_dragging = false;
    // A press and release without real movement stores nothing and leaves the arrow selected, so
    // the toolbar stays available.
    const bool moved = elevationGripMovedFar(QPoint(int(event.x), int(event.y)), m_mouseDown);
    if (moved)
        m_markup.geometry->RecomputeBBox();
    m_start = m_current;
    if (!moved)
        return false;
    Commit();
    return true;
}

void ElevationGizmo::Commit()
{
    if (!m_editTool)
        return;
    BBox<2, double> out;
    std::set<short> classes;
    m_editTool->UpdateMarkup(m_markup, m_feature, nullptr, m_pressBox, out, classes);
}

bool ElevationGizmo::KeyTest(int key)
{
    // Escape drops the dragged elevation by loading the markup again, and Initialize moves the
    // anchor back to match it.
    if (key == Qt::Key_Escape) {
        if (!IsSelected())
            return false;
        SetSelected(false);
        m_dragging = false;
        if (KvonView* view = gripTool() ? gripTool()->View() : nullptr)
            view->setCursor(Qt::ArrowCursor);
        if (m_editTool && m_editTool->InitializeMarkup(m_markup, m_feature))
            Initialize();
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (!IsSelected())
            return false;
        // Enter stores the geometry only if the base class accepts the key; otherwise it just ends
        // the selection.
        if (GripGizmo::KeyTest(key)) {
            Commit();
        } else {
            SetSelected(false);
            if (KvonView* view = gripTool() ? gripTool()->View() : nullptr)
                view->setCursor(Qt::ArrowCursor);
        }
        return true;
    }
    return false;
}

bool ElevationGizmo::SetupToolBar()
{
    MiniToolBar* bar = miniToolBar();
    if (!bar)
        return false;
    m_zEdit = new MiniToolBarEdit(QStringLiteral("VertexZ"), UnitType(2), true, false);
    bar->addLabel(QCoreApplication::translate("kvon::ElevationGizmo", "Elevation:"));
    bar->addEdit(m_zEdit);
    return true;
}

// Keeps the whole converted point, not only its z, because UpdateValues needs the same x and y to
// convert a typed elevation back. Without a user system or a successful conversion, the local
// values are shown.
void ElevationGizmo::UpdateToolBarImpl()
{
    CRSHelper crs;
    const LocalCS* frame = gripTool() ? gripTool()->localEditCS() : nullptr;
    if (!crs.UserCRS() || !crs.TransformLocal2User(frame, m_anchor, m_user, true))
        m_user = m_anchor;
    if (m_zEdit)
        m_zEdit->setValue(m_user.z);
}

// Puts the typed elevation into the markup geometry only; storing it is left to Commit.
bool ElevationGizmo::UpdateValues()
{
    if (!m_zEdit || !m_markup.geometry)
        return false;
    const double typed = m_zEdit->getValue();
    if (std::isnan(typed))
        return false; // no number: nothing to apply
    const Vec3d user(m_user.x, m_user.y, typed);
    Vec3d v = user;
    CRSHelper crs;
    const LocalCS* frame = gripTool() ? gripTool()->localEditCS() : nullptr;
    if (!crs.UserCRS() || !crs.TransformUser2Local(frame, user, v, true))
        v = user;
    m_markup.geometry->To3D(v.z);
    return true;
}

void ElevationGizmo::UpdateToolBarPos()
{
    NavToolBase* tool = gripTool();
    if (tool && miniToolBar())
        placeToolBarAt(tool->localEdit2World_D(m_anchor));
}

Dom ElevationGizmo::GetDom(const GDCallback& callback, const std::string& name, bool) const
{
    // Typed as the driver asks ("ElevationGizmo"), so scripts can find it.
    Dom dom = Gizmo3D::GetDom(callback, name, false);
    if (!m_axis)
        return dom;
    // The arrow is placed by its transformation, not its position: its
    // element sits half way up the arrow, where a click takes it.
    const Vec3f middle(float(m_anchor.x), float(m_anchor.y), float(m_anchor.z) + 0.385f * m_screenScale);
    const GDCallback atArrow = [middle, callback](const Vec3f&, const std::string& name, const std::string& type,
                                                  const ObjectInfo* object) {
        return callback ? callback(middle, name, type, object) : Dom();
    };
    AppendGizmoDomChild(dom, m_axis->GetDom(atArrow, "Z", true));
    return dom;
}

} // namespace kvon
