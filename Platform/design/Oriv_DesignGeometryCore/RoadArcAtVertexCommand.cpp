/*
 * Fits an arc's radius to one vertex and hands it to VertexCurveCommand::apply. The constructor
 * prepares the site, radius() measures against it, and execute() stores the result before applying
 * it, so values() then shows the radius tried.
 */
#include "RoadArcAtVertexCommand.h"

#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_DesignGeometryCore/DesignGeometryDef.h>
#include <Oriv_DesignGeometryCore/SpiralCurveSpiralConstraint.h>

#include <algorithm>

namespace kvon {

RoadArcAtVertexCommand::RoadArcAtVertexCommand(std::shared_ptr<IDesignGeometryDef> target,
                                               const Vec2d* vertexPosition, CONTROL_POINT_ID vertex,
                                               const CurveValues& values, bool add)
    : m_site(std::move(target), vertexPosition, vertex), m_values(values), m_add(add)
{
}

RoadArcAtVertexCommand::~RoadArcAtVertexCommand() = default;

double RoadArcAtVertexCommand::radius() const
{
    double limit = 0.0;
    if (m_site.target && m_site.scratch) {
        if (m_add) {
            limit = VertexCurveCommand::maxRadiusBetween(*m_site.scratch, m_site.pair);
        } else if (const auto constraint = VertexCurveCommand::constraintAt(*m_site.target, m_site.vertex)) {
            // Other constraint types leave the limit at 0, which means unknown.
            if (dynamic_cast<const SpiralCurveSpiralConstraint*>(constraint.get()))
                limit = VertexCurveCommand::maxRadiusOf(*constraint, m_site.vertex);
        }
    }
    // Without a known limit the requested radius is tried as it is.
    if (!(limit > 0.0))
        return m_values.radius;
    // With a limit of 300, a request of 500 gives 300 and one of 200 stays; a request of 0 or less
    // takes the limit itself.
    const double r = std::min(m_values.radius, limit);
    return r > 0.0 ? r : limit;
}

bool RoadArcAtVertexCommand::execute()
{
    const double r = radius();
    if (!m_site.canApply(m_add))
        return false;
    // Kept for the usage record, as the next line overwrites it.
    const double requested = m_values.radius;
    m_values.radius = r;
    if (!VertexCurveCommand::apply(*m_site.target, m_site.vertex, m_values, m_add))
        return false;
    Analytics::LogUsage(r >= requested ? VertexCurveCommand::Usage_ArcAsRequested
                                       : VertexCurveCommand::Usage_ArcReduced);
    return true;
}

} // namespace kvon
