#include "HAlignment.h"

#include "Clothoid.h"
#include "Guid.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace kvon::DesignGeom {

namespace {

// Lengths below this count as zero; points closer than it coincide.
constexpr double halignEps = 1e-9;
// A PI that turns back on itself has no curve.
constexpr double halignMaxDeflection = M_PI - 1e-6;

double halignHeading(const Vec2d& d)
{
    return std::atan2(d.y, d.x);
}

// Shifts of a spiral of length ls into radius r: p (offset of the shifted
// circle) and k (distance from the spiral's start to the circle's foot).
void halignSpiralShift(double r, double ls, double& p, double& k)
{
    if (ls <= 0.0) {
        p = 0.0;
        k = 0.0;
        return;
    }
    double x = 0.0;
    double y = 0.0;
    clothoidLocalPoint(ls, r * ls, x, y);
    const double theta = ls / (2.0 * r);
    p = y - r * (1.0 - std::cos(theta));
    k = x - r * std::sin(theta);
}

// Tangent lengths of a curve of the given kind at a PI of absolute deflection d.
StatusCode halignTangents(double d, HPIType type, double r, double ls1, double ls2, double& t1, double& t2)
{
    t1 = 0.0;
    t2 = 0.0;
    if (type == HPIType::None)
        return StatusCode::Ok;
    if (!(r > 0.0) || !std::isfinite(r) || !(d < halignMaxDeflection))
        return StatusCode::InvalidValue;
    if (type == HPIType::Arc) {
        t1 = t2 = r * std::tan(d / 2.0);
        return std::isfinite(t1) ? StatusCode::Ok : StatusCode::InvalidValue;
    }
    if (!(ls1 >= 0.0) || !(ls2 >= 0.0) || !std::isfinite(ls1) || !std::isfinite(ls2) || d < halignEps)
        return StatusCode::InvalidValue;
    // The spirals take ls / (2r) of the deflection each; the arc needs the rest.
    if (d - (ls1 + ls2) / (2.0 * r) < -1e-12)
        return StatusCode::InvalidValue;
    double p1 = 0.0;
    double k1 = 0.0;
    double p2 = 0.0;
    double k2 = 0.0;
    halignSpiralShift(r, ls1, p1, k1);
    halignSpiralShift(r, ls2, p2, k2);
    // PI at the origin, incoming tangent along +x, turning left: the shifted
    // circle's centre lies r + p1 from the incoming and r + p2 from the
    // outgoing tangent.
    const double cy = r + p1;
    const double cx = ((r + p1) * std::cos(d) - (r + p2)) / std::sin(d);
    t1 = k1 - cx;
    t2 = k2 + cx * std::cos(d) + cy * std::sin(d);
    if (!std::isfinite(t1) || !std::isfinite(t2) || t1 < -halignEps || t2 < -halignEps)
        return StatusCode::InvalidValue;
    return StatusCode::Ok;
}

} // namespace

// --- CurveChangeInfo ---------------------------------------------------------

void CurveChangeInfo::clear()
{
    added.clear();
    deleted.clear();
    modified.clear();
}

void CurveChangeInfo::recordAdded(const HCurve& c)
{
    deleted.erase(c.guid);
    modified.erase(c.guid);
    added[c.guid] = c;
}

void CurveChangeInfo::recordDeleted(const HCurve& c)
{
    added.erase(c.guid);
    modified.erase(c.guid);
    deleted[c.guid] = c;
}

void CurveChangeInfo::recordModified(const HCurve& c)
{
    added.erase(c.guid);
    deleted.erase(c.guid);
    modified[c.guid] = c;
}

// --- construction ----------------------------------------------------------

HAlignment::HAlignment() = default;

HAlignment::HAlignment(const std::vector<Vec2d>& points, double startStation)
    : m_startStation(std::isfinite(startStation) ? startStation : 0.0)
{
    if (setPoints(points) != StatusCode::Ok)
        m_vertices.clear();
}

StatusCode HAlignment::setPoints(const std::vector<Vec2d>& points)
{
    if (points.size() < 2)
        return StatusCode::InvalidValue;
    return applyEdit([&] {
        m_vertices.clear();
        for (const Vec2d& p : points) {
            if (!std::isfinite(p.x) || !std::isfinite(p.y))
                return StatusCode::InvalidValue;
            HVertex v;
            v.point = p;
            m_vertices.push_back(v);
        }
        return StatusCode::Ok;
    });
}

void HAlignment::setStartStation(double station)
{
    if (!std::isfinite(station))
        return;
    const double shift = station - m_startStation;
    m_startStation = station;
    for (HCurve& e : m_elements)
        e.startStation += shift;
    for (double& s : m_elementStarts)
        s += shift;
}

