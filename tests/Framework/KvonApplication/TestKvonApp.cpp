/*
 * Gives each test a throwaway application with its own folder, organisation name and settings
 * stores. The fixture creates the folder, tests put start-up files and preset user values in
 * place, and only then is the application constructed and told to load its settings. Public
 * switches on the application decide how start-up, window creation and shutdown turn out. The log
 * and dialog helpers record what the application reported or showed, so a test can check it
 * afterwards.
 */
#include "TestKvonApp.h"

#include "common/TestSupport.h"

#include <Framework/Widgets/MessageBoxPrompt.h>

#include <Oriv_CoreAPI/Analytics.h>

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QScriptValue>
#include <QSettings>
#include <QTimer>

#include <atomic>

namespace kapptest {

namespace {

// Qt keeps referring to argc and argv for as long as the application lives, so they have static
// storage instead of being locals.
int g_kappArgc = 1;
char g_kappName[] = "kapp-tests";
char* g_kappArgv[] = {g_kappName, nullptr};

} // namespace

TestKvonApp::TestKvonApp(const QString& appFolder, const QString& organization)
    : KvonApplication(g_kappArgc, g_kappArgv)
    , m_appFolder(appFolder)
{
    setOrganizationName(organization);
    // In the constructor body the virtual call already reaches this class's override; in the base
    // constructor it would not.
    setApplicationName(GetApplicationName());
    // The boxes that the studio's main window shows in the program.
    SetPrompt(std::make_shared<kvon::MessageBoxPrompt>());
}

TestKvonApp::~TestKvonApp()
{
    // Widgets must be destroyed before the Qt application object. If the pointer is null, the
    // delete does nothing.
    delete MainWindow();
}

QScriptValue TestKvonApp::ExecuteScript(const QString&, const QString&)
{
    return QScriptValue();
}

QScriptValue TestKvonApp::ExecuteScriptFile(const QString&)
{
    return QScriptValue();
}

// A refused start returns before any window is made and leaves out untouched. Otherwise the
// optional window exists before the base step runs.
bool TestKvonApp::StartingUp(bool& out)
{
    if (!startingUpResult)
        return false;
    if (createWindowOnStart)
        CreateMainWindow();
    return KvonApplication::StartingUp(out);
}

void TestKvonApp::ShuttingDown()
{
    // Counted before the callback, so the callback already sees the current call included.
    ++shuttingDownCalls;
    if (onShuttingDown)
        onShuttingDown();
    // The base ends the platform's task pool for the whole process, so only
    // tests that run in a process of their own call it.
    if (callBaseShuttingDown)
        KvonApplication::ShuttingDown();
}

kvon::KvonMainWindow* TestKvonApp::MainWindowFactory()
{
    if (factoryFails)
        return nullptr;
    return new TestMainWindow();
}

std::vector<LogCapture::Line> LogCapture::lines() const
{
    std::vector<Line> result;
    for (const kvon::Log::Entry& entry : entries())
        result.push_back({entry.level, QString::fromStdWString(entry.message)});
    return result;
}

// Matches exactly this level, not the more severe ones, and compares the text case-sensitively.
int LogCapture::count(int level, const QString& text) const
{
    int n = 0;
    for (const Line& line : lines()) {
        if (line.level == level && line.text.contains(text))
            ++n;
    }
    return n;
}

QStringList LogCapture::texts(int level) const
{
    QStringList result;
    for (const Line& line : lines()) {
        if (line.level == level)
            result << line.text;
    }
    return result;
}

AppFolder::AppFolder()
{
    // The counter is never reset, so the first folder in a process gets KappOrg1, the next
    // KappOrg2.
    static std::atomic<int> counter{0};
    m_organization = QStringLiteral("KappOrg%1").arg(++counter);
    // Machine-wide stores of every later QSettings go to this test's folder.
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, m_systemDir.path());
}

