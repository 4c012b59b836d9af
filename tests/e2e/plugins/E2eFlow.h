// What the end-to-end test plug-ins share: the model and output folder
// named by the test script, a flow of steps polled from a timer (each step
// tried again until it is done or its deadline passes), the status file the
// script reads, the main window's actions by object name, the model file's
// feature count read on a connection of our own, and the way out of the
// program. Each plug-in is one file: everything here is inline.

#pragma once

#include <Framework/KvonApplication.h>
#include <Framework/KvonMainWindow.h>
#include <Oriv_Platform/Log.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QDir>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <sqlite3.h>

#include <functional>
#include <vector>

namespace oriv::e2e {

// The main window, once the application is up.
inline kvon::KvonMainWindow* mainWindow()
{
    kvon::KvonApplication* app = kvon::KvonApplication::Instance();
    return app && app->isInitialized() ? app->MainWindow() : nullptr;
}

// The main window is up and shown: a flow that works the window waits for it.
inline bool windowShown()
{
    kvon::KvonMainWindow* window = mainWindow();
    return window && window->isVisible();
}

inline QAction* action(const char* name)
{
    kvon::KvonMainWindow* window = mainWindow();
    return window ? window->findChild<QAction*>(QLatin1String(name)) : nullptr;
}

// The panel of the main window's dock once it shows; until then the
// dock's window action opens it as the menu does (null).
template <typename Panel>
inline Panel* dockPanel(const char* dockName, const char* actionName)
{
    kvon::KvonMainWindow* window = mainWindow();
    auto* dock = window ? window->findChild<QDockWidget*>(QLatin1String(dockName)) : nullptr;
    auto* panel = dock ? dock->findChild<Panel*>() : nullptr;
    if (panel && dock->isVisible() && panel->isVisible())
        return panel;
    QAction* open = action(actionName);
    if (open && open->isEnabled() && !open->isChecked())
        open->trigger();
    return nullptr;
}

// Runs the action once it is enabled, as the window's refresh leaves it.
// The file dropped on the main window as a file manager's drag does it:
// enter, then drop. False when the window does not take the drag.
inline bool dropOnMainWindow(const QString& path)
{
    kvon::KvonMainWindow* window = mainWindow();
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    const QPoint at = window->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &drop);
    return true;
}

inline bool trigger(QAction* action)
{
    if (!action || !action->isEnabled())
        return false;
    action->trigger();
    return true;
}

// The window's title names the model it shows after " - ".
inline bool modelShown(const QString& model)
{
    kvon::KvonMainWindow* window = mainWindow();
    return window && window->windowTitle().endsWith(QStringLiteral(" - ") + QFileInfo(model).completeBaseName());
}

inline bool noModelShown()
{
    kvon::KvonMainWindow* window = mainWindow();
    return window && !window->windowTitle().contains(QStringLiteral(" - "));
}

// Ends the program from the event loop, not from inside the caller.
inline void quit()
{
    if (kvon::KvonApplication* app = kvon::KvonApplication::Instance())
        QTimer::singleShot(0, app, [app] { app->AppExit(); });
}