// --- solving ---------------------------------------------------------------

StatusCode HAlignment::solveVertex(std::size_t i, Solved& out) const
{
    out = Solved();
    if (i == 0 || i + 1 >= m_vertices.size())
        return StatusCode::Ok;
    const HVertex& v = m_vertices[i];
    const Vec2d din = v.point - m_vertices[i - 1].point;
    const Vec2d dout = m_vertices[i + 1].point - v.point;
    out.deflection = std::atan2(din.x * dout.y - din.y * dout.x, din.dot(dout));
    return halignTangents(std::fabs(out.deflection), v.type, v.radius, v.spiralLength1, v.spiralLength2,
                          out.tangentIn, out.tangentOut);
}

void HAlignment::ensureIds(HVertex& v)
{
    auto give = [this](std::string& guid, std::uint32_t& id) {
        if (guid.empty()) {
            guid = makeGuid();
            id = m_nextElementId++;
        }
    };
    auto drop = [](std::string& guid, std::uint32_t& id) {
        guid.clear();
        id = 0;
    };
    give(v.lineGuid, v.lineId);
    if (v.type == HPIType::None)
        drop(v.arcGuid, v.arcId);
    else
        give(v.arcGuid, v.arcId);
    if (v.type == HPIType::SpiralArcSpiral) {
        give(v.spiralInGuid, v.spiralInId);
        give(v.spiralOutGuid, v.spiralOutId);
    } else {
        drop(v.spiralInGuid, v.spiralInId);
        drop(v.spiralOutGuid, v.spiralOutId);
    }
}

StatusCode HAlignment::rebuild()
{
    const std::size_t n = m_vertices.size();
    if (n < 2)
        return StatusCode::InvalidValue;
    std::vector<Solved> solved(n);
    for (std::size_t i = 0; i + 1 < n; ++i)
        if ((m_vertices[i + 1].point - m_vertices[i].point).length() < halignEps)
            return StatusCode::InvalidValue;
    for (std::size_t i = 0; i < n; ++i) {
        // End vertices carry no curve.
        if (i == 0 || i + 1 == n) {
            m_vertices[i].type = HPIType::None;
        }
        const StatusCode st = solveVertex(i, solved[i]);
        if (st != StatusCode::Ok)
            return st;
    }
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const double seg = (m_vertices[i + 1].point - m_vertices[i].point).length();
        if (seg - solved[i].tangentOut - solved[i + 1].tangentIn < -halignEps)
            return StatusCode::CurvesOverlap;
    }

    std::vector<HCurve> elements;
    elements.reserve(3 * n);
    auto push = [&](HCurve& c) {
        if (c.length > halignEps)
            elements.push_back(c);
    };
    for (std::size_t i = 0; i + 1 < n; ++i) {
        HVertex& v = m_vertices[i];
        ensureIds(v);
        const Vec2d d = (m_vertices[i + 1].point - v.point).normalized();
        if (i > 0 && v.type != HPIType::None) {
            const Vec2d din = (v.point - m_vertices[i - 1].point).normalized();
            const Solved& s = solved[i];
            const int turn = s.deflection >= 0.0 ? 1 : -1;
            const double defl = std::fabs(s.deflection);
            const double hin = halignHeading(din);
            const double hout = halignHeading(d);
            const double ls1 = v.type == HPIType::SpiralArcSpiral ? v.spiralLength1 : 0.0;
            const double ls2 = v.type == HPIType::SpiralArcSpiral ? v.spiralLength2 : 0.0;
            Vec2d arcStart = v.point - din * s.tangentIn;
            if (ls1 > 0.0) {
                HCurve c;
                c.guid = v.spiralInGuid;
                c.elementId = v.spiralInId;
                c.type = HCurveType::Spiral;
                c.vertex = i;
                c.turn = turn;
                c.radius = v.radius;
                c.length = ls1;
                c.zeroPoint = arcStart;
                c.zeroHeading = hin;
                c.zeroTurn = turn;
                c.a2 = v.radius * ls1;
                c.startPoint = arcStart;
                c.startHeading = hin;
                c.endPoint = c.pointAt(ls1);
                arcStart = c.endPoint;
                push(c);
            }
            HCurve arc;
            arc.guid = v.arcGuid;
            arc.elementId = v.arcId;
            arc.type = HCurveType::Arc;
            arc.vertex = i;
            arc.turn = turn;
            arc.radius = v.radius;
            arc.startPoint = arcStart;
            arc.startHeading = hin + turn * ls1 / (2.0 * v.radius);
            arc.length = std::max(0.0, v.radius * (defl - (ls1 + ls2) / (2.0 * v.radius)));
            arc.endPoint = ls2 > 0.0 ? arc.pointAt(arc.length) : v.point + d * s.tangentOut;
            push(arc);
            if (ls2 > 0.0) {
                HCurve c;
                c.guid = v.spiralOutGuid;
                c.elementId = v.spiralOutId;
                c.type = HCurveType::Spiral;
                c.vertex = i;
                c.turn = turn;
                c.radius = v.radius;
                c.length = ls2;
                c.zeroPoint = v.point + d * s.tangentOut;
                c.zeroHeading = hout + M_PI;
                c.zeroTurn = -turn;
                c.a2 = v.radius * ls2;
                c.reversed = true;
                c.startPoint = c.pointAt(0.0);
                c.startHeading = hout - turn * ls2 / (2.0 * v.radius);
                c.endPoint = c.zeroPoint;
                push(c);
            }
        }
        HCurve line;
        line.guid = v.lineGuid;
        line.elementId = v.lineId;
        line.type = HCurveType::Line;
        line.vertex = i;
        line.startPoint = v.point + d * solved[i].tangentOut;
        line.endPoint = m_vertices[i + 1].point - d * solved[i + 1].tangentIn;
        line.startHeading = halignHeading(d);
        line.length = std::max(0.0, (line.endPoint - line.startPoint).dot(d));
        push(line);
    }
    ensureIds(m_vertices[n - 1]);

    std::vector<double> starts;
    starts.reserve(elements.size());
    double station = m_startStation;
    for (HCurve& e : elements) {
        e.startStation = station;
        starts.push_back(station);
        station += e.length;
    }
    m_solved.swap(solved);
    m_elements.swap(elements);
    m_elementStarts.swap(starts);
    m_length = station - m_startStation;
    return StatusCode::Ok;
}

