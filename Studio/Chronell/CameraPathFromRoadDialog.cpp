#include "CameraPathFromRoadDialog.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonView.h>
#include <Framework/Widgets/BrivoView.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_UiComponents/LengthUnitSpinBox.h>
#include <Oriv_Visualization/BrivoCamera.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <initializer_list>

namespace kvon {

namespace {

QString roadDialogText(const char* text)
{
    return QCoreApplication::translate("CameraPathFromRoadDialog", text);
}

template <class SpinBox>
SpinBox* roadDialogSpinBox(QWidget* parent, const char* name, UnitType type, double minimum, double maximum,
                           double step)
{
    auto* box = new SpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setUnit(uiplatform::service::UIPlatform::GetUnit(type), type == UT_Speed ? UOM_MeterPerSecond : UOM_Meter);
    box->setDecimals(2);
    box->setMinimumSize(120, 20);
    box->setRange(minimum, maximum);
    box->setSingleStep(step);
    return box;
}

// The view of the document's canvas, or null.
BrivoCamera* activeRoadDialogCamera()
{
    KvonApplication* app = KvonApplication::Instance();
    KvonView* view = app ? app->ActiveDocumentView() : nullptr;
    BrivoGraphicsContext* canvas = view ? view->GetGC() : nullptr;
    return canvas ? canvas->camera() : nullptr;
}

} // namespace

struct CameraPathFromRoadDialog::Form {
    LengthUnitSpinBox* sbCenterOffsetX = nullptr;
    WidthUnitSpinBox* sbCenterOffsetZ = nullptr;
    LengthUnitSpinBox* sbTargetOffsetX = nullptr;
    WidthUnitSpinBox* sbTargetOffsetZ = nullptr;
    SpeedUnitSpinBox* sbSpeed = nullptr;
    QCheckBox* cbInvert = nullptr;
    QCheckBox* cbRelativeToRoad = nullptr;
    QLabel* lblDistanceToCamera = nullptr;
    LengthUnitSpinBox* sbDistanceToCamera = nullptr;
    WidthUnitSpinBox* sbKeyframeDistance = nullptr;
    QPushButton* previewBtn = nullptr;
    QDialogButtonBox* btnBox = nullptr;

