/*
 * Reports the station under the cursor while an alignment is being drawn. The cursor position
 * arrives as a write to one property, whose change callback converts the point, looks up its
 * station and writes the result into a second property. Both belong to this handler and are handed
 * out by name through getActionProperty. When no station is found an empty list is written, which
 * clears the previous reading.
 */
#include "CreationStatusLineBindingHandler.h"

#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DrawToolController.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_Platform/Properties/PropertyList.h>
#include <Oriv_Platform/Units/UnitTypes.h>

namespace kvon::DesignGeometry {

using Platform::Properties::Property;
using Platform::Properties::PropertyList;

CreationStatusLineBindingHandler::CreationStatusLineBindingHandler(
    const std::shared_ptr<DrawToolController>& controller, std::function<Vec3d(const Vec3d&)> toGeometry)
    : m_controller(controller)
    , m_toGeometry(std::move(toGeometry))
    , m_messages(std::make_unique<PropertyList>())
{
    const auto location = m_messages->addProperty("_mouseLocation", Dom(), Property::ReadWrite);
    m_messages->addProperty("_statusLineText", Dom::Array(), Property::ReadWrite);
    // Bound after both properties exist, so the first location written already finds the text
    // property it has to fill.
    location->bindChanged(this, [this](const Property*, const Dom& value) { onMouseLocation(value); });
}

CreationStatusLineBindingHandler::~CreationStatusLineBindingHandler()
{
    // Callers may still hold the property through getActionProperty, so the callback capturing
    // `this` has to be removed.
    if (const auto location = m_messages->getProperty("_mouseLocation"))
        location->unbind(this);
}

bool CreationStatusLineBindingHandler::runAction(const std::string&, const Dom&)
{
    return false;
}

std::shared_ptr<Property> CreationStatusLineBindingHandler::getActionProperty(const std::string& actionName) const
{
    return m_messages->getProperty(actionName);
}

void CreationStatusLineBindingHandler::onMouseLocation(const Dom& location)
{
    Dom items = Dom::Array();
    const auto controller = m_controller.lock();
    const auto geometry = controller ? controller->designGeometry() : nullptr;
    if (geometry && location.isArray() && location.size() >= 2) {
        // A coordinate that is not a number falls back to 0, and entries after the second are
        // ignored.
        Vec3d point(location[0].asDouble(0.0), location[1].asDouble(0.0), 0.0);
        // Without a conversion function the point is used as it came; calling an empty
        // std::function would throw.
        if (m_toGeometry)
            point = m_toGeometry(point);
        // The previewed alignment reaches the cursor; the drawn one is used
        // when there is no preview.
        const DesignGeom::HAlignment& preview = controller->previewAlignment();
        const DesignGeom::HAlignment& drawn = geometry->getConstraintManager()->horizontal();
        // A preview with one vertex has no length to measure along, so a drawn alignment with
        // three is used instead. If both have fewer than two, no item is added.
        const DesignGeom::HAlignment& alignment = preview.vertexCount() >= 2 ? preview : drawn;
        double station = 0.0, offset = 0.0;
        if (alignment.vertexCount() >= 2 && alignment.getStationOffset(Vec2d(point.x, point.y), station, offset)) {
            Dom item = Dom::Object();
            item["AttrKey"] = "Stn: ";
            // The station stays a plain number with its unit type beside it, so formatting is left
            // to whoever reads the property.
            item["AttrValue"] = station;
            item["AttrUnitType"] = static_cast<std::int64_t>(UT_Length);
            items.append(item);
        }
    }
    m_messages->setPropertyValue("_statusLineText", items);
}

} // namespace kvon::DesignGeometry
