#pragma once

// One point grip of a given colour, bound to "_gripPoint": the ramp tool's
// red grip at the road edge under the cursor before its first click.

#include <Oriv_DesignGeometryCore/GripBindingHandlerBase.h>

namespace kvon::DesignGeometry {

class GripBindingHandler : public GripBindingHandlerBase {
public:
    explicit GripBindingHandler(Color color);
    ~GripBindingHandler() override;

    // "_gripPoint" of the property's list (the property's own value without
    // one), [x, y, z] or {"Point": [x, y, z]}; anything else is the origin.
    std::vector<Vec3d> getGeometryPoints(const Platform::Properties::Property& bindingProperty) const override;
    // "BaseId" of the list's "_elemId", as text; empty when absent.
    std::vector<std::string> getGripElementIds(const Platform::Properties::Property& bindingProperty) const override;
};

} // namespace kvon::DesignGeometry
