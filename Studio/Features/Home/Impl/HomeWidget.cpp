#include "HomeWidget.h"

#include "FendraProjectFilterWidget.h"
#include "HomeQWidget.h"
#include "ModelBrowser/ModelBrowserWidget.h"
#include "OptionsWidget.h"
#include "OverviewWidget.h"
#include "RefreshButton.h"

#include <Studio/CanvasUI/ModelBrowser/ServiceAvailable.h>
#include <Studio/StudioMainWindow.h>

#include <Framework/KvonApplication.h>
#include <Framework/ModelData/UserModels.h>

#include <UIPlatform/API/SearchBox.h>
#include <UIPlatform/API/UIContext.h>

#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_ServiceFoundation/ServiceFoundation.h>

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLocale>
#include <QSettings>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cstdint>

namespace kvon {

namespace {

QString homeRefreshText(const char* text)
{
    return QCoreApplication::translate("Home.RefreshButton", text);
}

// The single-precision factor of the minute count; with it, a time stamp a
// minute or more in the future wraps to a huge count.
constexpr float kHomeMinutesPerSecond = 1.0f / 60.0f;

uint32_t homeTruncatedMinutes(float value)
{
    // Through a signed integer: a negative value wraps instead of being
    // undefined.
    return static_cast<uint32_t>(static_cast<int64_t>(value));
}

} // namespace

HomeWidget::HomeWidget(uiplatform::widget::UIContext* context, StudioMainWindow* mainWindow)
    : QtHostWidget(std::make_unique<HomeQWidget>(), L"home/Home.qss", std::string())
{
    enableTransientScrollbar();
    if (context)
        setURI(context->getURI(false));

    HomeQWidget* widget = getQWidget();
    // Made under the window's page stack, hidden and not yet one of its
    // pages: the parts are styled once under the window's sheet, instead of
    // once without it and again when the screen first joins the stack.
    if (QStackedWidget* stack = mainWindow ? mainWindow->GetMainStackWidget() : nullptr) {
        widget->setParent(stack);
        widget->hide();
    }
    const HomeQWidget::Form& ui = widget->form();
    KvonApplication* app = KvonApplication::Instance();
    const std::wstring resources = app ? app->GetResourceDataPath().toStdWString() : std::wstring();
    const QString background =
        QString::fromStdWString(File::ConcatPaths(resources, L"Visual_Assets/LoginPage/background.png"));
    ui.background->setStyleSheet(
        QStringLiteral("#m_background {border-image: url(%1) 0 0 0 0 stretch stretch;}").arg(background));

    // Each part is made under the widget whose layout shows it, so that it is
    // styled in place once, not again when it joins the layout.
    m_options = std::make_shared<OptionsWidget>(this, mainWindow, ui.columnLayout->parentWidget());
    ui.columnLayout->addWidget(m_options->getQWidget());

    m_models = app ? app->GetUserModels() : nullptr;
    if (!m_models)
        KVON_LOG(Log::Error, "user models isn't initialized for failure of begin user session!");

    m_modelBrowser = std::make_shared<ModelBrowserWidget>(this, m_models);
    ui.columnLayout->addWidget(m_modelBrowser->getQWidget());

    m_overview = std::make_shared<OverviewWidget>(this, ui.horizontalLayout->parentWidget());
    ui.horizontalLayout->addWidget(m_overview->getQWidget());

    loadUserPreferences();

    ModelBrowserWidget* browser = m_modelBrowser.get();
    m_connections.push_back(m_options->getSearchBox()->textChanged.connect(
        [browser](const std::string& text) { browser->setSearchString(text); }));
    m_modelBrowser->setProjectFilter(m_options->getProjectFilter()->getSelectedProjectId());
    m_connections.push_back(m_options->getProjectFilter()->projectChanged.connect(
        [browser](const std::string& projectId) { browser->setProjectFilter(projectId); }));

    // Without a model list there is nothing to refresh: the button stays
    // disabled and the progress indicator never shows.
    RefreshButton* refresh = m_options->getRefreshButton();
    if (!m_models) {
        refresh->setEnabled(false);
        m_options->showRefreshButton(true);
        return;
    }
    UserModels* models = m_models;
    m_connections.push_back(refresh->clicked.connect([this, models] {
        models->reset();
        logWendleHomePageRefresh();
    }));
    IFeatureOpCheck& available = ServiceAvailable::Get();
    refresh->setEnabled(available.isTrue());
    m_connections.push_back(refresh->toolTipRequested.connect([this, refresh] {
        refresh->setToolTip(createRefreshButtonTooltip(ServiceAvailable::IsTrue()));
    }));
    m_connections.push_back(available.stateChanged.connect([this, refresh](IFeatureOpCheck* check) {
        const bool on = check && check->isTrue();
        refresh->setEnabled(on);
        refresh->setToolTip(createRefreshButtonTooltip(on));
    }));
    m_options->showRefreshButton(!models->resetInProgress());
    m_connections.push_back(models->resetStarted.connect([this] { m_options->showRefreshButton(false); }));
    m_connections.push_back(models->resetFinished.connect([this, refresh] {
        refresh->setToolTip(createRefreshButtonTooltip(ServiceAvailable::IsTrue()));
        m_options->showRefreshButton(true);
    }));
}

HomeWidget::~HomeWidget()
{
    for (const signals::connection& connection : m_connections)
        connection.disconnect(true);
    m_connections.clear();
    m_options.reset();
    m_overview.reset();
    m_modelBrowser.reset();
}

std::vector<std::shared_ptr<uiplatform::widget::UIObject>> HomeWidget::getChildObjects() const
{
    return {m_options, m_modelBrowser, m_overview};
}

std::string HomeWidget::getType() const
{
    return "HomeWidget";
}

HomeQWidget* HomeWidget::getQWidget() const
{
    return static_cast<HomeQWidget*>(getHostedQWidget());
}

ModelBrowserViewModel* HomeWidget::getViewModel() const
{
    return m_modelBrowser ? m_modelBrowser->getViewModel() : nullptr;
}

std::shared_ptr<uiplatform::controls::SlideMenu> HomeWidget::getCreateFlyoutMenuWidget() const
{
    return m_options->getCreationMenu();
}

std::shared_ptr<uiplatform::controls::SlideMenu> HomeWidget::getSortFlyoutMenuWidget() const
{
    return m_options->getSortMenu();
}

std::shared_ptr<ToolbarWidget> HomeWidget::getToolbarWidget() const
{
    return m_options->getToolbar();
}

void HomeWidget::setHomeVisualEnabled(bool enabled)
{
    for (const std::shared_ptr<uiplatform::qt::QtHostWidget>& part :
         {std::static_pointer_cast<uiplatform::qt::QtHostWidget>(m_options),
          std::static_pointer_cast<uiplatform::qt::QtHostWidget>(m_modelBrowser),
          std::static_pointer_cast<uiplatform::qt::QtHostWidget>(m_overview)})
        if (QWidget* widget = part ? part->getHostedQWidget() : nullptr)
            widget->setVisible(enabled);
}

void HomeWidget::showModelBrowserRefreshProgressIndicator(bool show)
{
    m_options->showRefreshButton(!show);
}

std::string HomeWidget::RefreshButtonTooltip(bool serviceAvailable, const std::wstring& lastUpdate,
                                             const QDateTime& now)
{
    if (!serviceAvailable)
        return homeRefreshText("It looks like you aren't connected to the internet. Check your connection and try "
                               "refreshing again.")
            .toUtf8()
            .toStdString();
    const QDateTime last = QDateTime::fromString(QString::fromStdWString(lastUpdate), Qt::ISODate);
    const qint64 seconds = last.isValid() ? last.secsTo(now) : 0;
    const uint32_t minutes = homeTruncatedMinutes(static_cast<float>(seconds) * kHomeMinutesPerSecond);
    QString age;
    if (minutes <= 1)
        age = homeRefreshText("Last update: one minute ago");
    else if (minutes < 60)
        age = homeRefreshText("Last update: %1 minutes ago").arg(minutes);
    else if (minutes < 120)
        age = homeRefreshText("Last update: one hour ago");
    else if (minutes < 1440)
        age = homeRefreshText("Last update: %1 hours ago")
                  .arg(homeTruncatedMinutes(static_cast<float>(minutes) * kHomeMinutesPerSecond));
    else if (minutes < 2880)
        age = homeRefreshText("Last update: one day ago");
    else {
        const QDate date = last.date();
        age = homeRefreshText("Last update: %1")
                  .arg(QStringLiteral("%1-%2-%3")
                           .arg(date.day())
                           .arg(QLocale::system().monthName(date.month(), QLocale::ShortFormat))
                           .arg(date.year()));
    }
    return homeRefreshText("Click to refresh Terrovan Home. %1").arg(age).toUtf8().toStdString();
}

std::string HomeWidget::createRefreshButtonTooltip(bool serviceAvailable) const
{
    return RefreshButtonTooltip(serviceAvailable, m_models ? m_models->getTimestampLastUpdate() : std::wstring(),
                                QDateTime::currentDateTime());
}

void HomeWidget::loadUserPreferences()
{
    KvonApplication* app = KvonApplication::Instance();
    QSettings* settings = app ? app->UserSettings() : nullptr;
    const bool creationCollapsed =
        settings && settings->value(QStringLiteral("Home/CreationOptionsCollapsed"), false).toBool();
    const bool sortCollapsed = settings && settings->value(QStringLiteral("Home/SortOptionsCollapsed"), false).toBool();
    m_creationOptionsExpanded = !creationCollapsed;
    m_options->setCreationMenuExpanded(m_creationOptionsExpanded);
    m_sortOptionsExpanded = !sortCollapsed;
    m_options->setSortMenuExpanded(m_sortOptionsExpanded);
}

void HomeWidget::logWendleHomePageRefresh() const
{
    Analytics::Waypoint waypoint(L"Pravo.HomePage.RefreshButton.Clicked",
                                 L"Pravo.HomePage.RefreshButton.Clicked_STATE");
    const ServiceFoundation* foundation = ServiceFoundation::Instance(true);
    waypoint.addAttribute(L"Pravo.HomePage.RefreshButton.QuasilId",
                          foundation ? foundation->GetQuasilId() : std::wstring());
    Analytics::WaypointReached(waypoint);
}

} // namespace kvon