template <typename Edit>
StatusCode HAlignment::applyEdit(Edit edit)
{
    std::vector<HVertex> backup = m_vertices;
    const std::uint32_t nextId = m_nextElementId;
    std::vector<HCurve> before = m_elements;
    StatusCode st = edit();
    if (st == StatusCode::Ok)
        st = rebuild();
    if (st != StatusCode::Ok) {
        m_vertices.swap(backup);
        m_nextElementId = nextId;
        return st;
    }
    diffInto(before);
    return StatusCode::Ok;
}

StatusCode HAlignment::restoreElementIds(const std::vector<HVertex>& stored)
{
    if (stored.size() != m_vertices.size())
        return StatusCode::InvalidValue;
    std::vector<HVertex> vertices = m_vertices;
    std::unordered_map<std::string, int> guids;
    std::unordered_map<std::uint32_t, int> ids;
    std::uint32_t highest = 0;
    // Both set or both empty; unique across the alignment.
    auto take = [&](const std::string& guid, std::uint32_t id, std::string& toGuid, std::uint32_t& toId) {
        if (guid.empty() != (id == 0))
            return false;
        if (guid.empty())
            return true;
        if (!guids.emplace(guid, 0).second || !ids.emplace(id, 0).second)
            return false;
        highest = std::max(highest, id);
        toGuid = guid;
        toId = id;
        return true;
    };
    for (std::size_t i = 0; i < stored.size(); ++i) {
        const HVertex& from = stored[i];
        HVertex& to = vertices[i];
        to.lineGuid.clear();
        to.lineId = 0;
        to.arcGuid.clear();
        to.arcId = 0;
        to.spiralInGuid.clear();
        to.spiralInId = 0;
        to.spiralOutGuid.clear();
        to.spiralOutId = 0;
        // The end vertex's line GUID is kept too: it names the tangent that a
        // point appended later makes.
        bool ok = take(from.lineGuid, from.lineId, to.lineGuid, to.lineId);
        if (ok && to.type != HPIType::None)
            ok = take(from.arcGuid, from.arcId, to.arcGuid, to.arcId);
        if (ok && to.type == HPIType::SpiralArcSpiral)
            ok = take(from.spiralInGuid, from.spiralInId, to.spiralInGuid, to.spiralInId)
                 && take(from.spiralOutGuid, from.spiralOutId, to.spiralOutGuid, to.spiralOutId);
        if (!ok)
            return StatusCode::InvalidValue;
    }
    // Elements left without a stored identity get new ones after the highest id.
    std::vector<HVertex> backup = m_vertices;
    const std::uint32_t nextId = m_nextElementId;
    m_vertices.swap(vertices);
    m_nextElementId = highest + 1;
    const StatusCode st = rebuild();
    if (st != StatusCode::Ok) {
        m_vertices.swap(backup);
        m_nextElementId = nextId;
        rebuild();
        return st;
    }
    m_changes.clear();
    return StatusCode::Ok;
}

