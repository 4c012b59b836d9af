#include "VizPrefsPage.h"

#include "PreferencesSettings.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonView.h>

#include <Oriv_Platform/Log.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/BrivoGraphicsShare.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSettings>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace Ui {
class VizPrefsPageUI {
public:
    QComboBox* comboPreset = nullptr;
    QSlider* lodSlider = nullptr;
    QComboBox* comboAntialias = nullptr;
    QCheckBox* cbWaterReflections = nullptr;
    QCheckBox* cbRealisticWater = nullptr;
    QCheckBox* cbShadows = nullptr;
    QComboBox* comboAO = nullptr;
    QCheckBox* cbBackfaces = nullptr;
    QCheckBox* cbUse10bitColor = nullptr;

    static QString tr(const char* text) { return QCoreApplication::translate("VizPrefsPageUI", text); }

    template <class Control>
    static Control* addRow(QWidget* parent, QGridLayout* grid, int row, const char* labelName, const char* label,
                           const char* controlName, const char* tip)
    {
        auto* text = new QLabel(tr(label), parent);
        text->setObjectName(QLatin1String(labelName));
        text->setToolTip(tr(tip));
        auto* control = new Control(parent);
        control->setObjectName(QLatin1String(controlName));
        control->setToolTip(tr(tip));
        grid->addWidget(text, row, 0);
        grid->addWidget(control, row, 1, 1, 3);
        return control;
    }

    void setupUi(QWidget* page)
    {
        if (page->objectName().isEmpty())
            page->setObjectName(QStringLiteral("VizPrefsPageUI"));
        auto* layout = new QVBoxLayout(page);
        auto* groupBox = new QGroupBox(tr("Optimize Graphics"), page);
        groupBox->setObjectName(QStringLiteral("groupBox"));
        auto* grid = new QGridLayout(groupBox);
        comboPreset = new QComboBox(groupBox);
        comboPreset->setObjectName(QStringLiteral("comboPreset"));
        comboPreset->addItem(tr("Optimize for Speed"));
        comboPreset->addItem(tr("Optimize for Quality"));
        comboPreset->setToolTip(tr("Customize two presets for optimizing your graphics performance. (Ctrl+P)"));
        grid->addWidget(comboPreset, 0, 0, 1, 4);

        const char* lodTip = "Specifies the level of display detail for terrain, \ngenerated assets, and imported 3d models.";
        auto* lodLabel = new QLabel(tr("Display Detail"), groupBox);
        lodLabel->setObjectName(QStringLiteral("label_6"));
        lodLabel->setToolTip(tr(lodTip));
        auto* low = new QLabel(tr("Low"), groupBox);
        low->setObjectName(QStringLiteral("label_7"));
        lodSlider = new QSlider(Qt::Horizontal, groupBox);
        lodSlider->setObjectName(QStringLiteral("lodSlider"));
        lodSlider->setRange(-70, 70);
        lodSlider->setTickPosition(QSlider::TicksAbove);
        lodSlider->setTickInterval(10);
        lodSlider->setTracking(false);
        lodSlider->setToolTip(tr(lodTip));
        auto* high = new QLabel(tr("High"), groupBox);
        high->setObjectName(QStringLiteral("label_8"));
        grid->addWidget(lodLabel, 1, 0);
        grid->addWidget(low, 1, 1);
        grid->addWidget(lodSlider, 1, 2);
        grid->addWidget(high, 1, 3);

        comboAntialias = addRow<QComboBox>(groupBox, grid, 2, "label", "Antialiasing", "comboAntialias",
                                           "Controls the level of image smoothing.");
        comboAntialias->setToolTip(tr("Controls the level of image smoothing. "));
        cbWaterReflections = addRow<QCheckBox>(groupBox, grid, 3, "label_10", "Water Reflections", "cbWaterReflections",
                                               "Projects silhouettes of surrounding 3D models on nearby water.");
        cbRealisticWater = addRow<QCheckBox>(groupBox, grid, 4, "label_4", "Realistic Water", "cbRealisticWater",
                                             "Adds water ripple, splash, and wave effects.");
        cbShadows = addRow<QCheckBox>(groupBox, grid, 5, "label_9", "Shadows", "cbShadows", "Turns shadows on or off.");
        comboAO = addRow<QComboBox>(groupBox, grid, 6, "label_3", "Ambient Occlusion", "comboAO",
                                    "Specifies the level of shading applied to the model.");
        comboAO->addItem(tr("Off"));
        comboAO->addItem(tr("Medium"));
        comboAO->addItem(tr("High"));
        layout->addWidget(groupBox);

        auto* grid2 = new QGridLayout;
        grid2->setObjectName(QStringLiteral("gridLayout_2"));
        cbBackfaces = addRow<QCheckBox>(page, grid2, 0, "label_2", "Show Backfaces", "cbBackfaces",
                                        "Improve performance by turning off the rendering of the back side \nbuildings "
                                        "and other features if they are not needed.");
        cbUse10bitColor = addRow<QCheckBox>(page, grid2, 1, "label_5", "Use 10 bit color channels", "cbUse10bitColor",
                                            "For 10 bit monitors, display using 68 billion colors.");
        layout->addLayout(grid2);
        layout->addStretch(1);
        page->setWindowTitle(tr("3D Graphics"));
    }
};
} // namespace Ui

