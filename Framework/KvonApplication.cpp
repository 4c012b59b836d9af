/*
 * Makes and ends the application's long-lived parts and passes many other calls on to the helpers
 * behind `d`, such as settings, folders, locale, units and recently-used lists. LoadSettings opens
 * the stores and hands them to these helpers, so it belongs before initialize, which reads from
 * them. While the event loop runs, a timer drives Idle and the refresh of the actions. The signal
 * aboutToQuit leads to ShuttingDown, and the destructor later releases what the constructor made.
 * Changes of units, culture and navigation flags are announced by signals once the new value is in
 * place.
 */
#include "KvonApplication.h"
#include "KvonApplicationPrivate.h"
#include "KvonAppStartupReport.h"

#include <Framework/ActionManager.h>
#include <Framework/Clipboard/KvonClipboard.h>
#include <Framework/CrashReport/VeltoWrapper.h>
#include <Framework/KvonCityModelManager.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonMainWindow.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonModelSession.h>
#include <Framework/KvonPrompt.h>
#include <Framework/KvonView.h>
#include <Framework/ModelData/ActivityStream.h>
#include <Framework/ModelData/ModelData.h>
#include <Framework/PreviewFeatures/BuiltinPreviewFeatures.h>
#include <UIPlatform/API/service/MainThreadImpl.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_CoreAPI/AssetPolicyRegistry.h>
#include <Oriv_CoreAPI/CoreModelManager.h>
#include <Oriv_Data/Database.h>
#include <Oriv_DesignGeometryCore/ActionLogger.h>
#include <Oriv_DesignGeometryCore/WaypointLogger.h>
#include <Oriv_Generator/TileCacheUpdater.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Math/Vec.h>
#include <Oriv_Platform/Services/CmdDispatch.h>
#include <Oriv_Platform/Services/PlatformLib.h>
#include <Oriv_Platform/Services/ShutdownRegistry.h>
#include <Oriv_Platform/Tasks.h>
#include <Oriv_Platform/ThreadCheck.h>
#include <Oriv_Platform/Units/UnitsManager.h>
#include <Oriv_UiComponents/UiComponents.h>
#include <Oriv_VisAPI/ModelConverterCache.h>
#include <Oriv_Visualization/BrivoGraphicsShare.h>

#include <UIPlatform/API/UITooltipManager.h>

#include <QAccessible>
#include <QBuffer>
#include <QDesktopServices>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImageReader>
#include <QLocale>
#include <QMessageBox>
#include <QMetaType>
#include <QSettings>
#include <QTimer>
#include <QTimerEvent>

#include <algorithm>
#include <climits>

