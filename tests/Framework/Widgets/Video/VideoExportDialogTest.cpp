// The video export dialog over the real encoder catalogue, offscreen: the
// remembered choices, the kept aspect ratio, file names and extensions, the
// replace question and the section check.

#include <Framework/Widgets/Video/VideoExportDialog.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QTimer>

using kvon::VideoExportDialog;
using kvon::VideoExporter;

namespace {

// The index in the catalogue is also the row in the encoder combo box and the value kept in
// s_SelectedEncoder. -1 means the codec is not available, which callers assert against.
int exportDialogRowOf(const VideoExporter& exporter, const std::string& codec)
{
    const auto& encoders = exporter.getAvailableEncoders();
    for (size_t i = 0; i < encoders.size(); ++i)
        if (encoders[i].getDetails()->codec() == codec)
            return static_cast<int>(i);
    return -1;
}

// Answers every message box with `button`, keeping its text.
class ExportDialogBoxes {
public:
    explicit ExportDialogBoxes(QMessageBox::StandardButton button)
    {
        // A click that brings up a message box does not return until the box is answered, so the
        // answer has to come from a timer running in the box's own event loop. The cast passes
        // over other modal widgets.
        QObject::connect(&m_timer, &QTimer::timeout, [this, button] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                // The text is read before the click, since the box may be gone once it is
                // answered.
                texts << box->text();
                // `button` must be one the box offers: for others QMessageBox::button gives null.
                box->button(button)->click();
            }
        });
        m_timer.start(20);
    }
    QStringList texts;

private:
    // As a member, the timer ends together with this object, and with it the connection whose
    // lambda holds `this`. It is declared after `texts`, so it is destroyed first.
    QTimer m_timer;
};

} // namespace

class VideoExportDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        oriv::test::app();
        // The choices are static and shared by every dialog of the process, so they are reset
        // before a test as well as after it: other tests may have left their own.
        forgetChoices();
    }
    void TearDown() override { forgetChoices(); }
    // The dialog's remembered choices back to their values at load.
    static void forgetChoices()
    {
        VideoExportDialog::s_SelectedEncoder = 0;
        VideoExportDialog::s_FrameRate = 25.0;
        VideoExportDialog::s_VideoWidth = 800;
        VideoExportDialog::s_VideoHeigth = 600;
        VideoExportDialog::s_SetResolution = true;
        VideoExportDialog::s_KeepAspect = true;
    }
    template <typename W>
    W* child(VideoExportDialog& dialog, const char* name)
    {
        // `name` is the widget's object name, so renaming a widget in the dialog breaks these
        // tests. The message names the missing one.
        W* w = dialog.findChild<W*>(name);
        EXPECT_TRUE(w) << name;
        return w;
    }
    VideoExporter exporter;
};

TEST_F(VideoExportDialogTest, FirstOpeningOffersTheDefaultsAndAKeptAspectRatio)
{
    VideoExportDialog dialog(exporter.getAvailableEncoders());
    EXPECT_TRUE(dialog.isSetResolution());
    EXPECT_EQ(dialog.getVideoWidth(), 800u);
    EXPECT_EQ(dialog.getVideoHeight(), 600u);
    EXPECT_DOUBLE_EQ(dialog.getFrameRate(), 25.0);
    EXPECT_EQ(dialog.getSelectedEncoder(), 0u);
    EXPECT_FALSE(child<QPushButton>(dialog, "okButton")->isEnabled()) << "no file name yet";

    auto* width = child<QSpinBox>(dialog, "spinBoxWidth");
    auto* height = child<QSpinBox>(dialog, "spinBoxHeight");
    // The ratio is 800:600 from the defaults, so 1024 * 3 / 4 makes the height 768.
    width->setValue(1024);
    EXPECT_EQ(height->value(), 768);
    // Works in the other direction too: 500 * 4 / 3 is 666.67, which is cut to 666 and not rounded
    // up.
    height->setValue(500);
    EXPECT_EQ(width->value(), 666);

    // Unchecked, a change takes the new ratio; checked again, it holds.
    child<QCheckBox>(dialog, "checkBoxAspectRatio")->setChecked(false);
    // Each box now moves alone, which leaves 1000 x 600. Checking the box again fixes that 5:3
    // ratio, so a height of 300 gives a width of 500.
    height->setValue(600);
    width->setValue(1000);
    child<QCheckBox>(dialog, "checkBoxAspectRatio")->setChecked(true);
    height->setValue(300);
    EXPECT_EQ(width->value(), 500);

    // A remembered row beyond the list falls back to row 0.
    VideoExportDialog::s_SelectedEncoder = 99;
    VideoExportDialog again(exporter.getAvailableEncoders());
    EXPECT_EQ(again.getSelectedEncoder(), 0u);
}