using kvon::PerformanceOptions;


VizPrefsPage::VizPrefsPage(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_shared<Ui::VizPrefsPageUI>())
{
    ui->setupUi(this);
    if (QSettings* settings = kvon::PreferencesUserSettings())
        startPreset = settings->value(QStringLiteral("View/CurrentPerfMode"));
    currentPreset = PerformanceOptions::GetCurrentPreset();
    presets[0].setDefaults(0);
    presets[1].setDefaults(1);
    connect(ui->comboPreset, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &VizPrefsPage::onPresetChanged);

    std::vector<kvon::VisOptions::AntiAliasingMode> modes;
    if (kvon::BrivoGraphicsShare* share = kvon::BrivoGraphicsShare::Instance())
        share->GetAvailableAAModes(modes);
    for (const auto& mode : modes) {
        const QString text = mode.samples == 1 ? tr("Off") : QStringLiteral("%1x").arg(mode.samples);
        ui->comboAntialias->addItem(text, mode.samples);
    }

    load();

    for (QCheckBox* box : {ui->cbBackfaces, ui->cbRealisticWater, ui->cbShadows, ui->cbUse10bitColor,
                           ui->cbWaterReflections})
        connect(box, &QCheckBox::stateChanged, this, &VizPrefsPage::applyGraphicsOptions);
    for (QComboBox* combo : {ui->comboAntialias, ui->comboAO})
        connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &VizPrefsPage::applyGraphicsOptions);
    connect(ui->lodSlider, &QSlider::valueChanged, this, &VizPrefsPage::applyGraphicsOptions);
}

VizPrefsPage::~VizPrefsPage() = default;

int VizPrefsPage::getAOMode(int index)
{
    switch (index) {
    case 0: return 0;
    case 1: return 3;
    case 2: return 2;
    default: break;
    }
    KVON_LOG(kvon::Log::Error, "unexpected ao combo box entry");
    return 0;
}

int VizPrefsPage::getComboIndex(int mode)
{
    switch (mode) {
    case 0: return 0;
    case 3: return 1;
    case 2: return 2;
    default: break;
    }
    KVON_LOG(kvon::Log::Error, "unexpected ao combo box entry");
    return 0;
}

double VizPrefsPage::lodFromSlider(int position)
{
    return static_cast<double>(static_cast<float>(std::pow(2.0, position / 10.0)));
}

int VizPrefsPage::sliderFromLod(double lod)
{
    const double position = std::floor(10.0 * std::log2(lod) + 0.5);
    if (!(position >= -70.0 && position <= 70.0))
        return 0;
    return static_cast<int>(position);
}

bool VizPrefsPage::validate(QString&)
{
    return true;
}

bool VizPrefsPage::apply()
{
    if (QSettings* settings = kvon::PreferencesUserSettings()) {
        settings->setValue(QStringLiteral("View/ShowBackFaces"), ui->cbBackfaces->isChecked());
        settings->setValue(QStringLiteral("View/DeepColor"), ui->cbUse10bitColor->isChecked());
    }
    readControls(presets[currentPreset]);
    presets[0].saveToSettings();
    presets[1].saveToSettings();
    applyGraphicsOptions();
    return true;
}

