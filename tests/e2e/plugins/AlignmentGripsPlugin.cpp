// A plug-in for the alignment-grips end-to-end test, built only with the
// tests. In the real program it opens the shipped "Sample Village" from its
// tile (ground about 300 m above sea level), zooms in with the wheel under
// the camera the model opens with and, as a user does:
// - draws a design road of four PIs with the palette's Design Roads tool
//   (four clicks on bare ground, Return): the PI grips stand where the
//   stored PIs are, in the perspective view;
// - deselects it (Escape, a click on bare ground) and selects it again with
//   a click on the road, clear of the junctions it made with the roads it
//   crosses: the grips are back, on the road, and so is the
//   box with its move triad;
// - switches the stack's "Selected Mode" to Road Style (no grips) and back
//   to Geometry: the grips are back, on the road;
// - looks at the road level from the side: only its profile grips stand;
//   from above again its alignment grips are back, on the road;
// - zooms in with the wheel over the second PI: every "Station:" box moves
//   with the camera; there and before the zoom no box covers a grip;
// - drags the second PI's grip 30 m (towards its neighbours' chord, where
//   the curves still fit), pressing where no box covers it: the stored PI
//   moved 30 m within 0.1 m, to the ground under the release, one undo step
//   "Undo: Edit horizontal geometry", the road's pixels change;
// - clicks that curve's grip: its "Radius:" box opens with the radius
//   selected; types 400 where the keyboard is and Return, as a user does:
//   the stored radius is 400, the road's line round the PI changed, the
//   road's "Station:" boxes give the new curve's ends without a second
//   click on the road, one more undo step;
// - zooms out with the wheel a notch at a time, past where it started: no
//   box covers a grip at any of these cameras, and each curve's radius grip
//   is drawn clear of its PI grip, however short the curve looks;
// - undoes twice: the radius, then the PI, come back one step each, and
//   "Undo: New feature" is next; after each undo the "Station:" boxes give
//   that step's curve ends;
// - opens the Road Profile and looks at the road from the side again: the
//   PVI grip under the pointer is the profile's hovered PVI; "Show PVI in
//   Profile" from that grip's right-click menu frames the profile's plot on
//   that PVI (its stations and height in the window, its triangle drawn);
// - the standards of the road's design speed: the bar at the foot of the
//   window says where a curve took less than the radius asked; once the
//   road is selected its stack's "Design Checks" warns of the tie-ins that
//   ramp the crossed roads beyond the maximum grade; after the undos a
//   radius of 40 typed into a curve's box is taken and warned of there as
//   below the minimum radius, and one Undo takes the warning with it.
// It writes status.txt in ORIV_E2E_GRIPS_OUT and drawn.png, reselected.png,
// side.png, dragged.png, radius.png and framed.png.

#include "E2eDesignGeometry.h"
#include "E2eDrawTool.h"
#include "E2eEditing.h"
#include "E2eModelFile.h"
#include "E2eProfile.h"
#include "E2eRoadMenu.h"
#include "E2eSampleTile.h"
#include "E2eStack.h"

#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/SelectionSet.h>
#include <Framework/Tools/DrawTools/DesignGeometry/ConstraintGeometryGripGizmo.h>
#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryGrips.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_ModelCore/IProfileGeomManip.h>
#include <Oriv_UiComponents/MiniToolBar.h>
#include <Oriv_UiComponents/MiniToolBarEdit.h>
#include <Oriv_Visualization/ICamera.h>
#include <Oriv_Visualization/ViewPoint.h>
#include <Studio/RoadProfile/RoadProfilePviSymbols.h>
#include <Studio/RoadProfile/RoadProfileWidget.h>
#include <Studio/StudioMainWindow.h>
#include <UIPlatform/API/Qt/LabeledIconButtonQWidget.h>
#include <UIPlatform/API/Qt/QElideLabel.h>

#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QImage>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace {

using kvon::Vec3d;
using oriv::e2e::Step;
using GripType = kvon::DesignGeom::eGripType;

oriv::e2e::Flow& gripsFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

struct GripsState {
    oriv::e2e::SceneSettled settled;
    int notches = 0;
    std::vector<QPoint> pis;     // the clicked pixels
    std::vector<Vec3d> ground;   // the ground they show
    QPoint bare;                 // a pixel of bare ground away from the road
    qint64 definitionsBefore = -1;
    int64_t definition = -1;
    std::vector<Vec3d> stored;   // the PIs as drawn, model coordinates
    Vec3d target, dropped;       // the drag's aim and the ground under its release
    double radiusBefore = 0.0;
    QImage beforeDrag;
    int framesAfterDrag = -1;
    int redrawPolls = 0;
    int closeNotches = 0;
    int outNotches = 0;   // wheel notches away from the camera after the edits
    int uncoveredChecks = 0; // cameras on the way out with grips in view
    int undoCommits = 0;         // undo steps stored since the model opened
    int commitsBeforeDrag = -1;
    std::vector<std::pair<QPointer<kvon::MiniToolBar>, QPoint>> stationBars; // shown before the zoom
    std::shared_ptr<kvon::ConstraintGripGizmo> curve; // the curve grip clicked
    std::vector<Vec3d> roadBefore;                     // the road's line before the radius
    std::vector<double> stationsBefore;                // the station boxes' values before it
    std::vector<double> stationsDrawn;                 // and before the PI drag
    kvon::ViewPoint fromAbove;                         // the camera before the side view
    double hoveredStation = 0.0;                       // the station of the PVI hovered from the side
    QPoint hoveredPixel;                               // where its grip is drawn
    QPointF hoveredPlotted;                            // where the profile plots that PVI
    int hoveredIndex = -1;                             // its symbol in the profile
    int framePolls = 0;
    int hoverTries = 0;
    int stationPolls = 0;
    double closestCurveGrip = 1e9; // pixels between a radius grip and its PI grip
};

// How far apart a curve's radius grip and its PI grip must be drawn to be
// told apart by a click (a grip is drawn some 20 px across).
const double kGripsCurveApart = 20.0;

GripsState& gripsState()
{
    static GripsState state;
    return state;
}

bool gripsFail(const QString& message)
{
    gripsFlow().finish(false, message);
    return false;
}

QString gripsModelFile()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    return view && view->Db() ? QString::fromStdWString(view->Db()->FileName()) : QString();
}

std::optional<double> gripsFileValue(const QByteArray& sql, std::optional<int64_t> id = std::nullopt)
{
    return oriv::e2e::modelFileValue(gripsModelFile(), sql, id);
}

// The definition's vertex `i` as stored in the file, in model coordinates.
std::optional<Vec3d> gripsStoredPI(int i)
{
    const QByteArray at = "$.Vertices[" + QByteArray::number(i) + "].";
    const auto value = [&](const QByteArray& path) {
        return gripsFileValue("SELECT json_extract(\"DesignGeometry\", '" + path
                                  + "') FROM \"ConstrainedDefinition\" WHERE \"ID\" = ?",
                              gripsState().definition);
    };
    const auto rx = value("$.ReferencePoint[0]"), ry = value("$.ReferencePoint[1]");
    const auto x = value(at + "X"), y = value(at + "Y");
    if (!rx || !ry || !x || !y)
        return std::nullopt;
    return Vec3d(*rx + *x, *ry + *y, 0.0);
}

std::optional<double> gripsStoredRadius(int i)
{
    return gripsFileValue("SELECT json_extract(\"DesignGeometry\", '$.Vertices[" + QByteArray::number(i)
                              + "].Radius') FROM \"ConstrainedDefinition\" WHERE \"ID\" = ?",
                          gripsState().definition);
}

void gripsShot(const char* file)
{
    oriv::e2e::screenFrame(*oriv::e2e::activeView()).save(QDir(gripsFlow().out).filePath(QLatin1String(file)));
}

