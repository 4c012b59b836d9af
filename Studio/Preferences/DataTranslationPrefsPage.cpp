#include "DataTranslationPrefsPage.h"

#include <Oriv_CoreAPI/DataProviderRegistry.h>
#include <Oriv_DataTranslation/CloudDataProvider.h>
#include <Oriv_DataTranslation/KelmoreManager.h>
#include <Oriv_DataTranslation/TranslationConfiguration.h>
#include <Oriv_DataTranslation/TranslationManager.h>
#include <Oriv_DataTranslation/TranslationUtils.h>
#include <Oriv_ImportLodarModel/LodarUtils.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Ui {
class DataTranslationPrefsPageUI {
public:
    QLabel* note = nullptr;
    QCheckBox* cbKelmoreLocal = nullptr;
    QLabel* labelKelmore = nullptr;
    QLabel* labelKelmoreFormats = nullptr;
    QCheckBox* cbLodarLocal = nullptr;
    QLabel* labelLodar = nullptr;
    QLabel* labelLodarMsg = nullptr;
    QLabel* labelLodarFormatsPrompt = nullptr;
    QLabel* labelLodarFormats = nullptr;

    static QString tr(const char* text) { return QCoreApplication::translate("DataTranslationPrefsPageUI", text); }

    static QLabel* label(QWidget* page, const char* name, const char* style, bool wrap = false)
    {
        auto* l = new QLabel(tr("TextLabel"), page);
        l->setObjectName(QLatin1String(name));
        l->setStyleSheet(QLatin1String(style));
        l->setWordWrap(wrap);
        return l;
    }

    void setupUi(QWidget* page)
    {
        if (page->objectName().isEmpty())
            page->setObjectName(QStringLiteral("DataTranslationPrefsPageUI"));
        page->resize(390, 345);
        auto* verticalLayout = new QVBoxLayout(page);
        auto* grid = new QGridLayout;
        grid->setHorizontalSpacing(0);
        note = new QLabel(page);
        note->setObjectName(QStringLiteral("note"));
        note->setWordWrap(true);
        grid->addWidget(note, 0, 0);
        auto* row1 = new QHBoxLayout;
        row1->setContentsMargins(-1, 15, -1, -1);
        cbKelmoreLocal = new QCheckBox(page);
        cbKelmoreLocal->setObjectName(QStringLiteral("cbKelmoreLocal"));
        labelKelmore = label(page, "labelKelmore", "margin: 0px 0px 0px 5px;");
        row1->addWidget(cbKelmoreLocal);
        row1->addWidget(labelKelmore);
        row1->addStretch(1);
        grid->addLayout(row1, 1, 0);
        auto* label2 = new QLabel(tr("Supported File Formats"), page);
        label2->setObjectName(QStringLiteral("label_2"));
        label2->setStyleSheet(QStringLiteral("margin: 0px 10px 0px 15px;"));
        grid->addWidget(label2, 4, 0);
        labelKelmoreFormats = label(page, "labelKelmoreFormats", "margin: 0px 10px 10px 15px;");
        grid->addWidget(labelKelmoreFormats, 5, 0);
        auto* row2 = new QHBoxLayout;
        cbLodarLocal = new QCheckBox(page);
        cbLodarLocal->setObjectName(QStringLiteral("cbLodarLocal"));
        labelLodar = label(page, "labelLodar", "margin: 0px 0px 0px 5px;");
        row2->addWidget(cbLodarLocal);
        row2->addWidget(labelLodar);
        row2->addStretch(1);
        grid->addLayout(row2, 6, 0);
        labelLodarMsg = label(page, "labelLodarMsg", "margin: 0px 10px 0px 15px;", true);
        grid->addWidget(labelLodarMsg, 8, 0);
        labelLodarFormatsPrompt = label(page, "labelLodarFormatsPrompt", "margin: 0px 10px 0px 15px;");
        grid->addWidget(labelLodarFormatsPrompt, 9, 0);
        labelLodarFormats = label(page, "labelLodarFormats", "margin: 0px 10px 10px 15px;");
        grid->addWidget(labelLodarFormats, 10, 0);
        verticalLayout->addLayout(grid);
        verticalLayout->addStretch(1);
        page->setWindowTitle(tr("Data Import"));
    }
};
} // namespace Ui

