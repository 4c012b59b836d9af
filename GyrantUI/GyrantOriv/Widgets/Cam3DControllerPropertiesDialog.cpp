/*
 * Builds the dialog's widgets, fills them from the controller and writes them back on OK. Edits
 * live in the widgets alone until accept, so Cancel simply drops them, and Restore Defaults
 * changes what is shown without touching the controller. The 2-D mode constrains the motion
 * filter: the rotation box is disabled, and a click cannot leave the translation box unchecked.
 * With no controller the dialog still opens, but it loads and saves nothing.
 */
#include <GyrantUI/GyrantOriv/Widgets/Cam3DControllerPropertiesDialog.h>

#include <GyrantUI/GyrantOriv/Core/Cam3DController.h>
#include <GyrantUI/GyrantOriv/Widgets/MyTristateCheckBox.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace Gyrant {

namespace {

constexpr int dialogDefaultSpeed = 450;
// Sensitivity per slider step: the range 1 to 1000 covers 0.000002 to 0.002, and the default 450
// gives 0.0009.
constexpr double dialogSpeedToSensitivity = 2e-6;

// A picture above its check box, centred.
QVBoxLayout* dialogFilterColumn(const QString& picture, QCheckBox* check, QWidget* parent)
{
    // The column has no parent yet; addLayout in the constructor hands it to the filter's layout,
    // which then owns it.
    auto* column = new QVBoxLayout();
    column->setAlignment(Qt::AlignHCenter);
    auto* image = new QLabel(parent);
    image->setPixmap(QPixmap(picture));
    image->setAlignment(Qt::AlignCenter);
    column->addWidget(image, 0, Qt::AlignHCenter);
    column->addWidget(check, 0, Qt::AlignHCenter);
    return column;
}

} // namespace

Cam3DControllerPropertiesDialog::Cam3DControllerPropertiesDialog(Cam3DController* controller, QWidget* parent)
    : QDialog(parent), m_controller(controller)
{
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    auto* speed = new QGroupBox(tr("Speed"), this);
    auto* speedLayout = new QVBoxLayout(speed);
    speedLayout->setSpacing(4);
    m_speedSlider = new QSlider(Qt::Horizontal, speed);
    m_speedSlider->setRange(1, 1000);
    m_speedSlider->setTickInterval(35);
    m_speedSlider->setTickPosition(QSlider::TicksBelow);
    speedLayout->addWidget(m_speedSlider);
    auto* ends = new QHBoxLayout();
    ends->addWidget(new QLabel(tr("Low"), speed), 0, Qt::AlignLeft);
    ends->addStretch();
    ends->addWidget(new QLabel(tr("High"), speed), 0, Qt::AlignRight);
    speedLayout->addLayout(ends);
    layout->addWidget(speed);

    auto* objectMode = new QGroupBox(tr("Object Mode"), this);
    auto* objectLayout = new QVBoxLayout(objectMode);
    m_keepUprightCheck = new QCheckBox(tr("Keep Scene Upright"), objectMode);
    m_keepUprightCheck->setEnabled(false); // shown, not changed here
    m_centerPivotCheck = new QCheckBox(tr("Center Pivot on Selection"), objectMode);
    objectLayout->addWidget(m_keepUprightCheck);
    objectLayout->addWidget(m_centerPivotCheck);
    layout->addWidget(objectMode);

    auto* filter = new QGroupBox(tr("Motion Filter"), this);
    auto* filterLayout = new QHBoxLayout(filter);
    m_panZoomCheck = new MyTristateCheckBox(tr("Pan/Zoom"), filter);
    m_tiltSpinRollCheck = new MyTristateCheckBox(tr("Tilt/Spin/Roll"), filter);
    filterLayout->addLayout(
        dialogFilterColumn(QStringLiteral(":/GyrantUI/Images/3DC_PanZoom.png"), m_panZoomCheck, filter));
    filterLayout->addLayout(
        dialogFilterColumn(QStringLiteral(":/GyrantUI/Images/3DC_TiltSpinRoll.png"), m_tiltSpinRollCheck, filter));
    layout->addWidget(filter);

    m_buttonBox = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::RestoreDefaults, this);
    layout->addWidget(m_buttonBox);

    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &Cam3DControllerPropertiesDialog::accept);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_buttonBox, &QDialogButtonBox::helpRequested, this, &Cam3DControllerPropertiesDialog::help);
    // `clicked` fires for every button in the box, OK and Cancel included, so click() has to
    // filter by role.
    connect(m_buttonBox, &QDialogButtonBox::clicked, this, &Cam3DControllerPropertiesDialog::click);
    connect(m_panZoomCheck, &QCheckBox::clicked, this, &Cam3DControllerPropertiesDialog::translationClicked);
    connect(m_tiltSpinRollCheck, &QCheckBox::clicked, this, &Cam3DControllerPropertiesDialog::rotationClicked);

    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(tr("3Dconnexion Properties"));

    if (m_controller) {
        // 500000 is the inverse of dialogSpeedToSensitivity, and the two must change together. The
        // slider bounds the value, so a sensitivity of 0.004 asks for about 2000, shows 1000 and
        // is saved as 0.002 on OK.
        m_speedSlider->setValue(int(m_controller->GetSettings().sensitivity * 500000.0));
        m_keepUprightCheck->setChecked(m_controller->GetSettings().keepSceneUpright);
        m_centerPivotCheck->setChecked(m_controller->GetCenterPivotOnSelection());
        deviceSettingsChanged();
    }
}

