// A plug-in for the tunnel layout end-to-end test, built only with the
// tests. In the real program it opens the shipped sample "Sample Valley"
// (a model whose terrain is the in-house mesh) from its tile, selects
// "Viaduct Road" with the edit tool, looks down on it, right-clicks it and
// chooses Add Structure > Tunnel, then clicks two of its stations: the new
// tunnel is stored between them. Its end grip dragged along the road moves
// its end, Undo puts it back; an end station typed in the grip's bar moves
// it too, and Undo twice leaves the model's rows as they were. It writes
// notes ("tessaly <0|1>", "tunnel <id> from <a> to <b> undo '<text>'",
// "moved tunnel from <a> to <b>", "moved rows as laid out <yes|no>",
// "undone rows as before <yes|no>") to status.txt in ORIV_E2E_TUNNEL_OUT,
// then "ok <text>" or "failed <text>". ORIV_E2E_TUNNEL_MODEL names the
// sample. Without the variables it does nothing.

#include "E2eFlow.h"
#include "E2eModelFile.h"
#include "E2eRoadMenu.h"
#include "E2eSampleTile.h"
#include "E2eView.h"

#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonView.h>
#include <Framework/SelectionSet.h>
#include <Framework/Tools/DrawTools/EditTool.h>
#include <Framework/Tools/Tool.h>
#include <Framework/Tools/ToolManager.h>
#include <Oriv_Data/Database.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_Platform/ObjectInfo.h>
#include <Oriv_UiComponents/MiniToolBar.h>
#include <Oriv_UiComponents/MiniToolBarEdit.h>
#include <Oriv_VisAPI/Gizmo3D.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <QApplication>
#include <QCryptographicHash>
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
    QByteArray rowsBefore, rowsLaidOut;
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
    QCryptographicHash hash(QCryptographicHash::Sha256);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(tunnelFile()).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 2000);
        for (const char* table : kTunnelTables) {
            sqlite3_stmt* stmt = nullptr;
            const QByteArray sql = QByteArray("SELECT * FROM \"") + table + "\" ORDER BY \"ID\"";
            if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) == SQLITE_OK)
                while (sqlite3_step(stmt) == SQLITE_ROW)
                    for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                        const void* blob = sqlite3_column_blob(stmt, c);
                        hash.addData(reinterpret_cast<const char*>(blob), sqlite3_column_bytes(stmt, c));
                        hash.addData("|", 1);
                    }
            sqlite3_finalize(stmt);
            hash.addData(table);
        }
    }
    sqlite3_close(db);
    return hash.result().toHex();
}

kvon::KvonDocument* tunnelDoc()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    return view ? view->Document() : nullptr;
}

std::shared_ptr<kvon::ModelCore::IRoadModel> tunnelActiveRoad()
{
    kvon::KvonDocument* doc = tunnelDoc();
    kvon::AppLayer::InteractionContext* context = doc ? doc->GetInteractionContext() : nullptr;
    return context ? context->activeRoadModel().lock() : nullptr;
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
    tunnelFlow().note(QStringLiteral("opened ") + tunnelFile());
    return true;
}

bool tunnelSelectRoad()
{
    tunnelDoc()->GetSelectionSet()->combineFeatures(kvon::SelectionSet::Replace, {tunnelState().road});
    QString error;
    if (!oriv::e2e::startEditTool(error))
        return !error.isEmpty() && tunnelFail(error);
    return oriv::e2e::designEditGizmo() && tunnelActiveRoad();
}

// Straight down from 200 m on the middle of the two stations.
bool tunnelLookDown()
{
    TunnelState& s = tunnelState();
    const auto road = tunnelActiveRoad();
    if (!road || !road->centrelinePoint(kTunnelStart, s.points[0]) || !road->centrelinePoint(kTunnelEnd, s.points[1])
        || !road->centrelinePoint(kTunnelMovedEnd, s.points[2]))
        return tunnelFail(QStringLiteral("the road has no points at the stations"));
    const Vec3d middle = (s.points[0] + s.points[1]) * 0.5;
    oriv::e2e::activeGC()->camera()->setViewPoint(
        kvon::ViewPoint(middle + Vec3d(0.0, 0.0, 200.0), middle, Vec3d(0.0, 1.0, 0.0)));
    oriv::e2e::activeView()->postUpdate();
    return true;
}

QPoint tunnelScreen(const Vec3d& world)
{
    const Vec3d screen = oriv::e2e::activeGC()->world2Screen(world);
    return QPoint(int(std::lround(screen.x)), int(std::lround(screen.y)));
}

// The pixel near the projected road point whose pick lies nearest it in
// plan; false with `error` when none comes within 1.5 m.
bool tunnelPixel(const Vec3d& target, QPoint& at, QString& error)
{
    const QPoint projected = tunnelScreen(target);
    double best = 1e300;
    for (int dy = -6; dy <= 6; ++dy)
        for (int dx = -6; dx <= 6; ++dx) {
            Vec3d hit;
            const QPoint p = projected + QPoint(dx, dy);
            if (!oriv::e2e::pick(p, hit))
                continue;
            const double d = std::hypot(hit.x - target.x, hit.y - target.y);
            if (d < best)
                best = d, at = p;
        }
    if (best <= 1.5)
        return true;
    error = QStringLiteral("no pixel near %1,%2 picks the road point (nearest %3 m)")
                .arg(projected.x()).arg(projected.y()).arg(best, 0, 'f', 1);
    return false;
}

