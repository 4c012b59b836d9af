// A plug-in for the canvas toolbar's end-to-end test, built only with the
// tests and copied by the test into an application folder of its own. In
// the real program, after the Open command shows the model, it works the
// canvas toolbar as a user would, with the mouse and the keyboard: it
// checks that the toolbar shows the main menu's groups and that its area on
// screen is not blank (toolbar.png), selects all with Ctrl+A on the view,
// deletes through the window's action, undoes and redoes with the shortcuts while the view has
// the focus, undoes through the toolbar with the keyboard and redoes with
// the mouse, goes home with the home button and back with Esc, closes the
// model through the toolbar and leaves with Alt+F4. Feature counts come
// from the model file. It writes status.txt in ORIV_E2E_TOOLBAR_OUT:
// "count <step> <n>" and "group <id>" lines, then "ok <text>" or
// "failed <text>". Without the variables it does nothing.

#include "E2eFlow.h"
#include "E2eToolbar.h"

#include <Framework/CommandGroup.h>
#include <Framework/KvonApplication.h>
#include <Studio/CanvasUI/CanvasToolbarMovie.h>
#include <Studio/Features/Home/Impl/HomeContext.h>
#include <Studio/Features/Home/Impl/HomeFeature.h>
#include <Studio/StudioMainWindow.h>
#include <Studio/StudioView.h>
#include <UIPlatform/API/toolbar/ToolbarContext.h>
#include <UIPlatform/API/toolbar/ToolbarFeature.h>
#include <UIPlatform/API/toolbar/ToolbarItem.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>
#include <vector>

namespace {

using ToolbarFlowItem = kvon::uiplatform::toolbar::ToolbarItem;

using oriv::e2e::Step;

oriv::e2e::Flow& toolbarFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

qint64 toolbarBefore = -1; // features before the deletion
int toolbarKeyPresses = 0; // Down presses in the open menu

StudioMainWindow* toolbarWindow()
{
    return qobject_cast<StudioMainWindow*>(oriv::e2e::mainWindow());
}

// The shown view's canvas toolbar, once it shows more than its home button.
kvon::CanvasToolbarMovie* toolbarMovie()
{
    return oriv::e2e::canvasToolbar(toolbarWindow());
}

QToolButton* toolbarButton(const QString& id)
{
    return oriv::e2e::canvasToolbarButton(toolbarMovie(), id);
}

StudioView* toolbarView()
{
    kvon::CanvasToolbarMovie* movie = toolbarMovie();
    return movie ? qobject_cast<StudioView*>(movie->parentWidget()) : nullptr;
}

// The ids from a main or utility item down to the item `id`; empty when
// the toolbar has none.
QStringList toolbarPath(const std::string& id)
{
    const auto feature = kvon::uiplatform::toolbar::ToolbarFeature::Get();
    if (!feature)
        return {};
    std::function<bool(const std::shared_ptr<ToolbarFlowItem>&, QStringList&)> find;
    find = [&find, &id](const std::shared_ptr<ToolbarFlowItem>& item, QStringList& path) {
        path << QString::fromStdString(item->getId());
        if (item->getId() == id)
            return true;
        for (const auto& sub : item->getSubItems())
            if (find(sub, path))
                return true;
        path.removeLast();
        return false;
    };
    auto items = feature->getContext().getMainItems();
    const auto utils = feature->getContext().getUtilsItems();
    items.insert(items.end(), utils.begin(), utils.end());
    for (const auto& item : items) {
        QStringList path;
        if (find(item, path))
            return path;
    }
    return {};
}

// The path to `id` on the bar: a toolbar item, a button of the bar's own
// (Undo, Redo) or an entry of its "Model" menu.
QStringList toolbarBarPath(const char* id)
{
    const QStringList path = toolbarPath(id);
    if (!path.isEmpty())
        return path;
    if (toolbarButton(QLatin1String(id)))
        return {QLatin1String(id)};
    for (const char* file : {"action_Project_New", "action_Project_Open", "action_Project_SaveAs", "action_Project_Close"})
        if (QLatin1String(id) == QLatin1String(file) && toolbarButton(QStringLiteral("ModelFiles")))
            return {QStringLiteral("ModelFiles"), QLatin1String(id)};
    return {};
}

// The entry of `id` in a menu of the toolbar: a command or a sub-menu.
QAction* toolbarEntry(QMenu* menu, const QString& id)
{
    for (QAction* action : menu->actions())
        if (action->objectName() == id || (action->menu() && action->menu()->objectName() == id + "_menu"))
            return action;
    return nullptr;
}

// A key as the user types it, on whatever has the focus (shortcuts included).
bool toolbarKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* target = QApplication::focusWidget();
    if (!target)
        return false;
    QTest::keyClick(target, key, modifiers);
    return true;
}

