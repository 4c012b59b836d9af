#pragma once

// The property UI handler of the markups (lines, data points, previews) of the drawn geometry.
// Shows nothing yet: the manager makes it for its kind and routes to it.

#include <Framework/FeaturePropertySystem/HelperGizmoUiHandler.h>

namespace kvon {
namespace DesignGeometry {

class MarkupUiHandler : public HelperGizmoUiHandler {
public:
    MarkupUiHandler(NavToolBase* tool, std::shared_ptr<Journal> journal, std::shared_ptr<Dom> style);
    ~MarkupUiHandler() override;
};

} // namespace DesignGeometry
} // namespace kvon
