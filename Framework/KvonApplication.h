#pragma once

// The application object: the Qt application, the application session of the
// application library and the owner of the framework-wide objects (action
// manager, command dispatcher, core-model manager, settings stores,
// translators, plug-ins). The concrete application derives from it and the
// host drives start-up in this order: LoadSettings, initialize, LoadPlugins,
// postInitialize, the event loop, UnloadPlugins, destruction.
//
// Everything here runs on the main thread.

#include <Oriv_Application/IApplication.h>
#include <Oriv_Platform/CleanupGuard.h>
#include <Oriv_Platform/Units/UnitTypes.h>

#include <QApplication>
#include <QList>
#include <QMap>
#include <QStringList>
#include <QVariant>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QScriptValue;
class QSettings;
class QTranslator;

namespace zell {
namespace js {
class Engine;
}
} // namespace zell

namespace kvon {

namespace api {
class CoreModelManager;
struct NewModelConfig;
}

class ActionManager;
class ActivityStream;
class BuiltinPreviewFeatures;
class CmdDispatch;
class Database;
class DatabaseUpgradeJournal;
class KvonModelSession;
class KvonClipboard;
class KvonDocument;
class KvonMainWindow;
class KvonModel;
class KvonPrompt;
class KvonView;
class ToolTipUI;
class UserModels;

enum ServiceEnvironmentType : int; // <Oriv_ServiceFoundation/ServiceFoundation.h>

// How this launch relates to earlier ones; the concrete application sets it.
enum UserLaunchState : int {
    LaunchStateNone = 0,            // not determined, or an ordinary launch
    LaunchStateFirst = 1,           // the first launch of this build
    LaunchStateFirstAfterUpdate = 2 // the first launch after the version changed
};

class KvonApplication : public QApplication, public IApplication {
    Q_OBJECT
    Q_INTERFACES(kvon::IApplication)

    Q_PROPERTY(QString name READ GetApplicationName)
    Q_PROPERTY(QString version READ GetLongAppVersion)
    Q_PROPERTY(QString buildNumber READ buildNumberText)
    Q_PROPERTY(QString assetsDataPath READ GetAssetsDataPath)
    Q_PROPERTY(QString resourceDataPath READ GetResourceDataPath WRITE SetResourceDataPath)
    Q_PROPERTY(QString i18nResourceDataPath READ GetI18nResourceDataPath)
    Q_PROPERTY(QString userDataPath READ GetUserDataPath WRITE SetUserDataPath)
    Q_PROPERTY(QString userDataSourcePath READ GetUserDataSourcePath WRITE SetUserDataSourcePath)
    Q_PROPERTY(QString userSaveAsPath READ GetUserSaveAsPath WRITE SetUserSaveAsPath)
    Q_PROPERTY(QString appDataPath READ GetAppDataPath)
    Q_PROPERTY(QString appLogPath READ GetAppLogPath)
    Q_PROPERTY(bool useDialogsEnabled READ IsUseDialogsEnabled WRITE SetUseDialogsEnabled)

public:
    // The argument passed to a plug-in's Oriv_PluginEntryPoint.
    enum PluginEntryPhase : int { PluginLoad = 0, PluginUnload = 1, PluginRegister = 2 };
    using PluginEntryPoint = int (*)(int);

    // One plug-in whose library loaded and exports the entry point.
    struct PluginRecord {
        std::wstring path;
        PluginEntryPoint entry = nullptr;
    };

    // Navigation and interaction option bits (NavigationFlags).
    enum NavigationFlag : int {
        NavLockAboveGround = 0x1,
        NavInvertButtons = 0x2, // kept as "Nav/InvertButtons"
        NavShowStatisticsInEditMode = 0x4,
        NavHighlightSketchedFeatures = 0x8,
        NavInvertArrow = 0x10 // kept as "Nav/InvertArrow"
    };

    KvonApplication(int& argc, char** argv);
    ~KvonApplication() override;

    // The one application object; null outside its lifetime.
    static KvonApplication* Instance();

    // IApplication::initialize() (the application session) stays reachable
    // beside the start-up step initialize(bool&).
    using IApplication::initialize;

    // The virtual operations below stand in the order the framework's
    // hosts and plug-ins were built against; new ones go after InitI18N.

    // --- Plug-ins ---
    virtual void InitBuiltinPreviewFeatures();
    virtual void InitPlugins();
    virtual void LoadPlugins();
    virtual void UnloadPlugins();

    // --- Script engine (the concrete application's) ---
    virtual zell::js::Engine* JavaScriptEngine() const = 0;
    virtual void ResetScriptEngine() = 0;
    virtual QScriptValue ExecuteScript(const QString& script, const QString& fileName) = 0;
    virtual QScriptValue ExecuteScriptFile(const QString& fileName) = 0;

