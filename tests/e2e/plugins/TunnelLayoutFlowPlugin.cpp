// A plug-in for the tunnel layout end-to-end test, built only with the
// tests. In the real program it opens the shipped sample "Sample Valley"
// (a model whose terrain is the in-house mesh) from its tile, selects
// "Canal Road" with the edit tool, looks down on it, right-clicks it and
// chooses Add Structure > Tunnel, then clicks two of its stations where the
// ground stands over the road: the new tunnel is stored between them, its
// portals with wing walls, and its panel shows it as "Tunnel <id>". Its end
// grip dragged along the road
// moves its end, Undo puts it back; an end station typed in the grip's bar
// moves it too, and Undo twice leaves the model's rows as they were; Redo
// twice brings the typed end back, and closed and opened again the model
// keeps the tunnel's rows as edited. The ground over the tunnel's middle
// stays as surveyed while the tunnel stands (the view's pick there hits
// it), and the road's earthwork is back once it is undone. Opened again,
// a click where the tunnel is drawn (a portal) selects the tunnel, and seen
// from its approach the start portal is open into its tube and walled
// beside its headwall (a pick on a wing wall's face meets the segment).
// Viaduct Road is then given a tunnel style of a round tube in its
// Properties dock and a tunnel laid on it from its menu: its segment is
// that round tube, and its portal seen from its approach is round. It
// writes notes ("tessaly <0|1>", "ground over the tunnel <cut away|z>
// (surveyed <z>, road <z>, picked <z>)", "tunnel <id> from <a> to <b> undo
// '<text>'", "tunnel panel '<name>'", "moved tunnel from <a> to <b>",
// "moved rows as laid out <yes|no>", "undone rows as before <yes|no>",
// "redone rows as typed <yes|no>", "reopened rows as typed <yes|no>",
// "clicked tunnel at <x>,<y> selected <class> <id>", "wing walls <n>",
// "portal mouth <m> wing wall <class> at <m>", "style typed <style>",
// "round tube radius <r> lining <t> centre <c> outside <d>", "round portal
// mouth <m> corner <class> at <m>", the depths past the portal the picks
// met) to status.txt in
// ORIV_E2E_TUNNEL_OUT, with tunnel.png, the view as the click left it,
// portal.png, the start portal seen from its approach, and round.png, the
// round portal, then "ok <text>" or "failed <text>". ORIV_E2E_TUNNEL_MODEL names the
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
#include <Framework/FeatureProperties/CityObjectPropertyWidget.h>
#include <Framework/FeatureProperties/FdoPropertyManager.h>
#include <Framework/FeatureProperties/LineEditChooser.h>
#include <Framework/PropertyBrowser/QtProperty.h>
#include <Framework/PropertyBrowser/QtTreePropertyBrowser.h>
#include <Framework/Services/ModelCoreServicesImpl.h>
#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/ObjectInfo.h>
#include <Oriv_Tessaly/TerrainAPI.h>
#include <Styles/StreetStyle.h>
#include <Styles/StyleManager.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

#include <QDir>
#include <QElapsedTimer>
#include <QTest>

#include <cmath>

