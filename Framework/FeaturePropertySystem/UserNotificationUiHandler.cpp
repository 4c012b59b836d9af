/*
 * Turns the dispatcher's signals into tips at the bottom of the main window. Two sets of
 * connections lead to the same static functions: one belongs to a handler object and ends with it,
 * the other is made once by ShowWhileNoToolShows and acts just while s_alive is zero, which keeps
 * the two from answering the same signal. present chooses the tip by type and timing, refresh
 * renews it, and hideShown takes it down by its text.
 */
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

// The source is the translation context; without a translation Qt returns the text itself. Showing
// and hiding both go through here, because hideShown finds the tip by this string.
std::wstring unhText(const UserNotification& n)
{
    return QCoreApplication::translate(n.source.c_str(), n.text.c_str(), nullptr, -1).toStdWString();
}

// DefaultDuration is a marker, not a time, and is exchanged for the default in milliseconds.
int unhDuration(const UserNotification& n)
{
    return n.duration == UserNotification::DefaultDuration ? UserNotification::DefaultDurationMs : n.duration;
}

// These numbers must keep the same meaning as in the two switches of present, or a refreshed tip
// would change its kind.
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
    // Counted before connecting, so the shell's connections already stand back when this handler
    // starts to listen.
    ++s_alive;
    UserNotificationDispatcher& dispatcher = UserNotificationDispatcher::Instance();
    m_connections.push_back(
        dispatcher.notificationShown.connect([](const UserNotification& n) { present(n, false); }));
    m_connections.push_back(dispatcher.notificationRefreshed.connect(&UserNotificationUiHandler::refresh));
    m_connections.push_back(dispatcher.notificationHidden.connect([](const UserNotification&) { hideShown(); }));
}

UserNotificationUiHandler::~UserNotificationUiHandler()
{
    // Disconnects before the count drops; once it reaches zero, the shell's connections take over.
    for (signals::connection& connection : m_connections)
        connection.disconnect();
    --s_alive;
}

int UserNotificationUiHandler::s_alive = 0;

void UserNotificationUiHandler::ShowWhileNoToolShows()
{
    // A second call does nothing; a second set of connections would answer each signal twice. The
    // connections are not kept, as nothing here ends them.
    static bool connected = false;
    if (connected)
        return;
    connected = true;
    UserNotificationDispatcher& dispatcher = UserNotificationDispatcher::Instance();
    dispatcher.notificationShown.connect([](const UserNotification& n) {
        if (s_alive == 0)
            present(n, true);
    });
    dispatcher.notificationRefreshed.connect([](const UserNotification& n) {
        if (s_alive == 0)
            refresh(n);
    });
    dispatcher.notificationHidden.connect([](const UserNotification&) {
        if (s_alive == 0)
            hideShown();
    });
}

void UserNotificationUiHandler::present(const UserNotification& n, bool forceTimed)
{
    KvonApplication* app = KvonApplication::Instance();
    // Without an application or window the position and rectangle are empty, and the tip is still
    // requested.
    QWidget* window = app ? app->MainWindow() : nullptr;
    const QPoint point = window ? window->pos() : QPoint();
    const QRect rect = window ? window->rect() : QRect();
    const std::wstring text = unhText(n);
    const int d = unhDuration(n);
    // The shell makes the manager at start; a tool run without it gets one.
    UITooltipManager::Initialize();
    UITooltipManager& tips = UITooltipManager::Instance();
    // A success is never left on screen.
    if (n.timed || n.type == 3 || forceTimed) {
        // A failure (type 4) with timed false comes here when forceTimed is set and runs out after
        // d; from a tool's handler it takes the second switch and stays until it is hidden.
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
    // Type 3 has no case here because it has already taken the timed branch.
    switch (n.type) {
    case 1: tips.showBottomScreenInformationPersistentTip(point, rect, text, unhFade, unhFade); break;
    case 2: tips.showBottomScreenTipMessagePersistentTip(point, rect, text, unhFade, unhFade); break;
    case 4: tips.showBottomScreenFailurePersistentTip(point, rect, text, unhFade, unhFade); break;
    case 5: tips.showBottomScreenWarningPersistentTip(point, rect, text, unhFade, unhFade); break;
    default: tips.showBottomScreenTipPersistent(point, rect, text, unhFade, unhFade, MessageBarType::eNone); break;
    }
}

void UserNotificationUiHandler::refresh(const UserNotification& n)
{
    UITooltipManager::RefreshBottomScreenTipWithTimer(unhText(n), unhDuration(n), unhBarType(n.type));
}

void UserNotificationUiHandler::synchronize(const std::shared_ptr<PropertyList>&) {}

void UserNotificationUiHandler::clearAll()
{
    hideAll();
}

// The names are ignored, since the tip belongs to no property.
void UserNotificationUiHandler::removeUi(const std::vector<std::string>&)
{
    hideAll();
}

void UserNotificationUiHandler::hideAll()
{
    hideShown();
}

void UserNotificationUiHandler::hideShown()
{
    // Only the bar of the last notification: a command's own tip shown since
    // (what Add Drainage Network made, say) stays for its time.
    const UserNotification last = UserNotificationDispatcher::Instance().lastNotification();
    // A default-constructed notification stands for none posted, and then there is nothing to
    // hide.
    if (!(last == UserNotification()))
        UITooltipManager::HideCurrentTipShowing(unhText(last));
}

// A tip taken down by hideAll is not brought back.
void UserNotificationUiHandler::showAll() {}

} // namespace DesignGeometry
} // namespace kvon
