#include "KvonApplication.h"

#include <Framework/ActionManager.h>
#include <Framework/Clipboard/KvonClipboard.h>
#include <Framework/CrashReport/VeltoWrapper.h>
#include <Framework/DesignViews/DesignViewModule.h>
#include <Framework/KvonCityModelManager.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonMainWindow.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonModelSession.h>
#include <Framework/KvonView.h>
#include <Framework/ModelData/ActivityStream.h>
#include <Framework/ModelData/ModelData.h>
#include <Framework/PerformanceOptions.h>
#include <Framework/PreviewFeatures/BuiltinPreviewFeatures.h>
#include <Framework/PreviewFeatures/PreviewFeatureManager.h>
#include <Framework/PropertyStack/StackModule.h>
#include <Framework/PropertyStack/StackUserSessionModule.h>
#include <Framework/Services/BridgeServicesImpl.h>
#include <Framework/Services/ModelCoreServicesImpl.h>
#include <Framework/Services/QuantitiesServicesImpl.h>
#include <Framework/Services/RoadServicesImpl.h>
#include <Framework/Services/SiteDesignFrameworkServiceImpl.h>
#include <Framework/Services/WaterUtilityServicesImpl.h>
#include <Framework/SharedPanels/CorePanelsModule.h>
#include <Framework/SharedPanels/MultiFeatureStackModule.h>
#include <Framework/SharedPanels/PanelModule.h>
#include <Framework/SharedPanels/TerrainModelSessionModule.h>
#include <Framework/Widgets/ModelExplorerTree/ModelExplorer.h>
#include <UIPlatform/API/service/MainThreadImpl.h>
#include <UIPlatform/API/service/UIPlatform.h>
#include <UIPlatform/API/styles/StyleSheetReader.h>

#include <Oriv_Application/ReleaseChannel.h>
#include <Oriv_Application/UserSession.h>
#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_CoreAPI/AssetPolicyRegistry.h>
#include <Oriv_CoreAPI/CoreModelManager.h>
#include <Oriv_Data/Database.h>
#include <Oriv_DesignGeometryCore/ActionLogger.h>
#include <Oriv_DesignGeometryCore/WaypointLogger.h>
#include <Oriv_Generator/TileCacheUpdater.h>
#include <Oriv_ModelCore/IBridgeServices.h>
#include <Oriv_ModelCore/IModelCoreServices.h>
#include <Oriv_ModelCore/IQuantitiesServices.h>
#include <Oriv_ModelCore/IRoadServices.h>
#include <Oriv_ModelCore/ISiteDesignFrameworkService.h>
#include <Oriv_ModelCore/IWaterUtilityServices.h>
#include <Oriv_Platform/Exception.h>
#include <Oriv_Platform/Files/DynamicLib.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Math/Vec.h>
#include <Oriv_Platform/Services/CmdDispatch.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Oriv_Platform/Services/PlatformLib.h>
#include <Oriv_Platform/Services/ShutdownRegistry.h>
#include <Oriv_Platform/Tasks.h>
#include <Oriv_Platform/Units/LocaleSettings.h>
#include <Oriv_Platform/Units/UnitsManager.h>
#include <Oriv_ServiceFoundation/ServiceFoundation.h>
#include <Oriv_UiComponents/UiComponents.h>
#include <Oriv_VisAPI/ModelConverterCache.h>
#include <Oriv_Visualization/BrivoGraphicsShare.h>

#include <QDateTime>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QMetaType>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QTimerEvent>
#include <QTranslator>

#include <algorithm>
#include <climits>
#include <typeinfo>