bool tunnelClickStation(int which, Qt::MouseButton button)
{
    QPoint at;
    QString error;
    if (!tunnelPixel(tunnelState().points[which], at, error))
        return tunnelFail(error);
    oriv::e2e::clickViewLater(at, button);
    return true;
}

bool tunnelCreatorRunning()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    kvon::Tool* tool = view ? view->GetToolManager()->CurrentTool() : nullptr;
    return tool && QLatin1String(tool->metaObject()->className()) == QLatin1String("kvon::StructureCreatorTool");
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

// Whether a shown gizmo of the edit tool is under the pixel: a press
// beside it would drag the camera.
bool tunnelGripAt(const QPoint& at)
{
    kvon::EditTool* tool = oriv::e2e::currentEditTool();
    for (kvon::Gizmo* gizmo : tool ? tool->AllGizmos() : std::vector<kvon::Gizmo*>()) {
        kvon::ObjectInfo hit;
        auto* shown = dynamic_cast<kvon::Gizmo3D*>(gizmo);
        if (shown && !shown->IsDone() && shown->hitTest(kvon::Vec2f(at.x(), at.y()), -1, hit))
            return true;
    }
    return false;
}

// The selected tunnel's end grip, pressed on the road's point there and
// dragged along the road to the moved end (or only clicked).
bool tunnelDragEnd(bool click)
{
    TunnelState& s = tunnelState();
    if (s.rowsLaidOut.isEmpty())
        s.rowsLaidOut = tunnelRows();
    const QPoint from = tunnelScreen(s.points[1]), to = click ? from : tunnelScreen(s.points[2]);
    if (!tunnelGripAt(from))
        return false;
    oriv::e2e::focusView();
    oriv::e2e::sendMouse(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
    oriv::e2e::sendMouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int step = 1; step <= 5 && !click; ++step)
        oriv::e2e::sendMouse(QEvent::MouseMove, from + (to - from) * step / 5, Qt::NoButton, Qt::LeftButton);
    oriv::e2e::sendMouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    tunnelFlow().note(QStringLiteral("%1 end grip at %2,%3").arg(click ? "clicked" : "dragged").arg(from.x()).arg(from.y()));
    return true;
}

// A value typed in the shown grip's bar (its one edit), Return.
bool tunnelTypeEnd()
{
    kvon::MiniToolBar* bar = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        QList<kvon::MiniToolBar*> bars = top->findChildren<kvon::MiniToolBar*>();
        if (auto* self = qobject_cast<kvon::MiniToolBar*>(top))
            bars.append(self);
        for (kvon::MiniToolBar* candidate : bars)
            if (candidate->isVisible() && candidate->edits().size() == 1)
                bar = candidate;
    }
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
    steps.push_back({QStringLiteral("the creator tool"), &tunnelCreatorRunning});
    steps.push_back({QStringLiteral("click the start station"), [] { return tunnelClickStation(0, Qt::LeftButton); }});
    steps.push_back({QStringLiteral("click the end station"), [] { return tunnelClickStation(1, Qt::LeftButton); }});
    steps.push_back({QStringLiteral("the new tunnel"), &tunnelMade});
    steps.push_back({QStringLiteral("the creator tool ended"), [] { return !tunnelCreatorRunning(); }});
    steps.push_back({QStringLiteral("the new tunnel drawn"), [&s] { return s.settledLaidOut(); }});
    steps.push_back({QStringLiteral("drag the tunnel's end grip"), [] { return tunnelDragEnd(false); }});
    steps.push_back({QStringLiteral("the tunnel's end moved"), [] { return tunnelEndMoved(kTunnelMovedEnd); }});
    steps.push_back(oriv::e2e::triggerStep("action_Undo"));
    steps.push_back({QStringLiteral("the tunnel as laid out"), &tunnelMoveUndone});
    steps.push_back({QStringLiteral("the tunnel drawn as laid out"), [&s] { return s.settledUndone(); }});
    steps.push_back({QStringLiteral("click the tunnel's end grip"), [] { return tunnelDragEnd(true); }});
    steps.push_back({QStringLiteral("type the end station"), &tunnelTypeEnd});
    steps.push_back({QStringLiteral("the tunnel's end at the typed station"), [] { return tunnelEndMoved(kTunnelTypedEnd); }});
    steps.push_back(oriv::e2e::triggerStep("action_Undo"));
    steps.push_back({QStringLiteral("the tunnel as laid out again"), &tunnelMoveUndone});
    steps.push_back(oriv::e2e::triggerStep("action_Undo"));
    steps.push_back({QStringLiteral("the rows as before"), &tunnelUndone});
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
    flow.start(50);
    return 0;
}
