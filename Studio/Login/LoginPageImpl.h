#pragma once

#include <Studio/Login/LoginPage.h>

#include <QPointer>

class QStackedWidget;

namespace kvon {

class LoginPageWidgetImpl;

// The sign-in page's context. It creates the page widget, under the page
// stack that will show it when there is one, so that the page is styled once
// in place. The page belongs to the stack once it is one of the stack's
// pages; until then, or without a stack, it goes with the context.
class LoginPageImpl : public LoginPage {
public:
    explicit LoginPageImpl(uiplatform::service::UIPlatformFeature* feature, QStackedWidget* stack = nullptr);
    ~LoginPageImpl() override;

    uiplatform::widget::Widget* getRootWidget() const override;
    // Null once Qt destroyed it.
    LoginPageWidgetImpl* pageWidget() const;

private:
    QPointer<LoginPageWidgetImpl> m_widget;
};

} // namespace kvon
