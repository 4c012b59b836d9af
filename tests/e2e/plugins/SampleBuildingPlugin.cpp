// A plug-in for the sample-building end-to-end test, built only with the
// tests and copied by the test into an application folder of its own. In
// the real program it opens the shipped sample from its tile on the home
// screen, clicks a building near the middle of the view, turns the wheel
// over it until its box shows its grips and then edits it as a user does:
// - its Height typed into the property stack, 10 m more: the model file
//   holds the new height and a roof height raised by as much (the sample's
//   roofs are absolute), the frame shows the building reaching above its
//   old top, and one Undo puts both values back;
// - the X arrow of the selection box's move triad dragged 60 pixels: the
//   camera stays, the file holds the outline moved east alone, and one Undo
//   puts it back;
// - the X arrow clicked, 20 typed into the "dx:" field of its bar and
//   Return: the outline is 20 m further east in the file, Undo reads
//   "Undo: Edit feature", and one Undo puts it back.
// It writes status.txt in ORIV_E2E_BUILDING_OUT ("height", "roof", "moved"
// lines, then "ok <text>" or "failed <text>") and the screenshots raised.png
// and moved.png. ORIV_E2E_BUILDING_MODEL names the sample. Without the
// variables it does nothing.

#include "E2eEditing.h"
#include "E2eModelFile.h"
#include "E2eSampleTile.h"
#include "E2eStack.h"

#include <Framework/Tools/DrawTools/BBoxGizmo.h>
#include <Framework/Tools/DrawTools/TriadGizmoMover.h>
#include <Studio/StudioMainWindow.h>

#include <Oriv_Data/Database.h>
#include <Oriv_UiComponents/MiniToolBar.h>
#include <Oriv_UiComponents/MiniToolBarEdit.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <optional>

