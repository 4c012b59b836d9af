#pragma once

// The property UI handler of the markups (lines, data points, previews) of the drawn geometry.
// Draws what the helper-line handler draws; no picking of its own yet.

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