namespace kvon {

KvonApplication* KvonApplication::s_instance = nullptr;

namespace {

const QString kKvonAppProductFolder = QStringLiteral("Corvane Terrovan");
const QString kKvonAppPreviewChannel = QStringLiteral("Tidal Preview");

QString kvonAppQ(const std::wstring& text)
{
    return QString::fromStdWString(text);
}

std::wstring kvonAppW(const QString& text)
{
    return text.toStdWString();
}

QString kvonAppJoin(const QString& folder, const QString& name)
{
    return kvonAppQ(File::ConcatPaths(kvonAppW(folder), kvonAppW(name)));
}

// Folders handed to the core-model manager: forward slashes and exactly one
// trailing "/" (an empty text stays empty).
QString kvonAppNormalizedFolder(QString folder)
{
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

// Where per-user application data lives (the roaming application data of
// the original platform); empty when the system cannot say.
QString kvonAppRoamingDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

// A locale name becomes part of folder paths, so only plain names pass.
bool kvonAppIsPlainLocaleName(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]+$"));
    return plain.match(name).hasMatch();
}

// The Windows language abbreviation and identifier of a locale name.
struct KvonAppWindowsLocale {
    const char* name;
    const char* abbreviation;
    int id;
};

const KvonAppWindowsLocale kKvonAppWindowsLocales[] = {
    {"cs-CZ", "CSY", 1029}, {"da-DK", "DAN", 1030}, {"de-AT", "DEA", 3079},
    {"de-CH", "DES", 2055}, {"de-DE", "DEU", 1031}, {"el-GR", "ELL", 1032},
    {"en-AU", "ENA", 3081}, {"en-CA", "ENC", 4105}, {"en-GB", "ENG", 2057},
    {"en-IE", "ENI", 6153}, {"en-IN", "ENN", 16393}, {"en-NZ", "ENZ", 5129},
    {"en-US", "ENU", 1033}, {"es-ES", "ESN", 3082}, {"es-MX", "ESM", 2058},
    {"fi-FI", "FIN", 1035}, {"fr-BE", "FRB", 2060}, {"fr-CA", "FRC", 3084},
    {"fr-CH", "FRS", 4108}, {"fr-FR", "FRA", 1036}, {"hu-HU", "HUN", 1038},
    {"it-CH", "ITS", 2064}, {"it-IT", "ITA", 1040}, {"ja-JP", "JPN", 1041},
    {"ko-KR", "KOR", 1042}, {"nb-NO", "NOR", 1044}, {"nl-BE", "NLB", 2067},
    {"nl-NL", "NLD", 1043}, {"pl-PL", "PLK", 1045}, {"pt-BR", "PTB", 1046},
    {"pt-PT", "PTG", 2070}, {"ro-RO", "ROM", 1048}, {"ru-RU", "RUS", 1049},
    {"sk-SK", "SKY", 1051}, {"sv-SE", "SVE", 1053}, {"tr-TR", "TRK", 1055},
    {"uk-UA", "UKR", 1058}, {"zh-CN", "CHS", 2052}, {"zh-HK", "ZHH", 3076},
    {"zh-TW", "CHT", 1028},
};

// Unknown names give an empty abbreviation and 0, as Windows answers them.
KvonAppWindowsLocale kvonAppWindowsLocale(const QString& name)
{
    for (const KvonAppWindowsLocale& locale : kKvonAppWindowsLocales) {
        if (name.compare(QLatin1String(locale.name), Qt::CaseInsensitive) == 0)
            return locale;
    }
    return {"", "", 0};
}

// The default units that older versions kept in the user settings.
struct KvonAppLegacyUnit {
    UnitType type;
    const char* key;
    int first;
    int last;
};

const KvonAppLegacyUnit kKvonAppLegacyUnits[] = {
    {UT_Length, "DefaultLengthUnit", 0, 12},       {UT_Width, "DefaultWidthUnit", 0, 12},
    {UT_Stationing, "DefaultStationingUnit", 3, 7}, {UT_Speed, "DefaultSpeedUnit", 13, 17},
    {UT_Area, "DefaultAreaUnit", 18, 26},           {UT_Volume, "DefaultVolumeUnit", 27, 35},
    {UT_Weight, "DefaultWeightUnit", 36, 38},       {UT_Stress, "DefaultStressUnit", 39, 40},
    {UT_Moment, "DefaultMomentUnit", 41, 42},       {UT_Slope, "DefaultSlopeUnit", 43, 45},
    {UT_Angle, "DefaultAngleUnit", 46, 47},
};

const KvonAppLegacyUnit* kvonAppLegacyUnitEntry(UnitType type)
{
    for (const KvonAppLegacyUnit& entry : kKvonAppLegacyUnits) {
        if (entry.type == type)
            return &entry;
    }
    return nullptr;
}

// The stored legacy unit of the entry when it is valid for its type, else
// UOM_None.
Unit kvonAppLegacyValue(const QSettings* settings, const KvonAppLegacyUnit& entry)
{
    if (!settings)
        return UOM_None;
    const int value = settings->value(QLatin1String(entry.key), int(UOM_None)).toInt();
    if (value == UOM_None || value < entry.first || value > entry.last)
        return UOM_None;
    return Unit(value);
}

} // namespace

// ---------------------------------------------------------------------------
// Construction and destruction

KvonApplication::KvonApplication(int& argc, char** argv)
    : QApplication(argc, argv)
    , IApplication()
{
    m_coreModelManager = std::make_unique<KvonCityModelManager>();
    m_actionManager = std::make_unique<ActionManager>();
    m_cmdDispatch = std::make_unique<CmdDispatch>();

    s_instance = this;

    // Before anything below can start a task that reports back.
    MainThreadImpl::Initialize();

    m_builtinPreviewFeatures = std::make_unique<BuiltinPreviewFeatures>(this);

    DynamicServiceManager& services = DynamicServiceManager::instance();
    services.registerService(std::make_shared<ModelCoreServicesImpl>(), typeid(ModelCore::IModelCoreServices));
    services.registerService(std::make_shared<RoadServicesImpl>(), typeid(ModelCore::IRoadServices));
    services.registerService(std::make_shared<BridgeServicesImpl>(), typeid(ModelCore::IBridgeServices));
    services.registerService(std::make_shared<WaterUtilityServicesImpl>(),
                             typeid(ModelCore::IWaterUtilityServices));
    services.registerService(std::make_shared<SiteDesignFrameworkServiceImpl>(),
                             typeid(ModelCore::ISiteDesignFrameworkService));
    services.registerService(std::make_shared<QuantitiesServicesImpl>(),
                             typeid(ModelCore::IQuantitiesServices));

    connect(this, &QCoreApplication::aboutToQuit, this, &KvonApplication::AppAboutToQuit);

    PreviewFeatureManager::Register();

    // A refused registration (null name) leaves that module absent.
    const std::shared_ptr<ModuleMetaData> noMetaData;
    if (const char* name = getUserSession()->registerModuleFactory(
            []() -> ISessionModule* { return new StackUserSessionModule(); }, nullptr, noMetaData))
        m_userSessionFactoryNames.emplace_back(name);

    auto registerModelModule = [this, &noMetaData](std::function<ISessionModule*()> factory,
                                                    const char* name) {
        if (const char* filed = KvonModelSession::RegisterModuleFactory(std::move(factory), name, noMetaData))
            m_modelSessionFactoryNames.emplace_back(filed);
    };
    registerModelModule([]() -> ISessionModule* { return ModelExplorer::Create(); }, "ModelExplorer");
    registerModelModule([]() -> ISessionModule* { return new StackModule(); }, nullptr);
    registerModelModule([]() -> ISessionModule* { return DesignViewModule::Create(); }, "DesignViewModule");
    registerModelModule([]() -> ISessionModule* { return new CorePanelsModule(); }, nullptr);
    registerModelModule([]() -> ISessionModule* { return new MultiFeatureStackModule(); }, nullptr);
    registerModelModule([]() -> ISessionModule* { return new PanelModule(); }, nullptr);
    registerModelModule([]() -> ISessionModule* { return new TerrainModelSessionModule(); }, nullptr);

    // The application session makes the clipboard with the application as
    // its Qt parent; the session owns it.
    if (const char* name = registerModuleFactory(
            [this]() -> ISessionModule* {
                auto* clipboard = new KvonClipboard(this);
                m_clipboard = clipboard;
                return clipboard;
            },
            nullptr, noMetaData))
        m_appSessionFactoryNames.emplace_back(name);
}

KvonApplication::~KvonApplication()
{
    s_instance = nullptr;
    m_appTimerId = 0;

    // All six services the constructor registered.
    DynamicServiceManager& services = DynamicServiceManager::instance();
    services.unRegisterService(typeid(ModelCore::IModelCoreServices));
    services.unRegisterService(typeid(ModelCore::IRoadServices));
    services.unRegisterService(typeid(ModelCore::IBridgeServices));
    services.unRegisterService(typeid(ModelCore::IWaterUtilityServices));
    services.unRegisterService(typeid(ModelCore::ISiteDesignFrameworkService));
    services.unRegisterService(typeid(ModelCore::IQuantitiesServices));

    PreviewFeatureManager::UnRegister();

    for (const std::string& name : m_modelSessionFactoryNames)
        KvonModelSession::UnregisterModuleFactory(name.c_str());
    for (const std::string& name : m_userSessionFactoryNames)
        getUserSession()->unregisterModuleFactory(name.c_str());
    for (const std::string& name : m_appSessionFactoryNames)
        unregisterModuleFactory(name.c_str());

    // Plug-ins stay loaded and are not called again.
    m_plugins.clear();
    m_builtinPreviewFeatures.reset();
    m_activityStream.reset();
    m_cmdDispatch.reset();
    m_actionManager.reset();
    m_coreModelManager.reset();
}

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

bool KvonApplication::ActivityStreamEnabled() const
{
    return m_activityStream != nullptr;
}

QSettings* KvonApplication::UserSettings() const
{
    return m_userSettings;
}

UserLaunchState KvonApplication::LaunchState() const
{
    return m_launchState;
}

UserLaunchState KvonApplication::SandboxLaunchState() const
{
    return m_sandboxLaunchState;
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

QString KvonApplication::GetDateFormatW()
{
    return QStringLiteral("dd-MMM-yyyy");
}

QString KvonApplication::GetEnvironmentVariableW(const QString& name)
{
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
    std::vector<std::wstring> paths;
    File::ProcessEntries(
        [&paths](const std::wstring& entry) {
            paths.push_back(entry);
            return true;
        },
        kvonAppW(applicationFolder()), L"*.orivplugin.so", 22);

    for (const std::wstring& path : paths) {
        DynamicLib::Handle library = DynamicLib::Load(path);
        if (!library) {
            KVON_LOG(Log::Error, "Failed to load plugin library: " << path);
            continue;
        }
        auto entry = reinterpret_cast<PluginEntryPoint>(
            DynamicLib::GetSymbol(library, "Oriv_PluginEntryPoint"));
        if (!entry) {
            DynamicLib::Unload(library);
            KVON_LOG(Log::Error, "Failed to find entry point for plugin: " << path);
            continue;
        }
        // The library stays loaded for the life of the process.
        m_plugins.push_back(PluginRecord{path, entry});
        if (entry(PluginRegister) == 1)
            KVON_LOG(Log::Error, "Failed to register plugin session module: " << path);
    }
}

void KvonApplication::LoadPlugins()
{
    for (const PluginRecord& plugin : m_plugins) {
        LogTiming timing(L"Loading of plugin '" + plugin.path + L"' took:\t", Log::Info, __FILE__,
                         __LINE__, __func__);
        if (plugin.entry(PluginLoad) == 0)
            KVON_LOG(Log::Info, "Loaded plugin: " << plugin.path);
        else
            KVON_LOG(Log::Error, "Failed to initialize plugin: " << plugin.path);
    }
    Q_EMIT PluginsLoaded();
}

void KvonApplication::UnloadPlugins()
{
    // Taken out first, so a plug-in that ends the application meanwhile
    // finds an empty list.
    const std::vector<PluginRecord> plugins = std::move(m_plugins);
    m_plugins.clear();
    for (const PluginRecord& plugin : plugins)
        plugin.entry(PluginUnload);
}

// ---------------------------------------------------------------------------
// Start-up, idle and shut-down

bool KvonApplication::StartingUp(bool& /*out*/)
{
    VeltoWrapper::Initialize();
    StartupPlatformLib();
    return true;
}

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

bool KvonApplication::initialize(bool& out)
{
    if (!StartingUp(out))
        return false;

    RegisterQtMetaTypes();

    // Kept, not dropped: the LL84 check below waits for it.
    m_coordSysInit = Tasks::Run(L"initializing coordinate systems (KvonApplication) ...",
                                [] { return SRSCoordSys::Init(); });

    loadMRULists();

    setupUnits();

    if (m_userSettings && m_userSettings->value(QStringLiteral("ShowActivityStream"), false).toBool())
        m_activityStream = std::make_unique<ActivityStream>();

    m_appTimerId = startTimer(250, Qt::CoarseTimer);

    UiComponents::Initialize();

    InitPlugins();

    // Wait for the set-up task so that its failure is seen and logged instead
    // of staying in a dropped future.
    if (m_coordSysInit.valid()) {
        try {
            m_coordSysInit.get();
        } catch (const std::exception& error) {
            KVON_LOG(Log::Error, "coordinate system set-up failed: " << error.what());
        } catch (...) {
            KVON_LOG(Log::Error, "coordinate system set-up failed");
        }
    }
    if (!SRSCoordSys::LL84()) {
        throw Exception(L"The application cannot initialize the coordinate system library. "
                        L"Uninstall and reinstall Corvane Terrovan, and then try again.");
    }

    IApplication::initialize();

    LoadRegistryNavFlags();

    int crashCount = 0;
    long long uptime = 0;
    long long calendarUptime = 0;
    VeltoWrapper::GetSessionData(crashCount, uptime, calendarUptime);
    Analytics::Initialize(MainWindow(), Analytics::SessionData{crashCount, uptime, calendarUptime},
                          getLocaleId(), kvonAppW(GetLocaleStr()), IsUseDialogsEnabled());
    if (ServiceFoundation* foundation = ServiceFoundation::Instance(true)) {
        if (foundation->IsLoginValid())
            Analytics::LogQuasilId(foundation->GetQuasilId());
    }

    reportStartupWaypoints();

    KVON_LOG(Log::Info, "KvonApplication: Initialized!");
    m_initialized = true;
    return true;
}

void KvonApplication::reportStartupWaypoints()
{
    // Defaults stand in when no settings store exists.
    QSettings* settings = m_userSettings;
    auto setting = [settings](const char* key, const QVariant& fallback) {
        return settings ? settings->value(QLatin1String(key), fallback) : fallback;
    };

    Analytics::Waypoint startup(L"Pravo.StartupSettings", L"Pravo.StartupSettings_State");
    startup.addAttribute(L"Pravo.NavFlags", m_navigationFlags);
    startup.addAttribute(L"Pravo.MaxGenThreads", setting("Generator/Max generator threads", 0).toInt());
    startup.addAttribute(L"Pravo.GeneratorLOD", setting("Generator/LOD", 1).toInt());
    startup.addAttribute(L"Pravo.FacadeAtlasLimit", setting("Generator/Facade Atlas Limit", 0).toInt());
    startup.addAttribute(L"Pravo.TerrainSimplification",
                         setting("Generator/Terrain Simplification", 0.0).toDouble());
    startup.addAttribute(L"Pravo.CoverageSearchRadius",
                         setting("Generator/Coverage Search Radius", 500.0).toDouble());
    startup.addAttribute(L"Pravo.WaterAreaSearchRadius",
                         setting("Generator/Water Area Search Radius", 100.0).toDouble());
    startup.addAttribute(L"Pravo.SlopeBasedGrading",
                         setting("Generator/Slope-Based Grading Enabled", false).toBool());
    startup.addAttribute(L"Pravo.LengthUnit", int(GetUnit(UT_Length)));
    startup.addAttribute(L"Pravo.ShowBackfaces", setting("View/ShowBackFaces", false).toBool());
    startup.addAttribute(L"Pravo.ColorChannel10Bit", setting("View/DeepColor", false).toBool());
    Analytics::WaypointReached(startup);

    for (const PerformanceOptions::Preset preset : {0, 1}) {
        PerformanceOptions options;
        options.loadFromSettings(preset);
        Analytics::Waypoint graphics(L"Pravo.GraphicsSettings",
                                     preset == 0 ? L"Pravo.SpeedGraphicsSettings_State"
                                                 : L"Pravo.QualityGraphicsSettings_State");
        graphics.addAttribute(L"Pravo.LODQuality", options.lodQuality);
        graphics.addAttribute(L"Pravo.AntiAliasing", options.msaaCount);
        graphics.addAttribute(L"Pravo.RealisticWater", options.realisticWater);
        graphics.addAttribute(L"Pravo.WaterReflections", options.waterReflections);
        graphics.addAttribute(L"Pravo.Shadows", options.shadows);
        graphics.addAttribute(L"Pravo.AOQuality", options.aoQuality);
        graphics.addAttribute(L"Pravo.CurrentPreset", int(PerformanceOptions::GetCurrentPreset()));
        Analytics::WaypointReached(graphics);
    }
}

void KvonApplication::postInitialize()
{
    m_startingUp = false;
}

KvonMainWindow* KvonApplication::CreateMainWindow()
{
    if (m_mainWindow) {
        KVON_LOG(Log::Error, "CreateMainWindow called when main window already exists.");
        return m_mainWindow.data();
    }
    m_mainWindow = MainWindowFactory();
    if (!m_mainWindow)
        KVON_LOG(Log::Error, "MainWindowFactory() failed to create instance.");
    return m_mainWindow.data();
}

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
    restartRequested = true;
    AppExit();
}

void KvonApplication::AppAboutToQuit()
{
    QString details;
    try {
        KVON_LOG(Log::Info, "KvonApplication: ShuttingDown...");
        if (m_appTimerId != 0) {
            killTimer(m_appTimerId);
            m_appTimerId = 0;
        }
        ShuttingDown();
        return;
    } catch (const std::exception& error) {
        details = tr("Exception: %1").arg(QString::fromUtf8(error.what()));
    } catch (const wchar_t* text) {
        details = tr("Exception: %1").arg(QString::fromStdString(ToUtf8(text ? text : L"")));
    } catch (...) {
        details = tr("Unknown exception");
    }
    const QString name = GetApplicationName();
    showCriticalBox(name, tr("%1 cannot shutdown properly.").arg(name), details);
}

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
    for (QTranslator* translator : qAsConst(m_translators))
        QCoreApplication::removeTranslator(translator);
    m_translators.clear();

