// A plug-in for the end-to-end test of a bridge on a road the user drew,
// built only with the tests. In the real program it makes a metric model
// through the New Model dialog, imports the user's terrain (a level
// GeoTIFF dropped on the window), draws a road of about 600 m with the
// palette's component-road tool (three clicks, Return), selects it with the
// edit tool and chooses Add Structure > Bridge in its menu: the start
// station clicked, the length typed in the creator's bar. The new bridge
// lies between the two stations, with its deck, girders, piers and
// abutments in the model file, and each of them drawn; the ground is graded
// to each abutment's seat, also once the model is opened again. Its end grip dragged
// along the road moves its end; an end station typed in the grip's bar moves it again; a deck thickness
// typed in the bridge's panel is stored as one undo step, one Undo puts the
// old one back and Redo the new one. Closed and opened again, the model
// keeps every row of the bridge as edited.
// It writes notes ("road", "bridge", "parts", "drawn", "moved", "typed",
// "thickness", "reopened rows as edited <yes|no>", "abutments <laid|reopened>
// seats graded ...") to status.txt in
// ORIV_E2E_DRAWNBRIDGE_OUT, and bridge.png, then "ok <text>" or
// "failed <text>". ORIV_E2E_DRAWNBRIDGE_MODEL names the model file to make
// (its folder exists). Without the variables it does nothing.

#include "E2eDrawTool.h"
#include "E2eFlow.h"
#include "E2eModelFile.h"
#include "E2eNewModel.h"
#include "E2eRoadMenu.h"
#include "E2eStack.h"
#include "E2eStructureLayout.h"
#include "E2eTerrainImport.h"
#include "E2eView.h"

#include <Studio/StudioMainWindow.h>

#include <Framework/KvonDocument.h>
#include <Framework/KvonView.h>
#include <Framework/SelectionSet.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Tessaly/TerrainAPI.h>
#include <Oriv_UiComponents/MiniToolBar.h>
#include <Oriv_UiComponents/MiniToolBarEdit.h>

#include <QDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <set>

namespace {

using kvon::Vec3d;
using oriv::e2e::Step;

// What a bridge writes, its road's rows among them.
const char* const kDrawnBridgeTables[] = {"Bridge", "Deck", "GirderGroup", "Girder", "Pier", "PierFoundation",
                                          "Abutment", "Bearing", "Road"};
constexpr double kDrawnBridgeLength = 120.0, kDrawnBridgeThickness = 0.35;

struct DrawnBridgeState {
    oriv::e2e::SceneSettled settled, settledZoomed, settledBridge;
    qint64 roadsBefore = -1;
    kvon::ClassFeatureID road;
    int64_t bridge = -1, deck = -1;
    // Stations: the start, the end laid out, where the end is dragged, the end typed.
    double stations[4] = {};
    Vec3d points[3]; // the start, the end, where the end is dragged
    double thicknessBefore = NAN;
    QByteArray rowsEdited;
    QString terrain; // the user's terrain file
};

DrawnBridgeState& dbState()
{
    static DrawnBridgeState state;
    return state;
}

oriv::e2e::Flow& dbFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

bool dbFail(const QString& message)
{
    dbFlow().finish(false, message);
    return false;
}

qint64 dbCount(const QByteArray& sql, std::optional<qint64> bound = std::nullopt)
{
    return qint64(oriv::e2e::modelFileValue(dbFlow().model, sql, bound).value_or(-1));
}

QByteArray dbRows()
{
    return oriv::e2e::tableRowsHash(dbFlow().model, kDrawnBridgeTables);
}

bool dbStartRoadTool()
{
    oriv::e2e::focusView();
    QString error;
    const int started = oriv::e2e::startDrawTool("Component Road", error);
    if (started < 0)
        return dbFail(error);
    if (started == 0)
        return false;
    dbState().roadsBefore = dbCount("SELECT count(*) FROM \"Road\"");
    return true;
}

// Three points on the ground about the view's middle, 300 m either side and
// a slight bend between, clicked where the view shows them; then Return.
bool dbDrawRoad()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    Vec3d middle;
    if (!oriv::e2e::pick(QPoint(view->width() / 2, view->height() / 2), middle))
        return dbFail(QStringLiteral("no ground in the middle of the view"));
    std::vector<QPoint> pixels;
    for (const Vec3d& offset : {Vec3d(-300.0, 0.0, 0.0), Vec3d(0.0, 10.0, 0.0), Vec3d(300.0, 0.0, 0.0)}) {
        const QPoint pixel = oriv::e2e::screenPoint(middle + offset);
        if (!view->rect().adjusted(20, 20, -20, -20).contains(pixel))
            return dbFail(QStringLiteral("the road's point %1 m from the middle is outside the view").arg(offset.x));
        pixels.push_back(pixel);
    }
    oriv::e2e::focusView();
    oriv::e2e::clickShape(pixels);
    return true;
}