namespace kvon {

DataTranslationPrefsPage::DataTranslationPrefsPage(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_shared<Ui::DataTranslationPrefsPageUI>())
{
    ui->setupUi(this);

    // Both kinds of provider translate in the cloud or locally.
    QStringList reviewFormats;
    QStringList civilFormats;
    for (const auto& provider : kvon::api::DataProviderRegistry::Instance().Providers()) {
        if (dynamic_cast<const kvon::api::ThreeDimensionalModelCloudDataProvider*>(provider.get()))
            reviewFormats << QString::fromStdWString(provider->getFriendlyName());
        else if (dynamic_cast<const kvon::api::LodarZorvikCloudDataProvider*>(provider.get()))
            civilFormats << QString::fromStdWString(provider->getFriendlyName());
    }
    reviewFormats.sort(Qt::CaseSensitive);
    civilFormats.sort(Qt::CaseSensitive);

    ui->note->setText(tr("Terrovan supports both cloud(default) and local data import for some file formats. To use "
                         "local data import, you need to have other Corvane products installed in your machine. "
                         "Please check below that apply."));
    const QString reviewVersion = kvon::KelmoreTranslator::GetKelmoreVersion();
    ui->labelKelmore->setText(tr("<b>Kelmore based Local Import</b> (Kelmore Manage %1 or Kelmore Simulate %1, "
                                 "64-bit required)")
                                  .arg(reviewVersion, 0, QLatin1Char(' ')));
    ui->labelKelmoreFormats->setText(reviewFormats.join(QStringLiteral(", ")));

    const QString civilVersion = QString::fromStdWString(kvon::api::LodarZorvikCloudDataProvider::GetLocalSupportedLodarVersion());
    const bool installed = kvon::LodarUtils::RequiredLdrxIsInstalled();
    ui->labelLodar->setText(tr("<b>Lodar based Local Import</b> (%1 required)").arg(civilVersion, 0, QLatin1Char(' ')));
    ui->labelLodarMsg->setText(
        installed ? tr("<p>Kordex %1 is installed on this machine. If you clear this option, importing Lodar data "
                       "will be accomplished via the cloud.</p>")
                        .arg(civilVersion, 0, QLatin1Char(' '))
                  : tr("<p>Kordex %1 is not installed. Local import is not available unless Kordex %2 is installed "
                       "on this machine. Importing Lodar data will be accomplished via the cloud.</p>")
                        .arg(civilVersion, 0, QLatin1Char(' '))
                        .arg(civilVersion, 0, QLatin1Char(' ')));
    ui->labelLodarFormatsPrompt->setText(tr("<p>Supported File Formats</p>"));
    ui->labelLodarFormats->setText(tr("<p>%1</p>").arg(civilFormats.join(QStringLiteral(", ")), 0, QLatin1Char(' ')));

    if (!installed)
        ui->cbLodarLocal->setChecked(false);
    for (QWidget* w : {static_cast<QWidget*>(ui->cbLodarLocal), static_cast<QWidget*>(ui->labelLodar),
                       static_cast<QWidget*>(ui->labelLodarMsg), static_cast<QWidget*>(ui->labelLodarFormatsPrompt),
                       static_cast<QWidget*>(ui->labelLodarFormats)})
        w->setEnabled(installed);
    const kvon::TranslationConfiguration* configuration =
        kvon::TranslationManager::instance()->getTranslationConfiguration();
    if (configuration && configuration->getTranslationServiceUseDTS()) {
        ui->cbLodarLocal->setChecked(true);
        for (QWidget* w : {static_cast<QWidget*>(ui->cbLodarLocal), static_cast<QWidget*>(ui->labelLodar),
                           static_cast<QWidget*>(ui->labelLodarMsg), static_cast<QWidget*>(ui->labelLodarFormatsPrompt),
                           static_cast<QWidget*>(ui->labelLodarFormats)})
            w->hide();
    }
    load();
}

DataTranslationPrefsPage::~DataTranslationPrefsPage() = default;

bool DataTranslationPrefsPage::validate(QString&)
{
    return true;
}

bool DataTranslationPrefsPage::apply()
{
    TranslationUtils::SetEnableCloudTranslation(QString::fromLatin1(TranslationConfiguration::EnableKelmoreCloudTranslation),
                                                !ui->cbKelmoreLocal->isChecked());
    TranslationUtils::SetEnableCloudTranslation(QString::fromLatin1(TranslationConfiguration::EnableLodarCloudTranslation),
                                                !ui->cbLodarLocal->isChecked());
    return true;
}

void DataTranslationPrefsPage::load()
{
    ui->cbKelmoreLocal->setChecked(!TranslationUtils::GetEnableCloudTranslation(QString::fromLatin1(TranslationConfiguration::EnableKelmoreCloudTranslation)));
    if (ui->cbLodarLocal->isEnabled())
        ui->cbLodarLocal->setChecked(
            !TranslationUtils::GetEnableCloudTranslation(QString::fromLatin1(TranslationConfiguration::EnableLodarCloudTranslation)));
    if (TranslationUtils::HasActiveTranslationJob()) {
        const QString tip = tr("Can't switch to Local Import while there are some Cloud Import in progress.");
        for (QCheckBox* box : {ui->cbKelmoreLocal, ui->cbLodarLocal}) {
            box->setEnabled(false);
            box->setToolTip(tip);
        }
    }
}

void DataTranslationPrefsPage::restoreDefaults()
{
    if (TranslationUtils::HasActiveTranslationJob())
        return;
    ui->cbKelmoreLocal->setChecked(false);
    ui->cbLodarLocal->setChecked(false);
}

} // namespace kvon
