/*
 * Wraps a point shared with its owner as a single grip property. The coordinates are read afresh
 * at each call, so after the owner moves the point and signals the change, a new query returns the
 * new place.
 */
#include "Point3DFeaturePropertySubProvider.h"

#include "FeaturePropertyBindingHandlerBase.h"

#include <utility>

namespace kvon::DesignGeometry {

Point3DFeaturePropertySubProvider::Point3DFeaturePropertySubProvider(std::shared_ptr<Vec3d> point, std::string name)
    : m_point(std::move(point)), m_name(std::move(name))
{
}

Point3DFeaturePropertySubProvider::~Point3DFeaturePropertySubProvider() = default;

std::vector<FeatureProperty> Point3DFeaturePropertySubProvider::getFeatureProperties() const
{
    // Without a point the list is empty, so no grip is offered.
    if (!m_point)
        return {};
    Dom point = Dom::Array();
    point.append(m_point->x);
    point.append(m_point->y);
    point.append(m_point->z);
    // Where the grip binding handlers read a grip's place.
    Dom value = Dom::Object();
    value["Point"] = point;
    FeatureProperty property;
    property.name = m_name;
    property.bindingName = m_name;
    property.kind = HT_Grip;
    property.value = std::move(value);
    return {std::move(property)};
}

} // namespace kvon::DesignGeometry
