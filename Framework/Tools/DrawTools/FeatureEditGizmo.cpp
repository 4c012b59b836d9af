/*
 * Lets the user edit the vertices of one feature through handles, an outline and labels. The
 * handles, the outline and the label provider work from m_editGeometry, which is also the markup's
 * geometry, so whoever swaps that buffer must point them at the new one. A press on a handle opens
 * a change with StartFeatureUpdate, moves place the handles and the outline again, and the release
 * or Return ends it in EndFeatureUpdate, which hands the markup to the tool; Escape loads it
 * again. A separate path converts roads to component roads and reports classes and region to its
 * caller.
 */
#include "FeatureEditGizmo.h"

#include <Framework/FeaturePropertySystem/FeaturePropertyUiHandlerMgr.h>
#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonPrompt.h>
#include <Framework/KvonView.h>
#include <Framework/ProgressDialogEx.h>
#include <Framework/Tools/DrawTools/DesignGeometry/OrivRoadToComponentRoadConverter.h>
#include <Framework/Tools/DrawTools/EditTool.h>
#include <Framework/Tools/DrawTools/GizmoScreenScale.h>
#include <Framework/Tools/DrawTools/PlaygroundGenerator.h>
#include <Framework/Tools/DrawTools/PolylineGizmo.h>
#include <Framework/Tools/DrawTools/SlopeVertexHandleGizmo.h>
#include <Framework/Tools/DrawTools/VertexHandleGizmo.h>

#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_Data/Building.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/DesignGeomElementID.h>
#include <Oriv_DesignGeometryCore/ElemIdDom.h>
#include <Oriv_DesignGeometryCore/FeaturePropertyConfigurator.h>
#include <Oriv_DesignGeometryCore/GeometryBufferFeaturePropertyProvider.h>
#include <Oriv_Data/Road.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_FeatureUpdater/UpdateManager.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/ObjectInfo.h>
#include <Oriv_TransportationModel/TransportationModelUtilities.h>
#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Platform/Services/Progress.h>
#include <Oriv_VisAPI/SceneGraph.h>
#include <Oriv_VisAPI/Shape.h>
#include <Oriv_Navigation/Navigation.h>
#include <Oriv_Visualization/ICanvas.h>

#include <QCoreApplication>
#include <QCursor>

#include <algorithm>
#include <cmath>
#include <set>
#include <typeinfo>

