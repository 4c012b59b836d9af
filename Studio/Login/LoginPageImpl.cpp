#include "LoginPageImpl.h"

#include "LoginPageWidgetImpl.h"

#include <QStackedWidget>

namespace kvon {

LoginPageImpl::LoginPageImpl(uiplatform::service::UIPlatformFeature* feature, QStackedWidget* stack)
    : LoginPage(feature)
    , m_widget(new LoginPageWidgetImpl(stack))
{
    // Not a page yet: a plain child of the stack would show over its pages.
    if (stack)
        m_widget->hide();
}

LoginPageImpl::~LoginPageImpl()
{
    if (!m_widget)
        return;
    const auto* stack = qobject_cast<QStackedWidget*>(m_widget->parentWidget());
    if (!m_widget->parent() || (stack && stack->indexOf(m_widget.data()) < 0))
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
