/*
 * Rebuilds the dimension's shapes from its stored line and keeps an in-place editor beside them.
 * update() stores the line and value, updateScene() drops the old shapes and draws the line and
 * its end symbols, and the editor follows if that worked. onGizmoUpdate() repeats the rebuild so
 * that the arrows match the current camera scale. A typed value travels from KeyTest() through the
 * valueEntered signal to onDimensionUpdate() and on to the owner's function. Derived classes
 * choose the end symbols and the editor's screen point.
 */
#include "DimensionGizmo.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonMainWindow.h>
#include <Framework/KvonView.h>
#include <Framework/Tools/DrawTools/DisplayLengthEdit.h>
#include <Framework/Tools/DrawTools/GizmoScreenScale.h>

#include <Oriv_Platform/Geo/LocalCS.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_UiComponents/MiniToolBar.h>
#include <Oriv_UiComponents/MiniToolBarEdit.h>
#include <Oriv_VisAPI/SceneGraph.h>
#include <Oriv_VisAPI/SimpleShapes.h>
#include <Oriv_Visualization/ICanvas.h>

#include <QCoreApplication>

#include <cmath>

namespace kvon {

namespace {

// Markups float this far above what they mark.
constexpr double dimensionHeightOffset = 0.5;

} // namespace

// The in-place editor of a dimension gizmo.
class DimensionEditor {
public:
    DimensionEditor(DimensionType type, std::string name) : m_name(std::move(name)), m_type(type) {}
    ~DimensionEditor() { delete bar; }

    bool setup()
    {
        // A bar that already exists is kept, so a repeated call adds no second label or edit.
        if (bar)
            return true;
        KvonApplication* app = KvonApplication::Instance();
        KvonView* view = app ? app->ActiveDocumentView() : nullptr;
        if (!view) {
            KVON_LOG(Log::Error, "UpdateToolBar is failed");
            // Bar and edit both stay null here, a state that the gizmo tests for before using
            // them.
            return false;
        }
        bar = new MiniToolBar(app->MainWindow(), view, QString::fromStdString(m_name));
        if (edit)
            return true;
        QString caption;
        if (m_type == DimensionDiameter)
            caption = QString::fromLatin1("\xD8:");
        else if (m_type == DimensionRadius)
            caption = QCoreApplication::translate("DimensionEditor", "R:");
        bar->addLabel(caption);
        // The three enumerators run from 1 to 3 without a gap, so the range test takes them all; a
        // value outside it gets a dimensionless edit instead of a length.
        const bool measured = m_type >= DimensionLength && m_type <= DimensionRadius;
        edit = measured ? NewDisplayLengthEdit(QStringLiteral("Value"), UT_Length, true)
                        : new MiniToolBarEdit(QStringLiteral("Value"), UT_Dimensionless, true, false);
        edit->setPrecision(2);
        bar->addEdit(edit);
        bar->init(app->UserSettings());
        return true;
    }

