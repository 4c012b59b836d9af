#pragma once

// The property UI handler of input fields made of several values.
// Shows nothing yet: the manager makes it for its kind and routes to it.

#include <Framework/FeaturePropertySystem/FeaturePropertyUiHandlerBase.h>

namespace kvon {
namespace DesignGeometry {

class CompositeInputWidgetUiHandler : public FeaturePropertyUiHandlerBase {
public:
    CompositeInputWidgetUiHandler(NavToolBase* tool, std::shared_ptr<Journal> journal, std::shared_ptr<Dom> style);
    ~CompositeInputWidgetUiHandler() override;

    void synchronize(const std::shared_ptr<PropertyList>& properties) override;
    void clearAll() override;
    void removeUi(const std::vector<std::string>& names) override;
    void hideAll() override;
    void showAll() override;
};

} // namespace DesignGeometry
} // namespace kvon