    // A chosen locale that is no plain name is refused: the name becomes
    // part of folder paths.
    auto plainLocale = [](const QString& name, const char* source) {
        if (name.isEmpty() || kvonAppIsPlainLocaleName(name))
            return name;
        KVON_LOG(Log::Warning, "ignoring locale setting '" << source << "': '" << name
                                                           << "' is not a locale name");
        return QString();
    };

    m_localeName.clear();
    if (m_userSettings && m_userSettings->contains(QStringLiteral("UserLocaleOverride"))) {
        m_localeName = plainLocale(m_userSettings->value(QStringLiteral("UserLocaleOverride")).toString(),
                                   "UserLocaleOverride");
    }
    if (m_localeName.isEmpty() && m_systemSettings) {
        m_localeName = plainLocale(m_systemSettings->value(QStringLiteral("LangLong/"), QString()).toString(),
                                   "LangLong/");
    }
    if (m_localeName.isEmpty())
        m_localeName = QStringLiteral("en-US");

    KVON_LOG(Log::Info, "init application locale using: '" << m_localeName << "'");

    QLocale::setDefault(QLocale::c());
    LocaleSettings::SetAppLang(m_localeName.left(2));

    const KvonAppWindowsLocale windowsLocale = kvonAppWindowsLocale(m_localeName);
    m_localeWinStr = QString::fromLatin1(windowsLocale.abbreviation);
    m_localeId = windowsLocale.id;

