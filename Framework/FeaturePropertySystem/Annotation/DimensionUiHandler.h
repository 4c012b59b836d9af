#pragma once

// The property UI handler of dimension labels between two points.

#include <Framework/FeaturePropertySystem/Annotation/AnnotationUiHandler.h>

namespace kvon {
namespace DesignGeometry {

class DimensionUiHandler : public AnnotationUiHandler {
public:
    DimensionUiHandler(NavToolBase* tool, std::shared_ptr<Journal> journal, std::shared_ptr<Dom> style);
    ~DimensionUiHandler() override;
};

} // namespace DesignGeometry
} // namespace kvon
