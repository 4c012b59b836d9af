/*
 * Covers the sign-in feature and its page, both inside a studio window and on their own. After
 * makeWindow the tests fetch the loaded feature from the platform's registry; others build a
 * LoginImpl directly so that it is never loaded. The difference matters for ownership: the feature
 * takes its page with it until loading puts the page into the main stack, and from then on the
 * page belongs to the stack.
 */
#include "StudioWindowTestApp.h"

#include <common/LogCapture.h>

#include <Oriv_Platform/Log.h>
#include <Oriv_ServiceFoundation/ServiceFoundation.h>
#include <Studio/Login/LoginImpl.h>
#include <Studio/Login/LoginPageImpl.h>
#include <Studio/Login/LoginPageWidgetImpl.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <QLabel>
#include <QLayout>
#include <QPixmap>
#include <QStackedWidget>

using kvon::LoginImpl;
using kvon::LoginPageWidgetImpl;
using kvon::ServiceFoundation;
using kvon::uiplatform::service::UIPlatform;

namespace {

class LoginTest : public studiotest::StudioWindowFixture {
protected:
    // Gives null if no feature is registered under this name or if it has another type, so callers
    // assert the result. The window has to be made first.
    std::shared_ptr<LoginImpl> loginFeature()
    {
        return std::dynamic_pointer_cast<LoginImpl>(UIPlatform::Instance().getFeature("login"));
    }
};

TEST_F(LoginTest, OfflineSignInLetsStartUpGoOnWithoutAnAccountOrDialog)
{
    ASSERT_NE(makeWindow(), nullptr);
    std::shared_ptr<LoginImpl> login = loginFeature();
    ASSERT_TRUE(login);

    // Sign-in has a separate refusal for disabled dialogs, so the offline start is checked with
    // both settings.
    for (bool dialogs : {true, false}) {
        app->SetUseDialogsEnabled(dialogs);
        // A new capture for each pass keeps a message from the first pass from satisfying the
        // checks of the second.
        oriv::test::LogCapture log(kvon::Log::Info);
        EXPECT_TRUE(login->login());
        EXPECT_TRUE(log.contains(L"Cloud services are offline: starting without a signed-in account."));
        // Neither the refusal of the dialogs-off path nor the foundation's sign-in ran.
        EXPECT_FALSE(log.contains(L"No valid login and dialogs are disabled"));
        EXPECT_FALSE(log.contains(L"sign-in not available"));
        // A true result from login() means only that start-up may go on: there is still no valid
        // login and no account id.
        EXPECT_FALSE(ServiceFoundation::Instance(true)->IsLoginValid());
        EXPECT_TRUE(ServiceFoundation::Instance(true)->GetQuasilId().empty());
    }
}

TEST_F(LoginTest, StatusFollowsTheFoundationsSignInSignals)
{
    ASSERT_NE(makeWindow(), nullptr);
    std::shared_ptr<LoginImpl> login = loginFeature();
    ASSERT_TRUE(login);
    LoginPageWidgetImpl* page = login->page()->pageWidget();
    ASSERT_NE(page, nullptr);

    ServiceFoundation* foundation = ServiceFoundation::Instance(true);
    // Emitting the signals by hand replaces a real sign-in. No events run before the checks, so
    // the status has to change during the emit.
    Q_EMIT foundation->LoggingIn();
    EXPECT_EQ(page->statusText(), QStringLiteral("Signing In..."));
    Q_EMIT foundation->LoggedIn();
    EXPECT_EQ(page->statusText(), QStringLiteral("Signed In"));
}

TEST_F(LoginTest, LoadingAgainKeepsOneConnectionPerSignal)
{
    ASSERT_NE(makeWindow(), nullptr);
    std::shared_ptr<LoginImpl> login = loginFeature();
    ASSERT_TRUE(login);
    // Unregistering and registering again loads the same feature a second time; the local pointer
    // keeps it alive in between.
    ASSERT_TRUE(UIPlatform::Instance().unregisterFeature("login"));
    ASSERT_TRUE(UIPlatform::Instance().registerFeature(login));

    // A unique connection is refused while one exists.
    ServiceFoundation* foundation = ServiceFoundation::Instance(true);
    EXPECT_FALSE(QObject::connect(foundation, &ServiceFoundation::LoggingIn, login.get(), &LoginImpl::onLoggingIn,
                                  Qt::UniqueConnection));
    EXPECT_FALSE(QObject::connect(foundation, &ServiceFoundation::LoggedIn, login.get(), &LoginImpl::onLoggedIn,
                                  Qt::UniqueConnection));
    // The page is in the stack once.
    QStackedWidget* stack = window->GetMainStackWidget();
    // Loading the page a second time must not add a second entry to the stack.
    EXPECT_EQ(stack->count(), 1);
    EXPECT_EQ(stack->indexOf(login->page()->pageWidget()), 0);
}

TEST_F(LoginTest, PageHasItsFormBackgroundAndAddress)
{
    LoginPageWidgetImpl page;
    EXPECT_EQ(page.objectName(), QStringLiteral("LoginPageWidgetImpl"));
    EXPECT_EQ(page.size(), QSize(987, 720));
    EXPECT_EQ(page.windowTitle(), QStringLiteral("Form"));
    EXPECT_TRUE(page.autoFillBackground());
    EXPECT_EQ(page.layout()->contentsMargins(), QMargins(0, 0, 0, 0));
    // The page is both the Qt widget and the platform's widget, so it returns itself here.
    EXPECT_EQ(page.getQWidget(), &page);
    EXPECT_EQ(page.getName(), "LoginPageWidget");

    auto* background = page.findChild<QWidget*>(QStringLiteral("background"));
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->styleSheet(),
              QStringLiteral("QWidget#background {border-image: url(%1Visual_Assets/LoginPage/background.png) 0 0 0 0 "
                             "stretch stretch;};")
                  .arg(app->GetResourceDataPath()));

