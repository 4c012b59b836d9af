// The toolbar logger: the way point of an activated toolbar button, the
// buttons it leaves out, and the end of its subscriptions.

#include <Framework/Analytics/ToolbarLogger.h>

#include <Oriv_CoreAPI/Analytics.h>
#include <UIPlatform/API/toolbar/ToolbarContext.h>
#include <UIPlatform/API/toolbar/ToolbarFeature.h>
#include <UIPlatform/API/toolbar/ToolbarItem.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

namespace Analytics = kvon::Analytics;
using kvon::ToolbarLogger;
using kvon::uiplatform::toolbar::ToolbarFeature;
using kvon::uiplatform::toolbar::ToolbarItem;

std::vector<Analytics::Waypoint> toolbarWaypoints()
{
    std::vector<Analytics::Waypoint> result;
    for (const Analytics::Waypoint& waypoint : Analytics::RecordedWaypoints())
        if (waypoint.name() == L"Pravo.ToolbarAction")
            result.push_back(waypoint);
    return result;
}

template <typename T>
T toolbarAttribute(const Analytics::Waypoint& waypoint, const std::wstring& key)
{
    const Analytics::Waypoint::Value* value = waypoint.attribute(key);
    return value && std::holds_alternative<T>(*value) ? std::get<T>(*value) : T();
}

class ToolbarLoggerTest : public ::testing::Test {
protected:
    void SetUp() override { Analytics::ClearRecorded(); }

    std::shared_ptr<ToolbarFeature> feature = std::make_shared<ToolbarFeature>();
};

TEST_F(ToolbarLoggerTest, ReportsTheActivatedButtonWithItsPlaceAndToggledState)
{
    ToolbarLogger logger(feature.get());
    std::shared_ptr<ToolbarItem> roads = feature->getContext().createMainItem("Roads", "Roads", "roads");
    std::shared_ptr<ToolbarItem> draw = roads->createSubItem("action_Draw_Road", "Draw", "draw_road");
    std::shared_ptr<ToolbarItem> home = feature->getContext().createMainItem("home", "Home", "home");

    draw->clicked.emit(true);
    draw->setToggled(true);
    draw->clicked.emit(true);
    home->clicked.emit(true);

    const std::vector<Analytics::Waypoint> waypoints = toolbarWaypoints();
    ASSERT_EQ(waypoints.size(), 3u);
    for (const Analytics::Waypoint& waypoint : waypoints) {
        EXPECT_EQ(waypoint.state(), L"Pravo.ToolbarAction.Trigger");
        EXPECT_EQ(waypoint.attributes().size(), 3u);
    }
    EXPECT_EQ(toolbarAttribute<std::wstring>(waypoints[0], L"Pravo.ToolbarAction.ID"), L"action_Draw_Road");
    EXPECT_EQ(toolbarAttribute<std::wstring>(waypoints[0], L"Pravo.ToolbarAction.Context"), L"toolbar/Roads");
    EXPECT_FALSE(toolbarAttribute<bool>(waypoints[0], L"Pravo.ToolbarAction.Toggled"));
    EXPECT_TRUE(toolbarAttribute<bool>(waypoints[1], L"Pravo.ToolbarAction.Toggled"));
    EXPECT_EQ(toolbarAttribute<std::wstring>(waypoints[2], L"Pravo.ToolbarAction.ID"), L"home");
    EXPECT_EQ(toolbarAttribute<std::wstring>(waypoints[2], L"Pravo.ToolbarAction.Context"), L"toolbar");
}

TEST_F(ToolbarLoggerTest, AButtonThatOpensAMenuReportsNothing)
{
    ToolbarLogger logger(feature.get());
    std::shared_ptr<ToolbarItem> manage = feature->getContext().createMainItem("manage", "Manage", "manage");
    manage->clicked.emit(true);
    ASSERT_EQ(toolbarWaypoints().size(), 1u) << "still a plain button";

    manage->createSubItem("action_Rename", "Rename", "rename");
    manage->clicked.emit(true);
    EXPECT_EQ(toolbarWaypoints().size(), 1u) << "now it holds an entry";
}

TEST_F(ToolbarLoggerTest, SubscriptionsEndWithTheLogger)
{
    auto logger = std::make_unique<ToolbarLogger>(feature.get());
    std::shared_ptr<ToolbarItem> item = feature->getContext().createMainItem("action_Undo", "Undo", "undo");
    logger.reset();

    item->clicked.emit(true);
    feature->getContext().createMainItem("action_Redo", "Redo", "redo")->clicked.emit(true);
    EXPECT_TRUE(toolbarWaypoints().empty());
    EXPECT_EQ(item->clicked.size(), 0u);
    EXPECT_EQ(feature->getContext().itemCreated.size(), 0u);

    // The other order: the toolbar goes before its logger.
    logger = std::make_unique<ToolbarLogger>(feature.get());
    feature->getContext().createMainItem("action_Copy", "Copy", "copy");
    item.reset();
    feature.reset();
    logger.reset();
}

} // namespace