// The pixel a grip is drawn at.
bool gripsPixel(const kvon::ConstraintGripGizmo& grip, QPoint& at)
{
    kvon::EditTool* tool = oriv::e2e::currentEditTool();
    Vec3d local;
    if (!tool || !grip.getControlPoint(local))
        return false;
    const Vec3d screen = tool->localEdit2Screen_D(local);
    at = QPoint(int(std::lround(screen.x)), int(std::lround(screen.y)));
    return screen.z >= 0 && oriv::e2e::activeView()->rect().contains(at);
}

// The PI grip of vertex `vertex`; null without one.
std::shared_ptr<kvon::ConstraintGripGizmo> gripsPIGrip(unsigned vertex)
{
    kvon::DesignGeometryEditGizmo* gizmo = oriv::e2e::designEditGizmo();
    const auto& grips = gizmo ? gizmo->horizontalGrips() : nullptr;
    for (unsigned i = 0; grips && i < grips->getGripCount(); ++i) {
        const auto grip = grips->getGrip(i);
        const auto* point = dynamic_cast<const kvon::ConstraintGeometryGripGizmo*>(grip.get());
        if (point && grip->getGripType() == GripType::PointOfIntersection && point->PointId().key == vertex)
            return grip;
    }
    return nullptr;
}

// Every inner PI has its grip where the stored PI is: the ground seen at the
// grip's pixel lies within 3 m of it in plan (a grip drawn at another
// height shows ground far from it in this perspective view), and a press
// there finds that grip.
bool gripsOnTheRoad(const char* when)
{
    for (unsigned vertex = 1; vertex + 1 < gripsState().stored.size(); ++vertex) {
        const auto grip = gripsPIGrip(vertex);
        const std::optional<Vec3d> stored = gripsStoredPI(int(vertex));
        QPoint at;
        Vec3d seen;
        if (!grip || !stored || !gripsPixel(*grip, at) || !oriv::e2e::pick(at, seen))
            return false;
        const double off = std::hypot(seen.x - stored->x, seen.y - stored->y);
        gripsFlow().note(QStringLiteral("grip %1 PI %2 at pixel %3 %4, ground there %5 m from the PI")
                             .arg(QLatin1String(when))
                             .arg(vertex)
                             .arg(at.x())
                             .arg(at.y())
                             .arg(off, 0, 'f', 2));
        if (off > 3.0)
            return gripsFail(QStringLiteral("the %1 PI grip %2 is drawn %3 m away from its PI")
                                 .arg(QLatin1String(when))
                                 .arg(vertex)
                                 .arg(off, 0, 'f', 1));
        // Drawn there: a press at that pixel finds it.
        const auto& set = oriv::e2e::designEditGizmo()->horizontalGrips();
        kvon::ObjectInfo hit;
        if (!set->hitTest(kvon::Vec2f(float(at.x()), float(at.y())), -1, hit) || set->getGrip(hit) != grip)
            return gripsFail(QStringLiteral("the %1 PI grip %2 is not drawn at its pixel").arg(QLatin1String(when)).arg(vertex));
    }
    return true;
}