    if (m_localeName == QLatin1String("en-US"))
        return;

    const std::wstring folder =
        File::AbsoluteFilePath(kvonAppW(applicationFolder() + QLatin1Char('/') + m_localeName));
    std::vector<std::wstring> files;
    File::ProcessEntries(
        [&files](const std::wstring& entry) {
            files.push_back(entry);
            return true;
        },
        folder, L"*.qm", 19);

    if (files.empty()) {
        KVON_LOG(Log::Warning,
                 QStringLiteral("No translation files (.qm) found in the locale dir '%1'").arg(kvonAppQ(folder)));
    }
    for (const std::wstring& file : files) {
        auto* translator = new QTranslator(this);
        if (translator->load(kvonAppQ(file))) {
            KVON_LOG(Log::Info, "adding translation file: " << file);
            QCoreApplication::installTranslator(translator);
            m_translators.append(translator);
        } else {
            KVON_LOG(Log::Warning, "Failed to load translation file: " << file);
            delete translator;
        }
    }
}

QString KvonApplication::GetLocaleStr() const
{
    return m_localeName;
}

QString KvonApplication::GetLocaleWinStr() const
{
    return m_localeWinStr;
}

int KvonApplication::getLocaleId() const
{
    return m_localeId;
}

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
    QDesktopServices::openUrl(url);
}

void KvonApplication::OpenUrl(const char* key) const
{
    OpenUrl(GetUrl(key));
}

// ---------------------------------------------------------------------------
// Log file names and the settings transfer filter

QString KvonApplication::GetAppLogPath() const
{
    QString base = kvonAppRoamingDataFolder();
    if (base.isEmpty())
        base = GetUserDataPath();
    return kvonAppJoin(base, QStringLiteral("/%1/%2/%3/").arg(QCoreApplication::organizationName(),
                                                             kKvonAppProductFolder, QStringLiteral("logs")));
}

QString KvonApplication::GenerateNewLogFileName(const QString& prefix, const QString& extension) const
{
    const QString folder = GetAppLogPath();
    for (int counter = 0; counter <= 999999; ++counter) {
        const QDateTime now = QDateTime::currentDateTime();
        const QString name = QStringLiteral("%1%2_%3_%4_%5.%6")
                                 .arg(folder, prefix, now.date().toString(Qt::ISODate),
                                      now.time().toString(QStringLiteral("HH-mm-ss")),
                                      QStringLiteral("%1").arg(counter, 4, 10, QLatin1Char('0')), extension);
        if (!File::Exists(kvonAppW(name)))
            return name;
    }
    return QString();
}

