/*
 * Turns clicks, drags and typed values into one list of PI vertices, from which the horizontal
 * alignment is solved anew for each change. An edit hands a changed copy of the list to
 * commitVertices, which replaces the list and the featurizer's geometry only if the copy solves;
 * the former list is kept for undo. Previews take the same solving path but end in a separate
 * alignment. One of the initialize methods has to succeed before points are accepted, and storing
 * goes through the featurizer once the drawn shape is valid.
 */
#include "DrawToolController.h"

#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryDef.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/DesignGeometryStateConfigurator.h>
#include <Oriv_DesignGeometryCore/Kernel/DesignSpeeds.h>
#include <Oriv_Platform/Log.h>

#include <QCoreApplication>
#include <QString>

#include <algorithm>
#include <cmath>

namespace kvon::DesignGeometry {

using DesignGeom::CurveValues;
using DesignGeom::DesignSpeeds;
using DesignGeom::HAlignment;
using DesignGeom::StatusCode;

namespace {

constexpr double drawctlEps = 1e-9;

double drawctlCross(const Vec2d& a, const Vec2d& b)
{
    return a.x * b.y - a.y * b.x;
}

} // namespace

DrawToolController::DrawToolController(std::unique_ptr<DesignGeometryFeaturizerBase> featurizer, GeometryKind kind)
    : m_featurizer(std::move(featurizer)), m_kind(kind), m_defaultCurve(DesignSpeeds::defaultCurveValues(0.0))
{
}

DrawToolController::~DrawToolController() = default;

void DrawToolController::setFeaturizer(std::unique_ptr<DesignGeometryFeaturizerBase> featurizer)
{
    m_featurizer = std::move(featurizer);
}

// The list starts with the origin because vertices are relative to the reference point, which is
// the first click. The featurizer must hold its new geometry before commitVertices runs, since
// that writes into it; with one vertex it stores an empty alignment.
bool DrawToolController::initialize(const PointData& first, ClassID classId, const Dom&)
{
    if (!m_featurizer || !m_featurizer->initializeDesignGeometry(first.point))
        return false;
    m_featurizer->setClassID(classId);
    m_firstDirection = first.direction;
    m_vertices = {Vertex{Vec2d(0.0, 0.0), std::nullopt}};
    m_undo.clear();
    m_curvePassThrough.reset();
    m_closed = false;
    m_preview = HAlignment();
    commitVertices(m_vertices);
    return true;
}

bool DrawToolController::initialize(const ClassFeatureID& feature)
{
    if (!m_featurizer || !m_featurizer->initializeDesignGeometry(feature))
        return false;
    const auto def = m_featurizer->designGeometry();
    const HAlignment& h = def->getConstraintManager()->horizontal();
    std::vector<Vertex> vertices = verticesOf(h);
    if (vertices.size() < 2)
        return false;
    m_firstDirection = Vec3d();
    m_vertices = std::move(vertices);
    m_undo.clear();
    m_curvePassThrough.reset();
    m_closed = def->isClosed();
    m_preview = HAlignment();
    geometryChanged.emit(true);
    return true;
}

// The inverse of solve: points and curve values are enough to rebuild the alignment, while element
// ids and the start station are not in the list and are carried over by commitVertices.
std::vector<DrawToolController::Vertex> DrawToolController::verticesOf(const HAlignment& h)
{
    std::vector<Vertex> out;
    for (std::size_t i = 0; i < h.vertexCount(); ++i) {
        Vertex v{h.vertex(i).point, std::nullopt};
        if (h.vertex(i).type != DesignGeom::HPIType::None)
            v.curve = h.curveValues(i);
        out.push_back(v);
    }
    return out;
}

bool DrawToolController::solve(std::vector<Vertex>& vertices, HAlignment& out) const
{
    std::vector<Vec2d> points;
    points.reserve(vertices.size());
    for (const Vertex& v : vertices)
        points.push_back(v.point);
    HAlignment a(points);
    // Curve values below are addressed by list index, so an alignment with another vertex count
    // would put them on the wrong PIs.
    if (a.vertexCount() != points.size())
        return false;
    // All curves in one solve: a click or a move must not cost the square
    // of the line's length.
    std::vector<std::pair<std::size_t, CurveValues>> curves;
    for (std::size_t i = 0; i < vertices.size(); ++i)
        if (vertices[i].curve)
            curves.emplace_back(i, *vertices[i].curve);
    if (!curves.empty() && a.setPICurveValues(curves) != StatusCode::Ok)
        return false;
    out = std::move(a);
    return true;
}

// Solves before it touches any member, so a refused list leaves the drawing as it was. Fewer than
// two vertices skip the solver and store an empty alignment, as at the first click. Undo entries
// and signals are left to the callers, which must set m_closed beforehand because the flag is
// copied into the definition.
bool DrawToolController::commitVertices(std::vector<Vertex> vertices, bool prepended)
{
    HAlignment solved;
    if (vertices.size() >= 2 && !solve(vertices, solved))
        return false;
    m_vertices = std::move(vertices);
    if (auto def = m_featurizer ? m_featurizer->designGeometry() : nullptr) {
        // Elements keep their identities vertex by vertex: clicks and undo
        // change only the end of the list, a line put before the start
        // shifts them by one.
        const HAlignment& old = def->getConstraintManager()->horizontal();
        if (solved.vertexCount() >= 2 && old.vertexCount() > 0) {
            // With three old vertices and a line put in front, ids 1 to 3 take old 0 to 2 and ids
            // 0 stays blank. When an undo shortens the list, the bound on ids.size() drops the
            // surplus.
            std::vector<DesignGeom::HVertex> ids(solved.vertexCount());
            const std::size_t shift = prepended ? 1 : 0;
            for (std::size_t i = 0; i + shift < ids.size() && i < old.vertexCount(); ++i)
                ids[i + shift] = old.vertex(i);
            solved.restoreElementIds(ids);
            solved.setStartStation(old.startStation());
        }
        // The reference old names the alignment overwritten here, so its ids and start station
        // have to be taken before.
        def->getConstraintManager()->horizontal() = solved;
        def->setClosed(m_closed);
    }
    return true;
}

// With element type Curve the vertex that a click makes inner gets the
// default curve, its radius cut to the whole metres that take at most half
// of the free tangent on either side; none when not even that fits. A curve
// filling a tangent would refuse every later move of its PIs.
// False when the vertices do not solve at all. A cut radius is said in
// `note`: the user asked for the default one.
bool DrawToolController::autoCurve(std::vector<Vertex>& vertices, std::size_t inner, std::string& note) const
{
    note.clear();
    HAlignment base;
    if (!solve(vertices, base))
        return false;
    // The first and last vertices have no tangent on one side; on the second click inner is 0 and
    // the line stays plain. A vertex that already has a curve keeps it.
    if (m_elementType != ElementType::Curve || inner == 0 || inner + 1 >= vertices.size() || vertices[inner].curve)
        return true;
    CurveValues values = m_defaultCurve;
    const double asked = values.radius;
    // With a greatest radius of 75 half is 37.5, so a default of 100 becomes 37. With a greatest
    // radius below 2 the floor gives 0 and the corner stays sharp, yet the click still succeeds.
    const double half = base.maxRadius(inner) / 2.0;
    if (values.radius > half)
        values.radius = std::floor(half);
    // A trial on the local alignment: only a radius the solver accepts reaches the vertex, so a
    // refused curve does not cost the user the point.
    if (values.radius > 0.0 && base.setPICurveValues(inner, values) == StatusCode::Ok) {
        vertices[inner].curve = values;
        if (values.radius < asked)
            note = QCoreApplication::translate("kvon::DrawToolController",
                                               "The curve at PI %1 takes %2 m, not the %3 m asked: its tangents are "
                                               "too short.")
                       .arg(inner + 1)
                       .arg(QString::number(values.radius, 'f', 1), QString::number(asked, 'f', 1))
                       .toStdString();
    }
    return true;
}

bool DrawToolController::addPoint(const Vec3d& local)
{
    if (m_vertices.empty() || m_closed)
        return false;
    const Vec2d p(local.x, local.y);
    if ((p - m_vertices.back().point).length() <= drawctlEps)
        return false;
    // The first click of a three-point curve is only remembered, without a geometry change or an
    // undo entry. If the second click gives no usable arc, the remembered point stays and another
    // end can be tried.
    if (m_action == DesignGeometryLayoutAction::ThreePointCurve) {
        if (!m_curvePassThrough) {
            m_curvePassThrough = p;
            return true;
        }
        const Vec2d through = *m_curvePassThrough;
        if (!addThreePointCurve(through, p))
            return false;
        m_curvePassThrough.reset();
        m_wendleData.noteCreation(false, "ThreePointCurve");
        return true;
    }
    std::vector<Vertex> next = m_vertices;
    next.push_back(Vertex{p, std::nullopt});
    std::string note;
    // The curve goes to the vertex before the new one, which was the end of the line until this
    // click.
    if (!autoCurve(next, next.size() - 2, note))
        return false;
    // Copied now because commitVertices replaces m_vertices, and pushed only after it succeeds, so
    // a refused click leaves no undo entry.
    std::vector<Vertex> before = m_vertices;
    if (!commitVertices(std::move(next)))
        return false;
    m_curveNote = note;
    if (!note.empty()) {
        KVON_LOG(Log::Info, QString::fromStdString(note).toStdWString());
        curveCut.emit(true, note);
    }
    m_undo.push_back(std::move(before));
    m_preview = HAlignment();
    m_wendleData.noteCreation(false, m_elementType == ElementType::Curve ? "Curve" : "Line");
    geometryChanged.emit(true);
    return true;
}

// Adds a straight leg at either end whatever the element type: autoCurve is not called, so the
// former end gets no curve. Prepending is passed on so that element ids move with their vertices.
bool DrawToolController::extendGeometryWithLine(const Vec3d& local, bool prepend)
{
    if (m_vertices.empty() || m_closed)
        return false;
    const Vec2d p(local.x, local.y);
    const Vec2d end = prepend ? m_vertices.front().point : m_vertices.back().point;
    if ((p - end).length() <= drawctlEps)
        return false;
    std::vector<Vertex> next = m_vertices;
    if (prepend)
        next.insert(next.begin(), Vertex{p, std::nullopt});
    else
        next.push_back(Vertex{p, std::nullopt});
    std::vector<Vertex> before = m_vertices;
    if (!commitVertices(std::move(next), prepend))
        return false;
    m_undo.push_back(std::move(before));
    m_preview = HAlignment();
    m_wendleData.noteCreation(prepend, "Line");
    geometryChanged.emit(true);
    return true;
}

// Converts three points on an arc into what the vertex list can hold: a PI where the end tangents
// meet, carrying the radius, and the end point. For (0, 0), (3, 1) and (5, 5), d is 20, the centre
// (0, 5), the radius 5 and the angle 90 degrees, which puts the PI at (5, 0).
bool DrawToolController::addThreePointCurve(const Vec2d& through, const Vec2d& end)
{
    const Vec2d a = m_vertices.back().point;
    const Vec2d b = through;
    const Vec2d c = end;
    // Centre of the circle through a, b and c.
    const double d = 2.0 * drawctlCross(b - a, c - a);
    // Zero for points on one line and also when two of them coincide, so no separate test for a
    // repeated click is needed.
    if (std::fabs(d) <= drawctlEps)
        return false;
    const double ab2 = (b - a).x * (b - a).x + (b - a).y * (b - a).y;
    const double ac2 = (c - a).x * (c - a).x + (c - a).y * (c - a).y;
    const Vec2d rel((c - a).y * ab2 - (b - a).y * ac2, (b - a).x * ac2 - (c - a).x * ab2);
    const Vec2d centre(a.x + rel.x / d, a.y + rel.y / d);
    const double radius = (a - centre).length();
    const double turn = d > 0.0 ? 1.0 : -1.0; // +1 left
    // Central angle from a to c in the direction of travel.
    double angle = std::atan2(drawctlCross(a - centre, c - centre), (a - centre).x * (c - centre).x
                                                                      + (a - centre).y * (c - centre).y);
    // atan2 answers between -180 and 180 degrees, counter-clockwise positive. Multiplying by turn
    // makes the way travelled positive; a left curve measured as -90 has really swept 270 and is
    // refused below.
    angle *= turn;
    if (angle < 0.0)
        angle += 2.0 * M_PI;
    if (angle >= M_PI - 1e-6 || angle <= 1e-9)
        return false; // a PI cannot carry half a circle or more
    const Vec2d radial = (a - centre) * (1.0 / radius);
    const Vec2d tangent(-radial.y * turn, radial.x * turn);
    // The PI lies radius * tan(angle / 2) along the start tangent, a length that grows without
    // bound towards 180 degrees, hence the refusal above. The end is equally far from the PI, so
    // the arc takes up both legs whole.
    const Vec2d pi = a + tangent * (radius * std::tan(angle / 2.0));

    std::vector<Vertex> next = m_vertices;
    CurveValues values = DesignSpeeds::defaultCurveValues(0.0);
    values.allowArc = true;
    values.allowSpiralCurveSpiral = false;
    values.curveType = 1;
    values.radius = radius;
    next.push_back(Vertex{pi, values});
    next.push_back(Vertex{c, std::nullopt});
    std::vector<Vertex> before = m_vertices;
    if (!commitVertices(std::move(next)))
        return false;
    // One entry covers both new vertices, so one undo removes the whole arc.
    m_undo.push_back(std::move(before));
    m_preview = HAlignment();
    geometryChanged.emit(true);
    return true;
}

bool DrawToolController::previewPoint(const Vec3d& local)
{
    m_preview = HAlignment();
    if (m_vertices.empty() || m_closed)
        return false;
    const Vec2d p(local.x, local.y);
    std::vector<Vertex> next = m_vertices;
    // The arc itself is not previewed: once the pass-through point is set, straight legs run
    // through it to the cursor. Before that the position is treated like a PI click.
    if (m_action == DesignGeometryLayoutAction::ThreePointCurve && m_curvePassThrough) {
        next.push_back(Vertex{*m_curvePassThrough, std::nullopt});
        next.push_back(Vertex{p, std::nullopt});
    } else {
        next.push_back(Vertex{p, std::nullopt});
        std::string note; // said when the click comes
        if (!autoCurve(next, next.size() - 2, note))
            return false;
    }
    HAlignment solved;
    if (!solve(next, solved))
        return false;
    m_preview = std::move(solved);
    return true;
}

void DrawToolController::clearPreview()
{
    m_preview = HAlignment();
}

bool DrawToolController::closeGeometry()
{
    if (m_kind != GeometryKind::Area || m_closed || m_vertices.size() < 3)
        return false;
    std::vector<Vertex> next = m_vertices;
    next.push_back(Vertex{m_vertices.front().point, std::nullopt});
    std::vector<Vertex> before = m_vertices;
    // commitVertices copies the flag into the definition, so it is set first and taken back on
    // failure.
    m_closed = true;
    if (!commitVertices(std::move(next))) {
        m_closed = false;
        return false;
    }
    m_undo.push_back(std::move(before));
    geometryChanged.emit(true);
    return true;
}

StatusCode DrawToolController::setElementValue(const std::string& elementGuid, bool radius, double value)
{
    if (!std::isfinite(value) || value <= 0.0)
        return StatusCode::InvalidValue;
    const auto def = m_featurizer ? m_featurizer->designGeometry() : nullptr;
    if (!def || m_vertices.size() < 2)
        return StatusCode::NotFound;
    // The kernel changes a copy of the alignment, then the vertices are read back and solved again
    // like any other edit.
    HAlignment edited = def->getConstraintManager()->horizontal();
    const auto& elements = edited.elements();
    const auto found = std::find_if(elements.begin(), elements.end(),
                                    [&](const DesignGeom::HCurve& e) { return e.getGuid() == elementGuid; });
    if (elementGuid.empty() || found == elements.end())
        return StatusCode::NotFound;
    const std::size_t index = static_cast<std::size_t>(found - elements.begin());
    const StatusCode status = radius ? edited.setElementRadius(index, value) : edited.setElementLength(index, value);
    if (status != StatusCode::Ok)
        return status;
    std::vector<Vertex> next = verticesOf(edited);
    if (next.size() != m_vertices.size())
        return StatusCode::InvalidValue;
    // A closed outline keeps its ends together.
    if (m_closed && ((next.front().point - m_vertices.front().point).length() > drawctlEps
                     || (next.back().point - m_vertices.back().point).length() > drawctlEps))
        return StatusCode::InvalidValue;
    std::vector<Vertex> before = m_vertices;
    if (!commitVertices(std::move(next)))
        return StatusCode::InvalidValue;
    m_undo.push_back(std::move(before));
    m_preview = HAlignment();
    m_wendleData.notePropertyUse(radius ? L"Radius" : L"Length");
    geometryChanged.emit(true);
    horizontalEdited.emit(true, true);
    return StatusCode::Ok;
}

// Can run many times in one drag. A position that does not solve leaves the last good one, and no
// undo entry is made until endMove.
bool DrawToolController::moveVertex(std::size_t index, const Vec2d& point)
{
    if (index >= m_vertices.size() || m_vertices.size() < 2 || !std::isfinite(point.x) || !std::isfinite(point.y))
        return false;
    std::vector<Vertex> next = m_vertices;
    next[index].point = point;
    // A closed outline keeps its ends together.
    if (m_closed && (index == 0 || index + 1 == next.size()))
        next[index == 0 ? next.size() - 1 : 0].point = point;
    std::vector<Vertex> before = m_vertices;
    if (!commitVertices(std::move(next)))
        return false;
    // Kept from the first step alone, so cancelling or undoing goes back to before the drag, not
    // to its last step.
    if (!m_moveStart)
        m_moveStart = std::move(before);
    m_preview = HAlignment();
    geometryChanged.emit(true);
    horizontalEdited.emit(true, false);
    return true;
}

bool DrawToolController::endMove()
{
    if (!m_moveStart)
        return false;
    m_undo.push_back(std::move(*m_moveStart));
    m_moveStart.reset();
    horizontalMoveEnded.emit(true, true);
    return true;
}

bool DrawToolController::cancelMove()
{
    if (!m_moveStart)
        return false;
    std::vector<Vertex> start = std::move(*m_moveStart);
    m_moveStart.reset();
    commitVertices(std::move(start));
    m_preview = HAlignment();
    geometryChanged.emit(true);
    horizontalMoveEnded.emit(true, false);
    return true;
}

// A pending pass-through point counts as the latest click and is dropped first, leaving the
// geometry alone. Otherwise the whole former list is solved again; the present one is not kept, so
// there is no redo.
bool DrawToolController::undo()
{
    if (m_curvePassThrough) {
        m_curvePassThrough.reset();
        return true;
    }
    if (m_undo.empty())
        return false;
    std::vector<Vertex> previous = std::move(m_undo.back());
    m_undo.pop_back();
    m_closed = false;
    commitVertices(std::move(previous));
    m_preview = HAlignment();
    geometryChanged.emit(true);
    return true;
}

void DrawToolController::setConfigurator(std::unique_ptr<IDesignGeometryStateConfigurator> configurator)
{
    m_configurator = std::move(configurator);
    if (!m_configurator)
        return;
    std::vector<DesignGeometryLayoutAction> offered;
    std::optional<DesignGeometryLayoutAction> start;
    for (const auto& [action, startWith] : m_configurator->actions()) {
        if (action != DesignGeometryLayoutAction::TangentsByPIs && action != DesignGeometryLayoutAction::ThreePointCurve)
            continue;
        offered.push_back(action);
        if (startWith && !start)
            start = action;
    }
    if (offered.empty()) {
        // As without a configurator: every action, the first current (a
        // layout switched back must not keep the other layout's action).
        KVON_LOG(Log::Warning, L"The draw configurator offers no layout action this controller has");
        offered = {DesignGeometryLayoutAction::TangentsByPIs, DesignGeometryLayoutAction::ThreePointCurve};
    }
    // The list is replaced first because setCurrentElementAction refuses an action that is not in
    // it. With no flag, the first offered action starts.
    m_actions = std::move(offered);
    setCurrentElementAction(start.value_or(m_actions.front()));
}

std::vector<DesignGeometryLayoutAction> DrawToolController::getActions() const
{
    return m_actions;
}

bool DrawToolController::setCurrentElementAction(DesignGeometryLayoutAction action)
{
    if (std::find(m_actions.begin(), m_actions.end(), action) == m_actions.end())
        return false;
    // Choosing the current action again returns true without a signal and keeps a pending
    // pass-through point; a real change drops it.
    if (action != m_action) {
        m_action = action;
        m_curvePassThrough.reset();
        m_wendleData.noteActionChange();
        actionChanged.emit(true);
    }
    return true;
}

std::wstring DrawToolController::getActionDisplayName(DesignGeometryLayoutAction action) const
{
    switch (action) {
    case DesignGeometryLayoutAction::TangentsByPIs: return L"Tangents by PIs";
    case DesignGeometryLayoutAction::ThreePointCurve: return L"Three-point curve";
    }
    return std::wstring();
}

// Affects later clicks only, through autoCurve; vertices already placed keep their curves or
// corners.
void DrawToolController::setElementType(ElementType type)
{
    if (type != m_elementType) {
        m_elementType = type;
        m_wendleData.noteActionChange();
        actionChanged.emit(true);
    }
}

bool DrawToolController::isValid() const
{
    const auto def = m_featurizer ? m_featurizer->designGeometry() : nullptr;
    if (!def)
        return false;
    const HAlignment& h = def->getConstraintManager()->horizontal();
    if (m_kind == GeometryKind::Line)
        return h.vertexCount() >= 2 && h.length() > 0.0;
    // Four vertices are a triangle plus its repeated first point.
    if (!m_closed || h.vertexCount() < 4)
        return false;
    // Shoelace sum over the PIs, ignoring curves: a 10 by 10 square gives 200 or, drawn the other
    // way round, -200, hence the absolute value. An outline folded back on itself gives 0 and is
    // refused.
    double twiceArea = 0.0;
    for (std::size_t i = 0; i + 1 < h.vertexCount(); ++i)
        twiceArea += drawctlCross(h.vertex(i).point, h.vertex(i + 1).point);
    return std::fabs(twiceArea) > drawctlEps;
}

std::shared_ptr<IDesignGeometryDef> DrawToolController::designGeometry() const
{
    return m_featurizer ? m_featurizer->getDesignGeometry() : nullptr;
}

bool DrawToolController::getFirstGeomPoint(Vec3d& local) const
{
    if (m_vertices.empty())
        return false;
    local = Vec3d(m_vertices.front().point.x, m_vertices.front().point.y, 0.0);
    return true;
}

bool DrawToolController::getLastGeomPoint(Vec3d& local) const
{
    if (m_vertices.empty())
        return false;
    local = Vec3d(m_vertices.back().point.x, m_vertices.back().point.y, 0.0);
    return true;
}

bool DrawToolController::getCurvePassThroughPoint(Vec3d& local) const
{
    if (!m_curvePassThrough)
        return false;
    local = Vec3d(m_curvePassThrough->x, m_curvePassThrough->y, 0.0);
    return true;
}

ClassFeatureID DrawToolController::commitDesignGeometry()
{
    // Also covers a null featurizer, which is why the pointer is used below without a test.
    if (!isValid()) {
        KVON_LOG(Log::Warning, L"The drawn design geometry is not valid; nothing was committed");
        return ClassFeatureID();
    }
    if (m_designSpeed > 0.0) {
        if (auto def = m_featurizer->designGeometry()) {
            auto cm = def->getConstraintManager();
            // Set at the start station before the write so that the featurizer's geometry already
            // has it; a speed of zero or less adds nothing.
            cm->designSpeeds().setSpeed(cm->horizontal().startStation(), m_designSpeed);
        }
    }
    return m_featurizer->commitDesignGeometry();
}

} // namespace kvon::DesignGeometry
