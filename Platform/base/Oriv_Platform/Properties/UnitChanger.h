#pragma once

// A binding handler that converts numbers from one unit to another
// (UnitConverter::UnitToUnit); other values pass unchanged.

#include <Oriv_Platform/Properties/IModificator.h>
#include <Oriv_Platform/Units/UnitTypes.h>

namespace kvon::Platform::Properties {

class UnitChanger : public IModificator {
public:
    UnitChanger(Unit from, Unit to);
    ~UnitChanger() override;

    // When true, the numbers inside an array (a range, a point, the values
    // of a multi-selection) are converted one by one; otherwise an array
    // passes unchanged.
    bool convertArrays = false;

protected:
    void changing(const Property& source, const Property& target, const Dom& value, bool* veto,
                  const Dom*& newValue, std::unique_ptr<IContext>& context) override;

private:
    Unit m_from;
    Unit m_to;
};

} // namespace kvon::Platform::Properties
