// The window's commands: registration (StudioCommandRegistry), the canvas
// toolbar (StudioCanvasToolbar), the command table (StudioCommandTable) and
// the recent models (StudioRecentModelsMenu) live in helpers under
// MainWindow/; the operations here forward to them.

#include "StudioMainWindow.h"

#include <Framework/ActionManager.h>
#include <Framework/KvonApplication.h>
#include <Studio/MainWindow/StudioMainWindowPrivate.h>

using StudioCommandPtr = std::shared_ptr<kvon::uiplatform::service::Command>;
using StudioToolbarItemPtr = std::shared_ptr<kvon::uiplatform::toolbar::ToolbarItem>;

StudioCommandPtr StudioMainWindow::AddCommand(QAction* action, kvon::IFeatureOpCheck* check,
                                              std::function<void()> callback)
{
    return d->commands.AddCommand(action, check, std::move(callback));
}

StudioCommandPtr StudioMainWindow::AddToolbarCommand(QAction* action, kvon::IFeatureOpCheck* check,
                                                     std::function<void()> callback)
{
    return d->commands.AddToolbarCommand(action, check, std::move(callback));
}

StudioToolbarItemPtr StudioMainWindow::AddCommandToToolbar(const StudioCommandPtr& command, const QString& group,
                                                           const QString& subGroup, const QString& text,
                                                           const QString& toolTip, const QString& icon, int order)
{
    return d->commands.AddCommandToToolbar(command, group, subGroup, text, toolTip, icon, order);
}

bool StudioMainWindow::AddCommand(const QString& group, const QString& subGroup, double order, QAction* action,
                                  CommandCallback execute, CommandCallback update,
                                  kvon::CommandAppearanceFlags appearance, bool registerAction)
{
    kvon::KvonApplication* app = kvon::KvonApplication::Instance();
    if (!app || !app->GetActionManager().IsRegistered(action)) {
        if (!kvon::KvonMainWindow::AddCommand(action, std::move(execute), std::move(update), appearance,
                                              registerAction))
            return false;
    }
    if (appearance == kvon::CommandAppearanceFlags(1))
        AddCommandMenuEntry(action, group, subGroup, order);
    return true;
}

StudioCommandPtr StudioMainWindow::GetCommand(QAction* action) const
{
    return d->commands.GetCommand(action);
}

StudioCommandPtr StudioMainWindow::GetCommand(const char* name) const
{
    return d->commands.GetCommand(name);
}

bool StudioMainWindow::RemoveCommand(QAction* action)
{
    return d->commands.RemoveCommand(action) || kvon::KvonMainWindow::RemoveCommand(action);
}

void StudioMainWindow::RemoveCommandFromToolbar(QAction* action)
{
    d->commands.RemoveCommandFromToolbar(action);
}

void StudioMainWindow::RemoveCommandFromToolbar(const StudioCommandPtr& command)
{
    d->commands.RemoveCommandFromToolbar(command);
}

void StudioMainWindow::RemoveToolbarCommand(QAction* action)
{
    RemoveCommandFromToolbar(action);
    RemoveCommand(action);
}

void StudioMainWindow::findToolbarItems(const std::string& id, StudioToolbarItemPtr root,
                                        std::vector<StudioToolbarItemPtr>& found)
{
    kvon::StudioCommandRegistry::FindToolbarItems(id, root, found);
}

bool StudioMainWindow::DocumentOpen()
{
    return kvon::StudioCommandRegistry::DocumentOpen();
}

void StudioMainWindow::NeedsDocument(QAction* action)
{
    kvon::StudioCommandRegistry::NeedsDocument(action);
}

void StudioMainWindow::NeedsEditableDocument(QAction* action)
{
    kvon::StudioCommandRegistry::NeedsEditableDocument(action);
}

void StudioMainWindow::NeedsNavigation(QAction* action)
{
    kvon::StudioCommandRegistry::NeedsNavigation(action);
}

void StudioMainWindow::SetupToolbar()
{
    d->toolbar.Setup();
}

void StudioMainWindow::SetupActions()
{
    d->commandTable.Setup();
}

void StudioMainWindow::UpdateUndoActions()
{
    d->commandTable.UpdateUndoActions();
}

void StudioMainWindow::UpdateCityMRUListMenuItems()
{
    d->recentModels.Update();
}

void StudioMainWindow::CleanupModel()
{
    // The point clouds of this build keep no temporary data to clean up.
}
