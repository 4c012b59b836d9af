#pragma once

// The view settings of the 3-D view as live properties, one accessor per
// setting. The design-view module owns one model for the time a model is
// open. Of the settings, the sky switch is here so far; the rest of the
// settings, their registration as design-view attributes and applying them
// to the view join with the design views.
//
// Main thread only.

#include <Oriv_Platform/Properties/Property.h>

#include <memory>

namespace kvon {

class DesignViewConfigModel {
public:
    using Property = Platform::Properties::Property;

    static constexpr const char* ATTR_SKY_ENABLED = "sky_enabled";

    DesignViewConfigModel();
    ~DesignViewConfigModel();

    DesignViewConfigModel(const DesignViewConfigModel&) = delete;
    DesignViewConfigModel& operator=(const DesignViewConfigModel&) = delete;

    // Whether the sky is switched on (bool, default true).
    std::shared_ptr<Property> skyEnabled() const { return m_skyEnabled; }

private:
    std::shared_ptr<Property> m_skyEnabled;
};

} // namespace kvon
