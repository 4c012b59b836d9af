#include "GeometryBufferFeaturePropertyProvider.h"

#include <Oriv_Platform/Geo/LocalCS.h>
#include <Oriv_Platform/Math/GeometrySmoothing.h>

#include <algorithm>
#include <cmath>

namespace kvon::DesignGeometry {

namespace {

constexpr int gbfppSegment = 0;
constexpr int gbfppCorner = 1;

bool gbfppClosed(const GeometryBuffer& g)
{
    return g.geom_type() == GeometryBuffer::GT_Polygon || g.geom_type() == GeometryBuffer::GT_MultiPolygon;
}

// The contour that holds global segment `k`, and the index of its first
// point; -1 when there is none.
int gbfppContourOfSegment(const GeometryBuffer& g, int k, size_t& start)
{
    for (int j = 0; j < g.cntr_count(); ++j) {
        const size_t s = g.cntr_start(j);
        const size_t n = g.cntr_size(j);
        const long first = static_cast<long>(s) - j; // the contour's first segment
        if (n >= 2 && k >= first && k < first + static_cast<long>(n) - 1) {
            start = s;
            return j;
        }
    }
    return -1;
}

FeatureProperty gbfppLabel(const std::string& name, const std::string& binding, double value, const Vec3d& at,
                           bool is3d, int kind, int index)
{
    Dom position = Dom::Array();
    position.append(at.x);
    position.append(at.y);
    // Without a height the annotation handler puts the label on the
    // terrain. (A NaN would never compare equal and republish every frame.)
    if (is3d)
        position.append(at.z);
    Dom label = Dom::Object();
    label["Value"] = value;
    label["Position"] = position;
    label["Element"] = std::to_string(kind) + ":" + std::to_string(index);
    FeatureProperty p;
    p.name = name + "_" + std::to_string(index);
    p.bindingName = binding;
    p.kind = HT_Annotation;
    p.value = label;
    return p;
}

} // namespace

GeometryBufferFeaturePropertyProvider::GeometryBufferFeaturePropertyProvider(
    std::shared_ptr<const GeometryBuffer> geometry, GeometryBuffer::CornerCurveType smoothType, double smoothParam,
    const LocalCS* frame)
    : m_geometry(std::move(geometry)), m_smoothType(smoothType), m_smoothParam(smoothParam), m_frame(frame)
{
}

GeometryBufferFeaturePropertyProvider::~GeometryBufferFeaturePropertyProvider() = default;

bool GeometryBufferFeaturePropertyProvider::undo()
{
    return false;
}

bool GeometryBufferFeaturePropertyProvider::onSelectionChanged(const Dom& elements)
{
    std::set<std::pair<int, int>> selected;
    for (size_t i = 0; elements.isArray() && i < elements.size(); ++i) {
        const Dom& e = elements[i];
        if (e["ElementKind"].isNumber() && e["ElementId"].isNumber())
            selected.emplace(static_cast<int>(e["ElementKind"].asInt(0)), static_cast<int>(e["ElementId"].asInt(0)));
    }
    if (selected == m_selected)
        return false;
    m_selected = std::move(selected);
    return true;
}

std::vector<FeatureProperty> GeometryBufferFeaturePropertyProvider::getFeatureProperties() const
{
    std::vector<FeatureProperty> out;
    if (!m_geometry)
        return out;
    const GeometryBuffer& g = *m_geometry;
    const bool closed = gbfppClosed(g);
    const bool is3d = g.Is3D();
    const auto world = [this](const Vec3d& p) { return m_frame ? m_frame->local2WorldPoint(p) : p; };
    const auto distance = [&](const Vec3d& a, const Vec3d& b) {
        const Vec3d d = world(b) - world(a);
        return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    };

    for (const auto& [kind, k] : m_selected) {
        size_t start = 0;
        const int j = gbfppContourOfSegment(g, k, start);
        if (j < 0)
            continue;
        const size_t n = g.cntr_size(j);
        const size_t from = static_cast<size_t>(k + j);
        const Vec3d a = g.GetPoint(from);
        const Vec3d b = g.GetPoint(from + 1);
        if (kind == gbfppSegment) {
            out.push_back(gbfppLabel("SegmentLength", "SegmentLengthAnnotation", distance(a, b), (a + b) * 0.5, is3d,
                                     kind, k));
            continue;
        }
        if (kind != gbfppCorner)
            continue;
        // The leg after the corner; an open contour's last point has none.
        size_t next = from + 2;
        if (next >= start + n) {
            if (!closed || n < 3)
                continue;
            next = start + 1;
        }
        const Vec3d c = g.GetPoint(next);
        const double inHeading = std::atan2(b.y - a.y, b.x - a.x);
        const double outHeading = std::atan2(c.y - b.y, c.x - b.x);
        double turn = (outHeading - inHeading) * 180.0 / M_PI;
        while (turn > 180.0)
            turn -= 360.0;
        while (turn <= -180.0)
            turn += 360.0;
        out.push_back(gbfppLabel("VertexAngle", "VertexAngleAnnotation", std::fabs(turn), b, is3d, kind, k));

        // The drawn arc is tangent to both legs and never reaches past the
        // middle of either (GeometrySmoothing), which caps its radius.
        const double half = std::fabs(turn) * M_PI / 360.0;
        if (m_smoothType == GeometrySmoothing::CircularArc && m_smoothParam > 0.0 && half > 1e-9
            && half < M_PI / 2.0 - 1e-9) {
            const double reach = std::min(distance(a, b), distance(b, c)) / 2.0;
            const double radius = std::min(m_smoothParam, reach / std::tan(half));
            out.push_back(gbfppLabel("CornerRadius", "CornerRadiusAnnotation", radius, b, is3d, kind, k));
        }
    }
    return out;
}

} // namespace kvon::DesignGeometry