namespace {

using kvon::Vec3d;
using oriv::e2e::Step;

oriv::e2e::Flow& sbFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

struct SbState {
    QString file; // the user's copy of the sample
    int wheels = 0;
    int framesAtWheel = -1;
    oriv::e2e::SceneSettled settled;
    QPoint clickedAt;
    int clicks = 0;
    QElapsedTimer lastClick;
    int64_t building = -1;
    std::vector<Vec3d> outline; // as the file held it at the start
    double height = 0.0, roof = 0.0;
    QPoint aboveTop; // a pixel over the old roof that the raised one covers
    QColor aboveTopBefore;
    int frames = 0;
    kvon::ViewPoint camera;
    QPoint arrow;
    std::optional<kvon::Vec3f> triadAt; // where the triad stood when its arrow was first found
};

SbState& sbState()
{
    static SbState state;
    return state;
}

bool sbFail(const QString& message)
{
    sbFlow().finish(false, message);
    return false;
}

kvon::KvonView* sbView()
{
    return oriv::e2e::activeView();
}

Vec3d sbCentre();
const kvon::BBoxGizmo* sbBox();

std::optional<double> sbValue(const char* column)
{
    const QByteArray sql = QByteArray("SELECT \"") + column + "\" FROM \"Building\" WHERE \"ID\" = ?";
    return oriv::e2e::modelFileValue(sbState().file, sql, sbState().building);
}

bool sbOutline(std::vector<Vec3d>& outline)
{
    return oriv::e2e::fileOutline(sbState().file, QStringLiteral("Building"), sbState().building, outline);
}

// The file's outline is the first one moved by (dx, dy), each within `tolerance`.
bool sbOutlineMovedBy(double dx, double dy, double tolerance)
{
    std::vector<Vec3d> outline;
    const std::vector<Vec3d>& first = sbState().outline;
    if (!sbOutline(outline) || outline.size() != first.size())
        return false;
    for (size_t i = 0; i < outline.size(); ++i)
        if (std::abs(outline[i].x - first[i].x - dx) > tolerance || std::abs(outline[i].y - first[i].y - dy) > tolerance)
            return false;
    return true;
}

QPoint sbPixel(const Vec3d& world)
{
    const kvon::KvonView* view = sbView();
    const Vec3d s = oriv::e2e::activeGC()->camera()->world2Screen(world, view->width(), view->height());
    return QPoint(int(std::lround(s.x)), int(std::lround(s.y)));
}

bool sbDrawn()
{
    kvon::KvonView* view = sbView();
    kvon::BrivoGraphicsContext* gc = oriv::e2e::activeGC();
    return view && gc && !gc->loadedTileSets().empty() && gc->pendingTileMeshes() == 0 && !gc->renderList()->isEmpty()
           && view->renderedFrames() > 0;
}

// The wheel over the selected building, a notch after each frame, until
// its box is seen large enough for its grips (at most 15 notches).
bool sbZoomToGrips()
{
    kvon::KvonView* view = sbView();
    SbState& s = sbState();
    view->postUpdate();
    if (!sbDrawn() || view->renderedFrames() <= s.framesAtWheel)
        return false;
    const kvon::BBoxGizmo* box = sbBox();
    if (box && box->gripsShown() && box->triad() && box->triad()->Size().x > 0.0f)
        return true;
    if (s.wheels == 15)
        return sbFail(QStringLiteral("the box shows no grips after 15 notches of the wheel"));
    s.framesAtWheel = view->renderedFrames();
    ++s.wheels;
    const Vec3d c = sbCentre();
    const QPointF at(sbPixel(Vec3d(c.x, c.y, s.roof)));
    QWheelEvent wheel(at, view->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);
    return false;
}

// The building the view shows nearest the middle, clicked.
bool sbClickBuilding()
{
    kvon::KvonView* view = sbView();
    kvon::KvonMainWindow* window = oriv::e2e::mainWindow();
    if (!view || !window)
        return false;
    if (QApplication::activeWindow() != window) {
        window->activateWindow();
        return false;
    }
    const kvon::ClassID buildings = view->Db()->GetClassID(L"Building");
    const QPoint middle(view->width() / 2, view->height() / 2);
    double best = 1e300;
    for (int y = 100; y < view->height() - 100; y += 12)
        for (int x = 100; x < view->width() - 100; x += 12) {
            kvon::ObjectInfo object;
            if (!oriv::e2e::activeGC()->hitTest(kvon::Vec<2, int>(x, y), 2, nullptr, &object)
                || object.classID() != buildings)
                continue;
            const double d = std::hypot(x - middle.x(), y - middle.y());
            if (d < best) {
                best = d;
                sbState().clickedAt = QPoint(x, y);
                sbState().building = object.featureID();
            }
        }
    if (sbState().building < 0)
        return sbFail(QStringLiteral("no building in the view"));
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, sbState().clickedAt);
    sbState().clicks = 1;
    sbState().lastClick.start();
    return true;
}

const kvon::BBoxGizmo* sbBox()
{
    return oriv::e2e::selectionBox();
}

// The clicked building selected with its box; what the file holds of it
// noted.
bool sbSelected()
{
    kvon::KvonView* view = sbView();
    SbState& s = sbState();
    std::vector<kvon::ClassFeatureID> ids;
    view->Document()->GetSelectionSet()->queryClassFeatureIDs(-1, ids);
    if (ids.empty() && s.clicks == 1 && s.lastClick.elapsed() > 1500) {
        // The first click only activated the window.
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, s.clickedAt);
        s.clicks = 2;
    }
    if (ids.size() != 1 || ids.front().featureID != s.building || !sbBox())
        return false;
    const auto height = sbValue("Height"), roof = sbValue("RoofHeight"), absolute = sbValue("RoofHeightAbsolute");
    if (!sbOutline(s.outline) || !height || !roof || !absolute || *absolute == 0.0)
        return sbFail(QStringLiteral("the building has no outline, height and absolute roof in the file"));
    s.height = *height;
    s.roof = *roof;
    sbFlow().note(QStringLiteral("building %1 height %2 roof %3").arg(s.building).arg(s.height).arg(s.roof));
    return true;
}

Vec3d sbCentre()
{
    Vec3d sum;
    const std::vector<Vec3d>& outline = sbState().outline;
    const size_t n = outline.size() > 1 ? outline.size() - 1 : outline.size(); // the ring repeats its first point
    for (size_t i = 0; i < n; ++i)
        sum = sum + outline[i];
    return sum * (1.0 / double(n));
}

