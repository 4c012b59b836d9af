// The Home and F4 keys of a view: they go home only when nothing else in the
// view uses the key, not when held down (auto-repeat), and not at all with
// camera navigation off.

#include <Framework/Tools/Tool.h>
#include <Framework/Tools/ToolManager.h>
#include <Framework/Widgets/BrivoView.h>
#include <Oriv_Visualization/ViewPoint.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>

namespace {

// Returning true marks the key as used. Only Home is claimed, so F4 still reaches the view while
// this tool is active.
struct HomeKeyTool : kvon::Tool {
    bool OnKeyDown(QKeyEvent* event) override { return event->key() == Qt::Key_Home; }
};

// sendEvent delivers before it returns, so the caller can check the view at once; repeat sets the
// event's auto-repeat flag.
void homeKeyPress(kvon::BrivoView& view, int key, bool repeat)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), repeat);
    QCoreApplication::sendEvent(&view, &press);
}

} // namespace

TEST(BrivoViewHomeKey, GoesHomeOnlyWhenTheKeyIsFreeFirstPressedAndNavigationIsOn)
{
    oriv::test::app();
    const kvon::ViewPoint home(kvon::Vec3d(0, -100, 50), kvon::Vec3d(0, 0, 0), kvon::Vec3d(0, 0, 1));
    struct Case {
        const char* what;
        bool navigation, toolTakesHome, repeat;
        int key;
        bool moves;
    };
    // Each refused row differs from the plain Home row in one condition only, so a failure names
    // its cause. The F4 row with the tool shows that a key counts as used by itself, not because
    // some tool is active.
    const Case cases[] = {
        {"Home", true, false, false, Qt::Key_Home, true},
        {"F4", true, false, false, Qt::Key_F4, true},
        {"held Home", true, false, true, Qt::Key_Home, false},
        {"Home used by the tool", true, true, false, Qt::Key_Home, false},
        {"F4 beside a tool that uses Home", true, true, false, Qt::Key_F4, true},
        {"navigation off", false, false, false, Qt::Key_Home, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kvon::BrivoView view;
        ASSERT_TRUE(view.Initialize(L"/res/", true, c.navigation));
        view.setNavigationHome(home);
        HomeKeyTool tool;
        if (c.toolTakesHome)
            view.GetToolManager()->PushTool(&tool, false);
        homeKeyPress(view, c.key, c.repeat);
        // Checks that a move has started, not where it ends, so no time has to pass; it is then
        // stopped before the view closes.
        EXPECT_EQ(view.cameraMoveRunning(), c.moves);
        view.stopCameraMove();
        view.close();
    }
}
