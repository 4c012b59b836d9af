#include <Framework/CrashReport/VeltoWrapper.h>

#include <Framework/KvonApplication/TestKvonApp.h>
#include "common/LogCapture.h"

#include <gtest/gtest.h>

#include <QSettings>

using kvon::VeltoWrapper;

TEST(VeltoWrapper, SaysPlainlyThatNoCrashReportsAreMade)
{
    EXPECT_FALSE(VeltoWrapper::IsCrashReportingAvailable());
    oriv::test::LogCapture log(kvon::Log::Info);
    VeltoWrapper::Initialize();
    EXPECT_TRUE(log.contains(L"crash reports are not available on this platform"));
}

TEST(VeltoWrapper, WithoutTheApplicationThereIsNoSessionData)
{
    // No application object: nothing to count and nothing to read.
    VeltoWrapper::Initialize();
    VeltoWrapper::Uninitialize();
    int crashes = 7;
    long long uptime = 7, calendarUptime = 7;
    std::wstring senderId = L"stale";
    EXPECT_FALSE(VeltoWrapper::GetSessionData(crashes, uptime, calendarUptime, senderId));
    EXPECT_EQ(crashes, 0);
    EXPECT_EQ(uptime, 0);
    EXPECT_EQ(calendarUptime, 0);
    EXPECT_TRUE(senderId.empty());
}

// Each test makes its own application in a private application folder.
using VeltoWrapperTest = kapptest::KvonAppTest;

TEST_F(VeltoWrapperTest, CountsStartsAndCleanClosesInTheUserSettings)
{
    presetUserSettings({{QStringLiteral("Velto/SessionStartCount"), 4}}, {QStringLiteral("G1")});
    kapptest::TestKvonApp& application = loadedApp({QStringLiteral("G1")});
    VeltoWrapper::Initialize();
    VeltoWrapper::Initialize();
    VeltoWrapper::Uninitialize();
    QSettings* settings = application.UserSettings();
    EXPECT_EQ(settings->value(QStringLiteral("Velto/SessionStartCount")).toLongLong(), 6);
    EXPECT_EQ(settings->value(QStringLiteral("Velto/SessionCleanCloseCount")).toLongLong(), 1);
    // No crash is ever counted here.
    EXPECT_FALSE(settings->contains(QStringLiteral("Velto/CrashCount")));
}

TEST_F(VeltoWrapperTest, SessionDataComesFromTheStoredCounters)
{
    presetUserSettings({{QStringLiteral("Velto/CrashCount"), 3},
                        {QStringLiteral("Velto/Uptime"), 5000000000LL},
                        {QStringLiteral("Velto/CalUptime"), 7}});
    loadedApp();
    int crashes = -1;
    long long uptime = -1, calendarUptime = -1;
    std::wstring senderId;
    ASSERT_TRUE(VeltoWrapper::GetSessionData(crashes, uptime, calendarUptime, senderId));
    EXPECT_EQ(crashes, 3);
    EXPECT_EQ(uptime, 5000000000LL);
    EXPECT_EQ(calendarUptime, 7);
    EXPECT_TRUE(senderId.empty());
}

TEST_F(VeltoWrapperTest, AbsentCountersReadAsZero)
{
    loadedApp();
    int crashes = -1;
    long long uptime = -1, calendarUptime = -1;
    ASSERT_TRUE(VeltoWrapper::GetSessionData(crashes, uptime, calendarUptime));
    EXPECT_EQ(crashes, 0);
    EXPECT_EQ(uptime, 0);
    EXPECT_EQ(calendarUptime, 0);
}
