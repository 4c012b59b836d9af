#include "StudioApp.h"

#include <Oriv_Application/ReleaseChannel.h>

#include <BridgeStructure/BridgeLibrary.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonModelSession.h>
#include <Studio/AboutDialog.h>
#include <Studio/CanvasUI/ModelBrowser/ModelBrowserModel.h>
#include <Studio/JsToolTip.h>
#include <Studio/Search/SearchManager.h>
#include <Studio/SettingsModule.h>
#include <Studio/StudioFeature.h>
#include <Studio/StudioMainWindow.h>
#include <Studio/Visibility/SurfaceLayerModule.h>
#include <UIPlatform/API/UIPlatformFeature.h>
#include <UIPlatform/API/UITooltipManager.h>
#include <UIPlatform/API/WebEngineFactory.h>
#include <UIPlatform/API/scripting/Engine.h>
#include <UIPlatform/API/service/UIPlatform.h>
#include <WaterAndUtility/WaterCore/ApplicationContextDrainage.h>
#include <WaterAndUtility/WaterCore/Stack/WaterModelSessionModule.h>
#include <WaterAndUtility/WaterCore/WaterCoreServicesRegister.h>

#include <Oriv_Application/UserSession.h>
#include <Oriv_JavaScript/Engine.h>
#include <Oriv_JavaScript/ScriptDebugger.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Ipc/SharedSegment.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_ServiceFoundation/Service.h>
#include <Oriv_ServiceFoundation/ServiceFoundation.h>

#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>
#include <QSettings>
#include <QSharedMemory>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <limits>

#include <unistd.h>

const QString SINGLE_INSTANCE_KEY = QStringLiteral("Wvxtkmj Uzbnyzwz Jiwyvpw");

// The version of this build, generated from the project version.
extern "C" const char* Oriv_Studio_Version();

namespace {

using kvon::Log;
using kvon::uiplatform::service::UIPlatform;
using kvon::uiplatform::service::UITooltipManager;

const QString kStudioAppName = QStringLiteral("Corvane Terrovan");
const QString kStudioAppShortName = QStringLiteral("Terrovan");
const QString kStudioAppOrganization = QStringLiteral("Corvane");
const QString kStudioAppDomain = QStringLiteral("corvane.com");
const QString kStudioAppFirstLaunchKey = QStringLiteral("FirstLaunch");

bool studioAppIsScriptSwitch(const QString& argument)
{
    return argument.compare(QLatin1String("-script"), Qt::CaseInsensitive) == 0;
}

// The arguments that close an open script entry, besides "-script" itself.
enum class StudioAppSwitch { None, NoDialogs, ScriptDebug, ModelFile };

StudioAppSwitch studioAppSwitchOf(const QString& argument)
{
    if (argument.startsWith(QLatin1String("-NO_DIALOGS"), Qt::CaseInsensitive))
        return StudioAppSwitch::NoDialogs;
    if (argument.startsWith(QLatin1String("-scriptDebug"), Qt::CaseInsensitive))
        return StudioAppSwitch::ScriptDebug;
    if (kvon::File::GetExtensionName(argument.toStdWString(), true) == L".movra")
        return StudioAppSwitch::ModelFile;
    return StudioAppSwitch::None;
}

} // namespace

// ---------------------------------------------------------------------------
// Construction

