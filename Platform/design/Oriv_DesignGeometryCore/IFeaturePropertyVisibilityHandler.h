#pragma once

// What a VisibilityController shows and hides through: the UI handler that
// keeps the elements of the named properties.

#include <string>

namespace kvon::DesignGeometry {

class IFeaturePropertyVisibilityHandler {
public:
    virtual ~IFeaturePropertyVisibilityHandler();
    virtual void setVisibility(const std::string& propertyName, bool visible) = 0;
};

} // namespace kvon::DesignGeometry
