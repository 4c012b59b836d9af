#pragma once

// A small application object for the model list's tests: the user data
// folder and the application data folder lie in a temporary folder, the
// settings come from start-up files there, and there is no main window.

#include <common/SampleModelDir.h>
#include <common/ScriptlessTestApp.h>
#include <common/TestSupport.h>

#include <Framework/ModelData/ModelData.h>

#include <Oriv_Data/SampleModel.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace modelbrowsertest {

class ModelBrowserTestApp : public oriv::test::ScriptlessTestApp {
public:
    explicit ModelBrowserTestApp(const QString& folder)
        : ScriptlessTestApp(QStringLiteral("Model Browser Test"))
        , m_folder(folder)
    {
    }

    QString applicationFolder() const override { return m_folder; }
    QString GetUserDataPath() const override { return m_folder + QStringLiteral("/UserData"); }
    QString GetAppDataPath() const override { return m_folder + QStringLiteral("/AppData"); }

protected:
    kvon::KvonMainWindow* MainWindowFactory() override { return nullptr; }

private:
    QString m_folder;
};

// The application with its folders; sample models are made in the user
// data folder.
class ModelBrowserAppFixture {
public:
    ModelBrowserAppFixture()
    {
        oriv::test::destroyApp();
        static std::atomic<int> counter{0};
        QDir(folder.path()).mkpath(QStringLiteral("UserData"));
        QDir(folder.path()).mkpath(QStringLiteral("AppData"));
        write(QStringLiteral("identity.ini"),
              QStringLiteral("ProductRegistryRootKey=Software\\ModelBrowserOrg%1\\App\n").arg(++counter).toUtf8());
        write(QStringLiteral("settings.ini"), "[General]\n");
        app = std::make_unique<ModelBrowserTestApp>(folder.path());
        app->LoadSettings();
    }

    ~ModelBrowserAppFixture() { app.reset(); }

    QString userData() const { return app->GetUserDataPath(); }

    // A model database named `name` in `dir` (the user data folder when empty).
    std::wstring makeModel(const QString& name, const QString& dir = QString())
    {
        const QString target = dir.isEmpty() ? userData() : dir;
        QDir().mkpath(target);
        QString error;
        const bool made = kvon::CreateSampleModel(target, name, &error);
        EXPECT_TRUE(made) << error.toStdString();
        return (target + QLatin1Char('/') + name + QStringLiteral(".sqlite")).toStdWString();
    }

    void write(const QString& name, const QByteArray& content)
    {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

    QTemporaryDir folder;
    std::unique_ptr<ModelBrowserTestApp> app;
};

// Collects what a provider or a list reports.
struct ModelBrowserRecorder {
    std::vector<std::vector<std::shared_ptr<kvon::ModelData>>> added;
    std::vector<std::vector<std::shared_ptr<kvon::ModelData>>> updated;
    std::vector<std::vector<std::shared_ptr<kvon::ModelData>>> removed;
    int completed = 0;
};

} // namespace modelbrowsertest
