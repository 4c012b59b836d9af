#pragma once

#include <Oriv_Platform/Properties/NumberFormatter.h>
#include <Oriv_Platform/Units/UnitTypes.h>

namespace kvon::DimensionsViewModelHelperUtils {

// Shows a read-only dimension in the application locale at the display
// precision of its unit type; a value that is not a finite number shows "--".
class ReadOnlyDimensionFormatter : public Platform::Properties::NumberFormatter {
public:
    explicit ReadOnlyDimensionFormatter(UnitType unitType);
    ~ReadOnlyDimensionFormatter() override;

protected:
    void changing(const Platform::Properties::Property& source, const Platform::Properties::Property& target,
                  const Dom& value, bool* veto, const Dom*& newValue, std::unique_ptr<IContext>& context) override;
};

} // namespace kvon::DimensionsViewModelHelperUtils
