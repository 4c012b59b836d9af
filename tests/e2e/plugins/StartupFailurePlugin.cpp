// A plug-in for the start-up failure end-to-end test, built only with the
// tests and copied by the test into an application folder of its own. It
// is called at the Register phase, before the program checks its
// coordinate systems; from then on it watches for message boxes, writes
// each one it sees to status.txt in ORIV_E2E_STARTUP_OUT ("box <icon>",
// "title <text>", "text <text>") and closes it as the user would, with its
// Close button (or Escape when it has none).
// Without the variable it does nothing.

#include <Framework/KvonApplication.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace {

void startupNote(const QString& out, const QString& line)
{
    QFile file(QDir(out).filePath(QStringLiteral("status.txt")));
    if (file.open(QIODevice::Append | QIODevice::Text))
        file.write(line.toUtf8() + '\n');
}

QPointer<QMessageBox> startupSeen; // the box already noted

void startupWatch(const QString& out)
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible() || box == startupSeen)
        return;
    startupSeen = box;
    startupNote(out, QStringLiteral("box %1").arg(box->icon() == QMessageBox::Critical ? QStringLiteral("critical")
                                                                                       : QString::number(box->icon())));
    startupNote(out, QStringLiteral("title ") + box->windowTitle());
    startupNote(out, QStringLiteral("text ") + box->text());
    if (QAbstractButton* close = box->button(QMessageBox::Close))
        close->click();
    else
        box->reject();
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    const QString out = QString::fromLocal8Bit(qgetenv("ORIV_E2E_STARTUP_OUT"));
    if (phase != kvon::KvonApplication::PluginRegister || out.isEmpty())
        return 0;
    startupNote(out, QStringLiteral("registered"));
    auto* timer = new QTimer(QCoreApplication::instance());
    QObject::connect(timer, &QTimer::timeout, timer, [out] { startupWatch(out); });
    timer->start(50);
    return 0;
}
