/*
 * Passes clicks from the tool's frame to the draw controller and reports what the drawing shows
 * beside the outline. Points come in by subtracting m_origin and go out by adding it, so the
 * controller works in the geometry's own frame. The point and undo calls, like the controller's
 * signals, end in publishState, which sends only the difference from the preview elements sent
 * last. Either initialize or appendToExistingGeometry has to succeed first, because they set
 * m_origin. A commit goes to the controller, after which the outline's extent is worked out in
 * both frames.
 */
#include "DesignGeometryDrawToolViewModel.h"

#include <Oriv_DesignGeometryCore/DesignGeometryDef.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/DesignGeometryStateConfigurator.h>

#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/Kernel/HAlignment.h>

#include <algorithm>
#include <cmath>

namespace kvon::DesignGeometry {

const wchar_t* const DGDT_3PtCurve_FirstPoint = L"3PtCurve_FirstPoint";
const wchar_t* const DGDT_3PtCurve_SecondPoint = L"3PtCurve_SecondPoint";
const wchar_t* const DGDT_3PtCurve_CenterPoint = L"3PtCurve_CenterPoint";
const wchar_t* const DGDT_DashedLine = L"dashed_line";
const wchar_t* const DGDT_DirectionArrow = L"direction_arrow";

namespace {

// The size passed on is at least 1, even for an empty list. One point or none gives a point
// geometry, two or more a line string.
GeometryBuffer dgdtvmBuffer(const std::vector<Vec3d>& points)
{
    GeometryBuffer buffer(int(std::max<std::size_t>(points.size(), 1)), GeometryBuffer::Dim_XYZ, false);
    buffer.SetGeometryType(points.size() > 1 ? GeometryBuffer::GT_LineString : GeometryBuffer::GT_Point);
    for (std::size_t i = 0; i < points.size(); ++i)
        buffer.AddPoint(i == 0, points[i]);
    return buffer;
}

// The centre of the circle through three plan points; false when they lie
// on a line.
bool dgdtvmCentre(const Vec3d& a, const Vec3d& b, const Vec3d& c, Vec3d& centre)
{
    // Taken relative to a, so that the squares below stay small when the points lie far from the
    // frame's origin.
    const double bx = b.x - a.x, by = b.y - a.y, cx = c.x - a.x, cy = c.y - a.y;
    // Twice the cross product of the two sides, zero when they are parallel. For a (0, 0), b (2,
    // 0), c (0, 2) it is 8, both squares are 4, and the centre comes out at (8/8, 8/8) = (1, 1).
    const double d = 2.0 * (bx * cy - by * cx);
    // The tolerance grows with the squared side lengths, so the test judges the shape rather than
    // the size. Its floor of 1e-9 also catches points that coincide.
    if (std::fabs(d) <= 1e-9 * std::max(1.0, bx * bx + by * by + cx * cx + cy * cy))
        return false;
    const double b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
    centre = Vec3d(a.x + (cy * b2 - by * c2) / d, a.y + (bx * c2 - cx * b2) / d, 0.0);
    return std::isfinite(centre.x) && std::isfinite(centre.y);
}

} // namespace

DesignGeometryDrawToolViewModel::DesignGeometryDrawToolViewModel(
    std::unique_ptr<DesignGeometryFeaturizerBase> featurizer,
    std::unique_ptr<IDesignGeometryStateConfigurator> configurator, GeometryKind kind)
    : m_controller(std::make_shared<DrawToolController>(std::move(featurizer), kind))
{
    if (configurator)
        m_controller->setConfigurator(std::move(configurator));
    m_connections += m_controller->geometryChanged.connect([this] {
        geometryChanged.emit(true);
        publishState();
    });
    m_connections += m_controller->actionChanged.connect([this] {
        // The tool takes every preview away when the action changes.
        m_shownState.clear();
        currentActionChanged.emit(true);
        // Comes after currentActionChanged, so listeners have dropped their previews by then. With
        // m_shownState empty, each wanted element counts as new and is sent in full.
        publishState();
    });
}

// Builds the whole set of elements wanted now and emits what differs from the last set. When
// nothing differs nothing is emitted, so callers may call it after any change without checking
// first.
void DesignGeometryDrawToolViewModel::publishState()
{
    using Info = DesignGeometryDrawToolStateChangeInfo;
    std::map<std::wstring, std::pair<int, std::vector<Vec3d>>> wanted;
    const auto geometry = designGeometry();
    Vec3d last, through;
    // Outside a three-point curve, or without a last point, the wanted set stays empty and
    // whatever is shown gets removed.
    if (m_controller->getCurrentElementAction() == DesignGeometryLayoutAction::ThreePointCurve && geometry
        && m_controller->getLastGeomPoint(last)) {
        const auto& vertices = geometry->getConstraintManager()->horizontal().vertices();
        // The curve leaves the end along its last tangent.
        if (vertices.size() >= 2) {
            const Vec2d from = vertices[vertices.size() - 2].point, to = vertices.back().point;
            const Vec2d d = to - from;
            const double length = d.length();
            // Two coincident last vertices give no direction, so the arrow is left out instead of
            // dividing by zero. From (0, 0) to (3, 4) the length is 5 and the tip lies at (3, 4) +
            // (0.6, 0.8) * 5 = (6, 8).
            if (length > 0.0) {
                const Vec3d end(to.x, to.y, 0.0);
                const Vec3d tip = end + Vec3d(d.x / length, d.y / length, 0.0) * DirectionArrowLength;
                wanted[DGDT_DirectionArrow] = {Info::DirectionArrow, {toLocal(end), toLocal(tip)}};
            }
        }
        if (m_controller->getCurvePassThroughPoint(through)) {
            wanted[DGDT_3PtCurve_FirstPoint] = {Info::Dots, {toLocal(last)}};
            wanted[DGDT_3PtCurve_SecondPoint] = {Info::Dots, {toLocal(through)}};
            Vec3d centre;
            // The previewed position stands in for the third point. Before any preview, or with
            // the three points in line, no centre is wanted and a dot shown earlier goes away.
            if (m_previewed && dgdtvmCentre(last, through, *m_previewed, centre))
                wanted[DGDT_3PtCurve_CenterPoint] = {Info::Dots, {toLocal(centre)}};
        }
    }
    Info info;
    Info::Entry removed{Info::Remove, {}};
    // Removals form the first entry. Their buffers hold no points, since the names alone say what
    // goes.
    for (const auto& shown : m_shownState)
        if (!wanted.count(shown.first))
            removed.elements.emplace(shown.first, GeometryBuffer(8, GeometryBuffer::Dim_XYZ, false));
    if (!removed.elements.empty())
        info.entries.push_back(std::move(removed));
    // An entry holds one kind, so dots and arrow go out separately. An element is sent when its
    // name is new or when its kind or points differ from those sent last.
    for (const int kind : {int(Info::Dots), int(Info::DirectionArrow)}) {
        Info::Entry entry{kind, {}};
        for (const auto& element : wanted) {
            const auto shown = m_shownState.find(element.first);
            if (element.second.first == kind && (shown == m_shownState.end() || shown->second != element.second))
                entry.elements.emplace(element.first, dgdtvmBuffer(element.second.second));
        }
        if (!entry.elements.empty())
            info.entries.push_back(std::move(entry));
    }
    // Stored before the signal, so a listener that leads back into publishState is compared with
    // the new set and gets nothing twice.
    m_shownState = std::move(wanted);
    if (!info.entries.empty())
        stateDataChanged.emit(true, info);
}

// The controller is shared and may outlive this object, while the connected lambdas capture this;
// the connections must therefore end here.
DesignGeometryDrawToolViewModel::~DesignGeometryDrawToolViewModel()
{
    signals::disconnect_all(m_connections);
}

bool DesignGeometryDrawToolViewModel::initialize(Database* db, const Vec3d& modelPoint, const Vec3d& localPoint)
{
    DesignGeometryFeaturizerBase* f = featurizer();
    if (!f || !db || f->db() != db)
        return false;
    // The same click in two frames: its model point, and zero, because the geometry's frame starts
    // there.
    if (!m_controller->initialize({modelPoint, Vec3d()}, f->classID()))
        return false;
    m_origin = localPoint;
    m_previewed.reset();
    // Emitted after the origin is set, so that listeners convert points with the new one.
    geometryChanged.emit(true);
    publishState();
    return true;
}

bool DesignGeometryDrawToolViewModel::appendToExistingGeometry(const ClassFeatureID& feature, const Vec3d& modelToLocal)
{
    if (!m_controller->initialize(feature))
        return false;
    const auto geometry = designGeometry();
    // The place of the geometry's start in the tool's frame. With a reference point at (1000,
    // 2000) and modelToLocal (-900, -1900) the origin is (100, 100), and a tool point (130, 100)
    // is (30, 0) in the geometry.
    m_origin = geometry->getReferencePoint() + modelToLocal;
    m_previewed.reset();
    publishState();
    return true;
}

bool DesignGeometryDrawToolViewModel::firstPointClicked() const
{
    return m_controller->firstPointClicked();
}

bool DesignGeometryDrawToolViewModel::addPoint(const Vec3d& local)
{
    const bool added = m_controller->addPoint(toGeometry(local));
    // A curve's first click changes no geometry: its dots show it.
    publishState();
    return added;
}

bool DesignGeometryDrawToolViewModel::previewPoint(const Vec3d& local)
{
    // Kept even when the controller refuses the preview, because publishState computes the centre
    // dot from it.
    m_previewed = toGeometry(local);
    const bool previewed = m_controller->previewPoint(*m_previewed);
    publishState();
    return previewed;
}

bool DesignGeometryDrawToolViewModel::closeGeometry()
{
    return m_controller->closeGeometry();
}

bool DesignGeometryDrawToolViewModel::CanUndo() const
{
    return m_controller->canUndo();
}

bool DesignGeometryDrawToolViewModel::HandleUndo()
{
    const bool undone = m_controller->undo();
    publishState();
    return undone;
}

std::vector<DesignGeometryLayoutAction> DesignGeometryDrawToolViewModel::getActions() const
{
    return m_controller->getActions();
}

DesignGeometryLayoutAction DesignGeometryDrawToolViewModel::getCurrentElementAction() const
{
    return m_controller->getCurrentElementAction();
}

bool DesignGeometryDrawToolViewModel::canChangeAction(DesignGeometryLayoutAction action) const
{
    const auto actions = getActions();
    return std::find(actions.begin(), actions.end(), action) != actions.end();
}

bool DesignGeometryDrawToolViewModel::changeAction(DesignGeometryLayoutAction action)
{
    return m_controller->setCurrentElementAction(action);
}

std::wstring DesignGeometryDrawToolViewModel::getActionDisplayName(DesignGeometryLayoutAction action) const
{
    return m_controller->getActionDisplayName(action);
}

void DesignGeometryDrawToolViewModel::getShortcutActions(DesignGeometryLayoutAction& line,
                                                        DesignGeometryLayoutAction& curve) const
{
    if (!canChangeAction(DesignGeometryLayoutAction::TangentsByPIs))
        return;
    line = DesignGeometryLayoutAction::TangentsByPIs;
    curve = DesignGeometryLayoutAction::TangentsByPIs;
}

bool DesignGeometryDrawToolViewModel::changeActionToElementType(ElementType type, bool query)
{
    if (!canChangeAction(DesignGeometryLayoutAction::TangentsByPIs))
        return false;
    const bool differs = m_controller->elementType() != type
                         || m_controller->getCurrentElementAction() != DesignGeometryLayoutAction::TangentsByPIs;
    if (query)
        return differs;
    m_controller->setCurrentElementAction(DesignGeometryLayoutAction::TangentsByPIs);
    m_controller->setElementType(type);
    // True even when nothing differed, whereas the query answers false in that case.
    return true;
}

bool DesignGeometryDrawToolViewModel::isValidGeometryFortype(GeometryBuffer::GeometryType type) const
{
    if (!m_controller->isValid())
        return false;
    if (type == GeometryBuffer::GT_LineString)
        return m_controller->geometryKind() == GeometryKind::Line;
    if (type == GeometryBuffer::GT_Polygon)
        return m_controller->geometryKind() == GeometryKind::Area;
    return false;
}

ClassFeatureID DesignGeometryDrawToolViewModel::commitDesignGeometry(Database* db, std::set<ClassID>& touched,
                                                                     BBox2d& extent,
                                                                     std::map<ClassID, std::vector<BBox2d>>& regions)
{
    DesignGeometryFeaturizerBase* f = featurizer();
    if (!f || !db || f->db() != db)
        return ClassFeatureID();
    const ClassFeatureID id = m_controller->commitDesignGeometry();
    // Nothing was written, so the caller's touched classes, extent and regions stay as they were.
    if (!id.isValid())
        return id;
    BBox2d model;
    const auto geometry = f->designGeometry();
    for (const Vec3d& p : geometry->tessellateModel(DesignGeometryFeaturizerBase::TessellationTolerance))
        model.extend(Vec2d(p.x, p.y));
    // The tool's frame is the model's shifted so that the reference point
    // lands on the first click.
    const Vec3d shift = m_origin - geometry->getReferencePoint();
    // With the reference point at x 1000 and the first click at x 100 the shift is -900, so a
    // model x of 1050 becomes 150. A pure shift keeps the box's corners its corners, so moving min
    // and max is enough.
    BBox2d local;
    // An empty box has no corners to shift; the local one then stays empty too.
    if (!model.isEmpty()) {
        local.extend(Vec2d(model.min.x + shift.x, model.min.y + shift.y));
        local.extend(Vec2d(model.max.x + shift.x, model.max.y + shift.y));
    }
    touched.insert(id.classID);
    extent.extend(local);
    regions[id.classID].push_back(model);
    return id;
}

DesignGeometryFeaturizerBase* DesignGeometryDrawToolViewModel::featurizer() const
{
    return m_controller->featurizer();
}

const IDesignGeometryStateConfigurator* DesignGeometryDrawToolViewModel::configurator() const
{
    return m_controller->configurator();
}

std::shared_ptr<IDesignGeometryDef> DesignGeometryDrawToolViewModel::designGeometry() const
{
    return m_controller->designGeometry();
}

} // namespace kvon::DesignGeometry
