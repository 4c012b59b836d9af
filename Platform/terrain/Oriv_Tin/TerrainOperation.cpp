#include "TerrainOperation.h"

#include "GradingComponent.h"

#include <Oriv_Json/Dom.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kvon {

namespace {

// Whether the ring's edge ab crosses the ray from (x, y) towards +x: an odd
// count of crossings puts the point inside.
bool tinRayCrosses(const Vec3d& a, const Vec3d& b, double x, double y)
{
    return (a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x;
}

// The plan distance from (x, y) to the segment ab and the segment's height
// at its nearest point.
void tinNearestOnSegment(const Vec3d& a, const Vec3d& b, double x, double y, double& d, double& z)
{
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    const double t = len2 > 0 ? std::clamp(((x - a.x) * dx + (y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
    d = std::hypot(x - (a.x + t * dx), y - (a.y + t * dy));
    z = a.z + t * (b.z - a.z);
}

// The same for the nearest segment of a polyline; d infinite without one.
void tinNearestOnLine(const std::vector<Vec3d>& line, double x, double y, double& d, double& z)
{
    d = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        double di = 0.0, zi = 0.0;
        tinNearestOnSegment(line[i], line[i + 1], x, y, di, zi);
        if (di < d) {
            d = di;
            z = zi;
        }
    }
}

} // namespace

TerrainOperation::TerrainOperation(Kind kind, const GeometryBuffer& geometry) : m_kind(kind), m_geometry(geometry) {}

TerrainOperation::~TerrainOperation() = default;

BBox2d TerrainOperation::extent() const
{
    return m_geometry.point_count() ? m_geometry.GetBBox2d() : BBox2d();
}

void TerrainOperation::toDom(Dom& /*body*/) const {}

std::shared_ptr<TerrainOperation> TerrainOperation::Create(int kind, const GeometryBuffer& geometry, const Dom& body)
{
    switch (kind) {
    case GradingKind: {
        const Dom& component = body["component"];
        std::shared_ptr<GradingComponent> made;
        if (!component.isNull()) {
            made = GradingComponent::Create(component);
            if (!made)
                return nullptr;
        }
        auto grading = std::make_shared<Grading>(geometry, made);
        if (const Dom& edges = body["boundaries"]; edges.isObject()) {
            Grading::Boundaries b;
            b.startMovingLine = Grading::PointsFromDom(edges["start"]);
            b.endMovingLine = Grading::PointsFromDom(edges["end"]);
            b.daylight = Grading::PointsFromDom(edges["daylight"]);
            b.previous = edges["previous"].isNumber() ? edges["previous"].asInt() : -1;
            b.next = edges["next"].isNumber() ? edges["next"].asInt() : -1;
            grading->setBoundaries(b);
        }
        grading->setTiedEdge(Grading::PointsFromDom(body["edge"]));
        grading->setProfile(SideSlopeProfile::FromDom(body["profile"]));
        return grading;
    }
    case CutOutKind:
        return std::make_shared<CutOut>(geometry);
    default:
        return nullptr;
    }
}

bool TerrainOperation::contains(double x, double y) const
{
    bool inside = false;
    for (int c = 0; c < m_geometry.cntr_count(); ++c) {
        const size_t s = m_geometry.cntr_start(c), n = m_geometry.cntr_size(c);
        if (n < 3)
            continue;
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            const Vec3d a = m_geometry.GetPoint(s + i), b = m_geometry.GetPoint(s + j);
            if (tinRayCrosses(a, b, x, y))
                inside = !inside;
        }
    }
    return inside;
}

bool TerrainOperation::nearestOutline(double x, double y, double& distance, double& z) const
{
    distance = std::numeric_limits<double>::infinity();
    for (int c = 0; c < m_geometry.cntr_count(); ++c) {
        const size_t s = m_geometry.cntr_start(c), n = m_geometry.cntr_size(c);
        for (size_t i = 0; i < n; ++i) {
            // Rings close on their first point whether or not it is repeated.
            double d = 0.0, at = 0.0;
            tinNearestOnSegment(m_geometry.GetPoint(s + i), m_geometry.GetPoint(s + (i + 1) % n), x, y, d, at);
            if (d < distance) {
                distance = d;
                z = at;
            }
        }
    }
    return std::isfinite(distance);
}

double TerrainOperation::footprintElevation(double x, double y) const
{
    // Inverse-distance weights of the outline's points: exact on a level
    // footprint and at its corners.
    double sum = 0.0, weights = 0.0;
    for (size_t i = 0; i < m_geometry.point_count(); ++i) {
        const Vec3d p = m_geometry.GetPoint(i);
        const double d2 = (p.x - x) * (p.x - x) + (p.y - y) * (p.y - y);
        if (d2 < 1e-12)
            return p.z;
        sum += p.z / d2;
        weights += 1.0 / d2;
    }
    return weights > 0 ? sum / weights : 0.0;
}

Grading::Grading(const GeometryBuffer& geometry, std::shared_ptr<const GradingComponent> component)
    : TerrainOperation(GradingKind, geometry), m_component(std::move(component))
{
}

double Grading::gradingLimit() const
{
    const double limit = m_component ? m_component->gradingLimit() : 0.0;
    return std::isfinite(limit) && limit > 0 ? limit : 0.0;
}

BBox2d Grading::extent() const
{
    BBox2d box = TerrainOperation::extent();
    if (!box.isEmpty()) {
        const double reach = gradingLimit();
        box.min.x -= reach;
        box.min.y -= reach;
        box.max.x += reach;
        box.max.y += reach;
        // A band tied to an edge beyond the footprint (a pad's further
        // level) reaches as far as its daylight line.
        for (const auto* line : {&m_edge, &m_boundaries.daylight})
            for (const Vec3d& p : *line)
                box.extend(Vec2d(p.x, p.y));
    }
    return box;
}

double Grading::stripElevation(double x, double y) const
{
    // A road side is a long strip between its tied edge and its other long
    // side: linear across it between the nearest point of each (weights of
    // every corner would pull it towards stations far away).
    double toEdge = 0.0, edgeZ = 0.0;
    tinNearestOnLine(m_edge, x, y, toEdge, edgeZ);
    const auto onEdge = [this](const Vec3d& p) { return m_edgeVertices.count({p.x, p.y}) > 0; };
    const GeometryBuffer& g = geometry();
    double toOther = std::numeric_limits<double>::infinity(), otherZ = 0.0;
    for (int c = 0; c < g.cntr_count(); ++c) {
        const size_t s = g.cntr_start(c), n = g.cntr_size(c);
        for (size_t i = 0; i < n; ++i) {
            const Vec3d a = g.GetPoint(s + i), b = g.GetPoint(s + (i + 1) % n);
            if (onEdge(a) && onEdge(b))
                continue;
            double d = 0.0, z = 0.0;
            tinNearestOnSegment(a, b, x, y, d, z);
            if (d < toOther) {
                toOther = d;
                otherZ = z;
            }
        }
    }
    if (!std::isfinite(toEdge) || !std::isfinite(toOther))
        return footprintElevation(x, y);
    if (toEdge + toOther <= 0.0)
        return edgeZ;
    return (edgeZ * toOther + otherZ * toEdge) / (toEdge + toOther);
}

void Grading::setTiedEdge(std::vector<Vec3d> edge)
{
    m_edge = std::move(edge);
    m_edgeVertices.clear();
    for (const Vec3d& p : m_edge)
        m_edgeVertices.insert({p.x, p.y});
}

bool Grading::inBand(double x, double y) const
{
    // The ring of the edge and the daylight line back, walked in place: it
    // is asked at every node of the ground under the grading.
    const std::vector<Vec3d>& edge = m_edge;
    const std::vector<Vec3d>& daylight = m_boundaries.daylight;
    const size_t n = edge.size() + daylight.size();
    const auto at = [&](size_t i) -> const Vec3d& {
        return i < edge.size() ? edge[i] : daylight[daylight.size() - 1 - (i - edge.size())];
    };
    bool inside = false;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const Vec3d& a = at(i);
        const Vec3d& b = at(j);
        if (tinRayCrosses(a, b, x, y))
            inside = !inside;
    }
    return inside;
}

void Grading::tieBack(double d, double edge, double& z) const
{
    const double limit = gradingLimit();
    if (const auto* sloped = dynamic_cast<const SlopedGrading*>(m_component.get())) {
        // Cut down to, or fill up to, the slope from the outline (with its
        // benches or wall) until it meets the ground.
        if (z > edge)
            z = std::min(z, edge + m_profile.face(d, true, sloped->cutSlope()));
        else
            z = std::max(z, edge - m_profile.face(d, false, sloped->fillSlope()));
    } else {
        z = edge + (z - edge) * std::min(1.0, d / limit);
    }
}

void Grading::apply(double x, double y, bool& has, double& z) const
{
    if (contains(x, y)) {
        has = true;
        z = m_edge.empty() ? footprintElevation(x, y) : stripElevation(x, y);
        return;
    }
    const double limit = gradingLimit();
    // Where there is no terrain there is nothing to tie back to.
    if (!has || limit <= 0)
        return;
    if (m_edge.size() >= 2 && m_boundaries.daylight.size() >= 2) {
        if (!inBand(x, y))
            return;
        double d = 0.0, edge = 0.0;
        tinNearestOnLine(m_edge, x, y, d, edge);
        tieBack(d, edge, z);
        return;
    }
    double d = 0.0, edge = 0.0;
    if (!nearestOutline(x, y, d, edge) || d > limit)
        return;
    tieBack(d, edge, z);
}

Dom Grading::PointsToDom(const std::vector<Vec3d>& points)
{
    Dom list = Dom::Array();
    for (const Vec3d& p : points) {
        Dom point = Dom::Array();
        point.append(Dom(p.x));
        point.append(Dom(p.y));
        point.append(Dom(p.z));
        list.append(point);
    }
    return list;
}

std::vector<Vec3d> Grading::PointsFromDom(const Dom& list, bool malformedAsOrigin)
{
    std::vector<Vec3d> points;
    for (size_t i = 0; list.isArray() && i < list.size(); ++i) {
        const Dom& p = list[i];
        if (p.isArray() && p.size() == 3)
            points.emplace_back(p[0].asDouble(), p[1].asDouble(), p[2].asDouble());
        else if (p.isArray() && malformedAsOrigin)
            points.emplace_back(0.0, 0.0, 0.0);
    }
    return points;
}

bool Grading::isTransition() const
{
    return m_component && m_component->type() == GradingComponent::TransitionType;
}

void Grading::toDom(Dom& body) const
{
    if (m_component) {
        Dom component = Dom::Object();
        m_component->toDom(component);
        body["component"] = component;
    }
    if (!m_edge.empty())
        body["edge"] = PointsToDom(m_edge);
    if (!m_profile.empty()) {
        Dom profile = Dom::Object();
        m_profile.toDom(profile);
        body["profile"] = profile;
    }
    const Boundaries& b = m_boundaries;
    if (b.startMovingLine.empty() && b.endMovingLine.empty() && b.daylight.empty() && b.previous < 0 && b.next < 0)
        return;
    Dom edges = Dom::Object();
    edges["start"] = PointsToDom(b.startMovingLine);
    edges["end"] = PointsToDom(b.endMovingLine);
    edges["daylight"] = PointsToDom(b.daylight);
    edges["previous"] = Dom(static_cast<long long>(b.previous));
    edges["next"] = Dom(static_cast<long long>(b.next));
    body["boundaries"] = edges;
}

CutOut::CutOut(const GeometryBuffer& geometry) : TerrainOperation(CutOutKind, geometry) {}

void CutOut::apply(double x, double y, bool& has, double& /*z*/) const
{
    if (contains(x, y))
        has = false;
}

} // namespace kvon