QString KvonApplication::GetAppLogFileName() const
{
    if (m_appLogFileName.isEmpty()) {
        m_appLogFileName = GenerateNewLogFileName(QStringLiteral("Vrex_%1").arg(GetShortAppVersion()),
                                                  QStringLiteral("log"));
    }
    return m_appLogFileName;
}

void KvonApplication::copySettingsWithoutVeltoGroup(QSettings& source, QSettings& target)
{
    const QStringList keys = source.allKeys();
    for (const QString& key : keys) {
        if (!key.startsWith(QLatin1String("Velto/"), Qt::CaseSensitive))
            target.setValue(key, source.value(key));
    }
}

// ---------------------------------------------------------------------------
// Start-up files and settings

bool KvonApplication::LoadSettings()
{
    const QString path = applicationFolder() + QStringLiteral("/identity.ini");
    QFile identity(path);
    if (!identity.open(QIODevice::ReadOnly | QIODevice::Text)) {
        KVON_LOG(Log::Error, "The 'identity.ini' configuration file could not be opened: " << path);
        return false;
    }
    QString keyLine;
    while (!identity.atEnd()) {
        QByteArray line = identity.readLine();
        if (line.contains("ProductRegistryRootKey=")) {
            if (line.endsWith('\n'))
                line.chop(1);
            keyLine = QString::fromLocal8Bit(line);
            break;
        }
    }
    identity.close();

    std::vector<std::wstring> pieces;
    StringUtils::Split(kvonAppW(keyLine), L"\\", pieces);
    if (pieces.size() < 3) {
        KVON_LOG(Log::Error, "The registry root key could not be read from the 'identity.ini' file.");
        return false;
    }
    const QString organization = kvonAppQ(pieces[1]);
    const QString application = kvonAppQ(pieces[2]);

    UpdateSettings2018_0(pieces[2]);

    m_systemSettings = new QSettings(QSettings::NativeFormat, QSettings::SystemScope, organization,
                                     application, this);
    m_userSettings = new QSettings(QSettings::NativeFormat, QSettings::UserScope, organization,
                                   application, this);

    // Read at the application's root, before the identity groups open.
    uiplatform::styles::StyleSheetReader::DisableCaching(
        m_userSettings->value(QStringLiteral("DisableStyleCaching"), false).toBool());

    for (size_t i = 3; i < pieces.size(); ++i) {
        m_systemSettings->beginGroup(kvonAppQ(pieces[i]));
        m_userSettings->beginGroup(kvonAppQ(pieces[i]));
    }

    if (Log::DoAdd(Log::Warning)) {
        if (m_systemSettings->allKeys().isEmpty())
            KVON_LOG(Log::Warning, "No application system settings found in the registry.");
        if (m_userSettings->allKeys().isEmpty())
            KVON_LOG(Log::Warning, "No application user settings found in the registry.");
    }

    InitI18N();
    return initializePaths();
}

void KvonApplication::UpdateSettings2018_0(const std::wstring& applicationName) const
{
    const QString organization = QStringLiteral("Corvane");
    QSettings newKey(QSettings::NativeFormat, QSettings::UserScope, organization,
                     kvonAppQ(applicationName));
    newKey.setFallbacksEnabled(false);
    if (newKey.contains(QStringLiteral("SettingsMigrated")))
        return;

    // The marker goes first, so a failed copy is not tried again.
    newKey.setValue(QStringLiteral("SettingsMigrated"), 1);
    newKey.sync();
    if (newKey.status() != QSettings::NoError)
        return;

    const QString oldName = applicationName == L"Terrovan" ? QStringLiteral("Terrovan 360")
                                                           : QStringLiteral("Terrovan 360 Tidal Preview");
    QSettings oldKey(QSettings::NativeFormat, QSettings::UserScope, organization, oldName);
    oldKey.setFallbacksEnabled(false);
    if (!QFileInfo::exists(oldKey.fileName()))
        return;

    const QStringList keys = oldKey.allKeys();
    for (const QString& key : keys)
        newKey.setValue(key, oldKey.value(key));
    newKey.sync();
    if (oldKey.status() != QSettings::NoError || newKey.status() != QSettings::NoError)
        KVON_LOG(Log::Error, "Copy user settings has failed");
    else
        KVON_LOG(Log::Info, "User settings updated");
}

bool KvonApplication::writeUserSettings(const QString& fileName)
{
    if (QFileInfo::exists(fileName)) {
        KVON_LOG(Log::Error, "The settings file: '" << fileName << "' already exists.");
        return false;
    }
    if (!m_userSettings)
        return false;

    QSettings file(fileName, QSettings::IniFormat);
    const bool fallbacks = m_userSettings->fallbacksEnabled();
    m_userSettings->setFallbacksEnabled(false);
    copySettingsWithoutVeltoGroup(*m_userSettings, file);
    m_userSettings->setFallbacksEnabled(fallbacks);

    // Success only once the file is really written.
    file.sync();
    if (file.status() != QSettings::NoError) {
        KVON_LOG(Log::Error, "The settings file: '" << fileName << "' could not be written.");
        return false;
    }
    return true;
}

void KvonApplication::readUserSettings(const QString& fileName)
{
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile()) {
        KVON_LOG(Log::Error, "The settings file: '" << fileName << "' does not exist.");
        return;
    }
    QSettings file(fileName, QSettings::IniFormat);
    if (file.allKeys().isEmpty()) {
        KVON_LOG(Log::Error, "The settings file: '" << fileName << "' does not contain any settings.");
        return;
    }
    if (m_userSettings)
        copySettingsWithoutVeltoGroup(file, *m_userSettings);
}

// ---------------------------------------------------------------------------
// Folders and paths

