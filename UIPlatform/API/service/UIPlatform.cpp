#include "UIPlatform.h"

#include <UIPlatform/API/Command.h>
#include <UIPlatform/API/Qt/MessageBarWithTimerQWidgetEventFilter.h>
#include <UIPlatform/API/TooltipFilterImpl.h>
#include <UIPlatform/API/UIApplication.h>
#include <UIPlatform/API/UIPlatformFeature.h>
#include <UIPlatform/API/impl/Stack/Stack.h>
#include <UIPlatform/API/service/IUIState.h>
#include <UIPlatform/API/service/IUIStateChangeResponder.h>
#include <UIPlatform/API/service/MainThreadImpl.h>
#include <UIPlatform/API/service/UndefinedUIState.h>
#include <UIPlatform/API/styles/ImportSetclassCommandHandler.h>
#include <UIPlatform/API/styles/IncludeCommandHandler.h>
#include <UIPlatform/API/styles/ResourceRendererCommandHandler.h>
#include <UIPlatform/API/styles/StyleSheetReader.h>
#include <UIPlatform/Resources/IResourceRenderer.h>
#include <UIPlatform/Resources/SvgResourceRenderer.h>

#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/ThreadCheck.h>
#include <Oriv_Platform/Units/UnitConverter.h>

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>

#include <array>
#include <atomic>
#include <cassert>
#include <cstdlib>
#include <map>
#include <vector>

namespace kvon {
namespace uiplatform {
namespace service {
namespace {

constexpr int kUiFirstStoredUnitType = UT_Length;
constexpr int kUiLastStoredUnitType = UT_Angle;

// Written on the GUI thread, read from any code: atomics keep reads on
// other threads well defined.
struct UiDisplayUnits {
    std::array<std::atomic<int>, kUiLastStoredUnitType - kUiFirstStoredUnitType + 1> units;
    std::atomic<int> culture{UC_Metric};

