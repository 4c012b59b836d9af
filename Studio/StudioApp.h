#pragma once

// The concrete application object. The host program constructs it and
// drives start-up in the framework's order: isInstanceRunning, LoadSettings,
// initialize, LoadPlugins, postInitialize, ExecuteCommandLineArguments, the
// event loop, UnloadPlugins. It adds the product identity and version, the
// per-user single-instance rule, the command line (script entries only), the
// script engine that the console, the command line and tooltips share, the
// first-launch state and the main-window factory.
//
// Main thread only.

#include <Framework/KvonApplication.h>
#include <Studio/StudioDoc.h>
#include <Studio/StudioMainWindow.h>
#include <Studio/StudioView.h>

#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QScriptValue>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

class QScriptEngine;
class QSharedMemory;
class QTimer;

namespace zell::js {
class ScriptDebugger;
} // namespace zell::js

namespace kvon {
class ModelBrowserModel;
class SearchManager;
class ToolTipUI;
class UserModels;
} // namespace kvon

// Key of the single-instance check's one-byte shared-memory segment. The
// segment itself is per user: StudioApp::InstanceKey adds the user.
extern const QString SINGLE_INSTANCE_KEY;

class StudioApp : public kvon::KvonApplication {
    Q_OBJECT

public:
    // One "-script" command of the command line: the arguments that followed
    // it, each kept whole (a path with a blank stays one argument). When the
    // first ends in ".js" (any case) it is a script file and the rest are its
    // "args"; otherwise the arguments, joined by blanks, are script code.
    using ScriptEntry = QStringList;
    using ScriptEntries = QList<ScriptEntry>;

    // What the command line says, before anything is applied.
    struct CommandLine {
        ScriptEntries scripts;
        bool noDialogs = false;   // "-NO_DIALOGS"
        bool scriptDebug = false; // "-scriptDebug"
        QStringList refused;      // arguments naming a 3-D model file, which the command line cannot open
    };

    StudioApp(int& argc, char** argv);
    ~StudioApp() override;

    // The application object, null when there is none or it is another kind.
    static StudioApp* Instance();

    // Loads the web library ahead of its first use; the host does not call
    // it, so that start-up stays light.
    static void InitializeWebEngine();

    // --- Script engine ---
    // The engine, created on first use.
    zell::js::Engine* JavaScriptEngine() const override;
    // Replaces the engine by a fresh one ("application" installed, nothing
    // else); a running evaluation is aborted first.
    void ResetScriptEngine() override;
    // Evaluates `script` in `folder` (empty: no folder).
    QScriptValue ExecuteScript(const QString& script, const QString& folder) override;
    // Evaluates the file at its absolute path.
    QScriptValue ExecuteScriptFile(const QString& fileName) override;

    // --- Start-up ---
    bool initialize(bool& quit) override;
    void postInitialize() override;

    // --- Identity ---
    QString GetApplicationName() const override;
    QString GetApplicationShortName() const override;
    QString GetLongAppVersion() const override;  // major.minor.build.revision
    QString GetShortAppVersion() const override; // major.minor
    int GetApplicationBuildNumber() const override;
    QPixmap GetSplashImage() const override;

    kvon::ToolTipUI* CreateJsToolTip(const QString& text, int controlBar, QWidget* parent) override;
    // The main window when it is the studio's, else null.
    StudioMainWindow* MainWindow() const override;
    // The active document and view when they are the studio's, else null.
    StudioDoc* ActiveDocument() override;
    StudioView* ActiveDocumentView() override;
    // The framework's open, with the document as the studio's (null on failure).
    StudioDoc* OpenDocument(const QString& path, bool interactive, bool readOnly, bool markUpgraded,
                            kvon::DatabaseUpgradeJournal* journal) override;
    // Null (with an error line) until a user session made the list.
    kvon::UserModels* GetUserModels() const override;

    // The window's recent-model entries follow "Mru.Cities" at once.
    void UpdateMRUList(const QString& name, const QString& value, unsigned int maxCount, bool remove) override;
    void UpdateMRUList(const QString& name, const QStringList& value, unsigned int maxCount, bool remove) override;