void HAlignment::diffInto(const std::vector<HCurve>& before)
{
    m_changes.clear();
    std::unordered_map<std::string, const HCurve*> old;
    old.reserve(before.size());
    for (const HCurve& c : before)
        old.emplace(c.guid, &c);
    for (const HCurve& c : m_elements) {
        auto it = old.find(c.guid);
        if (it == old.end()) {
            m_changes.recordAdded(c);
            continue;
        }
        // A station that moved with the elements before it is no change.
        if (!it->second->sameGeometry(c))
            m_changes.recordModified(c);
        old.erase(it);
    }
    for (const HCurve& c : before)
        if (old.count(c.guid))
            m_changes.recordDeleted(c);
}

// --- vertex answers --------------------------------------------------------

double HAlignment::tangentIn(std::size_t i) const
{
    return i < m_solved.size() ? m_solved[i].tangentIn : 0.0;
}

double HAlignment::tangentOut(std::size_t i) const
{
    return i < m_solved.size() ? m_solved[i].tangentOut : 0.0;
}

double HAlignment::deflection(std::size_t i) const
{
    return i < m_solved.size() ? m_solved[i].deflection : 0.0;
}

HorizontalConstraintType HAlignment::getHorizontalConstraintType(std::size_t i) const
{
    if (i >= m_vertices.size())
        return HorizontalConstraintType::Unknown;
    switch (m_vertices[i].type) {
    case HPIType::Arc:
        return HorizontalConstraintType::Arc;
    case HPIType::SpiralArcSpiral:
        return HorizontalConstraintType::SpiralCurveSpiral;
    case HPIType::None:
        break;
    }
    return HorizontalConstraintType::None;
}

CurveValues HAlignment::curveValues(std::size_t i) const
{
    CurveValues values;
    if (i >= m_vertices.size() || m_vertices[i].type == HPIType::None)
        return values;
    const HVertex& v = m_vertices[i];
    values.radius = v.radius;
    values.curveType = v.type == HPIType::Arc ? 1 : 2;
    values.spiralLength1 = v.type == HPIType::Arc ? 0.0 : v.spiralLength1;
    values.spiralLength2 = v.type == HPIType::Arc ? 0.0 : v.spiralLength2;
    return values;
}

// --- elements and stations ---------------------------------------------------

const HCurve* HAlignment::getCurve(const std::string& guid) const
{
    const int i = elementIndex(guid);
    return i < 0 ? nullptr : &m_elements[static_cast<std::size_t>(i)];
}

int HAlignment::elementIndex(const std::string& guid) const
{
    for (std::size_t i = 0; i < m_elements.size(); ++i)
        if (m_elements[i].guid == guid)
            return static_cast<int>(i);
    return -1;
}

int HAlignment::elementIndex(DesignGeomElementID id) const
{
    if (!id.isValid())
        return -1;
    for (std::size_t i = 0; i < m_elements.size(); ++i)
        if (m_elements[i].elementId == id.index)
            return static_cast<int>(i);
    return -1;
}

int HAlignment::curveElementOfVertex(std::size_t i) const
{
    for (std::size_t e = 0; e < m_elements.size(); ++e)
        if (m_elements[e].vertex == i && m_elements[e].type != HCurveType::Line)
            return static_cast<int>(e);
    return -1;
}

int HAlignment::elementAt(double station) const
{
    if (m_elements.empty() || !(station >= m_startStation - halignEps) || !(station <= endStation() + halignEps))
        return -1;
    auto it = std::upper_bound(m_elementStarts.begin(), m_elementStarts.end(), station);
    const std::ptrdiff_t idx = std::max<std::ptrdiff_t>(0, (it - m_elementStarts.begin()) - 1);
    return static_cast<int>(idx);
}

bool HAlignment::pointAt(double station, Vec2d& point, double* heading) const
{
    const int e = elementAt(station);
    if (e < 0)
        return false;
    const HCurve& c = m_elements[static_cast<std::size_t>(e)];
    const double s = station - c.startStation;
    point = c.pointAt(s);
    if (heading)
        *heading = c.headingAt(s);
    return true;
}