// The road stored, its network laid along it (the last step of drawing it).
bool dbRoadStored()
{
    DrawnBridgeState& s = dbState();
    if (dbCount("SELECT count(*) FROM \"Road\"") != s.roadsBefore + 1
        || oriv::e2e::undoText() != QLatin1String("Undo: Add Drainage Network"))
        return false;
    const qint64 id = dbCount("SELECT max(\"ID\") FROM \"Road\"");
    s.road = kvon::ClassFeatureID(oriv::e2e::activeView()->Db()->GetClassID(L"Road"), int64_t(id));
    dbFlow().note(QStringLiteral("road %1 drawn").arg(id));
    return true;
}

bool dbSelectRoad()
{
    oriv::e2e::activeView()->Document()->GetSelectionSet()->combineFeatures(kvon::SelectionSet::Replace,
                                                                             {dbState().road});
    QString error;
    if (!oriv::e2e::startEditTool(error))
        return !error.isEmpty() && dbFail(error);
    return oriv::e2e::designEditGizmo() && oriv::e2e::activeRoadModel();
}

// Stations from the road's own length: the bridge from 30 % of it, its end
// dragged 10 m on and typed 20 m on; the camera straight down on them; the
// bridge styles the user chose before (the pickers need no answer).
bool dbStations()
{
    DrawnBridgeState& s = dbState();
    const auto road = oriv::e2e::activeRoadModel();
    const auto horizontal = road ? road->horizontalGeometry() : nullptr;
    if (!horizontal || !(horizontal->getLength() > 400.0))
        return dbFail(QStringLiteral("the drawn road is not the active road, or shorter than 400 m"));
    const double start = horizontal->getStartStation() + 0.3 * horizontal->getLength();
    s.stations[0] = start;
    s.stations[1] = start + kDrawnBridgeLength;
    s.stations[2] = s.stations[1] + 10.0;
    s.stations[3] = s.stations[1] + 20.0;
    for (int i = 0; i < 3; ++i)
        if (!road->centrelinePoint(s.stations[i], s.points[i]))
            return dbFail(QStringLiteral("the road has no point at station %1").arg(s.stations[i]));
    const Vec3d middle = (s.points[0] + s.points[1]) * 0.5;
    oriv::e2e::activeGC()->camera()->setViewPoint(
        kvon::ViewPoint(middle + Vec3d(0.0, 0.0, 220.0), middle, Vec3d(0.0, 1.0, 0.0)));
    oriv::e2e::activeView()->postUpdate();
    dbFlow().note(QStringLiteral("road style '%1'").arg(oriv::e2e::presetBridgeStyles(*road)));
    return true;
}

bool dbClickStation(int which, Qt::MouseButton button)
{
    QPoint at;
    QString error;
    if (!oriv::e2e::roadPointPixel(dbState().points[which], at, error))
        return dbFail(error);
    oriv::e2e::clickViewLater(at, button);
    return true;
}

// The creator's length typed once the start is taken.
bool dbTypeLength()
{
    kvon::MiniToolBar* bar = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (!bar)
            bar = top->objectName() == QLatin1String("StructureCreatorMTB")
                      ? qobject_cast<kvon::MiniToolBar*>(top)
                      : top->findChild<kvon::MiniToolBar*>(QStringLiteral("StructureCreatorMTB"));
    if (!bar || bar->edits().size() != 2 || !bar->edits()[1]->isEnabled())
        return false;
    kvon::MiniToolBarEdit* length = bar->edits()[1];
    length->selectAll();
    QTest::keyClicks(length, QString::number(kDrawnBridgeLength));
    QTest::keyClick(length, Qt::Key_Return);
    dbFlow().note(QStringLiteral("typed length %1").arg(kDrawnBridgeLength));
    return true;
}

