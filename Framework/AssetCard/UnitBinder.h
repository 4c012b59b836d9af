#pragma once

// Writes the display unit's text of its unit type into one widget property
// (a spin box's "suffix" or "prefix"); rewritten on every unit change.

#include <Framework/AssetCard/PropertyBinderWithUnitType.h>

#include <string>

namespace kvon {

class UnitBinder : public PropertyBinderWithUnitType {
public:
    explicit UnitBinder(UnitType unitType);
    ~UnitBinder() override;

    using PropertyBinder::bind;
    // The widget property alone; registers for nothing.
    void bind(Property* widgetProperty);
    void onUnitsChanged() override;

    // The text a unit binder shows for the unit type.
    static std::string UnitText(UnitType unitType);

protected:
    Dom formatValueForDisplay() const override;
};

} // namespace kvon