namespace kvon {

KvonApplication* KvonApplication::s_instance = nullptr;

namespace {

QString kvonAppQ(const std::wstring& text)
{
    return QString::fromStdWString(text);
}

std::wstring kvonAppW(const QString& text)
{
    return text.toStdWString();
}

} // namespace

// ---------------------------------------------------------------------------
// Construction and destruction

KvonApplication::KvonApplication(int& argc, char** argv)
    : QApplication(argc, argv)
    , IApplication()
    , d(std::make_unique<Private>(*this))
{
    // The managers exist before s_instance is set, so code that finds the application through
    // Instance() can use them; CmdHandler and GetActionManager dereference them without a check.
    m_coreModelManager = std::make_unique<KvonCityModelManager>();
    m_actionManager = std::make_unique<ActionManager>();
    m_cmdDispatch = std::make_unique<CmdDispatch>();

    s_instance = this;

    // Before anything below can start a task that reports back.
    MainThreadImpl::Initialize();

    m_builtinPreviewFeatures = std::make_unique<BuiltinPreviewFeatures>(this);

    d->registrations.registerServices();
    connect(this, &QCoreApplication::aboutToQuit, this, &KvonApplication::AppAboutToQuit);
    d->registrations.registerModules();
}

KvonApplication::~KvonApplication()
{
    // From here on Instance() gives null, so nothing reaches a half-destroyed application through
    // it. With the timer id at zero, a late tick would go to QApplication in timerEvent instead of
    // refreshing the actions.
    s_instance = nullptr;
    m_appTimerId = 0;
    // The work started ahead has to end before the members go. A future is valid only if its
    // Init...Ahead method was called, hence the check before the wait.
    if (m_coordSysAhead.valid())
        m_coordSysAhead.wait();
    if (m_fontsAhead.valid())
        m_fontsAhead.wait();

    // Registrations are taken back while the managers still exist. The managers are then released
    // in the reverse order of their making, the core model manager last.
    d->registrations.unregisterAll();

    // Plug-ins stay loaded and are not called again.
    d->plugins.clear();
    m_builtinPreviewFeatures.reset();
    m_activityStream.reset();
    m_cmdDispatch.reset();
    m_actionManager.reset();
    m_coreModelManager.reset();
}

// Null until the constructor has made the managers, and again from the start of the destructor, so
// code that can run that early or late has to check the result.
KvonApplication* KvonApplication::Instance()
{
    return s_instance;
}

// ---------------------------------------------------------------------------
// Accessors

CmdDispatch& KvonApplication::CmdHandler()
{
    return *m_cmdDispatch;
}

api::CoreModelManager* KvonApplication::GetCoreModelManager() const
{
    return m_coreModelManager.get();
}

KvonClipboard* KvonApplication::Clipboard() const
{
    return m_clipboard.data();
}

ActivityStream* KvonApplication::GetActivityStream() const
{
    return m_activityStream.get();
}

// The existence of the stream is the switch itself; initialize makes it only when the user setting
// asks for it.
bool KvonApplication::ActivityStreamEnabled() const
{
    return m_activityStream != nullptr;
}

QSettings* KvonApplication::UserSettings() const
{
    return d->settings.user();
}

UserLaunchState KvonApplication::LaunchState() const
{
    return m_launchState;
}

UserLaunchState KvonApplication::SandboxLaunchState() const
{
    return m_sandboxLaunchState;
}

UserLaunchState KvonApplication::TidalLaunchState() const
{
    return m_tidalLaunchState;
}

bool KvonApplication::isStartingUp() const
{
    return m_startingUp;
}

bool KvonApplication::isDocumentPending() const
{
    return m_documentPending;
}

bool KvonApplication::isInitialized() const
{
    return m_initialized;
}

ActionManager& KvonApplication::GetActionManager() const
{
    return *m_actionManager;
}

KvonMainWindow* KvonApplication::MainWindow() const
{
    return m_mainWindow.data();
}

KvonView* KvonApplication::ActiveDocumentView()
{
    KvonMainWindow* window = MainWindow();
    return window ? window->ActiveDocumentView() : nullptr;
}

KvonDocument* KvonApplication::ActiveDocument()
{
    KvonView* view = ActiveDocumentView();
    return view ? view->Document() : nullptr;
}

// An active document decides alone: its model is returned even if that is null, and no session is
// asked. Without a document the session being opened comes next, then the one that
// KvonModelSession::Get finds. The result can be null, which GetActiveModelDb passes on as a null
// database.
KvonModel* KvonApplication::GetActiveModel()
{
    if (KvonDocument* doc = ActiveDocument())
        return doc->Model();
    // While a model is being opened its session is active before its document.
    if (m_activeModelSession)
        return m_activeModelSession->model();
    KvonModelSession* session = KvonModelSession::Get();
    return session ? session->model() : nullptr;
}

Database* KvonApplication::GetActiveModelDb()
{
    KvonModel* model = GetActiveModel();
    return model ? model->Db() : nullptr;
}

QPixmap KvonApplication::GetSplashImage() const
{
    return QPixmap();
}

void KvonApplication::EnterEditMode()
{
}

bool KvonApplication::IsUseDialogsEnabled() const
{
    return m_useDialogs;
}

void KvonApplication::SetUseDialogsEnabled(bool enabled)
{
    m_useDialogs = enabled;
}

// Shares ownership of the prompt, while Prompt() hands out a bare pointer. That pointer holds only
// as long as this prompt stays set or someone else keeps it alive. A null prompt takes the current
// one away.
void KvonApplication::SetPrompt(std::shared_ptr<KvonPrompt> prompt)
{
    ORIV_ASSERT_MAIN_THREAD();
    m_prompt = std::move(prompt);
}

KvonPrompt* KvonApplication::Prompt() const
{
    return m_prompt.get();
}

QString KvonApplication::GetDateFormatW()
{
    return QStringLiteral("dd-MMM-yyyy");
}

QString KvonApplication::GetEnvironmentVariableW(const QString& name)
{
    // The temporary byte array lives until the whole expression ends, so the pointer holds for the
    // call. An unset variable gives a null string.
    return qEnvironmentVariable(name.toLocal8Bit().constData());
}

void KvonApplication::ConfigurePolicies()
{
    AssetPolicyRegistry::Instance().configure();
}

void KvonApplication::ShowYarrelDialog()
{
    Analytics::ShowYarrelDialog(MainWindow());
}

QString KvonApplication::buildNumberText() const
{
    return QString::number(GetApplicationBuildNumber());
}

QString KvonApplication::applicationFolder() const
{
    return kvonAppQ(File::ApplicationFolder());
}

// The log entry comes before the check for dialogs, so a run without dialogs still leaves a trace.
// The text "A" with the details "B" is logged as "A B", while the box keeps the details apart.
// Otherwise the call returns only after the user has closed the box.
void KvonApplication::showCriticalBox(const QString& title, const QString& text,
                                      const QString& details) const
{
    KVON_LOG(Log::Error, text << (details.isEmpty() ? QString() : QStringLiteral(" ") + details));
    if (!m_useDialogs)
        return;
    // Plain text: the texts carry names and messages from outside.
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Close, nullptr,
                    Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    box.setTextFormat(Qt::PlainText);
    if (!details.isEmpty())
        box.setDetailedText(details);
    box.exec();
}

// ---------------------------------------------------------------------------
// Plug-ins

void KvonApplication::InitBuiltinPreviewFeatures()
{
    m_builtinPreviewFeatures->registerPreviewFeatures();
}

void KvonApplication::InitPlugins()
{
    ORIV_ASSERT_MAIN_THREAD();
    d->plugins.InitPlugins(applicationFolder());
}

void KvonApplication::LoadPlugins()
{
    ORIV_ASSERT_MAIN_THREAD();
    d->plugins.LoadPlugins();
    // Every library and plug-in has registered its policy callbacks by now;
    // until this runs the view finds no highlight policy for any class.
    ConfigurePolicies();
    // Sent last, so receivers find the plug-ins loaded and the policies configured.
    Q_EMIT PluginsLoaded();
}

void KvonApplication::UnloadPlugins()
{
    ORIV_ASSERT_MAIN_THREAD();
    d->plugins.UnloadPlugins();
}

// ---------------------------------------------------------------------------
// Start-up, idle and shut-down

bool KvonApplication::StartingUp(bool& /*out*/)
{
    // The crash reporter comes up before the platform library. This implementation leaves the
    // reference untouched and returns true; on false, initialize would stop before it sets up
    // anything else.
    VeltoWrapper::Initialize();
    StartupPlatformLib();
    return true;
}

void KvonApplication::InitCoordinateSystemsAhead()
{
    if (m_coordSysAhead.valid())
        return;
    // The accessibility bridge connects to the session bus on its first
    // query (the window's first label does it), and without a bus address
    // libdbus forks a helper to find one: done now, before PROJ opens its
    // database on the worker, or the child can wait forever in PROJ's fork
    // handler for the lock the worker held, and we for the child.
    QAccessible::isActive();
    // PROJ's libraries load on the set-up's thread for some 20 ms, under the
    // loader's lock, which loading a library or starting a thread takes too.
    // What start-up needs of it meanwhile is done first: the first picture
    // read (the window's icon) loads Qt's image format plug-ins, each asked
    // whether it reads the format before Qt's own readers; and the threads
    // the next start-up tasks run on (the list of fonts among them) start.
    QBuffer nothing;
    // The buffer is empty and the answer is dropped: only the loading of the image format plug-ins
    // matters here.
    QImageReader(&nothing, "png").canRead();
    Tasks::GetTaskPool().Prestart(3);
    // The future is kept so that a second call does nothing and the destructor can wait for the
    // worker.
    m_coordSysAhead = SRSCoordSys::InitAhead();
}

void KvonApplication::InitFontDatabaseAhead()
{
    if (m_fontsAhead.valid())
        return;
    // The application's font reads fontconfig's configuration, which the
    // window's first widget would do; the list of fonts that the first text
    // measured needs is then made on a worker while the window is made (Qt
    // makes it once, under its lock, for whichever thread asks first).
    QGuiApplication::font();
    // The list itself is thrown away; asking for it is what makes Qt fill its font database.
    m_fontsAhead = Tasks::Run(L"listing the fonts (ahead)", [] { QFontDatabase().families(); });
}

// Queued connections look up argument types by the name written in the signal's signature, so the
// same type needs an entry for each spelling in use. Vec3d is therefore registered with and
// without its namespace, and "FeatureID" stands for a plain qint64. Without the matching name, Qt
// cannot copy the argument into the queued event and drops the connection.
void KvonApplication::RegisterQtMetaTypes()
{
    if (QMetaType::type("kvon::Vec3d") == QMetaType::UnknownType)
        qRegisterMetaType<Vec3d>("kvon::Vec3d");
    qRegisterMetaType<Vec3d>("Vec3d");
    qRegisterMetaType<qint64>("FeatureID");
    qRegisterMetaType<std::shared_ptr<api::DataImportConfig>>("SP<api::DataImportConfig>");
    qRegisterMetaType<std::shared_ptr<ModelData>>("SP<kvon::ModelData>");
    qRegisterMetaType<QList<std::shared_ptr<ModelData>>>("QList<SP<kvon::ModelData>>");
    qRegisterMetaType<QList<std::shared_ptr<FendraModelData>>>("QList<SP<kvon::FendraModelData>>");
}

// Needs LoadSettings first, since the recently-used lists, the units and the navigation flags are
// read from the stores opened there. There are three outcomes: true when all is set up, false when
// StartingUp refuses, and a thrown `const char*` when the coordinate systems are not usable. A
// host has to catch that pointer type, as a handler for std::exception does not see it.
bool KvonApplication::initialize(bool& out)
{
    ORIV_ASSERT_MAIN_THREAD();
    if (!StartingUp(out))
        return false;

    RegisterQtMetaTypes();

    // Kept, not dropped: the LL84 check below waits for it.
    m_coordSysInit = Tasks::Run(L"initializing coordinate systems (KvonApplication) ...",
                                [] { return SRSCoordSys::Init(); });

    d->mru.loadMRULists();

    d->units.setupUnits(m_coreModelManager->getResourceDataFolder(), kvonAppW(GetAppDataPath()));

    if (QSettings* settings = UserSettings(); settings && settings->value(QStringLiteral("ShowActivityStream"), false).toBool())
        m_activityStream = std::make_unique<ActivityStream>();

    // About four ticks a second. A coarse timer may be off by 5 percent, so a tick comes after
    // roughly 237 to 263 ms, which lets the system group wake-ups.
    m_appTimerId = startTimer(250, Qt::CoarseTimer);

    UiComponents::Initialize();

    InitPlugins();

    // Wait for the set-up task so that its failure is seen and logged instead
    // of staying in a dropped future.
    if (m_coordSysInit.valid()) {
        try {
            // Rethrows what the task threw. Such a failure is only logged; whether start-up goes
            // on is decided by the LL84 check below.
            m_coordSysInit.get();
        } catch (const std::exception& error) {
            KVON_LOG(Log::Error, "coordinate system set-up failed: " << error.what());
        } catch (...) {
            KVON_LOG(Log::Error, "coordinate system set-up failed");
        }
    }
    // The caller of initialize (the host) tells the user; a plain narrow
    // string, as the hosts of this framework expect.
    if (!SRSCoordSys::LL84())
        throw "The application cannot initialize the coordinate system library. "
              "Uninstall and reinstall Corvane Terrovan, and then try again.";

    IApplication::initialize();

    LoadRegistryNavFlags();

    KvonAppStartupReport::Report(*this);

    KVON_LOG(Log::Info, "KvonApplication: Initialized!");
    // Set as the last step, so isInitialized() stays false after an early return or an exception.
    m_initialized = true;
    return true;
}

// The start-up phase ends here and not in initialize: between the two calls isInitialized() and
// isStartingUp() can both be true.
void KvonApplication::postInitialize()
{
    m_startingUp = false;
}

// Makes the window once. A further call logs an error and returns the existing window. If the
// factory returns null, that is logged and null is returned, and since nothing is kept the next
// call tries again.
KvonMainWindow* KvonApplication::CreateMainWindow()
{
    ORIV_ASSERT_MAIN_THREAD();
    if (m_mainWindow) {
        KVON_LOG(Log::Error, "CreateMainWindow called when main window already exists.");
        return m_mainWindow.data();
    }
    m_mainWindow = MainWindowFactory();
    if (!m_mainWindow)
        KVON_LOG(Log::Error, "MainWindowFactory() failed to create instance.");
    return m_mainWindow.data();
}

// Handles only the application's own timer; ticks of other timers go on to QApplication. The check
// for zero keeps the handler quiet before the timer has started and after AppAboutToQuit has
// stopped it.
void KvonApplication::timerEvent(QTimerEvent* event)
{
    if (m_appTimerId != 0 && event->timerId() == m_appTimerId) {
        // Idle receivers act before the actions are refreshed in the same tick.
        Q_EMIT Idle();
        GetActionManager().UpdateAllActions();
        event->accept();
        return;
    }
    QApplication::timerEvent(event);
}

// Each event Qt delivers on the application's behalf passes through here, which makes it the last
// place to catch what a handler throws: Qt does not support exceptions that travel through its
// event loop. The failed event is logged and reported as not handled.
bool KvonApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        KVON_LOG(Log::Fatal, "unhandled exception: " << error.what());
    } catch (...) {
        KVON_LOG(Log::Fatal, "unhandled exception occured");
    }
    return false;
}