// Steps that choose the toolbar entry `id`: with the keyboard (F10, Right
// to its button, Down opens the menu, Down to the entry, Right into a
// sub-menu, Return) or with the mouse (a click on the button, then on each
// entry). A menu runs its own event loop: it is opened by a posted event so
// that the next steps run inside it.
void toolbarChoose(std::vector<Step>& steps, const char* id, bool keyboard)
{
    const QString label = QLatin1String(id) + (keyboard ? " by keyboard" : " by mouse");
    auto path = std::make_shared<QStringList>();
    auto depth = std::make_shared<int>(1);
    steps.push_back({QStringLiteral("open the menu of ") + label, [id, keyboard, path, depth] {
                         *path = toolbarBarPath(id);
                         *depth = 1;
                         QToolButton* button = path->isEmpty() ? nullptr : toolbarButton(path->front());
                         if (!button || !button->isEnabled())
                             return false;
                         // A button of its own: Return or a click.
                         const bool single = path->size() == 1;
                         toolbarKeyPresses = 0;
                         if (keyboard) {
                             if (!button->hasFocus()) {
                                 QWidget* focus = QApplication::focusWidget();
                                 const bool onBar = focus && toolbarMovie()->isAncestorOf(focus);
                                 toolbarKey(onBar ? Qt::Key_Right : Qt::Key_F10);
                                 return false; // again until the button has the focus
                             }
                             QCoreApplication::postEvent(
                                 button, new QKeyEvent(QEvent::KeyPress, single ? Qt::Key_Return : Qt::Key_Down,
                                                       Qt::NoModifier));
                         } else if (single) {
                             QTest::mouseClick(button, Qt::LeftButton);
                         } else {
                             const QPoint at = button->rect().center();
                             QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonPress, at,
                                                                                 button->mapToGlobal(at), Qt::LeftButton,
                                                                                 Qt::LeftButton, Qt::NoModifier));
                         }
                         return true;
                     }});
    steps.push_back({QStringLiteral("choose ") + label, [keyboard, path, depth] {
                         if (path->size() == 1)
                             return true;
                         auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                         if (!menu || !menu->isVisible() || *depth >= path->size())
                             return false;
                         QAction* entry = toolbarEntry(menu, path->at(*depth));
                         if (!entry || !entry->isEnabled())
                             return false;
                         const bool last = *depth == path->size() - 1;
                         if (keyboard) {
                             if (menu->activeAction() != entry) {
                                 if (++toolbarKeyPresses > 60)
                                     return false;
                                 QTest::keyClick(menu, Qt::Key_Down);
                                 return false;
                             }
                             toolbarKeyPresses = 0;
                             ++*depth;
                             // The command may open a nested loop of its own: posted.
                             QCoreApplication::postEvent(
                                 menu, new QKeyEvent(QEvent::KeyPress, last ? Qt::Key_Return : Qt::Key_Right,
                                                     Qt::NoModifier));
                             return last;
                         }
                         const QPoint at = menu->actionGeometry(entry).center();
                         ++*depth;
                         QCoreApplication::postEvent(menu, new QMouseEvent(QEvent::MouseButtonPress, at,
                                                                           menu->mapToGlobal(at), Qt::LeftButton,
                                                                           Qt::LeftButton, Qt::NoModifier));
                         QCoreApplication::postEvent(menu, new QMouseEvent(QEvent::MouseButtonRelease, at,
                                                                           menu->mapToGlobal(at), Qt::LeftButton,
                                                                           Qt::NoButton, Qt::NoModifier));
                         return last;
                     }});
}

