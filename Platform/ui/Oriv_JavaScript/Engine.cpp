/*
 * Runs script text, script files and script function calls through one wrapper, run(), which
 * counts the nesting and keeps a stack of evaluation folders. The outermost call announces the
 * start and end of running, and each level checks for an uncaught exception. The last reported
 * exception is remembered so that an error crossing several levels is signalled once. A file that
 * cannot be read takes a path of its own, failWith(), and never enters run().
 */
#include "Engine.h"

#include "ScriptDebugger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScriptContext>
#include <QTextStream>

namespace zell::js {

namespace {

// The script's print(...): the arguments as text, joined by blanks.
QScriptValue zellJsPrint(QScriptContext* context, QScriptEngine* engine)
{
    QStringList parts;
    for (int i = 0; i < context->argumentCount(); ++i) {
        parts.append(context->argument(i).toString());
        if (context->state() == QScriptContext::ExceptionState)
            return engine->undefinedValue(); // a throwing toString(): let it propagate
    }
    // Qt Script hands native functions the base engine; the cast gets back to the object that
    // carries the signal.
    if (auto* self = qobject_cast<Engine*>(engine))
        Q_EMIT self->PrintOutput(parts.join(QLatin1Char(' ')));
    return engine->undefinedValue();
}

} // namespace

Engine::Engine(bool processEventsWhileRunning, ScriptDebugger* debugger, QObject* parent)
    : QScriptEngine(parent)
    , m_debugger(debugger)
{
    // Without an interval Qt Script processes no events while a script runs.
    if (processEventsWhileRunning)
        setProcessEventsInterval(ProcessEventsIntervalMs);
    globalObject().setProperty(QStringLiteral("print"), newFunction(zellJsPrint));
}

Engine::~Engine()
{
    // The pointer is a QPointer, so it reads null if the debugger was destroyed first.
    if (m_withDebugger && m_debugger)
        m_debugger->detach();
}

QScriptValue Engine::evaluateScript(const QString& script, const QString& folder)
{
    // An empty folder is pushed as well, so a nested evaluation without a folder hides that of the
    // enclosing one.
    return run(folder, [&] { return evaluate(script); });
}

QScriptValue Engine::evaluateFile(const QString& path)
{
    QString base = evaluationFolder();
    if (base.isEmpty())
        base = QDir::currentPath();
    // With /a/scripts as the running folder, "../lib/x.js" becomes /a/lib/x.js. A path that is
    // already absolute ignores the base.
    const QString absolute = QDir::cleanPath(QDir(base).absoluteFilePath(path));

    QFile file(absolute);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return failWith(tr("Cannot read the script file \"%1\": %2").arg(absolute, file.errorString()));
    QTextStream in(&file);
    in.setCodec("UTF-8");
    const QString code = in.readAll();
    // readAll() reports no failure itself; without this test a file that broke off halfway would
    // run as a shortened script.
    if (file.error() != QFileDevice::NoError)
        return failWith(tr("Cannot read the script file \"%1\": %2").arg(absolute, file.errorString()));

    // Passing the path as the file name lets backtraces name the script.
    return run(QFileInfo(absolute).absolutePath(), [&] { return evaluate(code, absolute); });
}

QScriptValue Engine::callFunction(QScriptValue function, const QScriptValue& thisObject, const QScriptValueList& args)
{
    // The enclosing folder is pushed again, so relative paths inside the function resolve as they
    // do for its caller.
    return run(evaluationFolder(), [&] { return function.call(thisObject, args); });
}

void Engine::evaluateWithDebugger(bool on)
{
    if (on == m_withDebugger)
        return;
    m_withDebugger = on;
    if (!m_debugger)
        return;
    if (on)
        m_debugger->attachTo(this);
    else
        m_debugger->detach();
}

bool Engine::isRunning() const
{
    // The depth also covers the signals sent around an evaluation; isEvaluating() covers script
    // code started without run().
    return m_depth > 0 || isEvaluating();
}

void Engine::abortEvaluation()
{
    if (!isEvaluating())
        return;
    // The value given to the base class becomes the result of the stopped evaluation, hence a real
    // Error object.
    const QScriptValue error = globalObject().property(QStringLiteral("Error")).construct(QScriptValueList() << tr("Script evaluation aborted"));
    QScriptEngine::abortEvaluation(error);
}

QString Engine::evaluationFolder() const
{
    return m_folders.isEmpty() ? QString() : m_folders.last();
}

template <typename Run>
QScriptValue Engine::run(const QString& folder, Run&& evaluate)
{
    // Noted before the depth changes, since the end of the method needs the same answer.
    const bool outermost = m_depth == 0;
    ++m_depth;
    m_folders.append(folder);
    if (outermost) {
        // Forgetting the last error lets a new evaluation report an equal one, such as the same
        // thrown string.
        m_reported = QScriptValue();
        if (m_withDebugger && m_debugger)
            m_debugger->interrupt();
        Q_EMIT ScriptIsRunning(true);
    }

    const QScriptValue result = evaluate();
    // Checked before the folder and depth are unwound, so slots of ScriptError still see the
    // failing evaluation's folder and isRunning() as true.
    if (hasUncaughtException())
        reportUncaughtException();

    m_folders.removeLast();
    --m_depth;
    // Sent after the unwinding, so a slot that starts another script begins a new outermost
    // evaluation.
    if (outermost)
        Q_EMIT ScriptIsRunning(false);
    return result;
}

void Engine::reportUncaughtException()
{
    // An error of a nested evaluation that a native function passes on comes
    // out of every enclosing evaluation as well.
    const QScriptValue exception = uncaughtException();
    // Error objects compare by identity, so two separate errors with the same text are both
    // reported.
    if (m_reported.isValid() && m_reported.strictlyEquals(exception))
        return;
    m_reported = exception;

    QString text = exception.toString();
    const int line = uncaughtExceptionLineNumber();
    if (line > 0)
        text += tr(" (line %1)").arg(line);
    const QStringList backtrace = uncaughtExceptionBacktrace();
    if (!backtrace.isEmpty())
        text += QLatin1Char('\n') + backtrace.join(QLatin1Char('\n'));
    Q_EMIT ScriptError(text);
}

QScriptValue Engine::failWith(const QString& message)
{
    // Thrown like a script error, so callers that look at the engine's
    // uncaught exception see the failure too.
    const QScriptValue error = currentContext()->throwError(message);
    // Recorded before the signal so that an enclosing run(), which finds the same exception, does
    // not report it again.
    m_reported = error;
    Q_EMIT ScriptError(error.toString());
    return error;
}

} // namespace zell::js
