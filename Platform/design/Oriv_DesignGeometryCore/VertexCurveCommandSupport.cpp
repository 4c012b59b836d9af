#include "VertexCurveCommandSupport.h"

#include <Oriv_DesignGeometryCore/Constraint.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryDef.h>
#include <Oriv_Json/Dom.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace kvon::VertexCurveCommand {

Site::Site(std::shared_ptr<IDesignGeometryDef> t, const Vec2d* vertexPosition, CONTROL_POINT_ID v)
    : target(std::move(t)), scratch(makeScratch(target)), vertex(v)
{
    if (scratch)
        pair = findElementPair(*scratch, vertexPosition, vertex);
}

std::shared_ptr<DesignGeometryDef> makeScratch(const std::shared_ptr<IDesignGeometryDef>& target)
{
    if (!target)
        return nullptr;
    if (const auto* def = dynamic_cast<const DesignGeometryDef*>(target.get()))
        return std::make_shared<DesignGeometryDef>(*def);
    std::shared_ptr<DesignGeometryDef> scratch = DesignGeometryDef::fromDom(target->toDom());
    if (!scratch) {
        scratch = std::make_shared<DesignGeometryDef>();
        scratch->setReferencePoint(target->getReferencePoint(), nullptr);
    }
    return scratch;
}

ElementPair findElementPair(const DesignGeometryDef& scratch, const Vec2d* vertexPosition,
                            const CONTROL_POINT_ID& vertex)
{
    ElementPair pair;
    std::vector<DesignGeom::HCurve> elements;
    if (!scratch.getDesignGeomElements(elements) || elements.size() < 2)
        return pair;
    const std::vector<std::uint32_t> ids = scratch.getConstraintManager()->getOrderedHorizConstraintIds();

    std::uint32_t found = vertex.key;
    if (vertexPosition) {
        for (const DesignGeom::HCurve& element : elements) {
            const Vec2d d = element.getEndPoint() - *vertexPosition;
            if (d.x * d.x + d.y * d.y <= 1e-8)
                found = element.getElementId().index;
        }
    }
    const auto it = std::find(ids.begin(), ids.end(), found);
    if (it == ids.end())
        return pair;
    const std::uint32_t incoming = it + 1 != ids.end() ? found : static_cast<std::uint32_t>(ids.size());
    const std::uint32_t outgoing = it + 1 != ids.end() ? *(it + 1) : 1u;
    if (incoming != 0 && outgoing != 0) {
        pair.incoming = incoming;
        pair.outgoing = outgoing;
    }
    return pair;
}

double maxRadiusBetween(const DesignGeometryDef& scratch, const ElementPair& pair)
{
    if (!pair.isSet())
        return 0.0;
    // The kernel measures between element positions, callers name elements.
    const DesignGeom::HAlignment& h = scratch.getConstraintManager()->horizontal();
    const int in = h.elementIndex(DesignGeom::DesignGeomElementID(0, pair.incoming));
    const int out = h.elementIndex(DesignGeom::DesignGeomElementID(0, pair.outgoing));
    if (in < 0 || out < 0)
        return 0.0;
    const double limit = scratch.getMaxRadiusBetweenElements(static_cast<std::uint32_t>(in),
                                                             static_cast<std::uint32_t>(out));
    return std::isfinite(limit) && limit > 0.0 ? limit : 0.0;
}

std::shared_ptr<Constraint> constraintAt(const IDesignGeometryDef& target, const CONTROL_POINT_ID& vertex)
{
    const std::shared_ptr<ConstraintManager> manager = target.getConstraintManager();
    return manager ? manager->getHorizontalConstraint(vertex.key) : nullptr;
}

double maxRadiusOf(const Constraint& constraint, const CONTROL_POINT_ID& vertex)
{
    double min = 0.0;
    double max = 0.0;
    if (!constraint.getValidMinMaxRange(vertex.key, Constraint::Validate_Radius, min, max))
        return 0.0;
    return std::isfinite(max) && max > 0.0 ? max : 0.0;
}

bool apply(IDesignGeometryDef& target, const CONTROL_POINT_ID& vertex, const DesignGeom::CurveValues& values,
           bool add)
{
    return add ? target.addPICurve(vertex, values) : target.setPICurveValues(vertex, values);
}

} // namespace kvon::VertexCurveCommand
