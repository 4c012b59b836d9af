#include "service/ServiceTestSupport.h"

#include <UIPlatform/API/UIApplication.h>

#include <QApplication>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <cstdlib>

using kvon::uiplatform::service::UIApplication;
using kvon::uiplatform::service::UIPlatform;
using oriv::test::service::ServiceTest;

namespace {

// What scripts print, through Qt's message handler.
QStringList g_uiApplicationPrinted;

void uiApplicationTestMessages(QtMsgType, const QMessageLogContext&, const QString& text)
{
    g_uiApplicationPrinted << text;
}

using UIApplicationTest = ServiceTest;

TEST_F(UIApplicationTest, ScriptsRunInTheEngineUntilItIsCleared)
{
    initialize(resources(), nullptr, true);
    UIApplication* application = UIPlatform::Instance().getApplication();
    ASSERT_TRUE(application->isScriptingEnabled());
    EXPECT_NE(application->getProperty("title"), nullptr);
    EXPECT_TRUE(application->getPropertyValue("title").isNull());

    g_uiApplicationPrinted.clear();
    const QtMessageHandler previous = qInstallMessageHandler(uiApplicationTestMessages);
    EXPECT_FALSE(application->runScript(nullptr, false));
    EXPECT_FALSE(application->runScript("", true));
    EXPECT_TRUE(application->runScript("var kept = 41;", false));
    EXPECT_TRUE(application->runScript("print(typeof kept);", false));
    EXPECT_TRUE(application->runScript("throw new Error('reported by nobody');", false));
    EXPECT_TRUE(application->runScript("print(typeof kept);", true)); // a fresh engine
    EXPECT_TRUE(application->clearScript());
    qInstallMessageHandler(previous);
    EXPECT_EQ(g_uiApplicationPrinted, (QStringList{"number", "undefined"}));
}

TEST_F(UIApplicationTest, WithoutScriptingNothingRuns)
{
    initialize(resources());
    UIApplication* application = UIPlatform::Instance().getApplication();
    EXPECT_FALSE(application->isScriptingEnabled());
    EXPECT_FALSE(application->clearScript());
    EXPECT_FALSE(application->runScript("var a = 1;", false));
}

// Needs a process without a QApplication: runs in a child of its own.
TEST(UIApplicationDeathTest, MakesAndDestroysItsOwnQApplication)
{
    EXPECT_EXIT(
        {
            if (QCoreApplication::instance())
                std::exit(2);
            UIPlatform::Initialize(L"", nullptr, false, false);
            if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
                std::exit(3);
            UIPlatform::Shutdown();
            std::exit(QCoreApplication::instance() ? 4 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
