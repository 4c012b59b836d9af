#pragma once

// A concrete application for the application-object tests: names and
// versions fixed, start-up step and main window controllable, and an
// application folder of the test's own.

#include <Framework/KvonApplication.h>
#include <Framework/KvonMainWindow.h>

#include <Oriv_Platform/Log.h>

#include "common/LogCapture.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace kapptest {

class TestMainWindow : public kvon::KvonMainWindow {
public:
    void ShowHomeScreen(bool show) override { m_homeScreen = show; }
    bool HomeScreenActive() const override { return m_homeScreen; }
    void updateAssetCard(bool) override {}

private:
    bool m_homeScreen = false;
};

class TestKvonApp : public kvon::KvonApplication {
public:
    // The Qt organisation name doubles as the settings organisation of the
    // test's identity.ini, so every test has folders of its own.
    TestKvonApp(const QString& appFolder, const QString& organization);
    ~TestKvonApp() override;

    QString applicationFolder() const override { return m_appFolder; }

    zell::js::Engine* JavaScriptEngine() const override { return nullptr; }
    void ResetScriptEngine() override {}
    QScriptValue ExecuteScript(const QString&, const QString&) override;
    QScriptValue ExecuteScriptFile(const QString&) override;
    QString GetApplicationName() const override { return QStringLiteral("Corvane Terrovan"); }
    QString GetApplicationShortName() const override { return QStringLiteral("Terrovan"); }
    QString GetLongAppVersion() const override { return QStringLiteral("1.0.0.1234"); }
    QString GetShortAppVersion() const override { return shortVersion; }
    int GetApplicationBuildNumber() const override { return 1234; }
    kvon::ToolTipUI* CreateJsToolTip(const QString&, int, QWidget*) override { return nullptr; }
    kvon::UserModels* GetUserModels() const override { return userModels; }

    // Test controls.
    kvon::UserModels* userModels = nullptr;
    QString shortVersion = QStringLiteral("1.0");
    bool startingUpResult = true;
    bool createWindowOnStart = false;
    bool factoryFails = false;
    bool callBaseShuttingDown = false;
    std::function<void()> onShuttingDown;
    int shuttingDownCalls = 0;

    void setDocumentPending(bool pending) { m_documentPending = pending; }
    bool restartWasRequested() const { return restartRequested; }

    using KvonApplication::checkForRegDefaultUnits;
    using KvonApplication::CreatePathAndSetValueUserSettings;
    using KvonApplication::getLegacyUnit;
    using KvonApplication::InitI18N;

protected:
    bool StartingUp(bool& out) override;
    void ShuttingDown() override;
    kvon::KvonMainWindow* MainWindowFactory() override;
    kvon::KvonDocument* DocumentFactory() override { return nullptr; }
    kvon::KvonView* ViewFactory(QWidget*) override { return nullptr; }

private:
    QString m_appFolder;
};

// Log entries written while it exists, at debug level and above, as text.
class LogCapture : public oriv::test::LogCapture {
public:
    LogCapture()
        : oriv::test::LogCapture(kvon::Log::Debug)
    {
    }
    struct Line {
        int level;
        QString text;
    };
    std::vector<Line> lines() const;
    // Lines of that level containing the text.
    int count(int level, const QString& text) const;
    QStringList texts(int level) const;
};

// A private application folder with its start-up files. Each instance gets
// its own settings organisation, so the stores of one test never meet those
// of another in the same process.
class AppFolder {
public:
    AppFolder();

    QString path() const { return m_dir.path(); }
    QString organization() const { return m_organization; }
    QString application() const { return QStringLiteral("App"); }

    // identity.ini naming the organisation, the application and the groups.
    void writeIdentity(const QStringList& groups = {});
    void writeFile(const QString& relativePath, const QByteArray& content);
    void makeFolder(const QString& relativePath);
    // Resources/ and LocalLibrary/ named by settings.ini.
    void addResourceFolders();

    // The machine-wide store of this organisation (a folder of the test).
    std::unique_ptr<QSettings> systemStore(const QStringList& groups = {}) const;

private:
    QTemporaryDir m_dir;
    QTemporaryDir m_systemDir;
    QString m_organization;
};

// What the next modal dialog showed; it is closed as soon as it is up.
struct ModalSnapshot {
    bool seen = false;
    QString title;
    QString text;
    QString detailedText;
    QWidget* parent = nullptr;
};
std::shared_ptr<ModalSnapshot> closeNextModal();

// Each test makes its own application (never the shared one of the test
// main) in a private application folder.
class KvonAppTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The application, dialogs off so that nothing waits for a click.
    TestKvonApp& makeApp();
    // identity.ini, the resource folders and LoadSettings.
    TestKvonApp& loadedApp(const QStringList& groups = {});
    // Values the user store holds before the application starts.
    void presetUserSettings(const std::map<QString, QVariant>& values, const QStringList& groups = {});

    std::unique_ptr<AppFolder> folder;
    std::unique_ptr<TestKvonApp> app;
};

} // namespace kapptest