// With a window this only asks for its closing, and does so from the event loop, after the current
// handler has returned. The window is the timer's context object, so the call is dropped if the
// window is destroyed before then. Without a window the event loop is told to end with code 0.
void KvonApplication::AppExit()
{
    if (KvonMainWindow* window = MainWindow()) {
        // The window's close handling decides whether the application ends.
        QTimer::singleShot(0, window, &QWidget::close);
        return;
    }
    QCoreApplication::exit(0);
}

void KvonApplication::Restart()
{
    // Set before the exit begins, so the flag can be read once the event loop has ended.
    restartRequested = true;
    AppExit();
}

void KvonApplication::AppAboutToQuit()
{
    QString details;
    try {
        KVON_LOG(Log::Info, "KvonApplication: ShuttingDown...");
        // The timer stops first, so no tick sends Idle or refreshes actions while the parts they
        // use are being shut down.
        if (m_appTimerId != 0) {
            killTimer(m_appTimerId);
            m_appTimerId = 0;
        }
        ShuttingDown();
        return;
    } catch (const std::exception& error) {
        // Exceptions end here because this slot is called from Qt's own quit sequence. A failing
        // step skips the rest of ShuttingDown, and the user is told with whatever text the
        // exception carries. Three kinds are told apart: standard exceptions, wide strings (a null
        // one counts as empty) and everything else.
        details = tr("Exception: %1").arg(QString::fromUtf8(error.what()));
    } catch (const wchar_t* text) {
        details = tr("Exception: %1").arg(QString::fromStdString(ToUtf8(text ? text : L"")));
    } catch (...) {
        details = tr("Unknown exception");
    }
    const QString name = GetApplicationName();
    showCriticalBox(name, tr("%1 cannot shutdown properly.").arg(name), details);
}

