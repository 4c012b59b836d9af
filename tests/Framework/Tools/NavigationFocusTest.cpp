// Losing the focus forgets the navigation keys held: their releases go to
// another widget, so nothing may go on moving the camera afterwards.

#include <Framework/Tools/NavToolBase.h>
#include <Framework/Widgets/BrivoView.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <QKeyEvent>

TEST(NavigationKeys, FocusLossForgetsTheHeldKey)
{
    oriv::test::app();
    kvon::NavToolBase tool;
    kvon::BrivoView view;
    ASSERT_TRUE(view.Initialize(L"/res/", true, true));
    tool.attachView(&view);
    const auto press = [&](int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent e(QEvent::KeyPress, code, modifiers);
        return tool.OnKeyDown(&e);
    };
    const auto release = [&](int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent e(QEvent::KeyRelease, code, modifiers);
        return tool.OnKeyUp(&e);
    };

    ASSERT_TRUE(press(Qt::Key_W));
    ASSERT_EQ(tool.navStates(), 0x100);
    tool.OnViewLostFocus(); // W is released in another window
    EXPECT_EQ(tool.navStates(), 0);

    // Back in the view, Shift (say for a Shift-click) must not start orbiting.
    EXPECT_FALSE(press(Qt::Key_Shift, Qt::ShiftModifier));
    EXPECT_EQ(tool.navStates(), 0);
    release(Qt::Key_Shift);
    EXPECT_EQ(tool.navStates(), 0);

    // Keys work as before afterwards.
    EXPECT_TRUE(press(Qt::Key_S));
    EXPECT_EQ(tool.navStates(), 0x200);
    EXPECT_TRUE(release(Qt::Key_S));
    EXPECT_EQ(tool.navStates(), 0);
    tool.detachView();
}