    // --- Start-up ---
    virtual bool initialize(bool& out);
    virtual bool isInitialized() const;
    virtual void postInitialize();

    // --- Names and versions ---
    virtual QString GetApplicationName() const = 0;
    virtual QString GetApplicationShortName() const = 0;
    virtual QString GetLongAppVersion() const = 0;
    virtual QString GetShortAppVersion() const = 0;
    virtual int GetApplicationBuildNumber() const = 0;
    virtual QPixmap GetSplashImage() const;

    // Creates the main window once, through MainWindowFactory.
    virtual KvonMainWindow* CreateMainWindow();

    // --- URLs (translated in the context "URL") ---
    virtual QUrl GetUrl(const char* key) const;
    virtual void OpenUrl(const QUrl& url) const;
    virtual void OpenUrl(const char* key) const;

    virtual ActionManager& GetActionManager() const;
    virtual ToolTipUI* CreateJsToolTip(const QString& text, int controlBar, QWidget* parent) = 0;
    virtual KvonMainWindow* MainWindow() const;

    // --- Folders ---
    virtual QString GetAssetsDataPath() const;
    virtual QString GetResourceDataPath() const;
    virtual QString GetLocalLibraryDataPath() const;
    virtual QString GetI18nResourceDataPath() const;
    virtual QString GetUserDataPath() const;
    virtual QString GetModelBasePath() const;
    virtual QString GetModelStoragePath(ServiceEnvironmentType environment,
                                        const std::wstring& name) const;
    virtual QString GetUserDataSourcePath() const;
    virtual QString GetUserSaveAsPath() const;
    virtual QString GetAppDataPath() const;
    virtual QString GetAppLogPath() const;
    virtual bool SetResourceDataPath(const QString& path);
    virtual bool SetLocalLibraryDataPath(const QString& path);
    virtual void SetLocalTileCachePath(const QString& path);
    virtual void SetUserDataPath(const QString& path);
    virtual void SetModelBasePath(const QString& path);
    virtual void SetUserDataSourcePath(const QString& path);
    virtual void SetUserSaveAsPath(const QString& path);

    // --- Log files ---
    virtual QString GenerateNewLogFileName(const QString& prefix, const QString& extension) const;
    virtual QString GetAppLogFileName() const;

    // --- Locale ---
    virtual QString GetLocaleStr() const;
    virtual QString GetLocaleWinStr() const;
    virtual int getLocaleId() const;

    virtual void Restart();
    virtual void EnterEditMode();

    // --- Models: the core-model manager's operations; models come back as KvonModel ---
    virtual std::shared_ptr<KvonModel> OpenCityModel(const QString& path, DatabaseUpgradeJournal& journal);
    virtual std::shared_ptr<KvonModel> NewCityModel(const api::NewModelConfig& config, const QString& path);
    virtual void GetOpenCityModels(const std::function<bool(std::shared_ptr<KvonModel>)>& visit) const;
    virtual bool IsOpenCityModel(const QString& path) const;
    // The active document's model; without a document, the model of the
    // active model session (a model being opened); else null.
    virtual KvonModel* GetActiveModel();
    // The database of GetActiveModel; null without model.
    virtual Database* GetActiveModelDb();
    virtual bool CopyCityModel(const QString& source, const QString& target, bool flag,
                               DatabaseUpgradeJournal& journal, const wchar_t* text) const;

    virtual UserModels* GetUserModels() const = 0;

    // --- Documents ---
    // Creates the model the configuration names in the folder and opens it.
    virtual KvonDocument* NewDocument(const api::NewModelConfig& config, const QString& folder);
    // Closes the active document and opens the model as the active one;
    // null on failure. `interactive` allows questions and message boxes;
    // `journal` may be null (a fresh one is used).
    virtual KvonDocument* OpenDocument(const QString& path, bool interactive, bool readOnly,
                                       bool markUpgraded, DatabaseUpgradeJournal* journal);
    // Closes the active document; nothing while a document is pending.
    virtual void CloseDocument();
    // Deletes a model that is not the active document.
    virtual bool DeleteDocument(const QString& path);
    // Whether the active document's model is the file at `path`.
    virtual bool IsActiveDocument(const QString& path);
    // The active view's document; null without view.
    virtual KvonDocument* ActiveDocument();
    // The main window's active view; null without main window or view.
    virtual KvonView* ActiveDocumentView();