// What the screen shows at the pixel 5 m over the middle of the old roof.
bool sbLookAboveTheRoof()
{
    SbState& s = sbState();
    const Vec3d c = sbCentre();
    s.aboveTop = sbPixel(Vec3d(c.x, c.y, s.roof + 5.0));
    const QImage frame = oriv::e2e::screenFrame(*sbView());
    if (frame.isNull() || !frame.rect().contains(s.aboveTop))
        return sbFail(QStringLiteral("the roof's top is not in the view"));
    s.aboveTopBefore = frame.pixelColor(s.aboveTop);
    s.frames = sbView()->renderedFrames();
    return true;
}

bool sbTypeHeight()
{
    return oriv::e2e::typeIntoRow(QStringLiteral("Height"), QString::number(sbState().height + 10.0, 'f', 2));
}

// Both values in the file, within a centimetre.
bool sbHeightsAre(double height, double roof)
{
    const auto h = sbValue("Height"), r = sbValue("RoofHeight");
    return h && r && std::abs(*h - height) < 0.01 && std::abs(*r - roof) < 0.01;
}

// The raised building covers the pixel over its old top, on the screen and
// in the view's picking.
bool sbRaisedDrawn()
{
    SbState& s = sbState();
    kvon::KvonView* view = sbView();
    view->postUpdate();
    if (view->renderedFrames() <= s.frames + 1 || !sbDrawn())
        return false;
    kvon::ObjectInfo object;
    if (!oriv::e2e::activeGC()->hitTest(kvon::Vec<2, int>(s.aboveTop.x(), s.aboveTop.y()), 2, nullptr, &object)
        || object.featureID() != s.building)
        return false;
    const QImage frame = oriv::e2e::screenFrame(*view);
    const QColor now = frame.pixelColor(s.aboveTop);
    const int change = std::abs(now.red() - s.aboveTopBefore.red()) + std::abs(now.green() - s.aboveTopBefore.green())
                       + std::abs(now.blue() - s.aboveTopBefore.blue());
    if (change < 30)
        return false;
    frame.save(QDir(sbFlow().out).filePath(QStringLiteral("raised.png")));
    sbFlow().note(QStringLiteral("raised pixel %1,%2 from %3 to %4")
                      .arg(s.aboveTop.x())
                      .arg(s.aboveTop.y())
                      .arg(s.aboveTopBefore.name(), now.name()));
    return true;
}

bool sbUndo()
{
    return oriv::e2e::trigger(oriv::e2e::action("action_Undo"));
}

// The pixel of the triad's X arrowhead; found again, once the triad stands
// where it stood the first time: the box is rebuilt after an Undo, later
// under load, and the arrow of the moved triad would be clicked beside the
// building.
bool sbFindArrow()
{
    SbState& s = sbState();
    sbView()->postUpdate();
    if (!oriv::e2e::triadXArrowPixel(s.arrow))
        return false;
    const kvon::Vec3f at = sbBox()->triad()->Position();
    if (s.triadAt && (at - *s.triadAt).length() > 1e-3f) {
        oriv::e2e::Flow& flow = sbFlow();
        flow.waiting = QStringLiteral("the triad still where the drag left it");
        return false;
    }
    s.triadAt = at;
    s.camera = oriv::e2e::activeGC()->camera()->viewPoint();
    return true;
}

// Clicks the X arrow, which makes the triad the box's chosen grip: what is
// typed next goes to it (a bar still shown from before would take the
// number and apply nothing).
bool sbClickArrow()
{
    const QPoint at = sbState().arrow;
    oriv::e2e::sendMouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    oriv::e2e::sendMouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    oriv::e2e::sendMouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    const kvon::BBoxGizmo* box = sbBox();
    if (!box || !box->triad() || box->selectedGrip() != box->triad())
        return sbFail(QStringLiteral("the click on the X arrow did not choose the triad"));
    return true;
}

bool sbDragArrow()
{
    const QPoint from = sbState().arrow;
    oriv::e2e::sendMouse(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
    oriv::e2e::sendMouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int step = 1; step <= 4; ++step)
        oriv::e2e::sendMouse(QEvent::MouseMove, from + QPoint(15 * step, 0), Qt::NoButton, Qt::LeftButton);
    oriv::e2e::sendMouse(QEvent::MouseButtonRelease, from + QPoint(60, 0), Qt::LeftButton, Qt::NoButton);
    return true;
}

