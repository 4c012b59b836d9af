#pragma once

#include <Studio/Login/LoginPage.h>

#include <QPointer>

namespace kvon {

class LoginPageWidgetImpl;

// The sign-in page's context. It creates the page widget, which belongs to
// whichever Qt parent it is given; one never given a parent goes with the
// context.
class LoginPageImpl : public LoginPage {
public:
    explicit LoginPageImpl(uiplatform::service::UIPlatformFeature* feature);
    ~LoginPageImpl() override;

    uiplatform::widget::Widget* getRootWidget() const override;
    // Null once Qt destroyed it.
    LoginPageWidgetImpl* pageWidget() const;

private:
    QPointer<LoginPageWidgetImpl> m_widget;
};

} // namespace kvon