    // --- Services ---
    // The search manager; null before initialize.
    virtual kvon::SearchManager* Searcher() const;
    // True when another instance of this user runs; it is then asked to come
    // to the front and this one should stop.
    virtual bool isInstanceRunning() const;
    virtual void AppAbout();
    // Aborts the running evaluation, if any.
    virtual void StopScriptEvaluation();
    virtual void EvaluateScriptWithDebugger(bool on);

    // --- Command line ---
    // Reads the process's arguments, applies the switches (dialogs, script
    // debugging), reports refused arguments and returns the script entries.
    ScriptEntries ParseCommandLineArguments();
    // The entries that initialize parsed; the host runs these, so the
    // command line's warnings appear once.
    const ScriptEntries& CommandLineScripts() const;
    // Runs each entry in a fresh engine; stops at the first that ends with an
    // uncaught exception and returns false then.
    bool ExecuteCommandLineArguments(const ScriptEntries& entries);

    // The key of the single-instance segment: SINGLE_INSTANCE_KEY and the
    // user's id.
    static QString InstanceKey();

    // The parser itself: `arguments` without the program path.
    static CommandLine ParseCommandLine(const QStringList& arguments);
    // The arguments a restarted process gets: these, less every "-script"
    // command (a restart does not run the scripts again).
    static QStringList RestartArguments(const QStringList& arguments);

    // Parses "major.minor[.build[.revision]]"; false (and -1 everywhere) when
    // the text is no such version.
    struct Version {
        int majorVersion = -1;
        int minorVersion = -1;
        int build = -1;
        int revision = -1;
    };
    static bool ParseVersion(const QString& text, Version& version);

Q_SIGNALS:
    void Initialized();
    void ScriptPrintOutput(const QString& message);
    void ScriptError(const QString& message);
    void ScriptIsRunning(bool isRunning);
    void ScriptEngineInitialized(QScriptEngine* engine);

public Q_SLOTS:
    virtual void LogScriptOutput(const QString& message); // level 3
    virtual void LogScriptError(const QString& message);  // level 5
    virtual void onCheckActivateInstance();
    virtual void EnterSelectionMode();
    void EnterEditMode() override;
    void onSessionExpired();
    void onDestroyingMainWindow();

protected:
    bool StartingUp(bool& quit) override;
    void ShuttingDown() override;
    kvon::KvonMainWindow* MainWindowFactory() override;
    kvon::KvonDocument* DocumentFactory() override;
    kvon::KvonView* ViewFactory(QWidget* parent) override;
    bool beginUserSession() override;

    // Stores this version under "FirstLaunch" and sets the launch state:
    // 1 on the first launch ever, 2 on the first launch of this version;
    // nothing when the value is this version or switched "off".
    void updateFirstLaunchState();

private:
    // Refreshes the window's recent-model entries when `name` is their list.
    void recentListChanged(const QString& name);

    // An engine with the debugger it runs under, both children of the
    // application. The engine detaches from its debugger as it goes, so it
    // is declared last and goes first.
    struct ScriptEnginePair {
        std::unique_ptr<zell::js::ScriptDebugger> debugger;
        std::unique_ptr<zell::js::Engine> engine;

        ScriptEnginePair();
        ScriptEnginePair(ScriptEnginePair&&) noexcept;
        ScriptEnginePair& operator=(ScriptEnginePair&&) noexcept;
        ~ScriptEnginePair();
    };

    void releaseInstanceSegment();
    void deleteScriptEngine();
    // Engines replaced while they evaluated: aborted, deleted once their
    // evaluation has unwound (deleting a running engine is fatal).
    void purgeRetiredEngines(bool all);

    QString m_longVersion;
    QString m_shortVersion;
    int m_buildNumber = -1;
    ScriptEnginePair m_script;
    bool m_scriptDebugging = false;
    QSharedMemory* m_instanceSegment = nullptr; // child of the application
    QTimer* m_instanceTimer = nullptr;          // child of the application
    // The model list of the running user session, replaced per session.
    std::unique_ptr<kvon::ModelBrowserModel> m_userModels;
    // The feature search; made by initialize.
    std::unique_ptr<kvon::SearchManager> m_searchManager;
    ScriptEntries m_commandLineScripts;
    std::vector<ScriptEnginePair> m_retiredEngines;
};