// The order matters. The usage waypoint is logged while analytics is still running, and the
// registered shutdown actions run before the coordinate systems are cleaned up. The platform
// library, started in StartingUp before the rest of initialize, is the last to stop.
void KvonApplication::ShuttingDown()
{
    WaypointLogger().logWaypoint(ActionLogger::Instance().wayPointUsageInfo());
    IApplication::uninitialize();
    Analytics::UnInitialize();
    TileCacheUpdater::ShutDown();
    Database::CloseAllFreeConnections(nullptr);
    VeltoWrapper::Uninitialize();
    ModelConverterCache::Instance().Clear();
    BrivoGraphicsShare::DeleteInstance();
    ShutdownRegistry::CallActions();
    SRSCoordSys::Cleanup();
    ShutdownPlatformLib();
}

// ---------------------------------------------------------------------------
// Translations and locale

void KvonApplication::InitI18N()
{
    ORIV_ASSERT_MAIN_THREAD();
    // Both stores are passed on, and they are null until LoadSettings has opened them; that is why
    // LoadSettings makes this call itself.
    d->locale.InitI18N(this, d->settings.user(), d->settings.system(), applicationFolder());
}

QString KvonApplication::GetLocaleStr() const
{
    return d->locale.name();
}

QString KvonApplication::GetLocaleWinStr() const
{
    return d->locale.winStr();
}

