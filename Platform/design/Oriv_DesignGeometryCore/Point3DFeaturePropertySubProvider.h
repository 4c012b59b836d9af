#pragma once

// Publishes one shared 3-D point as a grip property under a given name, for
// a tool that moves the point itself (a ramp's end grip): the tool changes
// the point, then calls pointChanged so the bound handlers follow.

#include "IFeaturePropertyProvider.h"

#include <Oriv_Platform/Math/Vec.h>

#include <memory>
#include <string>

namespace kvon::DesignGeometry {

class Point3DFeaturePropertySubProvider : public IFeaturePropertyProvider {
public:
    Point3DFeaturePropertySubProvider(std::shared_ptr<Vec3d> point, std::string name = "_gripPoint");
    ~Point3DFeaturePropertySubProvider() override;

    // One grip property, its value {"Point": [x, y, z]}; none without a point.
    std::vector<FeatureProperty> getFeatureProperties() const override;
    // The point is the tool's: there is no step of this provider to take back.
    bool undo() override { return false; }
    void pointChanged() { propertiesChanged.emit(true); }

private:
    std::shared_ptr<Vec3d> m_point;
    std::string m_name;
};

} // namespace kvon::DesignGeometry
