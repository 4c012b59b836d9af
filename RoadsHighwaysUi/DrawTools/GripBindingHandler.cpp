/*
 * Reads the grip's position and element id out of the bound property, through one lookup that
 * prefers the owning list to the property itself. Both getters return exactly one entry, even for
 * absent or malformed values, so point and id stay paired by index.
 */
#include "GripBindingHandler.h"

#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_Platform/Properties/PropertyList.h>

namespace kvon::DesignGeometry {

namespace {

Dom gripBindingListValue(const Platform::Properties::Property& property, const std::string& name)
{
    if (const Platform::Properties::PropertyList* list = property.getOwner())
        return list->getPropertyValue(name);
    // Without an owner, the property's own value counts only if its name matches; otherwise the
    // result is a null Dom.
    return property.getName() == name ? property.getValue() : Dom();
}

} // namespace

GripBindingHandler::GripBindingHandler(Color color) : GripBindingHandlerBase("GeometryPointGrip", PL_Editable, color)
{
}

GripBindingHandler::~GripBindingHandler() = default;

std::vector<Vec3d> GripBindingHandler::getGeometryPoints(const Platform::Properties::Property& bindingProperty) const
{
    const Dom value = gripBindingListValue(bindingProperty, "_gripPoint");
    const Dom& p = value.isObject() ? value["Point"] : value;
    if (p.isArray() && p.size() == 3 && p[0].isNumber() && p[1].isNumber() && p[2].isNumber())
        return {Vec3d(p[0].asDouble(), p[1].asDouble(), p[2].asDouble())};
    return {Vec3d(0.0, 0.0, 0.0)};
}

std::vector<std::string>
GripBindingHandler::getGripElementIds(const Platform::Properties::Property& bindingProperty) const
{
    const Dom value = gripBindingListValue(bindingProperty, "_elemId");
    const Dom& id = value.isObject() ? value["BaseId"] : Dom();
    if (id.isNull())
        return {std::string()};
    // An id that is not a string becomes its JSON text: the number 42 gives "42".
    return {id.isString() ? id.asString() : id.ToJson()};
}

} // namespace kvon::DesignGeometry
