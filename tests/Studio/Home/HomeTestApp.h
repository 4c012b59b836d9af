#pragma once

// An application for the home screen's tests: private folders (user data
// with real model databases), the user's model list, the UI platform, and
// document operations that record what the home screen asks of them instead
// of opening a real document.

#include <common/ScriptlessTestApp.h>
#include <common/TestSupport.h>

#include <Studio/CanvasUI/ModelBrowser/ModelBrowserModel.h>

#include <Framework/ModelData/ModelData.h>

#include <Oriv_Data/SampleModel.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace hometest {

class HomeTestApp : public oriv::test::ScriptlessTestApp {
public:
    explicit HomeTestApp(const QString& folder)
        : ScriptlessTestApp(QStringLiteral("Home Test"))
        , m_folder(folder)
    {
    }

    QString applicationFolder() const override { return m_folder; }
    QString GetUserDataPath() const override { return m_folder + QStringLiteral("/UserData"); }
    QString GetAppDataPath() const override { return m_folder + QStringLiteral("/AppData"); }
    kvon::UserModels* GetUserModels() const override { return models.get(); }

    kvon::KvonDocument* OpenDocument(const QString& path, bool, bool, bool, kvon::DatabaseUpgradeJournal*) override
    {
        calls.push_back(QStringLiteral("open ") + path);
        return nullptr;
    }
    bool IsActiveDocument(const QString& path) override { return !activePath.isEmpty() && path == activePath; }
    void CloseDocument() override
    {
        calls.push_back(QStringLiteral("close ") + activePath);
        activePath.clear();
    }

    std::unique_ptr<kvon::ModelBrowserModel> models;
    // The path that counts as the open document; empty: none.
    QString activePath;
    // What the home screen asked for, in order.
    std::vector<QString> calls;

protected:
    kvon::KvonMainWindow* MainWindowFactory() override { return nullptr; }

private:
    QString m_folder;
};

// The application in its folder, the UI platform over its settings, and
// the user's model list (not reset yet).
template <class App = HomeTestApp>
class HomeAppFixtureT {
public:
    // `resources`: the resource folder, relative to the application folder
    // (an empty one at first) or absolute (shippedResources).
    explicit HomeAppFixtureT(const QString& resources = QStringLiteral("Resources"))
    {
        oriv::test::destroyApp();
        static std::atomic<int> counter{0};
        QDir(folder.path()).mkpath(QStringLiteral("UserData"));
        QDir(folder.path()).mkpath(QStringLiteral("AppData"));
        QDir(folder.path()).mkpath(QStringLiteral("Resources"));
        write(QStringLiteral("identity.ini"),
              QStringLiteral("ProductRegistryRootKey=Software\\HomeTestOrg%1\\App\n").arg(++counter).toUtf8());
        write(QStringLiteral("settings.ini"), "[General]\nAppResourcePath=" + resources.toUtf8() + "\n");
        app = std::make_unique<App>(folder.path());
        app->LoadSettings();
        kvon::uiplatform::service::UIPlatform::Initialize(app->GetResourceDataPath().toStdWString(),
                                                          app->UserSettings(), true, false);
        app->models = std::make_unique<kvon::ModelBrowserModel>(nullptr);
    }

    ~HomeAppFixtureT()
    {
        kvon::uiplatform::service::UIPlatform::Shutdown();
        app->models.reset();
        app.reset();
    }

    // Resets the model list and waits until it holds `count` records.
    bool resetModels(size_t count)
    {
        app->models->reset();
        return oriv::test::waitFor(
            [this, count] { return !app->models->resetInProgress() && app->models->data().size() == count; });
    }

    // A model database named `name` in the user data folder.
    std::wstring makeModel(const QString& name)
    {
        QString error;
        const bool made = kvon::CreateSampleModel(app->GetUserDataPath(), name, &error);
        EXPECT_TRUE(made) << error.toStdString();
        return (app->GetUserDataPath() + QLatin1Char('/') + name + QStringLiteral(".sqlite")).toStdWString();
    }

    void write(const QString& name, const QByteArray& content)
    {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

    QTemporaryDir folder;
    std::unique_ptr<App> app;
};

using HomeAppFixture = HomeAppFixtureT<>;

// The resource folder the application ships, with its style sheets.
inline QString shippedResources()
{
    QDir root(oriv::test::sourceRoot());
    return root.filePath(QStringLiteral("AppFolder/data/Resources"));
}

// Answers modal windows while it lives: each time a visible top-level
// window shows a button named `buttonName`, it records the window's label
// and button texts and presses that button. It polls from the event loop
// that a modal window runs.
class ModalAnswerer {
public:
    explicit ModalAnswerer(const char* buttonName)
        : m_buttonName(QLatin1String(buttonName))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start(20);
    }

    // The texts of each answered window, labels and buttons.
    std::vector<QStringList> answered;

private:
    void poll()
    {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible())
                continue;
            auto* button = window->findChild<QAbstractButton*>(m_buttonName);
            if (!button || !button->isVisible())
                continue;
            QStringList texts;
            for (QLabel* label : window->findChildren<QLabel*>())
                texts << label->text();
            for (QAbstractButton* other : window->findChildren<QAbstractButton*>())
                texts << other->text().trimmed();
            answered.push_back(texts);
            button->click();
            return;
        }
    }

    QString m_buttonName;
    QTimer m_timer;
};

} // namespace hometest
