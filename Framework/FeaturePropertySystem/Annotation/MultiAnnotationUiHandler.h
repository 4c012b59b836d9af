#pragma once

// The property UI handler of labels that show several values of one property.

#include <Framework/FeaturePropertySystem/FeaturePropertyUiHandlerBase.h>

namespace kvon {
namespace DesignGeometry {

class MultiAnnotationUiHandler : public FeaturePropertyUiHandlerBase {
public:
    MultiAnnotationUiHandler(NavToolBase* tool, std::shared_ptr<Journal> journal, std::shared_ptr<Dom> style);
    ~MultiAnnotationUiHandler() override;

    void synchronize(const std::shared_ptr<PropertyList>& properties) override;
    void clearAll() override;
    void removeUi(const std::vector<std::string>& names) override;
    void hideAll() override;
    void showAll() override;
};

} // namespace DesignGeometry
} // namespace kvon
