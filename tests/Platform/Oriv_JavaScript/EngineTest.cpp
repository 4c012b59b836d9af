/*
 * Runs short scripts through Engine and checks the returned value together with the signals it
 * raises: PrintOutput, ScriptError and ScriptIsRunning. The fixture makes an engine for each test
 * and installs four native functions, through which a script can start a nested evaluation, load a
 * file, run pending events or ask for the current folder. Several rules hold across the tests:
 * nested evaluations count as part of the outermost one, an uncaught error is reported once, and a
 * failed or aborted evaluation does not spoil the next. Tests that need event processing or a
 * debugger build their own engines.
 */
#include <common/MappedLibrary.h>
#include <common/TestSupport.h>

#include <Oriv_JavaScript/Engine.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QScriptContext>
#include <Oriv_JavaScript/ScriptDebugger.h>

#include <QScriptEngineDebugger>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

namespace {

using zell::js::Engine;

// Test-only natives: what a script would reach through objects the
// application installs.
QScriptValue engineTestProcessEvents(QScriptContext*, QScriptEngine* engine)
{
    // Delivers due timers while the script is still on the stack, which is how a stop request can
    // reach an engine that does not process events itself.
    QCoreApplication::processEvents();
    return engine->undefinedValue();
}

QScriptValue engineTestNested(QScriptContext* context, QScriptEngine* engine)
{
    // The cast holds because these natives are installed in Engine objects alone, and Qt Script
    // passes the engine that runs the call. Being called from a script, this evaluation always
    // starts inside another one.
    return static_cast<Engine*>(engine)->evaluateScript(context->argument(0).toString());
}

QScriptValue engineTestLoad(QScriptContext* context, QScriptEngine* engine)
{
    return static_cast<Engine*>(engine)->evaluateFile(context->argument(0).toString());
}

QScriptValue engineTestFolder(QScriptContext*, QScriptEngine* engine)
{
    return static_cast<Engine*>(engine)->evaluationFolder();
}

// Returns void because ASSERT_TRUE needs it. A failure here ends this helper but not the calling
// test. An existing file is emptied first, and the file is closed on return, so the script can be
// evaluated right after.
void writeScript(const QString& path, const QByteArray& utf8)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(utf8);
}

class EngineTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Must come before the engine is made, as Qt Script needs an application object to exist.
        oriv::test::app();
        engine = std::make_unique<Engine>(false, nullptr);
        QScriptValue global = engine->globalObject();
        global.setProperty("processEvents", engine->newFunction(engineTestProcessEvents));
        global.setProperty("nested", engine->newFunction(engineTestNested));
        global.setProperty("load", engine->newFunction(engineTestLoad));
        global.setProperty("folder", engine->newFunction(engineTestFolder));
    }

    std::unique_ptr<Engine> engine;
};

TEST_F(EngineTest, PrintRaisesPrintOutputOncePerCallWithArgumentsJoinedByBlanks)
{
    QSignalSpy printed(engine.get(), &Engine::PrintOutput);
    const QScriptValue result = engine->evaluateScript("print('one'); print(2, 'two', true); print();");

    EXPECT_TRUE(result.isUndefined());
    // The call without arguments counts too: it raises the signal with an empty string instead of
    // being dropped.
    ASSERT_EQ(printed.count(), 3);
    EXPECT_EQ(printed.at(0).at(0).toString(), "one");
    EXPECT_EQ(printed.at(1).at(0).toString(), "2 two true");
    EXPECT_EQ(printed.at(2).at(0).toString(), "");
}

