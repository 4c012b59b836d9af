/*
 * Checks when the text box takes over what was typed and when it keeps the text it had. The field
 * and the accepted text are separate: typing changes only the field, and getText() follows once
 * the run ends with OK. The tests type or click from timer callbacks during the blocking show(),
 * then compare both the result and getText(). Some run the same box twice, to show that the
 * accepted text lasts from one run to the next.
 */
#include <UIPlatform/API/impl/Dialog/ModalTextBox.h>

#include "DialogTestSupport.h"

#include <UIPlatform/API/Qt/PanelQWidget.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using kvon::uiplatform::ModalTextBox;
using kvon::uiplatform::StandardButton;
using oriv::test::dialogs::dialogButton;
using oriv::test::dialogs::ModalWatchdog;

namespace {

class ModalTextBoxTest : public oriv::test::dialogs::MainWindowTest {
protected:
    static QWidget* windowOf(const ModalTextBox& box) { return box.getQWidget()->window(); }
    static QLineEdit* edit(const ModalTextBox& box)
    {
        // In this box m_Text names the editable field, whereas in the message box the same name
        // belongs to a label.
        return box.getQWidget()->findChild<QLineEdit*>(QStringLiteral("m_Text"));
    }

    // What a user does: click into the field, replace its text, press a key.
    static void typeAndPress(const ModalTextBox& box, const QString& text, Qt::Key key)
    {
        // The window must be active before the field can hold the keyboard focus. A failed ASSERT
        // returns from this helper only, not from the test, so the run would then go on without
        // any typing.
        ASSERT_TRUE(oriv::test::dialogs::waitForActiveWindow(windowOf(box)));
        QLineEdit* field = edit(box);
        field->setFocus();
        // With everything selected, the first typed character replaces the old text; otherwise the
        // new characters would be added to it.
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, key);
    }
};

// The done-when check: Return takes the typed text, Escape keeps the old one.
TEST_F(ModalTextBoxTest, ReturnAcceptsTheTypedTextAndEscapeKeepsTheOldOne)
{
    ModalTextBox box("Rename", "old", 17, true);
    EXPECT_EQ(box.getType(), "kvon::uiplatform::ModalTextBox");
    EXPECT_EQ(edit(box)->text(), QStringLiteral("old"));
    EXPECT_EQ(windowOf(box)->objectName(), QStringLiteral("ModalTextBoxQWidget"));
    {
        // The field goes from "old" to "abc", and Return both ends the run with OK and makes "abc"
        // the accepted text.
        QTimer::singleShot(0, [&] { typeAndPress(box, QStringLiteral("abc"), Qt::Key_Return); });
        ModalWatchdog watchdog(windowOf(box));
        EXPECT_EQ(box.show(), StandardButton::OK);
        EXPECT_EQ(box.getText(), "abc");
        EXPECT_TRUE(covers().isEmpty()) << "the dimming ends with the run";
    }
    reactivateMainWindow();
    {
        // This run starts from the accepted "abc". Escape drops the typed "xyz", so getText() must
        // still give "abc" and not what the field last showed.
        QTimer::singleShot(0, [&] { typeAndPress(box, QStringLiteral("xyz"), Qt::Key_Escape); });
        ModalWatchdog watchdog(windowOf(box));
        EXPECT_EQ(box.show(), StandardButton::Cancel);
        EXPECT_EQ(box.getText(), "abc");
    }
}

// Return in the field clicks OK even where OK is not shown (a Cancel-only
// box still takes the text); a disabled OK refuses it, and Escape cancels.
TEST_F(ModalTextBoxTest, ReturnClicksAHiddenOkButNotADisabledOne)
{
    struct Case {
        int buttons;
        bool disableOk;
        int result;
        const char* text;
    };
    // With mask 16 OK is hidden, yet Return gives OK and the text "typed". With mask 17 and OK
    // disabled, Return has no effect, so the box is still open at 150 ms, and the Escape sent by
    // the probe ends it with Cancel and the text "kept".
    for (const Case& c : {Case{16, false, StandardButton::OK, "typed"}, Case{17, true, StandardButton::Cancel, "kept"}}) {
        ModalTextBox box("Name", "kept", c.buttons, false);
        if (c.disableOk)
            dialogButton(box, "m_pushButtonOK")->setEnabled(false);
        bool stillRunning = false;
        QTimer::singleShot(0, [&] { typeAndPress(box, QStringLiteral("typed"), Qt::Key_Return); });
        // Ends with this case's box, so a box that closed at once is not probed later.
        QTimer probe;
        probe.setSingleShot(true);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            stillRunning = windowOf(box)->isVisible();
            QTest::keyClick(edit(box), Qt::Key_Escape);
        });
        probe.start(150);
        ModalWatchdog watchdog(windowOf(box));
        EXPECT_EQ(box.show(), c.result) << c.buttons;
        // Only the refused Return lets the run last until the probe fires; in the other case OK
        // has ended it earlier and the flag keeps its false.
        EXPECT_EQ(stillRunning, c.result == StandardButton::Cancel) << c.buttons;
        EXPECT_EQ(box.getText(), c.text) << c.buttons;
    }
}

TEST_F(ModalTextBoxTest, CustomButtonAndCloseButtonDoNotTakeTheText)
{
    ModalTextBox box("kept", 0x111, false);
    box.setButtonText(256, "Other");
    EXPECT_EQ(dialogButton(box, "m_pushButtonCustom")->text(), QStringLiteral("Other"));
    QTimer::singleShot(0, [&] {
        // Writes to the field only; box.setText() would change the text of the box itself.
        edit(box)->setText(QStringLiteral("changed"));
        dialogButton(box, "m_pushButtonCustom")->click();
    });
    ModalWatchdog watchdog(windowOf(box));
    EXPECT_EQ(box.show(), StandardButton::Custom);
    EXPECT_EQ(box.getText(), "kept");

    // The close button is not wired to a result: it ends the run with 0.
    box.enableCloseButton(true);
    QTimer::singleShot(0, [&] {
        box.getQWidget()->findChild<QAbstractButton*>(QStringLiteral("m_PanelCloseButton"))->click();
    });
    // ModalDialog and ModalMessageBox give Cancel for the same button, so callers that switch
    // between the boxes cannot treat the results alike.
    EXPECT_EQ(box.show(), StandardButton::NoButton);
    EXPECT_EQ(box.getText(), "kept");
}

TEST_F(ModalTextBoxTest, TheBoxCanBeDraggedAndShowsItsProperties)
{
    // Neither a mask nor a dimming flag is passed, so the dimming checked below is the default.
    ModalTextBox box("Title", "text");
    // qobject_cast gives null if the widget is not a PanelQWidget, so the assertion also checks
    // the type.
    auto* panel = qobject_cast<kvon::PanelQWidget*>(box.getQWidget());
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isMovingEnabled());
    EXPECT_TRUE(dimmedOnce());

    EXPECT_TRUE(box.setText("new"));
    EXPECT_EQ(edit(box)->text(), QStringLiteral("new"));
    EXPECT_TRUE(box.setTitle(""));
    EXPECT_TRUE(box.getQWidget()->findChild<QWidget*>(QStringLiteral("m_Title"))->isHidden());
    EXPECT_TRUE(box.setButtonsLeftAligned(true));
    EXPECT_TRUE(box.areButtonsLeftAligned());
}

} // namespace