bool HAlignment::locate(const Vec2d& p, HLocation& location, double tolerance) const
{
    if (m_elements.empty() || !std::isfinite(p.x) || !std::isfinite(p.y))
        return false;
    // No point of an element of length L from A is farther from A than L:
    // seeded with the element that starts nearest p, the search skips every
    // element that cannot come nearer than the best so far, so a grip placed
    // on a long alignment costs a few exact distances, not one per element.
    // The first of equally near elements still wins.
    std::size_t seed = 0;
    double seedStart = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < m_elements.size(); ++i) {
        const double d = (p - m_elements[i].startPoint).lengthSquared();
        if (d < seedStart) {
            seedStart = d;
            seed = i;
        }
    }
    int best = static_cast<int>(seed);
    double bestS = m_elements[seed].nearestDistance(p);
    double bestD = (m_elements[seed].pointAt(bestS) - p).lengthSquared();
    double bestDistance = std::sqrt(bestD);
    for (std::size_t i = 0; i < m_elements.size(); ++i) {
        if (i == seed)
            continue;
        const HCurve& e = m_elements[i];
        // A little slack for an end point solved apart from pointAt.
        const double reach = bestDistance + e.length + 1e-6;
        if ((p - e.startPoint).lengthSquared() > reach * reach)
            continue;
        const double s = e.nearestDistance(p);
        const double d = (e.pointAt(s) - p).lengthSquared();
        if (d < bestD || (d == bestD && static_cast<int>(i) < best)) {
            bestD = d;
            bestDistance = std::sqrt(d);
            bestS = s;
            best = static_cast<int>(i);
        }
    }
    const HCurve& c = m_elements[static_cast<std::size_t>(best)];
    const Vec2d foot = c.pointAt(bestS);
    const double h = c.headingAt(bestS);
    const Vec2d dir(std::cos(h), std::sin(h));
    const double along = (p - foot).dot(dir);
    if (best == 0 && bestS <= halignEps && along < -tolerance)
        return false;
    if (static_cast<std::size_t>(best) + 1 == m_elements.size() && bestS >= c.length - halignEps && along > tolerance)
        return false;
    location.station = c.startStation + bestS;
    location.offset = (p - foot).dot(Vec2d(dir.y, -dir.x));
    location.point = foot;
    location.heading = h;
    location.element = best;
    return true;
}

bool HAlignment::getStationOffset(const Vec2d& p, double& station, double& offset, double tolerance) const
{
    HLocation loc;
    if (!locate(p, loc, tolerance))
        return false;
    station = loc.station;
    offset = loc.offset;
    return true;
}

int HAlignment::nearestElement(const Vec2d& p) const
{
    HLocation loc;
    // Any tolerance: the nearest element exists beyond the ends too.
    if (!locate(p, loc, std::numeric_limits<double>::infinity()))
        return -1;
    return loc.element;
}

BBox<2, double> HAlignment::getHBBox(std::size_t element) const
{
    if (element >= m_elements.size())
        return {};
    return m_elements[element].boundingBox();
}

std::vector<Vec2d> HAlignment::tessellate(double chordTolerance) const
{
    std::vector<Vec2d> points;
    for (const HCurve& c : m_elements) {
        std::vector<Vec2d> part = c.tessellate(chordTolerance);
        points.insert(points.end(), points.empty() ? part.begin() : part.begin() + 1, part.end());
    }
    return points;
}

// --- control points ----------------------------------------------------------

std::vector<std::pair<CONTROL_POINT_ID, eGripType>> HAlignment::getConstraintControlIds() const
{
    std::vector<std::pair<CONTROL_POINT_ID, eGripType>> ids;
    const std::size_t n = m_vertices.size();
    auto add = [&](std::size_t index, eGripType kind, double param) {
        CONTROL_POINT_ID id;
        id.index = static_cast<std::uint32_t>(index);
        id.kind = static_cast<std::uint32_t>(kind);
        id.horizontal = true;
        id.param = param;
        ids.emplace_back(id, kind);
    };
    for (std::size_t i = 0; i < n; ++i) {
        const eGripType kind = i == 0 ? eGripType::StartPoint
            : i + 1 == n               ? eGripType::EndPoint
                                       : eGripType::PointOfIntersection;
        add(i, kind, 0.0);
    }
    for (const HCurve& c : m_elements) {
        if (c.type == HCurveType::Line)
            add(c.vertex, eGripType::MidPoint, c.startStation + c.length / 2.0);
    }
    for (std::size_t i = 1; i + 1 < n; ++i) {
        if (m_vertices[i].type == HPIType::None)
            continue;
        add(i, eGripType::CurveStartPoint, 0.0);
        add(i, eGripType::CurveEndPoint, 0.0);
        add(i, eGripType::CurveMidPoint, 0.0);
    }
    return ids;
}

