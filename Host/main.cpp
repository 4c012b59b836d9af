// terrovan: constructs the application object and drives start-up in the
// order the framework relies on. Exit status: 0 after a normal run, 1 when
// start-up failed, 2 when a command-line script failed.

#include <Studio/RozuzDarkStyle.h>
#include <Studio/StudioApp.h>
#include <Studio/StudioLib.h>
#include <Studio/StudioMainWindow.h>

#include <Framework/CrashReport/VeltoWrapper.h>

#include <Oriv_Platform/Exception.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Log.h>

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>
#include <QTimer>

#include <exception>

#define HOST_STEP_TIMING(text) \
    kvon::LogTiming hostStepTiming(L"start-up: " text, kvon::Log::Info, __FILE__, __LINE__, __func__)

namespace {

constexpr int kHostStartupFailed = 1;
constexpr int kHostScriptFailed = 2;

// The log file of this run, below the user's application data.
void hostOpenLogFile(const StudioApp& app)
{
    const QString fileName = app.GetAppLogFileName();
    if (fileName.isEmpty())
        return;
    kvon::File::MakePath(QFileInfo(fileName).absolutePath().toStdWString());
    if (!kvon::Log::SetLogFile(fileName.toStdWString()))
        KVON_LOG(kvon::Log::Warning, "the log file could not be opened: " << fileName);
}

// A start-up failure the user must hear of: the log has it; with dialogs a
// critical box says it too, or the program would end without a word.
void hostReportStartupFailure(const StudioApp& app, const QString& message)
{
    KVON_LOG(kvon::Log::Fatal, message);
    // A failure inside initialize may come before the studio applied
    // "-NO_DIALOGS": the command line is asked itself.
    if (!app.IsUseDialogsEnabled() || StudioApp::ParseCommandLine(QCoreApplication::arguments().mid(1)).noDialogs)
        return;
    QMessageBox box(QMessageBox::Critical, app.GetApplicationName(), message, QMessageBox::Close, app.MainWindow());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

// initialize with the start-up's own failures turned into a result: the
// framework throws when the coordinate systems cannot be set up.
bool hostInitialize(StudioApp& app, bool& quit)
{
    try {
        return app.initialize(quit);
    } catch (const char* message) {
        hostReportStartupFailure(app, QString::fromUtf8(message ? message : ""));
    } catch (const kvon::Exception& error) {
        hostReportStartupFailure(app, QString::fromStdWString(error.message()));
    } catch (const std::exception& error) {
        hostReportStartupFailure(app, QStringLiteral("start-up failed: ") + QString::fromUtf8(error.what()));
    } catch (...) {
        KVON_LOG(kvon::Log::Fatal, "start-up failed");
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The application's own look, whatever the desktop's: its style, set
    // before the application object exists, and the style's palette.
    QApplication::setDesktopSettingsAware(false);
    auto* style = new RozuzDarkStyle;
    QApplication::setStyle(style);

    StudioApp app(argc, argv);
    app.InitCoordinateSystemsAhead();
    app.InitFontDatabaseAhead();
    // A style's palette applies only when set (a platform theme's would win).
    QApplication::setPalette(style->standardPalette());
    hostOpenLogFile(app);
    // Crashes are caught from here on, with this run's log folder named so
    // that the report of a crash carries the newest log.
    if (const QString logFile = app.GetAppLogFileName(); !logFile.isEmpty())
        kvon::VeltoWrapper::SetLogPath(QFileInfo(logFile).absolutePath());
    kvon::VeltoWrapper::SetAndSuppressUnhandledExceptionFilter();

    if (app.isInstanceRunning())
        return 0;

    // The studio library's resources, before any window shows.
    kvon::StartupStudioLib();

    // The machine-wide settings (an installer's registry keys, the same for
    // every user) ship with the program, in its application folder.
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, QCoreApplication::applicationDirPath());

    // Each start-up step logs how long it took.
    {
        HOST_STEP_TIMING("LoadSettings took:");
        if (!app.LoadSettings())
            return kHostStartupFailed;
    }

    bool quit = false;
    {
        HOST_STEP_TIMING("initialize took:");
        if (!hostInitialize(app, quit)) {
            if (!quit)
                KVON_LOG(kvon::Log::Error, "start-up failed");
            return kHostStartupFailed;
        }
    }

    {
        HOST_STEP_TIMING("main window initialisation took:");
        // Wires the window's commands, docks and home screen; once, before
        // postInitialize.
        if (StudioMainWindow* window = app.MainWindow())
            window->Initialize();
    }
    {
        HOST_STEP_TIMING("LoadPlugins took:");
        app.LoadPlugins();
    }
    {
        HOST_STEP_TIMING("postInitialize took:");
        app.postInitialize();
    }

    // The command line's scripts run as the event loop starts, so that a
    // script can end the application (application.AppExit()).
    bool scriptsSucceeded = true;
    QTimer::singleShot(0, &app, [&app, &scriptsSucceeded] {
        scriptsSucceeded = app.ExecuteCommandLineArguments(app.CommandLineScripts());
        // Without dialogs nobody is there to go on after a failed script.
        if (!scriptsSucceeded && !app.IsUseDialogsEnabled())
            QCoreApplication::exit(kHostScriptFailed);
    });

    const int status = app.exec();
    app.UnloadPlugins();

    kvon::ShutdownStudioLib();

    if (status != 0)
        return status;
    return scriptsSucceeded ? 0 : kHostScriptFailed;
}
