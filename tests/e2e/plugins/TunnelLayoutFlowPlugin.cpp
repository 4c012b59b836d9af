// A plug-in for the tunnel layout end-to-end test, built only with the
// tests. In the real program it opens the shipped sample "Sample Valley"
// (a model whose terrain is the in-house mesh) from its tile, selects
// "Viaduct Road" with the edit tool, looks down on it, right-clicks it and
// chooses Add Structure > Tunnel, then clicks two of its stations: the new
// tunnel is stored between them and its panel shows. Its end grip dragged along the road moves
// its end, Undo puts it back; an end station typed in the grip's bar moves
// it too, and Undo twice leaves the model's rows as they were; Redo twice
// brings the typed end back, and closed and opened again the model keeps
// the tunnel's rows as edited. The ground over the road's middle there is
// cut away while the tunnel stands and back once it is undone. It writes
// notes ("tessaly <0|1>", "ground over the tunnel <cut away|z> (surveyed <z>)", "tunnel <id> from <a> to <b> undo '<text>'",
// "moved tunnel from <a> to <b>", "moved rows as laid out <yes|no>",
// "undone rows as before <yes|no>", "redone rows as typed <yes|no>",
// "reopened rows as typed <yes|no>") to status.txt in ORIV_E2E_TUNNEL_OUT,
// then "ok <text>" or "failed <text>". ORIV_E2E_TUNNEL_MODEL names the
// sample. Without the variables it does nothing.

#include "E2eFlow.h"
#include "E2eModelFile.h"
#include "E2eRoadMenu.h"
#include "E2eSampleTile.h"
#include "E2eStack.h"
#include "E2eStructureLayout.h"
#include "E2eView.h"

#include <Studio/StudioMainWindow.h>

#include <Framework/KvonDocument.h>
#include <Framework/KvonView.h>
#include <Framework/SelectionSet.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Tessaly/TerrainAPI.h>

#include <QTest>

#include <cmath>

namespace {

using kvon::ClassFeatureID;
using kvon::Vec3d;
using oriv::e2e::Step;

// Beyond the sample's bridge (stations 97.5 to 202.5 of the 300 m road).
constexpr double kTunnelStart = 215.0, kTunnelEnd = 275.0;
// Where the end grip is dragged to, and the end station typed in its bar.
constexpr double kTunnelMovedEnd = 285.0, kTunnelTypedEnd = 290.0;
// What a new tunnel writes.
const char* const kTunnelTables[] = {"Tunnel", "TunnelSegment", "Road", "kvon_terrain_operation"};

struct TunnelState {
    oriv::e2e::SceneSettled settled, settledZoomed, settledLaidOut, settledUndone;
    ClassFeatureID road;
    Vec3d points[3]; // the start, the end, where the end is dragged
    Vec3d middle;    // the road's centreline half way between the start and the end
    QByteArray rowsBefore, rowsLaidOut, rowsTyped;
    QString file; // the sample's model file, as the tile opened it
};

TunnelState& tunnelState()
{
    static TunnelState state;
    return state;
}

oriv::e2e::Flow& tunnelFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

bool tunnelFail(const QString& message)
{
    tunnelFlow().finish(false, message);
    return false;
}

QString tunnelFile()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    return view && view->Db() ? QString::fromStdWString(view->Db()->FileName()) : QString();
}

qint64 tunnelCount()
{
    return qint64(oriv::e2e::modelFileValue(tunnelFile(), "SELECT count(*) FROM \"Tunnel\"").value_or(-1));
}

// Every row of the tables, every column, as the file stores them.
QByteArray tunnelRows()
{
    return oriv::e2e::tableRowsHash(tunnelFile(), kTunnelTables);
}

kvon::KvonDocument* tunnelDoc()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    return view ? view->Document() : nullptr;
}

bool tunnelFindRoad()
{
    TunnelState& s = tunnelState();
    kvon::Database* db = oriv::e2e::activeView()->Db();
    tunnelFlow().note(QStringLiteral("tessaly %1").arg(db->IsTessalyMode() ? 1 : 0));
    if (!db->IsTessalyMode())
        return tunnelFail(QStringLiteral("the sample's terrain is not the in-house mesh"));
    const auto id = oriv::e2e::modelFileValue(tunnelFile(), "SELECT \"ID\" FROM \"Road\" WHERE \"Name\" = 'Viaduct Road'");
    if (!id || tunnelCount() != 0)
        return tunnelFail(QStringLiteral("the sample has no Viaduct Road, or has a tunnel already"));
    s.road = ClassFeatureID(db->GetClassID(L"Road"), int64_t(*id));
    s.rowsBefore = tunnelRows();
    s.file = tunnelFile();
    tunnelFlow().note(QStringLiteral("opened ") + tunnelFile());
    return true;
}