void gripsClick(const QPoint& at)
{
    oriv::e2e::sendMouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    oriv::e2e::sendMouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    oriv::e2e::sendMouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

// One wheel notch towards the camera at the pixel (away from it with `out`).
void gripsWheel(const QPoint& at, bool out = false)
{
    kvon::KvonView* view = oriv::e2e::activeView();
    QWheelEvent wheel(QPointF(at), view->mapToGlobal(at), QPoint(), QPoint(0, out ? -120 : 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);
}

bool gripsZoomIn()
{
    GripsState& s = gripsState();
    kvon::KvonView* view = oriv::e2e::activeView();
    if (!view || !s.settled())
        return false;
    if (s.notches >= 5)
        return true;
    ++s.notches;
    gripsWheel(QPoint(view->width() / 2, view->height() / 2));
    s.settled = oriv::e2e::SceneSettled();
    return false;
}

// 30 m from the second PI towards the chord of its neighbours: the road
// straightens there, so its curves keep fitting between the PIs.
Vec3d gripsDragAim(const std::vector<Vec3d>& pis)
{
    const Vec3d towards = (pis[0] + pis[2]) * 0.5 - pis[1];
    const double length = std::hypot(towards.x, towards.y);
    return Vec3d(pis[1].x + 30.0 * towards.x / length, pis[1].y + 30.0 * towards.y / length, 0.0);
}

// Four PIs and a pixel for the deselecting click, all on bare ground; the
// drag's aim, 30 m from the second PI, too.
bool gripsChoosePoints()
{
    GripsState& s = gripsState();
    if (!s.settled())
        return false;
    std::vector<QPoint> bare;
    std::vector<Vec3d> bareGround;
    if (!oriv::e2e::chooseClearPixels({{0.50, 0.72}, {0.60, 0.55}, {0.72, 0.55}, {0.80, 0.38}}, 15.0, s.pis, s.ground)
        || !oriv::e2e::chooseClearPixels({{0.25, 0.80}}, 10.0, bare, bareGround))
        return gripsFail(QStringLiteral("no bare ground for the road's PIs"));
    s.bare = bare.front();
    s.target = gripsDragAim(s.ground);
    if (!oriv::e2e::activeGC()->findElevationECEF(s.target) || oriv::e2e::featureClearance(s.target) < 10.0)
        return gripsFail(QStringLiteral("no bare ground 30 m from the second PI"));
    for (size_t i = 0; i < s.pis.size(); ++i)
        gripsFlow().note(QStringLiteral("click %1 %2 ground %3 %4 %5")
                             .arg(s.pis[i].x())
                             .arg(s.pis[i].y())
                             .arg(s.ground[i].x, 0, 'f', 2)
                             .arg(s.ground[i].y, 0, 'f', 2)
                             .arg(s.ground[i].z, 0, 'f', 2));
    s.definitionsBefore = qint64(gripsFileValue("SELECT count(*) FROM \"ConstrainedDefinition\"").value_or(0));
    // The model raises it once for each undo step it stores.
    kvon::KvonModel* model = oriv::e2e::activeView()->Document()->Model();
    QObject::connect(model, &kvon::KvonModel::UndoCommitted, model, [] { ++gripsState().undoCommits; });
    return true;
}

bool gripsRoadStored()
{
    GripsState& s = gripsState();
    const qint64 count = qint64(gripsFileValue("SELECT count(*) FROM \"ConstrainedDefinition\"").value_or(-1));
    if (count != s.definitionsBefore + 1 || oriv::e2e::undoText() != QLatin1String("Undo: New feature"))
        return false;
    s.definition = int64_t(gripsFileValue("SELECT max(\"ID\") FROM \"ConstrainedDefinition\"").value_or(-1));
    s.stored.clear();
    for (int i = 0; i < 4; ++i)
        if (const std::optional<Vec3d> pi = gripsStoredPI(i))
            s.stored.push_back(*pi);
    if (s.stored.size() != 4)
        return gripsFail(QStringLiteral("the stored road has %1 PIs, not 4").arg(s.stored.size()));
    s.radiusBefore = gripsStoredRadius(1).value_or(0.0);
    gripsFlow().note(QStringLiteral("road stored: definition %1, radius at the second PI %2")
                         .arg(s.definition)
                         .arg(s.radiusBefore));
    return true;
}

bool gripsNothingSelected()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    return view->Document()->GetSelectionSet()->queryIsEmpty() && !oriv::e2e::designEditGizmo();
}

// How far the point is, in plan, from the nearest junction's extent (0
// inside one).
double gripsJunctionClearance(const Vec3d& point)
{
    const kvon::Database* db = oriv::e2e::activeView()->Db();
    kvon::DatabaseTable junctions(db, db->GetClassID(L"Intersection"));
    double nearest = 1e300;
    for (int64_t id : junctions.isValid() ? junctions.queryIDs() : std::vector<int64_t>()) {
        if (!junctions.queryID(id))
            continue;
        const kvon::BBox2d e = junctions.getExtent();
        const double dx = std::max({e.min.x - point.x, 0.0, point.x - e.max.x});
        const double dy = std::max({e.min.y - point.y, 0.0, point.y - e.max.y});
        nearest = std::min(nearest, std::hypot(dx, dy));
    }
    return nearest;
}

// A click on the road where its last tangent runs (the stored outline, at
// the ground the view shows there), as near its middle as the junctions
// with the roads it crosses leave the road itself to click.
bool gripsClickTheRoad()
{
    GripsState& s = gripsState();
    std::optional<Vec3d> middle;
    for (int step = 0; step <= 90 && !middle; ++step) {
        const double t = 0.5 + (step % 2 ? 1.0 : -1.0) * 0.01 * ((step + 1) / 2);
        const Vec3d point = s.stored[2] + (s.stored[3] - s.stored[2]) * t;
        if (t >= 0.35 && t <= 0.95 && gripsJunctionClearance(point) >= 5.0)
            middle = point;
    }
    if (!middle)
        return gripsFail(QStringLiteral("junctions cover all of the road's last tangent"));
    gripsFlow().note(QStringLiteral("road clicked at %1 %2, %3 m from a junction")
                         .arg(middle->x, 0, 'f', 2)
                         .arg(middle->y, 0, 'f', 2)
                         .arg(std::min(gripsJunctionClearance(*middle), 1e6), 0, 'f', 1));
    Vec3d on(middle->x, middle->y, 0.0);
    if (!oriv::e2e::activeGC()->findElevationECEF(on))
        return gripsFail(QStringLiteral("no ground under the road's last tangent"));
    const Vec3d screen = oriv::e2e::activeGC()->world2Screen(on);
    oriv::e2e::focusView();
    gripsClick(QPoint(int(std::lround(screen.x)), int(std::lround(screen.y))));
    return true;
}

// Clicks the label of the property stack's "Selected Mode" entry `mode`;
// false while it is not shown.
bool gripsClickMode(const char* mode)
{
    using Button = kvon::uiplatform::qt::LabeledIconButtonQWidget;
    for (Button* button : oriv::e2e::mainWindow()->findChildren<Button*>())
        if (button->isVisible() && button->getText() == mode && button->label()) {
            QTest::mouseClick(button->label(), Qt::LeftButton);
            return true;
        }
    return false;
}

// The shown mini toolbars that hold a "Station:" caption.
std::vector<kvon::MiniToolBar*> gripsStationBars()
{
    std::vector<kvon::MiniToolBar*> bars;
    for (kvon::MiniToolBar* bar : oriv::e2e::mainWindow()->findChildren<kvon::MiniToolBar*>()) {
        if (!bar->isVisible())
            continue;
        for (const QLabel* label : bar->findChildren<QLabel*>())
            if (label->text() == QLatin1String("Station:")) {
                bars.push_back(bar);
                break;
            }
    }
    return bars;
}

// The ground one pixel spans at `at`, in metres; a large figure without ground.
double gripsPixelFootprint(const QPoint& at)
{
    Vec3d a, b;
    if (!oriv::e2e::pick(at, a) || !oriv::e2e::pick(at + QPoint(1, 0), b))
        return 1e300;
    return std::hypot(b.x - a.x, b.y - a.y);
}

// Wheel notches over the middle of the drag (the second PI to its aim)
// until a pixel there spans less than 9 cm of ground, so that a drop lands
// within 0.1 m of its aim; both ends stay in the view.
bool gripsZoomOnPI()
{
    GripsState& s = gripsState();
    const auto grip = gripsPIGrip(1);
    const std::optional<Vec3d> pi = gripsStoredPI(1);
    QPoint at;
    if (!s.settled() || !grip || !pi || !gripsPixel(*grip, at))
        return false;
    if (s.closeNotches == 0)
        for (kvon::MiniToolBar* bar : gripsStationBars())
            s.stationBars.emplace_back(bar, bar->pos());
    Vec3d aim = gripsDragAim({s.stored[0], *pi, s.stored[2]});
    Vec3d middle = (aim + *pi) * 0.5;
    kvon::BrivoGraphicsContext* gc = oriv::e2e::activeGC();
    if (!gc->findElevationECEF(aim) || !gc->findElevationECEF(middle))
        return gripsFail(QStringLiteral("no ground where the PI is to be dragged"));
    const Vec3d end = gc->world2Screen(aim), centre = gc->world2Screen(middle);
    const QPoint endPixel(int(std::lround(end.x)), int(std::lround(end.y)));
    const QPoint centrePixel(int(std::lround(centre.x)), int(std::lround(centre.y)));
    const QRect inside = oriv::e2e::activeView()->rect().adjusted(20, 20, -20, -20);
    if (!inside.contains(at) || !inside.contains(endPixel))
        return gripsFail(QStringLiteral("the zoom took the PI or its aim out of the view"));
    if (gripsPixelFootprint(endPixel) < 0.09) {
        gripsFlow().note(QStringLiteral("zoomed on the PI: %1 notches, a pixel at the aim spans %2 m")
                             .arg(s.closeNotches)
                             .arg(gripsPixelFootprint(endPixel), 0, 'f', 3));
        return true;
    }
    if (++s.closeNotches > 20)
        return gripsFail(QStringLiteral("20 wheel notches did not bring the view close to the PI"));
    gripsWheel(centrePixel);
    s.settled = oriv::e2e::SceneSettled();
    return false;
}

// The edited road's grip set of geometry kind `kind` (1 alignment, 2
// profile); null without one.
std::shared_ptr<kvon::DesignGeometryGrips> gripsSetOfKind(int kind)
{
    kvon::DesignGeometryEditGizmo* gizmo = oriv::e2e::designEditGizmo();
    if (gizmo)
        for (const auto& set : gizmo->gripSets())
            if (set && set->geometryKind() == kind)
                return set;
    return nullptr;
}

// Looks at the road's second PI level from 100 m south, 2 m up: a side view.
bool gripsSideView()
{
    GripsState& s = gripsState();
    Vec3d pi = s.stored.size() > 2 ? s.stored[1] : Vec3d();
    if (s.stored.size() <= 2 || !oriv::e2e::activeGC()->findElevationECEF(pi))
        return gripsFail(QStringLiteral("no ground under the road's second PI"));
    s.fromAbove = oriv::e2e::activeGC()->camera()->viewPoint();
    oriv::e2e::activeGC()->camera()->setViewPoint(
        kvon::ViewPoint(pi + Vec3d(0.0, -100.0, 2.0), pi, Vec3d(0.0, 0.0, 1.0)));
    oriv::e2e::activeView()->postUpdate();
    s.settled = oriv::e2e::SceneSettled();
    return true;
}

// From the side the road's profile grips stand and its alignment grips
// are hidden; from above again the alignment grips are back.
bool gripsSetsForTheView(bool side)
{
    GripsState& s = gripsState();
    const auto alignment = gripsSetOfKind(1), profile = gripsSetOfKind(2);
    if (!s.settled() || !alignment || !profile)
        return false;
    if (alignment->isHidden() != side || profile->isHidden() == side)
        return false;
    gripsFlow().note(QStringLiteral("%1: alignment grips %2, profile grips %3")
                         .arg(side ? QStringLiteral("side view") : QStringLiteral("view from above"))
                         .arg(alignment->isHidden() ? QStringLiteral("hidden") : QStringLiteral("shown"))
                         .arg(profile->isHidden() ? QStringLiteral("hidden") : QStringLiteral("shown")));
    if (side)
        gripsShot("side.png");
    return true;
}

// The pointer over a PVI grip of the road seen from the side.
bool gripsHoverPvi()
{
    GripsState& s = gripsState();
    const auto profile = gripsSetOfKind(2);
    if (!s.settled() || !profile || profile->isHidden())
        return false;
    for (unsigned i = 0; i < profile->getGripCount(); ++i) {
        const auto grip = profile->getGrip(i);
        const auto* pvi = dynamic_cast<const kvon::ConstraintGeometryGripGizmo*>(grip.get());
        const auto manip = grip ? grip->getProfileManip() : nullptr;
        QPoint at;
        double elevation = 0.0;
        kvon::ObjectInfo hit;
        if (!pvi || !manip || grip->getGripType() != GripType::VerticalPointOfIntersection || !gripsPixel(*grip, at)
            || !profile->hitTest(kvon::Vec2f(float(at.x()), float(at.y())), -1, hit) || profile->getGrip(hit) != grip
            || !manip->getPVIStationElevation(pvi->PointId().key, s.hoveredStation, elevation))
            continue;
        oriv::e2e::focusView();
        oriv::e2e::sendMouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        s.hoveredPixel = at;
        gripsFlow().note(QStringLiteral("PVI grip hovered at station %1, pixel %2 %3")
                             .arg(s.hoveredStation, 0, 'f', 2)
                             .arg(at.x())
                             .arg(at.y()));
        return true;
    }
    if (++s.hoverTries > 50)
        return gripsFail(QStringLiteral("no PVI grip of the road is drawn where it is picked in the side view"));
    return false;
}

// The profile plot hovers the PVI whose grip the pointer is over.
bool gripsPviHoveredInProfile()
{
    kvon::RoadProfileWidget* profile = oriv::e2e::roadProfile();
    kvon::RoadProfilePviSymbols* pvis = profile ? profile->pviSymbols() : nullptr;
    QPointF plotted;
    if (!pvis || pvis->getHoveredSymbol() < 0 || !pvis->getPointAtIndex(pvis->getHoveredSymbol(), plotted))
        return false;
    gripsState().hoveredIndex = pvis->getHoveredSymbol();
    gripsFlow().note(QStringLiteral("PVI hovered in the profile at station %1, elevation %2")
                         .arg(plotted.x(), 0, 'f', 2)
                         .arg(plotted.y(), 0, 'f', 2));
    gripsState().hoveredPlotted = plotted;
    return std::abs(plotted.x() - gripsState().hoveredStation) < 1e-3
           || gripsFail(QStringLiteral("the profile hovers the PVI at station %1, not the grip's").arg(plotted.x()));
}

// A right click on the hovered PVI grip, from the event loop.
bool gripsRightClickPvi()
{
    oriv::e2e::clickViewLater(gripsState().hoveredPixel, Qt::RightButton);
    return true;
}

// After "Show PVI in Profile" the profile's window runs from 10 m before
// that PVI's curve to 10 m after it, over the heights of the curve's ends
// and its PVI, and its plot draws the PVI's triangle there.
bool gripsProfileFramedOnPvi()
{
    GripsState& s = gripsState();
    kvon::RoadProfileWidget* profile = oriv::e2e::roadProfile();
    kvon::GraphPlot* plot = profile ? profile->plot() : nullptr;
    kvon::RoadProfilePviSymbols* pvis = profile ? profile->pviSymbols() : nullptr;
    QPointF lower, upper;
    if (!plot || !pvis || s.hoveredIndex < 0 || size_t(s.hoveredIndex) >= pvis->curves().size()
        || !plot->getZoomWindow(lower, upper))
        return false;
    const QPointF pvi = s.hoveredPlotted;
    const auto& curve = pvis->curves()[size_t(s.hoveredIndex)];
    const double low = std::min({curve.pvcElevation, curve.pviElevation, curve.pvtElevation});
    const double high = std::max({curve.pvcElevation, curve.pviElevation, curve.pvtElevation});
    // A level window is given a metre of height.
    const double top = high > low ? high : low + 1.0;
    const bool framed = std::abs(lower.x() - (curve.pvcStation - 10.0)) < 0.01
                        && std::abs(upper.x() - (curve.pvtStation + 10.0)) < 0.01 && std::abs(lower.y() - low) < 0.01
                        && std::abs(upper.y() - top) < 0.01;
    if (!framed) {
        if (++s.framePolls > 40)
            return gripsFail(QStringLiteral("the profile shows stations %1 to %2, elevations %3 to %4, not the PVI "
                                            "at %5, %6 with its curve from %7 to %8")
                                 .arg(lower.x(), 0, 'f', 2)
                                 .arg(upper.x(), 0, 'f', 2)
                                 .arg(lower.y(), 0, 'f', 2)
                                 .arg(upper.y(), 0, 'f', 2)
                                 .arg(pvi.x(), 0, 'f', 2)
                                 .arg(pvi.y(), 0, 'f', 2)
                                 .arg(curve.pvcStation, 0, 'f', 2)
                                 .arg(curve.pvtStation, 0, 'f', 2));
        return false;
    }
    plot->replot();
    const QImage image = plot->canvas()->grab().toImage();
    image.save(QDir(gripsFlow().out).filePath(QStringLiteral("framed.png")));
    // The triangle, cyan, or yellow once selected.
    const QPoint centre = kvon::PlotAxes::ToPixel(plot, pvi).toPoint();
    int drawn = 0;
    for (int y = -6; y <= 6; ++y)
        for (int x = -6; x <= 6; ++x) {
            const QPoint p = centre + QPoint(x, y);
            if (!image.rect().contains(p))
                continue;
            const QColor c = image.pixelColor(p);
            if ((c.red() < 80 && c.green() > 180 && c.blue() > 180) || (c.red() > 180 && c.green() > 180 && c.blue() < 80))
                ++drawn;
        }
    if (drawn == 0)
        return gripsFail(QStringLiteral("the framed profile draws no PVI at pixel %1 %2").arg(centre.x()).arg(centre.y()));
    gripsFlow().note(QStringLiteral("profile framed stations %1 to %2, elevations %3 to %4, the PVI drawn")
                         .arg(lower.x(), 0, 'f', 2)
                         .arg(upper.x(), 0, 'f', 2)
                         .arg(lower.y(), 0, 'f', 2)
                         .arg(upper.y(), 0, 'f', 2));
    return true;
}

// Every "Station:" box shown before the zoom was placed anew for the new
// camera (where it stays shown).
bool gripsStationBarsFollowed()
{
    GripsState& s = gripsState();
    if (s.stationBars.empty())
        return gripsFail(QStringLiteral("no \"Station:\" box was shown on the selected road"));
    int followed = 0, shown = 0;
    for (const auto& [bar, before] : s.stationBars) {
        if (!bar || !bar->isVisible())
            continue;
        ++shown;
        followed += bar->pos() != before;
    }
    gripsFlow().note(QStringLiteral("station boxes: %1 of %2 still shown moved with the camera").arg(followed).arg(shown));
    return followed == shown || gripsFail(QStringLiteral("a \"Station:\" box stayed where it was as the camera moved"));
}

// The pressed pixel is the view's: no floating box covers the grip there.
bool gripsViewAt(const QPoint& at)
{
    kvon::KvonView* view = oriv::e2e::activeView();
    QWidget* top = QApplication::widgetAt(view->mapToGlobal(at));
    return top && (top == view || view->isAncestorOf(top));
}

// No floating box stands over a grip of the road in view, so a click on any
// of them reaches it (a curve's end grip lay under its "Station:" box, and
// boxes pushed below one another came over the next curve's grips).
bool gripsUncovered(const char* when)
{
    kvon::DesignGeometryEditGizmo* gizmo = oriv::e2e::designEditGizmo();
    if (!gizmo)
        return false;
    int seen = 0;
    for (const auto& set : gizmo->gripSets()) {
        if (!set || set->isHidden())
            continue;
        for (unsigned i = 0; i < set->getGripCount(); ++i) {
            const auto grip = set->getGrip(i);
            QPoint at;
            if (!grip || !gripsPixel(*grip, at))
                continue;
            ++seen;
            if (!gripsViewAt(at)) {
                QWidget* top = QApplication::widgetAt(oriv::e2e::activeView()->mapToGlobal(at));
                QStringList texts;
                for (QWidget* w = top; w; w = w->parentWidget())
                    for (const QLabel* label : w->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
                        texts << label->text();
                return gripsFail(QStringLiteral("%1: a box (%5) covers the grip of type %2 at %3,%4")
                                     .arg(QLatin1String(when))
                                     .arg(int(grip->getGripType()))
                                     .arg(at.x())
                                     .arg(at.y())
                                     .arg(texts.join(QLatin1Char(' '))));
            }
        }
    }
    // What shows of a box lies inside the view it belongs to, never over the
    // docks beside it or outside the window.
    const QRect view(oriv::e2e::activeView()->mapToGlobal(QPoint()), oriv::e2e::activeView()->size());
    for (const kvon::MiniToolBar* bar : gripsStationBars()) {
        const QRect frame = bar->frameGeometry();
        const QRect shown = bar->mask().isEmpty() ? frame : bar->mask().boundingRect().translated(frame.topLeft());
        if (!view.contains(shown))
            return gripsFail(QStringLiteral("%1: a \"Station:\" box shows at %2,%3 %4x%5, outside the view %6,%7 %8x%9")
                                 .arg(QLatin1String(when))
                                 .arg(shown.x())
                                 .arg(shown.y())
                                 .arg(shown.width())
                                 .arg(shown.height())
                                 .arg(view.x())
                                 .arg(view.y())
                                 .arg(view.width())
                                 .arg(view.height()));
    }
    gripsFlow().note(QStringLiteral("uncovered %1: %2 grips in view, %3 station boxes")
                         .arg(QLatin1String(when))
                         .arg(seen)
                         .arg(gripsStationBars().size()));
    return seen > 0 || gripsFail(QStringLiteral("%1: no grip in view").arg(QLatin1String(when)));
}

// Back out with the wheel, a notch at a time, past the camera the road was
// drawn under: at every camera with grips in view none is covered.
// Each curve's middle (radius) grip is drawn clear of its PI grip, however
// short the curve looks from this camera: both stay within reach.
bool gripsCurveGripsApart(const QString& when)
{
    kvon::DesignGeometryEditGizmo* gizmo = oriv::e2e::designEditGizmo();
    const auto& grips = gizmo ? gizmo->horizontalGrips() : nullptr;
    std::map<uint32_t, QPoint> pis, middles;
    for (unsigned i = 0; grips && i < grips->getGripCount(); ++i) {
        const auto grip = std::dynamic_pointer_cast<kvon::ConstraintGeometryGripGizmo>(grips->getGrip(i));
        QPoint at;
        if (!grip || !gripsPixel(*grip, at))
            continue;
        if (grip->getGripType() == GripType::PointOfIntersection)
            pis[grip->PointId().key] = at;
        else if (grip->getGripType() == GripType::CurveMidPoint)
            middles[grip->PointId().key] = at;
    }
    for (const auto& [vertex, middle] : middles) {
        const auto pi = pis.find(vertex);
        if (pi == pis.end())
            continue;
        const QPoint d = middle - pi->second;
        const double apart = std::hypot(double(d.x()), double(d.y()));
        if (apart < kGripsCurveApart)
            return gripsFail(QStringLiteral("%1: the radius grip of PI %2 is drawn %3 px from the PI grip")
                                 .arg(when)
                                 .arg(vertex)
                                 .arg(apart, 0, 'f', 1));
        gripsState().closestCurveGrip = std::min(gripsState().closestCurveGrip, apart);
    }
    return true;
}

bool gripsZoomOutUncovered()
{
    GripsState& s = gripsState();
    kvon::KvonView* view = oriv::e2e::activeView();
    if (!view || !s.settled())
        return false;
    const bool anyInView = [] {
        kvon::DesignGeometryEditGizmo* gizmo = oriv::e2e::designEditGizmo();
        const auto& grips = gizmo ? gizmo->horizontalGrips() : nullptr;
        QPoint at;
        for (unsigned i = 0; grips && i < grips->getGripCount(); ++i)
            if (const auto grip = grips->getGrip(i); grip && gripsPixel(*grip, at))
                return true;
        return false;
    }();
    if (anyInView) {
        if (!gripsUncovered(qPrintable(QStringLiteral("zooming out, notch %1").arg(s.outNotches)))
            || !gripsCurveGripsApart(QStringLiteral("zooming out, notch %1").arg(s.outNotches)))
            return false;
        ++s.uncoveredChecks;
    }
    if (s.outNotches >= s.closeNotches + s.notches + 2) {
        gripsFlow().note(QStringLiteral("curve grips apart by at least %1 px").arg(s.closestCurveGrip, 0, 'f', 1));
        return s.uncoveredChecks >= 3 || gripsFail(QStringLiteral("grips in view at only %1 cameras on the way out")
                                                       .arg(s.uncoveredChecks));
    }
    ++s.outNotches;
    gripsWheel(QPoint(view->width() / 2, view->height() / 2), true);
    s.settled = oriv::e2e::SceneSettled();
    return false;
}

std::vector<double> gripsShownStations();

bool gripsDragSecondPI()
{
    GripsState& s = gripsState();
    s.stationsDrawn = gripsShownStations();
    const auto grip = gripsPIGrip(1);
    const std::optional<Vec3d> pi = gripsStoredPI(1);
    QPoint from;
    if (!grip || !pi || !gripsPixel(*grip, from))
        return false;
    if (!gripsViewAt(from))
        return gripsFail(QStringLiteral("a floating box covers the second PI's grip at %1 %2").arg(from.x()).arg(from.y()));
    std::vector<Vec3d> pis{s.stored[0], *pi, s.stored[2]};
    s.target = gripsDragAim(pis);
    if (!oriv::e2e::activeGC()->findElevationECEF(s.target))
        return gripsFail(QStringLiteral("no ground 30 m from the second PI"));
    // The pixel whose ground lies nearest the aim.
    const Vec3d aim = oriv::e2e::activeGC()->world2Screen(s.target);
    QPoint to;
    double best = 1e300;
    for (int dx = -2; dx <= 2; ++dx)
        for (int dy = -2; dy <= 2; ++dy) {
            const QPoint at(int(std::lround(aim.x)) + dx, int(std::lround(aim.y)) + dy);
            Vec3d ground;
            if (oriv::e2e::pick(at, ground)) {
                const double d = std::hypot(ground.x - s.target.x, ground.y - s.target.y);
                if (d < best) {
                    best = d;
                    to = at;
                    s.dropped = ground;
                }
            }
        }
    if (best > 0.1 || !gripsViewAt(to))
        return gripsFail(QStringLiteral("no pixel of the view shows the ground 30 m from the PI"));
    s.stored[1] = *pi;
    s.commitsBeforeDrag = s.undoCommits;
    s.beforeDrag = oriv::e2e::screenFrame(*oriv::e2e::activeView());
    oriv::e2e::focusView();
    oriv::e2e::sendMouse(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
    oriv::e2e::sendMouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int step = 1; step <= 6; ++step)
        oriv::e2e::sendMouse(QEvent::MouseMove, from + (to - from) * step / 6, Qt::NoButton, Qt::LeftButton);
    oriv::e2e::sendMouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    gripsFlow().note(QStringLiteral("drag from %1 %2 to %3 %4").arg(from.x()).arg(from.y()).arg(to.x()).arg(to.y()));
    return true;
}

bool gripsPIMoved()
{
    GripsState& s = gripsState();
    const std::optional<Vec3d> now = gripsStoredPI(1);
    if (!now || std::hypot(now->x - s.stored[1].x, now->y - s.stored[1].y) < 1e-6)
        return false;
    const double moved = std::hypot(now->x - s.stored[1].x, now->y - s.stored[1].y);
    const double off = std::hypot(now->x - s.dropped.x, now->y - s.dropped.y);
    gripsFlow().note(QStringLiteral("PI moved %1 m, %2 m from the ground under the release")
                         .arg(moved, 0, 'f', 3)
                         .arg(off, 0, 'f', 3));
    if (off > 0.1 || std::abs(moved - 30.0) > 0.1) {
        gripsShot("dragged.png");
        return gripsFail(QStringLiteral("the PI moved %1 m, %2 m from where it was dropped")
                             .arg(moved, 0, 'f', 2)
                             .arg(off, 0, 'f', 2));
    }
    return true;
}

// Pixels round the moved PI (the road's outline within 40 m of it) differ
// from the frame before the drag: the road's tiles were drawn anew.
bool gripsRoadRedrawn()
{
    GripsState& s = gripsState();
    kvon::KvonView* view = oriv::e2e::activeView();
    if (s.framesAfterDrag < 0)
        s.framesAfterDrag = view->renderedFrames();
    view->postUpdate();
    if (view->renderedFrames() < s.framesAfterDrag + 3)
        return false;
    std::vector<Vec3d> outline;
    const int64_t road = int64_t(gripsFileValue("SELECT r.\"ID\" FROM \"Road\" r JOIN \"ConstrainedDefinition\" d ON "
                                                "r.\"ParentGuid\" = d.\"Guid\" WHERE d.\"ID\" = ?",
                                                s.definition)
                                     .value_or(-1));
    if (!oriv::e2e::fileOutline(gripsModelFile(), QStringLiteral("Road"), road, outline))
        return gripsFail(QStringLiteral("the road row has no outline in the file"));
    const QImage now = oriv::e2e::screenFrame(*view);
    const std::optional<Vec3d> pi = gripsStoredPI(1);
    int probed = 0, changed = 0;
    for (const Vec3d& p : outline) {
        if (!pi || std::hypot(p.x - pi->x, p.y - pi->y) > 40.0)
            continue;
        const Vec3d screen = oriv::e2e::activeGC()->world2Screen(p);
        const QPoint at(int(std::lround(screen.x)), int(std::lround(screen.y)));
        if (!now.rect().contains(at) || now.size() != s.beforeDrag.size())
            continue;
        ++probed;
        const QRgb a = now.pixel(at), b = s.beforeDrag.pixel(at);
        changed += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) > 30;
    }
    // The edit's tiles may come some frames after the first ones drawn.
    if (!(probed >= 3 && changed * 2 >= probed) && ++s.redrawPolls < 60)
        return false;
    gripsShot("dragged.png");
    gripsFlow().note(QStringLiteral("road redrawn: %1 of %2 pixels round the moved PI changed").arg(changed).arg(probed));
    return (probed >= 3 && changed * 2 >= probed)
           || gripsFail(QStringLiteral("the road's pixels round the moved PI did not change"));
}

// The road row of the drawn definition, as the file holds it.
std::vector<Vec3d> gripsRoadOutline()
{
    std::vector<Vec3d> outline;
    const int64_t road = int64_t(gripsFileValue("SELECT r.\"ID\" FROM \"Road\" r JOIN \"ConstrainedDefinition\" d ON "
                                                "r.\"ParentGuid\" = d.\"Guid\" WHERE d.\"ID\" = ?",
                                                gripsState().definition)
                                     .value_or(-1));
    oriv::e2e::fileOutline(gripsModelFile(), QStringLiteral("Road"), road, outline);
    return outline;
}

double gripsLength(const std::vector<Vec3d>& line)
{
    double length = 0.0;
    for (size_t i = 1; i < line.size(); ++i)
        length += std::hypot(line[i].x - line[i - 1].x, line[i].y - line[i - 1].y);
    return length;
}

// The values of the "Station:" boxes, in order, shown or (their point out
// of the view) waiting hidden.
std::vector<double> gripsShownStations()
{
    std::vector<double> values;
    for (kvon::MiniToolBar* bar : oriv::e2e::mainWindow()->findChildren<kvon::MiniToolBar*>()) {
        const QList<QLabel*> labels = bar->findChildren<QLabel*>();
        if (std::none_of(labels.begin(), labels.end(),
                         [](const QLabel* label) { return label->text() == QLatin1String("Station:"); }))
            continue;
        for (const kvon::MiniToolBarEdit* edit : bar->edits())
            values.push_back(std::round(edit->getValue() * 1000.0) / 1000.0);
    }
    std::sort(values.begin(), values.end());
    return values;
}

// The curve grip of the second PI nearest the PI, clicked as a user clicks it.
bool gripsClickCurve()
{
    kvon::DesignGeometryEditGizmo* gizmo = oriv::e2e::designEditGizmo();
    const auto& grips = gizmo ? gizmo->horizontalGrips() : nullptr;
    const std::optional<Vec3d> pi = gripsStoredPI(1);
    kvon::EditTool* tool = oriv::e2e::currentEditTool();
    std::shared_ptr<kvon::ConstraintGripGizmo> curve;
    double nearest = 1e300;
    for (unsigned i = 0; grips && pi && tool && i < grips->getGripCount(); ++i) {
        const auto grip = grips->getGrip(i);
        Vec3d local;
        if (grip->getGripType() != GripType::CurveMidPoint || !grip->getControlPoint(local))
            continue;
        const Vec3d world = tool->localEdit2World_D(local);
        const double d = std::hypot(world.x - pi->x, world.y - pi->y);
        if (d < nearest) {
            nearest = d;
            curve = grip;
        }
    }
    QPoint at;
    if (!curve || !gripsPixel(*curve, at))
        return false;
    GripsState& s = gripsState();
    s.curve = curve;
    s.roadBefore = gripsRoadOutline();
    s.stationsBefore = gripsShownStations();
    oriv::e2e::focusView();
    gripsClick(at);
    return true;
}

// Its "Radius:" box opens with the radius selected: `radius` typed where
// the keyboard is, then Return, with no click into the box.
bool gripsTypeRadius(const QString& radius)
{
    GripsState& s = gripsState();
    kvon::MiniToolBar* bar = s.curve ? s.curve->miniToolBar(0) : nullptr;
    auto* edit = bar ? bar->findChild<kvon::MiniToolBarEdit*>() : nullptr;
    if (!edit || !edit->isVisible())
        return gripsFail(QStringLiteral("the curve grip shows no radius box"));
    QWidget* keyboard = QApplication::focusWidget();
    gripsFlow().note(QStringLiteral("radius box shows '%1', selected '%2', keyboard in the box %3")
                         .arg(edit->text(), edit->selectedText())
                         .arg(keyboard == edit ? 1 : 0));
    if (edit->selectedText() != edit->text() || edit->text().isEmpty())
        return gripsFail(QStringLiteral("the radius box does not open with its radius selected"));
    if (!keyboard)
        keyboard = oriv::e2e::activeView();
    QTest::keyClicks(keyboard, radius);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : keyboard, Qt::Key_Return);
    return true;
}

