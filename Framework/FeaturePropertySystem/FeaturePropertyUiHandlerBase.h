#pragma once

// Base of the property UI handlers: each kind of handler shows one kind of
// in-canvas UI element (annotations, clues, grips, mini toolbars, ...) for the
// properties of the feature being drawn or edited.
//
// Here: creating, synchronising, removing and clearing what a handler shows.
// Not here yet: the input routing and the element builders of the handler
// kinds.

#include <memory>
#include <string>
#include <vector>

namespace kvon {
namespace Platform::Properties {
class Property;
class PropertyList;
} // namespace Platform::Properties

namespace DesignGeometry {

class FeaturePropertyUiHandlerBase {
public:
    using Property = Platform::Properties::Property;
    using PropertyList = Platform::Properties::PropertyList;

    virtual ~FeaturePropertyUiHandlerBase();

    // Makes the UI element of `property`, which `bindingProperty` binds to
    // this handler's kind; nothing for a property that has one.
    virtual void createUi(const Property* bindingProperty, const std::shared_ptr<Property>& property);
    // Drops or hides the elements of properties the list no longer has.
    virtual void synchronize(const std::shared_ptr<PropertyList>& properties);
    // Removes the elements of the named properties.
    virtual void removeUi(const std::vector<std::string>& names);
    // Removes every UI element the handler made.
    virtual void clearAll() = 0;
};

} // namespace DesignGeometry
} // namespace kvon
