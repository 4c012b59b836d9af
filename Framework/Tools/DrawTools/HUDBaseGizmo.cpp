/*
 * Mirrors the main window's commands into a movie and wraps the movie's widget functions.
 * initialize sends the commands that exist by then, and the CommandAdded connection brings in
 * later ones; AddCommand hooks the Qt action's signals and sends its first state. After that a
 * change resends the whole command, while a toggle sends the checked state alone. Arguments are
 * positional, so the order of the append calls is the contract with the movie.
 */
#include "HUDBaseGizmo.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonCommandDef.h>
#include <Framework/KvonMainWindow.h>

#include <QAction>
#include <QVariant>

namespace kvon {

namespace {

Dom hudText(const QString& text)
{
    return Dom(text.toUtf8().toStdString());
}

} // namespace

HUDBaseGizmo::HUDBaseGizmo(KvonMainWindow* mainWindow, ICanvas* canvas, const std::wstring& movie)
    : FlashGizmo(canvas, movie, nullptr)
    , m_mainWindow(mainWindow)
{
    if (m_mainWindow)
        m_connections.push_back(
            connect(m_mainWindow, &KvonMainWindow::CommandAdded, this, &HUDBaseGizmo::onActionAdded));
}

HUDBaseGizmo::~HUDBaseGizmo()
{
    // QObject would drop these only in its own destructor, which runs after the FlashGizmo part is
    // gone; a signal arriving in between would call into a partly destroyed object.
    for (const QMetaObject::Connection& connection : m_connections)
        disconnect(connection);
}

void HUDBaseGizmo::initialize()
{
    if (m_mainWindow) {
        for (const auto& entry : m_mainWindow->CommandMap()) {
            if (entry.second)
                AddCommand(*entry.second);
        }
    }
    // Sent after the loop so that the movie has the commands before it is told they are
    // registered; it goes out even without a main window.
    CallActionScript("CommandsRegistered", Dom());
}

void HUDBaseGizmo::AddCommand(const KvonCommandDef& command)
{
    QAction* action = command.action;
    if (!action)
        return;
    // The lambdas can hold the raw action pointer because the action is also the sender: once it
    // is destroyed, its connections are gone.
    if (action->isCheckable())
        m_connections.push_back(connect(action, &QAction::toggled, this, [this, action] { onActionToggled(action); }));
    m_connections.push_back(connect(action, &QAction::changed, this, [this, action] { onActionChanged(action); }));
    AddOrUpdateCommand(action, static_cast<int>(command.appearance), true);
}

void HUDBaseGizmo::AddOrUpdateCommand(QAction* action, int appearanceFlags, bool useDefaultIcon)
{
    if (!action)
        return;
    // Qt's iconText falls back to the text without its mnemonic and trailing dots, so "&Open..."
    // is labelled "Open".
    const QString label = action->iconText().isEmpty() ? action->text() : action->iconText();
    QString icon = action->property("cmd_icon").toString();
    // An action named save with no cmd_icon property gets the icon action/save.
    if (icon.isEmpty() && useDefaultIcon)
        icon = QStringLiteral("action/") + action->objectName();
    // The object name serves as the command's id, and onActionToggled sends the same name, so
    // renaming an action after it was added would break the link to its button.
    Marshal_AddCommand(action->objectName(), label, action->toolTip(), icon, action->isCheckable(),
                       action->isChecked(), action->isEnabled(), appearanceFlags);
}

void HUDBaseGizmo::Marshal_AddCommand(const QString& id, const QString& label, const QString& tooltip,
                                      const QString& icon, bool checkable, bool checked, bool enabled,
                                      int appearanceFlags)
{
    Dom arguments = Dom::Array();
    arguments.append(hudText(id));
    arguments.append(hudText(label));
    arguments.append(hudText(tooltip));
    arguments.append(hudText(icon));
    arguments.append(checkable);
    arguments.append(checked);
    arguments.append(enabled);
    arguments.append(appearanceFlags);
    CallActionScript("AddCommand", arguments);
}

void HUDBaseGizmo::Marshal_AddNumericControl(const QString& id, const QString& label, const QString& tooltip,
                                             double minimum, double maximum, double value, int appearanceFlags)
{
    Dom arguments = Dom::Array();
    arguments.append(hudText(id));
    arguments.append(hudText(label));
    arguments.append(hudText(tooltip));
    arguments.append(minimum);
    arguments.append(maximum);
    arguments.append(value);
    arguments.append(appearanceFlags);
    CallActionScript("AddNumericControl", arguments);
}

void HUDBaseGizmo::setCommandState(const char* id, const Dom& state)
{
    Dom arguments = Dom::Array();
    arguments.append(Dom(id));
    arguments.append(state);
    CallActionScript("SetCommandState", arguments);
}

void HUDBaseGizmo::addWidget(const QString& name)
{
    Dom arguments = Dom::Array();
    arguments.append(hudText(name));
    arguments.append(Dom());
    arguments.append(0);
    arguments.append(0);
    CallActionScript("LoadWidget", arguments);
}

void HUDBaseGizmo::removeWidget(const QString& name)
{
    Dom arguments = Dom::Array();
    arguments.append(hudText(name));
    CallActionScript("RemoveWidget", arguments);
}

bool HUDBaseGizmo::isWidget(const QString& name)
{
    Dom arguments = Dom::Array();
    arguments.append(hudText(name));
    Dom result;
    return CallActionScript("IsWidget", arguments, &result) && result.asBool(false);
}

void HUDBaseGizmo::callWidgetFunction(const QString& widget, const QString& function, const Dom& arguments)
{
    Dom call = Dom::Array();
    call.append(hudText(widget));
    call.append(hudText(function));
    // For widget w and function f, [1, 2] is sent as [w, f, 1, 2], 5 as [w, f, 5] and null as [w,
    // f]. To pass an array as one argument, wrap it: [[1, 2]] is sent as [w, f, [1, 2]].
    if (arguments.isArray()) {
        for (const Dom& element : arguments.array())
            call.append(element);
    } else if (!arguments.isNull()) {
        call.append(arguments);
    }
    CallActionScript("CallWidgetFunction", call);
}

void HUDBaseGizmo::onActionAdded(QAction* action)
{
    KvonApplication* app = KvonApplication::Instance();
    KvonMainWindow* window = app ? app->MainWindow() : nullptr;
    if (!action || !window)
        return;
    // The command is looked up by the action's object name because AddCommand needs its appearance
    // flags; an action without a command in the window is ignored.
    if (const KvonCommandDef* command = window->FindCommand(action->objectName().toUtf8().constData()))
        AddCommand(*command);
}

void HUDBaseGizmo::onActionChanged(QAction* action)
{
    AddOrUpdateCommand(action, 0, true);
}

void HUDBaseGizmo::onActionToggled(QAction* action)
{
    if (action)
        setCommandState(action->objectName().toUtf8().constData(), Dom(action->isChecked()));
}

} // namespace kvon
