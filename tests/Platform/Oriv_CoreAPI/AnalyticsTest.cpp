#include <Oriv_CoreAPI/Analytics.h>

#include "common/LogCapture.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QStringList>

#include <thread>
#include <vector>

namespace Analytics = kvon::Analytics;

TEST(AnalyticsTest, WaypointsKeepTheirAttributesInOrder)
{
    Analytics::Waypoint waypoint(L"Pravo.Test", L"Pravo.Test_State");
    waypoint.addAttribute(L"count", 3);
    waypoint.addAttribute(L"big", 5000000000LL);
    waypoint.addAttribute(L"ratio", 0.5);
    waypoint.addAttribute(L"on", true);
    waypoint.addAttribute(L"text", L"value");
    waypoint.addAttribute(L"count", 4);

    ASSERT_EQ(waypoint.attributes().size(), 6u);
    EXPECT_EQ(waypoint.attributes()[1].first, L"big");
    EXPECT_EQ(std::get<int64_t>(*waypoint.attribute(L"big")), 5000000000LL);
    EXPECT_EQ(std::get<double>(*waypoint.attribute(L"ratio")), 0.5);
    EXPECT_EQ(std::get<bool>(*waypoint.attribute(L"on")), true);
    EXPECT_EQ(std::get<std::wstring>(*waypoint.attribute(L"text")), L"value");
    EXPECT_EQ(std::get<int64_t>(*waypoint.attribute(L"count")), 3); // the first of a repeated key
    EXPECT_EQ(waypoint.attribute(L"absent"), nullptr);

    const Analytics::Waypoint empty(nullptr, nullptr);
    EXPECT_TRUE(empty.name().empty());
    EXPECT_TRUE(empty.state().empty());
}

TEST(AnalyticsTest, RecordsStayInMemoryBoundedAndOutliveTheSession)
{
    Analytics::ClearRecorded();
    Analytics::Initialize(nullptr, Analytics::SessionData{2, 30, 40}, 1031, L"de-DE", false);
    EXPECT_TRUE(Analytics::IsInitialized());
    EXPECT_EQ(Analytics::GetSessionData().crashCount, 2);
    Analytics::LogQuasilId(L"user-1");
    EXPECT_EQ(Analytics::GetQuasilId(), L"user-1");

    // Reported from several threads at once.
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 1500; ++i) {
                Analytics::Waypoint waypoint(L"Pravo.Load", L"Pravo.Load_State");
                waypoint.addAttribute(L"n", t * 10000 + i);
                Analytics::WaypointReached(waypoint);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    Analytics::CommonCommandInvoked(L"action_Edit_Delete", Analytics::Waypoint(), 0);

    EXPECT_EQ(Analytics::RecordedWaypoints().size(), Analytics::RecordLimit);
    const auto commands = Analytics::RecordedCommands();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].command, L"action_Edit_Delete");

    Analytics::UnInitialize();
    EXPECT_FALSE(Analytics::IsInitialized());
    EXPECT_TRUE(Analytics::GetQuasilId().empty());
    EXPECT_EQ(Analytics::RecordedWaypoints().size(), Analytics::RecordLimit);
    Analytics::ClearRecorded();
    EXPECT_TRUE(Analytics::RecordedWaypoints().empty());
}

TEST(AnalyticsTest, UsageAndDocumentRecordsAreKeptInOrder)
{
    Analytics::ClearRecorded();
    Analytics::LogUsage(48);
    Analytics::CommonDocumentOpen(L"/m/City.sqlite", 1234, 3);
    Analytics::CommonDocumentClose();
    Analytics::LogUsage(7);

    EXPECT_EQ(Analytics::RecordedUsage(), (std::vector<int>{48, 7}));
    const std::vector<Analytics::DocumentRecord> documents = Analytics::RecordedDocuments();
    ASSERT_EQ(documents.size(), 2u);
    EXPECT_EQ(documents[0].uri, L"/m/City.sqlite");
    EXPECT_EQ(documents[0].bytes, 1234);
    EXPECT_EQ(documents[0].type, 3);
    EXPECT_FALSE(documents[0].closed);
    EXPECT_TRUE(documents[1].closed);

    Analytics::ClearRecorded();
    EXPECT_TRUE(Analytics::RecordedUsage().empty());
    EXPECT_TRUE(Analytics::RecordedDocuments().empty());
}

TEST(AnalyticsTest, TheConsentDialogIsShownOnlyThroughTheInstalledPresenter)
{
    QObject sessionParent;
    QObject explicitParent;
    struct Shown {
        QObject* parent;
        QString title;
        QString text;
    };
    std::vector<Shown> shown;
    Analytics::Initialize(&sessionParent, Analytics::SessionData{}, 1033, L"en-US", true);
    Analytics::SetConsentPresenter(
        [&](QObject* parent, const QString& title, const QString& text) { shown.push_back({parent, title, text}); });

    Analytics::ShowYarrelDialog(nullptr);
    Analytics::ShowYarrelDialog(&explicitParent);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].parent, &sessionParent);
    EXPECT_EQ(shown[1].parent, &explicitParent);
    EXPECT_EQ(shown[0].title, QStringLiteral("Yarrel"));
    EXPECT_TRUE(shown[0].text.contains(QStringLiteral("Nothing is sent anywhere")));

    // Dialogs off: nothing is shown.
    Analytics::Initialize(&sessionParent, Analytics::SessionData{}, 1033, L"en-US", false);
    Analytics::ShowYarrelDialog(nullptr);
    EXPECT_EQ(shown.size(), 2u);

    // No presenter: the text goes to the log, and nothing waits.
    Analytics::Initialize(&sessionParent, Analytics::SessionData{}, 1033, L"en-US", true);
    Analytics::SetConsentPresenter(nullptr);
    oriv::test::LogCapture log(kvon::Log::Info);
    Analytics::ShowYarrelDialog(nullptr);
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_EQ(log.count(kvon::Log::Info, L"Nothing is sent anywhere"), 1u);
    Analytics::UnInitialize();
}
