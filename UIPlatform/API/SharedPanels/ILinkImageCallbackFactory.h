#pragma once

// Gives the faceted picker rows ("DecorationLinkImage") of a panel schema
// their picture, their two actions and their value hook.

#include <memory>
#include <string>

class QPixmap;

namespace kvon {
class Dom;
class RowConfig;
} // namespace kvon

namespace kvon::Platform::Properties {
class Property;
}

namespace kvon::uiplatform::controls {

class ILinkImageCallbackHandler {
public:
    virtual ~ILinkImageCallbackHandler() = default;
    // Fills the row's link text, picture and tooltip for a value.
    virtual void provideImage(const RowConfig& row, const std::string& value, std::string& linkText, QPixmap& image,
                              std::string& tooltip) = 0;
    virtual void onSecondRowAction(const RowConfig& row) = 0;
    virtual void onFirstRowAction(const RowConfig& row) = 0;
    virtual void onValueChanged(const Platform::Properties::Property* property, const Dom& value) = 0;

protected:
    ILinkImageCallbackHandler() = default;
};

} // namespace kvon::uiplatform::controls

namespace kvon {

class ILinkImageCallbackFactory {
public:
    virtual ~ILinkImageCallbackFactory() = default;
    // Empty when the factory has none for that property.
    virtual std::shared_ptr<uiplatform::controls::ILinkImageCallbackHandler>
    createCallbackHandler(const std::string& propertyName, const std::string& representation) = 0;

protected:
    ILinkImageCallbackFactory() = default;
};

} // namespace kvon
