#pragma once

// The UI feature an asset card's widgets live under, with its root context
// (type: the feature's name followed by "RootWidget").

#include <UIPlatform/API/UIContext.h>
#include <UIPlatform/API/UIPlatformFeature.h>

#include <memory>
#include <string>

namespace kvon {

class AssetCardFeature;

class AssetCardContext : public uiplatform::widget::UIContext {
public:
    AssetCardContext(AssetCardFeature* feature, const std::string& name);
    ~AssetCardContext() override;
    std::string getType() const override;

private:
    std::string m_type;
};

class AssetCardFeature : public uiplatform::service::UIPlatformFeature {
public:
    explicit AssetCardFeature(const std::string& name);
    ~AssetCardFeature() override;
    std::shared_ptr<uiplatform::widget::UIContext> getRoot() const override;

private:
    std::shared_ptr<AssetCardContext> m_root;
};

} // namespace kvon
