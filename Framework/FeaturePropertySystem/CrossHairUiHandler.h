#pragma once

// The property UI handler of the cross-hair at the pointer while a point is
// picked: the helper-line handler under its own kind, so that the manager
// addresses it separately.

#include <Framework/FeaturePropertySystem/HelperGizmoUiHandler.h>

namespace kvon {
namespace DesignGeometry {

class CrossHairUiHandler : public HelperGizmoUiHandler {
public:
    CrossHairUiHandler(NavToolBase* tool, std::shared_ptr<Journal> journal, std::shared_ptr<Dom> style);
    ~CrossHairUiHandler() override;
};

} // namespace DesignGeometry
} // namespace kvon
