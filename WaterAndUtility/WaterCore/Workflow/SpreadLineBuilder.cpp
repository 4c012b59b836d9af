#include "WaterSpread.h"

#include <WaterAndUtility/WaterCore/Utils/TransformUtils.h>

#include <Oriv_CrossSectionGeometry/AssemblyCrossSection.h>
#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelEvaluationEngine/ComponentRoadCurbs.h>
#include <Oriv_ModelEvaluationEngine/RoadLineProvider.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_TransportationModel/RoadWidthSolver.h>
#include <Styles/ComponentRoadSectionSource.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace kvon {

namespace {

using WaterModelAPI::DrainageDesignUtils::TransformUtils;

// The station of a line point on the road's alignment.
bool stationOf(const ModelCore::IRoadModel& road, const Vec3d& point, double& station)
{
    const auto alignment = road.horizontalGeometry();
    ModelCore::HorizLocation at;
    if (!alignment || !alignment->getGeomDataNearPoint(Vec3d(point.x, point.y, 0.0), at))
        return false;
    station = at.station;
    return true;
}

bool pointOf(const RoadLineProvider& lines, int side, double station, Vec3d& point)
{
    // The lines need a stretch: a millimetre from the station, backwards at
    // the road's end.
    const auto query = [&](double from, double to, GeometryBuffer& line) {
        return side == 0 ? lines.getCenterLine(from, to, line)
                         : side < 0 ? lines.getLeftEdgeLine(from, to, line) : lines.getRightEdgeLine(from, to, line);
    };
    GeometryBuffer line;
    if (query(station, station + 0.001, line) && line.point_count() > 0) {
        point = line.GetPoint(0);
        return true;
    }
    line = GeometryBuffer();
    if (query(station - 0.001, station, line) && line.point_count() > 0) {
        point = line.GetPoint(line.point_count() - 1);
        return true;
    }
    return false;
}

bool transformed(const LocalCSTransforms* cs, Vec3d& point, bool toLocal)
{
    if (!cs)
        return false;
    GeometryBuffer g(1, GeometryBuffer::Dim_XYZ, false);
    g.SetGeometryType(GeometryBuffer::GT_Point);
    g.MoveTo(point.x, point.y, point.z);
    if (toLocal)
        TransformUtils::world2Local(*cs, g);
    else
        TransformUtils::local2World(*cs, g);
    point = g.GetPoint(0);
    return true;
}

} // namespace

