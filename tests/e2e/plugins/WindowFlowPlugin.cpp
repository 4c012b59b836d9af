// A plug-in for the window's end-to-end test, built only with the tests and
// copied by the test into an application folder of its own. Inside the real
// program it works the main window through its own actions, found by their
// object names, as a user would from the menu: Open (the file question
// answered with ORIV_E2E_WINDOW_MODEL), Select All, Delete, Undo, Close, the
// recent-model action, Exit. The feature count is read from the model file
// itself, never through the document. It writes what it saw to status.txt
// in ORIV_E2E_WINDOW_OUT: "count <step> <n>" lines, then "ok <text>" or
// "failed <text>".
// Without the variables it does nothing.

#include <Framework/KvonApplication.h>
#include <Framework/KvonMainWindow.h>
#include <Oriv_Platform/Log.h>
#include <Studio/StudioMainWindow.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <QTimer>

#include <sqlite3.h>

#include <functional>
#include <vector>

namespace {

constexpr qint64 kFlowGiveUpMs = 150000;
constexpr qint64 kFlowStepMs = 60000;

struct FlowStep {
    QString name;
    // True when the step is done; a step that fails calls flowFinish.
    std::function<bool()> run;
};

struct FlowState {
    QString model;
    QString out;
    QStringList lines;
    std::vector<FlowStep> steps;
    size_t step = 0;
    QElapsedTimer clock;
    QElapsedTimer stepClock;
    qint64 before = -1; // features before the deletion
    bool busy = false;  // an action runs (its nested event loop polls too)
    bool finished = false;
    QTimer* timer = nullptr; // the application's child
};

FlowState& flowState()
{
    static FlowState state;
    return state;
}

void flowWriteStatus()
{
    FlowState& s = flowState();
    QFile status(QDir(s.out).filePath(QStringLiteral("status.txt")));
    if (status.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        QTextStream stream(&status);
        for (const QString& line : s.lines)
            stream << line << "\n";
    }
}

void flowFinish(bool ok, const QString& message)
{
    FlowState& s = flowState();
    s.finished = true;
    s.timer->stop();
    s.lines << (ok ? QStringLiteral("ok ") : QStringLiteral("failed ")) + message;
    flowWriteStatus();
    KVON_LOG(ok ? kvon::Log::Info : kvon::Log::Error, "e2e window flow: " << message.toStdWString());
    // A failed flow still ends the program; the script reports the failure.
    if (!ok)
        if (kvon::KvonApplication* app = kvon::KvonApplication::Instance())
            QTimer::singleShot(0, app, [app] { app->AppExit(); });
}

void flowNote(const QString& line)
{
    flowState().lines << line;
    flowWriteStatus();
}

// The features in the model file: the rows of every feature table the
// file's contents list, read on a connection of our own.
qint64 flowCountFeatures(const QString& path)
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
        // A name is no parameter: it goes in as a quoted identifier.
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

kvon::KvonMainWindow* flowWindow()
{
    kvon::KvonApplication* app = kvon::KvonApplication::Instance();
    return app && app->isInitialized() ? app->MainWindow() : nullptr;
}

QAction* flowAction(const char* name)
{
    kvon::KvonMainWindow* window = flowWindow();
    return window ? window->findChild<QAction*>(QLatin1String(name)) : nullptr;
}

// The recent-model action that names the model, when it is on offer.
QAction* flowRecentAction()
{
    FlowState& s = flowState();
    kvon::KvonMainWindow* window = flowWindow();
    if (!window)
        return nullptr;
    const QString model = QFileInfo(s.model).canonicalFilePath();
    for (QAction* action : window->findChildren<QAction*>(QStringLiteral("action_File_OpenRecent")))
        if (action->isVisible() && QFileInfo(action->data().toString()).canonicalFilePath() == model)
            return action;
    return nullptr;
}

// Runs the action once it is enabled, as the window's refresh leaves it.
bool flowTrigger(QAction* action)
{
    if (!action || !action->isEnabled())
        return false;
    FlowState& s = flowState();
    s.busy = true;
    action->trigger();
    s.busy = false;
    return true;
}

bool flowTriggerNamed(const char* name)
{
    return flowTrigger(flowAction(name));
}

bool flowModelShown()
{
    kvon::KvonMainWindow* window = flowWindow();
    return window
           && window->windowTitle().endsWith(QStringLiteral(" - ") + QFileInfo(flowState().model).completeBaseName());
}

bool flowNoModelShown()
{
    kvon::KvonMainWindow* window = flowWindow();
    return window && !window->windowTitle().contains(QStringLiteral(" - "));
}

// Waits until the file holds `expected` features, then notes the count.
FlowStep flowCountIs(const QString& step, const std::function<bool(qint64)>& expected)
{
    return {QStringLiteral("count ") + step, [step, expected] {
                const qint64 count = flowCountFeatures(flowState().model);
                if (count < 0 || !expected(count))
                    return false;
                flowNote(QStringLiteral("count %1 %2").arg(step).arg(count));
                return true;
            }};
}

FlowStep flowRun(const char* action)
{
    return {QString::fromLatin1(action), [action] { return flowTriggerNamed(action); }};
}

std::vector<FlowStep> flowSteps()
{
    std::vector<FlowStep> steps;
    steps.push_back(flowCountIs(QStringLiteral("before"), [](qint64 n) {
        flowState().before = n;
        return n > 0;
    }));
    steps.push_back(flowRun("action_Project_Open"));
    steps.push_back({QStringLiteral("the model shown"), &flowModelShown});
    steps.push_back(flowRun("action_Edit_Select_All"));
    // Delete follows the selection: it is on offer once features are selected.
    steps.push_back(flowRun("action_Edit_Delete"));
    steps.push_back(flowCountIs(QStringLiteral("deleted"), [](qint64 n) { return n < flowState().before; }));
    // The undo step is recorded after the deletion, off the main thread.
    steps.push_back(flowRun("action_Undo"));
    steps.push_back(flowCountIs(QStringLiteral("undone"), [](qint64 n) { return n == flowState().before; }));
    steps.push_back(flowRun("action_Project_Close"));
    steps.push_back({QStringLiteral("the model closed"), &flowNoModelShown});
    // The model just opened is among the recent models at once.
    steps.push_back({QStringLiteral("action_File_OpenRecent"), [] { return flowTrigger(flowRecentAction()); }});
    steps.push_back({QStringLiteral("the model shown again"), &flowModelShown});
    steps.push_back(flowCountIs(QStringLiteral("reopened"), [](qint64 n) { return n == flowState().before; }));
    steps.push_back({QStringLiteral("action_App_Exit"), [] {
                         QAction* exit = flowAction("action_App_Exit");
                         if (!exit || !exit->isEnabled())
                             return false;
                         // The status goes first: the action ends the program.
                         flowFinish(true, QStringLiteral("window flow done"));
                         flowTrigger(exit);
                         return true;
                     }});
    return steps;
}

void flowPoll()
{
    FlowState& s = flowState();
    if (s.finished || s.busy)
        return;
    if (s.clock.elapsed() > kFlowGiveUpMs || (s.stepClock.isValid() && s.stepClock.elapsed() > kFlowStepMs)) {
        const QString name = s.step < s.steps.size() ? s.steps[s.step].name : QStringLiteral("?");
        QAction* action = flowAction(name.toLatin1().constData());
        return flowFinish(false, QStringLiteral("timed out at %1 (action %2)")
                                     .arg(name)
                                     .arg(action ? (action->isEnabled() ? QStringLiteral("enabled")
                                                                        : QStringLiteral("disabled"))
                                                 : QStringLiteral("not found")));
    }
    if (!flowWindow())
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
    FlowState& s = flowState();
    s.model = QString::fromLocal8Bit(qgetenv("ORIV_E2E_WINDOW_MODEL"));
    s.out = QString::fromLocal8Bit(qgetenv("ORIV_E2E_WINDOW_OUT"));
    if (s.model.isEmpty() || s.out.isEmpty() || s.timer)
        return 0;
    s.steps = flowSteps();
    // The Open command's file question, answered as the user would.
    const QString model = s.model;
    StudioMainWindow::SetOpenFileQuestion(
        [model](QWidget*, const QString&, const QString&, const QString&) { return model; });
    s.clock.start();
    s.timer = new QTimer(QCoreApplication::instance());
    QObject::connect(s.timer, &QTimer::timeout, &flowPoll);
    s.timer->start(50);
    return 0;
}
