#include "ToolbarFeature.h"

#include <UIPlatform/API/UIContext.h>

namespace kvon::uiplatform::toolbar {

ToolbarFeature::ToolbarFeature()
    : UIPlatformFeature(FEATURE_NAME)
    , m_root(std::make_shared<widget::UIContext>(this))
{
}

ToolbarFeature::~ToolbarFeature() = default;

std::shared_ptr<widget::UIContext> ToolbarFeature::getRoot() const
{
    return m_root;
}

} // namespace kvon::uiplatform::toolbar
