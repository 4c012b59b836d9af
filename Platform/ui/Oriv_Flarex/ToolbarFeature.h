#pragma once

// The UI feature of the canvas toolbar. It keeps the named commands that
// toolbar buttons trigger; the buttons themselves belong to the toolbar
// movie, which is not available here.

#include <UIPlatform/API/UIPlatformFeature.h>

#include <memory>

namespace kvon::uiplatform::toolbar {

class ToolbarFeature : public service::UIPlatformFeature {
public:
    static constexpr const char* FEATURE_NAME = "toolbar";

    ToolbarFeature();
    ~ToolbarFeature() override;

    std::shared_ptr<widget::UIContext> getRoot() const override;

private:
    std::shared_ptr<widget::UIContext> m_root;
};

} // namespace kvon::uiplatform::toolbar