bool tunnelSelectRoad()
{
    tunnelDoc()->GetSelectionSet()->combineFeatures(kvon::SelectionSet::Replace, {tunnelState().road});
    QString error;
    if (!oriv::e2e::startEditTool(error))
        return !error.isEmpty() && tunnelFail(error);
    return oriv::e2e::designEditGizmo() && oriv::e2e::activeRoadModel();
}

// Straight down from 200 m on the middle of the two stations.
bool tunnelLookDown()
{
    TunnelState& s = tunnelState();
    const auto road = oriv::e2e::activeRoadModel();
    if (!road || !road->centrelinePoint(kTunnelStart, s.points[0]) || !road->centrelinePoint(kTunnelEnd, s.points[1])
        || !road->centrelinePoint(kTunnelMovedEnd, s.points[2])
        || !road->centrelinePoint((kTunnelStart + kTunnelEnd) / 2, s.middle))
        return tunnelFail(QStringLiteral("the road has no points at the stations"));
    const Vec3d middle = (s.points[0] + s.points[1]) * 0.5;
    oriv::e2e::activeGC()->camera()->setViewPoint(
        kvon::ViewPoint(middle + Vec3d(0.0, 0.0, 200.0), middle, Vec3d(0.0, 1.0, 0.0)));
    oriv::e2e::activeView()->postUpdate();
    return true;
}

bool tunnelClickStation(int which, Qt::MouseButton button)
{
    QPoint at;
    QString error;
    if (!oriv::e2e::roadPointPixel(tunnelState().points[which], at, error))
        return tunnelFail(error);
    oriv::e2e::clickViewLater(at, button);
    return true;
}

bool tunnelStations(double& start, double& end)
{
    return oriv::e2e::modelFileRow(tunnelFile(), "SELECT \"StartStation\", \"EndStation\" FROM \"Tunnel\" ORDER BY \"ID\" DESC",
                                   std::nullopt, [&](sqlite3_stmt* row) {
                                       start = sqlite3_column_double(row, 0);
                                       end = sqlite3_column_double(row, 1);
                                   });
}

bool tunnelMade()
{
    if (tunnelCount() != 1)
        return false;
    double start = NAN, end = NAN;
    tunnelStations(start, end);
    const auto id = oriv::e2e::modelFileValue(tunnelFile(), "SELECT max(\"ID\") FROM \"Tunnel\"");
    tunnelFlow().note(QStringLiteral("tunnel %1 from %2 to %3 undo '%4'")
                          .arg(qint64(id.value_or(-1))).arg(start, 0, 'f', 3).arg(end, 0, 'f', 3).arg(oriv::e2e::undoText()));
    if (!(std::abs(start - kTunnelStart) <= 0.5) || !(std::abs(end - kTunnelEnd) <= 0.5))
        return tunnelFail(QStringLiteral("the new tunnel does not lie between the stations picked"));
    if (oriv::e2e::undoText() != QLatin1String("Undo: New tunnel"))
        return tunnelFail(QStringLiteral("the undo step is not \"New tunnel\""));
    return true;
}

// The ground over the middle of the tunnel, as the terrain library answers
// it: surveyed there, and cut away (or not) as the tunnel stands.
bool tunnelGroundCut(bool cut)
{
    const kvon::TerrainAPI terrain(oriv::e2e::activeView()->Db());
    Vec3d graded = tunnelState().middle, surveyed = graded;
    if (!terrain.fitElevation(surveyed, kvon::TerrainType_Surveyed))
        return tunnelFail(QStringLiteral("no surveyed ground over the tunnel's road"));
    const bool ground = terrain.fitElevation(graded, kvon::TerrainType_Graded);
    tunnelFlow().note(QStringLiteral("ground over the tunnel %1 (surveyed %2)")
                          .arg(ground ? QString::number(graded.z, 'f', 2) : QStringLiteral("cut away"))
                          .arg(surveyed.z, 0, 'f', 2));
    return ground != cut || tunnelFail(QStringLiteral("the ground over the tunnel is %1").arg(ground ? "there" : "cut away"));
}

