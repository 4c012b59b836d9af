#pragma once

#include <UIPlatform/API/UIContext.h>

namespace kvon {

namespace uiplatform::widget {
class Widget;
}

// The UI context of the sign-in page.
class LoginPage : public uiplatform::widget::UIContext {
public:
    ~LoginPage() override;

    // The page's root widget; null once Qt destroyed it.
    virtual uiplatform::widget::Widget* getRootWidget() const = 0;

protected:
    explicit LoginPage(uiplatform::service::UIPlatformFeature* feature);
};

} // namespace kvon
