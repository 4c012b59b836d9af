// TerrovanActivityIndicator: the progress window that the application starts
// while it opens a model. Arguments (all ASCII): the application's process
// id, the ring's key suffix, then the title, caption and description as
// Base64 of UTF-8. The exit code is always 0.

#include "ActivityIndicator.h"

#include <Studio/RozuzDarkStyle.h>

#include <Oriv_Platform/Files/File.h>

#include <QApplication>
#include <QGuiApplication>
#include <QString>

int main(int argc, char** argv)
{
    QCoreApplication::addLibraryPath(
        QString::fromStdWString(kvon::File::ApplicationFolder()) + QStringLiteral("/qt_plugins/"));
    QGuiApplication::setDesktopSettingsAware(false);
    QApplication::setStyle(new RozuzDarkStyle);

    // Qt sees no arguments: the command line is ours alone.
    int qtArgc = 0;
    QApplication application(qtArgc, nullptr);

    const kvon::ActivityIndicator::Arguments arguments = kvon::ActivityIndicator::ParseArguments(argc, argv);
    {
        kvon::ActivityIndicator indicator(arguments);
        if (indicator.start()) {
            QObject::connect(&indicator, &kvon::ActivityIndicator::quitRequested, &application,
                             [] { QCoreApplication::exit(0); });
            QApplication::exec();
        }
    }
    return 0;
}
