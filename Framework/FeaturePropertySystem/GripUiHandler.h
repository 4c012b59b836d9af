#pragma once

// The property UI handler of the grips of the geometry (PI, end and curve grips).
// Shows nothing yet: the manager makes it for its kind and routes to it.

#include <Framework/FeaturePropertySystem/FeaturePropertyUiHandlerBase.h>

namespace kvon {
namespace DesignGeometry {

class GripUiHandler : public FeaturePropertyUiHandlerBase {
public:
    GripUiHandler(NavToolBase* tool, std::shared_ptr<Journal> journal, std::shared_ptr<Dom> style);
    ~GripUiHandler() override;

    void synchronize(const std::shared_ptr<PropertyList>& properties) override;
    void clearAll() override;
    void removeUi(const std::vector<std::string>& names) override;
    void hideAll() override;
    void showAll() override;
};

} // namespace DesignGeometry
} // namespace kvon
