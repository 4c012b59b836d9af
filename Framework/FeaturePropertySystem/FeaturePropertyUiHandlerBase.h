#pragma once

// Base of the property UI handlers: each kind of handler shows one kind of
// in-canvas UI element (annotations, clues, grips, mini toolbars, ...) for the
// properties of the feature being drawn or edited.
//
// Not here yet: the bindings, the input routing and the element builders of
// the handler kinds; only clearing what a handler shows.

namespace kvon {
namespace DesignGeometry {

class FeaturePropertyUiHandlerBase {
public:
    virtual ~FeaturePropertyUiHandlerBase();

    // Removes every UI element the handler made.
    virtual void clearAll() = 0;
};

} // namespace DesignGeometry
} // namespace kvon