// The toolbar shows a button for every group of the main menu.
bool toolbarShowsTheMenu()
{
    StudioMainWindow* window = toolbarWindow();
    const kvon::CommandGroup* menu = window ? window->MainMenu() : nullptr;
    kvon::CanvasToolbarMovie* movie = toolbarMovie();
    if (!menu || !movie || menu->children.empty())
        return false;
    QSet<QString> shown;
    for (QToolButton* button : movie->buttons())
        if (button->isVisible())
            shown << button->objectName();
    for (const auto& group : menu->children)
        if (group && !shown.contains(group->id))
            return false;
    for (const auto& group : menu->children)
        if (group)
            toolbarFlow().note(QStringLiteral("group ") + group->id);
    for (const char* command : {"action_Undo", "action_Redo", "action_Project_New", "action_Project_Open",
                                "action_Project_Close"})
        if (toolbarBarPath(command).isEmpty()) {
            toolbarFlow().finish(false, QStringLiteral("the toolbar has no ") + QLatin1String(command));
            return false;
        }
    return true;
}

// The toolbar's area on the screen holds a picture, not one flat colour.
bool toolbarOnScreen()
{
    kvon::CanvasToolbarMovie* movie = toolbarMovie();
    StudioMainWindow* window = toolbarWindow();
    if (!movie || !window || !window->windowHandle())
        return false;
    QCoreApplication::processEvents();
    const QPoint at = movie->mapTo(window, QPoint(0, 0));
    const QImage shot =
        window->windowHandle()->screen()->grabWindow(window->winId(), at.x(), at.y(), movie->width(), movie->height())
            .toImage();
    shot.save(QDir(toolbarFlow().out).filePath(QStringLiteral("toolbar.png")));
    QSet<QRgb> colours;
    int light = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb pixel = shot.pixel(x, y);
            colours.insert(pixel);
            light += qGray(pixel) > 170;
        }
    toolbarFlow().note(QStringLiteral("shot %1x%2 colours %3 light %4")
                    .arg(shot.width())
                    .arg(shot.height())
                    .arg(colours.size())
                    .arg(light));
    // The dark bar and its light texts.
    return shot.width() > 100 && colours.size() >= 8 && light >= 50;
}

