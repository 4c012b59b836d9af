/*
 * Checks the studio application, first through static functions that need no application object
 * (command line, restart arguments, versions), then through a live application whose start-up
 * files lie in a temporary folder. Each fixture test gets a new application, made after any
 * earlier one is destroyed, since Qt allows one per process. Tests that use the user settings call
 * loadSettings() first, which writes the files that LoadSettings() then reads. Script runs are
 * watched through the application's signals and a captured log. In the single-instance tests the
 * test itself plays the other process, through the shared memory segment both sides find by the
 * same key.
 */
#include <Studio/StudioApp.h>

#include "../common/LogCapture.h"
#include "../common/OrphanSegment.h"
#include "../common/TestSupport.h"

#include <Oriv_JavaScript/Engine.h>
#include <Oriv_Platform/Ipc/SharedSegment.h>
#include <Oriv_Platform/Log.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <Oriv_JavaScript/ScriptDebugger.h>
#include <QSettings>
#include <QSharedMemory>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <memory>

#include <unistd.h>

// Declared by hand, so the C linkage and the signature must match the definition: C linkage
// carries no parameter types for the linker to compare.
extern "C" const char* Oriv_Studio_Version();

namespace {

// ---------------------------------------------------------------------------
// The command-line parser and the restart arguments (no application needed)

struct ParseCase {
    // Shown by SCOPED_TRACE when a row fails, as all rows share the same four checks.
    const char* name;
    QStringList arguments;
    // One list for each -script, with the script or its code first and its arguments after it.
    StudioApp::ScriptEntries scripts;
    bool noDialogs;
    bool scriptDebug;
    // Model files, which the parser reports here instead of opening.
    QStringList refused;
};

TEST(StudioAppCommandLineTest, ParsesTheCommandLineTable)
{
    // In the scripts column {} means no entry, while {{}} means one entry without words: in "one
    // -script" the word before the switch is dropped, and the switch still opens an entry. A
    // recognised switch or a model file closes the open entry, so "-script a.js x -NO_DIALOGS y"
    // gives a.js with x, and y is lost. An unrecognised switch is an ordinary argument.
    const ParseCase cases[] = {
        {"file with arguments", {"-script", "tests/a.js", "one", "two"}, {{"tests/a.js", "one", "two"}}, false, false, {}},
        {"code", {"-script", "print(1)"}, {{"print(1)"}}, false, false, {}},
        {"argument before -script is ignored", {"one", "-script"}, {{}}, false, false, {}},
        {"-NO_DIALOGS closes the entry", {"-script", "a.js", "x", "-NO_DIALOGS", "y"}, {{"a.js", "x"}}, true, false, {}},
        {"an argument with a blank stays one", {"-script", "a.js", "two words"}, {{"a.js", "two words"}}, false, false, {}},
        {"a script path with a blank", {"-script", "/tmp/my scripts/a.js", "x"}, {{"/tmp/my scripts/a.js", "x"}}, false, false, {}},
        {"model file refused", {"model.movra"}, {}, false, false, {"model.movra"}},
        {"model file closes the entry", {"-script", "a.js", "m.movra", "z"}, {{"a.js"}}, false, false, {"m.movra"}},
        {"-allow-multiple-instances is an argument", {"-script", "a.js", "-allow-multiple-instances"}, {{"a.js", "-allow-multiple-instances"}}, false, false, {}},
        {"-scriptDebugX counts as -scriptDebug", {"-scriptDebugX", "-script", "x"}, {{"x"}}, false, true, {}},
        {"switches ignore case", {"-SCRIPT", "a.js", "-no_dialogs"}, {{"a.js"}}, true, false, {}},
        {"arguments are trimmed", {" -script ", " a.js ", " b "}, {{"a.js", "b"}}, false, false, {}},
        {"two entries", {"-script", "a.js", "-script", "b.js", "x"}, {{"a.js"}, {"b.js", "x"}}, false, false, {}},
        {"nothing", {}, {}, false, false, {}},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        const StudioApp::CommandLine parsed = StudioApp::ParseCommandLine(c.arguments);
        EXPECT_EQ(parsed.scripts, c.scripts);
        EXPECT_EQ(parsed.noDialogs, c.noDialogs);
        EXPECT_EQ(parsed.scriptDebug, c.scriptDebug);
        EXPECT_EQ(parsed.refused, c.refused);
    }
}

TEST(StudioAppCommandLineTest, RestartKeepsTheSwitchesButNotTheScripts)
{
    // A script's arguments go with the script, whatever they look like. In the second call
    // -allow-multiple-instances appears twice: the one before -script is kept as a switch, the one
    // after a.js is dropped as its argument.
    EXPECT_EQ(StudioApp::RestartArguments({"-NO_DIALOGS", "-script", "a.js", "x", "-scriptDebug", "-script", "print(1)"}),
              QStringList({"-NO_DIALOGS", "-scriptDebug"}));
    EXPECT_EQ(StudioApp::RestartArguments({"-allow-multiple-instances", "-script", "a.js", "-allow-multiple-instances"}),
              QStringList({"-allow-multiple-instances"}));
    EXPECT_EQ(StudioApp::RestartArguments({}), QStringList());
}

TEST(StudioAppCommandLineTest, ParsesVersions)
{
    StudioApp::Version v;
    ASSERT_TRUE(StudioApp::ParseVersion("2019.2.65.0", v));
    EXPECT_EQ(v.majorVersion, 2019);
    EXPECT_EQ(v.minorVersion, 2);
    EXPECT_EQ(v.build, 65);
    EXPECT_EQ(v.revision, 0);
    // Three parts are enough, and the revision is then 0. The build changes from 65 to 2, so the
    // reused variable is really written again.
    ASSERT_TRUE(StudioApp::ParseVersion("1.4.2", v));
    EXPECT_EQ(v.build, 2);
    EXPECT_EQ(v.revision, 0);
    // One part only, letters, five parts and a negative part are refused, as is an empty text.
    for (const char* bad : {"", "1", "a.b", "1.2.3.4.5", "1.-2"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(StudioApp::ParseVersion(bad, v));
        // A refused text also resets the result. Before the first round v still holds 1.4.2, so -1
        // can only come from the failed call.
        EXPECT_EQ(v.majorVersion, -1);
        EXPECT_EQ(v.build, -1);
    }
}

// ---------------------------------------------------------------------------
// The application object

int g_studioAppArgc = 1;
// An array and not a string literal, because argv takes pointers to writable characters.
char g_studioAppName[] = "studioapp-tests";
// Qt keeps using argc and argv for as long as the application lives, so they are globals and not
// locals of a constructor or test. The null closes the list, as in main().
char* g_studioAppArgv[] = {g_studioAppName, nullptr};

// A studio application whose start-up files come from a folder of the test,
// each with a settings organisation of its own.
class TestStudioApp : public StudioApp {
public:
    explicit TestStudioApp(const QString& folder)
        : StudioApp(g_studioAppArgc, g_studioAppArgv)
        , m_folder(folder)
    {
        // A dialog would wait for a user, and the test would hang.
        SetUseDialogsEnabled(false);
    }
    // Takes effect only once construction is over: while the StudioApp constructor runs, a virtual
    // call reaches the base version, and m_folder is not set yet.
    QString applicationFolder() const override { return m_folder; }
    using StudioApp::updateFirstLaunchState;

private:
    QString m_folder;
};

// The order of the members matters: app is declared after folder, so the folder is removed last
// even if TearDown has not destroyed the application.
class StudioAppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An application left by an earlier test must go first, as a second one cannot live beside
        // it.
        oriv::test::destroyApp();
        ASSERT_TRUE(folder.isValid());
        // The single-instance segment is keyed by a file in the temporary
        // folder: a private one keeps parallel test processes apart.
        m_previousTmp = qgetenv("TMPDIR");
        // The folder must exist before TMPDIR names it, and TMPDIR must be set before the
        // application or a test builds the instance key.
        QDir(folder.path()).mkpath("tmp");
        qputenv("TMPDIR", folder.filePath("tmp").toLocal8Bit());
        app = std::make_unique<TestStudioApp>(folder.path());
    }
    void TearDown() override
    {
        // The application goes while TMPDIR still names the private folder, so it shuts down under
        // the same settings it started with.
        app.reset();
        // A null value means that TMPDIR was not set before, so it is unset again and not left as
        // an empty variable.
        if (m_previousTmp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_previousTmp);
    }

