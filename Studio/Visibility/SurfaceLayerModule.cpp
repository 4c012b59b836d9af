#include <Studio/Visibility/SurfaceLayerModule.h>

#include <Framework/KvonModelSession.h>
#include <Oriv_CoreAPI/Analytics.h>
#include <Studio/StudioApp.h>
#include <Studio/StudioMainWindow.h>
#include <Studio/Visibility/GSVManager.h>
#include <UIPlatform/API/Command.h>

#include <algorithm>

namespace kvon {

namespace {

constexpr int kSurfaceLayersUsageId = 14;

StudioMainWindow* surfaceLayerMainWindow()
{
    StudioApp* app = StudioApp::Instance();
    return app ? app->MainWindow() : nullptr;
}

} // namespace

SurfaceLayerModule::SurfaceLayerModule() = default;

SurfaceLayerModule::~SurfaceLayerModule()
{
    // A trigger still running through a subscription ends before the module goes.
    for (const signals::connection& connection : m_commandConnections)
        connection.disconnect(true);
    delete m_dialog.data();
}

SurfaceLayerModule* SurfaceLayerModule::Find()
{
    const ISession* session = ISession::GetSession(KvonModelSession::SessionType);
    if (!session)
        return nullptr;
    for (ISessionModule* module : session->getModules())
        if (auto* found = dynamic_cast<SurfaceLayerModule*>(module))
            return found;
    return nullptr;
}

void SurfaceLayerModule::onLoad()
{
    StudioMainWindow* window = surfaceLayerMainWindow();
    std::shared_ptr<uiplatform::service::Command> command =
        window ? window->AddToolbarCommand(window->BaseLayerManagerAction(), nullptr, {}) : nullptr;
    const std::weak_ptr<uiplatform::service::Command> weakCommand = command;

    if (command) {
        m_commandConnections.push_back(command->triggered.connect([this, weakCommand] {
            const std::shared_ptr<uiplatform::service::Command> strong = weakCommand.lock();
            if (!strong || !isLoaded() || !m_dialog)
                return;
            if (strong->isToggled()) {
                m_dialog->show();
                Analytics::LogUsage(kSurfaceLayersUsageId);
            } else {
                m_dialog->hide();
            }
        }));
    }

    delete m_dialog.data();
    m_dialog = new GSVManager(window, Qt::WindowFlags());
    if (isLoaded())
        m_dialog->hide();

    // The button shows the dialog as open or closed, whatever opened or
    // closed it: the command, OK, Cancel or the home screen.
    if (command)
        m_connections.push_back(QObject::connect(m_dialog.data(), &GSVManager::visibilityChanged, m_dialog.data(),
                                                 [weakCommand](bool visible) {
                                                     if (const auto strong = weakCommand.lock())
                                                         strong->setToggled(visible);
                                                 }));
}

void SurfaceLayerModule::onUnload()
{
    if (isLoaded() && m_dialog)
        m_dialog->close();
    std::for_each(m_connections.rbegin(), m_connections.rend(),
                  [](const QMetaObject::Connection& connection) { QObject::disconnect(connection); });
    m_connections.clear();
    for (const signals::connection& connection : m_commandConnections)
        connection.disconnect(false);
    m_commandConnections.clear();
    if (StudioMainWindow* window = surfaceLayerMainWindow())
        window->RemoveCommandFromToolbar(window->BaseLayerManagerAction());
}

GSVManager* SurfaceLayerModule::dialog() const
{
    return m_dialog.data();
}

void SurfaceLayerModule::show()
{
    if (!isLoaded() || !m_dialog)
        return;
    m_dialog->show();
    Analytics::LogUsage(kSurfaceLayersUsageId);
}

void SurfaceLayerModule::hide()
{
    if (isLoaded() && m_dialog)
        m_dialog->hide();
}

} // namespace kvon