namespace kvon {

namespace {

// For these types the last point of each ring is a copy of its first; the callers use this to
// leave the copy out or to keep it in step.
bool featureEditGizmoClosed(const GeometryBuffer& geometry)
{
    return geometry.geom_type() == GeometryBuffer::GT_Polygon
        || geometry.geom_type() == GeometryBuffer::GT_MultiPolygon;
}

// Every field: whatever of the style the outline is drawn from.
bool featureEditGizmoSameStyle(const MarkupStyle& a, const MarkupStyle& b)
{
    // UpdatePolylineGizmo skips the rebuild of a taken-over outline when this returns true, so a
    // field missing here would leave the outline with its old look.
    return a.baseAssetType == b.baseAssetType && a.strokeFile == b.strokeFile && a.fillFile == b.fillFile
        && a.scaleX == b.scaleX && a.scaleY == b.scaleY && a.fillScale == b.fillScale && a.smoothParam == b.smoothParam
        && a.smoothType == b.smoothType && a.color == b.color && a.heightOffset == b.heightOffset
        && a.drawControlPolyline == b.drawControlPolyline && a.allowEdit3d == b.allowEdit3d
        && a.auxiliaryFlag == b.auxiliaryFlag && a.instanceSpacing == b.instanceSpacing
        && a.spacingVariance == b.spacingVariance && a.scaleVariance == b.scaleVariance
        && a.randomRotZ == b.randomRotZ;
}

} // namespace

// Sets up handles and outline only; unlike Initialize it neither asks the tool for the markup nor
// makes the label manager.
void FeatureEditGizmo::Initializer::run(FeatureEditGizmo* gizmo)
{
    if (gizmo)
        gizmo->InitializeNodes();
}

FeatureEditGizmo::FeatureEditGizmo(EditTool* tool, const LocalCS* localCS, const ObjectInfo& object)
    : EditGizmoGeometryBufferBase(tool, localCS)
    , m_tool(tool)
    , m_objectInfo(object)
{
    // Negative coordinates stand for no press on the feature; OnMouseButtonDown sets the same
    // values when a press misses it.
    m_pressEvent.x = m_pressEvent.y = -1.0f;
    // On the ground under a feature: its walls and roof hide the far ones,
    // as they hide the selection's box, rather than the handles covering
    // the feature they edit.
    setDrawnInSceneDepth(true);
    Initialize();
}

FeatureEditGizmo::FeatureEditGizmo(
    std::shared_ptr<Initializer> initializer, EditTool* tool, const LocalCS* localCS, const ObjectInfo& object)
    : EditGizmoGeometryBufferBase(tool, localCS)
    , m_tool(tool)
    , m_objectInfo(object)
{
    m_pressEvent.x = m_pressEvent.y = -1.0f;
    setDrawnInSceneDepth(true);
    // Without an initializer the gizmo starts with no handles and no outline.
    if (initializer)
        initializer->run(this);
}

FeatureEditGizmo::~FeatureEditGizmo()
{
    // The handles were given a raw pointer to m_editGeometry, so they are let go here, while the
    // members still exist. The active handle is a second owner besides the list and is deselected
    // first.
    ClearPolylineGizmo();
    m_propertyUiManager.reset();
    releaseActiveHandle();
    m_vertexHandles.clear();
}

DrawToolBase* FeatureEditGizmo::tool() const
{
    return m_tool;
}

// Also runs on Escape to throw away an unfinished drag. Returns false, with nothing rebuilt, when
// there is no tool or it cannot supply the markup.
bool FeatureEditGizmo::Initialize()
{
    if (!m_tool || !m_tool->InitializeMarkup(m_markupInfo, m_objectInfo))
        return false;
    // Shares the buffer with m_markupInfo instead of copying it: what a handle changes is what
    // EndFeatureUpdate later passes on.
    m_editGeometry = m_markupInfo.geometry;
    InitializeNodes();
    InitializeFeaturePropUiMgr();
    return true;
}

void FeatureEditGizmo::InitializeFeaturePropUiMgr()
{
    if (!m_editGeometry || !m_tool)
        return;
    auto provider = std::make_shared<DesignGeometry::GeometryBufferFeaturePropertyProvider>(
        m_editGeometry, m_markupInfo.style.smoothType, m_markupInfo.style.smoothParam, m_tool->localEditCS());
    const QString resources =
        KvonApplication::Instance() ? KvonApplication::Instance()->GetResourceDataPath() : QString();
    auto configurator =
        std::make_shared<DesignGeometry::FeaturePropertyConfigurator>(resources.toStdWString(), getConfigFilename());
    // The old manager's labels go before the new one makes its own.
    m_propertyUiManager.reset();
    // Kept so that StartFeatureUpdate can give the provider the lifted buffer without making the
    // manager again.
    m_labelProvider = provider;
    m_propertyUiManager =
        std::make_unique<DesignGeometry::FeaturePropertyUiHandlerMgr>(m_tool, provider, configurator);
}

void FeatureEditGizmo::UpdateLabel(GeometryBuffer* geometry, int a)
{
    // An index of -1 means that there is no vertex to label.
    if (!m_tool || !m_tool->ShowLabels() || a == -1 || !geometry || geometry->point_count() < 2
        || !m_propertyUiManager)
        return;
    const bool closed = featureEditGizmoClosed(*geometry);
    int i = -1;
    int c = 0;
    int b = 0;
    // Finds the contour i that holds point a, with its first point c and last point b.
    for (int contour = 0; contour < geometry->cntr_count(); ++contour) {
        const int start = static_cast<int>(geometry->cntr_start(contour));
        const int end = start + static_cast<int>(geometry->cntr_size(contour)) - 1;
        if (a >= start && a <= end) {
            i = contour;
            c = start;
            b = end;
            break;
        }
    }
    const auto element = [](int kind, int index) {
        return DesignGeometry::GetElemIdDom(DesignGeom::DesignGeomElementID(kind, index));
    };
    // A contour of n points has n - 1 segments, so the segment leaving point a has index a - i,
    // one less for each earlier contour. With two rings of five stored points, the second holds
    // points 5 to 9: vertex 6 gives segment 5 after it and segment 4 before it.
    std::vector<Dom> elements;
    if (a != b)
        elements.push_back(element(0, a - i));
    else if (closed)
        elements.push_back(element(0, c - i));
    // At the first vertex of a closed ring the segment before is the ring's last one. For the
    // second ring above, vertex 5 gives 9 - 1 - 1 = 7.
    if (a != c) {
        elements.push_back(element(0, a - i - 1));
        elements.push_back(element(1, a - i - 1));
    } else if (closed) {
        elements.push_back(element(0, b - i - 1));
        elements.push_back(element(1, b - i - 1));
    }
    m_propertyUiManager->synchronize();
    m_propertyUiManager->synchronize(elements);
}

void FeatureEditGizmo::InitializeNodes()
{
    ClearPolylineGizmo();
    // The old handles are moved aside, not destroyed, so that they can serve again. When this
    // gizmo has none, those of the gizmo it replaces are tried.
    std::vector<std::shared_ptr<VertexHandleGizmo>> previous = std::move(m_vertexHandles);
    m_vertexHandles.clear();
    const bool ownHandles = !previous.empty();
    if (!ownHandles)
        previous = takeReplacedHandles();
    if (!m_editGeometry || !m_tool) {
        clearShapes();
        m_handleMeshes.clear();
        return;
    }
    KvonView* view = m_tool->View();
    const Database* db = view ? view->Db() : nullptr;
    const ClassID classID = db ? db->GetClassID(m_markupInfo.style.baseAssetType) : ClassID(-1);
    const ClassType type = db ? db->GetClassType(classID) : ClassType_Unknown;
    const bool closed = featureEditGizmoClosed(*m_editGeometry);
    const bool withCone = m_markupInfo.style.allowEdit3d;
    // Indices into the whole buffer, across contours. A square stored as five points gives 0 to 3.
    std::vector<int> vertices;
    for (int c = 0; c < m_editGeometry->cntr_count(); ++c) {
        const size_t start = m_editGeometry->cntr_start(c);
        size_t end = start + m_editGeometry->cntr_size(c);
        if (closed && end > start)
            --end; // the closing copy of the first vertex has no handle
        for (size_t i = start; i < end; ++i)
            vertices.push_back(int(i));
    }
    // As many vertices as before: the same handle objects, pointed at the
    // new geometry, rather than thousands made and destroyed again.
    bool reuse = type != ClassType_Pipeline && previous.size() == vertices.size();
    // One unsuitable handle rules out reuse for the whole set. The typeid test wants the exact
    // class, because a SlopeVertexHandleGizmo is a VertexHandleGizmo too.
    for (size_t k = 0; reuse && k < previous.size(); ++k) {
        const VertexHandleGizmo& h = *previous[k];
        reuse = typeid(h) == typeid(VertexHandleGizmo) && h.drawnByOwner() && h.gripTool() == m_tool
            && h.localCS() == m_tool->localEditCS() && h.classId() == int16_t(classID) && h.withCone() == withCone;
    }
    if (!reuse || !ownHandles) {
        // The meshes name the handles that were drawn: made anew for others.
        clearShapes();
        m_handleMeshes.clear();
    }
    // Handles that do not fit are dropped before the new ones are made, so the two sets do not
    // exist side by side, apart from one still held as the active handle.
    if (!reuse)
        previous.clear();
    m_vertexHandles.reserve(vertices.size());
    // A building's corners are seen at its roof: its handles stand there.
    double roof = 0.0;
    const bool onRoof = type == ClassType_Building && roofElevation(roof);
    for (size_t k = 0; k < vertices.size(); ++k) {
        const int i = vertices[k];
        std::shared_ptr<VertexHandleGizmo> handle;
        if (reuse) {
            handle = std::move(previous[k]);
            // A reused handle may still refer to an earlier buffer or vertex, so it gets both
            // again.
            handle->Reattach(m_editGeometry.get(), i);
        } else if (type == ClassType_Pipeline) {
            handle = std::make_shared<SlopeVertexHandleGizmo>(m_tool, m_tool->localEditCS(), int16_t(classID),
                m_objectInfo.featureID(), m_editGeometry.get(), withCone, i, true);
        } else {
            handle = std::make_shared<VertexHandleGizmo>(
                m_tool, m_tool->localEditCS(), int16_t(classID), m_editGeometry.get(), withCone, i, nullptr, true);
        }
        if (onRoof)
            handle->setStandingElevation(roof);
        // Counts reused handles as well; m_handlesCreated counts only those constructed here.
        ++m_handlesMade;
        if (!reuse)
            ++m_handlesCreated;
        if (IsShown())
            handle->Show();
        else
            handle->Hide();
        m_vertexHandles.push_back(std::move(handle));
    }
    // Placing the handles also decides m_roomy, which showPolyline reads when the outline is made
    // in the next call.
    UpdateVertexGizmos(0.0f, 0.0f, 0.0);
    UpdatePolylineGizmo();
}

FeatureEditGizmo* FeatureEditGizmo::replacedGizmo() const
{
    // The gizmo of the same feature that a rebuild of the tool's gizmos
    // replaces: done, still in the tool's list until the next frame.
    if (!m_tool)
        return nullptr;
    const std::vector<Gizmo*> gizmos = m_tool->AllGizmos();
    // Searched from the back, so of several finished gizmos for the feature the one latest in the
    // list is taken.
    for (auto it = gizmos.rbegin(); it != gizmos.rend(); ++it) {
        auto* replaced = dynamic_cast<FeatureEditGizmo*>(*it);
        // The exact type has to match, so that a gizmo takes over only from one of its own kind.
        if (replaced && replaced != this && replaced->IsDone() && typeid(*replaced) == typeid(*this)
            && replaced->m_objectInfo.classFeatureID() == m_objectInfo.classFeatureID())
            return replaced;
    }
    return nullptr;
}

std::vector<std::shared_ptr<VertexHandleGizmo>> FeatureEditGizmo::takeReplacedHandles()
{
    FeatureEditGizmo* replaced = replacedGizmo();
    if (!replaced)
        return {};
    // Deselected before the move, so that no handle arrives in the new gizmo still selected.
    replaced->releaseActiveHandle();
    std::vector<std::shared_ptr<VertexHandleGizmo>> handles = std::move(replaced->m_vertexHandles);
    replaced->m_vertexHandles.clear();
    return handles;
}

std::unique_ptr<PolylineGizmo> FeatureEditGizmo::takeReplacedOutline()
{
    FeatureEditGizmo* replaced = replacedGizmo();
    // An outline is tied to the canvas and local frame it was made with; if either differs the
    // caller makes a new one.
    if (!replaced || !replaced->m_polyline || !m_tool || replaced->m_polyline->canvas() != canvas()
        || replaced->m_polyline->localCS() != m_tool->localEditCS())
        return nullptr;
    // The move leaves the replaced gizmo's pointer null, so its destructor finds no outline and
    // does not hide the one passed on.
    return std::move(replaced->m_polyline);
}

void FeatureEditGizmo::ClearPolylineGizmo()
{
    if (!m_polyline)
        return;
    // Hidden first, then destroyed; the next UpdatePolylineGizmo makes a new one.
    m_polyline->Hide();
    m_polyline.reset();
}

void FeatureEditGizmo::UpdatePolylineGizmo()
{
    if (!m_tool || !m_editGeometry)
        return;
    std::shared_ptr<GeometryBuffer> draped;
    // A 2-D markup is drawn through a copy with the handles' heights, so m_editGeometry itself
    // stays 2-D and is committed that way.
    if (!m_editGeometry->Is3D())
        draped = drapedGeometry();
    const GeometryBuffer& shown = draped ? *draped : *m_editGeometry;
    if (!m_polyline) {
        m_polyline = takeReplacedOutline();
        const bool same = m_polyline && m_polyline->geometry() == shown
            && featureEditGizmoSameStyle(m_polyline->style(), m_markupInfo.style);
        if (!m_polyline)
            m_polyline = std::make_unique<PolylineGizmo>(canvas(), m_tool->localEditCS(), m_tool->Gen());
        showPolyline();
        if (same)
            return; // the replaced gizmo's outline is this one's
    }
    m_polyline->UpdateGeom(&shown, &m_markupInfo.style);
}

bool FeatureEditGizmo::roofElevation(double& z) const
{
    KvonView* view = m_tool ? m_tool->View() : nullptr;
    const Database* db = view ? view->Db() : nullptr;
    ICanvas* gc = canvas();
    // Only a 2-D footprint is handled: the vertices of a 3-D one already carry their own
    // elevations.
    if (!db || !gc || !m_editGeometry || m_editGeometry->Is3D() || m_editGeometry->point_count() == 0)
        return false;
    DatabaseTable row(db, m_objectInfo.classID());
    const fdo::TableDef* def = row.getTableDef();
    if (!def || !row.queryID(m_objectInfo.featureID()))
        return false;
    // A column the table lacks and a null value both read as NaN, and a result that is not finite
    // is refused below.
    const auto number = [&](const std::wstring& column) {
        return def->IndexOf(column) >= 0 && !row.isNull(column) ? row.get(column).AsReal() : NAN;
    };
    // True when the table has the column and its value is null or false; a table without the
    // column gives false.
    const bool roofAbove = def->IndexOf(Building::_RoofHeightAbsolute()) >= 0
                           && (row.isNull(Building::_RoofHeightAbsolute())
                               || !row.get(Building::_RoofHeightAbsolute()).AsBool());
    // The ground under the footprint's middle, as the building is drawn.
    bool grounded = true;
    const BBox2d box = m_editGeometry->GetBBox2d();
    // Passed as a function, so the terrain is searched only if RoofTop calls it. Since 0.0 is also
    // a possible height, a failed search is recorded in grounded and not in the return value.
    const auto ground = [&] {
        Vec3d world = m_tool->localEdit2World_D(
            Vec3d((box.min.x + box.max.x) / 2.0, (box.min.y + box.max.y) / 2.0, 0.0));
        if (!gc->findElevationECEF(world)) {
            grounded = false;
            return 0.0;
        }
        return world.z;
    };
    const double top = Building::RoofTop(number(Building::_RoofHeight()), roofAbove, number(L"Height"), ground);
    if (!std::isfinite(top) || !grounded)
        return false;
    // The transform needs a whole position, so the world height is taken back to the local frame
    // at the x and y of the first vertex.
    const Vec3d centre = m_tool->localEdit2World_D(m_editGeometry->GetPoint(0));
    z = m_tool->world2LocalEditCS_D(Vec3d(centre.x, centre.y, top)).z;
    return std::isfinite(z);
}

std::shared_ptr<GeometryBuffer> FeatureEditGizmo::drapedGeometry() const
{
    // Each vertex at its handle's height; the closing copy of a ring at its
    // first vertex's.
    auto draped = std::make_shared<GeometryBuffer>(*m_editGeometry);
    // Gives each point a z of 0 first; a vertex whose handle is not valid keeps it.
    draped->To3D(0.0);
    for (const std::shared_ptr<VertexHandleGizmo>& handle : m_vertexHandles) {
        const size_t index = size_t(handle->vertexIndex());
        if (index >= draped->point_count() || !handle->valid())
            continue;
        Vec3d p = draped->GetPoint(index);
        p.z = handle->Elevation();
        draped->SetPoint(index, p);
    }
    // The closing copy has no handle, so the loop above did not reach it. In a ring of points 0 to
    // 4, point 4 is set from point 0; left at 0 it would pull the outline's last side down.
    if (featureEditGizmoClosed(*draped))
        for (int c = 0; c < draped->cntr_count(); ++c) {
            const size_t start = draped->cntr_start(c), size = draped->cntr_size(c);
            if (size > 1)
                draped->SetPoint(start + size - 1, draped->GetPoint(start));
        }
    return draped;
}

void FeatureEditGizmo::UpdateVertexGizmos(float, float, double)
{
    if (!m_editGeometry)
        return;
    // A scale that is not positive falls back to 1, so the handles do not vanish or turn inside
    // out.
    float scale = ComputeGizmoScreenScale();
    if (scale <= 0.0f)
        scale = 1.0f;
    for (const std::shared_ptr<VertexHandleGizmo>& handle : m_vertexHandles) {
        const size_t index = size_t(handle->vertexIndex());
        // A handle whose index lies past the end of the buffer stays where it was.
        if (index >= m_editGeometry->point_count())
            continue;
        const Vec3d p = m_editGeometry->GetPoint(index);
        // A 2-D vertex is drawn on the terrain: its handle shows it there.
        const double z = m_editGeometry->Is3D() ? p.z : handle->Elevation();
        handle->SetPosition(Vec3f(float(p.x), float(p.y), float(z)));
        handle->SetSize(scale, scale, scale);
    }
    // The handles do not draw themselves, so a new position or size becomes visible only through
    // the meshes.
    updateHandleMeshes();
}

void FeatureEditGizmo::showPolyline()
{
    // The outline goes with the handles: on a feature seen small it too
    // would cover what it edits.
    if (!m_polyline)
        return;
    if (IsShown() && m_roomy)
        m_polyline->Show();
    else
        m_polyline->Hide();
}

bool FeatureEditGizmo::handlesHaveRoom() const
{
    // As the selection's box does with its grips: on a feature seen smaller
    // than three handles of 20 pixels the handles would cover what they edit.
    constexpr double room = 60.0;
    BBox<3, float> box;
    for (const std::shared_ptr<VertexHandleGizmo>& handle : m_vertexHandles)
        if (handle->valid())
            box.extend(handle->Position());
    // Without a valid handle or a canvas there is nothing to measure, and that counts as enough
    // room.
    return box.isEmpty() || !canvas() || GizmoScreenExtent(*this, box) >= room;
}

void FeatureEditGizmo::updateHandleMeshes()
{
    // Large enough that a feature of thousands of vertices has few meshes,
    // small enough that a drag makes little again.
    constexpr size_t handlesPerMesh = 256;
    // Made at the first use and then shared by all meshes; each handle adds only its matrix and
    // pick to them.
    if (!m_boxShape) {
        m_boxShape = VertexHandleGizmo::BoxShape();
        m_coneShape = VertexHandleGizmo::ConeShape();
    }
    // The limit is a float widened to double, slightly above 0.1, so a phi of exactly 0.1 still
    // hides the cones.
    const bool conesShown = m_tool && m_tool->navigation().phi() >= double(0.1f);
    const bool roomy = handlesHaveRoom();
    m_roomy = roomy;
    showPolyline();
    // Rounds up: 600 handles give 855 / 256 = 3 meshes, 256 give 1 and none give 0.
    const size_t meshes = (m_vertexHandles.size() + handlesPerMesh - 1) / handlesPerMesh;
    // Another number of meshes starts from scratch: the old shapes are removed and each entry is
    // built anew below.
    if (m_handleMeshes.size() != meshes) {
        for (const HandleMesh& mesh : m_handleMeshes) {
            removeShape(mesh.boxes);
            removeShape(mesh.cones);
        }
        m_handleMeshes.assign(meshes, HandleMesh());
    }
    std::vector<std::pair<size_t, Mat4f>> placed;
    for (size_t m = 0; m < meshes; ++m) {
        HandleMesh& mesh = m_handleMeshes[m];
        placed.clear();
        placed.reserve(handlesPerMesh);
        bool cones = false;
        // Mesh m covers the handles from m * 256 on, so mesh 1 holds 256 to 511; the last one ends
        // with the list.
        for (size_t h = m * handlesPerMesh; h < std::min(m_vertexHandles.size(), (m + 1) * handlesPerMesh); ++h) {
            const VertexHandleGizmo& handle = *m_vertexHandles[h];
            // Without room each handle is left out, which empties the meshes: nothing is drawn and
            // nothing is left for handleAt to find.
            if (!handle.valid() || !roomy)
                continue;
            const Vec3f p = handle.Position();
            placed.emplace_back(h, Mat4f::translation(Vec3f(p.x, p.y, p.z + handle.OffsetZ()))
                                       * Mat4f::scaling(handle.Size()));
            cones = cones || handle.withCone();
        }
        // A drag therefore rebuilds only the mesh of the moved vertex, as long as the scale stays
        // the same. The comparison knows indices and matrices but not the handle objects, which is
        // why InitializeNodes clears the meshes when it changes handles.
        if (mesh.boxes != -1 && placed == mesh.drawn && conesShown == mesh.conesShown)
            continue;
        auto boxes = std::make_shared<SceneGraph>();
        auto coneGraph = std::make_shared<SceneGraph>();
        boxes->reserve(placed.size());
        if (conesShown && cones)
            coneGraph->reserve(placed.size());
        for (const auto& [h, matrix] : placed) {
            // Each box carries the pick of its own handle, so one mesh can still tell which of its
            // handles was hit.
            boxes->addShape(m_boxShape, matrix, m_vertexHandles[h]->boxPick());
            if (conesShown && m_vertexHandles[h]->withCone())
                coneGraph->addShape(m_coneShape, matrix, m_vertexHandles[h]->conePick());
        }
        // The first build adds a shape; later ones replace its content and keep the id.
        if (mesh.boxes == -1)
            mesh.boxes = addShape(boxes, 1, std::string());
        else
            setShape(mesh.boxes, boxes);
        // The cone shape is added once a handle of the mesh has a cone. While the cones are hidden
        // it gets an empty graph, so that they can return without a new shape.
        if (cones && mesh.cones == -1)
            mesh.cones = addShape(coneGraph, 1, std::string());
        else if (mesh.cones != -1)
            setShape(mesh.cones, coneGraph);
        // The swap keeps what was drawn for the next comparison and hands the old buffer to
        // placed, which is cleared at the top of the loop.
        mesh.drawn.swap(placed);
        mesh.conesShown = conesShown;
    }
}

void FeatureEditGizmo::Show()
{
    // The base call comes first because showPolyline asks IsShown. The outline still stays hidden
    // while m_roomy is false.
    EditGizmoBase::Show();
    for (const std::shared_ptr<VertexHandleGizmo>& handle : m_vertexHandles)
        handle->Show();
    showPolyline();
}

void FeatureEditGizmo::Hide()
{
    EditGizmoBase::Hide();
    for (const std::shared_ptr<VertexHandleGizmo>& handle : m_vertexHandles)
        handle->Hide();
    if (m_polyline)
        m_polyline->Hide();
}

std::shared_ptr<VertexHandleGizmo> FeatureEditGizmo::handleAt(float x, float y) const
{
    // The handles' meshes name the handle part that was hit.
    ObjectInfo pick;
    // hitTest is not const, hence the cast. An x and y over no shape of this gizmo give null.
    if (!const_cast<FeatureEditGizmo*>(this)->hitTest(Vec2f(x, y), -1, pick))
        return nullptr;
    for (const std::shared_ptr<VertexHandleGizmo>& handle : m_vertexHandles)
        if (handle->hit(pick))
            return handle;
    return nullptr;
}

void FeatureEditGizmo::releaseActiveHandle()
{
    if (!m_activeHandle)
        return;
    m_activeHandle->SetSelected(false);
    m_activeHandle.reset();
}

// For a change made in one go, without a drag: the handles are rebuilt from the changed buffer,
// then the update is opened and closed at once, which hands the markup to the tool.
void FeatureEditGizmo::GeometryChanged()
{
    InitializeNodes();
    StartFeatureUpdate(false);
    EndFeatureUpdate();
}

// With checkOnly it only tells whether draping is possible. A markup that is already 2-D gives
// false, as there is no elevation to drop.
bool FeatureEditGizmo::Drape(float, float, bool checkOnly)
{
    if (!m_tool || !m_editGeometry || !m_tool->AllowDrape(m_objectInfo.classFeatureID()) || !m_editGeometry->Is3D())
        return false;
    if (!checkOnly) {
        // Changes the shared buffer in place, so m_markupInfo needs no new pointer.
        m_editGeometry->To2D();
        GeometryChanged();
    }
    return true;
}

// ---------------------------------------------------------------------------
// Converting to component roads

namespace {

bool fegIsConvertibleRoad(const Database* db, const ClassFeatureID& id, bool baseClassOnly)
{
    if (!db || db->GetClassType(ClassID(id.classID)) != ClassType_Road)
        return false;
    // With baseClassOnly a road of any other class is refused, even though its class type is road.
    if (baseClassOnly && ClassID(id.classID) != db->GetClassID(Road::BaseClassName()))
        return false;
    // Filled by the call below but not used; only the answer counts.
    ObjectInfo definition;
    return !TransportationModelUtilities::IsAssociatedWithConstrainedDefinition(db, ObjectInfo(id), definition);
}

// "<name> " for a road with a name, else nothing.
QString fegRoadNamePart(const Database* db, const ClassFeatureID& id)
{
    Road road(db, ClassID(id.classID));
    QString name;
    if (road.isValid() && road.queryID(id.featureID)) {
        const fdo::Value value = road.get(CityObject::_Name());
        if (!value.IsNull())
            name = QString::fromStdWString(value.AsString());
        road.endQuery();
    }
    return name.isEmpty() ? QString() : QCoreApplication::translate("kvon::FeatureEditGizmo", "<%1> ").arg(name);
}

// The name part brings its own trailing space, so the title reads "Converting <A1> to component
// road..." with a name and "Converting to component road..." without one. The counter line appears
// from two roads on.
QString fegProgressTitle(const QString& namePart, size_t counter, size_t count)
{
    const char* context = "kvon::FeatureEditGizmo";
    QString title = QCoreApplication::translate(context, "Converting %1to component road...").arg(namePart);
    if (count >= 2)
        title += QCoreApplication::translate(context, "\n(%1 of %2 roads)").arg(counter).arg(count);
    return title;
}

} // namespace

bool FeatureEditGizmo::ConvertToComponentRoad(float, float, bool queryOnly)
{
    KvonView* view = m_tool ? m_tool->View() : nullptr;
    Database* db = view ? view->Db() : nullptr;
    const ClassFeatureID road = m_objectInfo.classFeatureID();
    if (!db || !fegIsConvertibleRoad(db, road, false))
        return false;
    // A query ends here, before a dialog opens or the model is written.
    if (queryOnly)
        return true;

    std::map<ClassFeatureID, ClassFeatureID> converted;
    std::set<short> changed;
    BBox<2, double> region;
    bool cancelled = false;
    ConvertToComponentRoads(db, m_tool->localEditCS(), true, {road}, converted, changed, region, cancelled);
    // The list held one road, so a single entry means success; its second value is the id of the
    // new component road.
    if (converted.size() == 1) {
        m_tool->CommitAndRegen(QStringLiteral("Convert Road"), changed, region, converted.begin()->second);
        Analytics::WaypointReached(Analytics::Waypoint(L"Pravo.ConvertRoadType.StyleToDesign"));
        return true;
    }
    // The user who cancelled knows why nothing happened, so the error is shown only for a real
    // failure.
    if (!cancelled) {
        const char* context = "kvon::FeatureEditGizmo";
        KvonPrompt::ask(KvonPrompt::Icon::Warning, KvonPrompt::Over::ActiveWindow,
                        QCoreApplication::translate(context, "Convert to Component Road"),
                        QCoreApplication::translate(context, "Error, unable to convert this road to a Component road."));
    }
    return false;
}

void FeatureEditGizmo::ConvertToComponentRoads(Database* db, const LocalCSTransforms* frame, bool notify,
                                               const std::vector<ClassFeatureID>& ids,
                                               std::map<ClassFeatureID, ClassFeatureID>& converted,
                                               std::set<short>& changed, BBox<2, double>& region, bool& cancelled)
{
    cancelled = false;
    converted.clear();
    // Without a database or frame, converted comes back empty while changed and region keep what
    // the caller had in them. An empty id list clears them all.
    if (!db || !frame)
        return;
    changed.clear();
    region = BBox<2, double>();
    if (ids.empty())
        return;

    ProgressDialogEx dialog(fegProgressTitle(fegRoadNamePart(db, ids.front()), 1, ids.size()), nullptr, true);
    // The window's bar and its Cancel; each conversion's own entry nests
    // under it, so a cancel stops the next one before it writes.
    Progress list(dialog.progressTitle().toStdWString(), static_cast<int64_t>(ids.size()), true, true);
    KvonApplication* app = KvonApplication::Instance();
    KvonModel* model = app ? app->GetActiveModel() : nullptr;
    // One cache context serves the whole list.
    const int64_t ctx = ModelCore::CacheManager::GenerateContext(db);
    size_t counter = 1;
    for (const ClassFeatureID& id : ids) {
        // The window (modal) reads a Cancel between two roads.
        QCoreApplication::processEvents();
        // A cancel ends the loop but keeps the roads already done: converted, changed and region
        // still describe them.
        if (list.isCanceled()) {
            cancelled = true;
            break;
        }
        // Counted before the class test, so the bar also advances for roads that are skipped.
        list.incValue();
        if (!fegIsConvertibleRoad(db, id, true))
            continue;
        const QString namePart = fegRoadNamePart(db, id);
        if (counter > 1)
            dialog.setProgressTitle(fegProgressTitle(namePart, counter, ids.size()));
        ++counter;

        // On the main thread: the conversion reads the styles and writes the
        // model, which other threads may not touch.
        bool ok = false;
        ClassFeatureID componentRoad;
        std::vector<Vec2d> points;
        // Without an active model ok stays false, and the road ends in the warning below like any
        // failed conversion.
        if (model) {
            OrivRoadToComponentRoadConverter converter(db, frame, app->GetUnitCulture(),
                                                       model->getDesignStandards(api::DesignStandards_Road), id);
            ok = converter.convert();
            componentRoad = converter.definitionID();
            points = converter.profileSamples();
            // A cancel inside the conversion stops the whole list, whereas a failure only moves on
            // to the next road.
            if (converter.canceled()) {
                cancelled = true;
                break;
            }
        }
        // A conversion that succeeded but whose road the cache cannot supply is treated as failed,
        // since the update below needs the road model.
        const auto roadModel =
            ok ? ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IRoadModel>(ctx, componentRoad) : nullptr;
        if (!roadModel) {
            if (namePart.isEmpty())
                KVON_LOG(Log::Warning, "Error, unable to convert road to a component road");
            else
                KVON_LOG(Log::Warning, "Error, unable to convert " << namePart.toStdString() << "to a component road");
            continue;
        }
        if (notify && !points.empty()) {
            if (AppLayer::InteractionContext* ic = AppLayer::InteractionContext::GetInteractionContext())
                ic->fireConvertedFromOriv(points);
        }
        // The conversion wrote the road and its new definition.
        changed.insert(static_cast<short>(id.classID));
        changed.insert(static_cast<short>(componentRoad.classID));
        // The start state is taken before the commit, which needs it as an argument.
        const LogicLayer::UpdateManager::StartStateInfo start = LogicLayer::UpdateManager::StartUpdate(roadModel);
        LogicLayer::UpdateManager::CommitUpdates(roadModel, 2, start, changed, nullptr);
        const BBox2d extent = roadModel->extent();
        if (extent.isValid()) {
            // The region is in the frame's local coordinates, so the extent's two corners are
            // converted before they join it; their z is dropped.
            for (const Vec3d& corner : {Vec3d(extent.min.x, extent.min.y, 0), Vec3d(extent.max.x, extent.max.y, 0)}) {
                const Vec3d local = frame->world2LocalPoint(corner);
                region.extend(Vec2d(local.x, local.y));
            }
        }
        // Entered last, so the map holds only roads that have also been through the update.
        converted[id] = componentRoad;
    }
}

// Picks the label configuration by the feature's class type. Without a view or database it falls
// back to the general one.
std::wstring FeatureEditGizmo::getConfigFilename() const
{
    KvonView* view = m_tool ? m_tool->View() : nullptr;
    const Database* db = view ? view->Db() : nullptr;
    if (db && db->GetClassType(ClassID(m_objectInfo.classID())) == ClassType_TrafficStudyArea)
        return L"traffic_study_area.config";
    return L"core_assets.config";
}

// ---------------------------------------------------------------------------
// A change

void FeatureEditGizmo::StartFeatureUpdate(bool needs3d)
{
    // Opens a change: lifts a 2-D markup if the handle needs heights, then notes the extent that
    // EndFeatureUpdate passes on.
    if (!m_editGeometry)
        return;
    if (needs3d && !m_editGeometry->Is3D() && m_tool) {
        // Each vertex takes the terrain height under it.
        auto lifted = std::make_shared<GeometryBuffer>(8, GeometryBuffer::Dim_XYZ, false);
        lifted->SetGeometryType(m_editGeometry->geom_type());
        for (int c = 0; c < m_editGeometry->cntr_count(); ++c) {
            const size_t start = m_editGeometry->cntr_start(c);
            for (size_t i = 0; i < m_editGeometry->cntr_size(c); ++i) {
                Vec3d p = m_editGeometry->GetPoint(start + i);
                if (PlaygroundGenerator* gen = m_tool->Gen())
                    gen->findElevationLocal(p);
                // The first point of each contour starts a new one, so contours and point indices
                // stay as they were.
                lifted->AddPoint(i == 0, p);
            }
        }
        // The lifted buffer replaces the old one, so the markup, the label provider and, through
        // InitializeNodes, the handles are all moved over to it.
        m_editGeometry = lifted;
        m_markupInfo.geometry = m_editGeometry;
        if (m_labelProvider)
            m_labelProvider->setGeometry(m_editGeometry);
        InitializeNodes();
    }
    // Taken when the change opens, before a drag moves anything, and widened by the previous
    // extent if there is one.
    m_updateExtent = m_editGeometry->GetBBox2d();
    if (m_previousExtent.isValid())
        m_updateExtent.extend(m_previousExtent);
}

void FeatureEditGizmo::EndFeatureUpdate()
{
    // The outline is dropped before the tool takes over the markup; a later UpdatePolylineGizmo
    // makes it again.
    ClearPolylineGizmo();
    if (!m_tool)
        return;
    BBox2d out;
    std::set<short> classes;
    m_tool->UpdateMarkup(m_markupInfo, m_objectInfo, m_splitGeometry.get(), m_updateExtent, out, classes);
    // Split geometry belongs to one update only, so a later one must not pass it again.
    m_splitGeometry.reset();
}

// ---------------------------------------------------------------------------
// Input

bool FeatureEditGizmo::OnMouseButtonDown(const MouseEvent& event)
{
    if (event.button == Qt::RightButton || IsDone())
        return false;
    const std::shared_ptr<VertexHandleGizmo> handle = handleAt(event.x, event.y);
    ObjectInfo hit;
    // Tried from the nearest to the widest: a handle, the outline, then whatever the tool finds
    // there, which counts only if it belongs to this feature.
    const bool onFeature = handle || (m_polyline && m_polyline->hitTest(Vec2f(event.x, event.y), -1, hit))
        || (m_tool && m_tool->hitTest(Vec<2, int>(int(event.x), int(event.y)), -1, nullptr, &hit)
            && hit.getParentFeature().classFeatureID() == m_objectInfo.classFeatureID());
    if (!onFeature) {
        m_pressEvent.x = m_pressEvent.y = -1.0f;
        return false;
    }
    // Kept for the release, which passes it to RunModifierClick when no handle is active.
    m_pressEvent = event;
    const int modifiers = ModifierKeys(event);
    // Only a press on a handle, plain or with Ctrl, goes on to a drag. Otherwise the press is
    // taken if exactly one of Shift, Ctrl or Alt is held, and refused without a modifier or with
    // several.
    if ((modifiers & ~int(Qt::ControlModifier)) != 0 || !handle)
        return modifiers == Qt::ShiftModifier || modifiers == Qt::ControlModifier || modifiers == Qt::AltModifier;
    releaseActiveHandle();
    m_activeHandle = handle;
    m_activeHandle->SetSelected(true);
    // Read before StartFeatureUpdate, because lifting the markup can set the handles up again and
    // lose which part was picked.
    const bool cone = m_activeHandle->elevationMode();
    StartFeatureUpdate(m_activeHandle->Requires3dGeometry());
    // Lifting the geometry set the handles up again: the same vertex's one,
    // as it was picked.
    if (!m_activeHandle->IsSelected()) {
        // The lift copies the points in order, so the index still names the same vertex.
        const int vertex = m_activeHandle->vertexIndex();
        m_activeHandle.reset();
        for (const std::shared_ptr<VertexHandleGizmo>& h : m_vertexHandles)
            if (h->vertexIndex() == vertex)
                m_activeHandle = h;
        if (!m_activeHandle)
            return false;
        // Testing the handle against the pick of its own cone or box puts it back into the mode
        // read above.
        m_activeHandle->hit(cone ? m_activeHandle->conePick() : m_activeHandle->boxPick());
        m_activeHandle->SetSelected(true);
    }
    m_activeHandle->OnMouseButtonDown(event);
    return true;
}

bool FeatureEditGizmo::OnMousePosition(const MouseEvent& event)
{
    if (!m_activeHandle || !m_activeHandle->OnMousePosition(event))
        return false;
    // The handle has changed the geometry by now; handles and outline follow it, while labels wait
    // for the next onGizmoUpdate.
    UpdateVertexGizmos(event.x, event.y, 0.0);
    UpdatePolylineGizmo();
    return true;
}

bool FeatureEditGizmo::OnMouseButtonUp(const MouseEvent& event)
{
    if (m_activeHandle) {
        // A release the handle does not take commits nothing.
        if (!m_activeHandle->OnMouseButtonUp(event))
            return false;
        EndFeatureUpdate();
        return true;
    }
    return RunModifierClick(m_pressEvent, event);
}

bool FeatureEditGizmo::KeyTest(int key)
{
    // Keys are taken only while a handle is active; otherwise they are left to others.
    if (!m_activeHandle)
        return false;
    if (key == Qt::Key_Escape) {
        // The unfinished drag is dropped: the geometry comes from the model again.
        releaseActiveHandle();
        if (KvonView* view = m_tool ? m_tool->View() : nullptr)
            view->setCursor(Qt::ArrowCursor);
        // Comes after the handle is released, since it swaps the buffer and sets up the handles
        // again.
        Initialize();
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // The handle's answer decides whether there is something to commit. If not, it is just let
        // go, but the key counts as used either way.
        if (m_activeHandle->KeyTest(key)) {
            EndFeatureUpdate();
        } else {
            releaseActiveHandle();
            if (KvonView* view = m_tool ? m_tool->View() : nullptr)
                view->setCursor(Qt::ArrowCursor);
        }
        return true;
    }
    return false;
}

bool FeatureEditGizmo::onGizmoUpdate(float mouseX, float mouseY, double time)
{
    if (IsDone())
        return false;
    // A handle that found its terrain only now is placed in the same update.
    for (const std::shared_ptr<VertexHandleGizmo>& handle : m_vertexHandles)
        handle->onGizmoUpdate(mouseX, mouseY, time);
    UpdateVertexGizmos(mouseX, mouseY, time);
    // Labels follow the active handle only.
    if (m_activeHandle)
        UpdateLabel(m_editGeometry.get(), m_activeHandle->vertexIndex());
    // The outline is its geometry, style and screen scale, which this gizmo
    // hands it: a change elsewhere in the scene (the tiles a commit makes
    // again) would only make the same outline again.
    if (m_polyline && outlineScaleChanged())
        m_polyline->onGizmoUpdate(mouseX, mouseY, time);
    return true;
}

bool FeatureEditGizmo::outlineScaleChanged() const
{
    const PlaygroundGenerator* generator = m_tool ? m_tool->Gen() : nullptr;
    // Compared exactly, so any change of scale redraws the outline. The outline must exist here;
    // the caller checks that first.
    return generator && generator->ComputeGizmoScreenScale(m_polyline->geometry()) != m_polyline->drawnScale();
}

} // namespace kvon