// Defined here and not inline because the header only forward-declares MyTristateCheckBox, and the
// conversion to QCheckBox* needs the full type.
QCheckBox* Cam3DControllerPropertiesDialog::panZoomCheck() const
{
    return m_panZoomCheck;
}

QCheckBox* Cam3DControllerPropertiesDialog::tiltSpinRollCheck() const
{
    return m_tiltSpinRollCheck;
}

bool Cam3DControllerPropertiesDialog::InTwoDMode() const
{
    return m_controller && m_controller->GetSettings().mode == TwoD;
}

void Cam3DControllerPropertiesDialog::accept()
{
    if (m_controller) {
        m_controller->SetSensitivity(m_speedSlider->value() * dialogSpeedToSensitivity);
        // The user cannot click this box, but restoreDefaults can check it, so its state is
        // written back like the others.
        m_controller->SetKeepSceneUpright(m_keepUprightCheck->isChecked());
        m_controller->SetCenterPivotOnSelection(m_centerPivotCheck->isChecked());
        // A partial state counts as enabled; only an unchecked box switches the axes off.
        m_controller->SetTranslationEnabled(m_panZoomCheck->checkState() != Qt::Unchecked);
        m_controller->SetRotationEnabled(m_tiltSpinRollCheck->checkState() != Qt::Unchecked);
    }
    QDialog::accept();
}

void Cam3DControllerPropertiesDialog::click(QAbstractButton* button)
{
    if (m_buttonBox->buttonRole(button) == QDialogButtonBox::ResetRole)
        restoreDefaults();
}

void Cam3DControllerPropertiesDialog::help() {}

void Cam3DControllerPropertiesDialog::restoreDefaults()
{
    // Setting these states in code emits no `clicked`, so translationClicked does not run here. In
    // the 2-D mode the rotation box is left as it is.
    m_speedSlider->setValue(dialogDefaultSpeed);
    m_keepUprightCheck->setChecked(true);
    m_centerPivotCheck->setChecked(true);
    m_panZoomCheck->setCheckState(Qt::Checked);
    if (!InTwoDMode())
        m_tiltSpinRollCheck->setCheckState(Qt::Checked);
}

// Runs after the box has changed state, so a click that unchecked it is undone by checking it
// again. setCheckState emits no `clicked`, so this does not call itself.
void Cam3DControllerPropertiesDialog::translationClicked(bool)
{
    // In the 2-D mode the translation axes cannot be switched off.
    if (m_panZoomCheck->checkState() == Qt::Unchecked && InTwoDMode())
        m_panZoomCheck->setCheckState(Qt::Checked);
}

void Cam3DControllerPropertiesDialog::rotationClicked(bool) {}

// Refreshes only the two filter boxes, so unsaved edits to them are lost while the slider and the
// object-mode boxes keep theirs.
void Cam3DControllerPropertiesDialog::deviceSettingsChanged()
{
    if (!m_controller)
        return;
    const Cam3DSettings& settings = m_controller->GetSettings();
    m_tiltSpinRollCheck->setEnabled(settings.mode != TwoD);
    m_panZoomCheck->setCheckState(settings.translationEnabled ? Qt::Checked : Qt::Unchecked);
    m_tiltSpinRollCheck->setCheckState(settings.rotationEnabled ? Qt::Checked : Qt::Unchecked);
}

} // namespace Gyrant
