// Command registration of the main window: each registered action gets a
// command of the UI platform that follows it, and toolbar commands get
// buttons on the canvas toolbar.

#include "StudioCommandRegistry.h"

#include "StudioMainWindowPrivate.h"

#include <Framework/CommandGroup.h>

#include <Framework/FeatureOps/WriteableDocCheck.h>
#include <Framework/KvonView.h>
#include <Framework/Tools/NavToolBase.h>
#include <Framework/Tools/ToolManager.h>
#include <Oriv_Application/IFeatureOpCheck.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/ThreadCheck.h>
#include <Studio/StudioApp.h>
#include <Studio/StudioMainWindow.h>
#include <UIPlatform/API/Command.h>
#include <UIPlatform/API/toolbar/ToolbarContext.h>
#include <UIPlatform/API/toolbar/ToolbarFeature.h>
#include <UIPlatform/API/toolbar/ToolbarItem.h>

#include <QAction>
#include <QCoreApplication>
#include <QPointer>
#include <QStringList>

#include <algorithm>

namespace kvon {

namespace {

// Every Qt string handed to the UI platform goes through here, so names, titles and tooltips
// arrive as UTF-8 whatever the local 8-bit encoding is.
std::string commandsUtf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

// The text a toolbar button shows for the action.
QString commandsButtonText(const QAction* action)
{
    // The icon text wins because it can be shorter than the menu entry: the rainfall action has
    // the text "Rainfall..." and the icon text "Rainfall", and its button would show the latter.
    const QString iconText = action->iconText();
    return iconText.isEmpty() ? action->text() : iconText;
}

// The key under which a command's hook on its check's `passed` is kept.
const void* commandsCheckHookKey(const StudioCommandRegistry::CommandPtr& command)
{
    // Pointer identity makes the key, so `unbind` has to be given the same command that
    // `bindChanging` got. RemoveCommand and Clear therefore unbind before they let go of the
    // command.
    return static_cast<const void*>(command.get());
}

// The key under which an action's hook on its command's `toggled` is kept.
const void* commandsToggleHookKey(const QAction* action)
{
    return static_cast<const void*>(action);
}

} // namespace

StudioCommandRegistry::StudioCommandRegistry(StudioMainWindow& window)
    : m_window(window)
{
}

StudioCommandRegistry::~StudioCommandRegistry() = default;

// The action leads and the command follows: Qt signals carry checked, enabled and triggered over
// to the command, and one hook carries a toggle of the command back. Registering an action twice
// is harmless: the second call returns the first command and ignores its `check` and `callback`. A
// null action gives a null command.
StudioCommandRegistry::CommandPtr StudioCommandRegistry::AddCommand(QAction* action, IFeatureOpCheck* check,
                                              std::function<void()> callback)
{
    ORIV_ASSERT_MAIN_THREAD();
    if (!action)
        return {};
    const auto existing = m_commands.find(action);
    if (existing != m_commands.end())
        return existing->second.command;

    auto command = std::make_shared<uiplatform::service::Command>(commandsUtf8(action->objectName()));
    // References into a `std::map` stay valid while other entries are added, so `record` may be
    // used to the end of the method.
    CommandRecord& record = m_commands[action];
    record.command = command;
    // The slots must not keep the command alive once its entry is gone.
    const std::weak_ptr<uiplatform::service::Command> weak = command;

    command->setToggleOnTrigger(action->isCheckable());
    if (action->isCheckable()) {
        // The signals report later changes only, so the present state has to be copied by hand
        // first; the enabled state below needs the same.
        command->setToggled(action->isChecked());
        record.connections.push_back(QObject::connect(action, &QAction::toggled, &m_window, [weak](bool checked) {
            if (const CommandPtr strong = weak.lock())
                strong->setToggled(checked);
        }));
        // A command toggled by its owner (a dialog that closed itself) must
        // not leave the menu entry checked; the echo through `toggled` above
        // sets the value the command already holds and ends there.
        const QPointer<QAction> guarded(action);
        command->toggled()->bindChanged(commandsToggleHookKey(action),
                                        [guarded](const Platform::Properties::Property*, const Dom& value) {
                                            if (guarded)
                                                guarded->setChecked(value.asBool(false));
                                        });
    }

    command->setEnabled(action->isEnabled());
    // `changed` also fires for texts, icons and tooltips, in which case the same enabled value is
    // written again. The window is the context object, so Qt drops the connection when either the
    // action or the window is destroyed.
    record.connections.push_back(QObject::connect(action, &QAction::changed, &m_window, [weak, action] {
        if (const CommandPtr strong = weak.lock())
            strong->setEnabled(action->isEnabled());
    }));

    // Qt has flipped the checked state (and so the command's toggled state)
    // before `triggered`: this trigger must not flip it a second time.
    record.connections.push_back(QObject::connect(action, &QAction::triggered, &m_window, [weak] {
        const CommandPtr strong = weak.lock();
        if (!strong)
            return;
        // Example: an unchecked action is clicked. Qt checks it, `toggled` sets the command to
        // true, then `triggered` arrives here. With the flag left on, `trigger` would flip the
        // command back to false, and the hook above would uncheck the action. The old value is
        // restored so that a trigger that does not come from the action still toggles.
        const bool toggleOnTrigger = strong->getToggleOnTrigger();
        strong->setToggleOnTrigger(false);
        strong->trigger();
        strong->setToggleOnTrigger(toggleOnTrigger);
    }));

    if (check) {
        // Only the action is set; the `changed` connection made above passes the value on to the
        // command. That connection must therefore exist before this line, or the command would
        // keep its earlier state until the next change.
        action->setEnabled(check->isTrue());
        const QPointer<QAction> guarded(action);
        check->passed()->bindChanging(
            commandsCheckHookKey(command),
            [guarded](const Platform::Properties::Property*, const Dom& value, bool*) {
                if (guarded)
                    guarded->setEnabled(value.asBool(false));
            });
        // Kept so that RemoveCommand and Clear can unbind the hook. The check is a plain pointer,
        // so it has to live at least as long as this entry.
        record.check = check;
    }

    // An empty `std::function` throws when called, so it is never connected; such a command still
    // toggles and follows its action.
    if (callback)
        command->triggered.connect(std::move(callback));
    return command;
}

// Registers the command as AddCommand does, then reads the action's `cmd_*` properties to place
// one button for each group and sub-group pair. The properties are read once, here, so they must
// be set on the action before this call.
StudioCommandRegistry::CommandPtr StudioCommandRegistry::AddToolbarCommand(QAction* action, IFeatureOpCheck* check,
                                                     std::function<void()> callback)
{
    ORIV_ASSERT_MAIN_THREAD();
    const CommandPtr command = AddCommand(action, check, std::move(callback));
    if (!command)
        return command;
    CommandRecord& record = m_commands[action];

    // The three lists run in parallel: groups "A,B", sub-groups "C,D" and orders "10,20" give a
    // button in A/C with order 10 and one in B/D with order 20. Splitting an unset property yields
    // one empty entry, not an empty list, so `first()` below is valid. Blanks around a comma are
    // kept as part of the name.
    const QStringList groups = action->property("cmd_group").toString().split(QLatin1Char(','));
    const QStringList subGroups = action->property("cmd_subgroup").toString().split(QLatin1Char(','));
    const QStringList orders = action->property("cmd_order").toString().split(QLatin1Char(','));
    // The toolbar is given the bare icon name: "flash/icon_drainage" becomes "drainage".
    const QString icon = action->property("cmd_icon").toString().remove(QStringLiteral("flash/icon_"));
    const QString text = commandsButtonText(action);
    const QString toolTip = action->toolTip();

    if (Log::DoAdd(Log::Error)) {
        if (!subGroups.first().isEmpty() && groups.size() != subGroups.size())
            KVON_LOG(Log::Error, "invalid settings for action: " << action->objectName());
        if (orders.size() != groups.size())
            KVON_LOG(Log::Error, "invalid settings for action: " << action->objectName());
    }

    // The shorter list sets the number of pairs, so both can be indexed without a further test. A
    // pair with both names empty is skipped, which is how an action without placement properties
    // ends up with a command but no button.
    const int pairs = std::min(groups.size(), subGroups.size());
    for (int i = 0; i < pairs; ++i) {
        if (groups[i].isEmpty() && subGroups[i].isEmpty())
            continue;
        // A pair without an order entry (already logged) still gets its button.
        const int order = i < orders.size() ? orders[i].toInt(nullptr, 10) : 0;
        const ToolbarItemPtr button =
            AddCommandToToolbar(command, groups[i], subGroups[i], text, toolTip, icon, order);
        if (!button)
            continue;
        // A weak reference, so that this connection does not keep a button alive after it was
        // taken off the toolbar. Only the texts are refreshed; the enabled and toggled states
        // reach the button through the command it is bound to.
        const std::weak_ptr<uiplatform::toolbar::ToolbarItem> weakButton = button;
        record.toolbarConnections.push_back(
            QObject::connect(action, &QAction::changed, &m_window, [weakButton, action] {
                if (const ToolbarItemPtr strong = weakButton.lock()) {
                    strong->setText(commandsUtf8(commandsButtonText(action)));
                    strong->setToolTip(commandsUtf8(action->toolTip()));
                }
            }));
    }
    return command;
}

// Finds or makes the parent item, orders it as the main menu does and adds a button bound to the
// command. Gives null, with no button made, when there is no command or toolbar feature, when the
// window refuses the group, or when the parent cannot be had.
StudioCommandRegistry::ToolbarItemPtr StudioCommandRegistry::AddCommandToToolbar(const CommandPtr& command,
    const QString& group, const QString& subGroup, const QString& text, const QString& toolTip, const QString& icon,
    int order)
{
    ORIV_ASSERT_MAIN_THREAD();
    if (!command || !m_window.d->toolbarFeature || !m_window.CanPlaceUnderGroup(group))
        return {};
    uiplatform::toolbar::ToolbarContext& context = m_window.d->toolbarFeature->getContext();
    // A group without a sub-group is placed among the utility items; with one, the button goes
    // into a panel under a main item. RemoveCommandFromToolbar has to search both lists for that
    // reason.
    const ToolbarItemPtr parent =
        subGroup.isEmpty() ? context.getOrCreateUtilsItem(commandsUtf8(group))
                           : context.getOrCreateMainItem(commandsUtf8(group), commandsUtf8(subGroup), 2);
    if (!parent)
        return {};
    // A group or panel made here stands where the main menu orders it; until
    // the menu is finished its groups have no order, and building the
    // toolbar sets it then.
    if (const CommandGroup* configured = m_window.FindCommandGroup(group, subGroup, false))
        parent->setOrder(static_cast<int>(configured->order));
    // With a sub-group, `parent` is the panel and the group itself is one level up, so the group's
    // own order is looked up with an empty sub-group name and set there.
    if (!subGroup.isEmpty())
        if (const CommandGroup* configured = m_window.FindCommandGroup(group, QString(), false))
            if (auto* main = dynamic_cast<uiplatform::toolbar::ToolbarItem*>(parent->getParent()))
                main->setOrder(static_cast<int>(configured->order));

    // The command's name becomes the button's id. FindToolbarItems relies on this to find every
    // button of a command later.
    ToolbarItemPtr button =
        parent->createSubItem(command->getName(), commandsUtf8(text), commandsUtf8(icon), order);
    if (button) {
        button->setToolTip(commandsUtf8(toolTip));
        button->bind(*command);
        // A command with several buttons passes here once for each; the feature is given it only
        // the first time.
        if (!m_window.d->toolbarFeature->getCommand(command->getName()))
            m_window.d->toolbarFeature->addCommand(command);
    }
    return button;
}

StudioCommandRegistry::CommandPtr StudioCommandRegistry::GetCommand(QAction* action) const
{
    ORIV_ASSERT_MAIN_THREAD();
    const auto found = m_commands.find(action);
    return found == m_commands.end() ? CommandPtr() : found->second.command;
}

// Compares the actions' current object names, while a command keeps the name its action had at
// registration. The map is ordered by pointer, so with duplicate names the match is whichever
// action comes first by address. Actions must still exist while they are registered, since each
// key is dereferenced.
StudioCommandRegistry::CommandPtr StudioCommandRegistry::GetCommand(const char* name) const
{
    ORIV_ASSERT_MAIN_THREAD();
    if (!name)
        return {};
    const QString wanted = QString::fromUtf8(name);
    for (const auto& entry : m_commands)
        if (entry.first && entry.first->objectName() == wanted)
            return entry.second.command;
    return {};
}

// Cuts the signals first, then the hooks, then drops the entry. To take the buttons off as well,
// call RemoveCommandFromToolbar before this: it finds the command through the entry erased here.
bool StudioCommandRegistry::RemoveCommand(QAction* action)
{
    ORIV_ASSERT_MAIN_THREAD();
    const auto found = m_commands.find(action);
    if (found == m_commands.end())
        return false;

    CommandRecord& record = found->second;
    for (const QMetaObject::Connection& connection : record.connections)
        QObject::disconnect(connection);
    // The check lives on after the command, so its hook has to be ended explicitly. Both unbinds
    // need `record.command`, hence they come before it is moved out.
    if (record.check && record.command)
        record.check->passed()->unbind(commandsCheckHookKey(record.command));
    if (record.command)
        record.command->toggled()->unbind(commandsToggleHookKey(action));
    const CommandPtr command = std::move(record.command);
    m_commands.erase(found);
    // A button's click may have led here from inside the command's trigger
    // (a callback that removes its own command); a signal must not be
    // destroyed inside its own call, so the last reference goes later.
    if (QCoreApplication* application = QCoreApplication::instance())
        QMetaObject::invokeMethod(application, [command] {}, Qt::QueuedConnection);
    return true;
}

// Removes the buttons and ends the connections that kept their texts current. The command stays
// registered and goes on following its action.
void StudioCommandRegistry::RemoveCommandFromToolbar(QAction* action)
{
    ORIV_ASSERT_MAIN_THREAD();
    const CommandPtr command = GetCommand(action);
    if (!command)
        return;
    RemoveCommandFromToolbar(command);
    const auto found = m_commands.find(action);
    if (found == m_commands.end())
        return;
    for (const QMetaObject::Connection& connection : found->second.toolbarConnections)
        QObject::disconnect(connection);
    found->second.toolbarConnections.clear();
}

void StudioCommandRegistry::RemoveCommandFromToolbar(const CommandPtr& command)
{
    ORIV_ASSERT_MAIN_THREAD();
    if (!command || !m_window.d->toolbarFeature)
        return;
    const std::string name = command->getName();
    const uiplatform::toolbar::ToolbarContext& context = m_window.d->toolbarFeature->getContext();
    // The matches are collected before any is removed, because `remove` changes the item lists
    // that the search walks through.
    std::vector<ToolbarItemPtr> buttons;
    for (const ToolbarItemPtr& item : context.getMainItems())
        FindToolbarItems(name, item, buttons);
    for (const ToolbarItemPtr& item : context.getUtilsItems())
        FindToolbarItems(name, item, buttons);
    for (const ToolbarItemPtr& button : buttons) {
        button->unbind(*command);
        button->remove();
    }
    m_window.d->toolbarFeature->removeCommand(name);
}

void StudioCommandRegistry::Clear()
{
    ORIV_ASSERT_MAIN_THREAD();
    for (auto& entry : m_commands) {
        CommandRecord& record = entry.second;
        for (const QMetaObject::Connection& connection : record.connections)
            QObject::disconnect(connection);
        for (const QMetaObject::Connection& connection : record.toolbarConnections)
            QObject::disconnect(connection);
        if (record.check && record.command)
            record.check->passed()->unbind(commandsCheckHookKey(record.command));
        if (record.command)
            record.command->toggled()->unbind(commandsToggleHookKey(entry.first));
        record.command.reset();
    }
    m_commands.clear();
}

// Searches depth first below `root`. The root itself is not compared, and a matching item is not
// searched further, so a match nested inside another match is not reported.
void StudioCommandRegistry::FindToolbarItems(const std::string& id, const ToolbarItemPtr& root,
                                        std::vector<ToolbarItemPtr>& found)
{
    if (!root)
        return;
    for (const ToolbarItemPtr& item : root->getSubItems()) {
        if (item->getId() == id)
            found.push_back(item);
        else
            FindToolbarItems(id, item, found);
    }
}

// Closing a model leaves it open behind the home screen, so an active document alone does not
// count: with the home screen showing, this is false.
bool StudioCommandRegistry::DocumentOpen()
{
    ORIV_ASSERT_MAIN_THREAD();
    StudioApp* app = StudioApp::Instance();
    if (!app || !app->ActiveDocument())
        return false;
    const StudioMainWindow* window = app->MainWindow();
    return window && !window->HomeScreenActive();
}

void StudioCommandRegistry::NeedsDocument(QAction* action)
{
    ORIV_ASSERT_MAIN_THREAD();
    if (action)
        action->setEnabled(DocumentOpen());
}

void StudioCommandRegistry::NeedsEditableDocument(QAction* action)
{
    ORIV_ASSERT_MAIN_THREAD();
    if (action)
        action->setEnabled(DocumentOpen() && WriteableDocCheck::IsTrue());
}

// Enabling depends on the document alone; the checked state tells whether the current tool
// navigates. Any missing link from application to tool gives unchecked.
void StudioCommandRegistry::NeedsNavigation(QAction* action)
{
    ORIV_ASSERT_MAIN_THREAD();
    if (!action)
        return;
    action->setEnabled(DocumentOpen());
    StudioApp* app = StudioApp::Instance();
    KvonView* view = app ? app->ActiveDocumentView() : nullptr;
    ToolManager* tools = view ? view->GetToolManager() : nullptr;
    action->setChecked(tools && dynamic_cast<NavToolBase*>(tools->CurrentTool()));
}

} // namespace kvon
