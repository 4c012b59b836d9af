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

#include <Framework/CommandGroup.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonMainWindow.h>
#include <Oriv_Flarex/FlarexMovie.h>
#include <Oriv_Platform/Log.h>
#include <Studio/CanvasUI/CanvasToolbarMovie.h>
#include <Studio/StudioMainWindow.h>
#include <Studio/StudioView.h>
#include <UIPlatform/API/toolbar/ToolbarContext.h>
#include <UIPlatform/API/toolbar/ToolbarFeature.h>
#include <UIPlatform/API/toolbar/ToolbarItem.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QTextStream>
#include <QTimer>
#include <QToolButton>

#include <sqlite3.h>

#include <functional>
#include <vector>

namespace {

using ToolbarFlowItem = kvon::uiplatform::toolbar::ToolbarItem;

constexpr qint64 kToolbarGiveUpMs = 150000;
constexpr qint64 kToolbarStepMs = 45000;

struct ToolbarStep {
    QString name;
    std::function<bool()> run; // true when done
};

struct ToolbarState {
    QString model;
    QString out;
    QStringList lines;
    std::vector<ToolbarStep> steps;
    size_t step = 0;
    QElapsedTimer clock;
    QElapsedTimer stepClock;
    qint64 before = -1;
    int keyPresses = 0; // Down presses in the open menu
    bool busy = false;
    bool finished = false;
    QTimer* timer = nullptr;
};

ToolbarState& toolbarState()
{
    static ToolbarState state;
    return state;
}

void toolbarWriteStatus()
{
    ToolbarState& s = toolbarState();
    QFile status(QDir(s.out).filePath(QStringLiteral("status.txt")));
    if (status.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        QTextStream stream(&status);
        for (const QString& line : s.lines)
            stream << line << "\n";
    }
}

void toolbarFinish(bool ok, const QString& message)
{
    ToolbarState& s = toolbarState();
    s.finished = true;
    s.timer->stop();
    s.lines << (ok ? QStringLiteral("ok ") : QStringLiteral("failed ")) + message;
    toolbarWriteStatus();
    KVON_LOG(ok ? kvon::Log::Info : kvon::Log::Error, "e2e toolbar flow: " << message.toStdWString());
    if (!ok)
        if (kvon::KvonApplication* app = kvon::KvonApplication::Instance())
            QTimer::singleShot(0, app, [app] { app->AppExit(); });
}

void toolbarNote(const QString& line)
{
    toolbarState().lines << line;
    toolbarWriteStatus();
}

qint64 toolbarCountFeatures(const QString& path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return -1;
    }
    sqlite3_busy_timeout(db, 2000);
    QStringList tables;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT table_name FROM gpkg_contents WHERE data_type = 'features'", -1, &stmt,
                           nullptr) == SQLITE_OK)
        while (sqlite3_step(stmt) == SQLITE_ROW)
            tables << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    qint64 total = tables.isEmpty() ? -1 : 0;
    for (const QString& table : tables) {
        QString quoted = table;
        quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        const QByteArray sql = (QStringLiteral("SELECT count(*) FROM \"") + quoted + QStringLiteral("\"")).toUtf8();
        stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
            total += sqlite3_column_int64(stmt, 0);
        else
            total = -1;
        sqlite3_finalize(stmt);
        if (total < 0)
            break;
    }
    sqlite3_close(db);
    return total;
}

StudioMainWindow* toolbarWindow()
{
    kvon::KvonApplication* app = kvon::KvonApplication::Instance();
    return app && app->isInitialized() ? qobject_cast<StudioMainWindow*>(app->MainWindow()) : nullptr;
}

QAction* toolbarAction(const char* name)
{
    StudioMainWindow* window = toolbarWindow();
    return window ? window->findChild<QAction*>(QLatin1String(name)) : nullptr;
}

// The shown view's canvas toolbar, once it shows more than its home button.
kvon::CanvasToolbarMovie* toolbarMovie()
{
    StudioMainWindow* window = toolbarWindow();
    if (!window)
        return nullptr;
    for (auto* movie : window->findChildren<kvon::CanvasToolbarMovie*>())
        if (movie->isVisible() && movie->buttons().size() > 1)
            return movie;
    return nullptr;
}