bool dbBridgeStations(double& start, double& end)
{
    return oriv::e2e::modelFileRow(dbFlow().model, "SELECT \"StartStation\", \"EndStation\" FROM \"Bridge\" WHERE \"ID\" = ?",
                                   dbState().bridge, [&](sqlite3_stmt* row) {
                                       start = sqlite3_column_double(row, 0);
                                       end = sqlite3_column_double(row, 1);
                                   });
}

bool dbBridgeMade()
{
    DrawnBridgeState& s = dbState();
    if (dbCount("SELECT count(*) FROM \"Bridge\"") != 1)
        return false;
    s.bridge = dbCount("SELECT \"ID\" FROM \"Bridge\"");
    double start = NAN, end = NAN;
    dbBridgeStations(start, end);
    dbFlow().note(QStringLiteral("bridge %1 from %2 to %3 undo '%4'")
                      .arg(s.bridge).arg(start, 0, 'f', 3).arg(end, 0, 'f', 3).arg(oriv::e2e::undoText()));
    if (!(std::abs(start - s.stations[0]) <= 0.5) || !(std::abs(end - s.stations[1]) <= 0.5))
        return dbFail(QStringLiteral("the new bridge does not run from the clicked station for the typed length"));
    if (oriv::e2e::undoText() != QLatin1String("Undo: New bridge"))
        return dbFail(QStringLiteral("the undo step is not \"New bridge\""));
    return true;
}

// Each part of the bridge in the file, under the bridge.
bool dbParts()
{
    DrawnBridgeState& s = dbState();
    QStringList counts;
    for (const char* table : {"Deck", "GirderGroup", "Girder", "Pier", "Abutment"}) {
        const qint64 n = dbCount(QByteArray("SELECT count(*) FROM \"") + table
                                     + "\" WHERE \"ParentGuid\" = (SELECT \"Guid\" FROM \"Bridge\" WHERE \"ID\" = ?)",
                                 s.bridge);
        if (n < 1)
            return dbFail(QStringLiteral("the new bridge has no %1").arg(QLatin1String(table)));
        counts << QStringLiteral("%1 %2").arg(QLatin1String(table)).arg(n);
    }
    dbFlow().note(QStringLiteral("parts ") + counts.join(QStringLiteral(", ")));
    s.deck = dbCount("SELECT max(\"ID\") FROM \"Deck\" WHERE \"ParentGuid\" = (SELECT \"Guid\" FROM \"Bridge\" WHERE \"ID\" = ?)",
                     s.bridge);
    return true;
}

// Each part of the bridge drawn: every deck, girder, pier and abutment row
// of it has triangles in what the view draws.
bool dbPartsDrawn()
{
    DrawnBridgeState& s = dbState();
    kvon::KvonView* view = oriv::e2e::activeView();
    view->postUpdate();
    if (!s.settledBridge())
        return false;
    kvon::Database* db = view->Db();
    std::map<kvon::ClassID, std::set<int64_t>> drawn;
    for (const auto& entry : oriv::e2e::activeGC()->renderList()->snapshot())
        for (const auto& tree : entry->meshes)
            for (size_t t = 0; t < tree->mesh().triangleCount(); ++t) {
                const kvon::ObjectInfo& o = tree->mesh().triangleObject(t);
                drawn[o.classID()].insert(o.featureID());
            }
    oriv::e2e::screenFrame(*view).save(QDir(dbFlow().out).filePath(QStringLiteral("bridge.png")));
    const QString guid = oriv::e2e::modelFileText(dbFlow().model, "SELECT \"Guid\" FROM \"Bridge\" WHERE \"ID\" = ?", s.bridge)
                             .value_or(QString());
    const fdo::Expression ofBridge =
        fdo::Expression::CreateValueFilter(L"ParentGuid", fdo::Expression::Op_Equal, fdo::Value(guid.toStdWString()));
    QStringList counts;
    for (const wchar_t* table : {L"Deck", L"Girder", L"Pier", L"Abutment"}) {
        const kvon::ClassID cls = db->GetClassID(table);
        kvon::DatabaseTable rows(db, cls);
        const std::vector<int64_t> ids = rows.queryIDs(ofBridge);
        const size_t shown = std::count_if(ids.begin(), ids.end(), [&](int64_t id) { return drawn[cls].count(id) > 0; });
        counts << QStringLiteral("%1 %2 of %3").arg(QString::fromWCharArray(table)).arg(shown).arg(ids.size());
        if (ids.empty() || shown < ids.size())
            return dbFail(QStringLiteral("drawn %1: not every part of the bridge is drawn").arg(counts.join(QStringLiteral(", "))));
    }
    dbFlow().note(QStringLiteral("drawn ") + counts.join(QStringLiteral(", ")));
    return true;
}

