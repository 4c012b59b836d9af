#include "RoadSCSAtVertexCommand.h"

#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_DesignGeometryCore/ArcConstraint.h>
#include <Oriv_DesignGeometryCore/DesignGeometryDef.h>

#include <cmath>

namespace kvon {

RoadSCSAtVertexCommand::RoadSCSAtVertexCommand(std::shared_ptr<IDesignGeometryDef> target,
                                               const Vec2d* vertexPosition, CONTROL_POINT_ID vertex,
                                               const CurveValues& values, bool add)
    : m_site(std::move(target), vertexPosition, vertex), m_values(values), m_add(add)
{
}

RoadSCSAtVertexCommand::~RoadSCSAtVertexCommand() = default;

RoadSCSAtVertexCommand::CurveValues RoadSCSAtVertexCommand::preparedValues() const
{
    if (!m_site.target || !m_site.scratch)
        return m_values;
    double limit = 0.0;
    if (m_add) {
        limit = VertexCurveCommand::maxRadiusBetween(*m_site.scratch, m_site.pair);
    } else if (const auto constraint = VertexCurveCommand::constraintAt(*m_site.target, m_site.vertex)) {
        // Spirals need room beside the arc they replace: keep a tenth free.
        if (dynamic_cast<const ArcConstraint*>(constraint.get()))
            limit = VertexCurveCommand::maxRadiusOf(*constraint, m_site.vertex) * 0.9;
    }
    CurveValues prepared = m_values;
    // Without a known limit the request is tried as it is.
    if (limit > 0.0 && m_values.radius > limit) {
        prepared.radius = limit;
        prepared.spiralLength1 = 3.0;
        prepared.spiralLength2 = 3.0;
    }
    return prepared;
}

bool RoadSCSAtVertexCommand::execute()
{
    CurveValues values = preparedValues();
    const double step = 0.1 * values.spiralLength1;
    if (!m_site.canApply(m_add))
        return false;
    for (;;) {
        if (VertexCurveCommand::apply(*m_site.target, m_site.vertex, values, m_add)) {
            const bool asRequested = values.spiralLength1 >= m_values.spiralLength1
                                     && values.spiralLength2 >= m_values.spiralLength2
                                     && values.radius >= m_values.radius;
            Analytics::LogUsage(asRequested ? VertexCurveCommand::Usage_SpiralCurveSpiralAsRequested
                                            : VertexCurveCommand::Usage_SpiralCurveSpiralReduced);
            return true;
        }
        // Spirals that cannot get shorter end the retries.
        if (!(step > 0.0) || !std::isfinite(step))
            return false;
        values.spiralLength1 -= step;
        values.spiralLength2 -= step;
        if (values.spiralLength1 < 0.0 || values.spiralLength2 < 0.0)
            return false;
    }
}

} // namespace kvon
