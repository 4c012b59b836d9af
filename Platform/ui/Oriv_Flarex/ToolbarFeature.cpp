/*
 * Creates the toolbar's root context together with the feature and hands out that same object for
 * as long as the feature lives.
 */
#include "ToolbarFeature.h"

namespace kvon::uiplatform::toolbar {

ToolbarFeature::ToolbarFeature()
    : UIPlatformFeature(FEATURE_NAME)
    , m_root(std::make_shared<ToolbarContext>(this))
{
}

ToolbarFeature::~ToolbarFeature() = default;

std::shared_ptr<widget::UIContext> ToolbarFeature::getRoot() const
{
    return m_root;
}

ToolbarContext& ToolbarFeature::getContext() const
{
    return *m_root;
}

} // namespace kvon::uiplatform::toolbar