bool KvonApplication::initializePaths()
{
    const QString appFolder = applicationFolder();
    QSettings startupFile(QStringLiteral("%1/settings.ini").arg(appFolder), QSettings::IniFormat);

    // "settings.ini" first (a relative folder there lies in the application
    // folder, beside the file), then the system store.
    auto configuredFolder = [&](const QString& key) {
        QString folder = startupFile.value(key, QString()).toString();
        if (!folder.isEmpty() && QFileInfo(folder).isRelative())
            folder = kvonAppJoin(appFolder, folder);
        if (folder.isEmpty() || !File::IsDir(kvonAppW(folder)))
            folder = m_systemSettings->value(key, QString()).toString();
        return folder;
    };
    QString resourceFolder = configuredFolder(QStringLiteral("AppResourcePath/"));
    QString libraryFolder = configuredFolder(QStringLiteral("ContentLocalLibraryPath"));

    if (m_userSettings->value(QStringLiteral("UseDevResourceRoot"), false).toBool()) {
        KVON_LOG(Log::Info, "Running dev build - using application directory as resource/local library root.");
        const QString devResources = appFolder + QStringLiteral("/Resources/");
        if (File::IsDir(kvonAppW(devResources))) {
            resourceFolder = devResources;
            KVON_LOG(Log::Info, "Redirecting resource data folder to: " << resourceFolder);
        }
        const QString devLibrary = appFolder + QStringLiteral("/LocalLibrary/");
        if (File::IsDir(kvonAppW(devLibrary))) {
            libraryFolder = devLibrary;
            KVON_LOG(Log::Info, "Redirecting local library data folder to: " << libraryFolder);
        }
    }

    const QString tileCacheKey = QStringLiteral("UserTileCachePath");
    const QString tileCache = m_userSettings->value(tileCacheKey, GetDefaultTileCachePath()).toString();
    if (GetShortAppVersion() != QLatin1String("1.1") && !m_userSettings->contains(tileCacheKey))
        m_userSettings->setValue(tileCacheKey, tileCache);
    SetLocalTileCachePath(tileCache);

    const QString modelStorageKey = QStringLiteral("CloudModelStoragePath");
    if (!m_userSettings->contains(modelStorageKey))
        m_userSettings->setValue(modelStorageKey, GetDefaultCloudModelCachePath());

    const bool resourcesFound = SetResourceDataPath(resourceFolder);
    const bool libraryFound = SetLocalLibraryDataPath(libraryFolder);
    if (!resourcesFound || !libraryFound) {
        const QString article =
            QUrl::fromLocalFile(appFolder + QStringLiteral("/Help/ResourcesFolder.txt")).toString();
        showCriticalBox(tr("Error"),
                        tr("%1 is unable to locate the Resources directory. Please refer to this article "
                           "for more information: ")
                                .arg(GetApplicationName())
                            + article,
                        QString());
        return false;
    }

    const QString userDataKey = QStringLiteral("UserResourcePath");
    const QString storedUserData = m_userSettings->value(userDataKey, QString()).toString();
    if (m_userSettings->contains(userDataKey) && File::IsDir(kvonAppW(storedUserData)))
        SetUserDataPath(storedUserData);
    else
        SetUserDataPath(GetDefaultUserDataPath());

    const QString dataSourceKey = QStringLiteral("UserDataSourcePath");
    const QString storedDataSource = m_userSettings->value(dataSourceKey, QString()).toString();
    if (m_userSettings->contains(dataSourceKey) && File::IsDir(kvonAppW(storedDataSource)))
        SetUserDataSourcePath(storedDataSource);
    else
        SetUserDataSourcePath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));

    m_coreModelManager->setModelStorageFolder(kvonAppW(GetModelBasePath()));
    return true;
}

bool KvonApplication::CreatePathAndSetValueUserSettings(const QString& key, const QString& path)
{
    if (!File::CheckCreateDirectory(kvonAppW(path))) {
        KVON_LOG(Log::Debug, QStringLiteral("Failed to create path: %1").arg(path));
        return false;
    }
    if (!m_userSettings)
        return false;
    if (m_userSettings->value(key, QString()).toString() == path)
        return true;
    m_userSettings->setValue(key, path);
    KVON_LOG(Log::Info,
             QStringLiteral("[user registry settings change] key: '%1' value: '%2'").arg(key, path));
    return true;
}

QString KvonApplication::GetAppDataPath() const
{
    const QString roaming = kvonAppRoamingDataFolder();
    if (roaming.isEmpty())
        return GetUserDataPath();
    const QString product = ReleaseChannel::IsPreviewBuild()
                                ? QStringLiteral("%1 %2").arg(kKvonAppProductFolder, kKvonAppPreviewChannel)
                                : kKvonAppProductFolder;
    return kvonAppJoin(kvonAppJoin(roaming, QCoreApplication::organizationName()), product)
           + QLatin1Char('/');
}

QString KvonApplication::GetAssetsDataPath() const
{
    return kvonAppQ(m_coreModelManager->getAssetsDataFolder());
}

QString KvonApplication::GetResourceDataPath() const
{
    return kvonAppQ(m_coreModelManager->getResourceDataFolder());
}

QString KvonApplication::GetLocalLibraryDataPath() const
{
    return kvonAppQ(m_coreModelManager->getLocalLibraryDataFolder());
}

QString KvonApplication::GetUserDataPath() const
{
    return kvonAppQ(m_coreModelManager->getUserDataFolder());
}

QString KvonApplication::GetI18nResourceDataPath() const
{
    return QStringLiteral("%1/%2").arg(applicationFolder(), GetLocaleStr());
}

QString KvonApplication::GetModelBasePath() const
{
    const QString key = QStringLiteral("CloudModelStoragePath");
    QString folder = m_userSettings ? m_userSettings->value(key, QString()).toString() : QString();
    if (folder.isEmpty()) {
        folder = GetDefaultCloudModelCachePath();
        if (m_userSettings)
            m_userSettings->setValue(key, folder);
    }
    return folder;
}

QString KvonApplication::GetCloudModelEnvPath(ServiceEnvironmentType environment) const
{
    const bool devCertificate =
        m_userSettings && m_userSettings->value(QStringLiteral("UseDevCertificate"), false).toBool();
    QString subFolder;
    switch (int(environment)) {
    case ServiceEnvironmentDev:
        subFolder = devCertificate ? QStringLiteral("DevLocalStaging") : QStringLiteral("Dev");
        break;
    case ServiceEnvironmentStaging:
        subFolder = QStringLiteral("Staging");
        break;
    case ServiceEnvironmentDevProd:
        subFolder = devCertificate ? QStringLiteral("DevLocalProd") : QStringLiteral("DevProd");
        break;
    default:
        break;
    }
    const QString base = GetModelBasePath();
    return subFolder.isEmpty() ? base : kvonAppJoin(base, subFolder);
}

QString KvonApplication::GetModelStoragePath(ServiceEnvironmentType environment,
                                             const std::wstring& name) const
{
    return kvonAppJoin(GetCloudModelEnvPath(environment), kvonAppQ(name));
}

QString KvonApplication::GetUserDataSourcePath() const
{
    return m_userSettings ? m_userSettings->value(QStringLiteral("UserDataSourcePath"), QString()).toString()
                          : QString();
}

QString KvonApplication::GetUserSaveAsPath() const
{
    return m_userSettings ? m_userSettings->value(QStringLiteral("UserSaveAsPath"), QString()).toString()
                          : QString();
}

QString KvonApplication::GetDefaultUserDataPath() const
{
    return kvonAppJoin(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                       QStringLiteral("Corvane Terrovan Models"));
}