int KvonApplication::getLocaleId() const
{
    return d->locale.id();
}

// Looks the address up in the translations under the context "URL", so each language can have its
// own. With no entry, Qt returns the key itself: a key such as "HelpPage" becomes an address
// without a scheme, which OpenUrl then logs and does not open.
QUrl KvonApplication::GetUrl(const char* key) const
{
    return QUrl(QCoreApplication::translate("URL", key), QUrl::TolerantMode);
}

void KvonApplication::OpenUrl(const QUrl& url) const
{
    // Addresses come from translation files: only web and mail links open.
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")
        && scheme != QLatin1String("mailto")) {
        KVON_LOG(Log::Warning, "not opening '" << url.toString() << "': only http, https and mailto links open");
        return;
    }
    if (QDesktopServices::openUrl(url))
        return;
    // Where nothing opens links the user is told, with the address to open
    // by hand, instead of a click that does nothing.
    KVON_LOG(Log::Info, "no program opened '" << url.toString() << "'");
    // The address is put in after the translation, so translators see only the placeholder. The
    // tip does not wait for the user, unlike the box in showCriticalBox.
    const QString text =
        QCoreApplication::translate("kvon::KvonApplication", "No program here opens web pages: %1").arg(url.toString());
    uiplatform::service::UITooltipManager::ShowBottomTip(MessageBarType::eFailure, text.toStdWString(), 8000);
}

