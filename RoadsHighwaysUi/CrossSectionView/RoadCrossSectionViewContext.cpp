#include "RoadCrossSectionViewContext.h"

namespace kvon {

RoadCrossSectionViewContext::RoadCrossSectionViewContext(uiplatform::service::UIPlatformFeature* feature,
                                                         const std::string& featureName)
    : UIContext(feature), m_type(featureName + "RootWidget")
{
}

RoadCrossSectionViewContext::~RoadCrossSectionViewContext() = default;

} // namespace kvon