QString KvonApplication::GetDefaultCloudModelCachePath() const
{
    return kvonAppJoin(GetDefaultUserDataPath(), QStringLiteral("Corvane 360"));
}

QString KvonApplication::GetDefaultTileCachePath() const
{
    // One cache per short version: tiles of another version are not reused.
    const QString cacheFolder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    return kvonAppJoin(cacheFolder, QStringLiteral("TileCache/%1").arg(GetShortAppVersion()))
           + QLatin1Char('/');
}

bool KvonApplication::SetResourceDataPath(const QString& path)
{
    const QString folder = kvonAppNormalizedFolder(path);
    const bool accepted = m_coreModelManager->setResourceDataFolder(kvonAppW(folder));
    if (accepted)
        KVON_LOG(Log::Info, "Using resource data folder: " << folder);
    return accepted;
}

bool KvonApplication::SetLocalLibraryDataPath(const QString& path)
{
    const QString folder = kvonAppNormalizedFolder(path);
    const bool accepted = m_coreModelManager->setLocalLibraryDataFolder(kvonAppW(folder));
    if (accepted)
        KVON_LOG(Log::Info, "Using local library data folder: " << folder);
    return accepted;
}

void KvonApplication::SetLocalTileCachePath(const QString& path)
{
    const QString folder = kvonAppNormalizedFolder(path);
    m_coreModelManager->setLocalTileCacheFolder(kvonAppW(folder));
    KVON_LOG(Log::Info, "Using local tile-cache folder: " << folder);
}

void KvonApplication::SetUserDataPath(const QString& path)
{
    const QString folder = kvonAppNormalizedFolder(path);
    CreatePathAndSetValueUserSettings(QStringLiteral("UserResourcePath"), folder);
    m_coreModelManager->setUserDataFolder(kvonAppW(folder));
    KVON_LOG(Log::Info, "Using user data folder: " << folder);
}

void KvonApplication::SetModelBasePath(const QString& path)
{
    CreatePathAndSetValueUserSettings(QStringLiteral("CloudModelStoragePath"), path);
    m_coreModelManager->setModelStorageFolder(kvonAppW(path));
}

void KvonApplication::SetUserDataSourcePath(const QString& path)
{
    CreatePathAndSetValueUserSettings(QStringLiteral("UserDataSourcePath"), path);
}

void KvonApplication::SetUserSaveAsPath(const QString& path)
{
    CreatePathAndSetValueUserSettings(QStringLiteral("UserSaveAsPath"), path);
}

// ---------------------------------------------------------------------------
// Units and navigation flags

void KvonApplication::setupUnits()
{
    const std::wstring resourceFolder = m_coreModelManager->getResourceDataFolder();
    const std::wstring appDataFolder = kvonAppW(GetAppDataPath());
    UnitsManager::setDataPaths(resourceFolder, appDataFolder);

    // Legacy units in the user settings win over an existing configuration
    // file: the file goes and the legacy values are handed over instead.
    const QString configFile = kvonAppQ(UnitsManager::getConfigFilePath());
    bool configUsed = false;
    {
        QFile file(configFile);
        if (!configFile.isEmpty() && file.open(QIODevice::ReadOnly)) {
            file.close();
            configUsed = true;
            if (checkForRegDefaultUnits()) {
                QFile::remove(configFile);
                configUsed = false;
            }
        }
    }

    UnitsManager::initialize(resourceFolder, appDataFolder);
    if (!configUsed)
        updateUM_RemoveLegacySettings();

    std::map<UnitType, Unit> units;
    UnitsManager::getActiveUnits(units);
    for (const auto& entry : units)
        uiplatform::service::UIPlatform::SetUnit(entry.first, entry.second);
    uiplatform::service::UIPlatform::SetUnitCulture(UnitsManager::getUnitCulture());
}

bool KvonApplication::checkForRegDefaultUnits()
{
    for (const KvonAppLegacyUnit& entry : kKvonAppLegacyUnits) {
        if (kvonAppLegacyValue(m_userSettings, entry) != UOM_None)
            return true;
    }
    return false;
}

Unit KvonApplication::getLegacyUnit(UnitType type, const char*& key) const
{
    const KvonAppLegacyUnit* entry = kvonAppLegacyUnitEntry(type);
    if (!entry)
        return UOM_None;
    key = entry->key;
    return kvonAppLegacyValue(m_userSettings, *entry);
}

void KvonApplication::updateUM_RemoveLegacySettings()
{
    if (!m_userSettings)
        return;
    std::map<UnitType, Unit> units;
    for (const KvonAppLegacyUnit& entry : kKvonAppLegacyUnits) {
        const Unit unit = kvonAppLegacyValue(m_userSettings, entry);
        if (unit == UOM_None)
            continue;
        units[entry.type] = unit;
        m_userSettings->remove(QLatin1String(entry.key));
    }
    if (units.empty())
        return;

    const QString cultureKey = QStringLiteral("DefaultUnitCulture");
    const int storedCulture = m_userSettings->value(cultureKey, -1).toInt();
    UnitCulture culture = UC_Metric;
    if (storedCulture == UC_Metric || storedCulture == UC_Imperial) {
        m_userSettings->remove(cultureKey);
        culture = UnitCulture(storedCulture);
    }
    UnitsManager::updateDomWithSettings(units, culture);
}

Unit KvonApplication::GetUnit(UnitType type) const
{
    return UnitsManager::getUnit(type);
}

UnitCulture KvonApplication::GetUnitCulture() const
{
    return UnitsManager::getUnitCulture();
}

bool KvonApplication::SetUnitInternal(UnitType type, Unit unit)
{
    uiplatform::service::UIPlatform::SetUnit(type, unit);
    Q_EMIT UnitChanged(type);
    return true;
}

void KvonApplication::SetUnit(UnitType type, Unit unit)
{
    SetUnitInternal(type, unit);
    Q_EMIT UnitsChanged();
}

void KvonApplication::SetUnits(const std::map<UnitType, Unit>& units)
{
    if (units.empty())
        return;
    for (const auto& entry : units)
        SetUnitInternal(entry.first, entry.second);
    Q_EMIT UnitsChanged();
}

void KvonApplication::SetUnitCulture(UnitCulture culture)
{
    if (culture != UC_Metric && culture != UC_Imperial)
        return;
    UnitsManager::setUnitCulture(culture);
    uiplatform::service::UIPlatform::SetUnitCulture(culture);
    Q_EMIT UnitCultureChanged(culture);

    std::map<UnitType, Unit> units;
    UnitsManager::getActiveUnits(units);
    SetUnits(units);
}

int KvonApplication::NavigationFlags() const
{
    return m_navigationFlags;
}