void KvonApplication::OpenUrl(const char* key) const
{
    OpenUrl(GetUrl(key));
}

// ---------------------------------------------------------------------------
// Log file names

QString KvonApplication::GetAppLogPath() const
{
    return d->folders.GetAppLogPath();
}

QString KvonApplication::GenerateNewLogFileName(const QString& prefix, const QString& extension) const
{
    return d->folders.GenerateNewLogFileName(prefix, extension);
}

QString KvonApplication::GetAppLogFileName() const
{
    return d->folders.GetAppLogFileName();
}

// ---------------------------------------------------------------------------
// Start-up files and settings

bool KvonApplication::LoadSettings()
{
    ORIV_ASSERT_MAIN_THREAD();
    if (!d->settings.open(applicationFolder() + QStringLiteral("/identity.ini"), this))
        return false;
    // The helpers keep bare pointers to the stores, which belong to this object as their Qt
    // parent. They are handed over before InitI18N and initializePaths run, so the folders already
    // have their settings when their paths are worked out.
    d->mru.setSettings(d->settings.user());
    d->units.setSettings(d->settings.user());
    d->folders.setSettings(d->settings.user(), d->settings.system());
    InitI18N();
    return d->folders.initializePaths();
}

void KvonApplication::UpdateSettings2018_0(const std::wstring& applicationName) const
{
    // Static, and so independent of the stores opened by LoadSettings.
    KvonAppSettings::UpdateSettings2018_0(applicationName);
}

bool KvonApplication::writeUserSettings(const QString& fileName)
{
    return d->settings.writeUserSettings(fileName);
}

void KvonApplication::readUserSettings(const QString& fileName)
{
    d->settings.readUserSettings(fileName);
}

void KvonApplication::copySettingsWithoutVeltoGroup(QSettings& source, QSettings& target)
{
    KvonAppSettings::copySettingsWithoutVeltoGroup(source, target);
}

// ---------------------------------------------------------------------------
// Folders and paths

bool KvonApplication::CreatePathAndSetValueUserSettings(const QString& key, const QString& path)
{
    return d->folders.CreatePathAndSetValueUserSettings(key, path);
}

// This and the other path getters ask the folders helper, which LoadSettings prepares. The result
// also feeds the units set-up in initialize, one more reason for that order.
QString KvonApplication::GetAppDataPath() const
{
    return d->folders.GetAppDataPath();
}

