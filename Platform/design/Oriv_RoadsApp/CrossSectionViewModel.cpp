#include "CrossSectionViewModel.h"

#include <Oriv_CrossSectionGeometry/AssemblyCrossSection.h>
#include <Oriv_Data/Tunnel.h>
#include <Oriv_Platform/Math/PlanCrossing.h>
#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelCore/ITunnelModel.h>
#include <Oriv_ModelCore/RoadStructure.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <utility>

namespace kvon::RoadViewModels {

CrossSectionViewModel::CrossSectionViewModel(double startStation, double endStation, SectionSource source)
    : m_start(std::min(startStation, endStation)), m_end(std::max(startStation, endStation)),
      m_source(std::move(source))
{
}

bool CrossSectionViewModel::getRoadStationRange(double& start, double& end) const
{
    start = m_start;
    end = m_end;
    return true;
}

bool CrossSectionViewModel::getIncrementalStations(std::vector<double>& stations) const
{
    stations.clear();
    stations.push_back(m_start);
    if (m_increment > 0.0) {
        // Multiples of the increment, so that stations read round numbers.
        for (double k = std::floor(m_start / m_increment) + 1.0;; k += 1.0) {
            const double station = k * m_increment;
            if (station >= m_end - 1e-6)
                break;
            if (station > m_start + 1e-6)
                stations.push_back(station);
        }
    }
    if (m_end > m_start + 1e-6)
        stations.push_back(m_end);
    return true;
}

bool CrossSectionViewModel::getCriticalStations(std::vector<CriticalStation>& stations) const
{
    stations.clear();
    if (!m_superelevation)
        return true;
    for (const auto& c : m_superelevation->criticalStations())
        stations.push_back({c.station, int(c.element.index)});
    return true;
}

bool CrossSectionViewModel::isCriticalStation(double station, int& index) const
{
    index = -1;
    std::vector<CriticalStation> stations;
    getCriticalStations(stations);
    for (size_t i = 0; i < stations.size(); ++i)
        if (std::abs(stations[i].station - station) <= 1e-4) {
            index = int(i);
            return true;
        }
    return false;
}

int CrossSectionViewModel::criticalStationCount() const
{
    return m_superelevation ? int(m_superelevation->criticalStations().size()) : 0;
}

std::vector<RoadCrossSection> CrossSectionViewModel::getCriticalSections() const
{
    std::vector<RoadCrossSection> sections;
    if (!m_superelevation)
        return sections;
    for (const auto& c : m_superelevation->criticalStations()) {
        RoadCrossSection section = getSectionData(c.station);
        section.criticalType = c.code;
        // A critical section stands whether or not the assembly gives parts there.
        section.valid = c.station >= m_start - 1e-9 && c.station <= m_end + 1e-9;
        sections.push_back(std::move(section));
    }
    return sections;
}

std::vector<ModelCore::Superelevation::CurveData> CrossSectionViewModel::getAllCurvesSuperElevData() const
{
    return m_superelevation ? m_superelevation->getAllCurvesSuperElevData()
                            : std::vector<ModelCore::Superelevation::CurveData>();
}

void CrossSectionViewModel::setStationIncrement(double metres)
{
    // Too small a step would list millions of stations.
    if (std::isfinite(metres) && metres >= 0.01)
        m_increment = metres;
}

int CrossSectionViewModel::componentKind(const std::string& name)
{
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower.find("lane") != std::string::npos)
        return 0;
    if (lower.find("shoulder") != std::string::npos)
        return 1;
    return 2;
}