bool HAlignment::getControlPoint(const CONTROL_POINT_ID& id, Vec2d& point) const
{
    const std::size_t i = id.index;
    if (i >= m_vertices.size())
        return false;
    switch (id.gripType()) {
    case eGripType::StartPoint:
    case eGripType::EndPoint:
    case eGripType::PointOfIntersection:
    case eGripType::LinePassThroughPoint:
        point = m_vertices[i].point;
        return true;
    case eGripType::MidPoint:
        for (const HCurve& c : m_elements)
            if (c.type == HCurveType::Line && c.vertex == i) {
                point = c.pointAt(c.length / 2.0);
                return true;
            }
        return false;
    case eGripType::CurveStartPoint:
    case eGripType::CurveEndPoint:
    case eGripType::CurveMidPoint: {
        int first = -1;
        int last = -1;
        int arc = -1;
        for (std::size_t e = 0; e < m_elements.size(); ++e) {
            const HCurve& c = m_elements[e];
            if (c.vertex != i || c.type == HCurveType::Line)
                continue;
            if (first < 0)
                first = static_cast<int>(e);
            last = static_cast<int>(e);
            if (c.type == HCurveType::Arc)
                arc = static_cast<int>(e);
        }
        if (first < 0)
            return false;
        if (id.gripType() == eGripType::CurveStartPoint)
            point = m_elements[static_cast<std::size_t>(first)].startPoint;
        else if (id.gripType() == eGripType::CurveEndPoint)
            point = m_elements[static_cast<std::size_t>(last)].endPoint;
        else if (arc >= 0)
            point = m_elements[static_cast<std::size_t>(arc)].pointAt(m_elements[static_cast<std::size_t>(arc)].length / 2.0);
        else
            return false;
        return true;
    }
    default:
        return false;
    }
}

// --- edits -------------------------------------------------------------------

StatusCode HAlignment::moveControlPoint(const CONTROL_POINT_ID& id, const Vec2d& point)
{
    switch (id.gripType()) {
    case eGripType::StartPoint:
    case eGripType::EndPoint:
    case eGripType::PointOfIntersection:
    case eGripType::LinePassThroughPoint:
        return moveVertex(id.index, point);
    case eGripType::CurveStartPoint:
        return moveCurveEnd(id.index, point, true);
    case eGripType::CurveEndPoint:
        return moveCurveEnd(id.index, point, false);
    case eGripType::CurveMidPoint:
        return moveCurveMid(id.index, point);
    default:
        return StatusCode::InvalidValue;
    }
}

StatusCode HAlignment::moveVertex(std::size_t i, const Vec2d& point)
{
    if (i >= m_vertices.size())
        return StatusCode::InvalidIndex;
    if (!std::isfinite(point.x) || !std::isfinite(point.y))
        return StatusCode::InvalidValue;
    return applyEdit([&] {
        m_vertices[i].point = point;
        return StatusCode::Ok;
    });
}

StatusCode HAlignment::moveCurveEnd(std::size_t i, const Vec2d& point, bool atStart)
{
    if (i == 0 || i + 1 >= m_vertices.size())
        return StatusCode::InvalidIndex;
    const HVertex& v = m_vertices[i];
    if (v.type == HPIType::None)
        return StatusCode::NotFound;
    if (!std::isfinite(point.x) || !std::isfinite(point.y))
        return StatusCode::InvalidValue;
    const Vec2d din = (v.point - m_vertices[i - 1].point).normalized();
    const Vec2d dout = (m_vertices[i + 1].point - v.point).normalized();
    const double wanted = atStart ? (v.point - point).dot(din) : (point - v.point).dot(dout);
    if (!(wanted > halignEps))
        return StatusCode::InvalidValue;
    const double defl = std::fabs(m_solved[i].deflection);
    const double ls1 = v.type == HPIType::SpiralArcSpiral ? v.spiralLength1 : 0.0;
    const double ls2 = v.type == HPIType::SpiralArcSpiral ? v.spiralLength2 : 0.0;
    auto tangentFor = [&](double r, double& t) {
        double t1 = 0.0;
        double t2 = 0.0;
        const StatusCode st = halignTangents(defl, v.type, r, ls1, ls2, t1, t2);
        t = atStart ? t1 : t2;
        return st == StatusCode::Ok;
    };
    // The tangent grows with the radius: bracket the wanted one and bisect.
    double lo = std::max((ls1 + ls2) / (2.0 * std::max(defl, halignEps)), 1e-9);
    double t = 0.0;
    if (!tangentFor(lo, t) || t > wanted)
        return StatusCode::InvalidValue;
    double hi = std::max(lo * 2.0, 1.0);
    while (tangentFor(hi, t) && t < wanted && hi < 1e12)
        hi *= 2.0;
    if (!(hi < 1e12))
        return StatusCode::RadiusTooLarge;
    for (int k = 0; k < 200 && hi - lo > 1e-13 * hi; ++k) {
        const double mid = (lo + hi) / 2.0;
        if (tangentFor(mid, t) && t < wanted)
            lo = mid;
        else
            hi = mid;
    }
    CurveValues values = curveValues(i);
    values.radius = (lo + hi) / 2.0;
    const StatusCode st = setPICurveValues(i, values);
    return st == StatusCode::CurvesOverlap ? StatusCode::RadiusTooLarge : st;
}

