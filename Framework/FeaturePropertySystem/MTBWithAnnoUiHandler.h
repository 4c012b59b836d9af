#pragma once

// The property UI handler of mini toolbars that open from an annotation.
// Shows nothing yet: the manager makes it for its kind and routes to it.

#include <Framework/FeaturePropertySystem/FeaturePropertyUiHandlerBase.h>

namespace kvon {
namespace DesignGeometry {

class MTBWithAnnoUiHandler : public FeaturePropertyUiHandlerBase {
public:
    MTBWithAnnoUiHandler(NavToolBase* tool, std::shared_ptr<Journal> journal, std::shared_ptr<Dom> style);
    ~MTBWithAnnoUiHandler() override;

    void synchronize(const std::shared_ptr<PropertyList>& properties) override;
    void clearAll() override;
    void removeUi(const std::vector<std::string>& names) override;
    void hideAll() override;
    void showAll() override;
};

} // namespace DesignGeometry
} // namespace kvon