namespace {

using kvon::ClassFeatureID;
using kvon::Vec3d;
using oriv::e2e::Step;

// Where the ground stands over the 500 m road.
constexpr double kTunnelStart = 120.0, kTunnelEnd = 220.0;
// Where the end grip is dragged to, and the end station typed in its bar.
constexpr double kTunnelMovedEnd = 235.0, kTunnelTypedEnd = 245.0;
// What a new tunnel writes.
const char* const kTunnelTables[] = {"Tunnel", "TunnelSegment", "Road", "kvon_terrain_operation"};

struct TunnelState {
    oriv::e2e::SceneSettled settled, settledZoomed, settledLaidOut, settledUndone, settledReopened, settledLookedAgain,
        settledPortal, settledRestyled, settledRound, settledRoundPortal;
    // The round tunnel on Viaduct Road: the road, its two stations' points,
    // the style's radius, lining and centre over the road (metres).
    ClassFeatureID viaduct;
    Vec3d roundPoints[2];
    double radius = 6.0, lining = 0.5, centre = 1.0;
    ClassFeatureID road;
    Vec3d points[3]; // the start, the end, where the end is dragged
    Vec3d middle;    // the road's centreline half way between the start and the end
    ClassFeatureID tunnel;
    QPoint clicked;
    QElapsedTimer sinceClick;
    int clicks = 0;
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
    const auto id = oriv::e2e::modelFileValue(tunnelFile(), "SELECT \"ID\" FROM \"Road\" WHERE \"Name\" = 'Canal Road'");
    if (!id || tunnelCount() != 0)
        return tunnelFail(QStringLiteral("the sample has no Canal Road, or has a tunnel already"));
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

bool tunnelAim();

// Straight down from 200 m on the middle of the two stations.
bool tunnelLookDown()
{
    TunnelState& s = tunnelState();
    const auto road = oriv::e2e::activeRoadModel();
    if (!road || !road->centrelinePoint(kTunnelStart, s.points[0]) || !road->centrelinePoint(kTunnelEnd, s.points[1])
        || !road->centrelinePoint(kTunnelMovedEnd, s.points[2])
        || !road->centrelinePoint((kTunnelStart + kTunnelEnd) / 2, s.middle))
        return tunnelFail(QStringLiteral("the road has no points at the stations"));
    return tunnelAim();
}

bool tunnelAim()
{
    const TunnelState& s = tunnelState();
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

// The newest segment's definition, as the file keeps it.
kvon::Dom tunnelSegmentDefinition()
{
    std::string text;
    oriv::e2e::modelFileRow(tunnelFile(), "SELECT \"Definition\" FROM \"TunnelSegment\" ORDER BY \"ID\" DESC",
                            std::nullopt, [&](sqlite3_stmt* row) {
                                if (const unsigned char* t = sqlite3_column_text(row, 0))
                                    text = reinterpret_cast<const char*>(t);
                            });
    return kvon::Dom::FromJson(text);
}

// The new segment's wing walls.
kvon::Dom tunnelWingWalls() { return tunnelSegmentDefinition()["wingWalls"]; }

// The unit direction in plan from one point to another.
Vec3d tunnelAlong(const Vec3d& from, const Vec3d& to)
{
    Vec3d along = to - from;
    along.z = 0.0;
    return along * (1.0 / std::max(1e-9, std::hypot(along.x, along.y)));
}

// Each portal of the new tunnel has its wing walls where the ground stands
// over the road beside its headwall.
bool tunnelWingWallsMade()
{
    const kvon::Dom walls = tunnelWingWalls();
    tunnelFlow().note(QStringLiteral("wing walls %1").arg(walls.size()));
    return walls.size() >= 2 || tunnelFail(QStringLiteral("the tunnel's portals have no wing walls"));
}

// Seen from its approach, the start portal is open into its tube (the
// view's pick at the middle of its mouth goes on past the portal) and walled
// beside its headwall: a pick half way up one of its wing walls, on its
// face 1 m past the headwall's side, meets the tunnel's segment there, not
// the ground.
bool tunnelPortalSeen()
{
    const TunnelState& s = tunnelState();
    const Vec3d along = tunnelAlong(s.points[0], s.points[1]);
    const auto depth = [&](const Vec3d& p) {
        const Vec3d d = p - s.points[0];
        return d.x * along.x + d.y * along.y;
    };
    Vec3d mouth;
    const bool open = oriv::e2e::pick(oriv::e2e::screenPoint(s.points[0] + Vec3d(0.0, 0.0, 2.5)), mouth);
    // The start portal's nearest wall, at its third point.
    const kvon::Dom walls = tunnelWingWalls();
    Vec3d face(NAN, NAN, NAN);
    for (const kvon::Dom& wall : walls.array()) {
        const kvon::Dom& p = wall[std::min<size_t>(2, wall.size() - 1)];
        const Vec3d at(p[0].asDouble(NAN), p[1].asDouble(NAN), p[2].asDouble(NAN));
        if (std::abs(depth(at)) < 1.0 && at.z > s.points[0].z + 0.5)
            face = Vec3d(at.x, at.y, (at.z + s.points[0].z) / 2.0);
    }
    Vec3d walled;
    kvon::ObjectInfo hit;
    const bool seen = std::isfinite(face.z)
                      && oriv::e2e::activeGC()->hitTest(kvon::Vec<2, int>(oriv::e2e::screenPoint(face).x(),
                                                                          oriv::e2e::screenPoint(face).y()),
                                                        1, &walled, &hit);
    const QString hitClass = seen ? QString::fromStdWString(oriv::e2e::activeView()->Db()->GetDBClassName(hit.classID()))
                                  : QStringLiteral("nothing");
    tunnelFlow().note(QStringLiteral("portal mouth %1 wing wall %2 at %3")
                          .arg(open ? QString::number(depth(mouth), 'f', 2) : QStringLiteral("nothing"), hitClass)
                          .arg(seen ? QString::number(depth(walled), 'f', 2) : QStringLiteral("-")));
    if (!open || !(depth(mouth) > 1.0))
        return tunnelFail(QStringLiteral("the portal's mouth is not open into the tube"));
    if (hitClass != QLatin1String("TunnelSegment") || !(std::abs(depth(walled)) < 1.0))
        return tunnelFail(QStringLiteral("no wing wall beside the portal's headwall"));
    return true;
}

// Viaduct Road, a design road of the sample's default street style, is
// given a tunnel style of its own, as one read in from a style library
// would be: a copy of "Street/Concrete" whose tunnel values are a round
// tube (radius 6 m, lining 0.5 m, its centre 1 m over the road).
constexpr double kRoundStart = 40.0, kRoundEnd = 90.0; // past its junction, before its bridge
const wchar_t* const kRoundStyle = L"Street/Round Tunnel";

bool tunnelAddRoundStyle()
{
    TunnelState& s = tunnelState();
    kvon::StyleManager* styles = kvon::ModelCoreServicesImpl::ActiveStyleManager();
    const auto* concrete = styles ? dynamic_cast<const kvon::StreetStyle*>(styles->styleCache().getStyle(
                                        L"Street/Concrete", kvon::StreetStyle::GetType(), false))
                                  : nullptr;
    if (!concrete)
        return tunnelFail(QStringLiteral("the model has no street style Street/Concrete"));
    kvon::StreetStyle round(*concrete);
    round.type = kvon::TransportationStyle::Tunnel;
    round.tunnel.isCircular = true;
    round.tunnel.radius = s.radius;
    round.tunnel.wallThickness = s.lining;
    round.tunnel.centerOffset = s.centre;
    if (!styles->addStyle(kRoundStyle, round))
        return tunnelFail(QStringLiteral("the round tunnel style was not saved"));
    const auto id = oriv::e2e::modelFileValue(tunnelFile(), "SELECT \"ID\" FROM \"Road\" WHERE \"Name\" = 'Viaduct Road'");
    if (!id)
        return tunnelFail(QStringLiteral("the sample has no Viaduct Road"));
    s.viaduct = ClassFeatureID(oriv::e2e::activeView()->Db()->GetClassID(L"Road"), int64_t(*id));
    tunnelDoc()->GetSelectionSet()->combineFeatures(kvon::SelectionSet::Replace, {s.viaduct});
    auto* window = qobject_cast<StudioMainWindow*>(oriv::e2e::mainWindow());
    if (!window)
        return tunnelFail(QStringLiteral("no main window"));
    window->ShowPropertiesDock(true);
    return true;
}

// The style typed into the selected road's Style row and Update pressed.
bool tunnelTypeRoundStyle()
{
    kvon::CityObjectPropertyWidget* panel = oriv::e2e::mainWindow()->findChild<kvon::CityObjectPropertyWidget*>();
    QtProperty* style = panel ? panel->valueManager()->propertyByColumnName(kvon::CityFeature::_ManualStyle()) : nullptr;
    if (!style || !panel->browser()->editProperty(style))
        return false;
    auto* chooser = qobject_cast<kvon::LineEditChooser*>(panel->browser()->editorOf(style));
    if (!chooser)
        return tunnelFail(QStringLiteral("the road's style has no text box with a chooser"));
    chooser->lineEdit()->selectAll();
    QTest::keyClicks(chooser->lineEdit(), QString::fromWCharArray(kRoundStyle));
    panel->browser()->treeView()->setCurrentIndex(QModelIndex());
    QTest::mouseClick(panel->updateButton(), Qt::LeftButton);
    tunnelFlow().note(QStringLiteral("style typed %1").arg(QString::fromWCharArray(kRoundStyle)));
    return true;
}

bool tunnelRestyled()
{
    const auto id = oriv::e2e::modelFileValue(
        tunnelFile(), "SELECT \"ID\" FROM \"Road\" WHERE \"Name\" = 'Viaduct Road' AND \"ManualStyle\" = 'Street/Round Tunnel'");
    return id.has_value();
}

// Viaduct Road selected with the edit tool, seen from 150 m over its
// stretch before its bridge.
bool tunnelSelectViaduct()
{
    TunnelState& s = tunnelState();
    tunnelDoc()->GetSelectionSet()->combineFeatures(kvon::SelectionSet::Replace, {s.viaduct});
    QString error;
    if (!oriv::e2e::startEditTool(error))
        return !error.isEmpty() && tunnelFail(error);
    const auto road = oriv::e2e::activeRoadModel();
    if (!oriv::e2e::designEditGizmo() || !road)
        return false;
    double left = 0.0, right = 0.0;
    if (!road->centrelinePoint(kRoundStart, s.roundPoints[0]) || !road->centrelinePoint(kRoundEnd, s.roundPoints[1])
        || !road->getRoadWidths(kRoundStart, kRoundEnd, left, right))
        return tunnelFail(QStringLiteral("Viaduct Road has no points at the stations"));
    // The road must fit in the circle at its deck: 2 sqrt(6^2 - 1^2) = 11.83 m.
    tunnelFlow().note(QStringLiteral("viaduct road %1 m wide").arg(2 * std::max(left, right), 0, 'f', 2));
    if (!(2 * std::max(left, right) < 2 * std::sqrt(s.radius * s.radius - s.centre * s.centre)))
        return tunnelFail(QStringLiteral("Viaduct Road is wider than the round tunnel"));
    const Vec3d middle = (s.roundPoints[0] + s.roundPoints[1]) * 0.5;
    oriv::e2e::activeGC()->camera()->setViewPoint(
        kvon::ViewPoint(middle + Vec3d(0.0, 0.0, 150.0), middle, Vec3d(0.0, 1.0, 0.0)));
    oriv::e2e::activeView()->postUpdate();
    return true;
}

bool tunnelClickRound(int which, Qt::MouseButton button)
{
    QPoint at;
    QString error;
    if (!oriv::e2e::roadPointPixel(tunnelState().roundPoints[which], at, error))
        return tunnelFail(error);
    oriv::e2e::clickViewLater(at, button);
    return true;
}

// The new tunnel's segment is the style's round tube: 2 (6 + 0.5) = 13 m outside.
bool tunnelRoundMade()
{
    const TunnelState& s = tunnelState();
    if (tunnelCount() != 2)
        return false;
    const kvon::Dom section = tunnelSegmentDefinition()["section"];
    const double radius = section["Radius"].asDouble(NAN), lining = section["WallTh"].asDouble(NAN),
                 centre = section["CenterOffset"].asDouble(NAN);
    tunnelFlow().note(QStringLiteral("round tube radius %1 lining %2 centre %3 outside %4")
                          .arg(radius).arg(lining).arg(centre).arg(2 * (radius + lining)));
    if (!(radius == s.radius && lining == s.lining && centre == s.centre))
        return tunnelFail(QStringLiteral("the new tunnel's segment is not the style's round tube"));
    return true;
}

bool tunnelLookAtRoundPortal()
{
    const TunnelState& s = tunnelState();
    tunnelDoc()->GetSelectionSet()->combineFeatures(kvon::SelectionSet::Replace, {});
    const Vec3d along = tunnelAlong(s.roundPoints[0], s.roundPoints[1]);
    const Vec3d eye = s.roundPoints[0] - along * 20.0 + Vec3d(0.0, 0.0, s.centre + 1.0);
    oriv::e2e::activeGC()->camera()->setViewPoint(
        kvon::ViewPoint(eye, s.roundPoints[0] + Vec3d(0.0, 0.0, s.centre), Vec3d(0.0, 0.0, 1.0)));
    oriv::e2e::activeView()->postUpdate();
    return true;
}

// Seen from its approach the round portal is round: the view's pick at its
// mouth's centre goes on into the tube, and one outside its circle where a
// box as wide as the road and as high as the style's 5 m would still be
// open (45° up from the centre, 1.1 radii out: 4.67 m across, 5.67 m up)
// meets the tunnel's headwall on the portal.
bool tunnelRoundPortalSeen()
{
    const TunnelState& s = tunnelState();
    const Vec3d along = tunnelAlong(s.roundPoints[0], s.roundPoints[1]);
    const Vec3d left(-along.y, along.x, 0.0);
    const Vec3d centre = s.roundPoints[0] + Vec3d(0.0, 0.0, s.centre);
    const double out = 1.1 * s.radius / std::sqrt(2.0);
    const auto depth = [&](const Vec3d& p) {
        const Vec3d d = p - s.roundPoints[0];
        return d.x * along.x + d.y * along.y;
    };
    Vec3d mouth, corner;
    kvon::ObjectInfo hit;
    const bool open = oriv::e2e::pick(oriv::e2e::screenPoint(centre), mouth);
    const QPoint at = oriv::e2e::screenPoint(centre + left * out + Vec3d(0.0, 0.0, out));
    const bool walled = oriv::e2e::activeGC()->hitTest(kvon::Vec<2, int>(at.x(), at.y()), 1, &corner, &hit);
    const QString hitClass = walled ? QString::fromStdWString(oriv::e2e::activeView()->Db()->GetDBClassName(hit.classID()))
                                    : QStringLiteral("nothing");
    tunnelFlow().note(QStringLiteral("round portal mouth %1 corner %2 at %3")
                          .arg(open ? QString::number(depth(mouth), 'f', 2) : QStringLiteral("nothing"), hitClass)
                          .arg(walled ? QString::number(depth(corner), 'f', 2) : QStringLiteral("-")));
    oriv::e2e::screenFrame(*oriv::e2e::activeView()).save(QDir(tunnelFlow().out).filePath(QStringLiteral("round.png")));
    if (!open || !(depth(mouth) > 1.0))
        return tunnelFail(QStringLiteral("the round portal's mouth is not open into the tube"));
    if (hitClass != QLatin1String("TunnelSegment") || !(std::abs(depth(corner)) < s.lining + 0.25))
        return tunnelFail(QStringLiteral("the portal is not round: outside its circle it is open"));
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
// it and the view draws it: while the tunnel stands, as surveyed (the
// tube runs under it); without, where the road's earthwork leaves it.
bool tunnelGroundOver(bool tunnel)
{
    const kvon::TerrainAPI terrain(oriv::e2e::activeView()->Db());
    const Vec3d road = tunnelState().middle;
    Vec3d graded = road, surveyed = road;
    if (!terrain.fitElevation(surveyed, kvon::TerrainType_Surveyed))
        return tunnelFail(QStringLiteral("no surveyed ground over the tunnel's road"));
    const bool ground = terrain.fitElevation(graded, kvon::TerrainType_Graded);
    Vec3d picked;
    const bool hit = ground && oriv::e2e::pick(oriv::e2e::screenPoint(graded), picked);
    tunnelFlow().note(QStringLiteral("ground over the tunnel %1 (surveyed %2, road %3, picked %4)")
                          .arg(ground ? QString::number(graded.z, 'f', 2) : QStringLiteral("cut away"))
                          .arg(surveyed.z, 0, 'f', 2)
                          .arg(road.z, 0, 'f', 2)
                          .arg(hit ? QString::number(picked.z, 'f', 2) : QStringLiteral("nothing")));
    if (!ground)
        return tunnelFail(QStringLiteral("the ground over the tunnel is cut away"));
    if (!tunnel)
        return true;
    if (!(surveyed.z > road.z))
        return tunnelFail(QStringLiteral("the ground does not stand over the road there"));
    if (!(std::abs(graded.z - surveyed.z) < 0.01))
        return tunnelFail(QStringLiteral("the ground over the tunnel is not as surveyed"));
    // Seen from above, the view shows that ground there (or the tube's roof
    // where the ground covers less than the tube's height), never the road
    // under it.
    if (!hit || !(picked.z > graded.z - 0.25))
        return tunnelFail(QStringLiteral("the view does not show the ground over the tunnel"));
    return true;
}

// A click where the view draws the tunnel's segment, nothing selected
// before: the tunnel is selected.
bool tunnelClickDrawn()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    const auto segment = oriv::e2e::modelFileValue(tunnelFile(), "SELECT max(\"ID\") FROM \"TunnelSegment\"");
    const auto tunnel = oriv::e2e::modelFileValue(tunnelFile(), "SELECT max(\"ID\") FROM \"Tunnel\"");
    if (!segment || !tunnel)
        return tunnelFail(QStringLiteral("no tunnel segment in the model"));
    const ClassFeatureID drawn(view->Db()->GetClassID(L"TunnelSegment"), int64_t(*segment));
    const auto at = oriv::e2e::featureDrawnPixel(QRect(0, 0, view->width(), view->height()), drawn);
    if (!at)
        return tunnelFail(QStringLiteral("the tunnel is not drawn in the view"));
    tunnelState().clicked = *at;
    tunnelState().tunnel = ClassFeatureID(view->Db()->GetClassID(L"Tunnel"), int64_t(*tunnel));
    oriv::e2e::clickViewLater(*at, Qt::LeftButton);
    tunnelState().sinceClick.start();
    return true;
}

bool tunnelPicked()
{
    TunnelState& s = tunnelState();
    const auto set = tunnelDoc()->GetSelectionSet();
    if (set->queryIsEmpty()) {
        // A click on a view that is not active only activates it: once more.
        if (s.sinceClick.elapsed() > 1500 && s.clicks++ < 5) {
            oriv::e2e::activeView()->window()->activateWindow();
            oriv::e2e::clickViewLater(s.clicked, Qt::LeftButton);
            s.sinceClick.restart();
        }
        return false;
    }
    const ClassFeatureID only = set->getOnlySelectedItem();
    tunnelFlow().note(QStringLiteral("clicked tunnel at %1,%2 selected %3 %4")
                          .arg(s.clicked.x()).arg(s.clicked.y())
                          .arg(only.isValid() ? QString::fromStdWString(oriv::e2e::activeView()->Db()->GetDBClassName(only.classID))
                                              : QStringLiteral("several"))
                          .arg(only.featureID));
    oriv::e2e::screenFrame(*oriv::e2e::activeView()).save(QDir(tunnelFlow().out).filePath(QStringLiteral("tunnel.png")));
    if (!(only == s.tunnel))
        return tunnelFail(QStringLiteral("the click on the tunnel did not select the tunnel"));
    return true;
}

// The panel names the tunnel by its feature id until it is given a name.
bool tunnelPanelNamed()
{
    const QString name = oriv::e2e::stackShown(QStringLiteral("Name"));
    if (name.isEmpty())
        return false;
    tunnelFlow().note(QStringLiteral("tunnel panel '%1'").arg(name));
    const auto id = oriv::e2e::modelFileValue(tunnelFile(), "SELECT max(\"ID\") FROM \"Tunnel\"");
    return name == QStringLiteral("Tunnel %1").arg(qint64(id.value_or(-1)))
           || tunnelFail(QStringLiteral("the tunnel's panel names it '%1'").arg(name));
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
    steps.push_back({QStringLiteral("the portals' wing walls"), &tunnelWingWallsMade});
    steps.push_back({QStringLiteral("the creator tool ended"), [] { return !oriv::e2e::structureCreatorRunning(); }});
    steps.push_back({QStringLiteral("the new tunnel drawn"), [&s] { return s.settledLaidOut(); }});
    steps.push_back({QStringLiteral("the ground kept over the tunnel"), [] { return tunnelGroundOver(true); }});
    // Selected as made: the property stack shows the tunnel's panel.
    steps.push_back({QStringLiteral("the tunnel's panel"), &tunnelPanelNamed});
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
    steps.push_back({QStringLiteral("the road's earthwork back"), [] { return tunnelGroundOver(false); }});
    steps.push_back(oriv::e2e::triggerStep("action_Redo"));
    steps.push_back({QStringLiteral("the new tunnel again"), [] { return tunnelCount() == 1; }});
    steps.push_back(oriv::e2e::triggerStep("action_Redo"));
    steps.push_back({QStringLiteral("the typed end again"), [] {
                         return oriv::e2e::undoText() == QLatin1String("Undo: Edit tunnel") && tunnelRowsAsTyped("redone");
                     }});
    steps.push_back({QStringLiteral("action_Project_Close"), [] { return oriv::e2e::closeModelFromLoop(); }});
    steps.push_back({QStringLiteral("no model shown"), [] { return oriv::e2e::noModelShown(); }});
    steps.push_back({QStringLiteral("action_Project_Open"), [] { return oriv::e2e::triggerFromLoop("action_Project_Open"); }});
    steps.push_back({QStringLiteral("the tunnel as typed after reopening"), [] {
                         return oriv::e2e::activeView() && tunnelFile() == tunnelState().file
                                && tunnelRowsAsTyped("reopened");
                     }});
    steps.push_back({QStringLiteral("the model drawn again"), [&s] { return s.settledReopened(); }});
    steps.push_back({QStringLiteral("look down on the tunnel"), [] {
                         tunnelDoc()->GetSelectionSet()->combineFeatures(kvon::SelectionSet::Replace, {});
                         return tunnelAim();
                     }});
    steps.push_back({QStringLiteral("the tunnel in sight"), [&s] {
                         return !oriv::e2e::activeView()->cameraMoveRunning() && s.settledLookedAgain();
                     }});
    steps.push_back({QStringLiteral("the ground kept over the tunnel again"), [] { return tunnelGroundOver(true); }});
    steps.push_back({QStringLiteral("click the tunnel where it is drawn"), &tunnelClickDrawn});
    steps.push_back({QStringLiteral("the tunnel selected"), &tunnelPicked});
    steps.push_back({QStringLiteral("the clicked tunnel's panel"), &tunnelPanelNamed});
    // For the eye: the start portal seen from its approach, in portal.png.
    steps.push_back({QStringLiteral("look at the start portal"), [] {
                         const TunnelState& st = tunnelState();
                         const Vec3d along = tunnelAlong(st.points[0], st.points[1]);
                         const Vec3d eye = st.points[0] - along * 30.0 + Vec3d(0.0, 0.0, 3.0);
                         oriv::e2e::activeGC()->camera()->setViewPoint(kvon::ViewPoint(eye, st.points[0], Vec3d(0.0, 0.0, 1.0)));
                         oriv::e2e::activeView()->postUpdate();
                         return true;
                     }});
    steps.push_back({QStringLiteral("the portal in sight"), [&s] {
                         if (oriv::e2e::activeView()->cameraMoveRunning() || !s.settledPortal())
                             return false;
                         oriv::e2e::screenFrame(*oriv::e2e::activeView())
                             .save(QDir(tunnelFlow().out).filePath(QStringLiteral("portal.png")));
                         return tunnelPortalSeen();
                     }});
    // A round tunnel from a tunnel style of its own on Viaduct Road.
    steps.push_back({QStringLiteral("a round tunnel style, Viaduct Road in the Properties dock"), &tunnelAddRoundStyle});
    steps.push_back({QStringLiteral("type the road's style"), &tunnelTypeRoundStyle});
    steps.push_back({QStringLiteral("the road restyled"), &tunnelRestyled});
    steps.push_back({QStringLiteral("the restyled road drawn"), [&s] { return s.settledRestyled(); }});
    steps.push_back({QStringLiteral("select Viaduct Road with the edit tool"), &tunnelSelectViaduct});
    steps.push_back({QStringLiteral("its stretch in sight"), [&s] {
                         return !oriv::e2e::activeView()->cameraMoveRunning() && s.settledRound();
                     }});
    steps.push_back({QStringLiteral("right-click Viaduct Road"), [] { return tunnelClickRound(0, Qt::RightButton); }});
    steps.push_back({QStringLiteral("choose Add Structure again"), [] { return oriv::e2e::chooseMenuItemNoted(tunnelFlow(), QStringLiteral("Add Structure")); }});
    steps.push_back({QStringLiteral("the structures menu again"), [] { return oriv::e2e::popupMenuOpen("Structure_ContextMenu"); }});
    steps.push_back({QStringLiteral("choose Tunnel again"), [] { return oriv::e2e::chooseMenuItemNoted(tunnelFlow(), QStringLiteral("Tunnel")); }});
    steps.push_back({QStringLiteral("the creator tool again"), &oriv::e2e::structureCreatorRunning});
    steps.push_back({QStringLiteral("click the round tunnel's start"), [] { return tunnelClickRound(0, Qt::LeftButton); }});
    steps.push_back({QStringLiteral("click the round tunnel's end"), [] { return tunnelClickRound(1, Qt::LeftButton); }});
    steps.push_back({QStringLiteral("the round tunnel"), &tunnelRoundMade});
    steps.push_back({QStringLiteral("the creator tool ended again"), [] { return !oriv::e2e::structureCreatorRunning(); }});
    steps.push_back({QStringLiteral("look at the round portal"), &tunnelLookAtRoundPortal});
    steps.push_back({QStringLiteral("the round portal seen"), [&s] {
                         if (oriv::e2e::activeView()->cameraMoveRunning() || !s.settledRoundPortal())
                             return false;
                         return tunnelRoundPortalSeen();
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
    flow.giveUpMs = 330000;
    flow.ready = [] { return oriv::e2e::windowShown(); };
    flow.steps = tunnelSteps();
    flow.timeoutDetail = [] { return QStringLiteral("undo '%1'").arg(oriv::e2e::undoText()); };
    StudioMainWindow::SetOpenFileQuestion(
        [](QWidget*, const QString&, const QString&, const QString&) { return tunnelState().file; });
    flow.start(50);
    return 0;
}
