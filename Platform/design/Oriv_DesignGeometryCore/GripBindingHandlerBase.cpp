#include "GripBindingHandlerBase.h"

#include <Oriv_DesignGeometryCore/IFeaturePropertyGripShapeCreator.h>
#include <Oriv_Platform/Properties/Property.h>

#include <cmath>

namespace kvon::DesignGeometry {

GripBindingHandlerBase::GripBindingHandlerBase(std::string gripType, ePropertylevel level, Color color)
    : FeaturePropertyBindingHandlerBase(HT_Grip, level), m_gripType(std::move(gripType)), m_color(color)
{
}

GripBindingHandlerBase::~GripBindingHandlerBase() = default;

std::string GripBindingHandlerBase::getGripType() const
{
    return m_gripType;
}

std::vector<std::string>
GripBindingHandlerBase::getGripElementIds(const Platform::Properties::Property& bindingProperty) const
{
    const Dom& value = bindingProperty.getValue();
    std::vector<std::string> ids;
    const Dom& list = value["ElementIds"];
    for (size_t i = 0; list.isArray() && i < list.size(); ++i)
        ids.push_back(list[i].isString() ? list[i].asString() : list[i].ToJson());
    if (ids.empty() && !value["Key"].isNull())
        ids.push_back(value["Key"].isString() ? value["Key"].asString() : value["Key"].ToJson());
    return ids;
}

std::string GripBindingHandlerBase::placeBox(const std::string& key,
                                             const Platform::Properties::Property& bindingProperty,
                                             IFeaturePropertyGripShapeCreator& creator, float scale) const
{
    const std::vector<Vec3d> points = getGeometryPoints(bindingProperty);
    if (points.empty() || std::isnan(points.front().x) || std::isnan(points.front().y))
        return std::string();
    Vec3f centre(static_cast<float>(points.front().x), static_cast<float>(points.front().y),
                 static_cast<float>(points.front().z));
    centre.z = creator.getElevationAtPoint(centre);
    if (std::isnan(centre.z))
        centre.z = 0.0f;
    const float half = (std::isfinite(scale) && scale > 0.0f ? scale : 1.0f) * 0.25f;
    const Vec3f corner(half, half, half);
    return creator.createBox(centre - corner, centre + corner, m_color, key);
}

std::string GripBindingHandlerBase::createShape(const Platform::Properties::Property& bindingProperty,
                                                IFeaturePropertyGripShapeCreator& creator, float scale) const
{
    return placeBox(std::string(), bindingProperty, creator, scale);
}

bool GripBindingHandlerBase::updateShape(const std::string& key, const Platform::Properties::Property& bindingProperty,
                                         IFeaturePropertyGripShapeCreator& creator, float scale) const
{
    return !key.empty() && placeBox(key, bindingProperty, creator, scale) == key;
}

std::vector<std::vector<Vec3d>>
GripBindingHandlerBase::getHelperLines(const Platform::Properties::Property&) const
{
    return {};
}

} // namespace kvon::DesignGeometry