QToolButton* toolbarButton(const QString& id)
{
    kvon::CanvasToolbarMovie* movie = toolbarMovie();
    if (!movie)
        return nullptr;
    for (QToolButton* button : movie->buttons())
        if (button->objectName() == id)
            return button;
    return nullptr;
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

qint64 toolbarCount()
{
    return toolbarCountFeatures(toolbarState().model);
}

ToolbarStep toolbarCountIs(const QString& step, const std::function<bool(qint64)>& expected)
{
    return {QStringLiteral("count ") + step, [step, expected] {
                const qint64 count = toolbarCount();
                if (count < 0 || !expected(count))
                    return false;
                toolbarNote(QStringLiteral("count %1 %2").arg(step).arg(count));
                return true;
            }};
}

// A key as the user types it, on whatever has the focus (shortcuts included).
bool toolbarKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* target = QApplication::focusWidget();
    if (!target)
        return false;
    ToolbarState& s = toolbarState();
    s.busy = true;
    QTest::keyClick(target, key, modifiers);
    s.busy = false;
    return true;
}

// Steps that choose the toolbar entry `id`: with the keyboard (F10, Right
// to its button, Down opens the menu, Down to the entry, Right into a
// sub-menu, Return) or with the mouse (a click on the button, then on each
// entry). A menu runs its own event loop: it is opened by a posted event so
// that the next steps run inside it.
void toolbarChoose(std::vector<ToolbarStep>& steps, const char* id, bool keyboard)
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
                         toolbarState().keyPresses = 0;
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
                             toolbarState().busy = true;
                             QTest::mouseClick(button, Qt::LeftButton);
                             toolbarState().busy = false;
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
                                 if (++toolbarState().keyPresses > 60)
                                     return false;
                                 QTest::keyClick(menu, Qt::Key_Down);
                                 return false;
                             }
                             toolbarState().keyPresses = 0;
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
            toolbarNote(QStringLiteral("group ") + group->id);
    for (const char* command : {"action_Undo", "action_Redo", "action_Project_New", "action_Project_Open",
                                "action_Project_Close"})
        if (toolbarBarPath(command).isEmpty()) {
            toolbarFinish(false, QStringLiteral("the toolbar has no ") + QLatin1String(command));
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
    shot.save(QDir(toolbarState().out).filePath(QStringLiteral("toolbar.png")));
    QSet<QRgb> colours;
    int light = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb pixel = shot.pixel(x, y);
            colours.insert(pixel);
            light += qGray(pixel) > 170;
        }
    toolbarNote(QStringLiteral("shot %1x%2 colours %3 light %4")
                    .arg(shot.width())
                    .arg(shot.height())
                    .arg(colours.size())
                    .arg(light));
    // The dark bar and its light texts.
    return shot.width() > 100 && colours.size() >= 8 && light >= 50;
}