TEST_F(VideoExportDialogTest, RecordGivesTheNameTheEncodersExtensionAndAsksBeforeReplacing)
{
    const int h264 = exportDialogRowOf(exporter, "libx264");
    ASSERT_GE(h264, 0);
    QTemporaryDir folder;
    VideoExportDialog dialog(exporter.getAvailableEncoders());
    dialog.setFileName(folder.filePath("video (2).avi"));
    // Choosing an encoder rewrites the extension of a name already entered: "video (2).avi"
    // becomes "video (2).mp4", and the rest of the name stays.
    child<QComboBox>(dialog, "comboBoxEncoder")->setCurrentIndex(h264);
    // The dialog gives its path with native separators while QTemporaryDir uses slashes, so the
    // path is converted before comparing.
    EXPECT_EQ(QDir::fromNativeSeparators(dialog.getFileName()), folder.filePath("video (2).mp4"));

    // A name without an extension gets the encoder's on OK, so the replace question is already
    // about clip.mp4.
    dialog.setFileName(folder.filePath("clip"));
    {
        QFile existing(folder.filePath("clip.mp4"));
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    }
    {
        ExportDialogBoxes no(QMessageBox::No);
        child<QPushButton>(dialog, "okButton")->click();
        ASSERT_EQ(no.texts.size(), 1);
        EXPECT_TRUE(no.texts.front().endsWith("clip.mp4 already exists.\nReplace it?"));
    }
    // A QDialog that was never accepted also reports Rejected, so this shows only that the answer
    // No did not accept it.
    EXPECT_EQ(dialog.result(), QDialog::Rejected) << "still open";
    EXPECT_EQ(QDir::fromNativeSeparators(dialog.getFileName()), folder.filePath("clip.mp4"));

    // Changed after the refusal, so the remembered 30.0 below can only come from the second,
    // accepted click.
    child<QDoubleSpinBox>(dialog, "doubleSpinBoxFrameRate")->setValue(30.0);
    {
        ExportDialogBoxes yes(QMessageBox::Yes);
        child<QPushButton>(dialog, "okButton")->click();
    }
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(VideoExportDialog::s_SelectedEncoder, uint64_t(h264));
    EXPECT_DOUBLE_EQ(VideoExportDialog::s_FrameRate, 30.0);
}

// A name typed after the encoder was chosen: the file gets the encoder's
// container whatever the name said, so its extension becomes the encoder's,
// and the replace question is about the file that will be written.
TEST_F(VideoExportDialogTest, RecordPutsTheEncodersExtensionInPlaceOfAnotherFormats)
{
    const int h264 = exportDialogRowOf(exporter, "libx264");
    ASSERT_GE(h264, 0);
    QTemporaryDir folder;
    {
        QFile existing(folder.filePath("there.mp4"));
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    }
    const struct {
        const char* typed;
        const char* recorded;
        bool asked;
    } cases[] = {
        {"x.avi", "x.mp4", false},
        {"take.2.mov", "take.2.mp4", false},
        {"kept.MP4", "kept.MP4", false},
        {"there.avi", "there.mp4", true},
    };
    for (const auto& c : cases) {
        VideoExportDialog dialog(exporter.getAvailableEncoders());
        // The encoder is chosen before the name is set, so the new extension must come from the OK
        // button and not from the change of encoder.
        child<QComboBox>(dialog, "comboBoxEncoder")->setCurrentIndex(h264);
        dialog.setFileName(folder.filePath(QLatin1String(c.typed)));
        ExportDialogBoxes yes(QMessageBox::Yes);
        child<QPushButton>(dialog, "okButton")->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.typed;
        EXPECT_EQ(QDir::fromNativeSeparators(dialog.getFileName()), folder.filePath(QLatin1String(c.recorded)))
            << c.typed;
        EXPECT_EQ(yes.texts.size(), c.asked ? 1 : 0) << c.typed;
        // EXPECT does not stop the test, so the list may still be empty here, and front() needs an
        // element.
        if (c.asked && !yes.texts.isEmpty()) {
            EXPECT_TRUE(yes.texts.front().endsWith("there.mp4 already exists.\nReplace it?")) << c.typed;
        }
    }
}

TEST_F(VideoExportDialogTest, ASectionMustRunForwardAndOnlyShowsWithADuration)
{
    VideoExportDialog dialog(exporter.getAvailableEncoders());
    EXPECT_FALSE(dialog.isSetSection());
    EXPECT_FALSE(child<QCheckBox>(dialog, "checkBoxSection")->isEnabled());

    QTemporaryDir folder;
    dialog.setFileName(folder.filePath("video.avi"));
    // Knowing the duration moves the end of the section to 10 s and makes the section box usable.
    dialog.setDuration(10.0);
    EXPECT_DOUBLE_EQ(dialog.getEndTime(), 10.0);
    child<QCheckBox>(dialog, "checkBoxSection")->setChecked(true);
    EXPECT_TRUE(dialog.isSetSection());
    child<QTimeEdit>(dialog, "timeEditSectionFrom")->setTime(QTime(0, 0, 5));
    // Equal times make an empty section, which is refused just like one that runs backwards.
    child<QTimeEdit>(dialog, "timeEditSectionTo")->setTime(QTime(0, 0, 5));
    {
        ExportDialogBoxes ok(QMessageBox::Ok);
        child<QPushButton>(dialog, "okButton")->click();
        EXPECT_EQ(ok.texts, QStringList{"Section is invalid! \"from\" must be smaller than \"to\"."});
    }
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // A cancelled dialog remembers nothing.
    child<QSpinBox>(dialog, "spinBoxWidth")->setValue(640);
    child<QPushButton>(dialog, "cancelButton")->click();
    EXPECT_EQ(VideoExportDialog::s_VideoWidth, 800u);

    // Cancelling does not reset the widgets of this dialog object: "from" is still 5 s, so moving
    // "to" to 8 s is enough to make the section valid.
    child<QTimeEdit>(dialog, "timeEditSectionTo")->setTime(QTime(0, 0, 8));
    // Nothing answers a message box at this point. None may come up, and none does as long as
    // video.avi does not exist in the folder.
    child<QPushButton>(dialog, "okButton")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(dialog.getStartTime(), 5.0);
    EXPECT_DOUBLE_EQ(dialog.getEndTime(), 8.0);
}
