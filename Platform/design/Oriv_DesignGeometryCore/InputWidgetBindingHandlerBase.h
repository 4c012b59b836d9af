#pragma once

// The binding handler of a property the user may type a value for: where
// its field sits (a point along the annotation points) and the unit the
// value is in.

#include <Oriv_DesignGeometryCore/FeaturePropertyBindingHandlerBase.h>
#include <Oriv_Platform/Units/UnitTypes.h>

namespace kvon::DesignGeometry {

class InputWidgetBindingHandlerBase : public FeaturePropertyBindingHandlerBase {
public:
    explicit InputWidgetBindingHandlerBase(UnitType unitType = UT_Length, ePropertylevel level = PL_Editable);
    ~InputWidgetBindingHandlerBase() override;

    // The point at `param` (0 first, 1 last) along the annotation points by
    // length; NaN without points.
    virtual Vec3d getAnnoPointAtParam(const Platform::Properties::Property& bindingProperty, double param) const;
    UnitType unitType() const { return m_unitType; }

private:
    UnitType m_unitType;
};

} // namespace kvon::DesignGeometry