// Each abutment stands in the ground graded to its seat: one grading filed
// under each abutment row, and the ground 1 m in front of each, towards the
// other, as the terrain library answers it, at the abutment's top.
bool dbAbutmentGround(const char* when)
{
    kvon::Database* db = oriv::e2e::activeView()->Db();
    const QString guid = oriv::e2e::modelFileText(dbFlow().model, "SELECT \"Guid\" FROM \"Bridge\" WHERE \"ID\" = ?",
                                                  dbState().bridge)
                             .value_or(QString());
    const kvon::ClassID cls = db->GetClassID(L"Abutment");
    kvon::DatabaseTable rows(db, cls);
    std::vector<Vec3d> tops;
    for (const int64_t id : rows.queryIDs(fdo::Expression::CreateValueFilter(
             L"ParentGuid", fdo::Expression::Op_Equal, fdo::Value(guid.toStdWString())), L"ID")) {
        kvon::GeometryBuffer g;
        if (rows.queryID(id) && rows.getGeometryBuffer(g) && g.point_count() == 1)
            tops.push_back(g.GetPoint(0));
        const qint64 filed = dbCount(QByteArray("SELECT count(*) FROM kvon_terrain_operation WHERE kind = 1 AND owner_class = ")
                                         + QByteArray::number(cls) + " AND owner_feature = ?",
                                     id);
        if (filed != 1)
            return dbFail(QStringLiteral("%1: abutment %2 has %3 gradings filed").arg(QLatin1String(when)).arg(id).arg(filed));
    }
    if (tops.size() != 2)
        return dbFail(QStringLiteral("%1: the bridge has %2 abutments").arg(QLatin1String(when)).arg(tops.size()));
    const kvon::TerrainAPI terrain(db);
    QStringList heights;
    for (int i = 0; i < 2; ++i) {
        Vec3d towards = tops[1 - i] - tops[i];
        towards.z = 0.0;
        towards = towards * (1.0 / std::hypot(towards.x, towards.y));
        Vec3d graded = tops[i] + towards, surveyed = graded;
        if (!terrain.fitElevation(graded, kvon::TerrainType_Graded)
            || !terrain.fitElevation(surveyed, kvon::TerrainType_Surveyed))
            return dbFail(QStringLiteral("%1: no ground at an abutment").arg(QLatin1String(when)));
        heights << QStringLiteral("%1 (surveyed %2)").arg(graded.z, 0, 'f', 2).arg(surveyed.z, 0, 'f', 2);
        if (!(std::abs(graded.z - tops[i].z) < 0.01))
            return dbFail(QStringLiteral("%1: the ground at an abutment is at %2, its top at %3")
                              .arg(QLatin1String(when)).arg(graded.z).arg(tops[i].z));
    }
    dbFlow().note(QStringLiteral("abutments %1 seats graded ").arg(QLatin1String(when)) + heights.join(QStringLiteral(", ")));
    return true;
}

// The bridge's end grip pressed on the road's point there: dragged along
// the road, or only clicked to show its bar.
bool dbEndGrip(bool click)
{
    DrawnBridgeState& s = dbState();
    const QPoint from = oriv::e2e::screenPoint(s.points[1]), to = click ? from : oriv::e2e::screenPoint(s.points[2]);
    if (!oriv::e2e::editGripAt(from))
        return false;
    oriv::e2e::dragInView(from, to);
    return true;
}

bool dbTypeEnd()
{
    kvon::MiniToolBar* bar = oriv::e2e::shownMiniToolBar();
    if (!bar)
        return false;
    kvon::MiniToolBarEdit* edit = bar->edits()[0];
    edit->selectAll();
    QTest::keyClicks(edit, QString::number(dbState().stations[3], 'f', 3));
    QTest::keyClick(edit, Qt::Key_Return);
    dbFlow().note(QStringLiteral("typed end %1").arg(dbState().stations[3], 0, 'f', 3));
    return true;
}