// The selected tunnel's end grip, pressed on the road's point there and
// dragged along the road to the moved end (or only clicked).
bool tunnelDragEnd(bool click)
{
    TunnelState& s = tunnelState();
    if (s.rowsLaidOut.isEmpty())
        s.rowsLaidOut = tunnelRows();
    const QPoint from = oriv::e2e::screenPoint(s.points[1]), to = click ? from : oriv::e2e::screenPoint(s.points[2]);
    if (!oriv::e2e::editGripAt(from))
        return false;
    oriv::e2e::dragInView(from, to);
    tunnelFlow().note(QStringLiteral("%1 end grip at %2,%3").arg(click ? "clicked" : "dragged").arg(from.x()).arg(from.y()));
    return true;
}

// A value typed in the shown grip's bar (its one edit), Return.
bool tunnelTypeEnd()
{
    kvon::MiniToolBar* bar = oriv::e2e::shownMiniToolBar();
    if (!bar)
        return false;
    kvon::MiniToolBarEdit* edit = bar->edits()[0];
    edit->selectAll();
    QTest::keyClicks(edit, QString::number(kTunnelTypedEnd));
    QTest::keyClick(edit, Qt::Key_Return);
    tunnelFlow().note(QStringLiteral("typed end %1").arg(kTunnelTypedEnd));
    return true;
}

bool tunnelEndMoved(double expected)
{
    if (oriv::e2e::undoText() != QLatin1String("Undo: Edit tunnel"))
        return false;
    double start = NAN, end = NAN;
    tunnelStations(start, end);
    tunnelFlow().note(QStringLiteral("moved tunnel from %1 to %2").arg(start, 0, 'f', 3).arg(end, 0, 'f', 3));
    if (tunnelCount() != 1 || !(std::abs(start - kTunnelStart) <= 0.5) || !(std::abs(end - expected) <= 0.5))
        return tunnelFail(QStringLiteral("the tunnel's end did not move to station %1").arg(expected));
    return true;
}

bool tunnelMoveUndone()
{
    if (oriv::e2e::undoText() != QLatin1String("Undo: New tunnel"))
        return false;
    const bool same = tunnelRows() == tunnelState().rowsLaidOut;
    tunnelFlow().note(QStringLiteral("moved rows as laid out %1").arg(same ? "yes" : "no"));
    return same || tunnelFail(QStringLiteral("the undo did not restore the tunnel as laid out"));
}

// The rows as the typed end left them: after Redo, and in the model opened again.
bool tunnelRowsAsTyped(const char* when)
{
    if (tunnelCount() != 1)
        return false;
    const bool same = tunnelRows() == tunnelState().rowsTyped;
    tunnelFlow().note(QStringLiteral("%1 rows as typed %2").arg(QLatin1String(when), same ? "yes" : "no"));
    return same || tunnelFail(QStringLiteral("the tunnel's rows %1 are not those of the typed end").arg(QLatin1String(when)));
}

bool tunnelUndone()
{
    if (tunnelCount() != 0)
        return false;
    const bool same = tunnelRows() == tunnelState().rowsBefore;
    tunnelFlow().note(QStringLiteral("undone rows as before %1").arg(same ? "yes" : "no"));
    return same || tunnelFail(QStringLiteral("the undo did not restore the rows"));
}

