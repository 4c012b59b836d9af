// The 3-D mouse properties dialog offscreen over a real controller: what it
// shows, what OK writes back, and what Cancel leaves alone.

#include "../Core/FakeCameraOperations.h"

#include <GyrantUI/GyrantOriv/Core/Cam3DController.h>
#include <GyrantUI/GyrantOriv/Widgets/Cam3DControllerPropertiesDialog.h>
#include <GyrantUI/GyrantOriv/Widgets/MyTristateCheckBox.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>

#include <common/TestSupport.h>
#include <gtest/gtest.h>

using namespace Gyrant;

namespace cam3ddialogtest {

// operations is declared before controller and so destroyed after it, which keeps the controller's
// pointer to it valid for its whole life.
class Cam3DControllerPropertiesDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Has to come before any dialog is built, because a QWidget needs the application object
        // to exist.
        oriv::test::app();
        controller.cameraOperations = &operations;
    }

    gyranttest::FakeCameraOperations operations;
    Cam3DController controller;
};

// Two round trips. The first dialog has two controls changed and the rest must come back as they
// were set; the second is accepted with nothing touched.
TEST_F(Cam3DControllerPropertiesDialogTest, ConfirmingUntouchedWritesTheSameValues)
{
    controller.SetCenterPivotOnSelection(false);
    controller.SetTranslationEnabled(false);
    Cam3DControllerPropertiesDialog dialog(&controller, nullptr);
    EXPECT_EQ(dialog.windowTitle(), "3Dconnexion Properties");
    EXPECT_EQ(dialog.speedSlider()->value(), 450);
    EXPECT_TRUE(dialog.keepUprightCheck()->isChecked());
    // The box is checked but disabled: the state is shown, and the user can't change it here.
    EXPECT_FALSE(dialog.keepUprightCheck()->isEnabled());
    EXPECT_FALSE(dialog.centerPivotCheck()->isChecked());
    EXPECT_EQ(dialog.panZoomCheck()->checkState(), Qt::Unchecked);

    dialog.speedSlider()->setValue(1000);
    dialog.tiltSpinRollCheck()->click();
    // Clicking the real button, instead of calling accept(), also covers the connection from the
    // button box to the dialog.
    dialog.buttonBox()->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(controller.GetSettings().sensitivity, 0.002);
    EXPECT_FALSE(controller.GetSettings().rotationEnabled);
    EXPECT_FALSE(controller.GetSettings().translationEnabled);
    EXPECT_FALSE(controller.GetCenterPivotOnSelection());

    // The value passes through an integer slider and back, so this would catch a rounding loss.
    // The tolerance of 1e-15 is wider than the four units in the last place of EXPECT_DOUBLE_EQ,
    // about 4e-19 at this size.
    controller.SetSensitivity(0.0009);
    Cam3DControllerPropertiesDialog again(&controller, nullptr);
    again.accept();
    EXPECT_NEAR(controller.GetSettings().sensitivity, 0.0009, 1e-15);
}

TEST_F(Cam3DControllerPropertiesDialogTest, TwoDModeKeepsTranslationOnAndRotationOff)
{
    controller.SetMode(TwoD);
    Cam3DControllerPropertiesDialog dialog(&controller, nullptr);
    EXPECT_FALSE(dialog.tiltSpinRollCheck()->isEnabled());
    ASSERT_EQ(dialog.panZoomCheck()->checkState(), Qt::Checked);
    // The box is checked and the click would clear it; in this mode the click must leave it
    // checked.
    dialog.panZoomCheck()->click();
    EXPECT_EQ(dialog.panZoomCheck()->checkState(), Qt::Checked);

    // The state is set directly because click() does nothing on a disabled button. Restoring the
    // defaults must then leave it unchecked, whereas the test below, which sets no 2-D mode,
    // expects Checked.
    dialog.tiltSpinRollCheck()->setCheckState(Qt::Unchecked);
    dialog.restoreDefaults();
    EXPECT_EQ(dialog.tiltSpinRollCheck()->checkState(), Qt::Unchecked);
}

// Restoring defaults changes the controls only. The controller still holds 0.0004 and rotation
// off, since nothing is written to it before OK.
TEST_F(Cam3DControllerPropertiesDialogTest, RestoreDefaultsThenCancelChangesNothing)
{
    controller.SetSensitivity(0.0004);
    controller.SetRotationEnabled(false);
    Cam3DControllerPropertiesDialog dialog(&controller, nullptr);
    dialog.buttonBox()->button(QDialogButtonBox::RestoreDefaults)->click();
    EXPECT_EQ(dialog.speedSlider()->value(), 450);
    EXPECT_EQ(dialog.tiltSpinRollCheck()->checkState(), Qt::Checked);
    dialog.buttonBox()->button(QDialogButtonBox::Cancel)->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_DOUBLE_EQ(controller.GetSettings().sensitivity, 0.0004);
    EXPECT_FALSE(controller.GetSettings().rotationEnabled);
}

// With a null controller the controls show fixed fallback values, and accept() must close the
// dialog without reaching for the controller.
TEST_F(Cam3DControllerPropertiesDialogTest, WithoutAControllerOkOnlyCloses)
{
    Cam3DControllerPropertiesDialog dialog(nullptr, nullptr);
    EXPECT_EQ(dialog.speedSlider()->value(), 1);
    EXPECT_FALSE(dialog.centerPivotCheck()->isChecked());
    EXPECT_EQ(dialog.panZoomCheck()->checkState(), Qt::Unchecked);
    EXPECT_TRUE(dialog.tiltSpinRollCheck()->isEnabled());
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    // A click never lands on the partial state.
    MyTristateCheckBox box("Axes", nullptr);
    // The partial state can still be set from code. A plain three-state QCheckBox would go from
    // partial to checked and later from unchecked to partial; this one goes partial, unchecked,
    // checked.
    box.setCheckState(Qt::PartiallyChecked);
    box.click();
    EXPECT_EQ(box.checkState(), Qt::Unchecked);
    box.click();
    EXPECT_EQ(box.checkState(), Qt::Checked);
}

} // namespace cam3ddialogtest

namespace cam3ddialogtest {

// The Motion Filter columns show their pictures above their check boxes.
TEST_F(Cam3DControllerPropertiesDialogTest, TheMotionFilterShowsItsPictures)
{
    Cam3DControllerPropertiesDialog dialog(&controller, nullptr);
    int pictures = 0;
    // findChildren also returns the text labels at any depth. Their pixmap is null, so they are
    // passed over.
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        const QPixmap picture = label->pixmap(Qt::ReturnByValue);
        if (!picture.isNull()) {
            ++pictures;
            EXPECT_GE(picture.width(), 32);
        }
    }
    // A picture that failed to load would leave a null pixmap and lower the count, so the exact
    // number matters.
    EXPECT_EQ(pictures, 2);
}

} // namespace cam3ddialogtest