    MiniToolBar* bar = nullptr;
    MiniToolBarEdit* edit = nullptr; // owned by the bar

private:
    std::string m_name;
    DimensionType m_type;
};

DimensionGizmo::DimensionGizmo(ICanvas* canvas, const LocalCS* cs, DimensionType type, const std::string& name)
    : Gizmo3D(canvas, cs, Vec3f(), true, 0)
    , m_geometry(8, GeometryBuffer::Dimensionality(1), false)
    , m_name(name)
    , m_type(type)
{
    setAutoHighlightEnabled(false);
}

DimensionGizmo::~DimensionGizmo()
{
    clearShapes();
    m_shapeIds.clear();
    m_editor.reset();
    // The view was handed a plain pointer to this gizmo, so it has to let go before the memory
    // does; the view must therefore still exist when an owned gizmo is destroyed.
    if (m_owner)
        m_owner->RemoveCanvasGizmo(this);
    signals::disconnect_all(m_connections, true);
}

MiniToolBar* DimensionGizmo::editorBar() const
{
    return m_editor ? m_editor->bar : nullptr;
}

MiniToolBarEdit* DimensionGizmo::editorEdit() const
{
    return m_editor ? m_editor->edit : nullptr;
}

void DimensionGizmo::setOwner(KvonView* view)
{
    m_owner = view;
    if (view)
        view->AddCanvasGizmo(this);
}

void DimensionGizmo::setFuncToUpdateFeature(std::function<bool(double)> function)
{
    m_updateFeature = std::move(function);
}

bool DimensionGizmo::update(GeometryBuffer&& geometry, double value)
{
    // Line and value are replaced before the scene is tried, so they hold the new data even when
    // false is returned.
    m_geometry = std::move(geometry);
    m_value = value;
    if (!updateScene())
        return false;
    updateEditor();
    return true;
}

void DimensionGizmo::Show()
{
    for (int id : m_shapeIds)
        setShapeVisible(id, true);
    if (MiniToolBar* bar = editorBar())
        bar->show();
    Gizmo3D::Show();
}

void DimensionGizmo::Hide()
{
    for (int id : m_shapeIds)
        setShapeVisible(id, false);
    if (MiniToolBar* bar = editorBar())
        bar->hide();
    Gizmo3D::Hide();
}

bool DimensionGizmo::KeyTest(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Without an editor (none built yet, or no active view for it)
        // there is nothing typed to hand on.
        if (MiniToolBarEdit* edit = editorEdit(); edit && edit->isModified())
            valueEntered.emit(true);
    } else if (key == Qt::Key_Escape) {
        Hide();
    }
    return false;
}

bool DimensionGizmo::onGizmoUpdate(float, float, double)
{
    // The arrows have the camera scale built into their matrices, hence the whole scene is made
    // anew here; the edit's value is left untouched.
    if (updateScene())
        updateEditorPosition();
    return true;
}

bool DimensionGizmo::createEndPtSymbol(const GeometryBuffer& outline)
{
    return outline.point_count() >= 2;
}

GeometryBuffer DimensionGizmo::customizeDimensionOutline()
{
    return m_geometry;
}

void DimensionGizmo::destroyNodes()
{
    clearShapes();
    m_shapeIds.clear();
}

bool DimensionGizmo::updateScene()
{
    // The old shapes go first, so a line with fewer than two points leaves nothing drawn instead
    // of a stale dimension.
    destroyNodes();
    const GeometryBuffer outline = customizeDimensionOutline();
    if (outline.point_count() > 1 && updateOutline(outline))
        return createEndPtSymbol(outline);
    return false;
}

bool DimensionGizmo::updateOutline(const GeometryBuffer& outline)
{
    // Works on a raised copy because m_geometry must keep its real heights; a point at z 12 is
    // drawn at 12.5, the same lift that the arrows and crosses get.
    GeometryBuffer raised = outline;
    for (size_t i = 0; i < raised.point_count(); ++i) {
        Vec3d p = raised.GetPoint(i);
        p.z += dimensionHeightOffset;
        raised.SetPoint(i, p);
    }
    auto graph = std::make_shared<SceneGraph>();
    graph->addShape(SimpleShapes::CreateOutlines(raised, Color(0, 0, 0, 255), 0.05f));
    m_shapeIds.push_back(addShape(graph, 0, std::string()));
    return true;
}

float DimensionGizmo::computeScreenScale()
{
    const ICanvas* view = canvas();
    if (!view)
        return 0.0f;
    const ViewPoint vp = viewPoint();
    Vec3d target = vp.target;
    if (localCS())
        target = localCS()->world2LocalPoint(target);
    // The one point back in the world, lifted onto the terrain when the
    // dimension is flat.
    Vec3d world = localToWorld(target);
    if (!m_geometry.Is3D()) {
        Vec3d lifted = world;
        if (view->findElevationECEF(lifted))
            world = lifted;
    }
    return GizmoScreenScale(*view, vp, {world});
}

