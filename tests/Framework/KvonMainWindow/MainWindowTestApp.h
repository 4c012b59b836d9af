#pragma once

// A concrete application and main window small enough for tests of the
// main-window base: no script engine, no documents, no views.

#include <Framework/KvonMainWindow.h>
#include <Framework/Widgets/MessageBoxPrompt.h>

#include <common/ScriptlessTestApp.h>

#include <QString>

namespace oriv::test {

class MainWindowTestWindow : public kvon::KvonMainWindow {
public:
    void ShowHomeScreen(bool show) override { m_homeScreen = show; }
    bool HomeScreenActive() const override { return m_homeScreen; }
    void updateAssetCard(bool) override {}

    void WriteSettings() override
    {
        ++writeSettingsCalls;
        KvonMainWindow::WriteSettings();
    }
    void Idle() override { ++idleCalls; }

    int writeSettingsCalls = 0;
    int idleCalls = 0;

private:
    bool m_homeScreen = false;
};

class MainWindowTestApp : public ScriptlessTestApp {
public:
    MainWindowTestApp()
        : ScriptlessTestApp(QStringLiteral("Main Window Test"))
    {
        // The boxes that the studio's main window shows in the program.
        SetPrompt(std::make_shared<kvon::MessageBoxPrompt>());
    }

    void setDocumentPending(bool pending) { m_documentPending = pending; }
    // Where LoadSettings finds identity.ini; the program's folder when empty.
    void setApplicationFolder(const QString& folder) { m_appFolder = folder; }

protected:
    kvon::KvonMainWindow* MainWindowFactory() override { return new MainWindowTestWindow; }
    QString applicationFolder() const override
    {
        return m_appFolder.isEmpty() ? KvonApplication::applicationFolder() : m_appFolder;
    }

private:
    QString m_appFolder;
};

} // namespace oriv::test

#include "common/LogCapture.h"

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QUuid>

#include <memory>

namespace oriv::test {

// A fresh test application (past start-up) with its main window.
class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // These tests make their own QApplication.
        destroyApp();
        app = std::make_unique<MainWindowTestApp>();
        app->postInitialize();
        window = static_cast<MainWindowTestWindow*>(app->CreateMainWindow());
        ASSERT_TRUE(window);
    }

    void TearDown() override
    {
        delete window.data();
        app.reset();
    }

    // Opens the user settings store, under an organisation of this test's own.
    QSettings* loadUserSettings()
    {
        const QString organization =
            QStringLiteral("MainWindowTest-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        QFile identity(m_appFolder.filePath(QStringLiteral("identity.ini")));
        if (!identity.open(QIODevice::WriteOnly))
            return nullptr;
        identity.write("[General]\nProductRegistryRootKey=Software\\" + organization.toUtf8() + "\\App\n");
        identity.close();
        app->setApplicationFolder(m_appFolder.path());
        // Only the stores matter here; the folder set-up may fail without resources.
        app->LoadSettings();
        return app->UserSettings();
    }

    // Runs deferred deletions (a window closed with WA_DeleteOnClose).
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    static size_t countLog(const LogCapture& log, kvon::Log::Level level, const std::wstring& message)
    {
        size_t n = 0;
        for (const auto& e : log.entries())
            if (e.level == level && e.message == message)
                ++n;
        return n;
    }

    QTemporaryDir m_appFolder;
    std::unique_ptr<MainWindowTestApp> app;
    QPointer<MainWindowTestWindow> window;
};

} // namespace oriv::test
