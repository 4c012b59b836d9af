#pragma once

// The property UI handler of the markups of the profile view.
// Shows nothing yet: the manager makes it for its kind and routes to it.

#include <Framework/FeaturePropertySystem/MarkupUiHandler.h>

namespace kvon {
namespace DesignGeometry {

class ProfileViewMarkupUiHandler : public MarkupUiHandler {
public:
    ProfileViewMarkupUiHandler(NavToolBase* tool, std::shared_ptr<Journal> journal, std::shared_ptr<Dom> style);
    ~ProfileViewMarkupUiHandler() override;
};

} // namespace DesignGeometry
} // namespace kvon
