/*
 * Looks up the points and status of a drawn markup in the property list that owns the given
 * property, not in the property's own value, and passes the drawing settings on to the helper
 * base.
 */
#include "MarkupGizmoBindingHandler.h"

#include <Oriv_DesignGeometryCore/PointList.h>
#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_Platform/Properties/PropertyList.h>

namespace kvon::DesignGeometry {

MarkupGizmoBindingHandler::MarkupGizmoBindingHandler(double offset, bool styleOption, Color colour, double lineWidth,
                                                     bool dashed, std::wstring symbolFile)
    : HelperGizmoBindingHandlerBase(HT_Markup, ePropertylevel(2), offset, styleOption, colour, lineWidth, dashed,
                                    std::move(symbolFile))
{
}

MarkupGizmoBindingHandler::~MarkupGizmoBindingHandler() = default;

std::vector<Vec3d> MarkupGizmoBindingHandler::getGeometryPoints(const Platform::Properties::Property& property) const
{
    const Platform::Properties::PropertyList* list = property.getOwner();
    if (!list)
        return {};
    return PointListFromDom(list->getPropertyValue("_markupDataPoints"));
}

int MarkupGizmoBindingHandler::getElementStatusState(const Platform::Properties::Property& property) const
{
    const Platform::Properties::PropertyList* list = property.getOwner();
    if (!list)
        return 1;
    const int raw = int(list->getPropertyValue("_typeOfStatus").asInt(0));
    // A stored 3 becomes 4 here, and the test below turns that into 3 for an element of type 3. A
    // stored 1 stays 1 for every element type, and an unlisted number gives 0.
    const int status = raw == 1 ? 1 : raw == 2 ? 2 : raw == 3 ? 4 : 0;
    if ((status == 2 || status == 4) && getElementType(property) == 3)
        return 3;
    return status;
}

std::string MarkupGizmoBindingHandler::getGizmoName() const
{
    return "MarkupGimzo";
}

} // namespace kvon::DesignGeometry
