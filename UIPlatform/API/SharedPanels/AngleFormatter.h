#pragma once

// Shows an angle held in radians, in the angle display unit: the row
// receives the display text, the model keeps the number.

#include <Oriv_Platform/Properties/IModificator.h>

namespace kvon {

class AngleFormatter : public Platform::Properties::IModificator {
public:
    AngleFormatter() = default;
    AngleFormatter(const AngleFormatter&) = default;
    AngleFormatter& operator=(const AngleFormatter&) = default;
    ~AngleFormatter() override;

protected:
    void changing(const Platform::Properties::Property& source, const Platform::Properties::Property& target,
                  const Dom& value, bool* veto, const Dom*& newValue, std::unique_ptr<IContext>& context) override;
};

} // namespace kvon