// The drag moved the outline east alone and left the camera where it was.
bool sbDragged()
{
    std::vector<Vec3d> outline;
    if (!sbOutline(outline) || outline.size() != sbState().outline.size()
        || std::abs(outline[0].x - sbState().outline[0].x) < 1e-6)
        return false;
    const kvon::ViewPoint now = oriv::e2e::activeGC()->camera()->viewPoint();
    if ((now.eye - sbState().camera.eye).length() > 1e-6 || (now.target - sbState().camera.target).length() > 1e-6)
        return sbFail(QStringLiteral("the drag moved the camera"));
    const double dx = outline[0].x - sbState().outline[0].x;
    sbFlow().note(QStringLiteral("dragged %1").arg(dx, 0, 'f', 3));
    if (dx < 1.0 || !sbOutlineMovedBy(dx, 0.0, 0.05))
        return sbFail(QStringLiteral("the outline did not move east alone, by %1 m").arg(dx, 0, 'f', 3));
    return true;
}

// The "dx:" field of the triad's bar, shown.
kvon::MiniToolBarEdit* sbDxField()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* bar = qobject_cast<kvon::MiniToolBar*>(widget); bar && bar->isVisible())
            for (kvon::MiniToolBarEdit* edit : bar->edits())
                if (edit->objectName() == QLatin1String("TriadX") && edit->isVisible())
                    return edit;
    return nullptr;
}

bool sbTypeDx()
{
    kvon::MiniToolBarEdit* edit = sbDxField();
    if (!edit)
        return false;
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, edit->rect().center());
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("20"));
    QTest::keyClick(edit, Qt::Key_Return);
    return true;
}

bool sbMovedTwenty()
{
    if (!sbOutlineMovedBy(20.0, 0.0, 0.1) || oriv::e2e::undoText() != QLatin1String("Undo: Edit feature"))
        return false;
    std::vector<Vec3d> outline;
    sbOutline(outline);
    sbFlow().note(QStringLiteral("moved %1 %2")
                      .arg(outline[0].x - sbState().outline[0].x, 0, 'f', 3)
                      .arg(outline[0].y - sbState().outline[0].y, 0, 'f', 3));
    sbState().frames = sbView()->renderedFrames();
    return true;
}

bool sbMovedDrawn()
{
    kvon::KvonView* view = sbView();
    view->postUpdate();
    if (view->renderedFrames() <= sbState().frames + 1 || !sbDrawn())
        return false;
    // The view picks the building at its new middle.
    const Vec3d c = sbCentre() + Vec3d(20.0, 0.0, 0.0);
    const QPoint at = sbPixel(Vec3d(c.x, c.y, sbState().roof - 0.5));
    kvon::ObjectInfo object;
    if (!oriv::e2e::activeGC()->hitTest(kvon::Vec<2, int>(at.x(), at.y()), 2, nullptr, &object)
        || object.featureID() != sbState().building)
        return false;
    oriv::e2e::screenFrame(*view).save(QDir(sbFlow().out).filePath(QStringLiteral("moved.png")));
    return true;
}