namespace {

// The top (or bottom) edge of an outline: its highest (lowest) point at the
// left and at the right.
SectionLink csvmEdgeOf(const SectionComponent& component, bool top)
{
    SectionLink link;
    link.kind = component.kind;
    bool haveLeft = false;
    bool haveRight = false;
    const auto better = [top](double y, double than) { return top ? y > than : y < than; };
    for (const SectionPoint& p : component.outline) {
        if (std::fabs(p.x - component.bounds[0]) < 1e-9 && (!haveLeft || better(p.y, link.start.y))) {
            link.start = p;
            haveLeft = true;
        }
        if (std::fabs(p.x - component.bounds[2]) < 1e-9 && (!haveRight || better(p.y, link.end.y))) {
            link.end = p;
            haveRight = true;
        }
    }
    return link;
}

void csvmSortLinks(std::vector<SectionLink>& links)
{
    std::sort(links.begin(), links.end(),
              [](const SectionLink& a, const SectionLink& b) { return a.start.x < b.start.x; });
}

// The lowest of the links at each of their ends, left to right: the road's
// bottom where components lie on one another.
std::vector<SectionPoint> csvmLowerEnvelope(const std::vector<SectionLink>& links)
{
    std::vector<double> xs;
    for (const SectionLink& link : links) {
        xs.push_back(link.start.x);
        xs.push_back(link.end.x);
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end(), [](double a, double b) { return b - a < 1e-9; }), xs.end());
    std::vector<SectionPoint> line;
    for (double x : xs) {
        bool found = false;
        double lowest = 0.0;
        for (const SectionLink& link : links) {
            const double x0 = std::min(link.start.x, link.end.x);
            const double x1 = std::max(link.start.x, link.end.x);
            if (x < x0 - 1e-9 || x > x1 + 1e-9)
                continue;
            const double span = link.end.x - link.start.x;
            const double y = std::fabs(span) < 1e-12 ? std::min(link.start.y, link.end.y)
                                                     : link.start.y + (link.end.y - link.start.y) * (x - link.start.x) / span;
            if (!found || y < lowest)
                lowest = y;
            found = true;
        }
        if (found)
            line.push_back({x, lowest});
    }
    return line;
}

// The line's height at x; false outside it.
bool csvmHeightAt(const std::vector<SectionPoint>& line, double x, double& y)
{
    if (line.empty() || x < line.front().x - 1e-9 || x > line.back().x + 1e-9)
        return false;
    auto after = std::lower_bound(line.begin(), line.end(), x,
                                  [](const SectionPoint& p, double value) { return p.x < value; });
    if (after == line.end()) {
        y = line.back().y;
        return true;
    }
    if (after == line.begin() || after->x - x < 1e-12) {
        y = after->y;
        return true;
    }
    const SectionPoint& a = *(after - 1);
    const double span = after->x - a.x;
    y = span < 1e-12 ? after->y : a.y + (after->y - a.y) * (x - a.x) / span;
    return true;
}

// The areas between the road's bottom and the ground across the road: cut
// where the ground lies above, fill where it lies below. Both lines are
// straight between the offsets taken, so crossings and areas are exact.
std::vector<CutFillArea> csvmCutFillAreas(const std::vector<SectionPoint>& road, const std::vector<SectionPoint>& ground)
{
    std::vector<CutFillArea> areas;
    if (road.size() < 2 || ground.size() < 2)
        return areas;
    const double from = std::max(road.front().x, ground.front().x);
    const double to = std::min(road.back().x, ground.back().x);
    if (!(to > from))
        return areas;
    std::vector<double> xs{from, to};
    for (const auto* line : {&road, &ground})
        for (const SectionPoint& p : *line)
            if (p.x > from && p.x < to)
                xs.push_back(p.x);
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end(), [](double a, double b) { return b - a < 1e-9; }), xs.end());

    struct Sample {
        double x, road, ground;
    };
    std::vector<Sample> samples;
    for (double x : xs) {
        Sample s{x, 0.0, 0.0};
        csvmHeightAt(road, x, s.road);
        csvmHeightAt(ground, x, s.ground);
        if (!samples.empty()) {
            const Sample& last = samples.back();
            const double d0 = last.ground - last.road;
            const double d1 = s.ground - s.road;
            if ((d0 > 0.0 && d1 < 0.0) || (d0 < 0.0 && d1 > 0.0)) {
                const double t = d0 / (d0 - d1);
                const double cx = last.x + (s.x - last.x) * t;
                const double cy = last.road + (s.road - last.road) * t;
                samples.push_back({cx, cy, cy});
            }
        }
        samples.push_back(s);
    }

    constexpr double kFlat = 1e-9;
    size_t i = 0;
    while (i + 1 < samples.size()) {
        const auto sideOf = [&](size_t a) {
            const double d = (samples[a].ground - samples[a].road) + (samples[a + 1].ground - samples[a + 1].road);
            return d > kFlat ? 0 : d < -kFlat ? 1 : -1;
        };
        const int side = sideOf(i);
        if (side < 0) {
            ++i;
            continue;
        }
        size_t j = i;
        double area = 0.0;
        while (j + 1 < samples.size() && sideOf(j) == side) {
            const double w = samples[j + 1].x - samples[j].x;
            area += 0.5 * w *
                    (std::fabs(samples[j].ground - samples[j].road) + std::fabs(samples[j + 1].ground - samples[j + 1].road));
            ++j;
        }
        if (area > 1e-6) {
            CutFillArea region;
            region.side = side;
            region.area = area;
            for (size_t k = i; k <= j; ++k)
                region.outline.push_back({samples[k].x, samples[k].road});
            for (size_t k = j + 1; k-- > i;)
                region.outline.push_back({samples[k].x, samples[k].ground});
            areas.push_back(std::move(region));
        }
        i = j;
    }
    return areas;
}

