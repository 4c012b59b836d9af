// A plug-in for the right-of-way end-to-end test, built only with the
// tests. In the real program it opens the sample model, looks down on it,
// selects the component street "Harbour Avenue", starts the edit tool,
// right-clicks the street's centre line and chooses Add Right of Way: the
// model file holds one right of way, a polygon over the street's outer
// edges (a centreline point inside, points 40 m to either side outside), the
// undo step is "Add ROW SIte"; Undo takes it away and Redo brings it back.
// It writes status.txt in ORIV_E2E_ROW_OUT ("row", "menu" lines, then
// "ok <text>" or "failed <text>") and row.png.
// ORIV_E2E_ROW_MODEL names the model. Without the variables it does nothing.

#include "E2eDesignGeometry.h"
#include "E2eEditing.h"
#include "E2eFlow.h"
#include "E2eModelFile.h"
#include "E2eNadrix.h"
#include "E2eRoadMenu.h"
#include "E2eView.h"

#include <Studio/StudioMainWindow.h>

#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/KvonDocument.h>
#include <Framework/SelectionSet.h>

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <QApplication>
#include <QDir>

namespace {

using kvon::ClassFeatureID;
using kvon::Vec3d;
using oriv::e2e::Step;

struct RwState {
    int framesBefore = 0;
    oriv::e2e::SceneSettled settled;
    ClassFeatureID road;
    Vec3d target;
    Vec3d side; // the street's side direction at the target, in plan
    bool targetKnown = false;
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

bool rwFail(const QString& message)
{
    rwFlow().finish(false, message);
    return false;
}

bool rwFindStreet()
{
    return oriv::e2e::selectRoadNamed(rwFlow(), L"Harbour Avenue", rwState().road);
}

bool rwEditTool()
{
    return oriv::e2e::editToolOnActiveRoad(rwFlow());
}

// A point of the street's centreline at its first third and the street's
// side direction there.
bool rwStreetPixel(QPoint& at)
{
    RwState& s = rwState();
    if (!s.targetKnown) {
        const auto road = oriv::e2e::activeRoadModel();
        const auto horizontal = road ? road->horizontalGeometry() : nullptr;
        const double station = horizontal ? horizontal->getStartStation() + horizontal->getLength() / 3.0 : 0.0;
        Vec3d ahead;
        if (!horizontal || !road->centrelinePoint(station, s.target) || !road->centrelinePoint(station + 1.0, ahead))
            return false;
        const Vec3d along = ahead - s.target;
        const double length = std::hypot(along.x, along.y);
        if (!(length > 0.0))
            return false;
        s.side = Vec3d(-along.y / length, along.x / length, 0.0);
        s.targetKnown = true;
    }
    QString error;
    if (oriv::e2e::roadPixel(s.target, at, error))
        return true;
    return !error.isEmpty() && rwFail(error);
}

bool rwRightClickStreet()
{
    QPoint at;
    if (!rwStreetPixel(at))
        return false;
    oriv::e2e::clickViewLater(at, Qt::RightButton);
    return true;
}

bool rwChoose(const QString& text)
{
    return oriv::e2e::chooseMenuItemNoted(rwFlow(), text);
}

// The rights of way in the file; 0 while the model has no class for them.
qint64 rwRows()
{
    const auto count = oriv::e2e::modelFileValue(rwFlow().model, "SELECT count(*) FROM \"RightOfWay\"");
    return count ? qint64(*count) : 0;
}

// One right of way over the street: its centreline point inside, points
// 40 m to either side outside.
bool rwOneOverTheStreet()
{
    if (rwRows() != 1)
        return false;
    kvon::Database* db = oriv::e2e::activeView()->Db();
    const std::vector<kvon::ClassID> classes = db->GetClassIDs(kvon::ClassType_RightOfWay);
    if (classes.size() != 1)
        return rwFail(QStringLiteral("the model has no right-of-way class"));
    kvon::DatabaseTable rows(db, classes.front());
    const std::vector<int64_t> ids = rows.queryIDs();
    kvon::GeometryBuffer site;
    if (ids.size() != 1 || !rows.queryID(ids.front()) || !rows.getGeometryBuffer(site))
        return rwFail(QStringLiteral("the right of way has no geometry"));
    const RwState& s = rwState();
    const Vec3d left = s.target + s.side * 40.0, right = s.target - s.side * 40.0;
    const bool inside = site.PointInPolygon(s.target.x, s.target.y);
    const bool outside = !site.PointInPolygon(left.x, left.y) && !site.PointInPolygon(right.x, right.y);
    rwFlow().note(QStringLiteral("row area %1 m2, centreline inside %2, 40 m off outside %3")
                      .arg(site.PolygonArea(0), 0, 'f', 1)
                      .arg(inside ? QStringLiteral("yes") : QStringLiteral("no"))
                      .arg(outside ? QStringLiteral("yes") : QStringLiteral("no")));
    if (!inside || !outside)
        return rwFail(QStringLiteral("the right of way does not lie over the street's edges"));
    return true;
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
    steps.push_back({QStringLiteral("no right of way in the file"), [] { return rwRows() == 0; }});
    steps.push_back({QStringLiteral("select Harbour Avenue"), &rwFindStreet});
    steps.push_back({QStringLiteral("Tools.Edit"), &rwEditTool});
    steps.push_back({QStringLiteral("the street's pixel"), [] {
                         QPoint at;
                         return rwStreetPixel(at);
                     }});
    steps.push_back({QStringLiteral("right-click the street"), &rwRightClickStreet});
    steps.push_back({QStringLiteral("choose Add Right of Way"),
                     [] { return rwChoose(QStringLiteral("Add Right of Way")); }});
    steps.push_back({QStringLiteral("one right of way over the street"), &rwOneOverTheStreet});
    // The centre-line menu's own spelling of the step.
    steps.push_back({QStringLiteral("Undo: Add ROW SIte"),
                     [] { return oriv::e2e::undoText() == QLatin1String("Undo: Add ROW SIte"); }});
    steps.push_back({QStringLiteral("the view drawn"), &rwShot});
    steps.push_back(oriv::e2e::triggerStep("action_Undo"));
    steps.push_back({QStringLiteral("no right of way after Undo"), [] { return rwRows() == 0; }});
    steps.push_back(oriv::e2e::triggerStep("action_Redo"));
    steps.push_back({QStringLiteral("the right of way back after Redo"), &rwOneOverTheStreet});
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