SpreadLineBuilder::SpreadLineBuilder(const std::shared_ptr<LocalCSTransforms>& cs,
                                     const std::shared_ptr<const ModelCore::IRoadModel>& road,
                                     const std::shared_ptr<RoadLineProvider>& roadLines,
                                     const std::shared_ptr<RoadWidthSolver>& widthSolver, double start, double end,
                                     bool leftSide, const std::shared_ptr<const ComponentRoadSectionSource>& sections,
                                     std::vector<std::pair<double, Vec3d>> flowLine, bool orientation)
    : m_cs(cs), m_road(road), m_roadLines(roadLines), m_widthSolver(widthSolver), m_sections(sections),
      m_start(start), m_end(end), m_leftSide(leftSide), m_flowLine(std::move(flowLine)), m_orientation(orientation)
{
    std::stable_sort(m_flowLine.begin(), m_flowLine.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    if (m_flowLine.size() < 2)
        m_flowLine.clear();
    if (!m_road || !m_roadLines)
        return;
    const double low = std::min(start, end), high = std::max(start, end);
    for (const auto& [station, point] : m_flowLine)
        if (station > low && station < high)
            m_lineStations.push_back(station);
    GeometryBuffer centre, edge;
    m_roadLines->getCenterLine(start, end, centre);
    if (leftSide)
        m_roadLines->getLeftEdgeLine(start, end, edge);
    else
        m_roadLines->getRightEdgeLine(start, end, edge);
    for (const GeometryBuffer* line : {&centre, &edge})
        for (size_t i = 0; i < line->point_count(); ++i) {
            double station = 0.0;
            if (stationOf(*m_road, line->GetPoint(i), station))
                m_lineStations.push_back(station);
        }
}

bool SpreadLineBuilder::firstLinePoint(double station, Vec3d& point) const
{
    if (!m_flowLine.empty() && !m_orientation)
        return flowLinePoint(station, point);
    return m_roadLines && pointOf(*m_roadLines, 0, station, point);
}

bool SpreadLineBuilder::secondLinePoint(double station, Vec3d& point) const
{
    if (!m_flowLine.empty() && m_orientation)
        return flowLinePoint(station, point);
    return m_roadLines && pointOf(*m_roadLines, m_leftSide ? -1 : 1, station, point);
}

bool SpreadLineBuilder::flowLinePoint(double station, Vec3d& point) const
{
    if (m_flowLine.size() < 2)
        return false;
    auto it = std::find_if(m_flowLine.begin(), m_flowLine.end(),
                           [station](const auto& record) { return !(record.first < station); });
    if (it == m_flowLine.end())
        --it;
    else if (it == m_flowLine.begin())
        ++it;
    const auto& [s0, p0] = *(it - 1);
    const auto& [s1, p1] = *it;
    if (s1 == s0) {
        point = p1;
        return true;
    }
    const double t = (station - s0) / (s1 - s0);
    point = Vec3d(p0.x + t * (p1.x - p0.x), p0.y + t * (p1.y - p0.y), p0.z + t * (p1.z - p0.z));
    return true;
}

bool SpreadLineBuilder::toLocal(Vec3d& point) const
{
    return transformed(m_cs.get(), point, true);
}

bool SpreadLineBuilder::toWorld(Vec3d& point) const
{
    return transformed(m_cs.get(), point, false);
}

bool SpreadLineBuilder::buildSpread(WaterSpread& spread, double s0, double s1) const
{
    const double span = m_end - m_start;
    if (span * span <= 1e-8)
        return addSpreadAt(spread, m_start, std::max(s0, s1));
    // Parameters along the stretch; those closer than a millimetre of
    // station are one.
    const double merge = std::fabs(0.001 / span);
    std::map<double, double> keys; // t -> station
    const auto add = [&](double t) {
        if (t < 0.0 || t > 1.0)
            return;
        const auto near = keys.lower_bound(t - merge);
        if (near != keys.end() && std::fabs(near->first - t) < merge)
            return;
        keys.emplace(t, m_start + t * span);
    };
    for (double station : m_lineStations)
        add((station - m_start) / span);
    for (int i = 0; i <= 20; ++i)
        add(i * 0.05);

    const double allowed = spread.AllowableSpread;
    const size_t before = spread.Records.size();
    bool hasPrevious = false;
    double previousSpread = 0.0, previousStation = 0.0;
    for (const auto& [t, station] : keys) {
        Vec3d p;
        if (!firstLinePoint(station, p))
            continue;
        const double s = s0 + (s1 - s0) * (3.0 * t * t - 2.0 * t * t * t);
        if (hasPrevious && (s > allowed) != (previousSpread > allowed)
            && (previousSpread - s) * (previousSpread - s) > 1e-8) {
            const double at = previousStation + (allowed - previousSpread) / (s - previousSpread)
                                                    * (station - previousStation);
            addSpreadAt(spread, at, allowed);
        }
        if (addSpreadRecord(spread, station, p, s)) {
            hasPrevious = true;
            previousSpread = s;
            previousStation = station;
        }
    }
    return spread.Records.size() > before;
}

bool SpreadLineBuilder::addSpreadAt(WaterSpread& spread, double station, double width) const
{
    Vec3d p;
    return firstLinePoint(station, p) && addSpreadRecord(spread, station, p, width);
}

bool SpreadLineBuilder::flowLineAt(double station, double& offset, double& rise, bool& onSection) const
{
    onSection = false;
    // A component road's section reaches past its curb to the sidewalk's
    // back: the water runs at the curb face.
    vrex::api::ComponentModel::AssemblyCrossSection section;
    ComponentRoadCurbs::Gutter gutters[2];
    if (m_sections && m_sections->sectionAt(station, section) && ComponentRoadCurbs::guttersOf(section, gutters)
        && gutters[m_leftSide ? 0 : 1].found) {
        offset = std::fabs(gutters[m_leftSide ? 0 : 1].offset);
        rise = gutters[m_leftSide ? 0 : 1].height;
        onSection = true;
        return offset > 0.0;
    }
    // Our width solver gives plan widths only: the edge has no rise.
    double left = 0.0, right = 0.0;
    if (!m_widthSolver || !m_widthSolver->getRoadWidths(station, left, right))
        return false;
    offset = std::fabs(m_leftSide ? left : right);
    rise = 0.0;
    return offset > 0.0;
}

bool SpreadLineBuilder::addSpreadRecord(WaterSpread& spread, double station, const Vec3d& onFirstLine,
                                        double width) const
{
    Vec3d p = onFirstLine, q;
    const bool ownGutter = !m_flowLine.empty();
    double half = 0.0, rise = 0.0;
    bool onSection = false;
    if (!secondLinePoint(station, q) || (!ownGutter && !flowLineAt(station, half, rise, onSection)) || !toLocal(p)
        || !toLocal(q))
        return false;
    const double dx = q.x - p.x, dy = q.y - p.y;
    const double d = std::hypot(dx, dy);
    if (d <= 0.0)
        return false;
    const double ux = dx / d, uy = dy / d;
    // A component road's band is the water's level surface over its gutter,
    // drawn 0.2 m above the deepest water, spreading from the flow line over
    // the gutter's paved side; a styled road's lies 0.1 m over its fall.
    double from = half, to = half - width, z = 0.0;
    if (ownGutter) {
        from = m_orientation ? d : 0.0;
        to = m_orientation ? d - width : width;
        z = (m_orientation ? q.z : p.z) + spread.MaxDepth + 0.2;
    } else {
        z = onSection ? p.z + rise + spread.MaxDepth + 0.2 : p.z + (half - width) * rise / half + 0.1;
    }
    Vec3d flow(p.x + from * ux, p.y + from * uy, z);
    Vec3d edge(p.x + to * ux, p.y + to * uy, z);
    if (!toWorld(flow) || !toWorld(edge))
        return false;
    spread.Records.push_back({width, flow, edge});
    return true;
}

} // namespace kvon
