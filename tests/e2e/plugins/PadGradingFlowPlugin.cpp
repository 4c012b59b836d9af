// A plug-in for the building-pad grading end-to-end test, built only with
// the tests. In the real program it opens the shipped sample named by
// ORIV_E2E_PAD_MODEL from its tile on the home screen, as a user does; the
// surface layers' model lists the sample's building pads; the camera looks
// at "Yard Pad": the view draws the faces of its grading round it (each
// picked as its own part), screenshot slopes.png. Then it picks
// "Material/Grass" in the Style Palette by kind and filter and drags it
// onto the face that shows most: the face's grading in the model takes the
// material in one step "Edit style", the face is drawn green (dropped.png),
// and one Undo gives it back its own material and colour (undone.png).
// Writes status.txt ("pad", "faces", "drop", "colour", "undo" lines, then
// "ok <text>" or "failed <text>") in ORIV_E2E_PAD_OUT.

#include "E2eModelFile.h"
#include "E2ePadGrading.h"

#include <QApplication>

#include <cstdlib>

namespace {

using oriv::e2e::padFaceMaterial;
using oriv::e2e::padFail;
using oriv::e2e::padPixelNow;
using oriv::e2e::padShot;
using oriv::e2e::PadState;
using oriv::e2e::padState;

oriv::e2e::Flow& padFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

bool padDrop()
{
    bool sent = false;
    if (!oriv::e2e::padSendDrop(sent))
        return false;
    if (!sent)
        return true;
    PadState& s = padState();
    kvon::KvonView* view = oriv::e2e::activeView();
    const char* undo = view->Document()->UndoMessage();
    const QString stored = oriv::e2e::modelFileText(
                               s.file, "SELECT \"Grading\" FROM \"BuildingPad\" WHERE \"ID\" = ?", s.pad)
                               .value_or(QString());
    padFlow().note(QStringLiteral("drop -> \"%1\" undo \"%2\" file %3")
                       .arg(QString::fromStdWString(padFaceMaterial()), QString::fromUtf8(undo ? undo : ""),
                            stored.contains(QStringLiteral("Material/Grass")) ? QStringLiteral("holds it")
                                                                              : QStringLiteral("lacks it")));
    if (padFaceMaterial() != L"Material/Grass")
        return padFail(QStringLiteral("the face did not take the dropped material"));
    if (!stored.contains(QStringLiteral("Material/Grass")))
        return padFail(QStringLiteral("the model file does not hold the face's material"));
    s.settled = oriv::e2e::SceneSettled();
    s.framesBefore = view->renderedFrames();
    return true;
}

// Once redrawn: the face's pixel in (or out of) the material's green.
bool padColoured(bool green, const char* shot)
{
    PadState& s = padState();
    kvon::KvonView* view = oriv::e2e::activeView();
    view->postUpdate();
    if (view->renderedFrames() <= s.framesBefore + 2 || !s.settled())
        return false;
    const QColor now = padPixelNow();
    const bool isGreen = now.green() > now.red() + 20 && now.green() > now.blue() + 20;
    const bool asBefore = std::abs(now.red() - s.before.red()) + std::abs(now.green() - s.before.green())
                              + std::abs(now.blue() - s.before.blue())
                          <= 24;
    padFlow().note(QStringLiteral("colour %1 (before %2)").arg(now.name(), s.before.name()));
    padShot(shot);
    if (green ? !isGreen || asBefore : !asBefore)
        return padFail(green ? QStringLiteral("the face is not drawn in the material's green")
                             : QStringLiteral("the face is not drawn as before after Undo"));
    return true;
}

std::vector<oriv::e2e::Step> padSteps()
{
    oriv::e2e::Flow& flow = padFlow();
    PadState& s = padState();
    std::vector<oriv::e2e::Step> steps;
    oriv::e2e::appendPadSetUp(steps, flow.model);
    steps.push_back({QStringLiteral("material dropped"), [] { return padDrop(); }});
    steps.push_back({QStringLiteral("face redrawn"), [] { return padColoured(true, "dropped.png"); }});
    steps.push_back({QStringLiteral("undo"), [&flow, &s] {
                         if (!oriv::e2e::trigger(oriv::e2e::action("action_Undo")))
                             return false;
                         flow.note(QStringLiteral("undo \"%1\"").arg(QString::fromStdWString(padFaceMaterial())));
                         if (padFaceMaterial() == L"Material/Grass")
                             return padFail(QStringLiteral("Undo left the face's material"));
                         s.settled = oriv::e2e::SceneSettled();
                         s.framesBefore = oriv::e2e::activeView()->renderedFrames();
                         return true;
                     }});
    steps.push_back({QStringLiteral("face drawn as before"), [] { return padColoured(false, "undone.png"); }});
    return steps;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = padFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_PAD_MODEL", "ORIV_E2E_PAD_OUT"))
        return 0;
    flow.logName = QStringLiteral("pad");
    flow.noteSteps = true;
    padState().flow = &flow;
    flow.steps = padSteps();
    flow.steps.push_back(flow.doneStep(QStringLiteral("end"), QStringLiteral("pad grading material dropped and undone")));
    flow.start(100);
    return 0;
}
