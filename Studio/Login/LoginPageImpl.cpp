#include "LoginPageImpl.h"

#include "LoginPageWidgetImpl.h"

namespace kvon {

LoginPageImpl::LoginPageImpl(uiplatform::service::UIPlatformFeature* feature)
    : LoginPage(feature)
    , m_widget(new LoginPageWidgetImpl())
{
}

LoginPageImpl::~LoginPageImpl()
{
    if (m_widget && !m_widget->parent())
        delete m_widget.data();
}

uiplatform::widget::Widget* LoginPageImpl::getRootWidget() const
{
    return m_widget.data();
}

LoginPageWidgetImpl* LoginPageImpl::pageWidget() const
{
    return m_widget.data();
}

} // namespace kvon