    // identity.ini with a private organisation, resource folders, LoadSettings.
    void loadSettings()
    {
        // Static, so the number goes on rising over all tests of the process: the first call gives
        // StudioAppOrg1, the next StudioAppOrg2. Settings stored by one test thus stay out of the
        // next one's.
        static std::atomic<int> counter{0};
        const QString organization = QStringLiteral("StudioAppOrg%1").arg(++counter);
        // On disk the line reads Software\StudioAppOrg1\App after the equals sign, for the first
        // call.
        writeFile("identity.ini", QStringLiteral("ProductRegistryRootKey=Software\\%1\\App\n").arg(organization).toUtf8());
        QDir(folder.path()).mkpath("Resources");
        QDir(folder.path()).mkpath("LocalLibrary");
        // Both paths are relative and name the two folders just made. All of this has to be in
        // place before LoadSettings() reads it.
        writeFile("settings.ini", "[General]\nAppResourcePath=Resources\nContentLocalLibraryPath=LocalLibrary\n");
        ASSERT_TRUE(app->LoadSettings());
    }

    // Creates the folders on the way, so a name such as "scripts/rel.js" works, replaces an
    // existing file, and returns the full path.
    QString writeFile(const QString& name, const QByteArray& content)
    {
        const QString path = folder.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function has one
        // to return. The file is closed when the function ends, so a reader finds the whole
        // content.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        return path;
    }

