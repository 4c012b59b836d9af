/*
 * Runs the generic modal dialog as a user would and reads its child widgets by object name.
 * Constructing the dialog already dims the main window; show then blocks until a button ends the
 * run and returns which one it was. Input during a run is therefore queued on a zero timer before
 * show is called. The remaining tests never show the dialog and check the image column, the text
 * label and the button texts directly.
 */
#include <UIPlatform/API/impl/Dialog/GenericModalDialog.h>

#include "DialogTestSupport.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using kvon::uiplatform::GenericModalDialog;
using kvon::uiplatform::StandardButton;
using oriv::test::dialogs::dialogButton;
using oriv::test::dialogs::ModalWatchdog;

namespace {

class GenericModalDialogTest : public oriv::test::dialogs::MainWindowTest {
protected:
    static QWidget* windowOf(const GenericModalDialog& dialog) { return dialog.getQWidget()->window(); }
    template <typename T>
    static T* child(const GenericModalDialog& dialog, const char* name)
    {
        // findChild needs both the name and the type to match, and gives null otherwise.
        return dialog.getQWidget()->findChild<T*>(QString::fromLatin1(name));
    }
};

// The user ticks the box and cancels: the choice is still read afterwards.
TEST_F(GenericModalDialogTest, TickedCheckBoxIsReadAfterCancel)
{
    GenericModalDialog dialog("Terms of use", 16, L"", true);
    EXPECT_EQ(dialog.getType(), "kvon::uiplatform::GenericModalDialog");
    dialog.setTitle("Preview");
    dialog.setCheckBoxText("Do not show again");
    dialog.setCheckBoxChecked(false);
    auto* box = child<QCheckBox>(dialog, "m_CheckBox");
    // isHidden tells whether the box itself was hidden; isVisible would be false here anyway, as
    // the dialog has not been shown yet.
    EXPECT_FALSE(box->isHidden());
    EXPECT_TRUE(dimmedOnce());

    QTimer::singleShot(0, [&] {
        // The box must be ticked first, since Cancel ends the run.
        box->click();
        dialogButton(dialog, "m_pushButtonCancel")->click();
    });
    ModalWatchdog watchdog(windowOf(dialog));
    EXPECT_EQ(dialog.show(), StandardButton::Cancel);
    EXPECT_TRUE(dialog.isCheckBoxChecked());
    // The cover is gone once show returns, although the dialog object still exists.
    EXPECT_TRUE(covers().isEmpty());

    // Outside a run, the program sets the box; nothing echoes back.
    dialog.setCheckBoxChecked(false);
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(dialog.isCheckBoxChecked());
}

TEST_F(GenericModalDialogTest, CloseButtonIsShownAndEndsWithCancel)
{
    GenericModalDialog dialog("text", 0x1, L"", false);
    bool shown = false;
    QTimer::singleShot(0, [&] {
        // Read during the run and checked afterwards, because the state of interest is the one
        // while the dialog is open.
        shown = dialog.isCloseButtonEnabled();
        child<QAbstractButton>(dialog, "m_PanelCloseButton")->click();
    });
    ModalWatchdog watchdog(windowOf(dialog));
    // The close button counts as Cancel even though the dialog was created with 0x1 alone.
    EXPECT_EQ(dialog.show(), StandardButton::Cancel);
    EXPECT_TRUE(shown);
    EXPECT_EQ(windowOf(dialog)->objectName(), QStringLiteral("GenericModalDialogQWidget"));
}

TEST_F(GenericModalDialogTest, ImageColumnFollowsTheImageName)
{
    QTemporaryDir folder;
    const QString image = QDir(folder.path()).filePath(QStringLiteral("thumb.png"));
    QImage pixels(16, 16, QImage::Format_ARGB32);
    pixels.fill(Qt::red);
    // Without a readable file on disk the icon check below would fail for the wrong reason.
    ASSERT_TRUE(pixels.save(image));

    GenericModalDialog dialog;
    auto* frame = child<QWidget>(dialog, "m_ImageFrame");
    auto* button = child<QAbstractButton>(dialog, "m_Image");
    EXPECT_TRUE(frame->isHidden());
    EXPECT_TRUE(dialog.setImage(image.toStdString()));
    EXPECT_FALSE(frame->isHidden());
    EXPECT_FALSE(button->icon().isNull());
    EXPECT_EQ(button->iconSize(), QSize(120, 120));
    EXPECT_TRUE(button->text().isEmpty());
    // An empty name is accepted and hides the column again.
    EXPECT_TRUE(dialog.setImage(""));
    EXPECT_TRUE(frame->isHidden());
}

TEST_F(GenericModalDialogTest, TextWrapsAndScrollsOnlyVertically)
{
    GenericModalDialog dialog("first <i>line</i>", 0x11, L"", false);
    auto* text = child<QLabel>(dialog, "m_Text");
    EXPECT_TRUE(text->wordWrap());
    // Plain text keeps markup literal, so the i tags appear as typed characters instead of turning
    // the word italic.
    EXPECT_EQ(text->textFormat(), Qt::PlainText);
    EXPECT_EQ(text->text(), QStringLiteral("first <i>line</i>"));
    EXPECT_EQ(child<QScrollArea>(dialog, "m_TextScrollArea")->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_TRUE(child<QWidget>(dialog, "m_Title")->isHidden());
    EXPECT_TRUE(child<QWidget>(dialog, "m_CheckBox")->isHidden());
    dialog.setButtonText(0x1, "Activate");
    EXPECT_EQ(dialogButton(dialog, "m_pushButtonOK")->text(), QStringLiteral("Activate"));
}

} // namespace
