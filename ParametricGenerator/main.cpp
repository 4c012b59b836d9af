// The parametric generator worker: started by the worker pool with
// "--fifo=<socket path>", "--local=<content library root>" per library and
// the folders the application registered for it: "--cache=" (SFF files are
// written only below these), "--model=" and "--resources=" (the only ones a
// request may name).

#include "GeneratorBackend.h"
#include "GeneratorServer.h"

#include <QCoreApplication>
#include <QStringList>

#include <csignal>
#include <cstdio>
#include <sys/prctl.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    // A worker never outlives the program that started it.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() == 1)
        return 1;
    QCoreApplication app(argc, argv);
    QString socketPath;
    QStringList roots;
    kvon::ParametricGenerator::GeneratorBackend::Folders folders;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg.startsWith(QLatin1String("--fifo=")))
            socketPath = arg.mid(7);
        else if (arg.startsWith(QLatin1String("--local=")))
            roots << arg.mid(8);
        else if (arg.startsWith(QLatin1String("--cache=")))
            folders.caches << arg.mid(8);
        else if (arg.startsWith(QLatin1String("--model=")))
            folders.models << arg.mid(8);
        else if (arg.startsWith(QLatin1String("--resources=")))
            folders.resources << arg.mid(12);
    }
    if (socketPath.isEmpty()) {
        std::fprintf(stderr, "usage: QuonexGeneratorBackend --fifo=<socket path> [--local=<library root>]... "
                             "[--cache=<folder>]... [--model=<folder>]... [--resources=<folder>]...\n");
        return 2;
    }
    kvon::ParametricGenerator::GeneratorBackend backend(roots, folders);
    kvon::ParametricGenerator::GeneratorServer server(socketPath, backend);
    return server.run();
}
