/*
 * Checks what sets the non-modal progress dialog apart, namely that it leaves the main window
 * usable and undimmed and can be dragged, and then that progress and cancelling work as in the
 * modal one. Dragging is simulated with hand-made mouse events sent straight to the window, so the
 * real pointer plays no part.
 */
#include <UIPlatform/API/impl/Dialog/ProgressDialogNonModal.h>

#include "DialogTestSupport.h"

#include <UIPlatform/API/impl/Dialog/ProgressDialogQt.h>

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QMouseEvent>

#include <gtest/gtest.h>

using kvon::uiplatform::ProgressDialogNonModal;

namespace {

class ProgressDialogNonModalTest : public oriv::test::dialogs::MainWindowTest {
protected:
    static kvon::ProgressDialogQt* windowOf(const ProgressDialogNonModal& dialog)
    {
        // An unchecked cast: it relies on the dialog's widget being a ProgressDialogQt, whose
        // form() gives the tests its labels and buttons.
        return static_cast<kvon::ProgressDialogQt*>(dialog.getQWidget());
    }

    // A left-button drag on the frame by (dx, dy).
    static void drag(QWidget* window, int dx, int dy)
    {
        const QPoint start(6, 6);
        const QPoint global = window->mapToGlobal(start);
        QMouseEvent press(QEvent::MouseButtonPress, start, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        // sendEvent delivers at once and does not take ownership, so events on the stack are fine
        // here.
        QApplication::sendEvent(window, &press);
        const QPoint to = global + QPoint(dx, dy);
        // A move is caused by no button, so the first button argument is NoButton and the second
        // says that the left one is held. The release below has them the other way round.
        QMouseEvent move(QEvent::MouseMove, window->mapFromGlobal(to), to, Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(window, &move);
        // The local position is worked out again, because the window may have moved under the
        // pointer since the press.
        QMouseEvent release(QEvent::MouseButtonRelease, window->mapFromGlobal(to), to, Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(window, &release);
    }
};

TEST_F(ProgressDialogNonModalTest, DraggingFollowsTheMovingSwitch)
{
    ProgressDialogNonModal dialog("Publishing");
    kvon::ProgressDialogQt* window = windowOf(dialog);
    QFrame* frame = window->form().m_containerFrame;
    EXPECT_EQ(window->windowModality(), Qt::NonModal);
    EXPECT_TRUE(covers().isEmpty()) << "never dims";
    dialog.show();
    window->move(200, 150);

    dialog.enableMoving(false);
    EXPECT_FALSE(dialog.isMovingEnabled());
    EXPECT_EQ(frame->cursor().shape(), Qt::ArrowCursor);
    // With moving off, the same drag must leave the window where it was put.
    drag(window, 30, 20);
    EXPECT_EQ(window->pos(), QPoint(200, 150));

    dialog.enableMoving(true);
    EXPECT_TRUE(dialog.isMovingEnabled());
    EXPECT_EQ(frame->cursor().shape(), Qt::PointingHandCursor);
    drag(window, 30, 20);
    // The window moves by exactly the drag: 200 + 30 = 230 and 150 + 20 = 170.
    EXPECT_EQ(window->pos(), QPoint(230, 170));
    EXPECT_EQ(frame->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(ProgressDialogNonModalTest, SharesTheProgressBehaviour)
{
    ProgressDialogNonModal dialog("Publishing");
    // The non-modal dialog reports the type name of the modal one, so getType() cannot tell them
    // apart.
    EXPECT_EQ(dialog.getType(), "kvon::uiplatform::ProgressDialog");
    dialog.show();
    dialog.setMaxValue(4);
    dialog.setCurrentValue(3);
    // 3 of 4 is 75 percent.
    EXPECT_EQ(windowOf(dialog)->form().m_progress->text(), QStringLiteral("75%"));
    int calls = 0;
    dialog.setCancelCallback([&calls] { ++calls; });
    windowOf(dialog)->form().m_cancel->click();
    EXPECT_TRUE(oriv::test::waitFor([&calls] { return calls == 1; }));
}

} // namespace
