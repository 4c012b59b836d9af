#include "RoadCrossSectionViewFeature.h"

#include "RoadCrossSectionViewContext.h"

namespace kvon {

RoadCrossSectionViewFeature::RoadCrossSectionViewFeature()
    : UIPlatformFeature(Name), m_root(std::make_shared<RoadCrossSectionViewContext>(this, Name))
{
}

RoadCrossSectionViewFeature::~RoadCrossSectionViewFeature() = default;

std::shared_ptr<uiplatform::widget::UIContext> RoadCrossSectionViewFeature::getRoot() const
{
    return m_root;
}

} // namespace kvon
