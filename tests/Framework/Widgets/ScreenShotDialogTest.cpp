// The "Camera Snapshot" dialog offscreen: remembered values, aspect
// coupling, typed names and the replace question, suggested names and the
// image-size limit.

#include <common/TestSupport.h>

#include <Framework/Widgets/ScreenShotDialog.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>

namespace shotdialogtest {

using kvon::ScreenShotDialog;

// Finds a widget of the dialog by object name and type. A wrong name or type is reported here with
// the name, but the null pointer still goes back to the caller.
template <class T>
T* part(ScreenShotDialog& dialog, const char* name)
{
    T* widget = dialog.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// Answers the next message box with `button` and keeps its text.
void answerNextMessageBox(QMessageBox::StandardButton button, QString* text)
{
    // Call this before the click that opens the box. The click does not return while the modal box
    // is open, and the timer fires inside the box's own event loop.
    QTimer::singleShot(0, [button, text] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            // The timer can fire before the box is up, so it arms itself again until one is
            // active.
            answerNextMessageBox(button, text);
            return;
        }
        // The text is taken before the button closes the box. `text` may be null, and otherwise
        // must live until the box has been answered.
        if (text)
            *text = box->text();
        box->button(button)->click();
    });
}

// The remembered choices are static and outlive each dialog. Resetting them before and after a
// test keeps one test's sizes out of the next.
class ScreenShotDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        oriv::test::app();
        ScreenShotDialog::ResetDefaultValues();
    }
    void TearDown() override { ScreenShotDialog::ResetDefaultValues(); }
};

TEST_F(ScreenShotDialogTest, ShowsTheRememberedChoicesAndEnablesWhatTheyAllow)
{
    // Sets window resolution and a free aspect ratio, so the dialog has to show the opposite of
    // what the other tests start with.
    ScreenShotDialog::Remember(1024, 512, false, false, QString());
    ScreenShotDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Camera Snapshot"));
    EXPECT_EQ(dialog.getWidth(), 1024u);
    EXPECT_EQ(dialog.getHeight(), 512u);
    EXPECT_FALSE(dialog.isSetResolution());
    EXPECT_TRUE(part<QRadioButton>(dialog, "radioButtonWindowResolution")->isChecked());
    EXPECT_FALSE(part<QCheckBox>(dialog, "checkBoxAspectRatio")->isChecked());
    EXPECT_FALSE(part<QSpinBox>(dialog, "spinBoxWidth")->isEnabled());
    EXPECT_FALSE(part<QCheckBox>(dialog, "checkBoxAspectRatio")->isEnabled());
    // Saving needs a file name, and the remembered one is empty. Choosing a name further down is
    // what enables the button.
    EXPECT_FALSE(part<QPushButton>(dialog, "okButton")->isEnabled());

    part<QRadioButton>(dialog, "radioButtonSetResolution")->setChecked(true);
    EXPECT_TRUE(part<QSpinBox>(dialog, "spinBoxHeight")->isEnabled());
    dialog.setFileName(QStringLiteral("/tmp/x.png"));
    EXPECT_TRUE(part<QPushButton>(dialog, "okButton")->isEnabled());
}

TEST_F(ScreenShotDialogTest, KeepingTheAspectRatioCouplesTheSizesWithTheLastFreeRatio)
{
    ScreenShotDialog dialog;
    QSpinBox* width = part<QSpinBox>(dialog, "spinBoxWidth");
    QSpinBox* height = part<QSpinBox>(dialog, "spinBoxHeight");
    // The dialog starts at 800 x 600, a ratio of 4:3, so a width of 1000 gives a height of 1000 *
    // 3 / 4 = 750.
    width->setValue(1000);
    EXPECT_EQ(height->value(), 750);
    width->setValue(800);
    height->setValue(601);
    EXPECT_EQ(width->value(), 801); // 801.33 truncated

    width->setValue(800);
    height->setValue(600);
    QCheckBox* keep = part<QCheckBox>(dialog, "checkBoxAspectRatio");
    keep->setChecked(false);
    // With the coupling off, only the height changes, and the pair 800 x 300 becomes the new ratio
    // of 8:3. Switching the coupling on again keeps it: 1600 * 3 / 8 = 600, where the old 4:3
    // would give 1200.
    height->setValue(300);
    EXPECT_EQ(width->value(), 800);
    keep->setChecked(true);
    width->setValue(1600);
    EXPECT_EQ(height->value(), 600);
}

TEST_F(ScreenShotDialogTest, SaveRemembersTheChoicesAndCancelForgetsThem)
{
    QTemporaryDir folder;
    {
        ScreenShotDialog dialog;
        part<QSpinBox>(dialog, "spinBoxWidth")->setValue(1600); // 1600 x 1200
        // Has to come before the height is set, or 900 would pull the width down to 1200.
        part<QCheckBox>(dialog, "checkBoxAspectRatio")->setChecked(false);
        part<QSpinBox>(dialog, "spinBoxHeight")->setValue(900);
        dialog.setFileName(folder.filePath(QStringLiteral("shot")));
        part<QPushButton>(dialog, "okButton")->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        // A name without an extension gets ".jpg".
        EXPECT_EQ(dialog.getFileName(), folder.filePath(QStringLiteral("shot.jpg")));
    }
    EXPECT_EQ(ScreenShotDialog::Width(), 1600u);
    EXPECT_EQ(ScreenShotDialog::Height(), 900u);
    EXPECT_TRUE(ScreenShotDialog::SetResolution());
    EXPECT_FALSE(ScreenShotDialog::KeepAspect());

    ScreenShotDialog next;
    EXPECT_EQ(next.getWidth(), 1600u);
    EXPECT_EQ(next.getHeight(), 900u);
    // The aspect ratio was remembered as free, so this changes the height alone. Cancelling must
    // drop both this and the changed resolution choice.
    part<QSpinBox>(next, "spinBoxHeight")->setValue(100);
    part<QRadioButton>(next, "radioButtonWindowResolution")->setChecked(true);
    part<QPushButton>(next, "cancelButton")->click();
    EXPECT_EQ(next.result(), QDialog::Rejected);
    EXPECT_EQ(ScreenShotDialog::Height(), 900u);
    EXPECT_TRUE(ScreenShotDialog::SetResolution());
}

