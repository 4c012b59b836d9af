#pragma once

// The main window's commands of the UI platform: each registered action gets
// a command that follows its enabled and checked states and is triggered with
// it, optionally enabled by a check, and toolbar commands get buttons on the
// canvas toolbar that follow the action's texts. Also the update checks of
// the action manager that enable commands by the document's state.
//
// Main thread only: every entry point checks it.

#include <QMetaObject>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QAction;
class StudioMainWindow;

namespace kvon {

class IFeatureOpCheck;
namespace uiplatform::service {
class Command;
} // namespace uiplatform::service
namespace uiplatform::toolbar {
class ToolbarItem;
} // namespace uiplatform::toolbar

class StudioCommandRegistry {
public:
    using CommandPtr = std::shared_ptr<uiplatform::service::Command>;
    using ToolbarItemPtr = std::shared_ptr<uiplatform::toolbar::ToolbarItem>;

    // One command: the platform command kept in step with its action, the
    // Qt connections made for it and for its toolbar buttons, and the check
    // its enablement follows (not owned, may be null).
    struct CommandRecord {
        CommandPtr command;
        std::vector<QMetaObject::Connection> connections;
        std::vector<QMetaObject::Connection> toolbarConnections;
        IFeatureOpCheck* check = nullptr;
    };

    // The window is the context of the Qt connections and its toolbar
    // feature takes the buttons.
    explicit StudioCommandRegistry(StudioMainWindow& window);
    ~StudioCommandRegistry();

    // The operations of the same names of StudioMainWindow.
    CommandPtr AddCommand(QAction* action, IFeatureOpCheck* check, std::function<void()> callback);
    CommandPtr AddToolbarCommand(QAction* action, IFeatureOpCheck* check, std::function<void()> callback);
    ToolbarItemPtr AddCommandToToolbar(const CommandPtr& command, const QString& group, const QString& subGroup,
                                       const QString& text, const QString& toolTip, const QString& icon, int order);
    CommandPtr GetCommand(QAction* action) const;
    CommandPtr GetCommand(const char* name) const;
    // False when the action has no command here (the window defers to its base).
    bool RemoveCommand(QAction* action);
    void RemoveCommandFromToolbar(QAction* action);
    void RemoveCommandFromToolbar(const CommandPtr& command);
    // Ends every command's connections and check bindings and forgets them.
    void Clear();

    static void FindToolbarItems(const std::string& id, const ToolbarItemPtr& root, std::vector<ToolbarItemPtr>& found);

    // The update checks of the action manager (StudioMainWindow::NeedsDocument ...).
    static bool DocumentOpen();
    static void NeedsDocument(QAction* action);
    static void NeedsEditableDocument(QAction* action);
    static void NeedsNavigation(QAction* action);

private:
    StudioMainWindow& m_window;
    std::map<QAction*, CommandRecord> m_commands;
};

} // namespace kvon