void AppFolder::writeIdentity(const QStringList& groups)
{
    // With organisation KappOrg3 and the groups A and B the line ends in
    // Software\KappOrg3\App\A\B. Presets and the system store must be opened with the same groups
    // to meet the application's keys.
    QString key = QStringLiteral("ProductRegistryRootKey=Software\\%1\\%2").arg(m_organization, application());
    for (const QString& group : groups)
        key += QLatin1Char('\\') + group;
    writeFile(QStringLiteral("identity.ini"), key.toUtf8() + "\n");
}

void AppFolder::writeFile(const QString& relativePath, const QByteArray& content)
{
    const QString full = m_dir.filePath(relativePath);
    // QFile does not create missing directories, so the parent path is made first.
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile file(full);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(content);
}

void AppFolder::makeFolder(const QString& relativePath)
{
    QDir().mkpath(m_dir.filePath(relativePath));
}

void AppFolder::addResourceFolders()
{
    makeFolder(QStringLiteral("Resources"));
    makeFolder(QStringLiteral("LocalLibrary"));
    writeFile(QStringLiteral("settings.ini"),
              "[General]\nAppResourcePath=Resources\nContentLocalLibraryPath=LocalLibrary\n");
}

std::unique_ptr<QSettings> AppFolder::systemStore(const QStringList& groups) const
{
    // The groups are still open on return, so the caller uses keys relative to the innermost one.
    auto store = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::SystemScope,
                                             m_organization, application());
    for (const QString& group : groups)
        store->beginGroup(group);
    return store;
}

// Call it before the action that opens the dialog, with an application already alive. A modal
// dialog blocks its caller but runs an event loop, and the timer fires inside that loop. The
// snapshot is shared with the timer's handler, so it stays valid if the caller drops it.
std::shared_ptr<ModalSnapshot> closeNextModal()
{
    auto result = std::make_shared<ModalSnapshot>();
    auto* timer = new QTimer(qApp);
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, result] {
        ModalSnapshot& snapshot = *result;
        QWidget* modal = QApplication::activeModalWidget();
        // No dialog yet: the timer keeps polling every 20 ms, and seen stays false if none ever
        // comes.
        if (!modal)
            return;
        snapshot.seen = true;
        snapshot.title = modal->windowTitle();
        snapshot.parent = modal->parentWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            snapshot.text = box->text();
            snapshot.detailedText = box->detailedText();
        }
        modal->close();
        // Stopping limits this to one dialog; a second one needs another call. Deletion is
        // deferred because this code is running in the timer's own signal.
        timer->stop();
        timer->deleteLater();
    });
    timer->start();
    return result;
}

void KvonAppTest::SetUp()
{
    // Qt allows one application object at a time, so the shared one has to go before a test makes
    // its own.
    oriv::test::destroyApp();
    // An analytics session of an earlier test must not decide about dialogs.
    kvon::Analytics::UnInitialize();
    folder = std::make_unique<AppFolder>();
}

void KvonAppTest::TearDown()
{
    // The application goes first, while the folder it was started on still exists.
    app.reset();
    folder.reset();
}

TestKvonApp& KvonAppTest::makeApp()
{
    app = std::make_unique<TestKvonApp>(folder->path(), folder->organization());
    app->SetUseDialogsEnabled(false);
    return *app;
}

TestKvonApp& KvonAppTest::loadedApp(const QStringList& groups)
{
    folder->writeIdentity(groups);
    folder->addResourceFolders();
    TestKvonApp& result = makeApp();
    // ASSERT_TRUE cannot be used in a function that returns a value, so a failed load is recorded
    // and the test goes on.
    EXPECT_TRUE(result.LoadSettings());
    return result;
}

void KvonAppTest::presetUserSettings(const std::map<QString, QVariant>& values, const QStringList& groups)
{
    // Organisation and application are named explicitly, so this works before any application
    // object exists.
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, folder->organization(),
                    folder->application());
    for (const QString& group : groups)
        store.beginGroup(group);
    for (const auto& entry : values)
        store.setValue(entry.first, entry.second);
    store.sync();
}

} // namespace kapptest