    int countLines(const oriv::test::LogCapture& log, kvon::Log::Level level, const QString& text) const
    {
        // Counts the lines of this level that contain the text. The cast lets the tests compare
        // with plain int numbers.
        return int(log.count(level, text.toStdWString()));
    }

    QTemporaryDir folder;
    std::unique_ptr<TestStudioApp> app;

private:
    QByteArray m_previousTmp;
};

TEST_F(StudioAppTest, IdentityAndVersionComeFromTheBuild)
{
    StudioApp::Version v;
    // The expected texts are put together from the build's own version string, so the test does
    // not change with the version.
    ASSERT_TRUE(StudioApp::ParseVersion(Oriv_Studio_Version(), v));
    EXPECT_EQ(app->GetShortAppVersion(), QStringLiteral("%1.%2").arg(v.majorVersion).arg(v.minorVersion));
    EXPECT_EQ(app->GetLongAppVersion(),
              QStringLiteral("%1.%2.%3.%4").arg(v.majorVersion).arg(v.minorVersion).arg(v.build).arg(v.revision));
    EXPECT_EQ(app->GetApplicationBuildNumber(), v.build);
    EXPECT_EQ(app->GetApplicationName(), "Corvane Terrovan");
    EXPECT_EQ(app->GetApplicationShortName(), "Terrovan");
    EXPECT_EQ(QCoreApplication::applicationVersion(), app->GetLongAppVersion());
    EXPECT_EQ(QCoreApplication::organizationName(), "Corvane");
    EXPECT_EQ(StudioApp::Instance(), app.get());
    EXPECT_EQ(app->MainWindow(), nullptr);
}

TEST_F(StudioAppTest, TheWebEngineIsReadiedForRootAndOffscreenUnlessTheUserChose)
{
    // Kept because the test changes both variables for the whole process.
    const QByteArray sandbox = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
    const QByteArray backend = qgetenv("QT_QUICK_BACKEND");
    const bool offscreen = QGuiApplication::platformName() == QLatin1String("offscreen");

    // The variables are prepared while the application is constructed, so each half of the test
    // clears or sets them first and then makes a new one.
    app.reset();
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    qunsetenv("QT_QUICK_BACKEND");
    app = std::make_unique<TestStudioApp>(folder.path());
    // For any user but root the variable must stay unset; qgetenv then gives an empty array, which
    // equals QByteArray().
    EXPECT_EQ(qgetenv("QTWEBENGINE_DISABLE_SANDBOX"), ::geteuid() == 0 ? QByteArray("1") : QByteArray());
    EXPECT_EQ(qgetenv("QT_QUICK_BACKEND"), offscreen ? QByteArray("software") : QByteArray());

    app.reset();
    // Both values differ from the ones the application would choose, so an overwritten value would
    // show.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "0");
    qputenv("QT_QUICK_BACKEND", "opengl");
    app = std::make_unique<TestStudioApp>(folder.path());
    EXPECT_EQ(qgetenv("QTWEBENGINE_DISABLE_SANDBOX"), QByteArray("0"));
    EXPECT_EQ(qgetenv("QT_QUICK_BACKEND"), QByteArray("opengl"));

    qputenv("QTWEBENGINE_DISABLE_SANDBOX", sandbox);
    qputenv("QT_QUICK_BACKEND", backend);
}

