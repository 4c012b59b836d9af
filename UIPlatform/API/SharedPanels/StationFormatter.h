#pragma once

// Shows a station in the current station unit: the row receives the display text, the model keeps the number.

#include <Oriv_Platform/Properties/IModificator.h>

namespace kvon {

class StationFormatter : public Platform::Properties::IModificator {
public:
    StationFormatter() = default;
    StationFormatter(const StationFormatter&) = default;
    StationFormatter& operator=(const StationFormatter&) = default;
    ~StationFormatter() override;

protected:
    void changing(const Platform::Properties::Property& source, const Platform::Properties::Property& target,
                  const Dom& value, bool* veto, const Dom*& newValue, std::unique_ptr<IContext>& context) override;
};

} // namespace kvon