    virtual bool IsUseDialogsEnabled() const;
    virtual void SetUseDialogsEnabled(bool enabled);

public Q_SLOTS:
    // Closes the main window (which decides), or ends the event loop.
    virtual void AppExit();

public:
    // The first entry of "Mru.Cities" that still exists, or empty.
    virtual QString getFirstExistingMRUModel() const;
    // Put `value` first (or remove it) and keep at most maxCount items (at
    // least one); lists are most recent first and written through on every change.
    virtual void UpdateMRUList(const QString& name, const QStringList& value, unsigned int maxCount, bool remove);
    virtual void UpdateMRUList(const QString& name, const QString& value, unsigned int maxCount, bool remove);

protected:
    virtual bool StartingUp(bool& out);
    virtual void ShuttingDown();
    virtual KvonMainWindow* MainWindowFactory() = 0;
    virtual KvonDocument* DocumentFactory() = 0;
    virtual KvonView* ViewFactory(QWidget* parent) = 0;
    // The gate of OpenDocument and NewDocument: closes the active document.
    virtual bool ReadyToAddDocument();
    virtual bool ActivateDocument(KvonDocument* doc, bool readOnly);
    virtual bool CreatePathAndSetValueUserSettings(const QString& key, const QString& path);

private:
    // The opening road of OpenDocument, once the open model's own checks
    // are done (the model opener carries it out).
    virtual KvonDocument* OpenDocumentImpl(const QString& path, bool interactive, bool readOnly,
                                           bool markUpgraded, DatabaseUpgradeJournal& journal);

protected:
    virtual void InitI18N();
    // The folder of the start-up files, the translations and the plug-ins:
    // the program's own folder. A test application points it elsewhere.
    virtual QString applicationFolder() const;

    void timerEvent(QTimerEvent* event) override;
    // Delivers the event; an exception that escapes a handler is logged at
    // level 6 and the event counts as not handled.
    bool notify(QObject* receiver, QEvent* event) override;

    bool checkForRegDefaultUnits();
    Unit getLegacyUnit(UnitType type, const char*& key) const;
    void updateUM_RemoveLegacySettings();
    void LoadRegistryNavFlags();

protected Q_SLOTS:
    void AppAboutToQuit();

public:
    // Starts the coordinate-system set-up of initialize on a pool thread
    // now, for a program's first steps: loading PROJ and checking its
    // database then overlap the making of the window, and the LL84 check
    // finds them done. Nothing in the process may fork while it runs (PROJ's
    // fork handler waits in the child for a lock the set-up may hold), so
    // only a program that starts no process before initialize calls it; the
    // accessibility bridge, whose bus library may fork to find the session
    // bus, is connected first.
    void InitCoordinateSystemsAhead();
    // Reads the application's font now and lists the fonts on a pool thread
    // while the program's first steps run; waited for before the application goes.
    void InitFontDatabaseAhead();

    bool DeleteCityModel(const QString& path, bool remote, bool purge) const;
    // The active cloud project, kept in memory only. The getter is false
    // (and writes nothing) while either identifier is empty.
    bool GetActiveFendraProject(std::wstring& first, std::wstring& second) const;
    void SetActiveFendraProject(const std::wstring& first, const std::wstring& second);

    // What shows the framework's messages and questions; the main window
    // installs one. Without one (null) they go to the log.
    void SetPrompt(std::shared_ptr<KvonPrompt> prompt);
    KvonPrompt* Prompt() const;

    // --- Non-virtual operations ---
    CmdDispatch& CmdHandler();
    api::CoreModelManager* GetCoreModelManager() const;
    KvonClipboard* Clipboard() const;
    ActivityStream* GetActivityStream() const;
    bool ActivityStreamEnabled() const;
    QSettings* UserSettings() const;
    UserLaunchState LaunchState() const;
    UserLaunchState SandboxLaunchState() const;
    // The launch state of a build of the preview release channel; none in other builds.
    UserLaunchState TidalLaunchState() const;
    bool isStartingUp() const;
    bool isDocumentPending() const;

    static QString GetDateFormatW();
    static QString GetEnvironmentVariableW(const QString& name);
    static void ConfigurePolicies();
    void ShowYarrelDialog();

    // --- Recently-used lists (most recent first; written through on every change) ---
    // The named list, made empty when missing. "Mru.Cities" is cleaned of
    // duplicates and of entries that are no model database; an empty
    // "Mru.CoordinateSystems" gets "LL84".
    const QList<QVariant>& GetMRUList(const QString& name);
    QVariant GetMRUItem(const QString& name) const;
    QString GetMRUItemAsString(const QString& name) const;
    QStringList GetMRUStringList(const QString& name);
    void RemoveMRUList(const QString& name);
    void FlushMRULists();

    // --- Settings (start-up files, export and import) ---
    bool LoadSettings();
    void UpdateSettings2018_0(const std::wstring& applicationName) const;
    bool writeUserSettings(const QString& fileName);
    void readUserSettings(const QString& fileName);
    // Copies every key of `source` but those below "Velto/" into `target`.
    static void copySettingsWithoutVeltoGroup(QSettings& source, QSettings& target);

