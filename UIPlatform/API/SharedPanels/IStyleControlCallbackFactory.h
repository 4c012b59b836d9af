#pragma once

// Gives the style and colour picker rows of a panel schema their callbacks.

#include <memory>
#include <string>

namespace kvon::uiplatform::controls {
class IStylePreviewControlCallbackHandler;
}

namespace kvon {

class IStyleControlCallbackFactory {
public:
    virtual ~IStyleControlCallbackFactory() = default;
    // Empty when the factory has none for that property.
    virtual std::shared_ptr<uiplatform::controls::IStylePreviewControlCallbackHandler>
    createCallbackHandler(const std::string& propertyName, const std::string& representation) = 0;

protected:
    IStyleControlCallbackFactory() = default;
};

} // namespace kvon
