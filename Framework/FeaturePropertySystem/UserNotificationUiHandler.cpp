#include "UserNotificationUiHandler.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonMainWindow.h>

#include <Oriv_CoreAPI/UserNotificationDispatcher.h>

#include <UIPlatform/API/UITooltipManager.h>

#include <QCoreApplication>
#include <QRect>

namespace kvon {
namespace DesignGeometry {

namespace {

using uiplatform::service::UITooltipManager;

constexpr int unhFade = 300;

std::wstring unhText(const UserNotification& n)
{
    return QCoreApplication::translate(n.source.c_str(), n.text.c_str(), nullptr, -1).toStdWString();
}

int unhDuration(const UserNotification& n)
{
    return n.duration == UserNotification::DefaultDuration ? UserNotification::DefaultDurationMs : n.duration;
}

MessageBarType::eType unhBarType(int type)
{
    switch (type) {
    case 1: return MessageBarType::eInformation;
    case 2: return MessageBarType::eTip;
    case 3: return MessageBarType::eSuccess;
    case 4: return MessageBarType::eFailure;
    case 5: return MessageBarType::eWarning;
    default: return MessageBarType::eNone;
    }
}

} // namespace

UserNotificationUiHandler::UserNotificationUiHandler(NavToolBase* tool, std::shared_ptr<Journal> journal,
                                                     std::shared_ptr<Dom> style)
    : FeaturePropertyUiHandlerBase(tool, std::move(journal), std::move(style))
{
    UserNotificationDispatcher& dispatcher = UserNotificationDispatcher::Instance();
    m_connections.push_back(
        dispatcher.notificationShown.connect([this](const UserNotification& n) { showNotification(n); }));
    m_connections.push_back(
        dispatcher.notificationRefreshed.connect([this](const UserNotification& n) { refreshNotification(n); }));
    m_connections.push_back(dispatcher.notificationHidden.connect([this](const UserNotification&) { hideAll(); }));
}

UserNotificationUiHandler::~UserNotificationUiHandler()
{
    for (signals::connection& connection : m_connections)
        connection.disconnect();
}

void UserNotificationUiHandler::showNotification(const UserNotification& n)
{
    KvonApplication* app = KvonApplication::Instance();
    QWidget* window = app ? app->MainWindow() : nullptr;
    const QPoint point = window ? window->pos() : QPoint();
    const QRect rect = window ? window->rect() : QRect();
    const std::wstring text = unhText(n);
    const int d = unhDuration(n);
    // The shell makes the manager at start; a tool run without it gets one.
    UITooltipManager::Initialize();
    UITooltipManager& tips = UITooltipManager::Instance();
    // A success is never left on screen.
    if (n.timed || n.type == 3) {
        switch (n.type) {
        case 1: tips.showBottomScreenInformationTipWithTimer(point, rect, text, d, unhFade, unhFade); break;
        case 2: tips.showBottomScreenTipMessageWithTimer(point, rect, text, d, unhFade, unhFade); break;
        case 3: tips.showBottomScreenSuccessTipWithTimer(point, rect, text, d, unhFade, unhFade); break;
        case 4: tips.showBottomScreenFailureTipWithTimer(point, rect, text, d, unhFade, unhFade); break;
        case 5: tips.showBottomScreenWarningTipWithTimer(point, rect, text, d, unhFade, unhFade); break;
        default: tips.showBottomScreenTipWithTimer(point, rect, text, d, unhFade, unhFade); break;
        }
        return;
    }
    switch (n.type) {
    case 1: tips.showBottomScreenInformationPersistentTip(point, rect, text, unhFade, unhFade); break;
    case 2: tips.showBottomScreenTipMessagePersistentTip(point, rect, text, unhFade, unhFade); break;
    case 4: tips.showBottomScreenFailurePersistentTip(point, rect, text, unhFade, unhFade); break;
    case 5: tips.showBottomScreenWarningPersistentTip(point, rect, text, unhFade, unhFade); break;
    default: tips.showBottomScreenTipPersistent(point, rect, text, unhFade, unhFade, MessageBarType::eNone); break;
    }
}

void UserNotificationUiHandler::refreshNotification(const UserNotification& n)
{
    UITooltipManager::RefreshBottomScreenTipWithTimer(unhText(n), unhDuration(n), unhBarType(n.type));
}

void UserNotificationUiHandler::synchronize(const std::shared_ptr<PropertyList>&) {}

void UserNotificationUiHandler::clearAll()
{
    hideAll();
}

void UserNotificationUiHandler::removeUi(const std::vector<std::string>&)
{
    hideAll();
}

void UserNotificationUiHandler::hideAll()
{
    if (!(UserNotificationDispatcher::Instance().lastNotification() == UserNotification()))
        UITooltipManager::HideCurrentTip();
}

void UserNotificationUiHandler::showAll() {}

} // namespace DesignGeometry
} // namespace kvon