    // The branding image comes from the studio's resource set.
    auto* branding = page.findChild<QLabel*>(QStringLiteral("label"));
    ASSERT_NE(branding, nullptr);
    EXPECT_TRUE(branding->text().isEmpty());
    EXPECT_EQ(branding->pixmap(Qt::ReturnByValue).size(), QPixmap(QStringLiteral(":/Branding/terrovan_360.png")).size());
    // Two null pixmaps would also have equal sizes, so this check is what gives the size
    // comparison above its meaning.
    EXPECT_FALSE(branding->pixmap(Qt::ReturnByValue).isNull());
    EXPECT_FALSE(branding->hasScaledContents());

    auto* status = page.findChild<QLabel*>(QStringLiteral("messageStatus"));
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(status->text().isEmpty());
    EXPECT_EQ(status->alignment(), Qt::AlignCenter);
    page.setStatusText(QStringLiteral("Signed In"));
    EXPECT_EQ(status->text(), QStringLiteral("Signed In"));
}

TEST_F(LoginTest, AFeatureNeverLoadedTakesItsPageWithIt)
{
    // A QPointer becomes null when its widget is deleted, so it can tell after the inner scope
    // whether the page went with the feature.
    QPointer<LoginPageWidgetImpl> page;
    {
        LoginImpl login(nullptr);
        page = login.page()->pageWidget();
        ASSERT_FALSE(page.isNull());
        EXPECT_EQ(login.getRoot(), login.page());
        // The page has the platform widget as a base class, and the cast compares pointers to that
        // same base.
        EXPECT_EQ(login.page()->getRootWidget(), static_cast<kvon::uiplatform::widget::Widget*>(page.data()));
    }
    EXPECT_TRUE(page.isNull());
}

TEST_F(LoginTest, APageMadeUnderTheStackIsNoPageUntilLoadedAndGoesWithAFeatureNeverLoaded)
{
    ASSERT_NE(makeWindow(), nullptr);
    QStackedWidget* stack = window->GetMainStackWidget();
    // Counted beforehand because the window's own pages are in the stack already; the feature
    // built below must not change the number.
    const int pages = stack->count();
    QPointer<LoginPageWidgetImpl> page;
    {
        LoginImpl login(window.data());
        page = login.page()->pageWidget();
        ASSERT_FALSE(page.isNull());
        // Under the stack so that it is styled in place, but hidden and not
        // one of its pages: it must not show over the current page.
        EXPECT_EQ(page->parentWidget(), stack);
        // isHidden looks at the page's own state, whereas isVisible would also be false merely
        // because a parent is not shown. The call names QWidget to pick Qt's version.
        EXPECT_TRUE(page->QWidget::isHidden());
        EXPECT_EQ(stack->indexOf(page), -1);
        EXPECT_EQ(stack->count(), pages);
    }
    EXPECT_TRUE(page.isNull());
}

TEST_F(LoginTest, APageInTheStackBelongsToTheStack)
{
    ASSERT_NE(makeWindow(), nullptr);
    // The test holds only a watcher on the page and no reference to the feature, so nothing here
    // prolongs the feature's life after it is unregistered.
    QPointer<LoginPageWidgetImpl> page = loginFeature()->page()->pageWidget();
    ASSERT_TRUE(UIPlatform::Instance().unregisterFeature("login"));
    EXPECT_FALSE(page.isNull());
    // The stack is still the parent, and as a Qt parent it deletes the page with itself.
    EXPECT_EQ(page->parentWidget(), window->GetMainStackWidget());
}

} // namespace