TEST_F(StudioAppTest, FirstLaunchStateFollowsTheStoredValue)
{
    // Writes the start-up files once. The applications made in the loop read the same files, and
    // so share one settings organisation.
    loadSettings();
    const QString current = app->GetLongAppVersion();
    struct Case {
        const char* name;
        QVariant stored; // invalid: no value
        QString expectedValue;
        kvon::UserLaunchState expectedState;
    };
    const Case cases[] = {
        {"missing", QVariant(), current, kvon::LaunchStateFirst},
        {"empty", QString(), current, kvon::LaunchStateFirst},
        {"this version", current, current, kvon::LaunchStateNone},
        {"off", QString("off"), "off", kvon::LaunchStateNone},
        {"Off", QString("Off"), "Off", kvon::LaunchStateNone},
        {"older version", QString("0.9.1.0"), current, kvon::LaunchStateFirstAfterUpdate},
    };
    QSettings* settings = app->UserSettings();
    ASSERT_NE(settings, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new application for each row, so the launch state of the row before cannot carry over.
        app.reset();
        oriv::test::destroyApp();
        app = std::make_unique<TestStudioApp>(folder.path());
        ASSERT_TRUE(app->LoadSettings());
        // The settings belong to the application, so the pointer taken before the reset is no
        // longer valid and is fetched again.
        settings = app->UserSettings();
        if (c.stored.isValid())
            settings->setValue("FirstLaunch", c.stored);
        else
            settings->remove("FirstLaunch");
        app->updateFirstLaunchState();
        EXPECT_EQ(settings->value("FirstLaunch").toString(), c.expectedValue);
        EXPECT_EQ(app->LaunchState(), c.expectedState);
    }
}