std::vector<ToolbarStep> toolbarSteps()
{
    std::vector<ToolbarStep> steps;
    steps.push_back(toolbarCountIs(QStringLiteral("before"), [](qint64 n) {
        toolbarState().before = n;
        return n > 0;
    }));
    steps.push_back({QStringLiteral("action_Project_Open"), [] {
                         QAction* open = toolbarAction("action_Project_Open");
                         if (!open || !open->isEnabled())
                             return false;
                         toolbarState().busy = true;
                         open->trigger();
                         toolbarState().busy = false;
                         return true;
                     }});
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
                         QAction* remove = toolbarAction("action_Edit_Delete");
                         return remove && remove->isEnabled();
                     }});
    // Something to undo: the window's Delete.
    steps.push_back({QStringLiteral("action_Edit_Delete"), [] {
                         QAction* remove = toolbarAction("action_Edit_Delete");
                         if (!remove || !remove->isEnabled())
                             return false;
                         toolbarState().busy = true;
                         remove->trigger();
                         toolbarState().busy = false;
                         return true;
                     }});
    steps.push_back(toolbarCountIs(QStringLiteral("deleted"), [](qint64 n) { return n < toolbarState().before; }));
    steps.push_back({QStringLiteral("Ctrl+Z"), [] {
                         StudioView* view = toolbarView();
                         QAction* undo = toolbarAction("action_Undo");
                         if (!view || !undo || !undo->isEnabled())
                             return false;
                         view->setFocus(Qt::OtherFocusReason);
                         return toolbarKey(Qt::Key_Z, Qt::ControlModifier);
                     }});
    steps.push_back(toolbarCountIs(QStringLiteral("undone"), [](qint64 n) { return n == toolbarState().before; }));
    steps.push_back({QStringLiteral("Ctrl+Y"), [] {
                         StudioView* view = toolbarView();
                         QAction* redo = toolbarAction("action_Redo");
                         if (!view || !redo || !redo->isEnabled())
                             return false;
                         view->setFocus(Qt::OtherFocusReason);
                         return toolbarKey(Qt::Key_Y, Qt::ControlModifier);
                     }});
    steps.push_back(toolbarCountIs(QStringLiteral("redone"), [](qint64 n) { return n < toolbarState().before; }));
    toolbarChoose(steps, "action_Undo", true);
    steps.push_back(
        toolbarCountIs(QStringLiteral("undone by keyboard"), [](qint64 n) { return n == toolbarState().before; }));
    toolbarChoose(steps, "action_Redo", false);
    steps.push_back(
        toolbarCountIs(QStringLiteral("redone by mouse"), [](qint64 n) { return n < toolbarState().before; }));
    toolbarChoose(steps, "action_Undo", false);
    steps.push_back(
        toolbarCountIs(QStringLiteral("undone by mouse"), [](qint64 n) { return n == toolbarState().before; }));
    steps.push_back({QStringLiteral("the home button"), [] {
                         QToolButton* home = toolbarButton(QStringLiteral("home"));
                         if (!home || !home->isEnabled())
                             return false;
                         toolbarState().busy = true;
                         QTest::mouseClick(home, Qt::LeftButton);
                         toolbarState().busy = false;
                         return true;
                     }});
    steps.push_back({QStringLiteral("the home screen"), [] {
                         StudioMainWindow* window = toolbarWindow();
                         return window && window->HomeScreenActive();
                     }});
    steps.push_back({QStringLiteral("Esc"), [] {
                         QAction* back = toolbarAction("ID_Hide_Home");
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
    toolbarChoose(steps, "action_Project_Close", true);
    steps.push_back({QStringLiteral("the model closed"), [] {
                         StudioMainWindow* window = toolbarWindow();
                         return window && !window->windowTitle().contains(QStringLiteral(" - "));
                     }});
    steps.push_back({QStringLiteral("Alt+F4"), [] {
                         StudioMainWindow* window = toolbarWindow();
                         QAction* exit = toolbarAction("action_App_Exit");
                         if (!window || !exit || !exit->isEnabled())
                             return false;
                         window->activateWindow();
                         if (!QApplication::focusWidget())
                             window->setFocus(Qt::OtherFocusReason);
                         // The status goes first: the shortcut ends the program.
                         toolbarFinish(true, QStringLiteral("toolbar flow done"));
                         toolbarKey(Qt::Key_F4, Qt::AltModifier);
                         return true;
                     }});
    return steps;
}

void toolbarPoll()
{
    ToolbarState& s = toolbarState();
    if (s.finished || s.busy)
        return;
    if (s.clock.elapsed() > kToolbarGiveUpMs || (s.stepClock.isValid() && s.stepClock.elapsed() > kToolbarStepMs)) {
        const QString name = s.step < s.steps.size() ? s.steps[s.step].name : QStringLiteral("?");
        QWidget* focus = QApplication::focusWidget();
        return toolbarFinish(false, QStringLiteral("timed out at %1 (focus %2)")
                                        .arg(name, focus ? QString::fromLatin1(focus->metaObject()->className()) + " " +
                                                               focus->objectName()
                                                         : QStringLiteral("none")));
    }
    if (!toolbarWindow())
        return;
    if (!s.stepClock.isValid())
        s.stepClock.start();
    if (s.step >= s.steps.size())
        return;
    const size_t current = s.step;
    if (!s.steps[current].run())
        return;
    if (s.finished)
        return;
    s.step = current + 1;
    s.stepClock.restart();
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    if (phase != kvon::KvonApplication::PluginLoad)
        return 0;
    ToolbarState& s = toolbarState();
    s.model = QString::fromLocal8Bit(qgetenv("ORIV_E2E_TOOLBAR_MODEL"));
    s.out = QString::fromLocal8Bit(qgetenv("ORIV_E2E_TOOLBAR_OUT"));
    if (s.model.isEmpty() || s.out.isEmpty() || s.timer)
        return 0;
    s.steps = toolbarSteps();
    const QString model = s.model;
    StudioMainWindow::SetOpenFileQuestion(
        [model](QWidget*, const QString&, const QString&, const QString&) { return model; });
    s.clock.start();
    s.timer = new QTimer(QCoreApplication::instance());
    QObject::connect(s.timer, &QTimer::timeout, &toolbarPoll);
    s.timer->start(50);
    return 0;
}
