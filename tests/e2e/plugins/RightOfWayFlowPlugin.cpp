// A plug-in for the right-of-way end-to-end test, built only with the
// tests. In the real program it opens the sample model, looks down on it,
// selects the component street "Harbour Avenue", starts the edit tool,
// right-clicks the street's centre line and chooses Add Right of Way: the
// model file holds one right of way, a polygon over the street's outer
// edges (a centreline point inside, points 40 m to either side outside), the
// undo step is "Add ROW SIte"; Undo takes it away and Redo brings it back
// (E2eRightOfWay.h).
// It writes status.txt in ORIV_E2E_ROW_OUT ("row", "menu" lines, then
// "ok <text>" or "failed <text>") and row.png.
// ORIV_E2E_ROW_MODEL names the model. Without the variables it does nothing.

#include "E2eFlow.h"
#include "E2eNadrix.h"
#include "E2eRightOfWay.h"
#include "E2eView.h"

#include <Studio/StudioMainWindow.h>

#include <QApplication>
#include <QDir>

namespace {

using oriv::e2e::Step;

struct RwState {
    int framesBefore = 0;
    oriv::e2e::SceneSettled settled;
    oriv::e2e::RightOfWayStreet street;
};

RwState& rwState()
{
    static RwState state;
    return state;
}

oriv::e2e::Flow& rwFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

qint64 rwRows()
{
    return oriv::e2e::rightOfWayRows(rwFlow().model);
}

bool rwShot()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    view->postUpdate();
    const QImage frame = oriv::e2e::screenFrame(*view);
    return !frame.isNull() && frame.save(QDir(rwFlow().out).filePath(QStringLiteral("row.png")));
}

std::vector<Step> rwSteps()
{
    oriv::e2e::Flow& flow = rwFlow();
    RwState& s = rwState();
    std::vector<Step> steps;
    oriv::e2e::appendOpenAndLookDownAsUser(steps, flow, s.settled, s.framesBefore, 400.0);
    oriv::e2e::appendAddRightOfWaySteps(steps, flow, s.street);
    steps.push_back({QStringLiteral("the view drawn"), &rwShot});
    steps.push_back(flow.doneStep(QStringLiteral("done"), QStringLiteral("right-of-way flow done")));
    return steps;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = rwFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_ROW_MODEL", "ORIV_E2E_ROW_OUT"))
        return 0;
    flow.logName = QStringLiteral("right-of-way flow");
    flow.noteSteps = true;
    flow.ready = [] { return qobject_cast<StudioMainWindow*>(oriv::e2e::mainWindow()) != nullptr; };
    flow.steps = rwSteps();
    flow.timeoutDetail = [] {
        auto* popup = QApplication::activePopupWidget();
        return QStringLiteral("undo '%1', popup '%2', rights of way %3")
            .arg(oriv::e2e::undoText(), popup ? popup->objectName() : QStringLiteral("none"))
            .arg(rwRows());
    };
    const QString model = flow.model;
    StudioMainWindow::SetOpenFileQuestion(
        [model](QWidget*, const QString&, const QString&, const QString&) { return model; });
    flow.start(50);
    return 0;
}
