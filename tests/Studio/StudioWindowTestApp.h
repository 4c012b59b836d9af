#pragma once

// An application for the main-window tests: a private application folder
// (identity.ini, settings.ini, Resources/), settings loaded, the UI platform
// initialised, and a main-window factory that makes the studio feature the
// way the studio application does.

#include <common/ScriptlessTestApp.h>
#include <common/TestSupport.h>

#include <Framework/KvonMainWindow.h>
#include <Oriv_CoreAPI/Analytics.h>
#include <Studio/StudioFeature.h>
#include <Studio/StudioMainWindow.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>

#include <atomic>
#include <memory>

namespace studiotest {

class StudioWindowTestApp : public oriv::test::ScriptlessTestApp {
public:
    explicit StudioWindowTestApp(const QString& folder)
        : ScriptlessTestApp(QStringLiteral("Corvane Terrovan"))
        , m_folder(folder)
    {
    }

    QString applicationFolder() const override { return m_folder; }

    std::shared_ptr<kvon::uiplatform::studio::StudioFeature> feature;

protected:
    kvon::KvonMainWindow* MainWindowFactory() override
    {
        feature = std::make_shared<kvon::uiplatform::studio::StudioFeature>();
        kvon::uiplatform::service::UIPlatform::Instance().registerFeature(feature);
        return feature->mainWindow();
    }

private:
    QString m_folder;
};

// Each test gets its own application in its own folder and settings.
class StudioWindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        oriv::test::destroyApp();
        kvon::Analytics::UnInitialize();
        static std::atomic<int> counter{0};
        const QString organization = QStringLiteral("StudioWinOrg%1").arg(++counter);
        writeFile(QStringLiteral("identity.ini"),
                  QStringLiteral("ProductRegistryRootKey=Software\\%1\\App\n").arg(organization).toUtf8());
        writeFile(QStringLiteral("settings.ini"),
                  "[General]\nAppResourcePath=Resources\nContentLocalLibraryPath=LocalLibrary\n");
        QDir().mkpath(folder.filePath(QStringLiteral("Resources")));
        QDir().mkpath(folder.filePath(QStringLiteral("LocalLibrary")));

        app = std::make_unique<StudioWindowTestApp>(folder.path());
        ASSERT_TRUE(app->LoadSettings());
        ASSERT_NE(app->UserSettings(), nullptr);
        kvon::uiplatform::service::UIPlatform::Initialize(app->GetResourceDataPath().toStdWString(),
                                                          app->UserSettings(), true, false);
    }

    void TearDown() override
    {
        delete window.data();
        kvon::uiplatform::service::UIPlatform::Shutdown();
        app.reset();
    }

    // The window as the studio application makes it: through the factory.
    StudioMainWindow* makeWindow()
    {
        window = qobject_cast<StudioMainWindow*>(app->CreateMainWindow());
        return window.data();
    }

    void writeFile(const QString& relativePath, const QByteArray& content)
    {
        QFile file(folder.filePath(relativePath));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

    QTemporaryDir folder;
    std::unique_ptr<StudioWindowTestApp> app;
    QPointer<StudioMainWindow> window;
};

} // namespace studiotest
