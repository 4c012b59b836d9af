#include "LoginImpl.h"

#include "LoginPageImpl.h"
#include "LoginPageWidgetImpl.h"

#include <Framework/KvonApplication.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_ServiceFoundation/ServiceFoundation.h>
#include <Studio/StudioMainWindow.h>

#include <QStackedWidget>

namespace kvon {

LoginImpl::LoginImpl(StudioMainWindow* mainWindow)
    : m_page(std::make_shared<LoginPageImpl>(this, mainWindow ? mainWindow->GetMainStackWidget() : nullptr))
    , m_mainWindow(mainWindow)
{
}

LoginImpl::~LoginImpl() = default;

std::shared_ptr<uiplatform::widget::UIContext> LoginImpl::getRoot() const
{
    return m_page;
}

std::shared_ptr<LoginPageImpl> LoginImpl::page() const
{
    return m_page;
}

void LoginImpl::onLoaded()
{
    ServiceFoundation* foundation = ServiceFoundation::Instance(true);
    connect(foundation, &ServiceFoundation::LoggingIn, this, &LoginImpl::onLoggingIn, Qt::UniqueConnection);
    connect(foundation, &ServiceFoundation::LoggedIn, this, &LoginImpl::onLoggedIn, Qt::UniqueConnection);

    LoginPageWidgetImpl* pageWidget = m_page->pageWidget();
    QStackedWidget* stack = m_mainWindow ? m_mainWindow->GetMainStackWidget() : nullptr;
    // Loaded again, the page is already there.
    if (stack && pageWidget && stack->indexOf(pageWidget) < 0)
        stack->addWidget(pageWidget);
    setStatus(tr("Initializing..."));
    // Nothing will sign in: say so rather than wait on "Initializing..." for ever.
    if (foundation->IsOffline())
        setStatus(tr("Offline: cloud services are not available"));
}

void LoginImpl::onLoggingIn()
{
    setStatus(tr("Signing In..."));
}

void LoginImpl::onLoggedIn()
{
    setStatus(tr("Signed In"));
}

bool LoginImpl::login()
{
    ServiceFoundation* foundation = ServiceFoundation::Instance(true);
    if (foundation->IsLoginValid())
        return true;

    // Without a cloud service there is no account to sign in to: the studio
    // works offline, with nobody signed in, rather than refusing to start.
    if (foundation->IsOffline()) {
        KVON_LOG(Log::Info, "Cloud services are offline: starting without a signed-in account.");
        return true;
    }

    const KvonApplication* app = KvonApplication::Instance();
    if (!app || app->IsUseDialogsEnabled())
        return foundation->Login(m_mainWindow);

    KVON_LOG(Log::Error, "No valid login and dialogs are disabled");
    return false;
}

void LoginImpl::setStatus(const QString& text)
{
    if (LoginPageWidgetImpl* pageWidget = m_page->pageWidget())
        pageWidget->setStatusText(text);
}

} // namespace kvon
