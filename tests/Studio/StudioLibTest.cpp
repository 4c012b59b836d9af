// The studio library's start-up and shut-down functions for the host.

#include <Studio/StudioLib.h>

#include "../common/TestSupport.h"

#include <gtest/gtest.h>

#include <QPixmap>

TEST(StudioLibTest, TheSplashScreenLoadsAfterStartupAndStaysAfterShutdown)
{
    oriv::test::app();
    kvon::StartupStudioLib();
    EXPECT_FALSE(QPixmap(":/Branding/splash_screen.png").isNull());
    // A second start-up (the library registered the set itself) changes nothing.
    kvon::StartupStudioLib();
    EXPECT_FALSE(QPixmap(":/Branding/splash_screen.png").isNull());

    kvon::ShutdownStudioLib();
    EXPECT_FALSE(QPixmap(":/Branding/splash_screen.png").isNull());
}
