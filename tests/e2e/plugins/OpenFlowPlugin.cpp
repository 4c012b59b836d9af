// A plug-in for the open end-to-end test, built only with the tests and
// copied by the test into an application folder of its own. Inside the real
// program it works the window through the UI automation only, as an outside
// automation client would: it finds the home screen's Open command by
// selector and clicks it, answers Qt's own file dialog through its widgets
// (ORIV_E2E_OPEN_MODEL), waits for the model, has the window show the Data
// Sources explorer, clicks the first source in it, and
// saves a screenshot of the window to screenshot.png. It writes what it saw
// to status.txt in ORIV_E2E_OPEN_OUT ("window <w> <h>", "selected <name>",
// then "ok <text>" or "failed <text>"; on failure also the last snapshot in
// snapshot.json) and quits. Without the variables it does nothing.

#include <Framework/KvonApplication.h>
#include <Framework/KvonMainWindow.h>
#include <Oriv_Platform/Log.h>
#include <Studio/StudioMainWindow.h>
#include <UIPlatform/Automation/ConditionParser.h>
#include <UIPlatform/Automation/DomHelper.h>
#include <UIPlatform/Automation/Snapshot.h>
#include <UIPlatform/Automation/UIManager.h>
#include <UIPlatform/Automation/ValidationHelper.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTextStream>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

