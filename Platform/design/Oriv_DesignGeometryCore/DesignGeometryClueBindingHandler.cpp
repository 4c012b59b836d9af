#include "DesignGeometryClueBindingHandler.h"

#include <Oriv_Platform/Properties/Property.h>

namespace kvon::DesignGeometry {

DesignGeometryClueBindingHandler::DesignGeometryClueBindingHandler() : FeaturePropertyBindingHandlerBase(HT_Clue, PL_Display)
{
}

DesignGeometryClueBindingHandler::~DesignGeometryClueBindingHandler() = default;

std::string DesignGeometryClueBindingHandler::getClueIconName(const Platform::Properties::Property& bindingProperty) const
{
    return bindingProperty.getValue()["Icon"].asString();
}

} // namespace kvon::DesignGeometry
