/*
 * Turns a number typed into a radius or length label into an edit of the geometry being drawn. Two
 * properties, created once and shared by all elements, receive the writes: getTargetProperty
 * decides whether a label gets one of them, and the change callback passes the written value to
 * apply. Because the properties are shared, the element is identified by the GUID inside the
 * value. The controller is held weakly, so once it is gone labels get no target and writes are
 * ignored.
 */
#include "CreationElementValueBindingHandler.h"

#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DrawToolController.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_Platform/Properties/PropertyList.h>

#include <algorithm>

namespace kvon::DesignGeometry {

using DesignGeom::HCurveType;
using DesignGeom::StatusCode;
using Platform::Properties::Property;
using Platform::Properties::PropertyList;

CreationElementValueBindingHandler::CreationElementValueBindingHandler(
    const std::shared_ptr<DrawToolController>& controller)
    : m_controller(controller), m_targets(std::make_unique<PropertyList>())
{
    for (const bool radius : {true, false}) {
        const auto target = m_targets->addProperty(radius ? "Radius" : "Length", Dom(), Property::ReadWrite);
        // `radius` is captured by value because the loop variable does not outlive its pass, while
        // `this` is what makes the unbinding in the destructor necessary.
        target->bindChanged(this, [this, radius](const Property*, const Dom& value) { apply(radius, value); });
    }
}

CreationElementValueBindingHandler::~CreationElementValueBindingHandler()
{
    // getTargetProperty hands out shared pointers, so a property can outlive this handler; a later
    // write to it must not call back into a destroyed object.
    for (const char* name : {"Radius", "Length"})
        if (const auto target = m_targets->getProperty(name))
            target->unbind(this);
}

bool CreationElementValueBindingHandler::runAction(const std::string&, const Dom&)
{
    return false;
}

std::shared_ptr<Property> CreationElementValueBindingHandler::getTargetProperty(const std::string& baseId,
                                                                                const std::string& bindingName) const
{
    const bool radius = bindingName == "RadiusAnnotation";
    if (baseId.empty() || (!radius && bindingName != "LengthAnnotation"))
        return nullptr;
    const auto controller = m_controller.lock();
    const auto geometry = controller ? controller->designGeometry() : nullptr;
    if (!geometry)
        return nullptr;
    const auto& elements = geometry->getConstraintManager()->horizontal().elements();
    const auto found = std::find_if(elements.begin(), elements.end(),
                                    [&](const DesignGeom::HCurve& e) { return e.getGuid() == baseId; });
    if (found == elements.end())
        return nullptr;
    const HCurveType type = found->getHCurveType();
    // Inner tangents follow their PIs; spirals have no radius of their own.
    const bool end = found == elements.begin() || found + 1 == elements.end();
    // In line, arc, line, both lines are ends and take a length; in line, arc, line, arc, line,
    // the middle one does not. An arc accepts both values.
    const bool editable = radius ? type == HCurveType::Arc : (type != HCurveType::Line || end);
    return editable ? m_targets->getProperty(radius ? "Radius" : "Length") : nullptr;
}

void CreationElementValueBindingHandler::apply(bool radius, const Dom& value)
{
    const auto controller = m_controller.lock();
    const Dom& typed = value[radius ? "Radius" : "Length"];
    if (!controller || !value.isObject() || !typed.isNumber())
        return;
    const std::string guid = value["_elemId"]["BaseId"].asString();
    // Only a refusal by the controller is logged; values that are not numbers have already been
    // dropped silently.
    const StatusCode status = controller->setElementValue(guid, radius, typed.asDouble(0.0));
    if (status != StatusCode::Ok)
        KVON_LOG(Log::Warning, (radius ? "The radius" : "The length") << " typed for " << guid
                                                                   << " was refused: " << DesignGeom::statusMessage(status));
}

} // namespace kvon::DesignGeometry
