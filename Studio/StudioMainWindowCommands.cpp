// Command registration of the main window: each registered action gets a
// command of the UI platform that follows it, and toolbar commands get
// buttons on the canvas toolbar.

#include "StudioMainWindow.h"

#include <Framework/ActionManager.h>
#include <Framework/FeatureOps/WriteableDocCheck.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonView.h>
#include <Framework/Tools/NavToolBase.h>
#include <Framework/Tools/ToolManager.h>
#include <Oriv_Application/IFeatureOpCheck.h>
#include <UIPlatform/API/toolbar/ToolbarContext.h>
#include <UIPlatform/API/toolbar/ToolbarFeature.h>
#include <UIPlatform/API/toolbar/ToolbarItem.h>
#include <Oriv_Platform/Log.h>
#include <Studio/StudioApp.h>
#include <Studio/StudioDoc.h>
#include <Studio/StudioView.h>
#include <UIPlatform/API/Command.h>

#include <QAction>
#include <QCoreApplication>
#include <QPointer>
#include <QStringList>

#include <algorithm>

namespace {

using StudioCommandPtr = std::shared_ptr<kvon::uiplatform::service::Command>;
using StudioToolbarItemPtr = std::shared_ptr<kvon::uiplatform::toolbar::ToolbarItem>;

std::string commandsUtf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

// The text a toolbar button shows for the action.
QString commandsButtonText(const QAction* action)
{
    const QString iconText = action->iconText();
    return iconText.isEmpty() ? action->text() : iconText;
}

// The key under which a command's hook on its check's `passed` is kept.
const void* commandsCheckHookKey(const StudioCommandPtr& command)
{
    return static_cast<const void*>(command.get());
}

// The key under which an action's hook on its command's `toggled` is kept.
const void* commandsToggleHookKey(const QAction* action)
{
    return static_cast<const void*>(action);
}

} // namespace

StudioCommandPtr StudioMainWindow::AddCommand(QAction* action, kvon::IFeatureOpCheck* check,
                                              std::function<void()> callback)
{
    if (!action)
        return {};
    const auto existing = m_commands.find(action);
    if (existing != m_commands.end())
        return existing->second.command;

    auto command = std::make_shared<kvon::uiplatform::service::Command>(commandsUtf8(action->objectName()));
    CommandRecord& record = m_commands[action];
    record.command = command;
    // The slots must not keep the command alive once its entry is gone.
    const std::weak_ptr<kvon::uiplatform::service::Command> weak = command;

    command->setToggleOnTrigger(action->isCheckable());
    if (action->isCheckable()) {
        command->setToggled(action->isChecked());
        record.connections.push_back(connect(action, &QAction::toggled, this, [weak](bool checked) {
            if (const StudioCommandPtr strong = weak.lock())
                strong->setToggled(checked);
        }));
        // A command toggled by its owner (a dialog that closed itself) must
        // not leave the menu entry checked; the echo through `toggled` above
        // sets the value the command already holds and ends there.
        const QPointer<QAction> guarded(action);
        command->toggled()->bindChanged(commandsToggleHookKey(action),
                                        [guarded](const kvon::Platform::Properties::Property*, const kvon::Dom& value) {
                                            if (guarded)
                                                guarded->setChecked(value.asBool(false));
                                        });
    }

    command->setEnabled(action->isEnabled());
    record.connections.push_back(connect(action, &QAction::changed, this, [weak, action] {
        if (const StudioCommandPtr strong = weak.lock())
            strong->setEnabled(action->isEnabled());
    }));

    // Qt has flipped the checked state (and so the command's toggled state)
    // before `triggered`: this trigger must not flip it a second time.
    record.connections.push_back(connect(action, &QAction::triggered, this, [weak] {
        const StudioCommandPtr strong = weak.lock();
        if (!strong)
            return;
        const bool toggleOnTrigger = strong->getToggleOnTrigger();
        strong->setToggleOnTrigger(false);
        strong->trigger();
        strong->setToggleOnTrigger(toggleOnTrigger);
    }));

    if (check) {
        action->setEnabled(check->isTrue());
        const QPointer<QAction> guarded(action);
        check->passed()->bindChanging(
            commandsCheckHookKey(command),
            [guarded](const kvon::Platform::Properties::Property*, const kvon::Dom& value, bool*) {
                if (guarded)
                    guarded->setEnabled(value.asBool(false));
            });
        record.check = check;
    }

    if (callback)
        command->triggered.connect(std::move(callback));
    return command;
}