void VizPrefsPage::load()
{
    currentPreset = PerformanceOptions::GetCurrentPreset() == 0 ? 0 : 1;
    QSettings* settings = kvon::PreferencesUserSettings();
    ui->cbBackfaces->setChecked(settings && settings->value(QStringLiteral("View/ShowBackFaces"), false).toBool());
    ui->cbUse10bitColor->setChecked(settings && settings->value(QStringLiteral("View/DeepColor"), false).toBool());
    presets[0].loadFromSettings(0);
    presets[1].loadFromSettings(1);
    refreshControls();
}

void VizPrefsPage::restoreDefaults()
{
    presets[0].setDefaults(0);
    presets[1].setDefaults(1);
    refreshControls();
    {
        const QSignalBlocker backfaces(ui->cbBackfaces);
        const QSignalBlocker deepColor(ui->cbUse10bitColor);
        ui->cbBackfaces->setChecked(false);
        ui->cbUse10bitColor->setChecked(false);
    }
    applyGraphicsOptions();
}

void VizPrefsPage::cancel()
{
    // The preview stored the current preset as it went; the one the dialog
    // found comes back, absent when none was stored.
    if (QSettings* settings = kvon::PreferencesUserSettings()) {
        if (startPreset.isValid())
            settings->setValue(QStringLiteral("View/CurrentPerfMode"), startPreset);
        else
            settings->remove(QStringLiteral("View/CurrentPerfMode"));
    }
    load();
    showOnView();
}

void VizPrefsPage::onPresetChanged(int choice)
{
    if (choice != 0 && choice != 1)
        return;
    readControls(presets[currentPreset]);
    currentPreset = choice;
    refreshControls();
    applyGraphicsOptions();
}

void VizPrefsPage::applyGraphicsOptions()
{
    readControls(presets[currentPreset]);
    PerformanceOptions::SetCurrentPreset(currentPreset);
    showOnView();
}

void VizPrefsPage::showOnView()
{
    kvon::KvonApplication* app = kvon::KvonApplication::Instance();
    kvon::KvonView* view = app ? app->ActiveDocumentView() : nullptr;
    kvon::BrivoGraphicsContext* context = view ? view->GetGC() : nullptr;
    if (!context)
        return;
    kvon::VisOptions options = context->getVisOptions();
    presets[currentPreset].apply(options);
    options.showBackFaces = ui->cbBackfaces->isChecked();
    options.deepColor = ui->cbUse10bitColor->isChecked();
    context->setVisOptions(options);
}

void VizPrefsPage::readControls(PerformanceOptions& record) const
{
    record.lodQuality = lodFromSlider(ui->lodSlider->value());
    const QVariant samples = ui->comboAntialias->currentData();
    record.msaaCount = samples.isValid() ? samples.toInt() : 0;
    record.waterReflections = ui->cbWaterReflections->isChecked();
    record.realisticWater = ui->cbRealisticWater->isChecked();
    record.shadows = ui->cbShadows->isChecked();
    record.aoQuality = getAOMode(ui->comboAO->currentIndex());
}

void VizPrefsPage::refreshControls()
{
    const QSignalBlocker b1(ui->comboPreset);
    const QSignalBlocker b2(ui->lodSlider);
    const QSignalBlocker b3(ui->comboAntialias);
    const QSignalBlocker b4(ui->cbWaterReflections);
    const QSignalBlocker b5(ui->cbRealisticWater);
    const QSignalBlocker b6(ui->cbShadows);
    const QSignalBlocker b7(ui->comboAO);
    const PerformanceOptions& record = presets[currentPreset];
    ui->comboPreset->setCurrentIndex(currentPreset);
    ui->lodSlider->setValue(sliderFromLod(record.lodQuality));
    const int index = ui->comboAntialias->findData(record.getBestMatchingMSAACount());
    ui->comboAntialias->setCurrentIndex(index >= 0 ? index : 0);
    ui->cbWaterReflections->setChecked(record.waterReflections);
    ui->cbRealisticWater->setChecked(record.realisticWater);
    ui->cbShadows->setChecked(record.shadows);
    ui->comboAO->setCurrentIndex(getComboIndex(record.aoQuality));
}
