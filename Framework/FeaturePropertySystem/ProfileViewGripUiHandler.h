#pragma once

// The property UI handler of the grips of the profile view.
// Shows nothing yet: the manager makes it for its kind and routes to it.

#include <Framework/FeaturePropertySystem/GripUiHandler.h>

namespace kvon {
namespace DesignGeometry {

class ProfileViewGripUiHandler : public GripUiHandler {
public:
    ProfileViewGripUiHandler(NavToolBase* tool, std::shared_ptr<Journal> journal, std::shared_ptr<Dom> style);
    ~ProfileViewGripUiHandler() override;
};

} // namespace DesignGeometry
} // namespace kvon
