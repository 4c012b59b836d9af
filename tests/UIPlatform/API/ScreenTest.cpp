#include <UIPlatform/API/Screen.h>

#include "common/TestSupport.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

using kvon::BBox2i;
using kvon::Vec2i;
using kvon::uiplatform::coordinates::Screen;

namespace {

BBox2i screenTestBox(int x0, int y0, int x1, int y1)
{
    return BBox2i(Vec2i(x0, y0), Vec2i(x1, y1));
}

void expectEmptyHandle(const Screen& s)
{
    const BBox2i zero = screenTestBox(0, 0, 0, 0);
    EXPECT_EQ(s.desktopBounds(), zero);
    EXPECT_EQ(s.desktopAvailableBounds(), zero);
    EXPECT_EQ(s.bounds(), zero);
    EXPECT_EQ(s.availableBounds(), zero);
    EXPECT_EQ(s.desktopToScreen(screenTestBox(1, 2, 3, 4)), zero);
    EXPECT_EQ(s.screenToDesktop(Vec2i(5, 6)), Vec2i(0, 0));
    EXPECT_EQ(s.resolution(), Vec2i(0, 0));
    EXPECT_EQ(s.name(), "");
    EXPECT_FALSE(s.isPrimaryScreen());
}


} // namespace

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        oriv::test::app();
        primary = QGuiApplication::primaryScreen();
        ASSERT_NE(primary, nullptr);
    }
    QScreen* primary = nullptr;
};

TEST_F(ScreenTest, QueriesFollowTheScreenGeometry)
{
    const Screen s(primary);
    const QRect geom = primary->geometry();
    const QRect avail = primary->availableGeometry();
    EXPECT_EQ(s.desktopBounds(),
              screenTestBox(geom.left(), geom.top(), geom.left() + geom.width(), geom.top() + geom.height()));
    // Screen-local bounds use Qt's inclusive edges.
    EXPECT_EQ(s.bounds(), screenTestBox(0, 0, geom.width() - 1, geom.height() - 1));
    EXPECT_EQ(s.availableBounds(),
              screenTestBox(avail.left() - geom.left(), avail.top() - geom.top(),
                            avail.right() - geom.left(), avail.bottom() - geom.top()));
    EXPECT_EQ(s.resolution(), Vec2i(geom.width(), geom.height()));
    EXPECT_EQ(s.name(), primary->name().toStdString());
    EXPECT_TRUE(s.isPrimaryScreen());

    const Vec2i origin(geom.left(), geom.top());
    const Vec2i p(100, 50);
    EXPECT_EQ(s.desktopToScreen(p), p - origin);
    EXPECT_EQ(s.screenToDesktop(s.desktopToScreen(p)), p);
    const BBox2i box = screenTestBox(10, 20, 30, 40);
    EXPECT_EQ(s.screenToDesktop(box), BBox2i(box.min + origin, box.max + origin));
}

TEST_F(ScreenTest, CopyMoveAndEmptyHandles)
{
    expectEmptyHandle(Screen(nullptr));

    Screen original(primary);
    const Screen copy(original);
    EXPECT_EQ(copy.name(), original.name());
    EXPECT_TRUE(copy.isPrimaryScreen());

    Screen assigned(nullptr);
    assigned = original; // an empty handle can be assigned to
    EXPECT_TRUE(assigned.isPrimaryScreen());
    EXPECT_TRUE(original.isPrimaryScreen());

    Screen moved(nullptr);
    moved = std::move(original);
    EXPECT_TRUE(moved.isPrimaryScreen());
    expectEmptyHandle(original); // NOLINT(bugprone-use-after-move): moved-from is empty by design

    original = copy; // and the moved-from one can be reused
    EXPECT_TRUE(original.isPrimaryScreen());

    Screen fromEmpty(primary);
    fromEmpty = Screen(nullptr);
    expectEmptyHandle(fromEmpty);
}