QString KvonApplication::GetAssetsDataPath() const
{
    return d->folders.GetAssetsDataPath();
}

QString KvonApplication::GetResourceDataPath() const
{
    return d->folders.GetResourceDataPath();
}

QString KvonApplication::GetLocalLibraryDataPath() const
{
    return d->folders.GetLocalLibraryDataPath();
}

QString KvonApplication::GetUserDataPath() const
{
    return d->folders.GetUserDataPath();
}

QString KvonApplication::GetI18nResourceDataPath() const
{
    return d->folders.GetI18nResourceDataPath();
}

QString KvonApplication::GetModelBasePath() const
{
    return d->folders.GetModelBasePath();
}

QString KvonApplication::GetCloudModelEnvPath(ServiceEnvironmentType environment) const
{
    return d->folders.GetCloudModelEnvPath(environment);
}

QString KvonApplication::GetModelStoragePath(ServiceEnvironmentType environment,
                                             const std::wstring& name) const
{
    return d->folders.GetModelStoragePath(environment, name);
}

QString KvonApplication::GetUserDataSourcePath() const
{
    return d->folders.GetUserDataSourcePath();
}

QString KvonApplication::GetUserSaveAsPath() const
{
    return d->folders.GetUserSaveAsPath();
}

QString KvonApplication::GetDefaultUserDataPath() const
{
    return d->folders.GetDefaultUserDataPath();
}

QString KvonApplication::GetDefaultCloudModelCachePath() const
{
    return d->folders.GetDefaultCloudModelCachePath();
}

QString KvonApplication::GetDefaultTileCachePath() const
{
    return d->folders.GetDefaultTileCachePath();
}

bool KvonApplication::SetResourceDataPath(const QString& path)
{
    return d->folders.SetResourceDataPath(path);
}

bool KvonApplication::SetLocalLibraryDataPath(const QString& path)
{
    return d->folders.SetLocalLibraryDataPath(path);
}

void KvonApplication::SetLocalTileCachePath(const QString& path)
{
    d->folders.SetLocalTileCachePath(path);
}

void KvonApplication::SetUserDataPath(const QString& path)
{
    d->folders.SetUserDataPath(path);
}

void KvonApplication::SetModelBasePath(const QString& path)
{
    d->folders.SetModelBasePath(path);
}

void KvonApplication::SetUserDataSourcePath(const QString& path)
{
    d->folders.SetUserDataSourcePath(path);
}

void KvonApplication::SetUserSaveAsPath(const QString& path)
{
    d->folders.SetUserSaveAsPath(path);
}

// ---------------------------------------------------------------------------
// Units and navigation flags

bool KvonApplication::checkForRegDefaultUnits()
{
    return d->units.checkForRegDefaultUnits();
}

Unit KvonApplication::getLegacyUnit(UnitType type, const char*& key) const
{
    return d->units.getLegacyUnit(type, key);
}

void KvonApplication::updateUM_RemoveLegacySettings()
{
    d->units.updateUM_RemoveLegacySettings();
}

Unit KvonApplication::GetUnit(UnitType type) const
{
    return UnitsManager::getUnit(type);
}

UnitCulture KvonApplication::GetUnitCulture() const
{
    return UnitsManager::getUnitCulture();
}

// Changes one type and announces it, but leaves UnitsChanged to the callers, so that a batch ends
// with a single one.
bool KvonApplication::SetUnitInternal(UnitType type, Unit unit)
{
    uiplatform::service::UIPlatform::SetUnit(type, unit);
    Q_EMIT UnitChanged(type);
    return true;
}

void KvonApplication::SetUnit(UnitType type, Unit unit)
{
    ORIV_ASSERT_MAIN_THREAD();
    SetUnitInternal(type, unit);
    Q_EMIT UnitsChanged();
}

// Goes through the types in map order. Three entries give three UnitChanged signals and then one
// UnitsChanged, so a receiver with costly work can wait for the last. An empty map sends nothing.
void KvonApplication::SetUnits(const std::map<UnitType, Unit>& units)
{
    ORIV_ASSERT_MAIN_THREAD();
    if (units.empty())
        return;
    for (const auto& entry : units)
        SetUnitInternal(entry.first, entry.second);
    Q_EMIT UnitsChanged();
}

