#include <UIPlatform/API/VirtualDesktop.h>

#include <UIPlatform/API/CoordUtils.h>

#include "common/TestSupport.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

using kvon::BBox2i;
using kvon::Vec2i;
using kvon::uiplatform::coordinates::CoordUtils;
using kvon::uiplatform::coordinates::Screen;
using kvon::uiplatform::coordinates::VirtualDesktop;


class VirtualDesktopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        oriv::test::app();
        primary = QGuiApplication::primaryScreen();
        ASSERT_NE(primary, nullptr);
    }
    QScreen* primary = nullptr;
};

TEST_F(VirtualDesktopTest, PrimaryScreenBoundsAndScreens)
{
    EXPECT_TRUE(VirtualDesktop::PrimaryScreen().isPrimaryScreen());
    EXPECT_EQ(VirtualDesktop::Bounds(), CoordUtils::ToBBox2i32(primary->virtualGeometry()));

    const std::vector<Screen> screens = VirtualDesktop::Screens();
    ASSERT_EQ(screens.size(), static_cast<size_t>(primary->virtualSiblings().size()));
    EXPECT_EQ(screens.front().name(), primary->virtualSiblings().front()->name().toStdString());
}

TEST_F(VirtualDesktopTest, ScreenAtFallsBackToTheOnlyScreen)
{
    const BBox2i bounds = CoordUtils::ToBBox2i32(primary->geometry());
    const Vec2i size = bounds.max - bounds.min;
    struct Case {
        BBox2i box;
        Vec2i point;
    } const cases[] = {
        {bounds, bounds.max},                                                      // the whole screen, far corner
        {BBox2i(bounds.min - size, bounds.min), bounds.min - Vec2i(50, 50)}, // off the top-left
        {BBox2i(bounds.max - Vec2i(10, 10), bounds.max + size), bounds.max + size}, // straddling
    };
    for (const Case& c : cases) {
        for (bool available : {false, true}) {
            EXPECT_TRUE(VirtualDesktop::ScreenAt(c.box, available).isPrimaryScreen());
            EXPECT_TRUE(VirtualDesktop::ScreenAt(c.point, available).isPrimaryScreen());
        }
    }
}
