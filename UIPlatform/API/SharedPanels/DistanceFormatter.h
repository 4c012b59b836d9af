#pragma once

// Shows a distance in the length display unit: the row receives the display text, the model keeps the number.

#include <Oriv_Platform/Properties/IModificator.h>

namespace kvon {

class DistanceFormatter : public Platform::Properties::IModificator {
public:
    DistanceFormatter() = default;
    DistanceFormatter(const DistanceFormatter&) = default;
    DistanceFormatter& operator=(const DistanceFormatter&) = default;
    ~DistanceFormatter() override;

protected:
    void changing(const Platform::Properties::Property& source, const Platform::Properties::Property& target,
                  const Dom& value, bool* veto, const Dom*& newValue, std::unique_ptr<IContext>& context) override;
};

} // namespace kvon
