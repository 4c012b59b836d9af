#pragma once

// The UI feature of the canvas toolbar. It keeps the named commands that
// toolbar buttons trigger and, in its context, the toolbar's items; drawing
// them belongs to the toolbar movie, which is not available here.

#include <UIPlatform/API/toolbar/ToolbarContext.h>
#include <UIPlatform/API/UIPlatformFeature.h>

#include <memory>

namespace kvon::uiplatform::toolbar {

class ToolbarFeature : public service::UIPlatformFeature {
public:
    static constexpr const char* FEATURE_NAME = "toolbar";

    ToolbarFeature();
    ~ToolbarFeature() override;

    // The registered feature "toolbar"; empty before the UI platform is
    // initialised or when no toolbar feature is registered.
    static std::shared_ptr<ToolbarFeature> Get();

    std::shared_ptr<widget::UIContext> getRoot() const override;
    // The root context, which holds the toolbar's items.
    ToolbarContext& getContext() const;

private:
    std::shared_ptr<ToolbarContext> m_root;
};

} // namespace kvon::uiplatform::toolbar