StudioCommandPtr StudioMainWindow::AddToolbarCommand(QAction* action, kvon::IFeatureOpCheck* check,
                                                     std::function<void()> callback)
{
    const StudioCommandPtr command = AddCommand(action, check, std::move(callback));
    if (!command)
        return command;
    CommandRecord& record = m_commands[action];

    const QStringList groups = action->property("cmd_group").toString().split(QLatin1Char(','));
    const QStringList subGroups = action->property("cmd_subgroup").toString().split(QLatin1Char(','));
    const QStringList orders = action->property("cmd_order").toString().split(QLatin1Char(','));
    const QString icon = action->property("cmd_icon").toString().remove(QStringLiteral("flash/icon_"));
    const QString text = commandsButtonText(action);
    const QString toolTip = action->toolTip();

    if (kvon::Log::DoAdd(kvon::Log::Error)) {
        if (!subGroups.first().isEmpty() && groups.size() != subGroups.size())
            KVON_LOG(kvon::Log::Error, "invalid settings for action: " << action->objectName());
        if (orders.size() != groups.size())
            KVON_LOG(kvon::Log::Error, "invalid settings for action: " << action->objectName());
    }

    const int pairs = std::min(groups.size(), subGroups.size());
    for (int i = 0; i < pairs; ++i) {
        if (groups[i].isEmpty() && subGroups[i].isEmpty())
            continue;
        // A pair without an order entry (already logged) still gets its button.
        const int order = i < orders.size() ? orders[i].toInt(nullptr, 10) : 0;
        const StudioToolbarItemPtr button =
            AddCommandToToolbar(command, groups[i], subGroups[i], text, toolTip, icon, order);
        if (!button)
            continue;
        const std::weak_ptr<kvon::uiplatform::toolbar::ToolbarItem> weakButton = button;
        record.toolbarConnections.push_back(connect(action, &QAction::changed, this, [weakButton, action] {
            if (const StudioToolbarItemPtr strong = weakButton.lock()) {
                strong->setText(commandsUtf8(commandsButtonText(action)));
                strong->setToolTip(commandsUtf8(action->toolTip()));
            }
        }));
    }
    return command;
}

StudioToolbarItemPtr StudioMainWindow::AddCommandToToolbar(const StudioCommandPtr& command, const QString& group,
                                                           const QString& subGroup, const QString& text,
                                                           const QString& toolTip, const QString& icon, int order)
{
    if (!command || !m_toolbarFeature)
        return {};
    kvon::uiplatform::toolbar::ToolbarContext& context = m_toolbarFeature->getContext();
    const StudioToolbarItemPtr parent =
        subGroup.isEmpty() ? context.getOrCreateUtilsItem(commandsUtf8(group))
                           : context.getOrCreateMainItem(commandsUtf8(group), commandsUtf8(subGroup), 2);
    if (!parent)
        return {};

    StudioToolbarItemPtr button =
        parent->createSubItem(command->getName(), commandsUtf8(text), commandsUtf8(icon), order);
    if (button) {
        button->setToolTip(commandsUtf8(toolTip));
        button->bind(*command);
        if (!m_toolbarFeature->getCommand(command->getName()))
            m_toolbarFeature->addCommand(command);
    }
    return button;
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
    const auto found = m_commands.find(action);
    return found == m_commands.end() ? StudioCommandPtr() : found->second.command;
}

StudioCommandPtr StudioMainWindow::GetCommand(const char* name) const
{
    if (!name)
        return {};
    const QString wanted = QString::fromUtf8(name);
    for (const auto& entry : m_commands)
        if (entry.first && entry.first->objectName() == wanted)
            return entry.second.command;
    return {};
}