    void setup(QDialog* dialog)
    {
        if (dialog->objectName().isEmpty())
            dialog->setObjectName(QStringLiteral("CameraPathFromRoadDialog"));
        dialog->setWindowTitle(roadDialogText("Create a Camera Path from a Component Road"));
        dialog->setFixedSize(394, 396);
        auto* layout = new QVBoxLayout(dialog);
        layout->setObjectName(QStringLiteral("verticalLayout_4"));
        layout->setSizeConstraint(QLayout::SetMinimumSize);
        const auto group = [&](const char* name, const char* title, const char* grid) {
            auto* box = new QGroupBox(roadDialogText(title), dialog);
            box->setObjectName(QLatin1String(name));
            auto* gridLayout = new QGridLayout(box);
            gridLayout->setObjectName(QLatin1String(grid));
            layout->addWidget(box);
            return gridLayout;
        };
        const auto row = [](QGridLayout* grid, int at, const char* labelName, const char* text, QWidget* field) {
            auto* label = new QLabel(roadDialogText(text), grid->parentWidget());
            label->setObjectName(QLatin1String(labelName));
            grid->addWidget(label, at, 0);
            grid->addWidget(field, at, 1, Qt::AlignLeft | Qt::AlignVCenter);
            return label;
        };
        QGridLayout* camera = group("gbCameraOffset", "Camera Position Offset", "gridLayout_2");
        sbCenterOffsetX = roadDialogSpinBox<LengthUnitSpinBox>(camera->parentWidget(), "sbCenterOffsetX", UT_Length, -1000, 1000, 1);
        sbCenterOffsetZ = roadDialogSpinBox<WidthUnitSpinBox>(camera->parentWidget(), "sbCenterOffsetZ", UT_Width, -1000, 1000, 1);
        row(camera, 1, "lblOffsetX", "Horizontal Offset:", sbCenterOffsetX);
        row(camera, 2, "lblOffsetZ", "Vertical Offset:", sbCenterOffsetZ);
        QGridLayout* target = group("gbTargetOffset", "Target Position Offset", "gridLayout");
        sbTargetOffsetX = roadDialogSpinBox<LengthUnitSpinBox>(target->parentWidget(), "sbTargetOffsetX", UT_Length, -1000, 1000, 1);
        sbTargetOffsetZ = roadDialogSpinBox<WidthUnitSpinBox>(target->parentWidget(), "sbTargetOffsetZ", UT_Width, -1000, 1000, 1);
        row(target, 1, "lblOffsetX_2", "Horizontal Offset:", sbTargetOffsetX);
        row(target, 2, "lblOffsetZ_2", "Vertical Offset:", sbTargetOffsetZ);
        QGridLayout* advanced = group("gbAdvancedSettings", "Advanced Settings", "gridLayout_6");
        QWidget* advancedBox = advanced->parentWidget();
        sbSpeed = roadDialogSpinBox<SpeedUnitSpinBox>(advancedBox, "sbSpeed", UT_Speed, 0, 3000, 25);
        cbInvert = new QCheckBox(advancedBox);
        cbInvert->setObjectName(QStringLiteral("cbInvert"));
        cbRelativeToRoad = new QCheckBox(advancedBox);
        cbRelativeToRoad->setObjectName(QStringLiteral("cbRelativeToRoad"));
        sbDistanceToCamera = roadDialogSpinBox<LengthUnitSpinBox>(advancedBox, "sbDistanceToCamera", UT_Length, 1, 100, 1);
        sbKeyframeDistance = roadDialogSpinBox<WidthUnitSpinBox>(advancedBox, "sbKeyframeDistance", UT_Width, 10, 100000, 10);
        sbKeyframeDistance->setValue(20);
        row(advanced, 0, "lblSpeed", "Speed:", sbSpeed);
        row(advanced, 1, "lblInvertDirection", "Follow the Path in reverse", cbInvert);
        row(advanced, 3, "lblRelativeToRoad", "Relative to Road", cbRelativeToRoad);
        lblDistanceToCamera = row(advanced, 5, "lblDistanceToCamera", "Distance Target to Camera:", sbDistanceToCamera);
        row(advanced, 7, "lblKeyframeDistance", "Keyframe Density:", sbKeyframeDistance);
        layout->addStretch();
        auto* buttons = new QHBoxLayout();
        buttons->setObjectName(QStringLiteral("hboxLayout"));
        buttons->setSpacing(6);
        buttons->setContentsMargins(0, 0, 0, 0);
        previewBtn = new QPushButton(roadDialogText("Preview"), dialog);
        previewBtn->setObjectName(QStringLiteral("previewBtn"));
        previewBtn->setMinimumSize(75, 23);
        previewBtn->setAutoDefault(false);
        buttons->addWidget(previewBtn);
        buttons->addStretch();
        btnBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
        btnBox->setObjectName(QStringLiteral("btnBox"));
        buttons->addWidget(btnBox);
        layout->addLayout(buttons);
        QObject::connect(btnBox, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
        QObject::connect(btnBox, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    }
};

CameraPathFromRoadDialog::CameraPathFromRoadDialog(QWidget* parent, Qt::WindowFlags flags)
    : StylizedDialog(parent, flags, L"BaseStyle.qss"), m_form(std::make_shared<Form>())
{
    m_form->setup(this);
    m_form->btnBox->button(QDialogButtonBox::Ok)->setText(tr("Create"));
    connect(m_form->sbSpeed, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            &CameraPathFromRoadDialog::updateSettingsUI);
    connect(m_form->cbRelativeToRoad, &QCheckBox::toggled, this, &CameraPathFromRoadDialog::updateSettingsUI);
    connect(m_form->previewBtn, &QPushButton::clicked, this, &CameraPathFromRoadDialog::previewCamera);
    connect(this, &QDialog::finished, this, &CameraPathFromRoadDialog::restoreCamera);
    initDefaults();
}

CameraPathFromRoadDialog::~CameraPathFromRoadDialog() = default;

void CameraPathFromRoadDialog::setPreviewFunction(const ViewPoint& start, PreviewFunction preview)
{
    m_start = start;
    m_preview = std::move(preview);
}

CameraPathFromRoadDialog::CameraPathFromRoadSettings CameraPathFromRoadDialog::cameraPathSettings() const
{
    const Form& f = *m_form;
    CameraPathFromRoadSettings settings;
    settings.cameraHorizontalOffset = f.sbCenterOffsetX->value();
    settings.cameraVerticalOffset = f.sbCenterOffsetZ->value();
    settings.targetHorizontalOffset = f.sbTargetOffsetX->value();
    settings.targetVerticalOffset = f.sbTargetOffsetZ->value();
    settings.targetRelativeToRoad = f.cbRelativeToRoad->isChecked();
    settings.distanceTargetToCamera = f.sbDistanceToCamera->value();
    settings.followInReverse = f.cbInvert->isChecked();
    // The box keeps metres a second whatever unit it shows.
    const double speed = f.sbSpeed->value();
    settings.speed = speed > 0.0 ? speed : 0.0;
    settings.keyframeDensity = f.sbKeyframeDistance->value();
    return settings;
}

void CameraPathFromRoadDialog::initDefaults()
{
    Form& f = *m_form;
    for (KvonSpinBox* box : std::initializer_list<KvonSpinBox*>{f.sbCenterOffsetX, f.sbCenterOffsetZ,
                                                             f.sbTargetOffsetX, f.sbTargetOffsetZ})
        box->setValue(0.0);
    f.sbSpeed->setRange(0, 3000);
    f.sbSpeed->setSingleStep(25);
    f.sbSpeed->setSpecialValueText(tr("automatic"));
    f.sbSpeed->setValue(0.0);
    f.cbInvert->setChecked(false);
    f.lblDistanceToCamera->hide();
    f.sbDistanceToCamera->hide();
    f.sbDistanceToCamera->setValue(1.0);
    f.cbRelativeToRoad->setChecked(true);
    updateToolTips();
}

void CameraPathFromRoadDialog::updateSettingsUI()
{
    Form& f = *m_form;
    if (!(f.sbSpeed->value() > 0.0))
        f.sbSpeed->setSpecialValueText(tr("automatic"));
    const bool relative = f.cbRelativeToRoad->isChecked();
    f.lblDistanceToCamera->setVisible(!relative);
    f.sbDistanceToCamera->setVisible(!relative);
    updateToolTips();
}

void CameraPathFromRoadDialog::updateToolTips()
{
    Form& f = *m_form;
    const bool relative = f.cbRelativeToRoad->isChecked();
    f.sbCenterOffsetX->setToolTip(tr("Adjust the camera position\nto the left or right of the road centerline"));
    f.sbCenterOffsetZ->setToolTip(tr("Adjust the elevation of the camera position\nabove the road centerline"));
    f.cbRelativeToRoad->setToolTip(tr("If checked the viewing target will be relative to the road centerline.\n"
                                      "If not checked the viewing target will be relative to the camera position"));
    f.sbTargetOffsetX->setToolTip(
        relative ? tr("Adjust the position of the viewing target\nto the left or right of the road centerline")
                 : tr("Adjust the position of the viewing target\nto the left or right of the camera position"));
    f.sbTargetOffsetZ->setToolTip(relative
                                      ? tr("Adjust the elevation of the viewing target\nabove the road centerline")
                                      : tr("Adjust the elevation of the viewing target\nabove the camera position"));
    f.sbDistanceToCamera->setToolTip(tr("Adjust the distance of the viewing target\nfrom the camera position.\n"
                                        "Note that the target offset is not considered for this distance"));
    f.cbInvert->setToolTip(tr("Follow the path in reverse, starting at the road endpoint"));
    f.sbSpeed->setToolTip(tr("Adjust the speed of the camera along the path.\n"
                             "If set to 'automatic', the speed is computed from road properties"));
    f.sbKeyframeDistance->setToolTip(tr("Adjust the distance between two keyframes along the path"));
    f.previewBtn->setToolTip(tr("Show the camera view at the road startpoint"));
    f.btnBox->button(QDialogButtonBox::Ok)->setToolTip(tr("Create a camera path with these settings"));
    f.btnBox->button(QDialogButtonBox::Cancel)->setToolTip(tr("Cancel creating a camera path"));
}

void CameraPathFromRoadDialog::previewCamera()
{
    if (!m_preview)
        return;
    const ViewPoint view = m_preview(cameraPathSettings(), m_start);
    if (!view.isValid()) {
        KVON_LOG(Log::Warning, "Could not compute a valid viewpoint for road.");
        return;
    }
    KvonApplication* app = KvonApplication::Instance();
    KvonView* active = app ? app->ActiveDocumentView() : nullptr;
    if (!active)
        return;
    if (!m_savedCamera.isValid())
        if (BrivoCamera* camera = activeRoadDialogCamera())
            m_savedCamera = camera->viewPoint();
    active->setViewPoint(view);
}

void CameraPathFromRoadDialog::restoreCamera()
{
    KvonApplication* app = KvonApplication::Instance();
    KvonView* active = app ? app->ActiveDocumentView() : nullptr;
    if (m_savedCamera.isValid() && active)
        active->setViewPoint(m_savedCamera);
}

} // namespace kvon
