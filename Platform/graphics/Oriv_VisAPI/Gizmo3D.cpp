/*
 * Places a gizmo's shapes in the world and keeps the canvas's gizmo layer in step with them. A
 * change of geometry or placement goes through rebuild, which bakes a shape's graph into a mesh of
 * world triangles and passes it to publish. A change of visibility, pickability or depth mode only
 * publishes the finished mesh again, and selection or hover only sends colours. Hit tests run
 * against the same world meshes, children included. The edit preview is an ordinary shape that is
 * made on demand and moved by its shape matrix.
 */
#include "Gizmo3D.h"

#include "SceneGraph.h"
#include "SimpleShapes.h"

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Geo/LocalCS.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/GizmoLayer.h>
#include <Oriv_Visualization/GizmoManager.h>
#include <Oriv_Visualization/MeshBVH.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

namespace kvon {

namespace {

int64_t gizmo3DNextSelectionID()
{
    static std::atomic<int64_t> next{1};
    return next++;
}

} // namespace

Gizmo3D::Gizmo3D(ICanvas* canvas, const LocalCS* localCS, const Vec3f& position, bool, int renderMode)
    : m_canvas(canvas)
    , m_layer(canvas ? canvas->gizmoLayer() : nullptr)
    , m_localCS(localCS)
    , m_selectionID(gizmo3DNextSelectionID())
    , m_renderMode(renderMode)
{
    // The base setter only stores the position; the override would also start a rebuild, and there
    // are no shapes yet.
    Gizmo::SetPosition(position);
}

Gizmo3D::~Gizmo3D()
{
    // The edit ends first, while the shape map and the canvas pointer it uses still exist. After
    // that a single call takes whatever is left out of the layer.
    endEdit();
    dropFromLayer();
}

void Gizmo3D::holdSceneWhileDragged(bool dragged)
{
    if (!dragged) {
        m_sceneHold.reset();
        return;
    }
    // The hold lasts as long as the token is kept, so repeated calls during one drag keep the
    // first token. If the layer is gone no token is taken and holdsScene stays false.
    if (!m_sceneHold)
        if (const auto layer = m_layer.lock())
            m_sceneHold = layer->holdScene();
}

bool Gizmo3D::OnMouseButtonDown(const MouseEvent&) { return false; }
bool Gizmo3D::OnMouseButtonDoubleClick(const MouseEvent&) { return false; }
bool Gizmo3D::OnMousePosition(const MouseEvent&) { return false; }
bool Gizmo3D::OnMouseButtonUp(const MouseEvent&) { return false; }
bool Gizmo3D::OnMouseWheel(const MouseEvent&, int) { return false; }
bool Gizmo3D::OnKeyDown(int) { return false; }
bool Gizmo3D::OnKeyUp(int) { return false; }
bool Gizmo3D::OnNativeEvent(QEvent*) { return false; }
bool Gizmo3D::OnToolTipRequested(const MouseEvent&) { return false; }
bool Gizmo3D::KeyTest(int) { return false; }

void Gizmo3D::Show()
{
    if (m_shown)
        return;
    // The flag has to be set before the loop, because publish removes the shapes of a gizmo that
    // is not shown.
    m_shown = true;
    for (const auto& [id, entry] : m_shapes)
        publish(id, entry);
    // Hide took the gizmo's own colour out of the layer together with its shapes, so it is sent
    // again.
    publishColors(false);
    for (const auto& child : m_children)
        child.second->Show();
}

void Gizmo3D::Hide()
{
    if (!m_shown)
        return;
    m_shown = false;
    // The meshes stay in the shape entries, so a later Show publishes them without a rebuild.
    dropFromLayer();
    for (const auto& child : m_children)
        child.second->Hide();
}

void Gizmo3D::SetSize(float x, float y, float z)
{
    const Vec3f before = Size();
    Gizmo::SetSize(x, y, z);
    // A rebuild transforms every vertex of the gizmo, so setting the same size again is skipped.
    if (!(before == Size()))
        rebuildAll();
}

void Gizmo3D::SetPosition(const Vec3f& position)
{
    const Vec3f before = Position();
    Gizmo::SetPosition(position);
    if (!(before == position))
        rebuildAll();
}

// This setter, like those for the other axes and the z offset, rebuilds on every call, even when
// the value is unchanged.
void Gizmo3D::SetRotateZ(float radians)
{
    m_rotate.z = radians;
    rebuildAll();
}

void Gizmo3D::SetRotateX(float radians)
{
    m_rotate.x = radians;
    rebuildAll();
}

void Gizmo3D::SetRotateY(float radians)
{
    m_rotate.y = radians;
    rebuildAll();
}

void Gizmo3D::SetOffsetZ(float offset)
{
    m_offsetZ = offset;
    rebuildAll();
}

void Gizmo3D::OnGeomChanged()
{
    rebuildAll();
}

int Gizmo3D::addShape(std::shared_ptr<SceneGraph> graph, int type, const std::string& name)
{
    if (!graph)
        return -1;
    // Shapes and child gizmos draw their ids from this one counter. An id therefore names either a
    // shape or a child, and is not given out again after a removal.
    const int id = m_nextShape++;
    ShapeEntry& entry = m_shapes[id];
    entry.graph = std::move(graph);
    entry.type = type;
    entry.name = name;
    rebuild(id, entry);
    return id;
}

bool Gizmo3D::setShape(int id, std::shared_ptr<SceneGraph> graph)
{
    auto it = m_shapes.find(id);
    if (it == m_shapes.end() || !graph)
        return false;
    it->second.graph = std::move(graph);
    rebuild(id, it->second);
    return true;
}

bool Gizmo3D::setShapeMatrix(int id, const Mat4f& matrix)
{
    auto it = m_shapes.find(id);
    if (it == m_shapes.end())
        return false;
    // Comparing first spares a rebuild when a drag sends the same matrix again. The result is true
    // either way, since it only tells whether the shape exists.
    if (it->second.matrix != matrix) {
        it->second.matrix = matrix;
        rebuild(id, it->second);
    }
    return true;
}

Mat4f Gizmo3D::shapeMatrix(int id) const
{
    auto it = m_shapes.find(id);
    return it == m_shapes.end() ? Mat4f() : it->second.matrix;
}

// The pointer to member lets one routine serve both flags. Neither of them moves a vertex, so the
// existing mesh is published again rather than rebuilt.
bool Gizmo3D::setShapeFlag(int id, bool ShapeEntry::*flag, bool value)
{
    auto it = m_shapes.find(id);
    if (it == m_shapes.end())
        return false;
    if (it->second.*flag != value) {
        it->second.*flag = value;
        publish(id, it->second);
    }
    return true;
}

bool Gizmo3D::setShapeVisible(int id, bool visible)
{
    return setShapeFlag(id, &ShapeEntry::visible, visible);
}

bool Gizmo3D::shapeVisible(int id) const
{
    auto it = m_shapes.find(id);
    return it != m_shapes.end() && it->second.visible;
}

bool Gizmo3D::setShapePicked(int id, bool picked)
{
    return setShapeFlag(id, &ShapeEntry::picked, picked);
}

bool Gizmo3D::shapePicked(int id) const
{
    auto it = m_shapes.find(id);
    return it != m_shapes.end() && it->second.picked;
}

bool Gizmo3D::setShapeSelected(int id, bool selected)
{
    auto it = m_shapes.find(id);
    if (it == m_shapes.end())
        return false;
    it->second.selected = selected;
    const std::shared_ptr<GizmoLayer> layer = m_layer.lock();
    // Only a colour is sent, not the mesh. For a shape that is not drawn now the flag is merely
    // stored, and publish sends the colour once the shape appears.
    if (layer && m_shown && it->second.visible && it->second.tree)
        layer->setColor(m_selectionID, id, selected ? m_selectionColor : Color());
    return true;
}

bool Gizmo3D::shapeSelected(int id) const
{
    auto it = m_shapes.find(id);
    return it != m_shapes.end() && it->second.selected;
}

bool Gizmo3D::removeShape(int id)
{
    // A child is only forgotten: it is neither hidden nor deleted here, and stays with its owner.
    if (m_children.erase(id) > 0)
        return true;
    auto it = m_shapes.find(id);
    if (it == m_shapes.end())
        return false;
    m_shapes.erase(it);
    if (const std::shared_ptr<GizmoLayer> layer = m_layer.lock())
        layer->removeShape(m_selectionID, id);
    return true;
}

void Gizmo3D::clearShapes()
{
    m_shapes.clear();
    m_children.clear();
    dropFromLayer();
    // The colour of the gizmo as a whole went out with its shapes. Sending it again keeps a
    // selected or hovered gizmo coloured when new shapes are added.
    publishColors(false);
}

void Gizmo3D::dropFromLayer() const
{
    // Thousands of handles that never drew leave the layer as it is.
    if (!m_inLayer)
        return;
    m_inLayer = false;
    if (const std::shared_ptr<GizmoLayer> layer = m_layer.lock())
        layer->removeGizmo(m_selectionID);
}

std::vector<int> Gizmo3D::getShapes() const
{
    std::vector<int> ids;
    for (const auto& shape : m_shapes)
        ids.push_back(shape.first);
    return ids;
}

bool Gizmo3D::shapeValid(int id) const
{
    return m_shapes.count(id) > 0;
}

std::shared_ptr<SceneGraph> Gizmo3D::shapeGraph(int id) const
{
    auto it = m_shapes.find(id);
    return it == m_shapes.end() ? nullptr : it->second.graph;
}

Vec3f Gizmo3D::shapeHotSpot(int id) const
{
    auto it = m_shapes.find(id);
    if (it == m_shapes.end() || !it->second.tree)
        return Position();
    // The mesh is in world coordinates, so the centre is that of the world box, brought back to
    // the local system. An unknown id or an empty shape answers the gizmo's position instead.
    return Vec3f(worldToLocal(it->second.tree->bounds().center()));
}

ObjectInfo Gizmo3D::shapeSelectionID(int id) const
{
    return ObjectInfo(GizmoClassID, m_selectionID, id);
}

// Best is both limit and result: each hit lowers it, and it is handed on to the children. If a
// shape is hit at 12 and a child then at 9, the child is named; a hit at 15 after that changes
// nothing.
bool Gizmo3D::nearestHit(const Ray& ray, double& best, ObjectInfo& object) const
{
    if (!m_shown)
        return false;
    bool found = false;
    for (const auto& [id, entry] : m_shapes) {
        MeshHit hit;
        if (entry.visible && entry.picked && entry.tree && entry.tree->intersect(ray, best, hit)) {
            best = hit.distance;
            object = entry.tree->mesh().triangleObject(hit.triangle);
            found = true;
        }
    }
    for (const auto& child : m_children)
        found = child.second->nearestHit(ray, best, object) || found;
    return found;
}

bool Gizmo3D::hitTest(const Vec2f& screen, int filter, ObjectInfo& object)
{
    bool found = false;
    if (m_canvas) {
        // Floor rather than a plain cast: -0.5 must become pixel -1, outside the view, and not
        // pixel 0.
        const Ray ray = m_canvas->screen2WorldRay(int(std::floor(screen.x)), int(std::floor(screen.y)));
        double best = std::numeric_limits<double>::max();
        found = ray.isValid() && nearestHit(ray, best, object);
    }
    // Only a hover test may change the mouse-over state, and colours are sent only when it flips,
    // not at every mouse move.
    if (filter == 2 && found != m_mouseOver) {
        m_mouseOver = found;
        publishColors(false);
    }
    return found;
}

int Gizmo3D::addChildGizmoShape(Gizmo3D* child)
{
    if (!child || child == this)
        return -1;
    // Adding the same child twice answers its first id, so it is not picked or shown twice.
    const int existing = getChildGizmoShape(child);
    if (existing >= 0)
        return existing;
    const int id = m_nextShape++;
    m_children[id] = child;
    // The depth mode is set before the child is shown, so that its shapes enter the layer in the
    // right mode. After that the child takes over this gizmo's visibility, whatever its own was.
    child->setDrawnInSceneDepth(m_inSceneDepth);
    if (m_shown)
        child->Show();
    else
        child->Hide();
    return id;
}

void Gizmo3D::setDrawnInSceneDepth(bool inSceneDepth)
{
    if (inSceneDepth == m_inSceneDepth)
        return;
    m_inSceneDepth = inSceneDepth;
    // The depth mode travels with each published shape, so the layer learns of the change only
    // when the shapes are published again.
    for (const auto& [id, entry] : m_shapes)
        publish(id, entry);
    for (const auto& child : m_children)
        child.second->setDrawnInSceneDepth(inSceneDepth);
}

int Gizmo3D::getChildGizmoShape(const Gizmo3D* child) const
{
    for (const auto& [id, gizmo] : m_children)
        if (gizmo == child)
            return id;
    return -1;
}

bool Gizmo3D::beginEdit(const std::vector<ObjectInfo>& features, BBox<3, float>* box)
{
    // An edit still running is closed first, which also removes its preview shape.
    endEdit();
    m_editMatrix = Mat4f::identity();
    if (!m_canvas)
        return false;
    // The edit counts as running whatever the canvas answers below, so that endEdit later reaches
    // the canvas in either case. Without a canvas no edit starts.
    m_editing = true;
    m_editFeatures = features;
    return m_canvas->beginEdit(features, m_localCS, box);
}

void Gizmo3D::setEditShapeMatrix(const Mat4f& matrix)
{
    if (!m_editing)
        return;
    m_editMatrix = matrix;
    if (m_editShape >= 0 && !shapeValid(m_editShape))
        m_editShape = -1; // a rebuild of the gizmo's shapes took it
    // The copy is made once, at the first matrix, and then only moved. If the canvas returns no
    // corners, the next call asks again.
    if (m_editShape < 0 && m_canvas) {
        const std::vector<Vec3f> corners = m_canvas->getEditScene(m_editFeatures, m_localCS);
        if (!corners.empty()) {
            auto graph = std::make_shared<SceneGraph>();
            graph->addShape(SimpleShapes::CreateTriangles(corners, Color(200, 220, 255, 140), 0));
            m_editShape = addShape(graph, 0, std::string());
        }
    }
    // The copy's corners are in the local system; the gizmo's own placement
    // is taken out again.
    if (m_editShape >= 0)
        setShapeMatrix(m_editShape, Mat4f(gizmoMatrix().inverted()) * matrix);
}

void Gizmo3D::endEdit()
{
    // Without a running edit this does nothing, which lets beginEdit and the destructor call it
    // unconditionally.
    if (!m_editing)
        return;
    m_editing = false;
    m_editMatrix = Mat4f::identity();
    m_editFeatures.clear();
    if (m_editShape >= 0)
        removeShape(m_editShape);
    m_editShape = -1;
    if (m_canvas)
        m_canvas->endEdit();
}

Dom Gizmo3D::GetDom(const GDCallback& callback, const std::string& name, bool) const
{
    // The given name goes into the callback's type argument, while its name argument stays empty.
    return callback ? callback(Position(), std::string(), name, nullptr) : Dom();
}

Gizmo3D::GDCallback Gizmo3D::MakeGDCallback(const Gizmo3D* gizmo, GDCallback callback)
{
    // The position is copied now. Later moves of the gizmo do not reach the returned callback, and
    // the callback does not need the gizmo to stay alive.
    const Vec3f offset = gizmo ? gizmo->Position() : Vec3f();
    return [offset, callback = std::move(callback)](const Vec3f& local, const std::string& name,
                                                    const std::string& type, const ObjectInfo* object) {
        return callback ? callback(local + offset, name, type, object) : Dom();
    };
}

Vec3d Gizmo3D::local2Screen(const Vec3f& local) const
{
    if (!m_canvas)
        return Vec3d(0.0, 0.0, -1.0);
    return m_canvas->world2Screen(localToWorld(Vec3d(local)));
}

bool Gizmo3D::findElevationLocal(Vec3f& local) const
{
    if (!m_canvas)
        return false;
    // The search works on a copy in world coordinates, so the caller's point stays untouched when
    // no elevation is found.
    Vec3d world = localToWorld(Vec3d(local));
    if (!m_canvas->findElevationECEF(world))
        return false;
    local = Vec3f(worldToLocal(world));
    return true;
}

ViewPoint Gizmo3D::viewPoint() const
{
    if (const auto* context = dynamic_cast<const BrivoGraphicsContext*>(m_canvas))
        return context->viewPoint();
    return ViewPoint();
}

Vec3d Gizmo3D::localToWorld(const Vec3d& local) const
{
    return m_localCS ? m_localCS->local2WorldPoint(local) : local;
}

Vec3d Gizmo3D::worldToLocal(const Vec3d& world) const
{
    return m_localCS ? m_localCS->world2LocalPoint(world) : world;
}

Mat4d Gizmo3D::gizmoMatrix() const
{
    const Vec3f size = Size();
    // A size of 0 counts as 1: a zero scale would flatten the shape and leave the matrix without
    // the inverse that the edit preview needs. Factors apply from right to left, scaling first.
    // Unrotated, with size (2,1,1), position (10,0,0) and a z offset of 3, the point (1,0,0) lands
    // at (12,0,3).
    const Vec3d scale(size.x != 0.0f ? size.x : 1.0, size.y != 0.0f ? size.y : 1.0, size.z != 0.0f ? size.z : 1.0);
    const Vec3f p = Position();
    return Mat4d::translation(Vec3d(p.x, p.y, double(p.z) + m_offsetZ)) * Mat4d::rotation(Vec3d(0, 0, 1), m_rotate.z)
           * Mat4d::rotation(Vec3d(0, 1, 0), m_rotate.y) * Mat4d::rotation(Vec3d(1, 0, 0), m_rotate.x)
           * Mat4d::scaling(scale);
}

void Gizmo3D::rebuild(int id, ShapeEntry& entry)
{
    // Dropping the old mesh first means that a shape whose graph is null or empty ends up without
    // one, and the publish at the end then takes it out of the layer.
    entry.tree.reset();
    if (entry.graph && !entry.graph->nodes().empty()) {
        auto mesh = std::make_shared<SceneMesh>();
        // The local frame is a rotation and a shift: one matrix takes a
        // shape's points to the world at once.
        Mat4d toWorld;
        if (m_localCS) {
            const Vec3d o = m_localCS->local2WorldPoint(Vec3d(0, 0, 0));
            const Vec3d axes[3] = {m_localCS->local2WorldVec(Vec3d(1, 0, 0)), m_localCS->local2WorldVec(Vec3d(0, 1, 0)),
                                   m_localCS->local2WorldVec(Vec3d(0, 0, 1))};
            // Each column is the world image of a local unit axis, turned but not shifted. The
            // last column is the world position of the local origin.
            for (int c = 0; c < 3; ++c)
                for (int r = 0; r < 3; ++r)
                    toWorld(r, c) = axes[c][r];
            for (int r = 0; r < 3; ++r)
                toWorld(r, 3) = o[r];
        }
        // The product is formed in double, because single precision is enough for local
        // coordinates but not for world ones.
        const Mat4d placed = toWorld * gizmoMatrix() * Mat4d(entry.matrix) * Mat4d(entry.graph->transform());
        const ObjectInfo object = shapeSelectionID(id);
        // A first pass adds up the sizes, so that the mesh arrays and the scratch buffer below are
        // allocated once instead of growing node by node.
        size_t vertices = 0, corners = 0, largest = 0;
        for (const SceneGraph::Node& node : entry.graph->nodes()) {
            vertices += node.shape->positions.size();
            corners += node.shape->indices.size();
            largest = std::max(largest, node.shape->positions.size());
            // A colour partly see-through asks for it; alpha 0 has always drawn opaque.
            if (node.shape->color.a > 0 && node.shape->color.a < 255)
                mesh->translucent = true;
        }
        mesh->positions.reserve(vertices);
        mesh->colors.reserve(vertices);
        mesh->indices.reserve(corners);
        mesh->triangleObjects.reserve(corners / 3);
        mesh->objects.reserve(entry.graph->nodes().size());
        std::vector<Vec3d> world;
        world.reserve(largest);
        for (const SceneGraph::Node& node : entry.graph->nodes()) {
            const Mat4d m = placed * Mat4d(node.matrix);
            world.clear();
            for (const Vec3f& p : node.shape->positions)
                world.push_back(m.transformPoint(Vec3d(p)));
            if (!world.empty() && node.shape->triangleCount() > 0)
                mesh->addFeature(node.pick == ObjectInfo() ? object : node.pick, world, node.shape->indices,
                                 node.shape->color);
        }
        // addFeature keeps the mesh valid (it drops a triangle naming a
        // missing corner): no second pass over every index.
        if (mesh->triangleCount() > 0)
            // Remade at every move of a drag, picked far less often.
            entry.tree = std::make_shared<const MeshBVH>(std::move(mesh), MeshBVH::Build::AtFirstPick);
    }
    publish(id, entry);
}

void Gizmo3D::publish(int id, const ShapeEntry& entry) const
{
    const std::shared_ptr<GizmoLayer> layer = m_layer.lock();
    if (!layer)
        return;
    // This is the one gate to the layer for shapes: the gizmo is shown, the shape is visible and
    // it has triangles. If one of these fails, the shape is removed, so callers need not know what
    // the layer held before.
    if (m_shown && entry.visible && entry.tree) {
        layer->setShape(m_selectionID, id, entry.tree, m_inSceneDepth, entry.picked);
        layer->setColor(m_selectionID, id, entry.selected ? m_selectionColor : Color());
        m_inLayer = true;
        // Counts every hand-over, including one caused by a changed flag with the mesh left as it
        // was.
        ++m_publishedMeshes;
    } else {
        layer->removeShape(m_selectionID, id);
    }
}

void Gizmo3D::rebuildAll()
{
    // Only the gizmo's own shapes are rebuilt. Children are placed by their own matrices and do
    // not follow this gizmo's position, rotation or size.
    for (auto& [id, entry] : m_shapes)
        rebuild(id, entry);
}

void Gizmo3D::SetSelected(bool selected)
{
    m_selected = selected;
    publishColors(false);
}

void Gizmo3D::setSelectionColor(const Color& color)
{
    if (color == m_selectionColor)
        return;
    m_selectionColor = color;
    // Shapes selected one by one carry this colour too, so their entries are sent again along with
    // the gizmo's own.
    publishColors(true);
}

void Gizmo3D::setHighlighting(const Color& color)
{
    m_highlightColor = color;
    // The hover colour applies only to the gizmo as a whole, so the shapes' own colours need no
    // update.
    publishColors(false);
}

void Gizmo3D::publishColors(bool shapes) const
{
    const std::shared_ptr<GizmoLayer> layer = m_layer.lock();
    // A hidden gizmo sends nothing here; Show calls this again with the state of that moment.
    if (!layer || !m_shown)
        return;
    Color whole;
    // Selection wins over hover. With neither, the default colour is sent, which clears a tint set
    // earlier.
    if (m_selected)
        whole = m_selectionColor;
    else if (m_mouseOver)
        whole = m_highlightColor;
    // Part -1 stands for the whole gizmo; shape ids start at 0 and cannot collide with it.
    layer->setColor(m_selectionID, -1, whole);
    // A colour kept by the layer must be taken back with the gizmo.
    if (!(whole == Color()))
        m_inLayer = true;
    if (shapes)
        for (const auto& [id, entry] : m_shapes)
            if (entry.visible && entry.tree)
                layer->setColor(m_selectionID, id, entry.selected ? m_selectionColor : Color());
}

} // namespace kvon
