#pragma once

// A project site (feature type 19) as storage design reads it: its plan
// area and outline.

#include <memory>

namespace kvon {
class GeometryBuffer;
}

namespace kvon::ModelCore::ModelSite {

class ISiteModelInfo {
public:
    virtual ~ISiteModelInfo();
    // m², in the plane of the site's local polygon.
    virtual double getArea() const = 0;
    virtual std::shared_ptr<GeometryBuffer> getGeometry() const = 0;
};

} // namespace kvon::ModelCore::ModelSite