namespace {

// Read by the web engine when it first starts (a tooltip's page, help):
// its sandbox refuses to run for root and takes the program down with it,
// and offscreen it has no OpenGL to draw with. A value the user set wins.
void studioAppPrepareWebEngine()
{
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (QGuiApplication::platformName() == QLatin1String("offscreen") && !qEnvironmentVariableIsSet("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
}

} // namespace

StudioApp::StudioApp(int& argc, char** argv)
    : KvonApplication(argc, argv)
    , m_instanceSegment(new QSharedMemory(InstanceKey(), this))
    , m_instanceTimer(new QTimer(this))
{
    studioAppPrepareWebEngine();
    Version version;
    if (!ParseVersion(QString::fromLatin1(Oriv_Studio_Version()), version))
        KVON_LOG(Log::Error, "Unable to retrieve application build number from version info.");
    m_shortVersion = QStringLiteral("%1.%2").arg(version.majorVersion).arg(version.minorVersion);
    m_longVersion = QStringLiteral("%1.%2.%3").arg(m_shortVersion).arg(version.build).arg(version.revision);
    m_buildNumber = version.build;

    setApplicationName(GetApplicationName());
    setApplicationVersion(m_longVersion);
    setOrganizationName(kStudioAppOrganization);
    setOrganizationDomain(kStudioAppDomain);

    // The base destructor unregisters every name kept in the list.
    const std::shared_ptr<kvon::ModuleMetaData> noMetaData;
    if (const char* name = kvon::KvonModelSession::RegisterModuleFactory(
            []() -> kvon::ISessionModule* { return new kvon::SurfaceLayerModule(); }, "SurfaceLayerModule",
            noMetaData))
        m_modelSessionFactoryNames.emplace_back(name);
    if (const char* name = kvon::KvonModelSession::RegisterModuleFactory(
            []() -> kvon::ISessionModule* { return kvon::SettingsModule::Create(); }, "SettingsModule", noMetaData))
        m_modelSessionFactoryNames.emplace_back(name);
    // The water library's stack of drainage structures.
    if (const char* name = kvon::KvonModelSession::RegisterModuleFactory(
            []() -> kvon::ISessionModule* { return new kvon::WaterModelSessionModule(); },
            kvon::WaterModelSessionModule::ModuleName, noMetaData))
        m_modelSessionFactoryNames.emplace_back(name);

    // The segment is attached only by isInstanceRunning: an attachment held
    // by an instance that takes no part in the rule would keep a segment left
    // by a crashed instance alive.
}

StudioApp::~StudioApp()
{
    releaseInstanceSegment();
    deleteScriptEngine();
    purgeRetiredEngines(true);

    // What ShuttingDown releases, when the event loop never ran (start-up
    // failed, or a benchmark ended with a model open): the window first,
    // then the services it uses. The user's model list goes after the
    // window, whose home screen reads it while the open model closes.
    delete KvonApplication::MainWindow();
    // Waits for the providers' tasks.
    m_userModels.reset();
    kvon::ServiceFoundation::Destroy();
    if (UIPlatform::IsInitialized())
        UIPlatform::Shutdown();
}

StudioApp* StudioApp::Instance()
{
    return qobject_cast<StudioApp*>(KvonApplication::Instance());
}

void StudioApp::InitializeWebEngine()
{
    // Loads the web library before any window needs it; start-up does not.
    kvon::uiplatform::WebEngineFactory::Get();
}

QString StudioApp::InstanceKey()
{
    // Per user: instances of different users never meet, and one user's
    // segment cannot be taken by another.
    return QStringLiteral("%1-%2").arg(SINGLE_INSTANCE_KEY).arg(::getuid());
}

bool StudioApp::ParseVersion(const QString& text, Version& version)
{
    version = Version();
    const QStringList parts = text.trimmed().split(QLatin1Char('.'));
    if (parts.size() < 2 || parts.size() > 4)
        return false;
    int numbers[4] = {0, 0, 0, 0};
    for (int i = 0; i < parts.size(); ++i) {
        bool ok = false;
        numbers[i] = parts[i].toInt(&ok);
        if (!ok || numbers[i] < 0)
            return false;
    }
    version = Version{numbers[0], numbers[1], numbers[2], numbers[3]};
    return true;
}

// ---------------------------------------------------------------------------
// Identity and typed access

QString StudioApp::GetApplicationName() const
{
    return QStringLiteral("%1").arg(kStudioAppName);
}

QString StudioApp::GetApplicationShortName() const
{
    return QStringLiteral("%1").arg(kStudioAppShortName);
}

QString StudioApp::GetLongAppVersion() const
{
    return m_longVersion;
}

QString StudioApp::GetShortAppVersion() const
{
    return m_shortVersion;
}

int StudioApp::GetApplicationBuildNumber() const
{
    return m_buildNumber;
}

QPixmap StudioApp::GetSplashImage() const
{
    return QPixmap(QStringLiteral(":/Branding/splash_screen.png"));
}

StudioMainWindow* StudioApp::MainWindow() const
{
    return qobject_cast<StudioMainWindow*>(KvonApplication::MainWindow());
}

kvon::ToolTipUI* StudioApp::CreateJsToolTip(const QString& /*text*/, int controlBar, QWidget* parent)
{
    // The tooltip manager sets the content afterwards, so the text is not
    // used. A tooltip belongs to a view's tooltip manager: none without an
    // active view.
    StudioView* view = ActiveDocumentView();
    if (!view)
        return nullptr;
    return new JsToolTip(view, QString(), static_cast<kvon::BalloonInfo::ControlBar>(controlBar), parent);
}

kvon::UserModels* StudioApp::GetUserModels() const
{
    if (!m_userModels)
        KVON_LOG(Log::Error, "Unexpected: Attempt to access empty UserModels");
    return m_userModels.get();
}

kvon::SearchManager* StudioApp::Searcher() const
{
    return m_searchManager.get();
}

void StudioApp::AppAbout()
{
    // A run without dialogs has nobody to close the box.
    if (!IsUseDialogsEnabled())
        return;
    kvon::AboutDialog dialog(MainWindow());
    dialog.exec();
}

void StudioApp::EnterEditMode()
{
}

void StudioApp::EnterSelectionMode()
{
}

// ---------------------------------------------------------------------------
// Factories

kvon::KvonMainWindow* StudioApp::MainWindowFactory()
{
    UITooltipManager::Initialize();

    // The feature "studio" makes the window; the UI platform holds the feature.
    auto feature = std::make_shared<kvon::uiplatform::studio::StudioFeature>();
    if (!UIPlatform::Instance().registerFeature(feature)) {
        KVON_LOG(Log::Error, "the UI feature \"studio\" could not be registered");
        return nullptr;
    }
    StudioMainWindow* window = feature->mainWindow();
    if (window)
        connect(window, &StudioMainWindow::DestroyingSig, this, &StudioApp::onDestroyingMainWindow);
    return window;
}

kvon::KvonDocument* StudioApp::DocumentFactory()
{
    // The document deletes itself when it is closed.
    return new StudioDoc;
}

kvon::KvonView* StudioApp::ViewFactory(QWidget* parent)
{
    return new StudioView(parent);
}

StudioDoc* StudioApp::ActiveDocument()
{
    return qobject_cast<StudioDoc*>(KvonApplication::ActiveDocument());
}

StudioView* StudioApp::ActiveDocumentView()
{
    return qobject_cast<StudioView*>(KvonApplication::ActiveDocumentView());
}

StudioDoc* StudioApp::OpenDocument(const QString& path, bool interactive, bool readOnly, bool markUpgraded,
                                   kvon::DatabaseUpgradeJournal* journal)
{
    return qobject_cast<StudioDoc*>(
        KvonApplication::OpenDocument(path, interactive, readOnly, markUpgraded, journal));
}

void StudioApp::onDestroyingMainWindow()
{
    // Runs inside the window's destructor, which may come after the UI
    // platform has gone at shut-down.
    if (UIPlatform::IsInitialized())
        UIPlatform::Instance().unregisterFeature(kvon::uiplatform::studio::StudioFeature::FEATURE_NAME);
    UITooltipManager::Shutdown();
}

// ---------------------------------------------------------------------------
// Start-up and shut-down

bool StudioApp::StartingUp(bool& quit)
{
    // Before any model opens: a new model's bridge files get the bridge tables.
    kvon::registerBridgeLibrary();
    kvon::ServiceFoundation::Create(GetLocaleStr(), UserSettings());
    UIPlatform::Initialize(GetResourceDataPath().toStdWString(), UserSettings(), true, false);

    kvon::KvonMainWindow* window = CreateMainWindow();
    if (!window)
        return false;
    window->show();
    if (StudioMainWindow* studioWindow = MainWindow())
        studioWindow->RestoreGeometry();

    kvon::ServiceFoundation* foundation = kvon::ServiceFoundation::Instance(true);
    if (foundation->IsOffline()) {
        // Nothing to sign in to: start without a signed-in user rather than
        // wait for a sign-in that cannot come.
        KVON_LOG(Log::Info, "cloud sign-in not available (offline): starting without a signed-in user");
    } else {
        StudioMainWindow* studioWindow = MainWindow();
        if (!studioWindow || !studioWindow->Login()) {
            quit = true;
            return false;
        }
        if (foundation->IsLoginExpired() || !foundation->IsLoginValid()) {
            KVON_LOG(Log::Error, "Invalid or corrupted login token. Please try to start Terrovan again.");
            return false;
        }
    }
    return KvonApplication::StartingUp(quit);
}

bool StudioApp::initialize(bool& quit)
{
    if (!KvonApplication::initialize(quit))
        return false;

    // The water library reaches the framework only through the services
    // registered above, and hears of models only through its context.
    registerServices();
    connect(this, &KvonApplication::DocumentClosing, this, [](kvon::KvonDocument* document) {
        if (document && document->Model())
            kvon::ApplicationContextDrainage::GetInstance()->onDocumentClosing(document->Model());
    });
    connect(this, &KvonApplication::DocumentActivated, this, [this](kvon::KvonView*) {
        kvon::KvonDocument* document = KvonApplication::ActiveDocument();
        kvon::ApplicationContextDrainage::GetInstance()->onActiveModelChanged(document ? document->Model()
                                                                                       : nullptr);
    });

    // The preview-feature manager came with the session; the documents the
    // user opens next ask it about the built-in previews.
    InitBuiltinPreviewFeatures();

    ResetScriptEngine();

    m_searchManager = std::make_unique<kvon::SearchManager>();

    if (kvon::ServiceFoundation* foundation = kvon::ServiceFoundation::Instance(true)) {
        connect(foundation, &kvon::ServiceFoundation::Expired, this, &StudioApp::onSessionExpired,
                Qt::QueuedConnection);
        connect(foundation, &kvon::ServiceFoundation::LoggedOut, this, [this] { Restart(); },
                Qt::QueuedConnection);
    }

    // Parsed once here and kept for the host, so its messages appear once.
    m_commandLineScripts = ParseCommandLineArguments();
    if (m_commandLineScripts.isEmpty())
        updateFirstLaunchState();

    const kvon::UserSession* session = getUserSession();
    return session && session->sessionActive();
}

void StudioApp::postInitialize()
{
    KvonApplication::postInitialize();
    Q_EMIT Initialized();
}

bool StudioApp::beginUserSession()
{
    kvon::Service::Instance();

    m_userModels = std::make_unique<kvon::ModelBrowserModel>(KvonApplication::MainWindow());
    // Lasts as long as the list.
    m_userModels->modelDisconnectRequested.connect([this](std::wstring uri) {
        kvon::KvonDocument* document = KvonApplication::ActiveDocument();
        kvon::KvonModel* model = document ? document->Model() : nullptr;
        if (model && model->Uri().toStdWString() == uri)
            CloseDocument();
        kvon::Service::Instance()->modelManager().DisconnectModel(uri);
    });
    m_userModels->reset();

    return IApplication::beginUserSession();
}

void StudioApp::updateFirstLaunchState()
{
    QSettings* settings = UserSettings();
    if (!settings)
        return;
    const QString value = settings->value(kStudioAppFirstLaunchKey, QString()).toString();
    if (value.toUpper() == QLatin1String("OFF") || value == m_longVersion)
        return;
    settings->setValue(kStudioAppFirstLaunchKey, m_longVersion);
    m_launchState = value.isEmpty() ? kvon::LaunchStateFirst : kvon::LaunchStateFirstAfterUpdate;
    if (kvon::ReleaseChannel::IsPreviewBuild())
        m_tidalLaunchState = m_launchState;
}

void StudioApp::onSessionExpired()
{
    // A run without dialogs has nobody to close the box.
    if (IsUseDialogsEnabled()) {
        QMessageBox::warning(MainWindow(), tr("Login Expired"),
                             tr("Your session has expired. Please note: Terrovan needs to be restarted."),
                             QMessageBox::Ok);
    }
    Restart();
}

void StudioApp::ShuttingDown()
{
    StopScriptEvaluation();

    // The window goes before the services it uses; its destruction also
    // unregisters the feature "studio".
    delete KvonApplication::MainWindow();

    unregisterServices();
    KvonApplication::ShuttingDown();
    kvon::ServiceFoundation::Destroy();
    UIPlatform::Shutdown();

    if (restartRequested) {
        // The new process must find no running instance, and must not run
        // this run's scripts again.
        releaseInstanceSegment();
        const QStringList arguments = RestartArguments(QCoreApplication::arguments().mid(1));
        if (!QProcess::startDetached(QCoreApplication::applicationFilePath(), arguments))
            KVON_LOG(Log::Error, "the application could not be started again: "
                                     << QCoreApplication::applicationFilePath());
    }
}

// ---------------------------------------------------------------------------
// Single instance

namespace {

// The segment holds the request a later start makes (bring the window to the
// front) and the owner's process id. The key is a file's inode number cut to
// 16 bits, so after a crash another segment may answer to it, or one left by
// a killed process with our layout; neither is a running instance.
struct StudioAppInstanceRecord {
    qint64 owner;
    char request;
};

bool studioAppReadInstance(QSharedMemory& segment, StudioAppInstanceRecord& record)
{
    if (segment.size() != int(sizeof record) || !segment.lock())
        return false;
    std::memcpy(&record, segment.constData(), sizeof record);
    segment.unlock();
    return true;
}

void studioAppWriteInstance(QSharedMemory& segment, const StudioAppInstanceRecord& record)
{
    if (!segment.lock())
        return;
    std::memcpy(segment.data(), &record, sizeof record);
    segment.unlock();
}

bool studioAppProcessAlive(qint64 pid)
{
    return pid > 0 && pid <= std::numeric_limits<pid_t>::max() && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

} // namespace

bool StudioApp::isInstanceRunning() const
{
    if (QCoreApplication::arguments().contains(QStringLiteral("-allow-multiple-instances"))) {
        KVON_LOG(Log::Warning, "Terrovan started with '-allow-multiple-instances'");
        return false;
    }

    // A segment left by a crashed instance has no process attached and is
    // made anew; a live instance keeps its own.
    const StudioAppInstanceRecord own{QCoreApplication::applicationPid(), 0};
    bool created = kvon::SharedSegment::Create(*m_instanceSegment, int(sizeof own));
    if (!created && m_instanceSegment->error() == QSharedMemory::AlreadyExists) {
        if (!m_instanceSegment->attach()) {
            // It went between the two calls: its owner ended; take its place.
            created = kvon::SharedSegment::Create(*m_instanceSegment, int(sizeof own));
        } else {
            StudioAppInstanceRecord found{};
            if (!studioAppReadInstance(*m_instanceSegment, found)) {
                // Not ours: leave it (destroyed if nobody else holds it) and try once more.
                m_instanceSegment->detach();
                created = kvon::SharedSegment::Create(*m_instanceSegment, int(sizeof own));
            } else if (!studioAppProcessAlive(found.owner)) {
                KVON_LOG(Log::Info, "the single-instance segment of ended process " << found.owner << " is taken over");
                created = true;
            }
        }
    }
    if (!created && !m_instanceSegment->isAttached()) {
        // No way to find another instance: start rather than refuse.
        KVON_LOG(Log::Warning, "single-instance check failed (" << m_instanceSegment->errorString()
                                                                << "): starting anyway");
        return false;
    }

    if (created) {
        studioAppWriteInstance(*m_instanceSegment, own);
        connect(m_instanceTimer, &QTimer::timeout, this, &StudioApp::onCheckActivateInstance,
                Qt::UniqueConnection);
        m_instanceTimer->setInterval(1000);
        m_instanceTimer->start();
        return false;
    }
    if (m_instanceSegment->lock()) {
        static_cast<StudioAppInstanceRecord*>(m_instanceSegment->data())->request = 1;
        m_instanceSegment->unlock();
    }
    KVON_LOG(Log::Info, "another instance is already running => bringing it to front");
    return true;
}

void StudioApp::onCheckActivateInstance()
{
    char request = 0;
    if (m_instanceSegment->lock()) {
        if (auto* record = static_cast<StudioAppInstanceRecord*>(m_instanceSegment->data())) {
            request = record->request;
            record->request = 0;
        }
        m_instanceSegment->unlock();
    }
    if (request != 1)
        return;

    KVON_LOG(Log::Info, "bringing running instance to front");
    if (kvon::KvonMainWindow* window = KvonApplication::MainWindow()) {
        window->setWindowState(window->isMaximized() ? (Qt::WindowMaximized | Qt::WindowActive)
                                                     : Qt::WindowActive);
        window->raise();
        window->activateWindow();
    }
}

void StudioApp::releaseInstanceSegment()
{
    m_instanceTimer->stop();
    if (m_instanceSegment->isAttached())
        m_instanceSegment->detach();
}

// ---------------------------------------------------------------------------
// Command line

StudioApp::CommandLine StudioApp::ParseCommandLine(const QStringList& arguments)
{
    CommandLine result;
    int open = -1; // the script entry that plain arguments join, or none
    for (const QString& raw : arguments) {
        const QString argument = raw.trimmed();
        if (studioAppIsScriptSwitch(argument)) {
            result.scripts.append(ScriptEntry());
            open = result.scripts.size() - 1;
            continue;
        }
        switch (studioAppSwitchOf(argument)) {
        case StudioAppSwitch::NoDialogs:
            result.noDialogs = true;
            open = -1;
            continue;
        case StudioAppSwitch::ScriptDebug:
            result.scriptDebug = true;
            open = -1;
            continue;
        case StudioAppSwitch::ModelFile:
            result.refused.append(argument);
            open = -1;
            continue;
        case StudioAppSwitch::None:
            break;
        }
        if (open >= 0)
            result.scripts[open].append(argument);
    }
    return result;
}

QStringList StudioApp::RestartArguments(const QStringList& arguments)
{
    QStringList result;
    bool inScript = false;
    for (const QString& raw : arguments) {
        const QString argument = raw.trimmed();
        if (studioAppIsScriptSwitch(argument)) {
            inScript = true;
            continue;
        }
        if (studioAppSwitchOf(argument) != StudioAppSwitch::None)
            inScript = false;
        if (!inScript)
            result.append(raw);
    }
    return result;
}

StudioApp::ScriptEntries StudioApp::ParseCommandLineArguments()
{
    const CommandLine commandLine = ParseCommandLine(QCoreApplication::arguments().mid(1));

    if (commandLine.noDialogs) {
        KVON_LOG(Log::Debug, "found command line arg -NO_DIALOGS: disabling dialogs...");
        SetUseDialogsEnabled(false);
    }
    if (commandLine.scriptDebug) {
        KVON_LOG(Log::Debug, "found command line arg -scriptDebug: enabling script debugging...");
        m_scriptDebugging = true;
    }

    QStringList refusals;
    for (const QString& argument : commandLine.refused) {
        KVON_LOG(Log::Warning, QStringLiteral("command line arg \"%1\" will be ignored (open a model to import 3D models)")
                                   .arg(argument));
        refusals.append(tr("- \"%1\" will be ignored (open a model to import 3D models)").arg(argument));
    }
    if (!refusals.isEmpty() && IsUseDialogsEnabled()) {
        QMessageBox box(QMessageBox::Warning, tr("Command Line Error"), tr("Invalid command line arguments."),
                        QMessageBox::Ok, MainWindow());
        // One refusal a line: joined without a break they would run together.
        box.setDetailedText(refusals.join(QLatin1Char('\n')));
        box.exec();
    }
    return commandLine.scripts;
}

const StudioApp::ScriptEntries& StudioApp::CommandLineScripts() const
{
    return m_commandLineScripts;
}

bool StudioApp::ExecuteCommandLineArguments(const ScriptEntries& entries)
{
    for (const ScriptEntry& entry : entries) {
        if (entry.isEmpty())
            continue;

        ResetScriptEngine();
        EvaluateScriptWithDebugger(m_scriptDebugging);
        zell::js::Engine* engine = m_script.engine.get();

        if (entry.first().endsWith(QLatin1String(".js"), Qt::CaseInsensitive)) {
            QStringList arguments = entry.mid(1);
            arguments.removeAll(QString());
            QScriptValue array = engine->newArray(uint(arguments.size()));
            for (int i = 0; i < arguments.size(); ++i)
                array.setProperty(quint32(i), QScriptValue(arguments[i]));
            engine->globalObject().setProperty(QStringLiteral("args"), array,
                                               QScriptValue::KeepExistingFlags);
            ExecuteScriptFile(entry.first());
        } else {
            ExecuteScript(entry.join(QLatin1Char(' ')), QString());
        }

        if (engine->hasUncaughtException()) {
            // The engine's ScriptError has logged it already.
            // A run without dialogs has nobody to close the box.
            if (IsUseDialogsEnabled()) {
                QMessageBox::critical(MainWindow(), tr("Script Execution Error"),
                                      tr("There occurred errors during execution of a script.\n\n"
                                         "See the Message Log for further details."),
                                      QMessageBox::Ok);
            }
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------
// Script engine

StudioApp::ScriptEnginePair::ScriptEnginePair() = default;
StudioApp::ScriptEnginePair::ScriptEnginePair(ScriptEnginePair&&) noexcept = default;

StudioApp::ScriptEnginePair& StudioApp::ScriptEnginePair::operator=(ScriptEnginePair&& other) noexcept
{
    // Member-wise assignment would delete the debugger first.
    engine.reset();
    debugger = std::move(other.debugger);
    engine = std::move(other.engine);
    return *this;
}

StudioApp::ScriptEnginePair::~ScriptEnginePair() = default;

zell::js::Engine* StudioApp::JavaScriptEngine() const
{
    if (!m_script.engine)
        const_cast<StudioApp*>(this)->ResetScriptEngine();
    return m_script.engine.get();
}

void StudioApp::ResetScriptEngine()
{
    StopScriptEvaluation();

    if (m_script.engine && m_script.engine->isRunning()) {
        // Still unwinding from the abort: keep it (and its relays, so
        // listeners see the run end) until its evaluation has returned.
        connect(m_script.engine.get(), &zell::js::Engine::ScriptIsRunning, this, [this](bool running) {
            if (!running)
                QTimer::singleShot(0, this, [this] { purgeRetiredEngines(false); });
        });
        m_retiredEngines.push_back(std::move(m_script));
    } else {
        deleteScriptEngine();
    }

    m_script.debugger = std::make_unique<zell::js::ScriptDebugger>(this);
    m_script.engine = std::make_unique<zell::js::Engine>(true, m_script.debugger.get(), this);
    zell::js::Engine* engine = m_script.engine.get();

    connect(engine, &zell::js::Engine::PrintOutput, this, &StudioApp::ScriptPrintOutput);
    connect(engine, &zell::js::Engine::ScriptError, this, &StudioApp::ScriptError);
    connect(engine, &zell::js::Engine::ScriptIsRunning, this, &StudioApp::ScriptIsRunning);
    connect(engine, &zell::js::Engine::PrintOutput, this, &StudioApp::LogScriptOutput);
    connect(engine, &zell::js::Engine::ScriptError, this, &StudioApp::LogScriptError);

    engine->globalObject().setProperty(QStringLiteral("application"),
                                       engine->newQObject(this, QScriptEngine::QtOwnership),
                                       QScriptValue::KeepExistingFlags);
    // Command-line scripts build panels from the UI platform's own objects.
    kvon::uiplatform::scripting::Engine::InstallGlobals(*engine);

    Q_EMIT ScriptEngineInitialized(engine);
}

void StudioApp::deleteScriptEngine()
{
    // The engine detaches from its debugger as it goes, so it goes first.
    m_script.engine.reset();
    m_script.debugger.reset();
}

void StudioApp::purgeRetiredEngines(bool all)
{
    for (auto it = m_retiredEngines.begin(); it != m_retiredEngines.end();) {
        if (!all && it->engine->isRunning()) {
            ++it;
            continue;
        }
        it = m_retiredEngines.erase(it);
    }
}

QScriptValue StudioApp::ExecuteScript(const QString& script, const QString& folder)
{
    return JavaScriptEngine()->evaluateScript(script, folder);
}

QScriptValue StudioApp::ExecuteScriptFile(const QString& fileName)
{
    const QString path = QString::fromStdWString(kvon::File::AbsoluteFilePath(fileName.toStdWString()));
    return JavaScriptEngine()->evaluateFile(path);
}

void StudioApp::EvaluateScriptWithDebugger(bool on)
{
    JavaScriptEngine()->evaluateWithDebugger(on);
}

void StudioApp::StopScriptEvaluation()
{
    if (m_script.engine && m_script.engine->isRunning())
        m_script.engine->abortEvaluation();
}

void StudioApp::LogScriptOutput(const QString& message)
{
    KVON_LOG(Log::Info, message);
}

void StudioApp::LogScriptError(const QString& message)
{
    KVON_LOG(Log::Error, message);
}

void StudioApp::UpdateMRUList(const QString& name, const QString& value, unsigned int maxCount, bool remove)
{
    kvon::KvonApplication::UpdateMRUList(name, value, maxCount, remove);
    recentListChanged(name);
}

void StudioApp::UpdateMRUList(const QString& name, const QStringList& value, unsigned int maxCount, bool remove)
{
    kvon::KvonApplication::UpdateMRUList(name, value, maxCount, remove);
    recentListChanged(name);
}

void StudioApp::recentListChanged(const QString& name)
{
    if (StudioMainWindow* window = MainWindow(); window && name == QLatin1String("Mru.Cities"))
        window->UpdateCityMRUListMenuItems();
}
