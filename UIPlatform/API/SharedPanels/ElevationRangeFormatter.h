#pragma once

// Shows a pair of elevations as "low - high" in the length display unit:
// the row receives the display text, the model keeps the number.

#include <Oriv_Platform/Properties/IModificator.h>

namespace kvon {

class ElevationRangeFormatter : public Platform::Properties::IModificator {
public:
    ElevationRangeFormatter() = default;
    ElevationRangeFormatter(const ElevationRangeFormatter&) = default;
    ElevationRangeFormatter& operator=(const ElevationRangeFormatter&) = default;
    ~ElevationRangeFormatter() override;

protected:
    void changing(const Platform::Properties::Property& source, const Platform::Properties::Property& target,
                  const Dom& value, bool* veto, const Dom*& newValue, std::unique_ptr<IContext>& context) override;
};

} // namespace kvon
