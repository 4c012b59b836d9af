#pragma once

// Values of a design feature as a whole, by name; "Area" is the area
// inside its outline (0 for an open one), placed at the outline's
// centroid. Unknown names are left out. Main thread.

#include <Oriv_DesignGeometryCore/PresentationProperty.h>

#include <memory>
#include <string>
#include <vector>

namespace kvon {

class IDesignGeometryDef;

class DesignGeometryAssetProperties {
public:
    DesignGeometryAssetProperties(const std::vector<std::string>& names, const IDesignGeometryDef* definition);

    void update(const IDesignGeometryDef* geometry);

    const std::vector<std::shared_ptr<PresentationProperty>>& getPresentationProperties() const { return m_properties; }
    // False for a name not offered or one without a place.
    bool getLocation(const std::string& name, Vec2d& location) const;

private:
    std::vector<std::shared_ptr<PresentationProperty>> m_properties;
};

} // namespace kvon