// A grading tied to the ground at its limit: at each run d out from the
// edge it stands (d / limit) of the way from the edge's height to the
// ground's, so it ends on the ground the limit away. Cut where it ends
// above the edge. Empty where the ground does not reach that far.
GradingSlope csvmTiedSlope(const SectionPoint& edge, int direction, double limit,
                           const std::vector<SectionPoint>& ground)
{
    GradingSlope slope;
    double atLimit = 0.0;
    if (!csvmHeightAt(ground, edge.x + direction * limit, atLimit) || !std::isfinite(atLimit))
        return slope;
    slope.side = atLimit > edge.y + 1e-9 ? 0 : 1;
    std::vector<double> runs{0.0};
    for (const SectionPoint& p : ground) {
        const double run = (p.x - edge.x) * direction;
        if (run > 1e-9 && run < limit - 1e-9)
            runs.push_back(run);
    }
    runs.push_back(limit);
    std::sort(runs.begin(), runs.end());
    std::vector<SectionPoint> points;
    for (double run : runs) {
        double g = edge.y;
        if (run > 0.0 && !csvmHeightAt(ground, edge.x + direction * run, g))
            continue;
        const SectionPoint p{edge.x + direction * run, edge.y + (g - edge.y) * (run / limit)};
        // Points in line with their neighbours say nothing.
        if (points.size() >= 2) {
            const SectionPoint& a = points[points.size() - 2];
            const SectionPoint& b = points.back();
            if (std::fabs((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) <= 1e-9)
                points.pop_back();
        }
        points.push_back(p);
    }
    if (direction < 0)
        std::reverse(points.begin(), points.end());
    slope.points = std::move(points);
    return slope;
}

// Where a slope from the edge, outward (direction -1 left, +1 right),
// meets the ground: cut (side 0) rising where the ground lies above the
// edge, else fill falling; it stops at the limit when it meets nothing.
GradingSlope csvmGradingSlope(const SectionPoint& edge, int direction,
                              const CrossSectionViewModel::Grading& grading, const std::vector<SectionPoint>& ground)
{
    GradingSlope slope;
    const double limit = grading.limit;
    double atEdge = 0.0;
    if (!csvmHeightAt(ground, edge.x, atEdge) || !(limit > 0.0) || !std::isfinite(limit))
        return slope;
    if (std::fabs(atEdge - edge.y) <= 1e-9)
        return slope; // the edge lies on the ground already
    if (grading.tiedAtLimit)
        return csvmTiedSlope(edge, direction, limit, ground);
    slope.side = atEdge > edge.y + 1e-9 ? 0 : 1;
    const double rate = slope.side == 0 ? std::fabs(grading.cutSlope) : -std::fabs(grading.fillSlope);
    // Ground minus slope along the run, at the edge and at every ground
    // point outward: the slope ends where that changes sign.
    const auto gap = [&](double run, double& difference) {
        double g = 0.0;
        if (!csvmHeightAt(ground, edge.x + direction * run, g) || !std::isfinite(g))
            return false;
        difference = g - (edge.y + rate * run);
        return true;
    };
    std::vector<double> runs;
    for (const SectionPoint& p : ground) {
        const double run = (p.x - edge.x) * direction;
        if (run > 1e-9 && run < limit)
            runs.push_back(run);
    }
    runs.push_back(limit);
    std::sort(runs.begin(), runs.end());
    double lastRun = 0.0;
    double lastGap = atEdge - edge.y;
    double reach = -1.0;
    for (double run : runs) {
        double g = 0.0;
        if (!gap(run, g))
            break;
        if ((lastGap > 0.0) != (g > 0.0) || std::fabs(g) <= 1e-12) {
            reach = lastRun + (run - lastRun) * lastGap / (lastGap - g);
            break;
        }
        lastRun = run;
        lastGap = g;
    }
    if (reach < 0.0)
        reach = lastRun > 0.0 ? lastRun : limit;
    const SectionPoint end{edge.x + direction * reach, edge.y + rate * reach};
    if (direction < 0)
        slope.points = {end, edge};
    else
        slope.points = {edge, end};
    return slope;
}

// Where the line origin + t dir (dir a unit vector) lies within `w` of the
// segment ab: one stretch of t, as the band round a segment is convex.
bool csvmNearSegment(const Vec2d& origin, const Vec2d& dir, const Vec2d& a, const Vec2d& b, double w, double& t0,
                     double& t1)
{
    double lo = std::numeric_limits<double>::infinity();
    double hi = -lo;
    // The discs round the ends: |origin + t dir - c|^2 <= w^2.
    for (const Vec2d& c : {a, b}) {
        const double px = origin.x - c.x, py = origin.y - c.y;
        const double half = dir.x * px + dir.y * py;
        const double d = half * half - (px * px + py * py - w * w);
        if (d < 0.0)
            continue;
        lo = std::min(lo, -half - std::sqrt(d));
        hi = std::max(hi, -half + std::sqrt(d));
    }
    // The band between them: 0 <= along <= length and |across| <= w.
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    if (length > 1e-12) {
        const double ux = (b.x - a.x) / length, uy = (b.y - a.y) / length;
        double s0 = -std::numeric_limits<double>::infinity();
        double s1 = -s0;
        const auto clip = [&](double base, double rate, double min, double max) {
            if (std::fabs(rate) < 1e-12) {
                if (base < min || base > max)
                    s1 = -std::numeric_limits<double>::infinity();
                return;
            }
            const double ta = (min - base) / rate, tb = (max - base) / rate;
            s0 = std::max(s0, std::min(ta, tb));
            s1 = std::min(s1, std::max(ta, tb));
        };
        const double px = origin.x - a.x, py = origin.y - a.y;
        clip(px * ux + py * uy, dir.x * ux + dir.y * uy, 0.0, length);
        clip(py * ux - px * uy, dir.y * ux - dir.x * uy, -w, w);
        if (s0 <= s1) {
            lo = std::min(lo, s0);
            hi = std::max(hi, s1);
        }
    }
    t0 = lo;
    t1 = hi;
    return lo <= hi;
}

// The stretches [from, to] of the section line (t along it from `origin`
// in the unit direction `dir`) that lie on the water, in order.
std::vector<std::pair<double, double>> csvmOnWater(const WaterBody& water, const Vec2d& origin, const Vec2d& dir,
                                                   double from, double to)
{
    std::vector<std::pair<double, double>> stretches;
    const GeometryBuffer& g = water.geometry;
    if (water.halfWidth > 0.0) {
        for (int c = 0; c < g.cntr_count(); ++c)
            for (size_t k = g.cntr_start(c); k + 1 < g.cntr_start(c) + g.cntr_size(c); ++k) {
                const Vec3d a = g.GetPoint(k), b = g.GetPoint(k + 1);
                double t0 = 0.0, t1 = 0.0;
                if (csvmNearSegment(origin, dir, Vec2d(a.x, a.y), Vec2d(b.x, b.y), water.halfWidth, t0, t1)
                    && t1 > from && t0 < to)
                    stretches.emplace_back(std::max(t0, from), std::min(t1, to));
            }
    } else {
        // Where the line crosses the area's edges; between two crossings it
        // is wholly inside or outside.
        std::vector<double> ts{from, to};
        for (int c = 0; c < g.cntr_count(); ++c) {
            const size_t first = g.cntr_start(c), count = g.cntr_size(c);
            for (size_t i = 0, j = count - 1; i < count; j = i++) {
                const Vec3d a = g.GetPoint(first + j), b = g.GetPoint(first + i);
                double t = 0.0, s = 0.0;
                if (!planRaySegmentCrossing(origin, dir, a, b, t, s))
                    continue;
                if (s >= 0.0 && s <= 1.0 && t > from && t < to)
                    ts.push_back(t);
            }
        }
        std::sort(ts.begin(), ts.end());
        for (size_t i = 0; i + 1 < ts.size(); ++i) {
            const double mid = 0.5 * (ts[i] + ts[i + 1]);
            if (ts[i + 1] - ts[i] > 1e-9 && water.covers(origin.x + dir.x * mid, origin.y + dir.y * mid))
                stretches.emplace_back(ts[i], ts[i + 1]);
        }
    }
    std::sort(stretches.begin(), stretches.end());
    std::vector<std::pair<double, double>> merged;
    for (const auto& stretch : stretches) {
        if (!merged.empty() && stretch.first <= merged.back().second + 1e-9)
            merged.back().second = std::max(merged.back().second, stretch.second);
        else
            merged.push_back(stretch);
    }
    return merged;
}

// The water's surface over each stretch it covers, level at its own height
// or, for water that keeps none, at the lowest ground over the stretch.
void csvmWaterSurfaces(const std::vector<WaterBody>& waters, const Vec2d& origin, const Vec2d& dir, double from,
                       double to, const std::vector<SectionPoint>& ground, std::vector<std::vector<SectionPoint>>& out)
{
    for (const WaterBody& water : waters)
        for (const auto& [a, b] : csvmOnWater(water, origin, dir, from, to)) {
            if (!(b - a > 1e-6))
                continue;
            double level = water.level;
            if (!std::isfinite(level)) {
                level = std::numeric_limits<double>::infinity();
                double y = 0.0;
                for (const double x : {a, b})
                    if (csvmHeightAt(ground, x, y))
                        level = std::min(level, y);
                for (const SectionPoint& p : ground)
                    if (p.x > a && p.x < b)
                        level = std::min(level, p.y);
            }
            if (std::isfinite(level))
                out.push_back({{a, level}, {b, level}});
        }
    std::sort(out.begin(), out.end(), [](const auto& l, const auto& r) { return l.front().x < r.front().x; });
}

// The superelevation's control points: the ends of the lanes and
// shoulders on the top surface, left to right; the crown at the centreline,
// about which the lanes turn, is the pivot.
std::vector<SuperelevationPoint> csvmSuperelevationPoints(const std::vector<SectionLink>& top)
{
    std::vector<SuperelevationPoint> points;
    const auto add = [&points](const SectionPoint& p) {
        for (const SuperelevationPoint& known : points)
            if (std::fabs(known.x - p.x) < 1e-6)
                return;
        points.push_back({p.x, p.y, std::fabs(p.x) < 1e-6});
    };
    for (const SectionLink& link : top)
        if (link.kind == 0 || link.kind == 1) {
            add(link.start);
            add(link.end);
        }
    std::sort(points.begin(), points.end(),
              [](const SuperelevationPoint& a, const SuperelevationPoint& b) { return a.x < b.x; });
    return points;
}

// The section's frame on the road, in model coordinates: x to the right,
// y ahead, z up, the origin on the centreline at the profile's height (a
// section whose outlines keep their heights relative to the centreline).
void placeOnRoad(const ModelCore::IRoadModel* road, RoadCrossSection& section)
{
    const auto horizontal = road ? road->horizontalGeometry() : nullptr;
    Vec3d origin;
    ModelCore::HorizLocation location;
    if (!horizontal || !road->centrelinePoint(section.station, origin)
        || !horizontal->getGeomDataNearPoint(origin, location))
        return;
    const double length = std::hypot(location.direction.x, location.direction.y);
    if (!(length > 0.0))
        return;
    const double dx = location.direction.x / length;
    const double dy = location.direction.y / length;
    const double rows[4][4] = {{dy, -dx, 0, 0}, {dx, dy, 0, 0}, {0, 0, 1, 0}, {origin.x, origin.y, origin.z, 1}};
    std::copy(&rows[0][0], &rows[0][0] + 16, &section.transform[0][0]);
    section.referenceElevation = origin.z;
}

} // namespace