StatusCode HAlignment::moveCurveMid(std::size_t i, const Vec2d& point)
{
    if (i == 0 || i + 1 >= m_vertices.size())
        return StatusCode::InvalidIndex;
    if (m_vertices[i].type == HPIType::None)
        return StatusCode::NotFound;
    if (!std::isfinite(point.x) || !std::isfinite(point.y))
        return StatusCode::InvalidValue;
    const Vec2d pi = m_vertices[i].point;
    const double wanted = (point - pi).length();
    if (!(wanted > halignEps))
        return StatusCode::InvalidValue;
    CONTROL_POINT_ID mid;
    mid.index = static_cast<std::uint32_t>(i);
    mid.kind = static_cast<std::uint32_t>(eGripType::CurveMidPoint);
    mid.horizontal = true;
    // The middle's distance from the PI grows in proportion to the radius
    // (nearly so with spirals): scale the radius until it is the wanted one.
    // A refused step leaves the last accepted curve.
    const HAlignment before = *this;
    for (int k = 0; k < 60; ++k) {
        Vec2d now;
        if (!getControlPoint(mid, now))
            return StatusCode::NotFound;
        const double at = (now - pi).length();
        if (!(at > halignEps))
            return StatusCode::InvalidValue;
        if (std::fabs(at - wanted) <= 1e-10 * wanted)
            break;
        CurveValues values = curveValues(i);
        values.radius *= wanted / at;
        const StatusCode st = setPICurveValues(i, values);
        if (st != StatusCode::Ok) {
            *this = before;
            return st == StatusCode::CurvesOverlap ? StatusCode::RadiusTooLarge : st;
        }
    }
    // What the whole move changed, not only its last step.
    diffInto(before.m_elements);
    return StatusCode::Ok;
}

double HAlignment::maxRadius(std::size_t i) const
{
    if (i == 0 || i + 1 >= m_vertices.size() || m_solved.size() != m_vertices.size())
        return 0.0;
    const HVertex& v = m_vertices[i];
    const double roomIn = (v.point - m_vertices[i - 1].point).length() - m_solved[i - 1].tangentOut;
    const double roomOut = (m_vertices[i + 1].point - v.point).length() - m_solved[i + 1].tangentIn;
    const double defl = std::fabs(m_solved[i].deflection);
    if (v.type != HPIType::SpiralArcSpiral) {
        if (defl >= halignMaxDeflection)
            return 0.0;
        const double t = std::tan(defl / 2.0);
        if (t <= 0.0)
            return std::numeric_limits<double>::infinity();
        return std::max(0.0, std::min(roomIn, roomOut) / t);
    }
    auto fits = [&](double r) {
        double t1 = 0.0;
        double t2 = 0.0;
        return halignTangents(defl, v.type, r, v.spiralLength1, v.spiralLength2, t1, t2) == StatusCode::Ok
            && t1 <= roomIn && t2 <= roomOut;
    };
    double lo = std::max((v.spiralLength1 + v.spiralLength2) / (2.0 * std::max(defl, halignEps)), 1e-9);
    if (!fits(lo))
        return 0.0;
    double hi = lo * 2.0;
    while (fits(hi) && hi < 1e12)
        hi *= 2.0;
    for (int k = 0; k < 200 && hi - lo > 1e-13 * hi; ++k) {
        const double mid = (lo + hi) / 2.0;
        (fits(mid) ? lo : hi) = mid;
    }
    return lo;
}

double HAlignment::getMaxRadiusBetweenElements(std::size_t first, std::size_t second) const
{
    if (first >= m_elements.size() || second >= m_elements.size())
        return 0.0;
    const HCurve& a = m_elements[first];
    const HCurve& b = m_elements[second];
    if (a.type != HCurveType::Line || b.type != HCurveType::Line || a.vertex + 1 != b.vertex)
        return 0.0;
    return maxRadius(b.vertex);
}

StatusCode HAlignment::insertPI(std::size_t before, const Vec2d& point)
{
    if (before == 0 || before >= m_vertices.size())
        return StatusCode::InvalidIndex;
    if (!std::isfinite(point.x) || !std::isfinite(point.y))
        return StatusCode::InvalidValue;
    return applyEdit([&] {
        HVertex v;
        v.point = point;
        m_vertices.insert(m_vertices.begin() + static_cast<std::ptrdiff_t>(before), v);
        return StatusCode::Ok;
    });
}

