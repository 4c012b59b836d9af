#pragma once

// What the benchmark programs that start the application share: a private
// home, so they never touch the user's settings or files, and the
// application started as terrovan starts it, without dialogs.

#include <Studio/RozuzDarkStyle.h>
#include <Studio/StudioApp.h>
#include <Studio/StudioLib.h>
#include <Studio/StudioMainWindow.h>

#include <Framework/KvonView.h>
#include <Framework/Services/DrawToolSettings.h>

#include <Oriv_Data/Database.h>
#include <Oriv_Data/SampleModel.h>
#include <Oriv_Data/StandardClasses.h>
#include <Oriv_Platform/Files/SideFile.h>
#include <Oriv_Platform/tools/BenchmarkHome.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <memory>
#include <vector>

class BenchmarkStudio {
public:
    // Sets up the private home and constructs the application; `app` is null
    // when the home cannot be made.
    explicit BenchmarkStudio(char* program)
    {
        if (!home.isValid())
            return;

        QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        QApplication::setDesktopSettingsAware(false);
        auto* style = new RozuzDarkStyle;
        QApplication::setStyle(style);
        m_arguments = {program, const_cast<char*>("-NO_DIALOGS"), const_cast<char*>("-allow-multiple-instances")};
        m_argumentCount = int(m_arguments.size());
        app = std::make_unique<StudioApp>(m_argumentCount, m_arguments.data());
        QApplication::setPalette(style->standardPalette());
    }

    // Initialises the application, its main window and its plug-ins, as the
    // program's start-up does; false (said on stderr) when it does not start.
    bool start()
    {
        kvon::StartupStudioLib();
        bool quit = false;
        if (!app || !app->LoadSettings() || !app->initialize(quit)) {
            std::fprintf(stderr, "the application did not start\n");
            return false;
        }
        if (StudioMainWindow* window = app->MainWindow())
            window->Initialize();
        app->LoadPlugins();
        app->postInitialize();
        QCoreApplication::processEvents();
        return true;
    }

    // A sample model of 100 features with the standard classes, made in the
    // home as "<name>.sqlite"; then the application started on it. Its view
    // once it is shown, or null (said on stderr).
    kvon::KvonView* startOnSampleModel(const QString& name)
    {
        if (!app)
            return nullptr;
        const QString folder = home.filePath(QStringLiteral("model"));
        const QString path = QDir(folder).filePath(name + QStringLiteral(".sqlite"));
        {
            kvon::SampleModelOptions options;
            options.features = 100;
            QString error;
            QDir().mkpath(folder);
            if (!kvon::CreateSampleModel(folder, name, options, &error)) {
                std::fprintf(stderr, "cannot make the sample model: %s\n", qPrintable(error));
                return nullptr;
            }
            std::unique_ptr<kvon::Database> db = kvon::Database::Open(path.toStdWString(), &error);
            if (!db || !kvon::StandardClasses::AddMissing(*db, &error)) {
                std::fprintf(stderr, "cannot add the standard classes: %s\n", qPrintable(error));
                return nullptr;
            }
        }
        if (!start())
            return nullptr;
        if (!app->OpenDocument(path, false, false, false, nullptr)) {
            std::fprintf(stderr, "the model did not open\n");
            return nullptr;
        }
        for (int i = 0; i < 100; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        kvon::KvonView* view = app->ActiveDocumentView();
        if (!view || !view->GetGC() || !view->Db()) {
            std::fprintf(stderr, "no view of the model\n");
            return nullptr;
        }
        return view;
    }

    // The draw-tool settings `json`, written as "Design Line.json" beside
    // the sample model and loaded for the view's model; null (said on
    // stderr) when either fails.
    std::shared_ptr<kvon::DrawToolSettings> loadToolSettings(kvon::KvonView& view, const char* json)
    {
        const QString path =
            QDir(home.filePath(QStringLiteral("model"))).filePath(QStringLiteral("Design Line.json"));
        if (!kvon::SideFile::Write(path.toStdWString(), std::string(json))) {
            std::fprintf(stderr, "cannot write the tool's settings\n");
            return nullptr;
        }
        bool skip = false;
        std::shared_ptr<kvon::DrawToolSettings> settings(
            kvon::DrawToolSettings::LoadFromFile(view.Db(), path.toStdWString().c_str(), skip));
        if (!settings)
            std::fprintf(stderr, "the tool's settings did not load\n");
        return settings;
    }

    BenchmarkHome home;
    std::unique_ptr<StudioApp> app;

private:
    std::vector<char*> m_arguments;
    int m_argumentCount = 0;
};
