// A plug-in for the window's end-to-end test, built only with the tests and
// copied by the test into an application folder of its own. Inside the real
// program it works the main window through its own actions, found by their
// object names, as a user would from the menu: Open (the file question
// answered with ORIV_E2E_WINDOW_MODEL), Select All, Delete, Undo, Close, the
// recent-model action, Exit. The feature count is read from the model file
// itself, never through the document. It writes what it saw to status.txt
// in ORIV_E2E_WINDOW_OUT: "count <step> <n>" lines, then "ok <text>" or
// "failed <text>".
// Without the variables it does nothing.

#include "E2eFlow.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonMainWindow.h>
#include <Studio/StudioMainWindow.h>

#include <QAction>
#include <QFileInfo>

#include <vector>

namespace {

using oriv::e2e::Step;

oriv::e2e::Flow& windowFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

qint64 windowBefore = -1; // features before the deletion

// The recent-model action that names the model, when it is on offer.
QAction* windowRecentAction()
{
    kvon::KvonMainWindow* window = oriv::e2e::mainWindow();
    if (!window)
        return nullptr;
    const QString model = QFileInfo(windowFlow().model).canonicalFilePath();
    for (QAction* action : window->findChildren<QAction*>(QStringLiteral("action_File_OpenRecent")))
        if (action->isVisible() && QFileInfo(action->data().toString()).canonicalFilePath() == model)
            return action;
    return nullptr;
}

Step windowRun(const char* action)
{
    return {QString::fromLatin1(action), [action] { return oriv::e2e::trigger(oriv::e2e::action(action)); }};
}

bool windowModelShown()
{
    return oriv::e2e::modelShown(windowFlow().model);
}

std::vector<Step> windowSteps()
{
    oriv::e2e::Flow& flow = windowFlow();
    std::vector<Step> steps;
    steps.push_back(flow.countIs(QStringLiteral("before"), [](qint64 n) {
        windowBefore = n;
        return n > 0;
    }));
    steps.push_back(windowRun("action_Project_Open"));
    steps.push_back({QStringLiteral("the model shown"), &windowModelShown});
    steps.push_back(windowRun("action_Edit_Select_All"));
    // Delete follows the selection: it is on offer once features are selected.
    steps.push_back(windowRun("action_Edit_Delete"));
    steps.push_back(flow.countIs(QStringLiteral("deleted"), [](qint64 n) { return n < windowBefore; }));
    // The undo step is recorded after the deletion, off the main thread.
    steps.push_back(windowRun("action_Undo"));
    steps.push_back(flow.countIs(QStringLiteral("undone"), [](qint64 n) { return n == windowBefore; }));
    steps.push_back({QStringLiteral("action_Project_Close"), &oriv::e2e::closeModel});
    steps.push_back({QStringLiteral("the model closed"), &oriv::e2e::noModelShown});
    // The model just opened is among the recent models at once.
    steps.push_back({QStringLiteral("action_File_OpenRecent"), [] { return oriv::e2e::trigger(windowRecentAction()); }});
    steps.push_back({QStringLiteral("the model shown again"), &windowModelShown});
    steps.push_back(flow.countIs(QStringLiteral("reopened"), [](qint64 n) { return n == windowBefore; }));
    steps.push_back({QStringLiteral("action_App_Exit"), [] {
                         QAction* exit = oriv::e2e::action("action_App_Exit");
                         if (!exit || !exit->isEnabled())
                             return false;
                         // The status goes first: the action ends the program.
                         windowFlow().finish(true, QStringLiteral("window flow done"));
                         oriv::e2e::trigger(exit);
                         return true;
                     }});
    return steps;
}

// Which state the step's action is in, when the step is one.
QString windowTimeoutDetail()
{
    QAction* action = oriv::e2e::action(windowFlow().stepName().toLatin1().constData());
    return QStringLiteral("action %1").arg(action ? (action->isEnabled() ? QStringLiteral("enabled")
                                                                         : QStringLiteral("disabled"))
                                                  : QStringLiteral("not found"));
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = windowFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_WINDOW_MODEL", "ORIV_E2E_WINDOW_OUT"))
        return 0;
    flow.logName = QStringLiteral("window flow");
    flow.stepMs = 60000;
    flow.timeoutDetail = &windowTimeoutDetail;
    flow.steps = windowSteps();
    // The Open command's file question, answered as the user would.
    const QString model = flow.model;
    StudioMainWindow::SetOpenFileQuestion(
        [model](QWidget*, const QString&, const QString&, const QString&) { return model; });
    flow.start(50);
    return 0;
}