    UiDisplayUnits()
    {
        const int initial[] = {
            UOM_Meter,            // length and distance
            UOM_Meter,            // width and diameter
            UOM_Meter,            // stationing
            UOM_KilometerPerHour, // speed
            UOM_SquareMeter,      // area
            UOM_CubicMeter,       // volume
            UOM_Kilogram,         // weight
            UOM_Megapascal,       // stress
            UOM_KilonewtonMeter,  // moment
            UOM_RunPerRise,       // slope
            UOM_Degree,           // angle
        };
        static_assert(sizeof(initial) / sizeof(initial[0]) == std::tuple_size<decltype(units)>::value,
                      "one initial unit per stored unit type");
        for (size_t i = 0; i < units.size(); ++i)
            units[i].store(initial[i]);
    }
};

UiDisplayUnits& uiDisplayUnits()
{
    static UiDisplayUnits s;
    return s;
}

bool uiIsStoredUnitType(int type)
{
    return type >= kUiFirstStoredUnitType && type <= kUiLastStoredUnitType;
}

// Features handed to RegisterFeatureOnInit while there is no instance.
std::vector<std::shared_ptr<UIPlatformFeature>>& uiPlatformPendingFeatures()
{
    static std::vector<std::shared_ptr<UIPlatformFeature>> pending;
    return pending;
}

// A fresh folder under the system's temporary folder that only this user
// may enter (made atomically, so nobody can prepare it beforehand). Empty
// when it cannot be made.
std::wstring uiPlatformMakePrivateTempFolder()
{
    const QString pattern = QString::fromStdWString(File::TempPath()) + QStringLiteral("uiplatform-XXXXXX");
    QTemporaryDir folder(pattern);
    if (!folder.isValid()) {
        KVON_LOG(Log::Warning, "UIPlatform: cannot create a temporary folder from " << pattern << ": "
                                                                                     << folder.errorString());
        return std::wstring();
    }
    folder.setAutoRemove(false);
    const QString path = folder.path();
    if (!QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
        KVON_LOG(Log::Warning, "UIPlatform: cannot restrict the temporary folder " << path);
        File::DeleteFolder(path.toStdWString(), true);
        return std::wstring();
    }
    return path.toStdWString();
}

// The SVG icon renderer stays registered for the life of the process. A
// later instance registers one for its own resource path, which takes the
// "svg" entry over; the one it replaced is then let go.
void uiPlatformRegisterSvgRenderer(const std::wstring& resourceDataPath)
{
    static IResourceRenderer::Handle current = nullptr;
    IResourceRenderer::RegisterParameters parameters;
    parameters.type = "svg";
    parameters.fallbackName = "icon_not_found.svg";
    const IResourceRenderer::Handle previous = current;
    current = IResourceRenderer::Register(parameters, std::make_shared<SvgResourceRenderer>(resourceDataPath));
    if (previous)
        IResourceRenderer::Unregister(previous, true);
}

} // namespace

struct UIPlatform::Private {
    std::map<std::string, std::shared_ptr<UIPlatformFeature>> features;
    std::wstring resourceDataPath;
    std::wstring tempDirectoryPath;
    // Registered with the style-sheet reader, in this order.
    std::vector<std::unique_ptr<styles::TokenHandler::Factory>> handlerFactories;
    StatePtr uiState;
    QPointer<QSettings> userSettings;
    std::unique_ptr<UIApplication> application;
    // Erasing an entry disconnects the responder, waiting for running calls.
    std::map<IUIStateChangeResponder*, signals::connections> responderConnections;
};

// Declared before s_instance, so an instance destroyed with the statics
// still finds them.
UIPlatform::LifeSignal UIPlatform::Initialized;
UIPlatform::LifeSignal UIPlatform::ShuttingDown;
std::unique_ptr<UIPlatform> UIPlatform::s_instance;

UIPlatform::UIPlatform(const std::wstring& resourceDataPath, QSettings* settings, bool applicationExists,
                       bool enableScripting)
    : d(std::make_unique<Private>())
{
    d->resourceDataPath = resourceDataPath;
    d->userSettings = settings;
    d->application.reset(new UIApplication(applicationExists, enableScripting));

    // Does nothing when the application object installed one already.
    MainThreadImpl::Initialize();

    installTooltipFilter();
    installMessageBarFilter();
    uiPlatformRegisterSvgRenderer(resourceDataPath);

    d->tempDirectoryPath = uiPlatformMakePrivateTempFolder();

    d->handlerFactories.push_back(std::make_unique<styles::IncludeCommandHandler::Factory>());
    d->handlerFactories.push_back(std::make_unique<styles::ImportSetclassCommandHandler::Factory>());
    if (!d->tempDirectoryPath.empty())
        d->handlerFactories.push_back(
            std::make_unique<styles::ResourceRendererCommandHandler::Factory>(d->tempDirectoryPath));
    for (const auto& factory : d->handlerFactories)
        styles::StyleSheetReader::RegisterTokenHandler(factory.get());

    d->uiState = std::make_shared<UndefinedUIState>();
}

UIPlatform::~UIPlatform()
{
    forceUnregisterAll();
    stack::Stack::Shutdown();
    for (const auto& factory : d->handlerFactories)
        styles::StyleSheetReader::UnregisterTokenHandler(factory.get());
    if (!d->tempDirectoryPath.empty()) {
        File::DeleteFolder(d->tempDirectoryPath, true);
        d->tempDirectoryPath.clear();
    }

    removeTooltipFilter();
    removeMessageBarFilter();

    // The application object goes first (with the script engine and a
    // QApplication of its own); the rest in reverse order of declaration.
    d->application.reset();
    d.reset();
    // The eight signals disconnect (waiting for running calls) as members.
}

void UIPlatform::Initialize(const std::wstring& resourceDataPath, QSettings* settings, bool applicationExists,
                            bool enableScripting)
{
    ORIV_ASSERT_MAIN_THREAD();
    if (s_instance) {
        // Replacing in place would let the old instance's destruction remove
        // the filters and the stack the new one relies on.
        KVON_LOG(Log::Warning, "UIPlatform::Initialize: shutting down the existing instance first");
        Shutdown();
    }
    s_instance.reset(new UIPlatform(resourceDataPath, settings, applicationExists, enableScripting));

    // Registered after the first instance and the registries it uses exist,
    // so a forgotten Shutdown runs at exit before those are gone.
    static const bool exitHookRegistered = std::atexit(&UIPlatform::DestroyAtExit) == 0;
    (void)exitHookRegistered;

    Initialized.emit(true, s_instance.get());

    std::vector<std::shared_ptr<UIPlatformFeature>> pending;
    pending.swap(uiPlatformPendingFeatures());
    // A handler of Initialized may have shut the service down again: what
    // cannot be registered now waits for the next Initialize.
    for (std::shared_ptr<UIPlatformFeature>& feature : pending)
        RegisterFeatureOnInit(std::move(feature));
}

kvon::cleanup_guard UIPlatform::InitializeReturnGuard(const std::wstring& resourceDataPath, QSettings* settings,
                                                      bool applicationExists, bool enableScripting)
{
    Initialize(resourceDataPath, settings, applicationExists, enableScripting);
    return kvon::cleanup_guard([] { Shutdown(); });
}

void UIPlatform::Shutdown()
{
    ORIV_ASSERT_MAIN_THREAD();
    ShuttingDown.emit(true, s_instance.get());
    std::unique_ptr<UIPlatform> instance = std::move(s_instance);
    instance.reset();
}

void UIPlatform::DestroyAtExit()
{
    std::unique_ptr<UIPlatform> instance = std::move(s_instance);
    instance.reset();
}

bool UIPlatform::IsInitialized()
{
    return s_instance != nullptr;
}

UIPlatform& UIPlatform::Instance()
{
    assert(s_instance);
    return *s_instance;
}

void UIPlatform::RegisterFeatureOnInit(std::shared_ptr<UIPlatformFeature> feature)
{
    ORIV_ASSERT_MAIN_THREAD();
    if (s_instance)
        s_instance->registerFeature(feature);
    else
        uiPlatformPendingFeatures().push_back(std::move(feature));
}

kvon::Unit UIPlatform::GetUnit(kvon::UnitType type)
{
    if (type == UT_Dimensionless)
        return UOM_Dimensionless;
    if (!uiIsStoredUnitType(type))
        return UOM_None;
    return static_cast<kvon::Unit>(uiDisplayUnits().units[type - kUiFirstStoredUnitType].load());
}

void UIPlatform::SetUnit(kvon::UnitType type, kvon::Unit unit)
{
    if (uiIsStoredUnitType(type))
        uiDisplayUnits().units[type - kUiFirstStoredUnitType].store(unit);
}

kvon::UnitCulture UIPlatform::GetUnitCulture()
{
    return static_cast<kvon::UnitCulture>(uiDisplayUnits().culture.load());
}

void UIPlatform::SetUnitCulture(kvon::UnitCulture culture)
{
    uiDisplayUnits().culture.store(culture);
}

std::string UIPlatform::GetTrUnitString(kvon::Unit unit, bool abbreviated)
{
    const char* english = abbreviated ? UnitConverter::UnitToEnglishAbbr(unit) : UnitConverter::UnitToEnglish(unit);
    if (!english)
        return std::string();
    return QCoreApplication::translate("kvon::UnitConverter", english, nullptr, -1).toStdString();
}

QSettings* UIPlatform::UserSettings()
{
    return s_instance ? s_instance->userSettings() : nullptr;
}

bool UIPlatform::TryUserSettings(std::function<void(QSettings&)> function)
{
    return s_instance && s_instance->tryUserSettings(function);
}

QSettings* UIPlatform::userSettings() const
{
    return d->userSettings.data();
}

bool UIPlatform::tryUserSettings(const std::function<void(QSettings&)>& function) const
{
    QPointer<QSettings> settings = d->userSettings;
    if (!settings)
        return false;
    if (function)
        function(*settings);
    return !settings.isNull();
}

const std::wstring& UIPlatform::getResourceDataPath() const
{
    return d->resourceDataPath;
}

std::wstring UIPlatform::getStyleSheetsPath() const
{
    return File::ConcatPaths(d->resourceDataPath, L"ui/styles");
}

const std::wstring& UIPlatform::getTempDirectoryPath() const
{
    return d->tempDirectoryPath;
}

UIApplication* UIPlatform::getApplication() const
{
    return d->application.get();
}

bool UIPlatform::registerFeature(const std::shared_ptr<UIPlatformFeature>& feature)
{
    ORIV_ASSERT_MAIN_THREAD();
    if (!feature || !feature->isValid())
        return false;
    if (!d->features.emplace(feature->getName(), feature).second)
        return false;
    featureRegistered.emit(true, feature);
    feature->onLoaded();
    return true;
}

std::shared_ptr<UIPlatformFeature> UIPlatform::unregisterFeature(const std::string& name)
{
    ORIV_ASSERT_MAIN_THREAD();
    // A copy: the caller's text may be the map's own key.
    const std::string key = name;
    if (key.empty())
        return nullptr;
    auto it = d->features.find(key);
    if (it == d->features.end())
        return nullptr;
    std::shared_ptr<UIPlatformFeature> feature = it->second;
    feature->onUnloading();

    // onUnloading may have changed the map; when the feature already went,
    // that removal did the notifying.
    it = d->features.find(key);
    if (it == d->features.end() || it->second != feature)
        return feature;
    d->features.erase(it);
    featureUnregistered.emit(true, key);
    feature->onUnloaded();
    return feature;
}

void UIPlatform::unregisterAll()
{
    ORIV_ASSERT_MAIN_THREAD();
    forceUnregisterAll();
}

void UIPlatform::forceUnregisterAll()
{
    // The copy keeps every feature alive until the walk is over.
    const auto features = d->features;
    for (const auto& entry : features) {
        const std::shared_ptr<UIPlatformFeature>& feature = entry.second;
        if (!isRegistered(feature.get()))
            continue; // an earlier feature's unloading took it away
        feature->onWillForcedUnloaded();
        unregisterFeature(feature->getName());
    }
}

std::shared_ptr<UIPlatformFeature> UIPlatform::getFeature(const std::string& name) const
{
    auto it = d->features.find(name);
    return it == d->features.end() ? nullptr : it->second;
}

bool UIPlatform::isRegistered(const std::string& name) const
{
    return getFeature(name) != nullptr;
}

bool UIPlatform::isRegistered(const UIPlatformFeature* feature) const
{
    if (!feature)
        return false;
    auto it = d->features.find(feature->getName());
    return it != d->features.end() && it->second.get() == feature;
}

bool UIPlatform::isRegistered(std::shared_ptr<UIPlatformFeature> feature) const
{
    return isRegistered(feature.get());
}

std::shared_ptr<Command> UIPlatform::findCommand(const std::string& name) const
{
    ORIV_ASSERT_MAIN_THREAD();
    for (const auto& entry : d->features)
        if (std::shared_ptr<Command> command = entry.second->getCommand(name))
            return command;
    return nullptr;
}

std::shared_ptr<widget::UIObject> UIPlatform::findObject(const std::string& uri) const
{
    ORIV_ASSERT_MAIN_THREAD();
    // "gui://" is six characters; the scheme itself is not checked.
    const size_t slash = uri.find('/', 6);
    if (slash == std::string::npos)
        return nullptr;
    std::shared_ptr<UIPlatformFeature> feature = getFeature(uri.substr(6, slash - 6));
    return feature ? feature->findObject(uri) : nullptr;
}

UIPlatform::StatePtr UIPlatform::getUIState() const
{
    return d->uiState;
}

bool UIPlatform::setUIState(StatePtr to)
{
    ORIV_ASSERT_MAIN_THREAD();
    if (!to || dynamic_cast<UndefinedUIState*>(to.get()))
        return false;
    const StatePtr from = d->uiState;
    if (*to == *from)
        return true;

    if (!from->onLeaving() || !to->onEntering())
        return false;
    bool veto = false;
    stateLeaving.emit(true, from, &veto);
    if (veto)
        return false;
    stateEntering.emit(true, to, &veto);
    if (veto)
        return false;
    stateTransitioning.emit(true, from, to, &veto);
    if (veto)
        return false;

    d->uiState = to;
    from->onLeft();
    to->onEntered();
    stateLeft.emit(true, from);
    stateEntered.emit(true, to);
    stateTransitioned.emit(true, from, to);

    if (Log::DoAdd(Log::Debug)) {
        const QString text = QStringLiteral("UI Platform State changed from [%1] to [%2]")
                                 .arg(QString::fromStdString(from->getName()), QString::fromStdString(to->getName()));
        Log::Add(Log::Debug, text.toStdWString(), "API\\service\\UIPlatform", __LINE__,
                 "kvon::uiplatform::service::UIPlatform::setUIState");
    }
    return true;
}

void UIPlatform::registerUIStateResponder(IUIStateChangeResponder* responder)
{
    if (!responder)
        return;
    signals::connections& connections = d->responderConnections[responder];
    signals::disconnect_all(connections); // registered twice: connect once

    // A refusal sets the veto; a consent leaves it alone, so a later
    // responder's consent never clears an earlier refusal.
    connections += stateLeaving.connect([responder](const StatePtr& state, bool* veto) {
        if (!responder->onStateLeaving(state) && veto)
            *veto = true;
    });
    connections += stateEntering.connect([responder](const StatePtr& state, bool* veto) {
        if (!responder->onStateEntering(state) && veto)
            *veto = true;
    });
    connections += stateTransitioning.connect([responder](const StatePtr& from, const StatePtr& to, bool* veto) {
        if (!responder->onStateTransitioning(from, to) && veto)
            *veto = true;
    });
    connections += stateLeft.connect([responder](const StatePtr& state) { responder->onStateLeft(state); });
    connections += stateEntered.connect([responder](const StatePtr& state) { responder->onStateEntered(state); });
    connections += stateTransitioned.connect(
        [responder](const StatePtr& from, const StatePtr& to) { responder->onStateTransitioned(from, to); });
}

bool UIPlatform::unregisterUIStateResponder(IUIStateChangeResponder* responder)
{
    return d->responderConnections.erase(responder) != 0;
}

} // namespace service
} // namespace uiplatform
} // namespace kvon
