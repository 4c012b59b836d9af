#include <Framework/Widgets/BalloonInfo.h>
#include <UIPlatform/API/WebEngineFactory.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QWidget>

namespace {

// Whether a library whose file name contains name is mapped into this process.
bool webEngineLoadMapped(const char* name)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    return maps.readAll().contains(name);
}

class WebEngineLoadBalloon : public kvon::BalloonInfo {
public:
    WebEngineLoadBalloon() : BalloonInfo(QString(), ControlBarRight, nullptr) {}
    using BalloonInfo::webView;
};

// One test: the library can be loaded once per process, after the application.
TEST(WebEngineLoad, TheFirstWebBalloonLoadsTheLibraryAndShowsItsPage)
{
    oriv::test::app();
    EXPECT_FALSE(webEngineLoadMapped("libQt5WebEngineCore"));
    EXPECT_FALSE(kvon::uiplatform::WebEngineFactory::IsLoaded());

    // Text in the label needs no web engine.
    WebEngineLoadBalloon balloon;
    balloon.setTextAndWait(QStringLiteral("plain words"));
    EXPECT_FALSE(balloon.findChild<QWidget*>(QStringLiteral("wvInfo")));
    EXPECT_FALSE(webEngineLoadMapped("libOriv_WebEngine"));

    // An image goes to the web view: the library comes in and the page loads
    // (setTextAndWait returns once it has).
    balloon.setTextAndWait(QStringLiteral("<p>An <img src=\"a.png\"> here</p>"));
    EXPECT_TRUE(kvon::uiplatform::WebEngineFactory::IsLoaded());
    EXPECT_TRUE(webEngineLoadMapped("libOriv_WebEngine"));
    EXPECT_TRUE(webEngineLoadMapped("libQt5WebEngineCore"));
    QWidget* view = balloon.webView();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->objectName(), QStringLiteral("wvInfo"));
    EXPECT_TRUE(view->inherits("QWebEngineView"));
    EXPECT_TRUE(view->isVisibleTo(&balloon));
    EXPECT_FALSE(balloon.findChild<QLabel*>(QStringLiteral("lblInfo"))->isVisibleTo(&balloon));
}

} // namespace