namespace {

// The sides a round tube's circles are drawn with.
constexpr int kCsvmTubeSides = 72;

// The tube of the road's tunnel at the station, the road's height its
// floor's top (a box) or its deck's (a round tube): its outlines, outside
// first; empty outside its tunnels or for a tube of no known size.
std::vector<std::vector<SectionPoint>> csvmTunnelTube(const ModelCore::IRoadModel* road, double station, double height)
{
    ModelCore::RoadStructureList structures;
    if (!road || !road->getStructures(structures, false))
        return {};
    for (const ModelCore::RoadStructure& structure : structures) {
        if (structure.type != ModelCore::FeatureType_Tunnel
            || !(station >= std::min(structure.startStation, structure.endStation)
                 && station <= std::max(structure.startStation, structure.endStation)))
            continue;
        const auto tunnel =
            ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::ITunnelModel>(road->context(), structure.id);
        const auto segments = tunnel ? tunnel->segments() : std::vector<std::shared_ptr<ModelCore::IStructureComponentPart>>();
        if (segments.empty())
            return {};
        const Dom definition = segments.front()->definition();
        Tunnel::Tube tube;
        if (!Tunnel::Tube::From(definition[Tunnel::SegmentSectionKey(definition)], tube))
            return {};
        const auto ring = [height](double x0, double x1, double y0, double y1) {
            return std::vector<SectionPoint>{{x0, height + y0}, {x1, height + y0}, {x1, height + y1},
                                             {x0, height + y1}, {x0, height + y0}};
        };
        if (!tube.circular) {
            const double w = tube.width / 2, h = tube.height, t = tube.wall;
            return {ring(-w, w, -t, h - t), ring(-w + t, w - t, 0.0, h - 2 * t)};
        }
        // The lining's two circles, and the deck the road runs on inside.
        const auto circle = [&](double r) {
            std::vector<SectionPoint> points;
            for (int k = 0; k <= kCsvmTubeSides; ++k) {
                const double a = 2.0 * M_PI * k / kCsvmTubeSides;
                points.push_back({r * std::cos(a), height + tube.centerOffset + r * std::sin(a)});
            }
            return points;
        };
        const double top = tube.insideHalfWidth(0.0), under = tube.insideHalfWidth(-tube.wall);
        return {circle(tube.radius + tube.wall), circle(tube.radius),
                {{-under, height - tube.wall}, {under, height - tube.wall}, {top, height}, {-top, height},
                 {-under, height - tube.wall}}};
    }
    return {};
}

} // namespace

