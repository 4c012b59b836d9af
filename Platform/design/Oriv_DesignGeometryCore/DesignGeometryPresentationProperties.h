#pragma once

// The values of one horizontal element offered for presentation beside it:
// its length, and the radius of a curve (the one value a user may set
// there). Placed at the element's middle, `offset` metres to its left
// (negative: right); the element itself is the label path. Main thread.

#include <Oriv_DesignGeometryCore/PresentationProperty.h>
#include <Oriv_DesignGeometryCore/Kernel/HCurve.h>

#include <memory>
#include <string>
#include <vector>

namespace kvon {

class IDesignGeometryDef;

class DesignGeometryPresentationProperties {
public:
    // The contexts a configuration is looked up in: an element's kind, or
    // the geometry as a whole.
    enum EditContext : int { LineElement = 1, CurveElement = 2, SpiralElement = 3, WholeGeometry = 6 };
    static int GetDesignGeometryElementEditContext(const DesignGeom::HCurve& element, const IDesignGeometryDef* geometry);

    DesignGeometryPresentationProperties(const DesignGeom::HCurve& element, const IDesignGeometryDef* definition,
                                         double offset);

    // Values and places from the element; a property its kind no longer
    // has is deleted (its UIs hear of it), a new one added.
    void update(const DesignGeom::HCurve& element, const IDesignGeometryDef* geometry);

    const std::vector<std::shared_ptr<PresentationProperty>>& getPresentationProperties() const { return m_properties; }
    std::shared_ptr<PresentationProperty> property(const std::string& name) const;
    double offset() const { return m_offset; }

private:
    std::vector<std::shared_ptr<PresentationProperty>> m_properties;
    double m_offset;
};

} // namespace kvon
