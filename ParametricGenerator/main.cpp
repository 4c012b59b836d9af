// The parametric generator worker: started by the worker pool with
// "--fifo=<socket path>" and optionally "--local=<content library root>".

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
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i].startsWith(QLatin1String("--fifo=")))
            socketPath = args[i].mid(7);
        else if (args[i].startsWith(QLatin1String("--local=")))
            roots << args[i].mid(8);
    }
    if (socketPath.isEmpty()) {
        std::fprintf(stderr, "usage: QuonexGeneratorBackend --fifo=<socket path> [--local=<library root>]\n");
        return 2;
    }
    kvon::ParametricGenerator::GeneratorBackend backend(roots);
    kvon::ParametricGenerator::GeneratorServer server(socketPath, backend);
    return server.run();
}