RoadCrossSection CrossSectionViewModel::getSectionData(double station) const
{
    RoadCrossSection section;
    section.station = station;
    if (!m_frame)
        placeOnRoad(m_road.get(), section);
    if (m_superelevation)
        for (const auto& c : m_superelevation->criticalStations())
            if (std::abs(c.station - station) <= 1e-4)
                section.criticalType = c.code;
    vrex::api::ComponentModel::AssemblyCrossSection built;
    if (!m_source || !m_source(station, built) || !built.error.empty())
        return section;
    section.valid = true;
    section.isRoundabout = m_roundabout && m_roundabout(station);

    Frame frame;
    bool placed = m_frame && m_frame(station, frame) && std::isfinite(frame.z);
    const double length = placed ? std::hypot(frame.dirX, frame.dirY) : 0.0;
    placed = placed && length > 1e-12 && std::isfinite(length);
    const double height = placed ? frame.z : 0.0;
    if (placed) {
        section.referenceElevation = height;
        const double dx = frame.dirX / length;
        const double dy = frame.dirY / length;
        // Offsets run to the right of the direction of travel; the outlines
        // below keep their heights, so the origin stands at height 0.
        const double rows[4][4] = {{dy, -dx, 0, 0}, {dx, dy, 0, 0}, {0, 0, 1, 0}, {frame.x, frame.y, 0, 1}};
        std::copy(&rows[0][0], &rows[0][0] + 16, &section.transform[0][0]);
    }

    for (const auto& part : built.parts) {
        if (part.outline.empty())
            continue;
        SectionComponent component;
        component.kind = componentKind(part.name);
        if (component.kind == 2) {
            // A part without a telling name is known by its definition.
            std::string definition;
            for (wchar_t c : part.definitionId)
                definition.push_back(c < 128 ? char(c) : '?');
            component.kind = componentKind(definition);
        }
        for (const auto& point : part.outline)
            component.outline.push_back({point.first, point.second + height});
        component.bounds[0] = part.min[0];
        component.bounds[1] = part.min[1] + height;
        component.bounds[2] = part.max[0];
        component.bounds[3] = part.max[1] + height;
        section.topLinks.push_back(csvmEdgeOf(component, true));
        section.datumLinks.push_back(csvmEdgeOf(component, false));
        section.components.push_back(std::move(component));
    }
    // The top surface and the datum run from left to right.
    csvmSortLinks(section.topLinks);
    csvmSortLinks(section.datumLinks);

    // The section line reaches beyond the road's edges, to show how the
    // road sits in the ground and over water.
    double from = 0.0;
    double to = 0.0;
    if (!section.components.empty()) {
        double left = section.components.front().bounds[0];
        double right = section.components.front().bounds[2];
        for (const auto& component : section.components) {
            left = std::min(left, component.bounds[0]);
            right = std::max(right, component.bounds[2]);
        }
        const double margin = std::max(10.0, 0.5 * (right - left));
        from = left - margin;
        to = right + margin;
    }
    if (placed && m_ground && !section.components.empty()) {
        const int pieces = std::clamp(int(std::ceil((to - from) / 0.5)), 1, 800);
        const double dx = section.transform[0][0];
        const double dy = section.transform[0][1];
        for (int i = 0; i <= pieces; ++i) {
            const double offset = i == pieces ? to : from + (to - from) * i / pieces;
            double z = 0.0;
            if (m_ground(frame.x + dx * offset, frame.y + dy * offset, z) && std::isfinite(z))
                section.terrain.push_back({offset, z});
        }
        // In a tunnel the road runs in the tube under the ground left over
        // it: no earthwork there.
        section.tube = csvmTunnelTube(m_road.get(), station, height);
        if (section.tube.empty())
            section.cutFillAreas = csvmCutFillAreas(csvmLowerEnvelope(section.datumLinks), section.terrain);

        if (!section.topLinks.empty() && section.tube.empty()) {
            const SectionPoint leftEdge = section.topLinks.front().start;
            SectionPoint rightEdge = section.topLinks.front().end;
            double top = std::max(leftEdge.y, rightEdge.y);
            for (const SectionLink& link : section.topLinks) {
                if (link.end.x > rightEdge.x)
                    rightEdge = link.end;
                top = std::max({top, link.start.y, link.end.y});
            }
            Grading left = m_grading[0];
            Grading right = m_grading[1];
            if (m_gradingSource && !m_gradingSource(station, left, right)) {
                left = m_grading[0];
                right = m_grading[1];
            }
            section.firstSlope = csvmGradingSlope(leftEdge, -1, left, section.terrain);
            section.secondSlope = csvmGradingSlope(rightEdge, 1, right, section.terrain);
            // The land the road takes ends where its grading meets the
            // ground (at its edge where it has none).
            for (const auto& [slope, edge] : {std::make_pair(&section.firstSlope, leftEdge),
                                              std::make_pair(&section.secondSlope, rightEdge)}) {
                const SectionPoint catchPoint =
                    slope->points.empty() ? edge : (slope == &section.firstSlope ? slope->points.front()
                                                                                   : slope->points.back());
                double ground = catchPoint.y;
                csvmHeightAt(section.terrain, catchPoint.x, ground);
                section.rightOfWays.push_back({catchPoint.x, top, ground});
            }
        }
    }
    if (placed && m_waters && !section.components.empty())
        csvmWaterSurfaces(m_waters(), Vec2d(frame.x, frame.y), Vec2d(section.transform[0][0], section.transform[0][1]),
                          from, to, section.terrain, section.waterSurfaces);
    if (m_superelevation && m_superelevation->isApplied())
        section.superelevationPoints = csvmSuperelevationPoints(section.topLinks);
    return section;
}

} // namespace kvon::RoadViewModels