TEST_F(StudioAppTest, ResetGivesAFreshEngineWithTheApplicationOnly)
{
    // The spy can store the engine pointer as a signal argument only if its type is known to Qt's
    // meta-type system.
    qRegisterMetaType<QScriptEngine*>("QScriptEngine*");
    app->ExecuteScript("var kept = 42;", QString());
    EXPECT_EQ(app->ExecuteScript("kept", QString()).toInt32(), 42);
    QSignalSpy initialized(app.get(), &StudioApp::ScriptEngineInitialized);

    // Reset twice, so that a leftover of the first reset would show in the counts of engines and
    // debuggers below.
    app->ResetScriptEngine();
    app->ResetScriptEngine();

    ASSERT_EQ(initialized.count(), 2);
    EXPECT_EQ(initialized.last().at(0).value<QScriptEngine*>(), app->JavaScriptEngine());
    // typeof gives "undefined" for a name that does not exist, where reading the name itself would
    // throw.
    EXPECT_EQ(app->ExecuteScript("typeof kept", QString()).toString(), "undefined");
    EXPECT_EQ(app->ExecuteScript("application.name", QString()).toString(), "Corvane Terrovan");
    // Exactly one engine and one debugger alive.
    EXPECT_EQ(app->findChildren<zell::js::Engine*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
    EXPECT_EQ(app->findChildren<zell::js::ScriptDebugger*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
}

TEST_F(StudioAppTest, PrintedLinesAndErrorsAreRelayedAndLogged)
{
    oriv::test::LogCapture log(kvon::Log::Info);
    QSignalSpy printed(app.get(), &StudioApp::ScriptPrintOutput);
    QSignalSpy errors(app.get(), &StudioApp::ScriptError);
    QSignalSpy running(app.get(), &StudioApp::ScriptIsRunning);

    app->ExecuteScript("print('studio line 1'); print('studio line', 2); print('studio line 3');", QString());

    ASSERT_EQ(printed.count(), 3);
    EXPECT_EQ(printed.at(1).at(0).toString(), "studio line 2");
    EXPECT_EQ(countLines(log, kvon::Log::Info, "studio line"), 3);
    // One script gives two ScriptIsRunning signals.
    EXPECT_EQ(running.count(), 2);

    app->ExecuteScript("throw new Error('studio boom')", QString());
    ASSERT_EQ(errors.count(), 1);
    EXPECT_TRUE(errors.at(0).at(0).toString().contains("studio boom"));
    // The error is relayed as a signal and also logged, but logged only once.
    EXPECT_EQ(countLines(log, kvon::Log::Error, "studio boom"), 1);

    // Relays survive a reset: listeners connect to the application.
    app->ResetScriptEngine();
    app->ExecuteScript("print('after reset')", QString());
    // The three lines from before and the one after the reset: the spy was never connected again.
    EXPECT_EQ(printed.count(), 4);
}

TEST_F(StudioAppTest, StopWithoutARunningEvaluationChangesNothing)
{
    // Stopping must not create an engine, which the empty list of children below shows.
    app->StopScriptEvaluation(); // no engine yet
    EXPECT_TRUE(app->findChildren<zell::js::Engine*>().isEmpty());
    app->ExecuteScript("var x = 1;", QString());
    app->StopScriptEvaluation(); // idle engine
    EXPECT_FALSE(app->JavaScriptEngine()->hasUncaughtException());
    // The variable still has its value, so the engine was neither replaced nor cleared by the
    // stop.
    EXPECT_EQ(app->ExecuteScript("x", QString()).toInt32(), 1);
}

TEST_F(StudioAppTest, ResetDuringAnEvaluationAbortsItAndDeletesTheEngineAfterwards)
{
    zell::js::Engine* first = app->JavaScriptEngine();
    // Turns null when the old engine is really deleted, which may be later than its replacement.
    QPointer<zell::js::Engine> guard(first);
    bool resetDone = false;
    // Fires in a nested event round of the running evaluation.
    QTimer::singleShot(150, app.get(), [&] {
        app->ResetScriptEngine();
        resetDone = true;
    });
    // The loop has no end of its own, so this call returns only because the timer's reset aborts
    // it.
    const QScriptValue result = app->ExecuteScript("var n = 0; while (true) { ++n; }", QString());
    EXPECT_TRUE(resetDone);
    EXPECT_TRUE(result.isError());
    // The old engine is deleted only after its evaluation has ended, so the two live side by side
    // for a while and their addresses must differ.
    EXPECT_NE(app->JavaScriptEngine(), first);
    // waitFor is needed because the old engine is deleted later, not inside the reset.
    ASSERT_TRUE(oriv::test::waitFor([&] { return guard.isNull(); }));
    EXPECT_EQ(app->findChildren<zell::js::Engine*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
    EXPECT_EQ(app->findChildren<zell::js::ScriptDebugger*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
    EXPECT_EQ(app->ExecuteScript("typeof n", QString()).toString(), "undefined");
}

TEST_F(StudioAppTest, ScriptFilesRunAtTheirAbsolutePath)
{
    writeFile("scripts/rel.js", "print('ran ' + args.length);");
    const QString previous = QDir::currentPath();
    // The script is named by a relative path, so the current folder has to be the test's. It is
    // set back straight after the run, before an ASSERT can leave the test.
    QDir::setCurrent(folder.path());
    QSignalSpy printed(app.get(), &StudioApp::ScriptPrintOutput);
    // The file reads args without declaring it. Set here, it also shows that the file runs in the
    // engine already in use.
    app->ExecuteScript("var args = [];", QString());
    app->ExecuteScriptFile("scripts/rel.js");
    QDir::setCurrent(previous);
    ASSERT_EQ(printed.count(), 1);
    EXPECT_EQ(printed.at(0).at(0).toString(), "ran 0");
}

TEST_F(StudioAppTest, CommandLineEntriesRunInFreshEnginesWithTheirArguments)
{
    const QString script = writeFile("my scripts/args.js",
                                     "print(args.length + ':' + args.join('|') + ':' + typeof earlier);");
    QSignalSpy printed(app.get(), &StudioApp::ScriptPrintOutput);

    // The first entry defines earlier and prints nothing, and the empty second one is passed over.
    // The third runs a file with three arguments, of which the empty one is dropped, hence
    // "2:one|two words". The fourth is code: its words are joined with a blank to print(typeof
    // earlier). Both prints find earlier undefined, as each entry has an engine of its own.
    const bool ok = app->ExecuteCommandLineArguments(
        {{"var earlier = 1;"}, {}, {script, "one", "two words", ""}, {"print(typeof", "earlier)"}});

    EXPECT_TRUE(ok);
    ASSERT_EQ(printed.count(), 2);
    EXPECT_EQ(printed.at(0).at(0).toString(), "2:one|two words:undefined");
    EXPECT_EQ(printed.at(1).at(0).toString(), "undefined");
}

TEST_F(StudioAppTest, AFailingCommandLineEntryStopsTheRest)
{
    oriv::test::LogCapture log(kvon::Log::Error);
    const QString failing = writeFile("fail.js", "function studioFails() { throw new Error('studio entry failed'); }\nstudioFails();\n");
    QSignalSpy printed(app.get(), &StudioApp::ScriptPrintOutput);

    EXPECT_FALSE(app->ExecuteCommandLineArguments({{failing}, {"print('second ran')"}}));
    // Nothing was printed, so the second entry did not run after the first one failed.
    EXPECT_EQ(printed.count(), 0);
    EXPECT_EQ(countLines(log, kvon::Log::Error, "studio entry failed"), 1);

    // A file that does not exist fails the same way, logged once too.
    EXPECT_FALSE(app->ExecuteCommandLineArguments({{folder.filePath("missing.js")}, {"print('second ran')"}}));
    EXPECT_EQ(printed.count(), 0);
    EXPECT_EQ(countLines(log, kvon::Log::Error, "missing.js"), 1);
}

// The instance segment as the application lays it out.
struct InstanceRecord {
    // The process id of the running instance. A start compares it with the living processes to
    // tell a running instance from a leftover.
    qint64 owner;
    // Set to 1 by a later start that wants the running instance in front, and back to 0 by that
    // instance once it has answered.
    char request;
};

InstanceRecord* recordOf(QSharedMemory& segment)
{
    // The segment must be attached and at least as large as the record: data() is null before
    // that, and the cast checks nothing.
    return static_cast<InstanceRecord*>(segment.data());
}

TEST_F(StudioAppTest, ALaterStartIsAnsweredByTheFirstInstance)
{
    oriv::test::LogCapture log(kvon::Log::Info);
    // More than a question: when no instance is found, the call also creates the segment and
    // enters this process as its owner.
    ASSERT_FALSE(app->isInstanceRunning()); // this process is the first instance

    QSharedMemory later(StudioApp::InstanceKey());
    ASSERT_TRUE(later.attach());
    ASSERT_EQ(later.size(), int(sizeof(InstanceRecord)));
    // Both sides read and write the record under the segment's lock. It is released before the
    // wait below, since the application needs it to answer.
    later.lock();
    EXPECT_EQ(recordOf(later)->owner, QCoreApplication::applicationPid());
    recordOf(later)->request = 1;
    later.unlock();

    ASSERT_TRUE(oriv::test::waitFor(
        [&] { return countLines(log, kvon::Log::Info, "bringing running instance to front") == 1; }));
    later.lock();
    // The application clears the request after answering, so one request brings it to the front
    // once.
    EXPECT_EQ(recordOf(later)->request, 0);
    later.unlock();
    // The segment lasts as long as somebody is attached. Without this the probe below would still
    // find it after the application is gone.
    later.detach();

    // Once the application is gone, a new start finds no instance.
    app.reset();
    QSharedMemory probe(StudioApp::InstanceKey());
    EXPECT_FALSE(probe.attach());
}

TEST_F(StudioAppTest, AStartFindsTheRunningInstance)
{
    QSharedMemory first(StudioApp::InstanceKey());
    // Here the test holds the segment as the first instance and enters its own process id, which
    // certainly belongs to a living process.
    ASSERT_TRUE(kvon::SharedSegment::Create(first, int(sizeof(InstanceRecord))));
    *recordOf(first) = InstanceRecord{QCoreApplication::applicationPid(), 0};

    oriv::test::LogCapture log(kvon::Log::Info);
    EXPECT_TRUE(app->isInstanceRunning());
    // The start leaves its request in the record. Nothing answers it, because the test only holds
    // the segment, so the 1 can still be read.
    EXPECT_EQ(recordOf(first)->request, 1);
    EXPECT_EQ(countLines(log, kvon::Log::Info, "another instance is already running => bringing it to front"), 1);
}

// A segment that answers to the key but is no running instance: one left by a
// killed process (its owner ended), or another program's segment whose key
// collides with ours. Both stay attached here, so neither can be destroyed.
TEST_F(StudioAppTest, ASegmentOfNoRunningInstanceDoesNotStopTheStart)
{
    {
        // The block ends the test's hold on this segment, so that the key is free for the one of
        // another size below.
        QSharedMemory left(StudioApp::InstanceKey());
        ASSERT_TRUE(kvon::SharedSegment::Create(left, int(sizeof(InstanceRecord))));
        // No process has this id: the kernel's ids stay below 2^22.
        *recordOf(left) = InstanceRecord{0x7ffffff0, 0};

        oriv::test::LogCapture log(kvon::Log::Info);
        EXPECT_FALSE(app->isInstanceRunning());
        EXPECT_EQ(recordOf(left)->owner, QCoreApplication::applicationPid()); // taken over
        EXPECT_EQ(countLines(log, kvon::Log::Info, "another instance is already running"), 0);
    }
    // The application took the first segment over and is attached to it, so it has to go too
    // before the key can be used again.
    app.reset();
    app = std::make_unique<TestStudioApp>(folder.path());

    QSharedMemory foreign(StudioApp::InstanceKey());
    // 4096 bytes is not the size of the record, which marks the segment as another program's.
    ASSERT_TRUE(kvon::SharedSegment::Create(foreign, 4096));
    oriv::test::LogCapture log(kvon::Log::Info);
    // The application cannot use this segment or remove it while the test holds it. It logs a
    // warning and starts all the same.
    EXPECT_FALSE(app->isInstanceRunning());
    EXPECT_EQ(countLines(log, kvon::Log::Warning, "single-instance check failed"), 1);
}

// A crashed instance, or another program killed under a key that collides
// with ours, leaves a segment nobody holds: the start makes it anew.
TEST_F(StudioAppTest, ASegmentLeftByACrashOfAnotherSizeIsMadeAnewForThisInstance)
{
    // Unlike the segments of the test before, nobody is attached to this one, so it can be
    // removed.
    oriv::test::OrphanSegment left(StudioApp::InstanceKey(), 4096);
    ASSERT_TRUE(left.valid());
    oriv::test::LogCapture log(kvon::Log::Info);
    EXPECT_FALSE(app->isInstanceRunning());
    EXPECT_FALSE(left.exists());
    // Replacing the segment worked, so there is no warning as there is for a segment still held by
    // another.
    EXPECT_EQ(countLines(log, kvon::Log::Warning, "single-instance check failed"), 0);

    QSharedMemory later(StudioApp::InstanceKey());
    ASSERT_TRUE(later.attach());
    // The new segment has the record's size and not 4096, so a later start can read the owner and
    // leave a request.
    EXPECT_EQ(later.size(), int(sizeof(InstanceRecord)));
    later.lock();
    EXPECT_EQ(recordOf(later)->owner, QCoreApplication::applicationPid());
    later.unlock();
}

TEST_F(StudioAppTest, GetUserModelsBeforeASessionIsNullAndLogged)
{
    oriv::test::LogCapture log(kvon::Log::Error);
    // A call made too early gives null and one error line, so a caller has to check the result.
    EXPECT_EQ(app->GetUserModels(), nullptr);
    EXPECT_EQ(countLines(log, kvon::Log::Error, "Unexpected: Attempt to access empty UserModels"), 1);
}

} // namespace
