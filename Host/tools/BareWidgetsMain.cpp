// The yardstick of the start-up benchmark (scripts/startup-benchmark): the
// least a Qt widgets program does to start, a main window shown and the event
// loop entered, then left at once, as terrovan leaves after a script that only
// exits. It takes terrovan's arguments and ignores them.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("ready"), &window));
    window.resize(1024, 768);
    window.show();
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}
