#pragma once

// A binder whose model value is in base units (metres) and whose widget
// shows it in the display unit of its unit type.

#include <Framework/AssetCard/PropertyBinder.h>

#include <Oriv_Platform/Units/UnitTypes.h>

namespace kvon {

class PropertyBinderWithUnitType : public PropertyBinder {
public:
    explicit PropertyBinderWithUnitType(UnitType unitType = UT_Dimensionless);
    ~PropertyBinderWithUnitType() override;

    UnitType unitType() const { return m_unitType; }

protected:
    Dom formatValueForDisplay() const override;
    Dom parseWidgetValue() const override;

    // The display unit when it converts (a valid unit of the type other
    // than the metre); false otherwise.
    bool convertingUnit(Unit& unit) const;

    UnitType m_unitType;
};

} // namespace kvon
