#pragma once

#include <UIPlatform/API/UIPlatformFeature.h>

#include <memory>

namespace kvon {

// The sign-in feature "login": connects the application to the user's cloud
// account and shows the progress on a full-window page.
class Login : public uiplatform::service::UIPlatformFeature {
public:
    static constexpr const char* FEATURE_NAME = "login";

    ~Login() override;

    std::shared_ptr<uiplatform::widget::UIContext> getRoot() const override = 0;
    // True when the application may go on: signed in, or no cloud service
    // to sign in to. False when the sign-in was declined or refused.
    virtual bool login() = 0;

protected:
    Login();
};

} // namespace kvon
