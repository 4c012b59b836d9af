#pragma once

// Base of the handlers that transform a bound value (formatters, parsers,
// unit and range changers).

#include <Oriv_Platform/Properties/IPropertyBindingHandler.h>

namespace kvon::Platform::Properties {

class IModificator : public virtual IPropertyBindingHandler {
public:
    ~IModificator() override = default;
};

} // namespace kvon::Platform::Properties