bool gripsRadiusStored()
{
    const std::optional<double> radius = gripsStoredRadius(1);
    if (!radius || std::abs(*radius - 400.0) > 1e-6)
        return false;
    // The curve itself changed: the road's line round the PI is drawn anew.
    const std::vector<Vec3d> after = gripsRoadOutline();
    const double before = gripsLength(gripsState().roadBefore), now = gripsLength(after);
    if (std::abs(now - before) < 0.05)
        return false;
    gripsShot("radius.png");
    gripsFlow().note(QStringLiteral("radius stored 400, '%1', road %2 m long, was %3 m")
                         .arg(oriv::e2e::undoText())
                         .arg(now, 0, 'f', 2)
                         .arg(before, 0, 'f', 2));
    return true;
}

// After an undo the "Station:" boxes give the restored curve's ends, as
// they were at that step; a few redraws are allowed for them to follow.
bool gripsStationsRestored(const std::vector<double>& expected, const char* step)
{
    GripsState& s = gripsState();
    const std::vector<double> now = gripsShownStations();
    bool same = !now.empty() && now.size() == expected.size();
    for (size_t i = 0; same && i < now.size(); ++i)
        same = std::abs(now[i] - expected[i]) < 0.002;
    if (same) {
        s.stationPolls = 0;
        gripsFlow().note(QStringLiteral("station boxes restored after %1").arg(QLatin1String(step)));
        return true;
    }
    oriv::e2e::activeView()->postUpdate();
    if (++s.stationPolls < 100)
        return false;
    QStringList shown, wanted;
    for (const double v : now)
        shown << QString::number(v, 'f', 3);
    for (const double v : expected)
        wanted << QString::number(v, 'f', 3);
    return gripsFail(QStringLiteral("after %1 the station boxes show %2, not %3")
                         .arg(QLatin1String(step), shown.join(QLatin1Char(' ')), wanted.join(QLatin1Char(' '))));
}

