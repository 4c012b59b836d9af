#pragma once

// What a property's binding handler offers when the property is edited in
// a floating panel: the panel. Used by PanelUiHandler on any binding
// handler that also is one of these.

#include <memory>

namespace kvon {
namespace DesignGeometry {

class SolverPanel;

class IPanelUiBindingHandler {
public:
    IPanelUiBindingHandler() = default;
    IPanelUiBindingHandler(const IPanelUiBindingHandler&) = default;
    IPanelUiBindingHandler& operator=(const IPanelUiBindingHandler&) = default;
    virtual ~IPanelUiBindingHandler();

    virtual std::shared_ptr<SolverPanel> createPanel() = 0;
};

} // namespace DesignGeometry
} // namespace kvon
