// terrovan-girderline <run folder>: the girder-line analysis of one run.

#include "GirderLineProgram.h"

#include <Oriv_Platform/Log.h>

#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char** argv)
{
    // The reports are drawn without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program names what failed itself; the platform's warnings (a file
    // refused) would only repeat it in the job's errors.
    kvon::Log::SetConsoleLevel(kvon::Log::Error);
    QGuiApplication app(argc, argv);
    QTextStream out(stdout), err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        err << "usage: terrovan-girderline <run folder>\n";
        return kvon::GirderLine::RunBadArguments;
    }
    return kvon::GirderLine::runGirderLineAnalysis(args.at(1), out, err);
}
