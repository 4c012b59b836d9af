// The context-menu logger: the way point of a chosen entry, the entries it
// leaves out, and the life of its connection.

#include <Framework/Analytics/ContextMenuLogger.h>

#include "common/TestSupport.h"

#include <Oriv_CoreAPI/Analytics.h>

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace Analytics = kvon::Analytics;
using Analytics::ContextMenuLogger;

std::vector<Analytics::Waypoint> contextMenuWaypoints()
{
    std::vector<Analytics::Waypoint> result;
    for (const Analytics::Waypoint& waypoint : Analytics::RecordedWaypoints())
        if (waypoint.name() == L"Pravo.ContextMenuAction")
            result.push_back(waypoint);
    return result;
}

std::wstring contextMenuText(const Analytics::Waypoint& waypoint, const std::wstring& key)
{
    const Analytics::Waypoint::Value* value = waypoint.attribute(key);
    return value && std::holds_alternative<std::wstring>(*value) ? std::get<std::wstring>(*value) : std::wstring();
}

std::optional<bool> contextMenuChecked(const Analytics::Waypoint& waypoint)
{
    const Analytics::Waypoint::Value* value = waypoint.attribute(L"Pravo.ContextMenuAction.Checked");
    if (!value || !std::holds_alternative<bool>(*value))
        return std::nullopt;
    return std::get<bool>(*value);
}

class ContextMenuLoggerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        oriv::test::app();
        Analytics::ClearRecorded();
        menu = std::make_unique<QMenu>();
        menu->setObjectName(QStringLiteral("RoadMenu"));
    }

    QAction* addAction(const QString& name, bool checkable = false)
    {
        QAction* action = menu->addAction(name + QStringLiteral(" text"));
        action->setObjectName(name);
        action->setCheckable(checkable);
        return action;
    }

    std::unique_ptr<QMenu> menu;
};

TEST_F(ContextMenuLoggerTest, ReportsTheChosenEntryOfANamedMenu)
{
    QAction* plain = addAction(QStringLiteral("action_Delete"));
    QAction* checkable = addAction(QStringLiteral("action_Lock"), true);
    ContextMenuLogger logger(menu.get());

    plain->trigger();
    checkable->trigger(); // unchecked -> checked
    checkable->trigger(); // checked -> unchecked

    const std::vector<Analytics::Waypoint> waypoints = contextMenuWaypoints();
    ASSERT_EQ(waypoints.size(), 3u);
    for (const Analytics::Waypoint& waypoint : waypoints)
        EXPECT_EQ(waypoint.state(), L"Pravo.ContextMenuAction.RoadMenu");
    EXPECT_EQ(contextMenuText(waypoints[0], L"Pravo.ContextMenuAction.ID"), L"action_Delete");
    EXPECT_EQ(contextMenuChecked(waypoints[0]), std::nullopt) << "not checkable: no checked state";
    EXPECT_EQ(waypoints[0].attributes().size(), 1u);
    EXPECT_EQ(contextMenuText(waypoints[1], L"Pravo.ContextMenuAction.ID"), L"action_Lock");
    EXPECT_EQ(contextMenuChecked(waypoints[1]), std::optional<bool>(true)) << "the state after the trigger";
    EXPECT_EQ(contextMenuChecked(waypoints[2]), std::optional<bool>(false));
}

TEST_F(ContextMenuLoggerTest, UnnamedMenusAndEntriesReportNothing)
{
    QAction* named = addAction(QStringLiteral("action_Delete"));
    QAction* unnamed = addAction(QString());
    ContextMenuLogger logger(menu.get());

    unnamed->trigger();
    EXPECT_TRUE(contextMenuWaypoints().empty()) << "entry without a name";

    menu->setObjectName(QString());
    named->trigger();
    EXPECT_TRUE(contextMenuWaypoints().empty()) << "menu without a name";
}

TEST_F(ContextMenuLoggerTest, ReportsOnlyWhileItLivesAndCopiesStandAlone)
{
    QAction* action = addAction(QStringLiteral("action_Split"));
    auto first = std::make_unique<ContextMenuLogger>(menu.get());
    ContextMenuLogger copy(*first);

    action->trigger();
    EXPECT_EQ(contextMenuWaypoints().size(), 2u) << "both report";

    first.reset();
    action->trigger();
    EXPECT_EQ(contextMenuWaypoints().size(), 3u) << "the copy keeps reporting after the original went";

    {
        ContextMenuLogger assigned(menu.get());
        assigned = copy;
        action->trigger();
        EXPECT_EQ(contextMenuWaypoints().size(), 5u) << "assignment does not double the connection";
    }
    action->trigger();
    EXPECT_EQ(contextMenuWaypoints().size(), 6u);

    // The menu goes first: the logger outlives it harmlessly.
    menu.reset();
}

} // namespace