TEST_F(EngineTest, UncaughtExceptionRaisesScriptErrorWithMessageLineAndBacktrace)
{
    QSignalSpy errors(engine.get(), &Engine::ScriptError);
    const QScriptValue result = engine->evaluateScript("var a = 1;\nfunction fail() {\n  throw new Error('boom');\n}\nfail();");

    EXPECT_TRUE(result.isError());
    EXPECT_EQ(result.toString(), "Error: boom");
    EXPECT_TRUE(engine->hasUncaughtException()); // callers read the details from the engine
    ASSERT_EQ(errors.count(), 1);
    const QStringList lines = errors.at(0).at(0).toString().split('\n');
    EXPECT_EQ(lines.value(0), "Error: boom (line 3)");
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines.at(1).startsWith("fail()")) << lines.at(1).toStdString();

    // A syntax error is reported the same way, and a good evaluation
    // afterwards leaves no exception behind.
    EXPECT_TRUE(engine->evaluateScript("var = ;").isError());
    // The spy keeps counting over the whole test: 2 now includes the first error, and the good
    // evaluation below must leave it at 2.
    EXPECT_EQ(errors.count(), 2);
    EXPECT_EQ(engine->evaluateScript("6 * 7").toInt32(), 42);
    EXPECT_FALSE(engine->hasUncaughtException());
    EXPECT_EQ(errors.count(), 2);
}

TEST_F(EngineTest, ScriptIsRunningFramesTheOutermostEvaluationOnly)
{
    QSignalSpy running(engine.get(), &Engine::ScriptIsRunning);
    QList<bool> runningWhilePrinting;
    // Samples the state during each print, since after evaluateScript returns it would be too late
    // to see whether the engine was running.
    QObject::connect(engine.get(), &Engine::PrintOutput, [&] { runningWhilePrinting.append(engine->isRunning()); });

    EXPECT_FALSE(engine->isRunning());
    engine->evaluateScript("print('outer'); nested(\"print('inner')\");");

    // Two evaluations take place but the signal comes twice, not four times: true at the start of
    // the outer one and false at its end. The second print, made from inside the nested one, must
    // still find the engine running.
    ASSERT_EQ(running.count(), 2);
    EXPECT_TRUE(running.at(0).at(0).toBool());
    EXPECT_FALSE(running.at(1).at(0).toBool());
    EXPECT_EQ(runningWhilePrinting, (QList<bool>{true, true}));
    EXPECT_FALSE(engine->isRunning());
}

TEST_F(EngineTest, ErrorPassingOutOfNestedEvaluationIsReportedOnce)
{
    QSignalSpy errors(engine.get(), &Engine::ScriptError);
    const QScriptValue result = engine->evaluateScript("nested(\"throw new Error('inner')\"); 5");

    // The error ends the outer script as well, so its last statement is not reached and the result
    // is the error, not 5. Both evaluations see it fail, yet one report is expected.
    EXPECT_EQ(result.toString(), "Error: inner");
    EXPECT_EQ(errors.count(), 1);
}

// A stop request from a nested event round ends an endless loop, whether
// the engine runs the event loop itself or the script calls something that
// does; the aborted evaluation is an error, and the next one runs normally.
TEST_F(EngineTest, AbortEvaluationFromNestedEventRoundStopsEndlessLoop)
{
    struct Case {
        bool processEventsWhileRunning;
        const char* script;
    };
    for (const Case& c : {Case{true, "while (true) {}"}, Case{false, "while (true) { processEvents(); }"}}) {
        SCOPED_TRACE(c.script);
        // The fixture's engine is made with false, so each case needs an engine of its own, with
        // the native function installed again.
        Engine looping(c.processEventsWhileRunning, nullptr);
        looping.globalObject().setProperty("processEvents", looping.newFunction(engineTestProcessEvents));
        QSignalSpy errors(&looping, &Engine::ScriptError);
        QSignalSpy running(&looping, &Engine::ScriptIsRunning);
        bool runningWhenStopped = false;
        // The timer can fire only in an event round held inside evaluateScript, because the test
        // does not return to an event loop before that. If neither the engine nor the script ran
        // events, the call below would not end.
        QTimer::singleShot(50, &looping, [&] {
            runningWhenStopped = looping.isRunning();
            looping.abortEvaluation();
        });

        const QScriptValue result = looping.evaluateScript(c.script);

        EXPECT_TRUE(runningWhenStopped);
        EXPECT_TRUE(result.isError());
        EXPECT_TRUE(looping.hasUncaughtException());
        ASSERT_EQ(errors.count(), 1);
        EXPECT_TRUE(errors.at(0).at(0).toString().contains("Script evaluation aborted"));
        // An abort must close the frame too: without the final false, a listener would go on
        // taking the script for running.
        ASSERT_EQ(running.count(), 2);
        EXPECT_FALSE(running.at(1).at(0).toBool());
        // The sum of 0 to 999 is 999 * 1000 / 2 = 499500. A stop request still pending from the
        // abort would cut this loop short.
        EXPECT_EQ(looping.evaluateScript("var n = 0; for (var i = 0; i < 1000; ++i) n += i; n").toInt32(), 499500);
    }
}

