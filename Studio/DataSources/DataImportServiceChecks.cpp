#include "DataImportServiceChecks.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonMainWindow.h>
#include <Framework/Widgets/CheckboxPromptDlg.h>
#include <Oriv_CoreAPI/IDataProvider.h>
#include <Oriv_DataTranslation/CloudDataProvider.h>
#include <Oriv_DataTranslation/KelmoreManager.h>
#include <Oriv_DataTranslation/TranslationConfiguration.h>
#include <Oriv_DataTranslation/TranslationManager.h>
#include <Oriv_DataTranslation/TranslationOptionManager.h>
#include <Oriv_ImportLodarModel/LodarUtils.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_ServiceFoundation/ServiceFoundation.h>
#include <UIPlatform/API/impl/Dialog/ModalMessageBox.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QMessageBox>

#include <limits>

namespace kvon {

namespace {

using uiplatform::ModalMessageBox;
using uiplatform::StandardButton;

const char* const kImportChecksContext = "QObject";

QString importChecksTr(const char* text)
{
    return QCoreApplication::translate(kImportChecksContext, text);
}

QWidget* importChecksDialogParent()
{
    KvonApplication* app = KvonApplication::Instance();
    return app ? app->MainWindow() : nullptr;
}

TranslationConfiguration* importChecksSettings()
{
    return TranslationManager::instance()->getTranslationConfiguration();
}

} // namespace

bool checkDataImportLogin()
{
    if (ServiceFoundation::Instance(true)->IsLoginValid())
        return true;
    QMessageBox::critical(QApplication::activeWindow(), QStringLiteral("Data Import"),
                          importChecksTr("Please login to your Hestra account to use the data import service."),
                          QMessageBox::Ok);
    return false;
}

bool confirmCloudPermission()
{
    TranslationConfiguration* settings = importChecksSettings();
    if (settings && settings->getHasCloudPermission())
        return true;
    CheckboxPromptDlg prompt(
        importChecksDialogParent(), importChecksTr("Data Import"),
        importChecksTr("This feature requires an Internet connection and an Corvane 360 account. By clicking "
                       "\"Send\", you will be transmitting data to Terrovan cloud-based services."),
        importChecksTr("Send"), importChecksTr("Cancel"), QStyle::SP_MessageBoxInformation);
    if (prompt.exec() != QDialog::Accepted)
        return false;
    if (prompt.IsChecked() && settings)
        settings->setHasCloudPermission(true);
    return true;
}

int daysUntilDataImportServiceEnds()
{
    const int noEnd = std::numeric_limits<int>::max();
    const TranslationOptionManager* options = TranslationManager::instance()->getTranslationOptionManager();
    if (!options || !options->hasServiceEndDate())
        return noEnd;
    const QDateTime end = options->serviceEndDate();
    if (!end.isValid())
        return noEnd;
    return static_cast<int>(QDateTime::currentDateTimeUtc().daysTo(end));
}

void showDataImportServiceNotice()
{
    const int days = daysUntilDataImportServiceEnds();
    if (days >= 30)
        return;
    TranslationConfiguration* settings = importChecksSettings();
    if (!settings || !settings->getShowOutOfServicePromptDialog())
        return;
    const QString text =
        days < 0 ? importChecksTr("The data import service is no longer available for this version. Please upgrade "
                                  "your Terrovan to continue importing data through cloud service or switch to use "
                                  "local import function.")
                 : importChecksTr("The data import service will be unavailable in %1 days. Please upgrade your "
                                  "Terrovan to continue importing data through cloud service or switch to use local "
                                  "import function.")
                       .arg(days);
    CheckboxPromptDlg prompt(importChecksDialogParent(), importChecksTr("Data Import"), text,
                             QCoreApplication::translate("CheckboxPromptDlg", "OK"), QString(),
                             QStyle::SP_MessageBoxWarning);
    if (prompt.exec() == QDialog::Accepted)
        settings->setShowOutOfServicePromptDialog(!prompt.IsChecked());
}

void showTranslationWarning(const std::shared_ptr<api::CloudDataProvider>& provider)
{
    if (!provider)
        return;
    TranslationConfiguration* settings = importChecksSettings();
    if (!settings || !settings->getShowTranslationWarningMessage(provider))
        return;
    CheckboxPromptDlg prompt(importChecksDialogParent(), importChecksTr("Data Import"),
                             QString::fromStdWString(provider->getTranslationWarning()),
                             QCoreApplication::translate("CheckboxPromptDlg", "OK"), QString(),
                             QStyle::SP_MessageBoxWarning);
    if (prompt.exec() == QDialog::Accepted)
        settings->setShowTranslationWarningMessage(provider, !prompt.IsChecked());
}

bool ensureKelmorePluginReady()
{
    KelmoreManager manager(KelmoreTranslator::GetKelmoreVersion());
    if (!manager.isProductFound()) {
        ModalMessageBox::Warning(KelmoreTranslator::ProductNotFoundText().toStdString(), StandardButton::OK, true);
        return false;
    }
    if (manager.isPluginReady())
        return true;

    const QString text = QStringLiteral("%1\n\n%2")
                             .arg(KelmoreTranslator::PluginMissingDetail(), KelmoreTranslator::PluginMissingComment());
    ModalMessageBox ask(KelmoreTranslator::PluginMissingTitle().toStdString(), text.toStdString(),
                        StandardButton::OK | StandardButton::Cancel, true, std::wstring(), std::wstring());
    ask.setButtonText(StandardButton::OK, importChecksTr("Transfer").toStdString());
    if (ask.show() != StandardButton::OK)
        return false;
    if (!manager.copyPlugin(QDir(KelmoreTranslator::GetPluginFolder()).filePath(QStringLiteral("Release"))))
        return false;
    ModalMessageBox done(KelmoreTranslator::PluginInstalledText().toStdString(), StandardButton::OK, true,
                         std::wstring(), std::wstring());
    done.show();
    return true;
}

bool checkKordexInstalled()
{
    const bool installed = LodarUtils::RequiredLdrxIsInstalled();
    if (!installed) {
        const QString version = QString::fromStdWString(api::LodarZorvikCloudDataProvider::GetLocalSupportedLodarVersion());
        const QString text = importChecksTr("Kordex %1 is not installed. Local import is not available unless "
                                            "Kordex %2 is installed on this machine.")
                                 .arg(version, version);
        ModalMessageBox::Warning(text.toStdString(), StandardButton::OK, true);
    }
    return installed;
}

bool isDisabledCityGmlProvider(api::IDataProvider* provider)
{
    const auto* cityGml = dynamic_cast<api::CityGMLCloudDataProvider*>(provider);
    return cityGml && !cityGml->isEnabled();
}

void showCityGmlImporterNotice(const std::wstring& text)
{
    QString notice = QString::fromStdWString(text);
    notice.remove(QLatin1Char('\n'));
    const QString name = importChecksTr("CityGML Importer for Terrovan");
    // The provider's text is data: escaped before the link goes in.
    const QString link = QStringLiteral("<a href=\"https://apps.terrovan.example/citygml-importer\">"
                                        "<font color=\"#ef5a21\">%1</font></a>")
                             .arg(name.toHtmlEscaped());
    QStringList pieces = notice.split(name);
    for (QString& piece : pieces)
        piece = piece.toHtmlEscaped();
    ModalMessageBox box(pieces.join(link).toStdString(), StandardButton::OK, true, std::wstring(), std::wstring());
    box.setRichText(true);
    box.show();
}

QString qtFileName(const QString& path)
{
    return QString::fromStdWString(File::FileName(path.toStdWString()));
}

QString qtExtensionName(const QString& path)
{
    return QString::fromStdWString(File::GetExtensionName(path.toStdWString(), true));
}

std::function<bool(const wchar_t*)> textCollector(QStringList& texts)
{
    return [&texts](const wchar_t* text) {
        texts.append(text ? QString::fromWCharArray(text) : QString());
        return true;
    };
}

} // namespace kvon