namespace {

using kvon::ui::UIManager;
using ElementPtr = std::shared_ptr<const kvon::ui::UIElement>;

constexpr qint64 kOpenGiveUpMs = 150000;
constexpr qint64 kOpenStepMs = 60000;
// The home screen's Open button, not the menu action of the same name.
constexpr const char* kOpenCommand = "action_Project_Open[enabled=true]:not(#QAction)";

struct OpenStep {
    QString name;
    std::function<bool()> run; // true when done
};

struct OpenState {
    QString model;
    QString out;
    QStringList lines;
    std::vector<OpenStep> steps;
    size_t step = 0;
    QElapsedTimer clock;
    QElapsedTimer stepClock;
    bool busy = false; // a step runs (automation actions process events)
    bool finished = false;
    bool openClicked = false;
    std::shared_ptr<const kvon::ui::Snapshot> last;
    QTimer* timer = nullptr; // the application's child
};

OpenState& openState()
{
    static OpenState state;
    return state;
}

void openWriteFile(const QString& name, const QByteArray& data)
{
    QFile file(QDir(openState().out).filePath(name));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(data);
}

void openWriteStatus()
{
    QByteArray text;
    for (const QString& line : openState().lines)
        text += line.toUtf8() + '\n';
    openWriteFile(QStringLiteral("status.txt"), text);
}

void openFinish(bool ok, const QString& message)
{
    OpenState& s = openState();
    s.finished = true;
    s.timer->stop();
    s.lines << (ok ? QStringLiteral("ok ") : QStringLiteral("failed ")) + message;
    openWriteStatus();
    if (!ok && s.last) {
        const kvon::Dom tree = kvon::ui::DomHelper::ToDom(*s.last->getRootElement(), nullptr, false, false, false);
        openWriteFile(QStringLiteral("snapshot.json"), QByteArray::fromStdString(tree.ToJson("  ", "\n")));
    }
    KVON_LOG(ok ? kvon::Log::Info : kvon::Log::Error, "e2e open flow: " << message.toStdWString());
    if (kvon::KvonApplication* app = kvon::KvonApplication::Instance())
        QTimer::singleShot(0, app, [app] { app->AppExit(); });
}

kvon::KvonMainWindow* openWindow()
{
    kvon::KvonApplication* app = kvon::KvonApplication::Instance();
    return app && app->isInitialized() ? app->MainWindow() : nullptr;
}

// The elements the selector picks in a fresh snapshot.
std::vector<ElementPtr> openFind(const char* selector, bool visibleOnly = true)
{
    OpenState& s = openState();
    s.last = UIManager::Instance().getSnapshot(visibleOnly);
    auto condition = kvon::ui::selector::ConditionParser::parse(selector);
    if (!condition || !s.last)
        return {};
    return condition->search(*s.last->getRootElement(), false, false);
}

ElementPtr openFirst(const char* selector, bool visibleOnly = true)
{
    const auto found = openFind(selector, visibleOnly);
    return found.empty() ? nullptr : found.front();
}

bool openModelShown()
{
    kvon::KvonMainWindow* window = openWindow();
    return window
           && window->windowTitle().endsWith(QStringLiteral(" - ") + QFileInfo(openState().model).completeBaseName());
}

std::vector<OpenStep> openSteps()
{
    std::vector<OpenStep> steps;
    // The creation menu of the home screen may be folded: unfold it first.
    steps.push_back({QStringLiteral("the home screen's Open command"), [] {
                         if (openFirst(kOpenCommand))
                             return true;
                         if (ElementPtr root = openFirst(
                                 "SlideMenuQWidget:has(action_Project_Open) > m_slideMenuRootButton", false))
                             UIManager::Instance().clickElement(root, true, nullptr);
                         return false;
                     }});
    steps.push_back({QStringLiteral("click Open"), [] {
                         ElementPtr open = openFirst(kOpenCommand);
                         if (!open)
                             return false;
                         // The dialog is modal: click from the event loop, so
                         // that the flow goes on inside the dialog's loop.
                         QTimer::singleShot(0, [open] {
                             openState().openClicked = true;
                             UIManager::Instance().clickElement(open, true, nullptr);
                         });
                         return true;
                     }});
    steps.push_back({QStringLiteral("the file dialog's name field"), [] {
                         // Set, not typed: typing would bring up the completer's popup.
                         ElementPtr edit = openFirst("#QFileDialog > fileNameEdit");
                         return edit
                                && UIManager::Instance().setProperty(edit, "text",
                                                                     kvon::Dom(openState().model.toStdString()));
                     }});
    steps.push_back({QStringLiteral("the file dialog's Open button"), [] {
                         ElementPtr accept =
                             openFirst("#QFileDialog > buttonBox > #QPushButton[text$='Open'][enabled=true]");
                         return accept && UIManager::Instance().clickElement(accept, true, nullptr);
                     }});
    steps.push_back({QStringLiteral("the model shown"), &openModelShown});
    steps.push_back({QStringLiteral("the Data Sources explorer"), [] {
                         if (openFirst("DataSourceExplorer > treeDataSources"))
                             return true;
                         // The Window menu's dock actions are not joined to
                         // their docks in this build: the window is asked.
                         if (auto* window = qobject_cast<StudioMainWindow*>(openWindow()))
                             window->ShowDataSourceExplorerDock(true);
                         return false;
                     }});
    steps.push_back({QStringLiteral("select a data source"), [] {
                         ElementPtr item = openFirst("DataSourceExplorer > treeDataSources > #ModelItem[visible=true]");
                         if (!item || !UIManager::Instance().clickElement(item, true, nullptr))
                             return false;
                         ElementPtr selected =
                             openFirst("DataSourceExplorer > treeDataSources > #ModelItem[selected=true]");
                         if (!selected)
                             return false;
                         const kvon::Dom& text = selected->getProperties()["DisplayRole"];
                         openState().lines << QStringLiteral("selected ")
                                                  + QString::fromStdString(text.asString("?"));
                         return true;
                     }});
    steps.push_back({QStringLiteral("screenshot"), [] {
                         kvon::KvonMainWindow* window = openWindow();
                         if (!window)
                             return false;
                         const QRect area = window->geometry(); // the client area, in screen pixels
                         const QString path = QDir(openState().out).filePath(QStringLiteral("screenshot.png"));
                         if (!kvon::ui::ValidationHelper::CreateScreenshotWithUI(path, area.x(), area.y(), area.width(),
                                                                                  area.height(), -1, -1, 0, 0, 0, 0, 0))
                             return false;
                         openState().lines << QStringLiteral("window %1 %2").arg(area.width()).arg(area.height());
                         openFinish(true, QStringLiteral("open flow done"));
                         return true;
                     }});
    return steps;
}

void openPoll()
{
    OpenState& s = openState();
    if (s.finished || s.busy)
        return;
    if (s.clock.elapsed() > kOpenGiveUpMs || (s.stepClock.isValid() && s.stepClock.elapsed() > kOpenStepMs)) {
        const QString name = s.step < s.steps.size() ? s.steps[s.step].name : QStringLiteral("?");
        return openFinish(false, QStringLiteral("timed out at %1").arg(name));
    }
    if (!openWindow() || !openWindow()->isVisible())
        return;
    if (!s.stepClock.isValid())
        s.stepClock.start();
    if (s.step >= s.steps.size())
        return;
    const size_t current = s.step;
    s.busy = true;
    const bool done = s.steps[current].run();
    s.busy = false;
    if (!done || s.finished)
        return;
    s.lines << QStringLiteral("step ") + s.steps[current].name;
    openWriteStatus();
    s.step = current + 1;
    s.stepClock.restart();
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    if (phase != kvon::KvonApplication::PluginLoad)
        return 0;
    OpenState& s = openState();
    s.model = QString::fromLocal8Bit(qgetenv("ORIV_E2E_OPEN_MODEL"));
    s.out = QString::fromLocal8Bit(qgetenv("ORIV_E2E_OPEN_OUT"));
    if (s.model.isEmpty() || s.out.isEmpty() || s.timer)
        return 0;
    // Qt's own file dialog, whose widgets the automation can reach; the
    // attribute is Qt's, the program is not changed for the test.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    s.steps = openSteps();
    s.clock.start();
    s.timer = new QTimer(QCoreApplication::instance());
    QObject::connect(s.timer, &QTimer::timeout, &openPoll);
    s.timer->start(50);
    return 0;
}
