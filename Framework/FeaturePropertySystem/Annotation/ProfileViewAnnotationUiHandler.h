#pragma once

// The property UI handler of the labels of the profile view.

#include <Framework/FeaturePropertySystem/Annotation/AnnotationUiHandler.h>

namespace kvon {
namespace DesignGeometry {

class ProfileViewAnnotationUiHandler : public AnnotationUiHandler {
public:
    ProfileViewAnnotationUiHandler(NavToolBase* tool, std::shared_ptr<Journal> journal, std::shared_ptr<Dom> style);
    ~ProfileViewAnnotationUiHandler() override;
};

} // namespace DesignGeometry
} // namespace kvon