TEST_F(ScreenShotDialogTest, ATypedNameOfAnExistingFileIsSavedOnlyWhenReplacingIsConfirmed)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("shot.bmp"));
    // An empty file is enough, since only its existence leads to the question.
    QFile existing(path);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();

    ScreenShotDialog dialog;
    dialog.setFileName(path);
    // Moves the width away from the default 800, so the checks below can tell whether the choices
    // were stored.
    part<QSpinBox>(dialog, "spinBoxWidth")->setValue(400);
    QString question;
    answerNextMessageBox(QMessageBox::No, &question);
    part<QPushButton>(dialog, "okButton")->click();
    EXPECT_EQ(question, QStringLiteral("%1 already exists.\n\nReplace it?").arg(path));
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(ScreenShotDialog::Width(), 800u) << "a refused replace stores nothing";

    // The same dialog is used again: after a refusal it keeps its values and can still be
    // accepted.
    answerNextMessageBox(QMessageBox::Yes, nullptr);
    part<QPushButton>(dialog, "okButton")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.getFileName(), path) << "an extension is kept";
    EXPECT_EQ(ScreenShotDialog::Width(), 400u);
}

TEST_F(ScreenShotDialogTest, TooLargeAPictureIsRefusedWithItsSizeAndTheDialogStaysOpen)
{
    // The limit lies between these two: 23170 * 23170 is 536,848,900 pixels and passes, 23171 *
    // 23170 is 536,872,070 and does not. No answer is armed here, so these calls must not open a
    // message box.
    EXPECT_TRUE(ScreenShotDialog::CheckImageSize(23170, 23170, false, nullptr));
    EXPECT_FALSE(ScreenShotDialog::CheckImageSize(23171, 23170, false, nullptr));
    // The product, ten thousand million, does not fit into 32 bits.
    EXPECT_FALSE(ScreenShotDialog::CheckImageSize(100000, 100000, false, nullptr));
    EXPECT_FALSE(ScreenShotDialog::CheckImageSize(0, 10, false, nullptr));

    ScreenShotDialog dialog;
    // Frees the two sizes, since setting the height would otherwise change the width just entered.
    part<QCheckBox>(dialog, "checkBoxAspectRatio")->setChecked(false);
    part<QSpinBox>(dialog, "spinBoxWidth")->setValue(23171);
    part<QSpinBox>(dialog, "spinBoxHeight")->setValue(23170);
    dialog.setFileName(QStringLiteral("/nonexistent/big.png"));
    QString warning;
    answerNextMessageBox(QMessageBox::Ok, &warning);
    part<QPushButton>(dialog, "okButton")->click();
    // Both numbers are the same because they are cut to whole megapixels: 536,872,070 pixels also
    // show as 536.
    EXPECT_EQ(warning, QStringLiteral("The image must not exceed 536 MPixels.\nIt is currently 536 MPixels.\n"
                                      "Reduce the image dimensions."));
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(ScreenShotDialog::Width(), 800u);
}

TEST_F(ScreenShotDialogTest, SuggestsTheNextFreeSnapshotName)
{
    // The number is one above the highest in use, not the first gap: with only "(3)" present the
    // answer is "(4)", even though the plain name is free. Upper and lower case count as equal,
    // "(x)" is no number, and a .png does not occupy the .jpg name.
    const struct {
        QStringList files;
        const char* expected;
    } cases[] = {
        {{}, "snapshot.jpg"},
        {{"Snapshot.JPG"}, "snapshot (1).jpg"},
        {{"snapshot (3).jpg", "snapshot (x).jpg"}, "snapshot (4).jpg"},
        {{"snapshot.jpg", "snapshot (3).jpg", "snapshot (x).jpg", "other.jpg"}, "snapshot (4).jpg"},
        {{"snapshot.jpg", "snapshot (1).png"}, "snapshot (1).jpg"},
    };
    for (const auto& c : cases) {
        // A new folder for each case, so files of an earlier case cannot raise the number.
        QTemporaryDir folder;
        for (const QString& name : c.files) {
            QFile file(folder.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
        }
        EXPECT_EQ(ScreenShotDialog::SuggestedName(folder.path()), QString::fromLatin1(c.expected))
            << c.files.join(QStringLiteral(", ")).toStdString();
    }
}

TEST_F(ScreenShotDialogTest, NothingIsSavedWithoutAView)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("shot.png"));
    EXPECT_FALSE(ScreenShotDialog::SaveScreenShotNoUI(nullptr, 100, 100, path, true));
    // No answer is armed, so without a view the call has to return before it opens a dialog, or
    // the test would hang.
    ScreenShotDialog::SaveScreenShot(nullptr);
    ScreenShotDialog::UpdateProjectThumbnail(nullptr, true);
    EXPECT_FALSE(QFile::exists(path));
    // The failed attempts must not leave a folder behind as the most recent one.
    EXPECT_TRUE(ScreenShotDialog::RecentShotDir().isEmpty());
}

} // namespace shotdialogtest
