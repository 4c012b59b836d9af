#include <UIPlatform/API/WebEngineFactory.h>
#include <UIPlatform/Automation/ConditionParser.h>
#include <UIPlatform/Automation/DomHelper.h>
#include <UIPlatform/Automation/QWebEngineViewDriver.h>
#include <UIPlatform/Automation/QWebEngineViewDriverBridge.h>
#include <UIPlatform/Automation/QtDriver.h>
#include <UIPlatform/Automation/Snapshot.h>

#include "common/LogCapture.h"
#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QMainWindow>
#include <QMetaMethod>
#include <QSignalSpy>
#include <QUrl>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineView>

using namespace kvon;
using namespace kvon::ui;

namespace {

const char* const kWebDriverTestJQuery = "/usr/share/javascript/jquery/jquery.min.js";

std::shared_ptr<Snapshot> webDriverTestSnapshot(const QtDriver& driver)
{
    auto snapshot = std::make_shared<Snapshot>();
    auto root = snapshot->getRootElement();
    for (const auto& e : DomHelper::FromDom(driver.getUIElements(true))) {
        e->setParent(root);
        root->getChildren().push_back(e);
    }
    return snapshot;
}

selector::ElementList webDriverTestFind(const Snapshot& snapshot, const char* text)
{
    return selector::ConditionParser::parse(text)->search(*snapshot.getRootElement(), false, false);
}

} // namespace

TEST(QWebEngineViewDriver, PageScriptIsOurResourceAndBridgeOffersOnlyTheWalk)
{
    QFile script(QStringLiteral(":/Automation/QWebEngineViewDriver.js"));
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    EXPECT_TRUE(script.readAll().contains("function createDom("));

    QStringList offered;
    const QMetaObject& meta = QWebEngineViewDriverBridge::staticMetaObject;
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i)
        offered << QString::fromLatin1(meta.method(i).name());
    EXPECT_EQ(offered, (QStringList{"log", "beginElement", "addProperty", "setGeometry", "endElement"}));
    EXPECT_EQ(meta.propertyCount(), meta.propertyOffset());
}

// The web page driver joins when the web library loads, behind a driver
// registered before that: the registered one is still asked first. First in
// the file, so that the library is not loaded yet.
TEST(QWebEngineViewDriver, ADriverRegisteredBeforeTheWebLibraryLoadsIsStillAskedFirst)
{
    oriv::test::app();
    struct Claiming : QWidgetDriver {
        using QWidgetDriver::QWidgetDriver;
        bool canHandle(QWidget* widget) const override { return qobject_cast<QWebEngineView*>(widget); }
        Dom getUIElements(QWidget*, bool) const override { return Dom("claimed"); }
    };
    QtDriver driver;
    QMainWindow window;
    ASSERT_FALSE(driver.getUIElements(&window, false).isNull()) << "walked before the library is asked for";
    driver.registerWidgetDriver(std::make_shared<Claiming>(&driver));
    uiplatform::WebEngineFactory* factory = uiplatform::WebEngineFactory::Get();
    ASSERT_TRUE(factory);
    auto* view = qobject_cast<QWebEngineView*>(factory->createWebView(&window));
    ASSERT_TRUE(view);
    EXPECT_EQ(driver.getUIElements(view, false), Dom("claimed"));
}

// Starts the browser engine: slower than the rest, and needs the page's jQuery.
TEST(QWebEngineViewDriver, WalksPageAndSurvivesPageDeletingTheBridge)
{
    if (!QFile::exists(QString::fromLatin1(kWebDriverTestJQuery)))
        GTEST_SKIP() << "jQuery is not installed";
    oriv::test::app();
    QMainWindow window;
    // The view and the driver come from the web library, loaded as the program loads it.
    uiplatform::WebEngineFactory* factory = uiplatform::WebEngineFactory::Get();
    ASSERT_TRUE(factory);
    auto* view = qobject_cast<QWebEngineView*>(factory->createWebView(&window));
    ASSERT_TRUE(view);
    window.setCentralWidget(view);
    window.setGeometry(0, 0, 400, 300);
    window.show();
    QSignalSpy loaded(view, &QWebEngineView::loadFinished);
    view->setHtml(QStringLiteral("<html><head><script src=\"jquery.min.js\"></script></head><body>"
                                 "<p id=\"first\">one</p><p style=\"display:none\">two</p>"
                                 "<input type=\"text\" name=\"field\"></body></html>"),
                  QUrl(QStringLiteral("file:///usr/share/javascript/jquery/")));
    ASSERT_TRUE(oriv::test::waitFor([&] { return loaded.count() > 0; }));
    ASSERT_TRUE(loaded.first().first().toBool());

    QtDriver driver;
    auto snapshot = webDriverTestSnapshot(driver);
    auto body = webDriverTestFind(*snapshot, "#WebElement[name=BODY]");
    ASSERT_EQ(body.size(), 1u);
    auto first = webDriverTestFind(*snapshot, "[id=first]");
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0]->getID(), body[0]->getID() + " :nth-child(0)");
    EXPECT_TRUE(webDriverTestFind(*snapshot, "[text=two]").empty()); // hidden with visible-only
    auto field = webDriverTestFind(*snapshot, "field");
    ASSERT_EQ(field.size(), 1u);
    EXPECT_EQ(field[0]->getProperties()["htmlType"], Dom("text"));
    EXPECT_EQ(field[0]->getID(), body[0]->getID() + " :nth-child(2)");
    Dom result;
    EXPECT_FALSE(driver.callFunction(field[0], "click", result));
    EXPECT_FALSE(driver.setProperty(field[0], "value", Dom("x")));

    // The page can only reach the bridge; deleting it costs one walk's set-up.
    // The channel handles a page's calls in order, so once the log call behind
    // the delete arrives the delete was granted or refused; waiting for the
    // bridge to leave the channel instead sat out the whole hang timeout when
    // it was refused.
    oriv::test::LogCapture log;
    view->page()->runJavaScript(QStringLiteral("window.jsBridge.deleteLater(); window.jsBridge.log('after delete');"));
    EXPECT_TRUE(oriv::test::waitFor([&] { return log.contains(L"after delete"); }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto again = webDriverTestSnapshot(driver);
    EXPECT_EQ(webDriverTestFind(*again, "[id=first]").size(), 1u);
}

