// The encoders' property page: the values it shows and gives back, what a
// cancel leaves, and the settings a fresh catalogue starts from.

#include <Framework/Widgets/Video/EncoderPropertiesDialog.h>
#include <Framework/Widgets/Video/VideoExporter.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <functional>

using kvon::EncoderPropertiesDialog;
using kvon::VideoExporter;

namespace {

// The pointer leads into the exporter's own catalogue, so it must not outlive the exporter. Null
// means that no entry has this codec, which is why the callers assert it before use.
const VideoExporter::Encoder* encoderOf(const VideoExporter& exporter, const std::string& codec)
{
    for (const auto& encoder : exporter.getAvailableEncoders())
        if (encoder.getDetails()->codec() == codec)
            return &encoder;
    return nullptr;
}

// Runs `edit` on the property page once it is shown (modally, by the encoder).
void onPropertyPage(const std::function<void(EncoderPropertiesDialog&)>& edit)
{
    // Call this before doPropertyPage: the timer only fires once the page's modal event loop runs.
    // `edit` is captured by value because this function has returned by then, and it has to click
    // a button, or the modal loop would not end.
    QTimer::singleShot(0, [edit] {
        auto* dialog = qobject_cast<EncoderPropertiesDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        edit(*dialog);
    });
}

} // namespace

TEST(EncoderPropertiesDialog, ShowsWhatTheEncoderIsSteeredBy)
{
    oriv::test::app();
    const struct {
        const char* codec;
        // In order: bit rate, quality, preset. 0, -1 and an empty string stand for a setting the
        // encoder does not have, and the flags in the next field say which widgets must therefore
        // exist.
        EncoderPropertiesDialog::Settings settings;
        bool bitRate, quality, preset;
    } cases[] = {
        {"libx264", {0, 23, "medium"}, false, true, true},
        {"libvpx-vp9", {0, 31, "good"}, false, true, true},
        {"mjpeg", {0, 3, ""}, false, true, false},
        {"mpeg4", {4000000, -1, ""}, true, false, false},
    };
    for (const auto& c : cases) {
        EncoderPropertiesDialog dialog(c.codec, c.settings);
        auto* bitRate = dialog.findChild<QSpinBox*>("spinBoxBitRate");
        auto* quality = dialog.findChild<QSpinBox*>("spinBoxQuality");
        auto* preset = dialog.findChild<QComboBox*>("comboBoxPreset");
        // A setting that does not apply must have no widget at all, not a disabled one, so the
        // test is whether findChild gives null.
        EXPECT_EQ(bitRate != nullptr, c.bitRate) << c.codec;
        EXPECT_EQ(quality != nullptr, c.quality) << c.codec;
        EXPECT_EQ(preset != nullptr, c.preset) << c.codec;
        if (bitRate) {
            // The spin box counts in thousands: 4000000 for mpeg4 shows as 4000.
            EXPECT_EQ(bitRate->value(), c.settings.bitRate / 1000);
        }
        if (quality) {
            EXPECT_EQ(quality->value(), c.settings.quality);
        }
        if (preset) {
            EXPECT_EQ(preset->currentText().toStdString(), c.settings.preset);
        }
        EXPECT_TRUE(dialog.findChild<QPushButton*>("okButton")->isEnabled());
    }
    // With all three values at their "not there" marks nothing is left to show.
    EXPECT_FALSE(EncoderPropertiesDialog::HasSettings({0, -1, ""}));
}

TEST(EncoderPropertiesDialog, BitRatesAreClampedToTheSpinBoxRange)
{
    oriv::test::app();
    const struct {
        // 999 is below one thousand and still shows as 1, the lower end; 60000000 would be 60000
        // and stops at 50000, the upper end.
        int given, shown;
    } cases[] = {{999, 1}, {1500000, 1500}, {60000000, 50000}};
    for (const auto& c : cases) {
        EncoderPropertiesDialog dialog("mpeg4", {c.given, -1, ""});
        EXPECT_EQ(dialog.findChild<QSpinBox*>("spinBoxBitRate")->value(), c.shown) << c.given;
        // settings() gives back what the box shows times 1000, so 999 goes in and 1000 comes out
        // without any edit.
        EXPECT_EQ(dialog.settings().bitRate, c.shown * 1000);
    }
}

TEST(EncoderPropertiesDialog, AcceptedValuesReachTheEncoderAndTheNextCatalogue)
{
    oriv::test::app();
    {
        // This exporter dies at the end of the block, so the values found afterwards cannot come
        // from its encoder objects.
        VideoExporter exporter;
        const VideoExporter::Encoder* h264 = encoderOf(exporter, "libx264");
        ASSERT_TRUE(h264);
        ASSERT_TRUE(h264->hasPropertyPage());
        EXPECT_FALSE(exporter.getAvailableEncoders()[0].hasPropertyPage());

        // A cancel changes nothing.
        onPropertyPage([](EncoderPropertiesDialog& d) {
            d.findChild<QSpinBox*>("spinBoxQuality")->setValue(40);
            d.findChild<QPushButton*>("cancelButton")->click();
        });
        // Blocks until the edit scheduled above has clicked a button, so the checks below already
        // see the outcome.
        h264->doPropertyPage(nullptr);
        EXPECT_EQ(h264->getDetails()->quality, 23);
        EncoderPropertiesDialog::Settings remembered;
        // Remembered gives false while no values have been accepted for the codec; the cancelled
        // 40 must not count as accepted.
        EXPECT_FALSE(EncoderPropertiesDialog::Remembered("libx264", remembered));

        onPropertyPage([](EncoderPropertiesDialog& d) {
            d.findChild<QSpinBox*>("spinBoxQuality")->setValue(18);
            d.findChild<QComboBox*>("comboBoxPreset")->setCurrentText("slow");
            d.findChild<QPushButton*>("okButton")->click();
        });
        h264->doPropertyPage(nullptr);
        EXPECT_EQ(h264->getDetails()->quality, 18);
        EXPECT_EQ(h264->getDetails()->preset, "slow");
    }
    // Every export builds its catalogue afresh: it starts from the accepted values.
    VideoExporter next;
    const VideoExporter::Encoder* h264 = encoderOf(next, "libx264");
    ASSERT_TRUE(h264);
    EXPECT_EQ(h264->getDetails()->quality, 18);
    EXPECT_EQ(h264->getDetails()->preset, "slow");

    // Back to the defaults, for the other tests of this process.
    onPropertyPage([](EncoderPropertiesDialog& d) {
        d.findChild<QSpinBox*>("spinBoxQuality")->setValue(23);
        d.findChild<QComboBox*>("comboBoxPreset")->setCurrentText("medium");
        d.findChild<QPushButton*>("okButton")->click();
    });
    // The values go back only through an accepted page, so this call is as necessary as the edit
    // scheduled before it.
    h264->doPropertyPage(nullptr);
}