// The road's stack row "Design Checks" says `text` (or, `says` false, no
// longer says it); its warning tip gives the same words.
bool gripsChecksSay(const QString& text, bool says)
{
    const QString shown = oriv::e2e::stackShown(QStringLiteral("Design Checks"));
    if (shown.contains(text) != says)
        return false;
    gripsFlow().note(QStringLiteral("design checks %1 '%2'").arg(says ? QStringLiteral("say") : QStringLiteral("no longer say"), says ? shown : text));
    return true;
}

bool gripsUndo()
{
    return oriv::e2e::trigger(oriv::e2e::action("action_Undo"));
}

std::vector<Step> gripsSteps()
{
    oriv::e2e::Flow& flow = gripsFlow();
    GripsState& s = gripsState();
    std::vector<Step> steps;
    oriv::e2e::appendOpenSample(steps, QStringLiteral("Sample Village"));
    steps.push_back({QStringLiteral("zoom in with the wheel"), &gripsZoomIn});
    steps.push_back({QStringLiteral("PIs on bare ground"), &gripsChoosePoints});
    steps.push_back({QStringLiteral("Design Roads"), [] {
                         // The palette names a tool "<kind>.<settings name>".
                         auto* view = dynamic_cast<StudioView*>(oriv::e2e::activeView());
                         oriv::e2e::focusView();
                         for (const kvon::DrawToolManager::ToolEntry& entry : view->DrawToolMan()->entries()) {
                             if (!entry.command
                                 || !QString::fromStdString(entry.command->getName()).endsWith(QLatin1String(".Design Roads")))
                                 continue;
                             if (!entry.command->isEnabled())
                                 return false; // the window's refresh enables it
                             entry.command->trigger();
                             kvon::Tool* tool = view->GetToolManager()->CurrentTool();
                             return (tool && QLatin1String(tool->metaObject()->className()) == "kvon::DesignRoadDrawTool")
                                    || gripsFail(QStringLiteral("Design Roads started no road tool"));
                         }
                         return gripsFail(QStringLiteral("no Design Roads in the draw-tool palette"));
                     }});
    steps.push_back({QStringLiteral("four clicks and Return"), [&s] {
                         oriv::e2e::focusView();
                         oriv::e2e::clickShape(s.pis);
                         return true;
                     }});
    steps.push_back({QStringLiteral("the road stored"), &gripsRoadStored});
    // The default radius does not fit at every PI: the bar at the foot of
    // the window names the one taken and the one asked.
    steps.push_back({QStringLiteral("the bar says a curve was cut to fit"), [] {
                         const QString bar = oriv::e2e::messageBarText();
                         if (!bar.contains(QLatin1String(" m asked: its tangents are too short.")))
                             return false;
                         gripsFlow().note(QStringLiteral("bar '%1'").arg(bar));
                         return true;
                     }});
    steps.push_back({QStringLiteral("the grips on the drawn road"), [] {
                         if (!gripsPIGrip(1))
                             return false;
                         gripsShot("drawn.png");
                         return gripsOnTheRoad("drawn");
                     }});
    steps.push_back({QStringLiteral("Escape and a click on bare ground"), [&s] {
                         oriv::e2e::focusView();
                         oriv::e2e::sendKey(Qt::Key_Escape);
                         gripsClick(s.bare);
                         return true;
                     }});
    steps.push_back({QStringLiteral("nothing selected"), &gripsNothingSelected});
    steps.push_back({QStringLiteral("a click on the road"), &gripsClickTheRoad});
    steps.push_back({QStringLiteral("the grips on the selected road"), [] {
                         if (!gripsPIGrip(1))
                             return false;
                         gripsShot("reselected.png");
                         return gripsOnTheRoad("reselected") && gripsUncovered("reselected");
                     }});
    // The crossed roads meet it in junctions that ramp them to its profile
    // more steeply than its design speed allows.
    steps.push_back({QStringLiteral("the stack warns of the crossing roads' tie-ins"), [] {
                         return gripsChecksSay(QStringLiteral("The tie-in of a crossing road at station "), true)
                                && gripsChecksSay(QStringLiteral(" % maximum for "), true);
                     }});
    // It keeps the box whose move triad moves it as a whole.
    steps.push_back({QStringLiteral("the selected road's box with its move triad"), [] {
                         QPoint arrow;
                         if (!oriv::e2e::triadXArrowPixel(arrow))
                             return false;
                         gripsFlow().note(QStringLiteral("box reselected with its move triad"));
                         return true;
                     }});
    steps.push_back({QStringLiteral("the Road Style mode"), [] { return gripsClickMode("Road Style"); }});
    steps.push_back({QStringLiteral("no grips in the Road Style mode"), [] { return !oriv::e2e::designEditGizmo(); }});
    steps.push_back({QStringLiteral("the Geometry mode"), [] { return gripsClickMode("Geometry"); }});
    steps.push_back({QStringLiteral("the grips back in the Geometry mode"), [] {
                         return gripsPIGrip(1) && gripsOnTheRoad("in Geometry mode");
                     }});
    steps.push_back({QStringLiteral("a side view of the road"), &gripsSideView});
    steps.push_back({QStringLiteral("the profile's grips alone from the side"), [] { return gripsSetsForTheView(true); }});
    steps.push_back({QStringLiteral("the view from above again"), [&s] {
                         oriv::e2e::activeGC()->camera()->setViewPoint(s.fromAbove);
                         oriv::e2e::activeView()->postUpdate();
                         s.settled = oriv::e2e::SceneSettled();
                         return true;
                     }});
    steps.push_back({QStringLiteral("the alignment's grips back from above"), [] {
                         return gripsSetsForTheView(false) && gripsOnTheRoad("from above again");
                     }});
    steps.push_back({QStringLiteral("zoom in on the second PI"), &gripsZoomOnPI});
    steps.push_back({QStringLiteral("the station boxes follow the camera"), &gripsStationBarsFollowed});
    steps.push_back({QStringLiteral("no box over a grip close up"), [] { return gripsUncovered("zoomed"); }});
    steps.push_back({QStringLiteral("drag the second PI 30 m"), &gripsDragSecondPI});
    steps.push_back({QStringLiteral("the stored PI moved"), &gripsPIMoved});
    steps.push_back({QStringLiteral("one undo step for the drag"), [&s] {
                         if (s.undoCommits == s.commitsBeforeDrag)
                             return false;
                         return (s.undoCommits == s.commitsBeforeDrag + 1
                                 && oriv::e2e::undoText() == QLatin1String("Undo: Edit horizontal geometry"))
                                || gripsFail(QStringLiteral("the drag stored %1 undo steps, the last '%2'")
                                                 .arg(s.undoCommits - s.commitsBeforeDrag)
                                                 .arg(oriv::e2e::undoText()));
                     }});
    steps.push_back({QStringLiteral("the road drawn anew"), &gripsRoadRedrawn});
    steps.push_back({QStringLiteral("a click on the curve's grip"), &gripsClickCurve});
    steps.push_back({QStringLiteral("400 typed into the curve's radius box"), [] { return gripsTypeRadius(QStringLiteral("400")); }});
    steps.push_back({QStringLiteral("the stored radius 400"), &gripsRadiusStored});
    // The longer curve moves its ends along the road: the boxes say so
    // without the road being selected again.
    steps.push_back({QStringLiteral("the station boxes show the new curve's ends"), [&s] {
                         const std::vector<double> now = gripsShownStations();
                         if (now.empty() || now == s.stationsBefore)
                             return false;
                         gripsFlow().note(QStringLiteral("%1 station boxes, values changed").arg(now.size()));
                         return true;
                     }});
    steps.push_back({QStringLiteral("one undo step for the radius"), [&s] {
                         if (s.undoCommits == s.commitsBeforeDrag + 1)
                             return false;
                         return (s.undoCommits == s.commitsBeforeDrag + 2
                                 && oriv::e2e::undoText() == QLatin1String("Undo: Edit horizontal geometry"))
                                || gripsFail(QStringLiteral("the radius stored %1 undo steps, the last '%2'")
                                                 .arg(s.undoCommits - s.commitsBeforeDrag - 1)
                                                 .arg(oriv::e2e::undoText()));
                     }});
    steps.push_back({QStringLiteral("no box over a grip while zooming out"), &gripsZoomOutUncovered});
    steps.push_back({QStringLiteral("Undo"), &gripsUndo});
    steps.push_back({QStringLiteral("the radius back, the PI still moved"), [&s] {
                         const std::optional<double> radius = gripsStoredRadius(1);
                         const std::optional<Vec3d> pi = gripsStoredPI(1);
                         if (!radius || !pi || std::abs(*radius - s.radiusBefore) > 1e-6)
                             return false;
                         return std::hypot(pi->x - s.dropped.x, pi->y - s.dropped.y) < 0.1
                                || gripsFail(QStringLiteral("one Undo took back more than the radius"));
                     }});
    steps.push_back({QStringLiteral("the station boxes of the radius undone"),
                     [&s] { return gripsStationsRestored(s.stationsBefore, "the radius undo"); }});
    steps.push_back({QStringLiteral("Undo again"), &gripsUndo});
    steps.push_back({QStringLiteral("the PI back where it was drawn"), [&s] {
                         const std::optional<Vec3d> pi = gripsStoredPI(1);
                         if (!pi || std::hypot(pi->x - s.stored[1].x, pi->y - s.stored[1].y) > 1e-6)
                             return false;
                         if (oriv::e2e::undoText() != QLatin1String("Undo: New feature"))
                             return gripsFail(QStringLiteral("after two undos the next is '%1'").arg(oriv::e2e::undoText()));
                         gripsFlow().note(QStringLiteral("undone: radius and PI back, '%1'").arg(oriv::e2e::undoText()));
                         return true;
                     }});
    steps.push_back({QStringLiteral("the station boxes of the drawn road"),
                     [&s] { return gripsStationsRestored(s.stationsDrawn, "the PI undo"); }});
    // A radius far below the design speed's minimum is taken, and the
    // road's stack says so until the curve is mended (here by Undo).
    steps.push_back({QStringLiteral("the curve's grip clicked again"), &gripsClickCurve});
    steps.push_back({QStringLiteral("40 typed into the curve's radius box"), [] { return gripsTypeRadius(QStringLiteral("40")); }});
    steps.push_back({QStringLiteral("the stored radius 40, the stack's design check says so"), [] {
                         const std::optional<double> radius = gripsStoredRadius(1);
                         if (!radius || std::abs(*radius - 40.0) > 1e-6)
                             return false;
                         return gripsChecksSay(QStringLiteral("The curve at PI 2 has a radius of 40.0 m, below the "), true);
                     }});
    steps.push_back({QStringLiteral("Undo the radius of 40"), &gripsUndo});
    steps.push_back({QStringLiteral("the radius back, the design check gone"), [&s] {
                         const std::optional<double> radius = gripsStoredRadius(1);
                         if (!radius || std::abs(*radius - s.radiusBefore) > 1e-6)
                             return false;
                         return gripsChecksSay(QStringLiteral("The curve at PI 2 has a radius of "), false);
                     }});
    // With the profile open, a PVI grip under the pointer in a side view
    // is the profile's hovered PVI too.
    steps.push_back(oriv::e2e::triggerStep("ID_Window_ProfileView"));
    steps.push_back({QStringLiteral("the road's PVIs in the profile"), [] {
                         kvon::RoadProfileWidget* profile = oriv::e2e::roadProfile();
                         return profile && profile->isVisible() && profile->pviSymbols()
                                && profile->pviSymbols()->dataSize() > 1;
                     }});
    steps.push_back({QStringLiteral("a side view for the profile"), &gripsSideView});
    steps.push_back({QStringLiteral("the pointer over a PVI grip"), &gripsHoverPvi});
    steps.push_back({QStringLiteral("that PVI hovered in the profile"), &gripsPviHoveredInProfile});
    steps.push_back({QStringLiteral("right-click that PVI grip"), &gripsRightClickPvi});
    steps.push_back({QStringLiteral("choose Show PVI in Profile"), [] {
                         return oriv::e2e::chooseMenuItemNoted(gripsFlow(), QStringLiteral("Show PVI in Profile"));
                     }});
    steps.push_back({QStringLiteral("the profile framed on that PVI"), &gripsProfileFramedOnPvi});
    steps.push_back(flow.doneStep(QStringLiteral("done"), QStringLiteral("alignment grips flow done")));
    return steps;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = gripsFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_GRIPS_MODEL", "ORIV_E2E_GRIPS_OUT"))
        return 0;
    flow.logName = QStringLiteral("alignment grips flow");
    flow.noteSteps = true;
    flow.giveUpMs = 280000;
    flow.ready = [] { return qobject_cast<StudioMainWindow*>(oriv::e2e::mainWindow()) != nullptr; };
    flow.steps = gripsSteps();
    flow.timeoutDetail = [] {
        kvon::KvonView* view = oriv::e2e::activeView();
        kvon::Tool* current = view && view->GetToolManager() ? view->GetToolManager()->CurrentTool() : nullptr;
        return QStringLiteral("tool %1, undo '%2', edit gizmo %3")
            .arg(current ? QString::fromLatin1(current->metaObject()->className()) : QStringLiteral("none"))
            .arg(oriv::e2e::undoText())
            .arg(oriv::e2e::designEditGizmo() ? QStringLiteral("yes") : QStringLiteral("no"));
    };
    flow.start(50);
    return 0;
}
