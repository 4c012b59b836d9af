#pragma once

// The property UI handler of the text labels (radius, length, station) of the geometry.

#include <Framework/FeaturePropertySystem/FeaturePropertyUiHandlerBase.h>

namespace kvon {
namespace DesignGeometry {

class AnnotationUiHandler : public FeaturePropertyUiHandlerBase {
public:
    AnnotationUiHandler(NavToolBase* tool, std::shared_ptr<Journal> journal, std::shared_ptr<Dom> style);
    ~AnnotationUiHandler() override;

    void synchronize(const std::shared_ptr<PropertyList>& properties) override;
    void clearAll() override;
    void removeUi(const std::vector<std::string>& names) override;
    void hideAll() override;
    void showAll() override;
};

} // namespace DesignGeometry
} // namespace kvon
