#include "PointCloudPrefsPage.h"

#include "PreferencesSettings.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSettings>
#include <QSlider>
#include <QVBoxLayout>

namespace Ui {
class PointCloudPrefsPage {
public:
    QSlider* pcSizeSlider = nullptr;
    QSlider* pcLodSlider = nullptr;

    static QString tr(const char* text) { return QCoreApplication::translate("PointCloudPrefsPage", text); }

    static QSlider* addGroup(QWidget* page, QVBoxLayout* layout, const char* box, const char* title,
                             const char* noteName, const char* note, const char* low, const char* lowText,
                             const char* high, const char* highText)
    {
        auto* group = new QGroupBox(tr(title), page);
        group->setObjectName(QLatin1String(box));
        auto* inner = new QVBoxLayout(group);
        auto* noteLabel = new QLabel(tr(note), group);
        noteLabel->setObjectName(QLatin1String(noteName));
        noteLabel->setWordWrap(true);
        inner->addWidget(noteLabel);
        auto* row = new QHBoxLayout;
        auto* lowLabel = new QLabel(tr(lowText), group);
        lowLabel->setObjectName(QLatin1String(low));
        auto* slider = new QSlider(Qt::Horizontal, group);
        slider->setPageStep(1);
        slider->setTickPosition(QSlider::TicksAbove);
        slider->setTickInterval(1);
        slider->setTracking(false);
        auto* highLabel = new QLabel(tr(highText), group);
        highLabel->setObjectName(QLatin1String(high));
        row->addWidget(lowLabel);
        row->addWidget(slider, 1);
        row->addWidget(highLabel);
        inner->addLayout(row);
        layout->addWidget(group);
        return slider;
    }

    void setupUi(QWidget* page)
    {
        if (page->objectName().isEmpty())
            page->setObjectName(QStringLiteral("PointCloudPrefsPage"));
        auto* verticalLayout = new QVBoxLayout(page);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setContentsMargins(0, 0, 0, 0);
        pcSizeSlider = addGroup(page, verticalLayout, "groupBox", "Size", "note",
                                "Drag point cloud size slider to the value you want. A higher size value displays "
                                "larger points and improve display speed.",
                                "label_7", "1", "label_8", "10");
        pcSizeSlider->setObjectName(QStringLiteral("pcSizeSlider"));
        pcSizeSlider->setRange(1, 10);
        pcSizeSlider->setToolTip(tr("Specifies the size of displayed points."));
        pcLodSlider = addGroup(page, verticalLayout, "groupBox_2", "Density", "note_2",
                               "Drag point cloud density slider to the value you want. A lower density value "
                               "displays fewer points and improve display speed.",
                               "label_9", "Low", "label_10", "High");
        pcLodSlider->setObjectName(QStringLiteral("pcLodSlider"));
        pcLodSlider->setRange(-10, 0);
        pcLodSlider->setToolTip(tr("Specifies the density of displayed points."));
        verticalLayout->addStretch(1);
        page->setWindowTitle(tr("Point Cloud"));
    }
};
} // namespace Ui

PointCloudPrefsPage::PointCloudPrefsPage(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_shared<Ui::PointCloudPrefsPage>())
{
    ui->setupUi(this);
    load();
}

PointCloudPrefsPage::~PointCloudPrefsPage() = default;

bool PointCloudPrefsPage::validate(QString&)
{
    return true;
}

bool PointCloudPrefsPage::apply()
{
    if (QSettings* settings = kvon::PreferencesUserSettings()) {
        settings->setValue(QStringLiteral("PointCloud/LOD"), ui->pcLodSlider->value());
        settings->setValue(QStringLiteral("PointCloud/POINTSIZE"), ui->pcSizeSlider->value());
    }
    return true;
}

void PointCloudPrefsPage::load()
{
    QSettings* settings = kvon::PreferencesUserSettings();
    ui->pcLodSlider->setValue(settings ? settings->value(QStringLiteral("PointCloud/LOD"), 0).toInt() : 0);
    ui->pcSizeSlider->setValue(settings ? settings->value(QStringLiteral("PointCloud/POINTSIZE"), 1).toInt() : 1);
}

void PointCloudPrefsPage::restoreDefaults()
{
    ui->pcLodSlider->setValue(0);
    ui->pcSizeSlider->setValue(1);
}
