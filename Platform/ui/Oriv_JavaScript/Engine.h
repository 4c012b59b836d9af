#pragma once

// The application's script engine: a QScriptEngine that reports what scripts
// print, their uncaught errors and whether an evaluation runs through Qt
// signals, and can run its evaluations under Qt Script's debugger
// (ScriptDebugger).
//
// Main thread only, like QScriptEngine itself.

#include <QPointer>
#include <QScriptEngine>
#include <QScriptValue>
#include <QString>
#include <QStringList>

namespace zell::js {

class ScriptDebugger;

class Engine : public QScriptEngine {
    Q_OBJECT

public:
    // processEventsWhileRunning: let the event loop run every
    // ProcessEventsIntervalMs during an evaluation, so a window stays
    // responsive and a long script can be stopped from a nested event round.
    // The debugger stays the caller's; it is used only after
    // evaluateWithDebugger(true). A holder of both destroys the engine
    // first: it detaches from the debugger as it goes.
    Engine(bool processEventsWhileRunning, ScriptDebugger* debugger, QObject* parent = nullptr);
    ~Engine() override;

    static constexpr int ProcessEventsIntervalMs = 100;

    // Evaluates script code in `folder`: while it runs, evaluationFolder()
    // answers the folder and relative paths given to evaluateFile resolve
    // against it. The process's current directory is never changed. An empty
    // folder means none (the process's current directory applies).
    QScriptValue evaluateScript(const QString& script, const QString& folder = QString());

    // Evaluates a UTF-8 script file; its folder is the evaluation folder while
    // it runs. A file that cannot be read is an error like any script error:
    // ScriptError is raised, the engine holds an uncaught exception and the
    // error value is returned.
    QScriptValue evaluateFile(const QString& path);

    // Calls a script function like an evaluation: the running state and
    // ScriptError cover it too.
    QScriptValue callFunction(QScriptValue function, const QScriptValue& thisObject,
                              const QScriptValueList& args = QScriptValueList());

    // On: evaluations run attached to the debugger given at construction,
    // starting interrupted at their first statement. Without a debugger the
    // switch is kept but changes nothing.
    void evaluateWithDebugger(bool on);
    bool isEvaluatingWithDebugger() const { return m_withDebugger; }

    // True from the ScriptIsRunning(true) of an evaluation until its
    // ScriptIsRunning(false), and while any other script code of this
    // engine runs.
    bool isRunning() const;

    // Stops the running evaluation (from a nested event round or a native
    // function it called). The evaluation then ends with an uncaught
    // "Script evaluation aborted" error, so callers never take a stopped
    // script for a finished one. Does nothing when no evaluation runs.
    void abortEvaluation();

    // The folder of the innermost running evaluation; empty when none.
    QString evaluationFolder() const;

Q_SIGNALS:
    // Text printed by the script's print(...): its arguments joined by blanks.
    void PrintOutput(const QString& text);
    // An uncaught exception: its text, the line and the backtrace, one item
    // per line.
    void ScriptError(const QString& message);
    // true when an outermost evaluation starts, false when it ends.
    void ScriptIsRunning(bool isRunning);

private:
    template <typename Run>
    QScriptValue run(const QString& folder, Run&& evaluate);
    void reportUncaughtException();
    QScriptValue failWith(const QString& message);

    QPointer<ScriptDebugger> m_debugger;
    bool m_withDebugger = false;
    int m_depth = 0;
    QStringList m_folders;
    // The exception last reported, so that one error passing out through
    // nested evaluations is reported once.
    QScriptValue m_reported;
};

} // namespace zell::js
