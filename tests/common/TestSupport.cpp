/*
 * Holds one QApplication per process, built by the first app() call and kept until destroyApp()
 * ends it, and lets tests poll for a condition while Qt events run.
 */
#include "TestSupport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <memory>

namespace oriv::test {

extern QString g_homeDir;

namespace {
std::unique_ptr<QApplication> instance;
}

QApplication& app()
{
    // Static because QApplication keeps references to argc and argv for its whole life.
    static int argc = 1;
    static char name[] = "oriv-tests";
    static char* argv[] = {name, nullptr};
    if (!instance) {
        // Qt honours this attribute only if it is set before the application is constructed.
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        instance = std::make_unique<QApplication>(argc, argv);
    }
    return *instance;
}

void destroyApp()
{
    instance.reset();
}

QString homeDir()
{
    return g_homeDir;
}

QString sourceRoot()
{
    return QStringLiteral(ORIV_SOURCE_ROOT);
}

bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    QElapsedTimer timer;
    timer.start();
    // The condition is tested before the clock, so one that already holds succeeds even with a
    // zero timeout.
    while (!done()) {
        if (timer.elapsed() > timeout.count())
            return false;
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

} // namespace oriv::test
