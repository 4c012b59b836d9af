// The log view and script console docks of the main window and the commands
// that open them. Both can be opened over the home screen, so each has one
// dock for the home screen and one for the model page.

#include "StudioMainWindow.h"

#include "ui_StudioMainWindow.h"

#include <Framework/KvonApplication.h>
#include <Oriv_CoreAPI/Analytics.h>
#include <Studio/LogModel.h>
#include <Studio/LogView.h>
#include <Studio/ScriptingWidget.h>
#include <Studio/StudioDockWidget.h>
#include <UIPlatform/API/Command.h>

#include <QAction>
#include <QCoreApplication>
#include <QPointer>
#include <QThread>

namespace {

constexpr int kDocksLogViewUsageId = 18;
constexpr int kDocksScriptingUsageId = 20;
// Docks that may be opened over the home screen.
constexpr int kDocksHomeScreenType = 3;

} // namespace

void StudioMainWindow::InitLogAndScriptingDocks()
{
    GetLogModel();
    AddDockCommand(ui->action_Window_Log, &StudioMainWindow::ShowLogViewDock);
    AddDockCommand(ui->action_Window_Scripting, &StudioMainWindow::ShowScriptingDock);
}

kvon::LogModel* StudioMainWindow::GetLogModel()
{
    if (m_logModel)
        return m_logModel;
    kvon::KvonApplication* app = kvon::KvonApplication::Instance();
    const QPointer<StudioMainWindow> self(this);
    // Severe records may be logged on any thread; the dock opens on the
    // main thread.
    m_logModel = new kvon::LogModel(app ? app->GetResourceDataPath() : QString(), [self] {
        QCoreApplication* application = QCoreApplication::instance();
        if (!application)
            return;
        if (QThread::currentThread() == application->thread()) {
            if (self)
                self->ShowLogViewDock(true);
            return;
        }
        QMetaObject::invokeMethod(
            application,
            [self] {
                if (self)
                    self->ShowLogViewDock(true);
            },
            Qt::QueuedConnection);
    });
    m_logModel->setParent(this);
    return m_logModel;
}

void StudioMainWindow::AddDockCommand(QAction* action, void (StudioMainWindow::*show)(bool))
{
    // Once: a second registration would add a second toolbar button.
    if (GetCommand(action))
        return;
    const std::shared_ptr<kvon::uiplatform::service::Command> command = AddToolbarCommand(action, nullptr, {});
    if (!command)
        return;
    const QPointer<StudioMainWindow> self(this);
    const std::weak_ptr<kvon::uiplatform::service::Command> weak = command;
    m_actionConnections.push_back(command->triggered.connect([self, weak, show] {
        const std::shared_ptr<kvon::uiplatform::service::Command> strong = weak.lock();
        if (self && strong)
            ((*self).*show)(strong->isToggled());
    }));
}

void StudioMainWindow::ConnectDockWidgetCommand(kvon::StudioDockWidget* dock, QAction* action)
{
    const std::shared_ptr<kvon::uiplatform::service::Command> command = GetCommand(action);
    if (!dock || !command)
        return;
    connect(dock, &QDockWidget::visibilityChanged, this, [command](bool visible) { command->setToggled(visible); });
}

void StudioMainWindow::ShowHomeOrModelDock(bool show, kvon::StudioDockWidget* (&docks)[2], const char* objectName,
                                           const char* title, Qt::DockWidgetAreas areas, QAction* action,
                                           int usageId, const std::function<QWidget*(QWidget*)>& content)
{
    kvon::StudioDockWidget*& dock = docks[HomeScreenActive() ? 1 : 0];
    if (show && !dock) {
        dock = new kvon::StudioDockWidget(tr(title), QString::fromLatin1(objectName), areas, Qt::BottomDockWidgetArea,
                                          true, this, m_settings, kDocksHomeScreenType);
        ConnectDockWidgetCommand(dock, action);
        dock->showDock(false);
        dock->setWidgetInScrollArea(content(dock));
    }
    if (dock)
        dock->showDock(show);
    if (show)
        kvon::Analytics::LogUsage(usageId);
}

void StudioMainWindow::ShowLogViewDock(bool bShow)
{
    kvon::LogModel* model = GetLogModel();
    ShowHomeOrModelDock(bShow, m_logViewDocks, "LogViewDock", QT_TR_NOOP("Log View"),
                        Qt::RightDockWidgetArea | Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea,
                        ui->action_Window_Log, kDocksLogViewUsageId,
                        [model](QWidget* parent) -> QWidget* { return new kvon::LogView(model, parent); });
}

void StudioMainWindow::ShowScriptingDock(bool bShow)
{
    ShowHomeOrModelDock(bShow, m_scriptingDocks, "ScriptingDock", QT_TR_NOOP("Scripting"), Qt::AllDockWidgetAreas,
                        ui->action_Window_Scripting, kDocksScriptingUsageId,
                        [](QWidget* parent) -> QWidget* { return new kvon::ScriptingWidget(parent); });
}