TEST_F(EngineTest, AbortEvaluationWhileIdleChangesNothing)
{
    // With nothing to stop, the request must be forgotten rather than kept for the next
    // evaluation.
    engine->abortEvaluation();
    EXPECT_FALSE(engine->hasUncaughtException());
    EXPECT_EQ(engine->evaluateScript("1 + 1").toInt32(), 2);
}

TEST_F(EngineTest, EvaluateFileRunsUtf8FileWithItsPathInTheBacktrace)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("greet.js");
    // C3 BC and C3 9F are the UTF-8 bytes of the two non-ASCII letters. The e after them is
    // written as \x65 because a hex escape takes in every hex digit that follows it, and a plain e
    // would be read as part of \x9F.
    writeScript(path, "print('Gr\xC3\xBC\xC3\x9F\x65 ' + args.join('+'));\r\nargs.length;\r\n");
    QSignalSpy printed(engine.get(), &Engine::PrintOutput);
    QStringList args{"one", "two"};
    // Turns the list into a script array, so that join and length work on it.
    engine->globalObject().setProperty("args", qScriptValueFromSequence(engine.get(), args));

    // The value of the file is that of its last statement, args.length, which is 2 here.
    EXPECT_EQ(engine->evaluateFile(path).toInt32(), 2);
    ASSERT_EQ(printed.count(), 1);
    EXPECT_EQ(printed.at(0).at(0).toString(), QString::fromUtf8("Grüße one+two"));

    writeScript(path, "\n\nundefinedFunction();\n");
    QSignalSpy errors(engine.get(), &Engine::ScriptError);
    EXPECT_TRUE(engine->evaluateFile(path).isError());
    ASSERT_EQ(errors.count(), 1);
    EXPECT_TRUE(errors.at(0).at(0).toString().contains(path + ":3")) << errors.at(0).at(0).toString().toStdString();
}

TEST_F(EngineTest, RelativeFilesResolveAgainstTheEvaluationFolderWithoutChangingTheCurrentDirectory)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir("lib"));
    // innerFolder is assigned without var and so becomes a global that the test can read
    // afterwards. The 7 is the file's value, which makes the outer result 7 + 1 = 8.
    writeScript(dir.filePath("lib/inner.js"), "innerFolder = folder(); 7");
    const QString cwd = QDir::currentPath();

    const QScriptValue result = engine->evaluateScript("var outerFolder = folder(); load('lib/inner.js') + 1", dir.path());

    EXPECT_EQ(result.toInt32(), 8);
    EXPECT_EQ(engine->globalObject().property("outerFolder").toString(), dir.path());
    // While a file runs, the folder is the file's own and not that of the script that loaded it.
    EXPECT_EQ(engine->globalObject().property("innerFolder").toString(), dir.filePath("lib"));
    // The current directory belongs to the whole process, so changing it even for a moment would
    // be felt outside the engine.
    EXPECT_EQ(QDir::currentPath(), cwd);
    // The folder lasts as long as the evaluation it was given for.
    EXPECT_TRUE(engine->evaluationFolder().isEmpty());
}