inline bool writeFile(const QString& folder, const QString& name, const QByteArray& data)
{
    QFile file(QDir(folder).filePath(name));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

// The features in the model file: the rows of every feature table the
// file's contents list; -1 when the file cannot be read.
inline qint64 countFeatures(const QString& path)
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

// Runs the action from the event loop once it is enabled and no dialog is
// open: a dialog's exec() must not run inside a step.
inline bool triggerFromLoop(const char* name)
{
    QAction* found = action(name);
    if (!found || !found->isEnabled() || QApplication::activeModalWidget())
        return false;
    QTimer::singleShot(0, found, [found] { found->trigger(); });
    return true;
}

// Model > Close switches to the home screen and keeps the model open behind
// it; a flow that reads the model back from its file afterwards then closes
// it for good, as opening another model would.
inline bool closeModel()
{
    kvon::KvonApplication* app = kvon::KvonApplication::Instance();
    if (!app || !trigger(action("action_Project_Close")))
        return false;
    app->CloseDocument();
    return true;
}

inline bool closeModelFromLoop()
{
    QAction* close = action("action_Project_Close");
    if (!close || !close->isEnabled() || QApplication::activeModalWidget())
        return false;
    QTimer::singleShot(0, close, [] { closeModel(); });
    return true;
}

struct Step {
    QString name;
    std::function<bool()> run; // true when done; a step that fails calls Flow::finish
};

// A step that triggers the window's action once it is enabled.
inline Step triggerStep(const char* name)
{
    return {QLatin1String(name), [name] { return trigger(action(name)); }};
}

// A flow of steps run one after the other from a timer in the program's
// event loop. A step that is not done yet is tried again on the next tick.
class Flow {
public:
    QString model;
    QString out;
    QStringList lines; // status.txt, rewritten on every change
    std::vector<Step> steps;
    QString logName;           // "e2e <name>: <message>" in the program's log
    qint64 giveUpMs = 150000;  // the whole flow
    qint64 stepMs = 60000;     // one step
    bool noteSteps = false;    // a "step <name>" line for every step done
    std::function<bool()> ready = [] { return mainWindow() != nullptr; };
    std::function<QString()> timeoutDetail; // said in brackets when a step times out
    QString waiting; // what the current step last waited for; said when it times out
    std::function<void()> onFailure;        // more for the script to show

    // The model and the output folder from the script's variables; false
    // without them (the plug-in then does nothing) or when already started.
    bool begin(const char* modelVariable, const char* outVariable)
    {
        model = QString::fromLocal8Bit(qgetenv(modelVariable));
        out = QString::fromLocal8Bit(qgetenv(outVariable));
        return !model.isEmpty() && !out.isEmpty() && !m_timer;
    }

    // begin, at the plug-in's load phase only.
    bool beginAtLoad(int phase, const char* modelVariable, const char* outVariable)
    {
        return phase == kvon::KvonApplication::PluginLoad && begin(modelVariable, outVariable);
    }

    // Polls every `intervalMs`, with `tick` in place of the flow's own steps.
    void start(int intervalMs, std::function<void()> tick = {})
    {
        if (!tick)
            tick = [this] { poll(); };
        m_clock.start();
        m_timer = new QTimer(QCoreApplication::instance());
        QObject::connect(m_timer, &QTimer::timeout, m_timer, tick);
        m_timer->start(intervalMs);
    }

    qint64 elapsed() const { return m_clock.elapsed(); }

    void writeStatus() const
    {
        QByteArray text;
        for (const QString& line : lines)
            text += line.toUtf8() + '\n';
        writeFile(out, QStringLiteral("status.txt"), text);
    }

    void note(const QString& line)
    {
        lines << line;
        writeStatus();
    }

    // Ends the flow with "ok <message>" or "failed <message>". A failed
    // flow ends the program; one that succeeds ends it by its last step.
    void finish(bool ok, const QString& message)
    {
        m_finished = true;
        if (m_timer)
            m_timer->stop();
        note((ok ? QStringLiteral("ok ") : QStringLiteral("failed ")) + message);
        if (!ok && onFailure)
            onFailure();
        KVON_LOG(ok ? kvon::Log::Info : kvon::Log::Error, "e2e " << logName.toStdWString() << ": "
                                                                 << message.toStdWString());
        if (!ok)
            quit();
    }

    // A step that waits until the model file holds the features `expected`
    // accepts, then notes "count <step> <n>".
    Step countIs(const QString& step, const std::function<bool(qint64)>& expected)
    {
        return {QStringLiteral("count ") + step, [this, step, expected] {
                    const qint64 count = countFeatures(model);
                    if (count < 0 || !expected(count))
                        return false;
                    note(QStringLiteral("count %1 %2").arg(step).arg(count));
                    return true;
                }};
    }

    // The first step of most flows: the script's model opened as a user
    // opens one; a refusal ends the flow.
    Step openModelStep(const QString& failure = QStringLiteral("the model did not open"))
    {
        return {QStringLiteral("open the sample model"), [this, failure] {
                    if (!kvon::KvonApplication::Instance()->OpenDocument(model, false, false, false, nullptr))
                        finish(false, failure);
                    return true;
                }};
    }

    // The last step: the flow ends with "ok <message>" and so does the program.
    Step doneStep(const QString& name, const QString& message)
    {
        return {name, [this, message] {
                    finish(true, message);
                    quit();
                    return true;
                }};
    }

    QString stepName() const { return m_step < steps.size() ? steps[m_step].name : QStringLiteral("?"); }

    // One tick: the current step, unless one still runs (an action's or a
    // menu's nested event loop ticks too).
    void poll()
    {
        if (m_finished || m_busy)
            return;
        if (m_clock.elapsed() > giveUpMs || (m_stepClock.isValid() && m_stepClock.elapsed() > stepMs)) {
            QString detail = timeoutDetail ? timeoutDetail() : QString();
            if (!waiting.isEmpty())
                detail = detail.isEmpty() ? waiting : waiting + QStringLiteral("; ") + detail;
            return finish(false, QStringLiteral("timed out at %1").arg(stepName())
                                     + (detail.isEmpty() ? QString() : QStringLiteral(" (") + detail + ')'));
        }
        if (!ready())
            return;
        if (!m_stepClock.isValid())
            m_stepClock.start();
        if (m_step >= steps.size())
            return;
        const size_t current = m_step;
        m_busy = true;
        const bool done = steps[current].run();
        m_busy = false;
        if (!done || m_finished)
            return;
        if (noteSteps)
            note(QStringLiteral("step ") + steps[current].name);
        m_step = current + 1;
        waiting.clear();
        m_stepClock.restart();
    }

private:
    size_t m_step = 0;
    QElapsedTimer m_clock;
    QElapsedTimer m_stepClock;
    bool m_busy = false;
    bool m_finished = false;
    QTimer* m_timer = nullptr; // the application's child
};

// The state that steps shared by several plug-ins keep: the flow they note
// in and end, which the plug-in sets before they run.
struct SharedStepState {
    Flow* flow = nullptr;

    // Ends the flow as failed; false, for a step to return.
    bool fail(const QString& message) const
    {
        flow->finish(false, message);
        return false;
    }
};

} // namespace oriv::e2e
