// The parts of the main window that the roads plug-in adds when it loads,
// the window's show handler and the refresh after proposals changed.

#include "StudioMainWindow.h"

#include <Framework/ActionManager.h>
#include <Framework/FeatureOps/DocumentOpenCheck.h>
#include <Framework/KvonApplication.h>
#include <Studio/MainWindow/StudioMainWindowPrivate.h>
#include <Studio/StudioView.h>
#include <UIPlatform/API/Command.h>
#include <UIPlatform/API/toolbar/ToolbarItem.h>

#include <QAction>
#include <QKeySequence>
#include <QPointer>
#include <QShowEvent>

#include <memory>

void StudioMainWindow::initRoadsAndHighwaysControls()
{
    if (d->profileViewAction)
        return;
    d->profileViewAction = new QAction(tr("Profile View"), this);
    d->profileViewAction->setObjectName(QStringLiteral("ID_Window_ProfileView"));
    d->profileViewAction->setShortcut(QKeySequence(QStringLiteral("PV"), QKeySequence::NativeText));
    d->profileViewAction->setCheckable(true);
    // A window action: its shortcut works wherever the focus is in the window.
    addAction(d->profileViewAction);

    const std::shared_ptr<kvon::uiplatform::service::Command> command =
        AddCommand(d->profileViewAction, d->checks.document.get(), {});
    if (!command)
        return;

    // The command table keeps the command; a weak reference here keeps the
    // handler from holding its own signal's owner alive.
    const QPointer<StudioMainWindow> self(this);
    const std::weak_ptr<kvon::uiplatform::service::Command> weak = command;
    d->actionConnections.push_back(command->triggered.connect([self, weak] {
        const std::shared_ptr<kvon::uiplatform::service::Command> strong = weak.lock();
        if (!self || !strong)
            return;
        self->ShowRoadProfileDock(strong->isToggled());
    }));

    const QString label = tr("Profile View");
    const QString toolTip = tr("View and adjust the vertical profile of the selected road");
    const QString reviewAndModify = QStringLiteral("Review & Modify");
    AddCommandToToolbar(command, QStringLiteral("Roads"), reviewAndModify, label, toolTip,
                        QStringLiteral("profile_view"), 100);
    AddCommandToToolbar(command, QStringLiteral("Drainage"), reviewAndModify, label, toolTip,
                        QStringLiteral("profile_view"), 300);
    AddCommandToToolbar(command, QStringLiteral("Structures"), reviewAndModify, label, toolTip,
                        QStringLiteral("profile_view"), 100);
}

void StudioMainWindow::showEvent(QShowEvent* event)
{
    kvon::KvonMainWindow::showEvent(event);
    setWindowTitle(GenerateWindowTitle());
    if (kvon::KvonApplication* app = kvon::KvonApplication::Instance())
        app->GetActionManager().UpdateAllActions();
}

void StudioMainWindow::updateProposals()
{
    if (auto* view = qobject_cast<StudioView*>(ActiveDocumentView()))
        view->UpdateProposalsList();
    UpdateUndoActions();
}
