/*
 * Runs the modal dialog and checks its results, its dimming, its buttons and its labels. Since
 * show() blocks until the run ends, a test first queues a zero-delay timer whose callback acts
 * from inside the run, and places a ModalWatchdog on the window before calling show(). What the
 * callback sees is kept in locals and checked once show() has returned. Button masks combine 0x1
 * for OK, 0x10 for Cancel and 0x100 for Custom.
 */
#include <UIPlatform/API/impl/Dialog/ModalDialog.h>

#include "DialogTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

using kvon::uiplatform::ModalDialog;
using kvon::uiplatform::StandardButton;
using oriv::test::dialogs::dialogButton;
using oriv::test::dialogs::ModalWatchdog;

namespace {

class ModalDialogTest : public oriv::test::dialogs::MainWindowTest {
protected:
    // window() climbs to the top-level widget, which is the one that keys, close() and the
    // watchdog need.
    static QWidget* windowOf(const ModalDialog& dialog) { return dialog.getQWidget()->window(); }
    static QLabel* label(const ModalDialog& dialog, const char* name)
    {
        return dialog.getQWidget()->findChild<QLabel*>(QString::fromLatin1(name));
    }
};

TEST_F(ModalDialogTest, EscapeCancelsAndTheDimmingEndsWithTheRun)
{
    ModalDialog dialog("Title", "Text", 0x11, true, L"ModalDialog.qss");
    EXPECT_EQ(dialog.getType(), "kvon::uiplatform::ModalDialog");
    EXPECT_TRUE(dimmedOnce()) << "dimmed from construction on";
    // isHidden() is asked because the window is not up yet: isVisible() would be false for all
    // three buttons, whatever the mask 0x11 chose.
    EXPECT_FALSE(dialogButton(dialog, "m_pushButtonOK")->isHidden());
    EXPECT_FALSE(dialogButton(dialog, "m_pushButtonCancel")->isHidden());
    EXPECT_TRUE(dialogButton(dialog, "m_pushButtonCustom")->isHidden());

    bool dimmedDuringRun = false;
    // The timer cannot fire before an event loop runs, and the first one to run is inside show().
    QTimer::singleShot(0, [&] {
        dimmedDuringRun = dimmedOnce();
        oriv::test::dialogs::pressKey(windowOf(dialog), Qt::Key_Escape);
    });
    ModalWatchdog watchdog(windowOf(dialog));
    EXPECT_EQ(dialog.show(), StandardButton::Cancel);
    EXPECT_TRUE(dimmedDuringRun);
    EXPECT_TRUE(covers().isEmpty());
}

TEST_F(ModalDialogTest, HiddenWindowEndsWithNoButtonAndNoDimmingLeft)
{
    ModalDialog dialog(0x1, true);
    // close() hides the window without pressing a button, so the run has no button to report.
    QTimer::singleShot(0, [&] { windowOf(dialog)->close(); });
    ModalWatchdog watchdog(windowOf(dialog));
    EXPECT_EQ(dialog.show(), StandardButton::NoButton);
    EXPECT_TRUE(covers().isEmpty());
}

TEST_F(ModalDialogTest, CallerWidgetsSitUnderTheTextAndEmptyLabelsHide)
{
    ModalDialog dialog(0x111, false);
    // Created without a parent: addItem puts the field under m_contentFrame, which as its Qt
    // parent also deletes it.
    auto* field = new QLineEdit;
    dialog.addItem(field);
    EXPECT_EQ(field->parentWidget()->objectName(), QStringLiteral("m_contentFrame"));
    QLabel* text = label(dialog, "m_Text");
    QLayout* content = field->parentWidget()->layout();
    EXPECT_EQ(content->indexOf(text), 0);
    EXPECT_EQ(content->indexOf(field), 1);

    // A mask may name several buttons: 0x11 is 0x1 | 0x10, so this one call labels both OK and
    // Cancel.
    dialog.setButtonText(0x11, "Both");
    dialog.setButtonText(0x100, "Third");
    dialog.setButtonEnabled(0x100, false);
    EXPECT_EQ(dialogButton(dialog, "m_pushButtonOK")->text(), QStringLiteral("Both"));
    EXPECT_EQ(dialogButton(dialog, "m_pushButtonCancel")->text(), QStringLiteral("Both"));
    EXPECT_EQ(dialogButton(dialog, "m_pushButtonCustom")->text(), QStringLiteral("Third"));
    EXPECT_FALSE(dialogButton(dialog, "m_pushButtonCustom")->isEnabled());

    bool titleShown = true;
    bool textShown = true;
    bool fieldShown = false;
    // Visibility is read before the click, because the click ends the run and a child of a hidden
    // window never counts as visible.
    QTimer::singleShot(0, [&] {
        titleShown = label(dialog, "m_Title")->isVisible();
        textShown = text->isVisible();
        fieldShown = field->isVisible();
        dialogButton(dialog, "m_pushButtonOK")->click();
    });
    ModalWatchdog watchdog(windowOf(dialog));
    EXPECT_EQ(dialog.show(), StandardButton::OK);
    EXPECT_FALSE(titleShown);
    EXPECT_FALSE(textShown);
    EXPECT_TRUE(fieldShown);
}

TEST_F(ModalDialogTest, CloseButtonEndsWithCancel)
{
    // The mask shows OK alone, so a result of Cancel can only come from the close button.
    ModalDialog dialog("text", 0x1, false, L"");
    dialog.enableCloseButton(true);
    QTimer::singleShot(0, [&] {
        dialog.getQWidget()->findChild<QAbstractButton*>(QStringLiteral("m_PanelCloseButton"))->click();
    });
    ModalWatchdog watchdog(windowOf(dialog));
    EXPECT_EQ(dialog.show(), StandardButton::Cancel);
}

TEST_F(ModalDialogTest, PropertiesReachTheLabelsAndTheTextIsPlain)
{
    ModalDialog dialog(0x11, false);
    EXPECT_TRUE(dialog.setTitle("Model <b>one</b>"));
    EXPECT_TRUE(dialog.setText("C:/models/<a href=\"x\">a</a>.sqlite"));
    EXPECT_EQ(dialog.getTitle(), "Model <b>one</b>");
    EXPECT_EQ(label(dialog, "m_Title")->text(), QStringLiteral("Model <b>one</b>"));
    EXPECT_FALSE(label(dialog, "m_Title")->isHidden());
    EXPECT_EQ(label(dialog, "m_Title")->textFormat(), Qt::PlainText);
    EXPECT_EQ(label(dialog, "m_Text")->textFormat(), Qt::PlainText);
    dialog.setRichText(true);
    EXPECT_EQ(label(dialog, "m_Text")->textFormat(), Qt::RichText);
    EXPECT_TRUE(dialog.setButtonsLeftAligned(true));
    EXPECT_TRUE(dialog.areButtonsLeftAligned());
    // The window carries the same object name as that of ModalMessageBox, so a lookup by this name
    // can find either.
    EXPECT_EQ(windowOf(dialog)->objectName(), QStringLiteral("ModalMessageBoxQWidget"));
}

} // namespace