void KvonApplication::SetNavigationFlags(int flags)
{
    if (flags == m_navigationFlags)
        return;
    if (m_userSettings) {
        m_userSettings->setValue(QStringLiteral("Nav/InvertButtons"), (flags & NavInvertButtons) != 0);
        m_userSettings->setValue(QStringLiteral("Nav/InvertArrow"), (flags & NavInvertArrow) != 0);
    }
    m_navigationFlags = flags;
    Q_EMIT NavigationFlagsChanged(flags);
}

void KvonApplication::LoadRegistryNavFlags()
{
    if (!m_userSettings)
        return;
    if (m_userSettings->value(QStringLiteral("Nav/InvertButtons"), false).toBool())
        m_navigationFlags |= NavInvertButtons;
    if (m_userSettings->value(QStringLiteral("Nav/InvertArrow"), false).toBool())
        m_navigationFlags |= NavInvertArrow;
}

// --- Recently-used lists ---

namespace {
const QString kMruListsKey = QStringLiteral("MruLists");
const QString kMruCities = QStringLiteral("Mru.Cities");
const QString kMruCoordinateSystems = QStringLiteral("Mru.CoordinateSystems");

QString kvonMruNormalised(const QVariant& item)
{
    return item.toString().replace(QLatin1Char('\\'), QLatin1Char('/'));
}

bool kvonMruHoldsType(const QVariant& item, const QString*)
{
    return item.canConvert<QString>() && item.userType() != QMetaType::QStringList;
}

bool kvonMruHoldsType(const QVariant& item, const QStringList*)
{
    return item.canConvert<QStringList>();
}

bool kvonMruEquals(const QVariant& item, const QString& value)
{
    return item.toString() == value;
}

bool kvonMruEquals(const QVariant& item, const QStringList& value)
{
    return item.toStringList() == value;
}
} // namespace

void KvonApplication::loadMRULists()
{
    if (!m_userSettings || !m_userSettings->contains(kMruListsKey))
        return;
    m_mruLists.clear();
    const QVariantMap stored = m_userSettings->value(kMruListsKey).toMap();
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        if (it.value().canConvert<QVariantList>())
            m_mruLists.insert(it.key(), it.value().toList());
}

void KvonApplication::FlushMRULists()
{
    if (!m_userSettings)
        return;
    QVariantMap map;
    for (auto it = m_mruLists.cbegin(); it != m_mruLists.cend(); ++it)
        map.insert(it.key(), QVariant(it.value()));
    m_userSettings->setValue(kMruListsKey, map);
}

bool KvonApplication::ValidateCityURI(QString& path) const
{
    const std::wstring wide = kvonAppW(path);
    if (!File::IsFile(wide) || !File::IsExtensionName(wide, L".sqlite", true))
        return false;
    path = kvonAppQ(File::AbsoluteFilePath(wide));
    return true;
}

const QList<QVariant>& KvonApplication::GetMRUList(const QString& name)
{
    QList<QVariant>& list = m_mruLists[name];
    if (name.compare(kMruCities, Qt::CaseInsensitive) == 0) {
        bool removed = false;
        for (int i = list.size() - 1; i >= 0; --i) {
            if (!list.at(i).canConvert<QString>()) {
                KVON_LOG(Log::Debug, "GetMRUList(" << name.toStdString() << "): cannot read MRU item.");
                list.removeAt(i);
                removed = true;
                continue;
            }
            QString path = kvonMruNormalised(list.at(i));
            bool newerCopy = false;
            for (int j = 0; j < i && !newerCopy; ++j)
                newerCopy = kvonMruNormalised(list.at(j)).compare(path, Qt::CaseInsensitive) == 0;
            // The check works on a copy: stored entries are never rewritten.
            if (newerCopy || !ValidateCityURI(path)) {
                list.removeAt(i);
                removed = true;
            }
        }
        if (removed)
            FlushMRULists();
    } else if (name.compare(kMruCoordinateSystems, Qt::CaseInsensitive) == 0 && list.isEmpty()) {
        list.append(QStringLiteral("LL84"));
        FlushMRULists();
    }
    return list;
}

QVariant KvonApplication::GetMRUItem(const QString& name) const
{
    const auto found = m_mruLists.constFind(name);
    if (found == m_mruLists.cend() || found->isEmpty())
        return QVariant();
    return found->first();
}

QString KvonApplication::GetMRUItemAsString(const QString& name) const
{
    const QVariant item = GetMRUItem(name);
    return item.canConvert<QString>() ? item.toString() : QString();
}

QStringList KvonApplication::GetMRUStringList(const QString& name)
{
    QStringList result;
    for (const QVariant& item : GetMRUList(name)) {
        if (item.canConvert<QString>())
            result.append(item.toString());
        else
            KVON_LOG(Log::Debug, "GetMRUStringList(" << name.toStdString() << "): cannot read mru item.");
    }
    return result;
}

template <typename T>
void KvonApplication::updateMRUListImpl(const QString& name, const T& value, unsigned int maxCount, bool remove)
{
    QList<QVariant>& list = m_mruLists[name];
    bool found = false;
    for (int i = 0; i < list.size(); ++i) {
        if (!kvonMruHoldsType(list.at(i), &value)) {
            KVON_LOG(Log::Debug, "UpdateMRUListImpl(" << name.toStdString() << "): cannot read mru item.");
            continue;
        }
        if (!kvonMruEquals(list.at(i), value))
            continue;
        found = true;
        if (remove)
            list.removeAt(i);
        else
            list.move(i, 0);
        break;
    }
    if (!found && !remove)
        list.prepend(QVariant(value));
    const int limit = maxCount == 0 ? 1 : static_cast<int>(std::min<unsigned int>(maxCount, INT_MAX));
    while (list.size() > limit)
        list.removeLast();
    FlushMRULists();
}

void KvonApplication::UpdateMRUList(const QString& name, const QString& value, unsigned int maxCount, bool remove)
{
    updateMRUListImpl(name, value, maxCount, remove);
}

void KvonApplication::UpdateMRUList(const QString& name, const QStringList& value, unsigned int maxCount,
                                    bool remove)
{
    updateMRUListImpl(name, value, maxCount, remove);
}

void KvonApplication::RemoveMRUList(const QString& name)
{
    if (m_mruLists.remove(name) > 0)
        FlushMRULists();
}

QString KvonApplication::getFirstExistingMRUModel() const
{
    const auto found = m_mruLists.constFind(kMruCities);
    if (found == m_mruLists.cend())
        return QString();
    for (const QVariant& item : *found) {
        const QString path = item.toString();
        if (!path.isEmpty() && File::Exists(kvonAppW(path)))
            return path;
    }
    return QString();
}

} // namespace kvon