// Values other than metric and imperial are ignored. There is no check for an unchanged culture,
// so setting the same one again sends all the signals again.
void KvonApplication::SetUnitCulture(UnitCulture culture)
{
    ORIV_ASSERT_MAIN_THREAD();
    if (culture != UC_Metric && culture != UC_Imperial)
        return;
    UnitsManager::setUnitCulture(culture);
    uiplatform::service::UIPlatform::SetUnitCulture(culture);
    Q_EMIT UnitCultureChanged(culture);

    // The active units are read back after the culture has changed and are then sent to the UI
    // platform. Receivers of UnitCultureChanged therefore run before the units have followed;
    // those that need the units should listen to UnitsChanged.
    std::map<UnitType, Unit> units;
    UnitsManager::getActiveUnits(units);
    SetUnits(units);
}

int KvonApplication::NavigationFlags() const
{
    return m_navigationFlags;
}

// Unchanged flags return early, without writing to the store or sending a signal. This also ends
// the loop when a receiver of the signal sets the same flags again.
void KvonApplication::SetNavigationFlags(int flags)
{
    ORIV_ASSERT_MAIN_THREAD();
    if (flags == m_navigationFlags)
        return;
    if (QSettings* settings = UserSettings()) {
        // Only these two bits are stored, each as its own boolean. With just NavInvertArrow set,
        // the store gets false for the buttons and true for the arrow. Any other bit lasts for
        // this run only.
        settings->setValue(QStringLiteral("Nav/InvertButtons"), (flags & NavInvertButtons) != 0);
        settings->setValue(QStringLiteral("Nav/InvertArrow"), (flags & NavInvertArrow) != 0);
    }
    // Assigned before the signal, so a receiver that asks NavigationFlags() gets the new value.
    m_navigationFlags = flags;
    Q_EMIT NavigationFlagsChanged(flags);
}

// Only adds bits: a stored false or a missing key leaves the flag as it is. No signal is sent, so
// code that needs the flags at start-up has to read them after initialize.
void KvonApplication::LoadRegistryNavFlags()
{
    const QSettings* settings = UserSettings();
    if (!settings)
        return;
    if (settings->value(QStringLiteral("Nav/InvertButtons"), false).toBool())
        m_navigationFlags |= NavInvertButtons;
    if (settings->value(QStringLiteral("Nav/InvertArrow"), false).toBool())
        m_navigationFlags |= NavInvertArrow;
}

// ---------------------------------------------------------------------------
// Recently-used lists

const QList<QVariant>& KvonApplication::GetMRUList(const QString& name)
{
    // The caller gets a reference and not a copy; take a copy before a loop that also updates or
    // removes lists.
    return d->mru.GetMRUList(name);
}

QVariant KvonApplication::GetMRUItem(const QString& name) const
{
    return d->mru.GetMRUItem(name);
}

QString KvonApplication::GetMRUItemAsString(const QString& name) const
{
    return d->mru.GetMRUItemAsString(name);
}

QStringList KvonApplication::GetMRUStringList(const QString& name)
{
    return d->mru.GetMRUStringList(name);
}

// Changes to the lists belong on the main thread, as the assertions here and in RemoveMRUList
// demand. This form takes a single string, the one below a list of strings; both pass the limit
// and the remove flag on unchanged.
void KvonApplication::UpdateMRUList(const QString& name, const QString& value, unsigned int maxCount, bool remove)
{
    ORIV_ASSERT_MAIN_THREAD();
    d->mru.UpdateMRUList(name, value, maxCount, remove);
}

void KvonApplication::UpdateMRUList(const QString& name, const QStringList& value, unsigned int maxCount,
                                    bool remove)
{
    ORIV_ASSERT_MAIN_THREAD();
    d->mru.UpdateMRUList(name, value, maxCount, remove);
}

void KvonApplication::RemoveMRUList(const QString& name)
{
    ORIV_ASSERT_MAIN_THREAD();
    d->mru.RemoveMRUList(name);
}

void KvonApplication::FlushMRULists()
{
    d->mru.FlushMRULists();
}

QString KvonApplication::getFirstExistingMRUModel() const
{
    return d->mru.getFirstExistingMRUModel();
}

} // namespace kvon