void DimensionGizmo::addArrowAtPoint(const Vec3d& point, const Vec3d& direction)
{
    const float s = computeScreenScale();
    auto graph = std::make_shared<SceneGraph>();
    // The cone is built at the origin, reaching 0.4 along the direction, so that scaling resizes
    // it about the end point before translation carries it there.
    graph->addShape(SimpleShapes::CreateCone(Vec3f(direction * 0.4), Vec3f(), 0.15f, Color(0, 0, 0, 255), 10));
    const int id = addShape(graph, 0, std::string());
    m_shapeIds.push_back(id);
    if (id != -1)
        setShapeMatrix(id, Mat4f::translation(Vec3f(Vec3d(point.x, point.y, point.z + dimensionHeightOffset)))
                               * Mat4f::scaling(Vec3f(s, s, s)));
}

void DimensionGizmo::addCrossAtPoint(const Vec3d& point)
{
    const double z = point.z + dimensionHeightOffset;
    GeometryBuffer cross;
    cross.SetGeometryType(GeometryBuffer::GT_LineString);
    // Two separate strokes, each reaching 1 unit either side of the point; the second MoveTo keeps
    // them from being joined.
    cross.MoveTo(point.x - 1, point.y, z);
    cross.LineTo(point.x + 1, point.y, z);
    cross.MoveTo(point.x, point.y - 1, z);
    cross.LineTo(point.x, point.y + 1, z);
    auto graph = std::make_shared<SceneGraph>();
    graph->addShape(SimpleShapes::CreateOutlines(cross, Color(0, 0, 0, 255), 0.05f));
    m_shapeIds.push_back(addShape(graph, 0, std::string()));
}

bool DimensionGizmo::addArrowsAtBothEnds(const GeometryBuffer& outline)
{
    if (outline.point_count() < 2)
        return false;
    // From (0,0) to (10,0) the direction is (-1,0). The first arrow gets (1,0) and the last
    // (-1,0), so both cones extend from their end back into the line.
    const Vec3d d = endDirection(outline);
    addArrowAtPoint(outline.GetPoint(0), -d);
    addArrowAtPoint(outline.GetPoint(outline.point_count() - 1), d);
    return true;
}

Vec3d DimensionGizmo::endDirection(const GeometryBuffer& outline)
{
    const Vec3d p0 = outline.GetPoint(0), p1 = outline.GetPoint(outline.point_count() - 1);
    Vec3d d(p0.x - p1.x, p0.y - p1.y, 0.0);
    const double length = d.length();
    // A line with no horizontal length, such as a vertical one, returns the zero vector instead of
    // dividing by zero. From (3,4) to (0,0) the result is (0.6,0.8).
    return length > 0.0 ? d / length : d;
}

void DimensionGizmo::updateEditor()
{
    // Editor and signal connection are made together, once, so that one typed value calls
    // onDimensionUpdate() once.
    if (!m_editor) {
        m_editor = std::make_unique<DimensionEditor>(m_type, m_name);
        m_editor->setup();
        m_connections += valueEntered.connect([this] { onDimensionUpdate(); });
    }
    if (m_editor->edit)
        m_editor->edit->setMetres(m_value);
    updateEditorPosition();
}

void DimensionGizmo::updateEditorPosition()
{
    if (!m_editor || !m_editor->bar)
        return;
    const Vec3f p = calcEditorPosition();
    m_editor->bar->setScreenPos(int(p.x), int(p.y), false);
}

void DimensionGizmo::clearEditor()
{
    if (!m_editor)
        return;
    // Deleting the bar takes the edit with it, so both pointers are nulled; the editor's
    // destructor then deletes null, which does nothing.
    delete m_editor->bar;
    m_editor->bar = nullptr;
    m_editor->edit = nullptr;
}

void DimensionGizmo::onDimensionUpdate()
{
    if (!m_updateFeature) {
        KVON_LOG(Log::Error, "_funcToUpdateFeature isn't initialized!");
        return;
    }
    MiniToolBarEdit* edit = editorEdit();
    const double v = edit ? edit->metres() : 0.0;
    if (!m_updateFeature(v) && edit)
        edit->setValid(false, QCoreApplication::translate("DimensionEditor", "The value is out of range."));
    m_value = v;
}

} // namespace kvon