// The end at a station, the start where it was, after an edit of its own.
bool dbEndAt(int station, const QString& what)
{
    const DrawnBridgeState& s = dbState();
    double start = NAN, end = NAN;
    if (oriv::e2e::undoText() != QLatin1String("Undo: Edit bridge") || !dbBridgeStations(start, end)
        || !(std::abs(end - s.stations[1]) > 0.5))
        return false;
    dbFlow().note(QStringLiteral("%1 bridge from %2 to %3").arg(what).arg(start, 0, 'f', 3).arg(end, 0, 'f', 3));
    if (!(std::abs(start - s.stations[0]) <= 0.5) || !(std::abs(end - s.stations[station]) <= 0.5))
        return dbFail(QStringLiteral("the bridge's end is not at station %1").arg(s.stations[station]));
    dbState().stations[1] = end;
    return true;
}

std::optional<double> dbThickness()
{
    return oriv::e2e::modelFileValue(dbFlow().model, "SELECT \"Thickness\" FROM \"Deck\" WHERE \"ParentGuid\" = "
                                                     "(SELECT \"Guid\" FROM \"Bridge\" WHERE \"ID\" = ?)",
                                     dbState().bridge);
}

// The bridge's panel, then the deck thickness typed in it.
bool dbTypeThickness()
{
    DrawnBridgeState& s = dbState();
    if (oriv::e2e::stackShown(QStringLiteral("Deck thickness (m)")).isEmpty())
        return false;
    s.thicknessBefore = dbThickness().value_or(NAN);
    dbFlow().note(QStringLiteral("panel '%1' deck thickness %2")
                      .arg(oriv::e2e::stackShown(QStringLiteral("Name")), oriv::e2e::stackShown(QStringLiteral("Deck thickness (m)"))));
    return oriv::e2e::typeIntoRow(QStringLiteral("Deck thickness (m)"), QString::number(kDrawnBridgeThickness))
           || dbFail(QStringLiteral("the bridge's panel has no deck thickness"));
}

bool dbThicknessIs(double expected, const char* what)
{
    const std::optional<double> stored = dbThickness();
    if (!stored || !(std::abs(*stored - expected) < 1e-6))
        return false;
    dbFlow().note(QStringLiteral("thickness %1 %2 undo '%3'").arg(QLatin1String(what)).arg(*stored).arg(oriv::e2e::undoText()));
    return true;
}

bool dbReopened()
{
    if (!oriv::e2e::modelShown(dbFlow().model) || !oriv::e2e::activeView())
        return false;
    const bool same = dbRows() == dbState().rowsEdited;
    dbFlow().note(QStringLiteral("reopened rows as edited %1").arg(same ? "yes" : "no"));
    return same || dbFail(QStringLiteral("the model opened again lost an edit of its bridge"));
}

