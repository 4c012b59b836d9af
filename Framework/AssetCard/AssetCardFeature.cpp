/*
 * Pairs a UI feature with one root context, built in the feature's constructor and handed out by
 * each getRoot call; a feature named "Pipe" has a root of type "PipeRootWidget".
 */
#include "AssetCardFeature.h"

namespace kvon {

AssetCardContext::AssetCardContext(AssetCardFeature* feature, const std::string& name)
    : UIContext(feature), m_type(name + "RootWidget")
{
}

AssetCardContext::~AssetCardContext() = default;

std::string AssetCardContext::getType() const
{
    return m_type;
}

AssetCardFeature::AssetCardFeature(const std::string& name)
    : UIPlatformFeature(name), m_root(std::make_shared<AssetCardContext>(this, name))
{
}

AssetCardFeature::~AssetCardFeature() = default;

std::shared_ptr<uiplatform::widget::UIContext> AssetCardFeature::getRoot() const
{
    return m_root;
}

} // namespace kvon
