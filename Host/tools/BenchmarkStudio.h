#pragma once

// What the benchmark programs that start the application share: a private
// home, so they never touch the user's settings or files, and the
// application started as terrovan starts it, without dialogs.

#include <Studio/RozuzDarkStyle.h>
#include <Studio/StudioApp.h>
#include <Studio/StudioLib.h>
#include <Studio/StudioMainWindow.h>

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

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
        qputenv("HOME", QFile::encodeName(home.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(home.filePath(QStringLiteral("cache"))));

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

    QTemporaryDir home;
    std::unique_ptr<StudioApp> app;

private:
    std::vector<char*> m_arguments;
    int m_argumentCount = 0;
};