std::vector<Step> dbSteps()
{
    oriv::e2e::Flow& flow = dbFlow();
    DrawnBridgeState& s = dbState();
    std::vector<Step> steps;
    oriv::e2e::appendNewModelOnTerrain(steps, flow, s.terrain, s.settled);
    steps.push_back({QStringLiteral("the component-road tool"), &dbStartRoadTool});
    steps.push_back({QStringLiteral("three clicks and Return"), &dbDrawRoad});
    steps.push_back({QStringLiteral("the road stored"), &dbRoadStored});
    steps.push_back({QStringLiteral("select the road with the edit tool"), &dbSelectRoad});
    steps.push_back({QStringLiteral("look down on the stations"), &dbStations});
    steps.push_back({QStringLiteral("the stations in sight"), [&s] {
                         return !oriv::e2e::activeView()->cameraMoveRunning() && s.settledZoomed();
                     }});
    steps.push_back({QStringLiteral("right-click the road"), [] { return dbClickStation(0, Qt::RightButton); }});
    steps.push_back({QStringLiteral("choose Add Structure"), [] { return oriv::e2e::chooseMenuItemNoted(dbFlow(), QStringLiteral("Add Structure")); }});
    steps.push_back({QStringLiteral("the structures menu"), [] { return oriv::e2e::popupMenuOpen("Structure_ContextMenu"); }});
    steps.push_back({QStringLiteral("choose Bridge"), [] { return oriv::e2e::chooseMenuItemNoted(dbFlow(), QStringLiteral("Bridge")); }});
    steps.push_back({QStringLiteral("the creator tool"), &oriv::e2e::structureCreatorRunning});
    steps.push_back({QStringLiteral("click the start station"), [] { return dbClickStation(0, Qt::LeftButton); }});
    steps.push_back({QStringLiteral("type the length"), &dbTypeLength});
    steps.push_back({QStringLiteral("the new bridge"), &dbBridgeMade});
    steps.push_back({QStringLiteral("the creator tool ended"), [] { return !oriv::e2e::structureCreatorRunning(); }});
    steps.push_back({QStringLiteral("its parts in the file"), &dbParts});
    steps.push_back({QStringLiteral("its parts drawn"), &dbPartsDrawn});
    steps.push_back({QStringLiteral("its abutments' ground"), [] { return dbAbutmentGround("laid"); }});
    steps.push_back({QStringLiteral("drag the bridge's end grip"), [] { return dbEndGrip(false); }});
    steps.push_back({QStringLiteral("the end dragged"), [] { return dbEndAt(2, QStringLiteral("moved")); }});
    steps.push_back({QStringLiteral("the bridge drawn as moved"), [&s] {
                         s.settledBridge = oriv::e2e::SceneSettled();
                         s.points[1] = s.points[2];
                         return true;
                     }});
    steps.push_back({QStringLiteral("settled"), [&s] { return s.settledBridge(); }});
    steps.push_back({QStringLiteral("click the bridge's end grip"), [] { return dbEndGrip(true); }});
    steps.push_back({QStringLiteral("type the end station"), &dbTypeEnd});
    steps.push_back({QStringLiteral("the end at the typed station"), [] { return dbEndAt(3, QStringLiteral("typed")); }});
    steps.push_back({QStringLiteral("type the deck thickness in the bridge's panel"), &dbTypeThickness});
    steps.push_back({QStringLiteral("the thickness stored"), [] {
                         return oriv::e2e::undoText() == QLatin1String("Undo: Edit bridge")
                                && dbThicknessIs(kDrawnBridgeThickness, "typed");
                     }});
    steps.push_back(oriv::e2e::triggerStep("action_Undo"));
    steps.push_back({QStringLiteral("the thickness undone"), [&s] { return dbThicknessIs(s.thicknessBefore, "undone"); }});
    steps.push_back(oriv::e2e::triggerStep("action_Redo"));
    steps.push_back({QStringLiteral("the thickness redone"), [&s] {
                         if (!dbThicknessIs(kDrawnBridgeThickness, "redone"))
                             return false;
                         s.rowsEdited = dbRows();
                         return true;
                     }});
    steps.push_back({QStringLiteral("action_Project_Close"), [] { return oriv::e2e::closeModelFromLoop(); }});
    steps.push_back({QStringLiteral("no model shown"), [] { return oriv::e2e::noModelShown(); }});
    steps.push_back({QStringLiteral("action_Project_Open"), [] { return oriv::e2e::triggerFromLoop("action_Project_Open"); }});
    steps.push_back({QStringLiteral("the bridge as edited after reopening"), &dbReopened});
    steps.push_back({QStringLiteral("its abutments' ground after reopening"), [] { return dbAbutmentGround("reopened"); }});
    steps.push_back(flow.doneStep(QStringLiteral("done"), QStringLiteral("drawn road bridge flow done")));
    return steps;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = dbFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_DRAWNBRIDGE_MODEL", "ORIV_E2E_DRAWNBRIDGE_OUT"))
        return 0;
    flow.logName = QStringLiteral("drawn road bridge flow");
    flow.noteSteps = true;
    flow.giveUpMs = 320000;
    flow.ready = [] { return oriv::e2e::windowShown(); };
    dbState().terrain = QDir(flow.out).filePath(QStringLiteral("terrain.tif"));
    if (!oriv::e2e::writeLevelTerrain(dbState().terrain)) {
        flow.finish(false, QStringLiteral("terrain.tif could not be written"));
        return 0;
    }
    flow.steps = dbSteps();
    flow.timeoutDetail = [] { return QStringLiteral("undo '%1'").arg(oriv::e2e::undoText()); };
    const QString model = flow.model;
    StudioMainWindow::SetOpenFileQuestion(
        [model](QWidget*, const QString&, const QString&, const QString&) { return model; });
    flow.start(50);
    return 0;
}