std::vector<Step> toolbarSteps()
{
    std::vector<Step> steps;
    steps.push_back(toolbarFlow().countIs(QStringLiteral("before"), [](qint64 n) {
        toolbarBefore = n;
        return n > 0;
    }));
    steps.push_back(oriv::e2e::triggerStep("action_Project_Open"));
    steps.push_back({QStringLiteral("the toolbar shows the main menu"), &toolbarShowsTheMenu});
    steps.push_back({QStringLiteral("the toolbar is on screen"), &toolbarOnScreen});
    // Shortcuts while the view has the focus.
    steps.push_back({QStringLiteral("focus the view"), [] {
                         StudioView* view = toolbarView();
                         if (!view)
                             return false;
                         view->activateWindow();
                         view->setFocus(Qt::OtherFocusReason);
                         return QApplication::focusWidget() == view;
                     }});
    steps.push_back({QStringLiteral("Ctrl+A"), [] {
                         if (QApplication::focusWidget() != toolbarView())
                             return false;
                         toolbarKey(Qt::Key_A, Qt::ControlModifier);
                         QAction* remove = oriv::e2e::action("action_Edit_Delete");
                         return remove && remove->isEnabled();
                     }});
    // Something to undo: the window's Delete.
    steps.push_back(oriv::e2e::triggerStep("action_Edit_Delete"));
    steps.push_back(toolbarFlow().countIs(QStringLiteral("deleted"), [](qint64 n) { return n < toolbarBefore; }));
    steps.push_back({QStringLiteral("Ctrl+Z"), [] {
                         StudioView* view = toolbarView();
                         QAction* undo = oriv::e2e::action("action_Undo");
                         if (!view || !undo || !undo->isEnabled())
                             return false;
                         view->setFocus(Qt::OtherFocusReason);
                         return toolbarKey(Qt::Key_Z, Qt::ControlModifier);
                     }});
    steps.push_back(toolbarFlow().countIs(QStringLiteral("undone"), [](qint64 n) { return n == toolbarBefore; }));
    steps.push_back({QStringLiteral("Ctrl+Y"), [] {
                         StudioView* view = toolbarView();
                         QAction* redo = oriv::e2e::action("action_Redo");
                         if (!view || !redo || !redo->isEnabled())
                             return false;
                         view->setFocus(Qt::OtherFocusReason);
                         return toolbarKey(Qt::Key_Y, Qt::ControlModifier);
                     }});
    steps.push_back(toolbarFlow().countIs(QStringLiteral("redone"), [](qint64 n) { return n < toolbarBefore; }));
    toolbarChoose(steps, "action_Undo", true);
    steps.push_back(
        toolbarFlow().countIs(QStringLiteral("undone by keyboard"), [](qint64 n) { return n == toolbarBefore; }));
    toolbarChoose(steps, "action_Redo", false);
    steps.push_back(
        toolbarFlow().countIs(QStringLiteral("redone by mouse"), [](qint64 n) { return n < toolbarBefore; }));
    toolbarChoose(steps, "action_Undo", false);
    steps.push_back(
        toolbarFlow().countIs(QStringLiteral("undone by mouse"), [](qint64 n) { return n == toolbarBefore; }));
    steps.push_back({QStringLiteral("the home button"), [] {
                         QToolButton* home = toolbarButton(QStringLiteral("home"));
                         if (!home || !home->isEnabled())
                             return false;
                         QTest::mouseClick(home, Qt::LeftButton);
                         return true;
                     }});
    steps.push_back({QStringLiteral("the home screen"), [] {
                         StudioMainWindow* window = toolbarWindow();
                         return window && window->HomeScreenActive();
                     }});
    steps.push_back({QStringLiteral("the way back to the model"), [] {
                         // The home screen's return button says where it leads.
                         const auto home = kvon::uiplatform::studio::HomeFeature::Get();
                         const auto button = home ? home->getContext().getBackToModelButton() : nullptr;
                         const std::string text = button ? button->text()->getValue().asString() : std::string();
                         const std::string tip = button ? button->getToolTip() : std::string();
                         toolbarFlow().note(QStringLiteral("back %1 | %2")
                                                .arg(QString::fromStdString(text), QString::fromStdString(tip)));
                         if (text != "Back to Model" || tip != "Go back to ToolbarModel") {
                             toolbarFlow().finish(false, QStringLiteral("the back-to-model button does not name the model"));
                             return false;
                         }
                         return true;
                     }});
    steps.push_back({QStringLiteral("Esc"), [] {
                         QAction* back = oriv::e2e::action("ID_Hide_Home");
                         if (!back || !back->isEnabled())
                             return false;
                         toolbarWindow()->activateWindow();
                         if (!QApplication::focusWidget())
                             toolbarWindow()->setFocus(Qt::OtherFocusReason);
                         return toolbarKey(Qt::Key_Escape);
                     }});
    steps.push_back({QStringLiteral("the model again"), [] {
                         StudioMainWindow* window = toolbarWindow();
                         return window && !window->HomeScreenActive() && toolbarMovie();
                     }});
    // Close switches to Home; the model stays open behind it.
    toolbarChoose(steps, "action_Project_Close", true);
    steps.push_back({QStringLiteral("home with the model behind"), [] {
                         StudioMainWindow* window = toolbarWindow();
                         return window && window->HomeScreenActive() && !oriv::e2e::noModelShown();
                     }});
    steps.push_back({QStringLiteral("Alt+F4"), [] {
                         StudioMainWindow* window = toolbarWindow();
                         QAction* exit = oriv::e2e::action("action_App_Exit");
                         if (!window || !exit || !exit->isEnabled())
                             return false;
                         window->activateWindow();
                         if (!QApplication::focusWidget())
                             window->setFocus(Qt::OtherFocusReason);
                         // The status goes first: the shortcut ends the program.
                         toolbarFlow().finish(true, QStringLiteral("toolbar flow done"));
                         toolbarKey(Qt::Key_F4, Qt::AltModifier);
                         return true;
                     }});
    return steps;
}

// Where the keys went, when a step times out.
QString toolbarTimeoutDetail()
{
    QWidget* focus = QApplication::focusWidget();
    return QStringLiteral("focus ")
           + (focus ? QString::fromLatin1(focus->metaObject()->className()) + " " + focus->objectName()
                    : QStringLiteral("none"));
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = toolbarFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_TOOLBAR_MODEL", "ORIV_E2E_TOOLBAR_OUT"))
        return 0;
    flow.logName = QStringLiteral("toolbar flow");
    flow.stepMs = 45000;
    flow.ready = [] { return toolbarWindow() != nullptr; };
    flow.timeoutDetail = &toolbarTimeoutDetail;
    flow.steps = toolbarSteps();
    const QString model = flow.model;
    StudioMainWindow::SetOpenFileQuestion(
        [model](QWidget*, const QString&, const QString&, const QString&) { return model; });
    flow.start(50);
    return 0;
}