std::vector<Step> sbSteps()
{
    std::vector<Step> steps;
    oriv::e2e::appendOpenSample(steps, sbFlow().model);
    steps.push_back({QStringLiteral("the copy's file"), [] {
                         sbState().file = oriv::e2e::shownModel(sbFlow().model)->Uri();
                         return true;
                     }});
    steps.push_back({QStringLiteral("the sample drawn"), [] { return sbState().settled(); }});
    steps.push_back({QStringLiteral("click a building"), &sbClickBuilding});
    steps.push_back({QStringLiteral("the building selected with its box"), &sbSelected});
    steps.push_back({QStringLiteral("turn the wheel over it until its grips show"), &sbZoomToGrips});
    steps.push_back({QStringLiteral("drawn closer"), [] { return sbState().settled(); }});
    steps.push_back({QStringLiteral("above the roof"), &sbLookAboveTheRoof});
    steps.push_back({QStringLiteral("type a Height 10 m more"), &sbTypeHeight});
    steps.push_back({QStringLiteral("height and roof raised in the file"), [] {
                         const SbState& s = sbState();
                         if (!sbHeightsAre(s.height + 10.0, s.roof + 10.0))
                             return false;
                         sbFlow().note(QStringLiteral("height %1 roof %2").arg(*sbValue("Height")).arg(*sbValue("RoofHeight")));
                         return true;
                     }});
    steps.push_back({QStringLiteral("the raised building drawn"), &sbRaisedDrawn});
    steps.push_back({QStringLiteral("action_Undo, the height"), &sbUndo});
    steps.push_back({QStringLiteral("height and roof back"), [] {
                         return sbHeightsAre(sbState().height, sbState().roof);
                     }});
    steps.push_back({QStringLiteral("the triad's X arrow"), &sbFindArrow});
    steps.push_back({QStringLiteral("drag the X arrow"), &sbDragArrow});
    steps.push_back({QStringLiteral("the outline dragged east"), &sbDragged});
    steps.push_back({QStringLiteral("Undo: Edit feature"),
                     [] { return oriv::e2e::undoText() == QLatin1String("Undo: Edit feature"); }});
    steps.push_back({QStringLiteral("action_Undo, the drag"), &sbUndo});
    steps.push_back({QStringLiteral("the outline back"), [] { return sbOutlineMovedBy(0.0, 0.0, 1e-6); }});
    steps.push_back({QStringLiteral("the triad's X arrow again"), &sbFindArrow});
    steps.push_back({QStringLiteral("click the X arrow"), &sbClickArrow});
    steps.push_back({QStringLiteral("type 20 into dx and Return"), &sbTypeDx});
    steps.push_back({QStringLiteral("the outline 20 m east"), &sbMovedTwenty});
    steps.push_back({QStringLiteral("the moved building drawn"), &sbMovedDrawn});
    steps.push_back({QStringLiteral("action_Undo, the move"), &sbUndo});
    steps.push_back({QStringLiteral("the outline back again"), [] { return sbOutlineMovedBy(0.0, 0.0, 1e-6); }});
    steps.push_back(sbFlow().doneStep(QStringLiteral("done"), QStringLiteral("sample building flow done")));
    return steps;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = sbFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_BUILDING_MODEL", "ORIV_E2E_BUILDING_OUT"))
        return 0;
    flow.logName = QStringLiteral("sample building flow");
    flow.noteSteps = true;
    flow.ready = [] { return qobject_cast<StudioMainWindow*>(oriv::e2e::mainWindow()) != nullptr; };
    flow.steps = sbSteps();
    flow.timeoutDetail = [] {
        std::vector<Vec3d> outline;
        const bool read = sbState().building >= 0 && sbOutline(outline);
        const auto height = sbState().building >= 0 ? sbValue("Height") : std::nullopt;
        const kvon::BBoxGizmo* box = sbBox();
        std::vector<kvon::ClassFeatureID> ids;
        if (sbView() && sbView()->Document())
            sbView()->Document()->GetSelectionSet()->queryClassFeatureIDs(-1, ids);
        return QStringLiteral("building %1, first corner %2 %3, height %4, undo '%5', dx field %6, %7 selected, box %8, %9")
            .arg(sbState().building)
            .arg(read ? outline[0].x : 0.0, 0, 'f', 3)
            .arg(read ? outline[0].y : 0.0, 0, 'f', 3)
            .arg(height ? *height : -1.0)
            .arg(oriv::e2e::undoText())
            .arg(sbDxField() ? QStringLiteral("shown") : QStringLiteral("not shown"))
            .arg(ids.size())
            .arg(!box ? QStringLiteral("none") : box->gripsShown() ? QStringLiteral("with grips") : QStringLiteral("edges only"))
            .arg(box && box->triad() && box->selectedGrip() == box->triad() ? QStringLiteral("the triad chosen")
                                                                           : QStringLiteral("the triad not chosen"));
    };
    flow.onFailure = [] {
        if (kvon::KvonView* view = sbView())
            oriv::e2e::screenFrame(*view).save(QDir(sbFlow().out).filePath(QStringLiteral("failed.png")));
    };
    flow.start(50);
    return 0;
}
