#include "PreviewWidget.h"

#include <Studio/StudioApp.h>

#include <Framework/KvonApplication.h>
#include <Framework/PreviewFeatures/PreviewFeature.h>
#include <Framework/PreviewFeatures/PreviewFeatureManager.h>

#include <UIPlatform/API/LabeledIconButton.h>
#include <UIPlatform/API/LabeledToggleButton.h>
#include <UIPlatform/API/ListSectionRow.h>
#include <UIPlatform/API/impl/Dialog/GenericModalDialog.h>

#include <Oriv_Application/ReleaseChannel.h>
#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Log.h>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QSettings>
#include <QUrl>

#include <vector>

namespace kvon {

using uiplatform::GenericModalDialog;
using uiplatform::StandardButton;
using uiplatform::controls::LabeledIconButton;
using uiplatform::controls::LabeledToggleButton;

const char* PreviewWidget::ReadMePageUrlKey = "PreviewReadMePageUrl";
const char* PreviewWidget::DefaultReadMePageUrl = "https://www.corvane.com/terrovan/";

namespace {

std::string previewText(const char* text)
{
    return QCoreApplication::translate("kvon::Overview", text).toStdString();
}

QSettings* previewUserSettings()
{
    const KvonApplication* app = KvonApplication::Instance();
    return app ? app->UserSettings() : nullptr;
}

bool showActivateDialog(const std::string& name, const std::string& description, const std::string& image)
{
    GenericModalDialog dialog(std::string(), StandardButton::OK, L"home/OverviewPreviewActivateMessageBox.qss", true);
    dialog.setTitle(name);
    // The description is the preview's own HTML template.
    dialog.setRichText(true);
    dialog.setText(description);
    dialog.setButtonText(StandardButton::OK, previewText("Activate"));
    dialog.setImage(image);
    dialog.setButtonsLeftAligned(true);
    return dialog.show() == StandardButton::OK;
}

QString readTemplate(const QString& path)
{
    const std::wstring file = path.toStdWString();
    if (!File::IsFile(file)) {
        KVON_LOG(Log::Error,
                 "The file containing the terms of use for previews could not be found: " << path.toStdString());
        return QString();
    }
    // Our file layer reports a failed read instead of throwing.
    std::vector<char> bytes;
    if (!File::ReadFromFile(file, bytes)) {
        KVON_LOG(Log::Error,
                 "The file containing the terms of use for previews could not be opened: " << path.toStdString());
        return QString();
    }
    return QString::fromUtf8(bytes.data(), static_cast<int>(bytes.size()));
}

bool showTermsOfUseDialog(const PreviewFeature& preview)
{
    GenericModalDialog dialog(std::string(), StandardButton::Cancel,
                              L"home/OverviewPreviewTermsOfUseMessageBox.qss", true);
    const KvonApplication* app = KvonApplication::Instance();
    const QString folder = qtAbsoluteFilePath((app ? app->GetI18nResourceDataPath() : QString()) + QStringLiteral("/html/"));
    const QString text =
        readTemplate(folder + (preview.isEntitlementPreview() ? QStringLiteral("eula.txt") : QStringLiteral("tou.txt")));
    dialog.setTitle(previewText("Terms of Use"));
    dialog.setText(text.toStdString());
    dialog.setButtonText(StandardButton::Cancel, previewText("Close"));
    dialog.setCheckBoxText(previewText("I Agree"));
    dialog.setCheckBoxChecked(preview.isEnabled());
    dialog.setButtonsLeftAligned(true);
    dialog.show();
    return dialog.isCheckBoxChecked();
}

bool showUserFeedbackDialog()
{
    GenericModalDialog dialog(std::string(), StandardButton::OK | StandardButton::Cancel,
                              L"home/OverviewPreviewUserFeedbackMessageBox.qss", true);
    const QSettings* settings = previewUserSettings();
    const bool previous =
        settings ? !settings->value(QStringLiteral("ShowUserFeedbackAgreement"), true).toBool() : false;
    dialog.setTitle(previewText("User Feedback Agreement (Optional)"));
    dialog.setText(previewText("Thank you for your interest in preview services. Since we are continually working to "
                               "develop solutions to meet your goals, it is important that we understand how you want "
                               "to use the preview services.")
                   + "\n\n"
                   + previewText("By clicking the \"Yes, I agree\" button below, you give Corvane permission to contact "
                                 "you about the preview services. You can always change this preference later by "
                                 "clicking the User Feedback Agreement link on the start page."));
    dialog.setButtonText(StandardButton::Cancel, previewText("Yes, I agree"));
    dialog.setButtonText(StandardButton::OK, previewText("No, I don't agree"));
    dialog.setButtonsLeftAligned(true);
    // Our dialog ends a title-bar close with Cancel, which here means "Yes, I
    // agree": without that button, only a choice of the user agrees.
    dialog.enableCloseButton(false);
    switch (dialog.show()) {
    case StandardButton::OK:
        return false;
    case StandardButton::Cancel:
        return true;
    default:
        return previous;
    }
}

// The thumbnails are Qt resource paths; the files lie under Visual_Assets.
QString toVisualAssetPath(const QString& path)
{
    if (path.isEmpty())
        return path;
    const KvonApplication* app = KvonApplication::Instance();
    const QString prefix = (app ? app->GetResourceDataPath() : QString()) + QStringLiteral("Visual_Assets");
    if (path.startsWith(prefix, Qt::CaseSensitive))
        return path;
    return prefix + path.mid(1);
}

} // namespace

QString qtAbsoluteFilePath(const QString& path)
{
    const QString absolute = QString::fromStdWString(File::AbsoluteFilePath(path.toStdWString()));
    if (!absolute.isEmpty() && !absolute.endsWith(QLatin1Char('/'))
        && (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'))))
        return absolute + QLatin1Char('/');
    return absolute;
}

PreviewWidget::PreviewWidget(uiplatform::widget::UIObject* parent, const std::string& title, const std::string& name)
    : ListSection(title, true, name, L"home/OverviewSection.qss")
{
    setParent(parent);
    // Only the studio application announces the end of its start-up.
    if (auto* app = qobject_cast<StudioApp*>(KvonApplication::Instance()))
        m_initialized = QObject::connect(app, &StudioApp::Initialized, app, [this] { onApplicationInitialized(); },
                                         Qt::DirectConnection);
}

PreviewWidget::~PreviewWidget()
{
    QObject::disconnect(m_initialized);
    signals::disconnect_all(m_connections);
    // The previews outlive the section: their bindings to our controls go first.
    for (const PreviewRow& entry : m_previewRows) {
        entry.preview->enabled().unbind(entry.toggle->checked());
        entry.preview->name().unbind(entry.toggle->title());
        entry.preview->available().unbind(entry.row->visible());
    }
}

std::string PreviewWidget::getType() const
{
    return "PreviewWidget";
}

void PreviewWidget::onApplicationInitialized()
{
    if (m_filled)
        return;
    m_filled = true;
    if (!addPreviewRows()) {
        setVisible(false);
        return;
    }
    addBottomLines();
    showFeatureSplash();
}

bool PreviewWidget::addPreviewRows()
{
    const PreviewFeatureManager* manager = PreviewFeatureManager::Get();
    const PreviewFeatureManager::Features previews =
        manager ? manager->getAllRegisteredPreviewFeatures() : PreviewFeatureManager::Features();
    if (previews.empty())
        return false;
    for (const auto& [id, preview] : previews) {
        auto toggle = std::make_shared<LabeledToggleButton>(preview->getName(), preview->isEnabled(), id,
                                                            L"home/OverviewPreviewToggle.qss", std::wstring());
        toggle->setToggleTooltip(previewText("Click to deactivate the feature"), true);
        toggle->setToggleTooltip(previewText("Click to activate the feature"), false);
        preview->enabled().bindOneWay(toggle->checked(), true);
        preview->name().bindOneWay(toggle->title(), true);
        RowPtr row = addAsRow(toggle, L"home/OverviewPreviewRow.qss");
        if (!row)
            continue;
        preview->available().bindOneWay(row->visible(), true);
        m_previewRows.push_back({preview, toggle, row});

        const std::string key = id;
        m_connections += toggle->toggleButtonClicked.connect(
            [this, key, toggle](LabeledToggleButton*) { changePreviewState(key, toggle, true); });
        const std::shared_ptr<PreviewFeature> held = preview;
        m_connections += row->rowClicked.connect(
            [this, held, toggle](const uiplatform::listsection::ListSectionRow&) { onPreviewRowClicked(held, toggle); });
    }
    return true;
}

void PreviewWidget::addBottomLines()
{
    auto readMe = std::make_shared<LabeledIconButton>(
        previewText("These services are previews only and experimental in nature, therefore not officially supported."),
        std::string(), std::string(), false, "ReadMePage", L"home/OverviewPreviewReadMePage.qss", 0);
    readMe->setElideMode(false);
    if (RowPtr row = addAsRow(readMe, L"home/OverviewPreviewReadMePageRow.qss"))
        m_connections += row->rowClicked.connect(
            [this](const uiplatform::listsection::ListSectionRow&) { openReadMePage(); });

    auto feedback = std::make_shared<LabeledIconButton>(previewText("User Feedback Agreement"), std::string(),
                                                        std::string(), false, "UserFeedback",
                                                        L"home/OverviewPreviewUserFeedback.qss", 0);
    feedback->setElideMode(false);
    if (RowPtr row = addAsRow(feedback, L"home/OverviewPreviewUserFeedbackRow.qss"))
        m_connections += row->rowClicked.connect(
            [this](const uiplatform::listsection::ListSectionRow&) { onUserFeedbackAgreementClicked(); });
}

void PreviewWidget::changePreviewState(const std::string& id, const TogglePtr& toggle, bool fromSwitch)
{
    const PreviewFeatureManager* manager = PreviewFeatureManager::Get();
    const std::shared_ptr<PreviewFeature> preview = manager ? manager->getPreviewFeature(id) : nullptr;
    if (!preview) {
        // No longer registered: nothing to switch, and the switch must not claim otherwise.
        if (toggle)
            toggle->setChecked(false);
        return;
    }
    const bool state = (preview->isEnabled() && fromSwitch) ? false : showTermsOfUseDialog(*preview);
    const bool wasEnabled = preview->isEnabled();
    const bool stored = preview->setEnabled(state);
    // The user's click has moved the switch already; when the preview did not
    // follow, the switch goes back to where the preview is.
    if ((!stored || preview->isEnabled() == wasEnabled) && toggle)
        toggle->setChecked(preview->isEnabled());
}

void PreviewWidget::onPreviewRowClicked(const std::shared_ptr<PreviewFeature>& preview, const TogglePtr& toggle)
{
    if (!preview)
        return;
    const QString image = toVisualAssetPath(QString::fromStdString(preview->getThumbnailPath()));
    if (showActivateDialog(preview->getName(), preview->getDescription(), image.toStdString()))
        changePreviewState(preview->getID(), toggle, false);
    else if (toggle)
        toggle->setChecked(preview->isEnabled());
}

void PreviewWidget::openReadMePage()
{
    const QSettings* settings = previewUserSettings();
    const QString address = settings ? settings->value(QLatin1String(ReadMePageUrlKey), QLatin1String(DefaultReadMePageUrl)).toString()
                                     : QString::fromLatin1(DefaultReadMePageUrl);
    const QUrl url(address, QUrl::StrictMode);
    // The address may come from the settings: only web pages are opened.
    const bool web = url.isValid() && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));
    if (!web || !QDesktopServices::openUrl(url))
        KVON_LOG(Log::Error, "The url: " << address.toStdString() << " could not be opened");
}

void PreviewWidget::onUserFeedbackAgreementClicked()
{
    const bool agreed = showUserFeedbackDialog();
    if (QSettings* settings = previewUserSettings())
        settings->setValue(QStringLiteral("ShowUserFeedbackAgreement"), false);
    Analytics::Waypoint waypoint(L"Pravo.UserFeedbackAgreement", L"Pravo.UserFeedbackAgreement_State");
    waypoint.addAttribute(L"Pravo.UserFeedbackAgreementStatus", agreed);
    Analytics::WaypointReached(waypoint);
}

void PreviewWidget::showFeatureSplash()
{
    const KvonApplication* app = KvonApplication::Instance();
    if (!app || !ReleaseChannel::IsPreviewBuild())
        return;
    const UserLaunchState launch = app->TidalLaunchState();
    if (launch != LaunchStateFirst && launch != LaunchStateFirstAfterUpdate)
        return;
    const PreviewFeatureManager* manager = PreviewFeatureManager::Get();
    if (!manager || !manager->isRegistered("FendraConnectionId"))
        return;
    const std::shared_ptr<PreviewFeature> preview = manager->getPreviewFeature("FendraConnectionId");
    if (!preview || !preview->isAvailable() || preview->isEnabled())
        return;
    GenericModalDialog dialog(std::string(), StandardButton::OK | StandardButton::Cancel, L"home/FeatureSplash.qss",
                              true);
    dialog.setTitle(preview->getName());
    dialog.setRichText(true);
    dialog.setText(preview->getDescription());
    dialog.setButtonText(StandardButton::OK,
                         QCoreApplication::translate("kvon::PreviewWidget", "Activate").toStdString());
    dialog.setButtonText(StandardButton::Cancel,
                         QCoreApplication::translate("kvon::PreviewWidget", "Later").toStdString());
    dialog.setImage(toVisualAssetPath(QString::fromStdString(preview->getThumbnailPath())).toStdString());
    dialog.setButtonsLeftAligned(true);
    if (dialog.show() == StandardButton::OK)
        preview->setEnabled(showTermsOfUseDialog(*preview));
}

} // namespace kvon