    // --- Folders computed on request ---
    QString GetCloudModelEnvPath(ServiceEnvironmentType environment) const;
    QString GetDefaultUserDataPath() const;
    QString GetDefaultCloudModelCachePath() const;
    QString GetDefaultTileCachePath() const;

    // --- Units and navigation flags ---
    Unit GetUnit(UnitType type) const;
    UnitCulture GetUnitCulture() const;
    void SetUnit(UnitType type, Unit unit);
    void SetUnits(const std::map<UnitType, Unit>& units);
    void SetUnitCulture(UnitCulture culture);
    int NavigationFlags() const;
    void SetNavigationFlags(int flags);

Q_SIGNALS:
    void DocumentClosing(kvon::KvonDocument* pDoc);
    void DocumentClosed();
    void DocumentBeginActivate(kvon::KvonDocument* pDoc);
    void DocumentActivated(kvon::KvonView* pDoc);
    void Idle();
    void UnitChanged(kvon::UnitType unitType);
    void UnitsChanged();
    void UnitCultureChanged(kvon::UnitCulture UnitCulture);
    void NavigationFlagsChanged(int flags);
    void DocumentOpened(kvon::KvonDocument* doc, bool modelUpgraded, bool upgradeInPlace);
    void PluginsLoaded();
    void ModelDeleted(std::wstring uri);
    void ModelCreated(std::wstring uri);
    void ModelDownloaded(std::wstring localDbUri, int groupId, int modelId);
    void ModelUpgraded(kvon::KvonModel* doc);

protected:
    // Read by a derived ShuttingDown: start the program again.
    bool restartRequested = false;
    // Names the constructor's (and a derived constructor's) module-factory
    // registrations came back with; the destructor unregisters each.
    std::vector<std::string> m_modelSessionFactoryNames;
    std::vector<std::string> m_appSessionFactoryNames;
    std::vector<std::string> m_userSessionFactoryNames;
    // Set by the concrete application's first-launch check.
    UserLaunchState m_launchState = LaunchStateNone;
    UserLaunchState m_sandboxLaunchState = LaunchStateNone;
    UserLaunchState m_tidalLaunchState = LaunchStateNone;
    // True while a document is opened or closed.
    bool m_documentPending = false;

private:
    struct Private;
    // The folder helper and the model opener call back through the
    // operations they serve; the registrations fill the factory-name lists
    // and make the clipboard.
    friend class KvonAppFolders;
    friend class KvonAppModelOpener;
    friend class KvonAppRegistrations;
    // Holds the document pending while an export writes from the model.
    friend class ModelExporter;

    void RegisterQtMetaTypes();
    bool SetUnitInternal(UnitType type, Unit unit);
    QString buildNumberText() const;
    cleanup_guard setDocPending();
    // Shows a critical box (when dialogs are enabled) and logs the text at level 5.
    void showCriticalBox(const QString& title, const QString& text, const QString& details) const;

    QPointer<KvonMainWindow> m_mainWindow;
    int m_appTimerId = 0;
    bool m_useDialogs = true;
    std::shared_ptr<KvonPrompt> m_prompt;
    std::unique_ptr<api::CoreModelManager> m_coreModelManager;
    std::unique_ptr<ActionManager> m_actionManager;
    std::unique_ptr<CmdDispatch> m_cmdDispatch;
    std::unique_ptr<ActivityStream> m_activityStream;
    std::unique_ptr<BuiltinPreviewFeatures> m_builtinPreviewFeatures;
    // The application session owns the clipboard; the guard reads null once it is gone.
    QPointer<KvonClipboard> m_clipboard;
    bool m_initialized = false;
    bool m_startingUp = true;
    int m_navigationFlags = 0;
    // The session of the model being opened or the active one.
    std::shared_ptr<KvonModelSession> m_activeModelSession;
    std::wstring m_activeProjectFirst;
    std::wstring m_activeProjectSecond;
    // The background coordinate-system set-up, waited for before LL84 is checked.
    std::future<bool> m_coordSysInit;
    // The same set-up started ahead (InitCoordinateSystemsAhead); waited for
    // on destruction, so that PROJ is not working while the process ends.
    std::future<bool> m_coordSysAhead;
    // The list of fonts made ahead (InitFontDatabaseAhead).
    std::future<void> m_fontsAhead;

    // The settings stores, the recently-used lists, the locale, the
    // plug-ins, the folders, the units, the model opener and the registry
    // entries.
    std::unique_ptr<Private> d;

    static KvonApplication* s_instance;
};

} // namespace kvon
