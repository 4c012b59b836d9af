/*
 * Draws the vertical profile as 3-D lines that follow the plan alignment: the alignment gives x
 * and y at a station, the profile gives the height. A redraw empties the current level, samples
 * the stations both have in common, cuts the samples into one line per profile element, and then
 * adds the tangents at each inner PVI with a curve. Points are shifted by the geometry's reference
 * point in plan and moved into the local frame when there is one.
 */
#include "DesignGeometryVerticalMarkupGizmo.h"

#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_DesignGeometryCore/Kernel/HAlignment.h>
#include <Oriv_DesignGeometryCore/Kernel/VProfile.h>
#include <Oriv_Platform/Geo/LocalCS.h>

#include <algorithm>
#include <cmath>

namespace kvon {

namespace {
// Spacing of the drawn profile points along the alignment, metres; long
// alignments get fewer so that a redraw stays bounded.
constexpr double kDgVerticalMarkupStep = 1.0;
constexpr double kDgVerticalMarkupMaxPoints = 20000.0;
} // namespace

DesignGeometryVerticalMarkupGizmo::DesignGeometryVerticalMarkupGizmo(
    std::shared_ptr<const IDesignGeometryDef> geometry, const ClassFeatureID& feature, DrawToolBase* tool,
    const LocalCS* localCS, int viewVisibility, const std::map<std::wstring, Color>& overrides)
    : DesignGeometryMarkupGizmo(std::move(geometry), feature, tool, localCS, viewVisibility)
    , m_localCS(localCS)
{
    // Called here and not in the base constructor, since only now does the virtual call reach this
    // class's initColors.
    initStyles(nullptr, overrides);
}

DesignGeometryVerticalMarkupGizmo::~DesignGeometryVerticalMarkupGizmo() = default;

// The order decides: base defaults, then this markup's own colours, then the overrides, which win.
void DesignGeometryVerticalMarkupGizmo::initColors(const std::map<std::wstring, Color>& overrides)
{
    DesignGeometryMarkupGizmo::initColors(overrides);
    m_colors[ExtensionLineColor] = Color(0xA0, 0xA0, 0xA0, 0xFF);
    m_colors[LineColor] = Color(0x97, 0x31, 0xA3, 0xFF);
    m_colors[ArcColor] = Color(0xD8, 0xCB, 0x3D, 0xFF);
    applyColorOverrides(overrides, {{L"UnselectedVerticalLine", LineColor},
                                    {L"UnselectedVerticalArc", ArcColor},
                                    {L"GeometryExtentionLines", ExtensionLineColor}});
}

void DesignGeometryVerticalMarkupGizmo::updatePermanentGraphics()
{
    const UpdateBatch batch(*this);
    // Emptied before the checks below, so a missing geometry, an empty profile or no common
    // stations leaves an empty level instead of outdated lines.
    Level& level = restartCurrentLevel();
    level.scale = ComputeScreenScale();
    if (!m_geometry)
        return;
    const ConstraintManager& manager = *m_geometry->getConstraintManager();
    const DesignGeom::HAlignment& h = manager.horizontal();
    const DesignGeom::VProfile& v = manager.vertical();
    if (v.isEmpty() || h.vertexCount() < 2)
        return;
    const double from = std::max(h.startStation(), v.startStation());
    const double to = std::min(h.endStation(), v.endStation());
    if (!(to > from))
        return;

    // Even samples plus every curve's ends, so that each element ends where
    // the next starts.
    const double step = std::max(kDgVerticalMarkupStep, (to - from) / kDgVerticalMarkupMaxPoints);
    // 250.5 m gives 251 intervals of just under a metre; 30000 m gives a step of 1.5 m and 20000
    // intervals.
    const int count = std::max(1, int(std::ceil((to - from) / step)));
    std::vector<double> stations;
    // The last station is set to the end itself, so rounding cannot push it past the range.
    for (int i = 0; i <= count; ++i)
        stations.push_back(i == count ? to : from + (to - from) * i / count);
    // A PVI without a curve adds its own station twice, which puts a point on the grade break; the
    // repeated point is dropped further down.
    for (const DesignGeom::PVI& pvi : v.pvis())
        for (const double s : {pvi.station - pvi.curveLength / 2, pvi.station + pvi.curveLength / 2})
            if (s > from && s < to)
                stations.push_back(s);
    std::sort(stations.begin(), stations.end());

    const Vec3d reference = m_geometry->getReferencePoint();
    const std::wstring prefix = L"DGVLevel" + std::to_wstring(++m_levelSerial);
    std::vector<Vec3d> points;
    int element = 0;
    int key = LineColor;
    for (const double s : stations) {
        Vec2d p;
        double z = 0.0;
        if (!h.pointAt(s, p) || !v.elevationAt(s, z))
            continue;
        const Vec3d world(p.x + reference.x, p.y + reference.y, z);
        const Vec3d point = m_localCS ? m_localCS->world2LocalPoint(world) : world;
        const DesignGeom::ProfileGeomData data = v.getGeomDataAtStation(s);
        // The first point of the next element also closes the previous one. If element 2 begins at
        // station 100, that point ends the line of element 1 and starts that of 2. The draw still
        // uses the old element and key, which change only afterwards.
        if (data.elementNumber != element && !points.empty()) {
            points.push_back(point);
            drawElement(level, prefix, unsigned(element), points, key, drawWidth(unsigned(element), false, level.scale));
            points.clear();
        }
        element = data.elementNumber;
        key = data.kind == DesignGeom::VElementKind::Curve ? ArcColor : LineColor;
        if (points.empty() || !(points.back() == point))
            points.push_back(point);
    }
    // No further element follows to trigger the last drawing; with fewer than two points
    // drawElement does nothing.
    drawElement(level, prefix, unsigned(element), points, key, drawWidth(unsigned(element), false, level.scale));

    // The grey tangents through each PVI that carries a curve, past the
    // curve to the PVI, at their grades.
    const auto& pvis = v.pvis();
    // The end PVIs are left out, having a grade on one side only. Adding to i instead of
    // subtracting from the size keeps an empty list from wrapping round.
    for (std::size_t i = 1; i + 1 < pvis.size(); ++i) {
        const DesignGeom::PVI& pvi = pvis[i];
        if (!(pvi.curveLength > 0.0))
            continue;
        std::vector<Vec3d> tangents;
        // Samples per half: a 60 m curve gets 30 each side, so 61 points a metre apart, and from
        // 100 m on the number stays at 50.
        const int samples = std::max(2, std::min(50, int(std::ceil(pvi.curveLength / 2.0))));
        for (int k = 0; k <= 2 * samples; ++k) {
            const double s = pvi.station - pvi.curveLength / 2.0 + pvi.curveLength * k / (2.0 * samples);
            // At k equal to samples the station is the PVI's own, so either grade gives its
            // elevation. With a grade in of 0.02 and a 60 m curve, the first point lies 0.6 below
            // the PVI.
            const double grade = k < samples ? v.gradeIn(i) : v.gradeOut(i);
            Vec2d p;
            if (s < from || s > to || !h.pointAt(s, p))
                continue;
            const Vec3d world(p.x + reference.x, p.y + reference.y, pvi.elevation + grade * (s - pvi.station));
            tangents.push_back(m_localCS ? m_localCS->world2LocalPoint(world) : world);
        }
        // The key offset keeps tangents from replacing profile elements in the level's map, and
        // the added X keeps their names apart.
        drawElement(level, prefix + L"X", unsigned(PviTangentKey + i), tangents, ExtensionLineColor,
                    widthFor(false, false, level.scale));
    }
}

} // namespace kvon
