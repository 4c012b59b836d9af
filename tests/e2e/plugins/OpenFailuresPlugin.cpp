// A plug-in for the end-to-end test of files that do not open, built only
// with the tests and copied by the test into an application folder of its
// own. On a first start of the real program it opens the shipped sample
// named by ORIV_E2E_OPENFAIL_MODEL with its tile's Open button; then, for
// each file of ORIV_E2E_OPENFAIL_FILES (separated by ":"), it presses
// Ctrl+O as a user does, types the file's path into the file chooser's name
// field, presses Open, notes the message that comes up and closes it with
// its button, and notes which model the window shows afterwards. It writes
// status.txt in ORIV_E2E_OPENFAIL_OUT, fields separated by tabs:
//   "message <file name> <the message's text, line breaks as \n>";
//   "shown <file name> <the window's title>";
// then "ok <text>" or "failed <text>". Without the variables it does nothing.

#include "E2eFlow.h"
#include "E2eSampleTile.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <memory>

namespace {

using oriv::e2e::Step;

oriv::e2e::Flow& openFailFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

// A window on top of the main window showing a label: the message.
QWidget* openFailMessage(QString* text)
{
    kvon::KvonMainWindow* main = oriv::e2e::mainWindow();
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible() || top == main || qobject_cast<QFileDialog*>(top))
            continue;
        QStringList lines;
        for (QLabel* label : top->findChildren<QLabel*>())
            if (label->isVisible() && !label->text().isEmpty())
                lines << label->text();
        if (lines.join(QLatin1Char(' ')).contains(QStringLiteral("cannot open"))) {
            *text = lines.join(QStringLiteral(" | "));
            return top;
        }
    }
    return nullptr;
}

void appendOpenFails(std::vector<Step>& steps, const QString& file)
{
    const QString name = QFileInfo(file).fileName();
    steps.push_back({QStringLiteral("Ctrl+O for ") + name, [] {
                         kvon::KvonMainWindow* window = oriv::e2e::mainWindow();
                         if (!window || QApplication::activeModalWidget() || QApplication::activeWindow() != window) {
                             if (window && !QApplication::activeModalWidget())
                                 window->activateWindow();
                             return false;
                         }
                         // Through the window system, as the keyboard's keys come;
                         // the chooser runs its own loop, so from the event loop.
                         const QPointer<QWindow> handle(window->windowHandle());
                         QTimer::singleShot(0, [handle] {
                             if (handle)
                                 QTest::keyClick(handle, Qt::Key_O, Qt::ControlModifier);
                         });
                         return true;
                     }});
    steps.push_back({QStringLiteral("type the path of ") + name, [file] {
                         auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                         auto* field = chooser ? chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
                         auto* buttons = chooser ? chooser->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")) : nullptr;
                         QPushButton* open = buttons ? buttons->button(QDialogButtonBox::Open) : nullptr;
                         if (!field || !open || !chooser->isVisible())
                             return false;
                         // Typed into the name field (its completer's list would
                         // take the click), then Open.
                         field->setText(file);
                         // The open and its message run their own loops.
                         const QPointer<QPushButton> button(open);
                         QTimer::singleShot(0, [button] {
                             if (button)
                                 button->click();
                         });
                         return true;
                     }});
    steps.push_back({QStringLiteral("the message for ") + name, [name] {
                         QString text;
                         QWidget* box = openFailMessage(&text);
                         if (!box)
                             return false;
                         openFailFlow().note(QStringLiteral("message\t%1\t%2").arg(name, text.replace('\n', "\\n")));
                         QPushButton* close = nullptr;
                         for (QPushButton* button : box->findChildren<QPushButton*>())
                             if (button->isVisible() && button->text() == QStringLiteral("Close"))
                                 close = button;
                         if (!close)
                             return false;
                         const QPointer<QPushButton> button(close);
                         QTimer::singleShot(0, [button] {
                             if (button)
                                 QTest::mouseClick(button, Qt::LeftButton);
                         });
                         return true;
                     }});
    steps.push_back({QStringLiteral("after ") + name, [name] {
                         QString text;
                         if (openFailMessage(&text) || QApplication::activeModalWidget())
                             return false;
                         openFailFlow().note(
                             QStringLiteral("shown\t%1\t%2").arg(name, oriv::e2e::mainWindow()->windowTitle()));
                         return true;
                     }});
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = openFailFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_OPENFAIL_MODEL", "ORIV_E2E_OPENFAIL_OUT"))
        return 0;
    flow.logName = QStringLiteral("open failures flow");
    flow.ready = &oriv::e2e::windowShown;
    oriv::e2e::appendOpenSample(flow.steps, flow.model);
    const QStringList files = QString::fromLocal8Bit(qgetenv("ORIV_E2E_OPENFAIL_FILES")).split(QLatin1Char(':'));
    for (const QString& file : files)
        if (!file.isEmpty())
            appendOpenFails(flow.steps, file);
    flow.steps.push_back(flow.doneStep(QStringLiteral("done"), QStringLiteral("open failures flow done")));
    flow.start(50);
    return 0;
}