std::vector<Step> tunnelSteps()
{
    oriv::e2e::Flow& flow = tunnelFlow();
    TunnelState& s = tunnelState();
    std::vector<Step> steps;
    oriv::e2e::appendOpenSample(steps, QStringLiteral("Sample Valley"));
    steps.push_back({QStringLiteral("the sample drawn"), [&s] { return s.settled(); }});
    steps.push_back({QStringLiteral("Viaduct Road in a mesh-terrain model"), &tunnelFindRoad});
    steps.push_back({QStringLiteral("select the road with the edit tool"), &tunnelSelectRoad});
    steps.push_back({QStringLiteral("look down on the stretch"), &tunnelLookDown});
    steps.push_back({QStringLiteral("the stretch in sight"), [&s] {
                         return !oriv::e2e::activeView()->cameraMoveRunning() && s.settledZoomed();
                     }});
    steps.push_back({QStringLiteral("right-click the road"), [] { return tunnelClickStation(0, Qt::RightButton); }});
    steps.push_back({QStringLiteral("choose Add Structure"), [] { return oriv::e2e::chooseMenuItemNoted(tunnelFlow(), QStringLiteral("Add Structure")); }});
    steps.push_back({QStringLiteral("the structures menu"), [] { return oriv::e2e::popupMenuOpen("Structure_ContextMenu"); }});
    steps.push_back({QStringLiteral("choose Tunnel"), [] { return oriv::e2e::chooseMenuItemNoted(tunnelFlow(), QStringLiteral("Tunnel")); }});
    steps.push_back({QStringLiteral("the creator tool"), &oriv::e2e::structureCreatorRunning});
    steps.push_back({QStringLiteral("click the start station"), [] { return tunnelClickStation(0, Qt::LeftButton); }});
    steps.push_back({QStringLiteral("click the end station"), [] { return tunnelClickStation(1, Qt::LeftButton); }});
    steps.push_back({QStringLiteral("the new tunnel"), &tunnelMade});
    steps.push_back({QStringLiteral("the creator tool ended"), [] { return !oriv::e2e::structureCreatorRunning(); }});
    steps.push_back({QStringLiteral("the new tunnel drawn"), [&s] { return s.settledLaidOut(); }});
    steps.push_back({QStringLiteral("the ground cut over the tunnel"), [] { return tunnelGroundCut(true); }});
    // Selected as made: the property stack shows the tunnel's panel.
    steps.push_back({QStringLiteral("the tunnel's panel"), [] {
                         const QString name = oriv::e2e::stackShown(QStringLiteral("Name"));
                         if (name.isEmpty())
                             return false;
                         tunnelFlow().note(QStringLiteral("tunnel panel '%1'").arg(name));
                         return true;
                     }});
    steps.push_back({QStringLiteral("drag the tunnel's end grip"), [] { return tunnelDragEnd(false); }});
    steps.push_back({QStringLiteral("the tunnel's end moved"), [] { return tunnelEndMoved(kTunnelMovedEnd); }});
    steps.push_back(oriv::e2e::triggerStep("action_Undo"));
    steps.push_back({QStringLiteral("the tunnel as laid out"), &tunnelMoveUndone});
    steps.push_back({QStringLiteral("the tunnel drawn as laid out"), [&s] { return s.settledUndone(); }});
    steps.push_back({QStringLiteral("click the tunnel's end grip"), [] { return tunnelDragEnd(true); }});
    steps.push_back({QStringLiteral("type the end station"), &tunnelTypeEnd});
    steps.push_back({QStringLiteral("the tunnel's end at the typed station"), [&s] {
                         if (!tunnelEndMoved(kTunnelTypedEnd))
                             return false;
                         s.rowsTyped = tunnelRows();
                         return true;
                     }});
    steps.push_back(oriv::e2e::triggerStep("action_Undo"));
    steps.push_back({QStringLiteral("the tunnel as laid out again"), &tunnelMoveUndone});
    steps.push_back(oriv::e2e::triggerStep("action_Undo"));
    steps.push_back({QStringLiteral("the rows as before"), &tunnelUndone});
    steps.push_back({QStringLiteral("the ground back over the road"), [] { return tunnelGroundCut(false); }});
    steps.push_back(oriv::e2e::triggerStep("action_Redo"));
    steps.push_back({QStringLiteral("the new tunnel again"), [] { return tunnelCount() == 1; }});
    steps.push_back(oriv::e2e::triggerStep("action_Redo"));
    steps.push_back({QStringLiteral("the typed end again"), [] {
                         return oriv::e2e::undoText() == QLatin1String("Undo: Edit tunnel") && tunnelRowsAsTyped("redone");
                     }});
    steps.push_back({QStringLiteral("action_Project_Close"), [] { return oriv::e2e::triggerFromLoop("action_Project_Close"); }});
    steps.push_back({QStringLiteral("no model shown"), [] { return oriv::e2e::noModelShown(); }});
    steps.push_back({QStringLiteral("action_Project_Open"), [] { return oriv::e2e::triggerFromLoop("action_Project_Open"); }});
    steps.push_back({QStringLiteral("the tunnel as typed after reopening"), [] {
                         return oriv::e2e::activeView() && tunnelFile() == tunnelState().file
                                && tunnelRowsAsTyped("reopened");
                     }});
    steps.push_back(flow.doneStep(QStringLiteral("done"), QStringLiteral("tunnel layout flow done")));
    return steps;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = tunnelFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_TUNNEL_MODEL", "ORIV_E2E_TUNNEL_OUT"))
        return 0;
    flow.logName = QStringLiteral("tunnel layout flow");
    flow.noteSteps = true;
    flow.giveUpMs = 200000;
    flow.ready = [] { return oriv::e2e::windowShown(); };
    flow.steps = tunnelSteps();
    flow.timeoutDetail = [] { return QStringLiteral("undo '%1'").arg(oriv::e2e::undoText()); };
    StudioMainWindow::SetOpenFileQuestion(
        [](QWidget*, const QString&, const QString&, const QString&) { return tunnelState().file; });
    flow.start(50);
    return 0;
}