TEST_F(EngineTest, UnreadableFileIsAnUncaughtScriptError)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A folder is tried as well: its path exists, so a test for existence alone would not catch
    // it.
    for (const QString& path : {dir.filePath("missing.js"), dir.path()}) {
        SCOPED_TRACE(path.toStdString());
        QSignalSpy errors(engine.get(), &Engine::ScriptError);

        const QScriptValue result = engine->evaluateFile(path);

        EXPECT_TRUE(result.isError());
        EXPECT_TRUE(engine->hasUncaughtException());
        ASSERT_EQ(errors.count(), 1);
        EXPECT_TRUE(errors.at(0).at(0).toString().contains(QString("Cannot read the script file \"%1\"").arg(path)));
    }

    // From inside a script the failure is catchable like any error.
    EXPECT_EQ(engine->evaluateScript("try { load('missing.js'); 'loaded' } catch (e) { 'caught' }", dir.path()).toString(), "caught");
}

TEST_F(EngineTest, CallFunctionReportsErrorAndRunningStateLikeAnEvaluation)
{
    // The outer parentheses make this an expression whose value is the function. It is evaluated
    // before the spies are made, so its own running signals are not counted.
    const QScriptValue function = engine->evaluateScript("(function (row, classId) { if (classId < 0) throw new Error('bad class'); return classId * 2; })");
    QSignalSpy errors(engine.get(), &Engine::ScriptError);
    QSignalSpy running(engine.get(), &Engine::ScriptIsRunning);

    // The function ignores its first argument, so an invalid value will do; 21 * 2 = 42.
    EXPECT_EQ(engine->callFunction(function, QScriptValue(), {QScriptValue(), QScriptValue(21)}).toInt32(), 42);
    EXPECT_EQ(running.count(), 2);
    EXPECT_TRUE(engine->callFunction(function, QScriptValue(), {QScriptValue(), QScriptValue(-1)}).isError());
    EXPECT_TRUE(engine->hasUncaughtException());
    ASSERT_EQ(errors.count(), 1);
    EXPECT_TRUE(errors.at(0).at(0).toString().startsWith("Error: bad class"));
}

// The debugger itself opens a window and waits for the user, so only the
// switch is driven here: switched off again, it no longer takes part. Qt
// Script's debugger is made (its library loaded) when first switched on.
TEST_F(EngineTest, DebuggerSwitchAttachesAndDetaches)
{
    // Declared before the engines that use it, so it is destroyed after them.
    zell::js::ScriptDebugger debugger;
    Engine debuggable(true, &debugger);
    EXPECT_FALSE(debuggable.isEvaluatingWithDebugger());
    EXPECT_EQ(debugger.debugger(), nullptr);

    debuggable.evaluateWithDebugger(true);
    EXPECT_TRUE(debuggable.isEvaluatingWithDebugger());
    EXPECT_NE(debuggable.agent(), nullptr);
    EXPECT_NE(qobject_cast<QScriptEngineDebugger*>(debugger.debugger()), nullptr);
    EXPECT_TRUE(oriv::test::isLibraryMapped("libOriv_ScriptDebugging.so"));

    debuggable.evaluateWithDebugger(false);
    EXPECT_FALSE(debuggable.isEvaluatingWithDebugger());
    EXPECT_EQ(debuggable.agent(), nullptr);
    // With the debugger detached the error comes back as a result, instead of a window that waits
    // for the user.
    EXPECT_TRUE(debuggable.evaluateScript("throw new Error('no debugger')").isError());

    {
        // Destroyed at the end of the block while still attached: the engine must let go of the
        // debugger, which lives on.
        Engine attachedWhenDeleted(true, &debugger);
        attachedWhenDeleted.evaluateWithDebugger(true);
    }

    Engine withoutDebugger(false, nullptr);
    // Without a debugger the switch is still remembered, but evaluation has to go on as usual.
    withoutDebugger.evaluateWithDebugger(true);
    EXPECT_TRUE(withoutDebugger.isEvaluatingWithDebugger());
    EXPECT_EQ(withoutDebugger.evaluateScript("1").toInt32(), 1);
}

} // namespace
