#include "StationPickerGizmo.h"

#include <Framework/Common/EffectNames.h>
#include <Framework/KvonApplication.h>
#include <Framework/Tools/DrawTools/PlaygroundGenerator.h>
#include <Framework/Tools/DrawTools/StationPickerColors.h>

#include <Oriv_Platform/Geo/LocalCS.h>
#include <Oriv_Platform/Math/Color.h>
#include <Oriv_VisAPI/SceneGraph.h>
#include <Oriv_VisAPI/Shape.h>
#include <Oriv_VisAPI/SimpleShapes.h>

#include <cmath>

namespace kvon {

namespace {

Color stationPickerColor(const StationPickerGizmo::RGBA& c)
{
    return Color::fromFloats(c[0], c[1], c[2], c[3]);
}

StationPickerGizmo::RGBA stationPickerRGBA(const Vec<4, float>& c)
{
    return {c.x, c.y, c.z, c.w};
}

std::shared_ptr<SceneGraph> stationPickerGraph(std::shared_ptr<Shape> shape)
{
    auto graph = std::make_shared<SceneGraph>();
    graph->addShape(std::move(shape));
    return graph;
}

float stationPickerCross(const Vec3f& p, const Vec3f& q)
{
    return p.x * q.y - p.y * q.x;
}

} // namespace

std::vector<Vec3d> StationPickerCrossLine(const Vec3d& point, const Vec2d& direction, double from, double to)
{
    const double length = std::hypot(direction.x, direction.y);
    const Vec2d d = length > 0.0 ? Vec2d(direction.x / length, direction.y / length) : direction;
    const Vec2d n(d.y, -d.x);
    auto at = [&point, &n](double offset) {
        return Vec3d(float(point.x + offset * n.x), float(point.y + offset * n.y), float(point.z));
    };
    return {at(from), at(to)};
}

StationPickerGizmo::StationPickerGizmo(ICanvas* canvas, const LocalCS* localCS)
    : Gizmo3D(canvas, localCS, Vec3f(0, 0, 0), false, 0)
    , lineColor(stationPickerRGBA(StationPickerColors::PickedStation))
    , trackerColor(stationPickerRGBA(StationPickerColors::CurrentStation))
    , m_regionColor(stationPickerRGBA(StationPickerColors::Band))
{
    KvonApplication* app = KvonApplication::Instance();
    m_generator = std::make_shared<PlaygroundGenerator>(app ? app->GetActiveModelDb() : nullptr, canvas, localCS);
}

StationPickerGizmo::~StationPickerGizmo() = default;

bool StationPickerGizmo::onGizmoUpdate(float, float, double)
{
    return true;
}

void StationPickerGizmo::setLineSet(const StationLineSet& lineSet)
{
    m_lineSet = lineSet;
    rebuildShapes();
}

float StationPickerGizmo::lineWidth() const
{
    const Vec3d target = worldToLocal(viewPoint().target);
    GeometryBuffer point(1, 1, false);
    point.MoveTo(target);
    return float(m_generator->ComputeGizmoScreenScale(point) * m_widthFactor);
}

std::vector<uint32_t> StationPickerGizmo::LadderTriangles(const std::vector<Vec3f>& v)
{
    std::vector<uint32_t> triangles;
    const size_t n = v.size();
    if (n < 4)
        return triangles; // n - 1 <= 2
    size_t i = 0, u = n - 1;
    for (;;) {
        const size_t w = i + 1, a = u - 1;
        const bool first = stationPickerCross(v[a] - v[w], v[u] - v[w]) > 0.0f;
        const bool second = stationPickerCross(v[i] - v[u], v[w] - v[u]) > 0.0f;
        if (first == second)
            triangles.insert(triangles.end(), {uint32_t(u), uint32_t(i), uint32_t(w), uint32_t(w), uint32_t(a),
                                               uint32_t(u)});
        else
            triangles.insert(triangles.end(), {uint32_t(u), uint32_t(i), uint32_t(a), uint32_t(a), uint32_t(w),
                                               uint32_t(u)});
        if (a <= w + 2)
            break;
        u = a;
        i = w;
    }
    return triangles;
}

void StationPickerGizmo::rebuildShapes()
{
    clearShapes();
    const float w = lineWidth();
    const float lift = float(m_lift);
    auto lifted = [lift](const Vec3d& p) { return Vec3f(float(p.x), float(p.y), float(p.z) + lift); };

    if (m_lineSet.trackerLine.size() == 2) {
        const Vec3f a = lifted(m_lineSet.trackerLine[0]), b = lifted(m_lineSet.trackerLine[1]);
        std::shared_ptr<Shape> shape;
        if (trackerShape == FlatBand) {
            // A flat band of width w along the line, level across it.
            Vec3f across(-(b.y - a.y), b.x - a.x, 0.0f);
            const float length = std::sqrt(across.x * across.x + across.y * across.y);
            if (length > 0.0f)
                across = across * (0.5f * w / length);
            shape = SimpleShapes::CreateTriangles({a - across, b - across, b + across, a - across, b + across, a + across},
                                                  stationPickerColor(trackerColor), 0);
        } else {
            shape = SimpleShapes::CreateCylinder(a, b, w, stationPickerColor(trackerColor), 10);
        }
        addShape(stationPickerGraph(shape), 0, std::string());
    }
    for (const auto& entry : m_lineSet.stationLines) {
        if (entry.second.size() != 2)
            continue;
        addShape(stationPickerGraph(SimpleShapes::CreateCylinder(lifted(entry.second[0]), lifted(entry.second[1]), w,
                                                                 stationPickerColor(lineColor), 10)),
                 0, std::string());
    }
    const size_t count = m_lineSet.region.point_count();
    if (count < 4)
        return;
    auto band = std::make_shared<Shape>();
    for (size_t k = 1; k < count; ++k)
        band->positions.push_back(lifted(m_lineSet.region.GetPoint(k)));
    band->indices = LadderTriangles(band->positions);
    band->color = stationPickerColor(m_regionColor);
    band->effectName = Effects::SolidColorEffect;
    addShape(stationPickerGraph(band), 0, std::string());
}

} // namespace kvon