StatusCode HAlignment::deletePI(std::size_t i)
{
    if (i >= m_vertices.size())
        return StatusCode::InvalidIndex;
    if (m_vertices.size() < 3)
        return StatusCode::InvalidValue;
    return applyEdit([&] {
        m_vertices.erase(m_vertices.begin() + static_cast<std::ptrdiff_t>(i));
        return StatusCode::Ok;
    });
}

StatusCode HAlignment::deletePI(const Vec2d& position, double tolerance)
{
    for (std::size_t i = 0; i < m_vertices.size(); ++i)
        if ((m_vertices[i].point - position).length() <= tolerance)
            return deletePI(i);
    return StatusCode::NotFound;
}

StatusCode HAlignment::addPICurve(std::size_t i, const CurveValues& values)
{
    if (i == 0 || i + 1 >= m_vertices.size())
        return StatusCode::InvalidIndex;
    if (m_vertices[i].type != HPIType::None)
        return StatusCode::InvalidValue;
    return setPICurveValues(i, values);
}

StatusCode HAlignment::setPICurveValues(std::size_t i, const CurveValues& values)
{
    return setPICurveValues(std::vector<std::pair<std::size_t, CurveValues>>{{i, values}});
}

StatusCode HAlignment::setPICurveValues(const std::vector<std::pair<std::size_t, CurveValues>>& curves)
{
    for (const auto& [i, values] : curves) {
        if (i == 0 || i + 1 >= m_vertices.size())
            return StatusCode::InvalidIndex;
        if (values.curveType != 1 && values.curveType != 2)
            return StatusCode::InvalidValue;
    }
    return applyEdit([&] {
        for (const auto& [i, values] : curves) {
            HVertex& v = m_vertices[i];
            v.type = values.curveType == 1 ? HPIType::Arc : HPIType::SpiralArcSpiral;
            v.radius = values.radius;
            v.spiralLength1 = values.curveType == 2 ? values.spiralLength1 : 0.0;
            v.spiralLength2 = values.curveType == 2 ? values.spiralLength2 : 0.0;
        }
        return StatusCode::Ok;
    });
}

StatusCode HAlignment::deleteCurve(std::size_t i)
{
    if (i == 0 || i + 1 >= m_vertices.size())
        return StatusCode::InvalidIndex;
    if (m_vertices[i].type == HPIType::None)
        return StatusCode::NotFound;
    return applyEdit([&] {
        m_vertices[i].type = HPIType::None;
        return StatusCode::Ok;
    });
}

StatusCode HAlignment::setElementLength(std::size_t element, double length)
{
    if (element >= m_elements.size())
        return StatusCode::InvalidIndex;
    if (!(length > halignEps) || !std::isfinite(length))
        return StatusCode::InvalidValue;
    const HCurve c = m_elements[element];
    const std::size_t i = c.vertex;
    const HVertex& v = m_vertices[i];
    CurveValues values = curveValues(i);
    switch (c.type) {
    case HCurveType::Arc: {
        const double defl = std::fabs(m_solved[i].deflection);
        if (defl < halignEps)
            return StatusCode::InvalidValue;
        // Arc length = R * defl - (Ls1 + Ls2) / 2 with the spirals kept.
        values.radius = (length + (values.spiralLength1 + values.spiralLength2) / 2.0) / defl;
        return setPICurveValues(i, values);
    }
    case HCurveType::Spiral:
        (c.guid == v.spiralInGuid ? values.spiralLength1 : values.spiralLength2) = length;
        return setPICurveValues(i, values);
    case HCurveType::Line: {
        const std::size_t n = m_vertices.size();
        const Vec2d d(std::cos(c.startHeading), std::sin(c.startHeading));
        if (i + 2 == n) {
            const Vec2d end = m_vertices[i].point + d * (tangentOut(i) + length);
            return moveVertex(n - 1, end);
        }
        if (i == 0)
            return moveVertex(0, m_vertices[1].point - d * (tangentIn(1) + length));
        return StatusCode::InvalidValue;
    }
    }
    return StatusCode::InvalidValue;
}

StatusCode HAlignment::setElementRadius(std::size_t element, double radius)
{
    if (element >= m_elements.size())
        return StatusCode::InvalidIndex;
    const HCurve& c = m_elements[element];
    if (c.type != HCurveType::Arc)
        return StatusCode::InvalidValue;
    CurveValues values = curveValues(c.vertex);
    values.radius = radius;
    return setPICurveValues(c.vertex, values);
}

} // namespace kvon::DesignGeom