bool StudioMainWindow::RemoveCommand(QAction* action)
{
    const auto found = m_commands.find(action);
    if (found == m_commands.end())
        return kvon::KvonMainWindow::RemoveCommand(action);

    CommandRecord& record = found->second;
    for (const QMetaObject::Connection& connection : record.connections)
        disconnect(connection);
    if (record.check && record.command)
        record.check->passed()->unbind(commandsCheckHookKey(record.command));
    if (record.command)
        record.command->toggled()->unbind(commandsToggleHookKey(action));
    const StudioCommandPtr command = std::move(record.command);
    m_commands.erase(found);
    // A button's click may have led here from inside the command's trigger
    // (a callback that removes its own command); a signal must not be
    // destroyed inside its own call, so the last reference goes later.
    if (QCoreApplication* application = QCoreApplication::instance())
        QMetaObject::invokeMethod(application, [command] {}, Qt::QueuedConnection);
    return true;
}

void StudioMainWindow::RemoveCommandFromToolbar(QAction* action)
{
    const StudioCommandPtr command = GetCommand(action);
    if (!command)
        return;
    RemoveCommandFromToolbar(command);
    const auto found = m_commands.find(action);
    if (found == m_commands.end())
        return;
    for (const QMetaObject::Connection& connection : found->second.toolbarConnections)
        disconnect(connection);
    found->second.toolbarConnections.clear();
}

void StudioMainWindow::RemoveCommandFromToolbar(const StudioCommandPtr& command)
{
    if (!command || !m_toolbarFeature)
        return;
    const std::string name = command->getName();
    const kvon::uiplatform::toolbar::ToolbarContext& context = m_toolbarFeature->getContext();
    std::vector<StudioToolbarItemPtr> buttons;
    for (const StudioToolbarItemPtr& item : context.getMainItems())
        findToolbarItems(name, item, buttons);
    for (const StudioToolbarItemPtr& item : context.getUtilsItems())
        findToolbarItems(name, item, buttons);
    for (const StudioToolbarItemPtr& button : buttons) {
        button->unbind(*command);
        button->remove();
    }
    m_toolbarFeature->removeCommand(name);
}

void StudioMainWindow::RemoveToolbarCommand(QAction* action)
{
    RemoveCommandFromToolbar(action);
    RemoveCommand(action);
}

void StudioMainWindow::ClearCommandRegistry()
{
    for (auto& entry : m_commands) {
        CommandRecord& record = entry.second;
        for (const QMetaObject::Connection& connection : record.connections)
            disconnect(connection);
        for (const QMetaObject::Connection& connection : record.toolbarConnections)
            disconnect(connection);
        if (record.check && record.command)
            record.check->passed()->unbind(commandsCheckHookKey(record.command));
        if (record.command)
            record.command->toggled()->unbind(commandsToggleHookKey(entry.first));
        record.command.reset();
    }
    m_commands.clear();
}

void StudioMainWindow::findToolbarItems(const std::string& id, StudioToolbarItemPtr root,
                                        std::vector<StudioToolbarItemPtr>& found)
{
    if (!root)
        return;
    for (const StudioToolbarItemPtr& item : root->getSubItems()) {
        if (item->getId() == id)
            found.push_back(item);
        else
            findToolbarItems(id, item, found);
    }
}

bool StudioMainWindow::DocumentOpen()
{
    StudioApp* app = StudioApp::Instance();
    if (!app || !app->ActiveDocument())
        return false;
    const StudioMainWindow* window = app->MainWindow();
    return window && !window->HomeScreenActive();
}

void StudioMainWindow::NeedsDocument(QAction* action)
{
    if (action)
        action->setEnabled(DocumentOpen());
}

void StudioMainWindow::NeedsEditableDocument(QAction* action)
{
    if (action)
        action->setEnabled(DocumentOpen() && kvon::WriteableDocCheck::IsTrue());
}

void StudioMainWindow::NeedsNavigation(QAction* action)
{
    if (!action)
        return;
    action->setEnabled(DocumentOpen());
    StudioApp* app = StudioApp::Instance();
    kvon::KvonView* view = app ? app->ActiveDocumentView() : nullptr;
    kvon::ToolManager* tools = view ? view->GetToolManager() : nullptr;
    action->setChecked(tools && dynamic_cast<kvon::NavToolBase*>(tools->CurrentTool()));
}
