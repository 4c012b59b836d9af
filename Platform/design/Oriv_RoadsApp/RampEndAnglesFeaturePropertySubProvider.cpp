#include "RampEndAnglesFeaturePropertySubProvider.h"

#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/FeaturePropertyBindingHandlerBase.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>

#include <algorithm>
#include <cmath>

namespace kvon::DesignGeometry {

namespace {

Dom reapPoint(const Vec2d& p)
{
    Dom out = Dom::Array();
    out.append(p.x);
    out.append(p.y);
    out.append(0.0);
    return out;
}

bool reapUnit(Vec2d& v)
{
    const double length = std::hypot(v.x, v.y);
    if (!(length > 0.0))
        return false;
    v = Vec2d(v.x / length, v.y / length);
    return true;
}

} // namespace

const std::string& RampEndAnglesFeaturePropertySubProvider::_endAngle_Str()
{
    static const std::string name = "_endAngle";
    return name;
}

RampEndAnglesFeaturePropertySubProvider::RampEndAnglesFeaturePropertySubProvider(
    std::shared_ptr<IDesignGeometryDef> ramp, std::shared_ptr<RampEndBaselines> baselines)
    : m_ramp(std::move(ramp)), m_baselines(std::move(baselines))
{
}

RampEndAnglesFeaturePropertySubProvider::~RampEndAnglesFeaturePropertySubProvider() = default;

Dom RampEndAnglesFeaturePropertySubProvider::endAngleValue(const RampEndBaselines::Baseline* baseline,
                                                           const Vec2d& rampDirection)
{
    Dom value = Dom::Object();
    Vec2d ramp = rampDirection;
    Vec2d road = baseline ? baseline->second : Vec2d();
    if (!baseline || !reapUnit(ramp) || !reapUnit(road)) {
        value["_anglePts"] = Dom::Array();
        value["_visible"] = false;
        return value;
    }
    // The road leg on the side the ramp leans to, so the angle is the acute one.
    if (ramp.x * road.x + ramp.y * road.y < 0.0)
        road = Vec2d(-road.x, -road.y);
    const double cosine = std::clamp(ramp.x * road.x + ramp.y * road.y, -1.0, 1.0);
    const Vec2d& edge = baseline->first;
    Dom points = Dom::Array();
    points.append(reapPoint(Vec2d(edge.x + road.x * LegLength, edge.y + road.y * LegLength)));
    points.append(reapPoint(edge));
    points.append(reapPoint(Vec2d(edge.x + ramp.x * LegLength, edge.y + ramp.y * LegLength)));
    value["_anglePts"] = points;
    value["_value"] = std::acos(cosine) * 57.29577951308232;
    value["_visible"] = true;
    return value;
}

std::vector<FeatureProperty> RampEndAnglesFeaturePropertySubProvider::getFeatureProperties() const
{
    if (!m_ramp || !m_baselines)
        return {};
    const DesignGeom::HAlignment& h = m_ramp->getConstraintManager()->horizontal();
    Vec2d startDirection, endDirection;
    if (h.vertexCount() >= 2) {
        Vec2d p;
        double heading = 0.0;
        if (h.pointAt(h.startStation(), p, &heading))
            startDirection = Vec2d(std::cos(heading), std::sin(heading));
        // At the end the ramp leaves its road edge backwards.
        if (h.pointAt(h.endStation(), p, &heading))
            endDirection = Vec2d(-std::cos(heading), -std::sin(heading));
    }
    std::vector<FeatureProperty> out(2);
    out[0].name = _endAngle_Str() + "_Start";
    out[0].value = endAngleValue(m_baselines->startBaseline.get(), startDirection);
    out[1].name = _endAngle_Str() + "_End";
    out[1].value = endAngleValue(m_baselines->endBaseline.get(), endDirection);
    for (FeatureProperty& p : out) {
        p.bindingName = _endAngle_Str();
        p.kind = HT_Annotation;
    }
    return out;
}

} // namespace kvon::DesignGeometry
