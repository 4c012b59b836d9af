// A plug-in for the navigation cube's end-to-end test, built only with the
// tests. Inside the real program it opens the sample model named by
// ORIV_E2E_NADRIX_MODEL and, reading the frames off the screen: finds the
// cube in the view's top-right box (and not there once it is hidden),
// selects a building by code and, with no input after it, sees the next
// frame draw the cube beside the property stack that opened, clears the
// selection, clicks the cube's top face and waits for the camera to look straight
// down, chooses "Set Current View as Home" in the cube's menu, orbits by a
// drag on the cube, presses Home and checks that the camera came back;
// then closes the model, opens it again, moves away and checks that
// "Navigate Home" returns to the home kept with the model. Writes status.txt and the pictures into ORIV_E2E_NADRIX_OUT.

#include "E2eFlow.h"
#include "E2eNadrix.h"
#include "E2eView.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonView.h>
#include <Framework/SelectionSet.h>

#include <GyrantUI/GyrantOriv/Core/CameraOperations.h>
#include <GyrantUI/GyrantOriv/Core/ViewManager.h>
#include <GyrantUI/GyrantOriv/Nadrix.h>
#include <GyrantUI/KvonGyrantManager.h>

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/Database.h>
#include <UIPlatform/API/PanelMonitor.h>
#include <UIPlatform/API/Widget.h>

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cmath>

namespace {

struct NadrixState {
    int framesBefore = -1;
    qint64 actedAt = 0;
    QImage shown;
    QImage hidden; // the same frame without the cube
    QRect box; // the cube's area, view pixels from the top left
    QStringList menuTexts;
    kvon::ViewPoint home;
    oriv::e2e::SceneSettled settled;
    oriv::e2e::SceneSettled settledAgain;
};

NadrixState& nadrixState()
{
    static NadrixState state;
    return state;
}

oriv::e2e::Flow& nadrixFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

kvon::KvonGyrantManager* nadrixManager()
{
    return oriv::e2e::activeGyrantManager();
}

void nadrixMouse(kvon::KvonView& view, const char* what, Qt::MouseButton button, const QPoint& at)
{
    oriv::e2e::windowMouse(view, what, button, at);
}

// A pixel of the view over the cube's entries first..last.
bool nadrixFind(kvon::KvonView& view, int first, int last, QPoint& at)
{
    return oriv::e2e::nadrixPixel(view, first, last, at);
}

kvon::Vec3d nadrixViewDirection()
{
    const kvon::ViewPoint vp = oriv::e2e::activeGC()->viewPoint();
    return (vp.target - vp.eye).normalized();
}

double nadrixDegrees(const kvon::Vec3d& a, const kvon::Vec3d& b)
{
    return std::acos(std::max(-1.0, std::min(1.0, kvon::dot(a.normalized(), b.normalized())))) * 180.0 / M_PI;
}

bool nadrixShotRunning()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    return view && oriv::e2e::nadrixMoveRunning(*view);
}

void nadrixActed()
{
    NadrixState& s = nadrixState();
    s.framesBefore = oriv::e2e::activeView()->renderedFrames();
    s.actedAt = nadrixFlow().elapsed();
}

// The camera move has ended (fails after 10 s).
bool nadrixMoveEnded(const QString& what)
{
    if (!nadrixShotRunning() && nadrixFlow().elapsed() - nadrixState().actedAt > 300)
        return true;
    if (nadrixFlow().elapsed() - nadrixState().actedAt > 10000)
        nadrixFlow().finish(false, QStringLiteral("the camera move after %1 did not end").arg(what));
    return false;
}

// Once the camera move after `how` has ended: whether the camera is back
// at the stored home (the flow fails when it is not).
bool nadrixBackHome(const QString& how)
{
    if (!nadrixMoveEnded(how))
        return false;
    const kvon::ViewPoint& home = nadrixState().home;
    const kvon::ViewPoint now = oriv::e2e::activeGC()->viewPoint();
    const double off = nadrixDegrees(nadrixViewDirection(), home.target - home.eye);
    const double moved = (now.eye - home.eye).length() / std::max(1.0, (home.target - home.eye).length());
    nadrixFlow().note(QStringLiteral("%1: home within %2 degrees, eye off by %3 of the distance")
                          .arg(how)
                          .arg(off, 0, 'f', 4)
                          .arg(moved, 0, 'g', 3));
    if (off > 0.5 || moved > 1e-3)
        nadrixFlow().finish(false, QStringLiteral("%1 did not bring the home camera back").arg(how));
    return true;
}

// An orbit by a drag across the cube; false when no part of it is found.
bool nadrixOrbitDrag(kvon::KvonView& view)
{
    QPoint at;
    if (!nadrixFind(view, 0, Gyrant::Nadrix::RegionCount - 1, at))
        return false;
    nadrixMouse(view, "move", Qt::NoButton, at);
    nadrixMouse(view, "press", Qt::LeftButton, at);
    for (int i = 1; i <= 10; ++i) {
        nadrixMouse(view, "move", Qt::LeftButton, at + QPoint(-4 * i, 2 * i));
        QCoreApplication::processEvents();
        // The orbit advances with the view's frames.
        view.frameAnimate(0.0);
    }
    nadrixMouse(view, "release", Qt::LeftButton, at + QPoint(-40, 20));
    return true;
}

bool nadrixDiffer(QRgb a, QRgb b)
{
    return oriv::e2e::screenPixelsDiffer(a, b);
}

// A building drawn away from the cube's corner, through the view's picking.
bool nadrixBuildingAwayFromTheCube(kvon::KvonView& view, kvon::ClassFeatureID& id)
{
    for (int y = view.height() / 3; y < view.height(); y += 12)
        for (int x = 8; x < view.width() / 2; x += 12) {
            kvon::ObjectInfo object;
            kvon::Vec3d world;
            if (view.canvas()->hitTest(kvon::Vec<2, int>(x, y), kvon::HitTestFilter(), &world, &object) &&
                view.Db()->GetClassType(object.classID()) == kvon::ClassType_Building) {
                id = object.classFeatureID();
                return true;
            }
        }
    return false;
}

std::vector<oriv::e2e::Step> nadrixSteps()
{
    NadrixState& s = nadrixState();
    oriv::e2e::Flow& flow = nadrixFlow();
    return {
        flow.openModelStep(),
        {QStringLiteral("the model is drawn"),
         [&s, &flow] {
             kvon::KvonView* view = oriv::e2e::settledFocusedView(s.settled);
             if (!view)
                 return false;
             s.box = oriv::e2e::nadrixBox(*view);
             if (s.box.isEmpty())
                 return flow.finish(false, QStringLiteral("the view has no navigation cube")), true;
             const int H = view->height();
             flow.note(QStringLiteral("cube box %1 %2 %3 %4 in a %5 x %6 view")
                           .arg(s.box.x()).arg(s.box.y()).arg(s.box.width()).arg(s.box.height())
                           .arg(view->width()).arg(H));
             if (s.box.right() < view->width() * 3 / 4 || s.box.top() > H / 4)
                 return flow.finish(false, QStringLiteral("the cube is not in the top right")), true;
             s.shown = oriv::e2e::screenFrame(*view);
             s.shown.save(QDir(flow.out).filePath("shown.png"));
             nadrixActed();
             view->setNadrixVisible(false);
             return true;
         }},
        {QStringLiteral("the cube shows in its box and only there"),
         [&s, &flow] {
             kvon::KvonView* view = oriv::e2e::activeView();
             if (view->renderedFrames() <= s.framesBefore)
                 return false;
             const QImage hidden = oriv::e2e::screenFrame(*view);
             hidden.save(QDir(flow.out).filePath("hidden.png"));
             s.hidden = hidden;
             int inside = 0, insideDiffer = 0, outside = 0, outsideDiffer = 0;
             for (int y = 0; y < hidden.height(); ++y)
                 for (int x = 0; x < hidden.width(); ++x) {
                     const QRgb a = s.shown.pixel(x, y), b = hidden.pixel(x, y);
                     const bool differ = nadrixDiffer(a, b);
                     if (s.box.contains(x, y)) {
                         ++inside;
                         insideDiffer += differ;
                     } else {
                         ++outside;
                         outsideDiffer += differ;
                     }
                 }
             flow.note(QStringLiteral("count cube pixels %1").arg(insideDiffer));
             flow.note(QStringLiteral("count changed outside %1").arg(outsideDiffer));
             if (insideDiffer * 10 < inside)
                 return flow.finish(false, QStringLiteral("no cube drawn in its box")), true;
             if (outsideDiffer * 200 > outside)
                 return flow.finish(false, QStringLiteral("hiding the cube changed the picture elsewhere")), true;
             view->setNadrixVisible(true);
             return true;
         }},
        {QStringLiteral("a panel docked against the view moves the cube aside"),
         [&flow] {
             // The session told the panel monitor the view's widget; a
             // docked panel's box there steps the cube left by its width,
             // the empty box (nothing docked) brings it back.
             kvon::KvonView* view = oriv::e2e::activeView();
             kvon::uiplatform::PanelMonitor* monitor = kvon::uiplatform::PanelMonitor::Instance();
             const auto target = monitor->getCurrentView();
             if (!target || !view->parentWidget() || target->getQWidget() != view->parentWidget())
                 return flow.finish(false, QStringLiteral("the panel monitor does not hold the view's widget")), true;
             const int before = nadrixManager()->nadrix()->parameters.screenOffsetX;
             const QPoint corner = view->mapToGlobal(QPoint(view->width() - 240, 0));
             monitor->dockedPanelBoundsChanged.emit(
                 true, kvon::BBox<2, int>(kvon::Vec<2, int>(corner.x(), corner.y()),
                                          kvon::Vec<2, int>(corner.x() + 240, corner.y() + view->height())));
             const int docked = nadrixManager()->nadrix()->parameters.screenOffsetX;
             monitor->dockedPanelBoundsChanged.emit(true, kvon::BBox<2, int>());
             const int after = nadrixManager()->nadrix()->parameters.screenOffsetX;
             flow.note(QStringLiteral("docked panel cube offset %1 -> %2 -> %3").arg(before).arg(docked).arg(after));
             if (before != 0 || docked != -240 || after != 0)
                 return flow.finish(false, QStringLiteral("a docked panel did not move the cube by its width")), true;
             return true;
         }},
        {QStringLiteral("select a building"),
         [&flow] {
             kvon::KvonView* view = oriv::e2e::activeView();
             kvon::ClassFeatureID id;
             if (!nadrixBuildingAwayFromTheCube(*view, id))
                 return flow.finish(false, QStringLiteral("no building in view to select")), true;
             view->Document()->GetSelectionSet()->combineFeatures(kvon::SelectionSet::Replace, {id});
             nadrixActed();
             return true;
         }},
        {QStringLiteral("the property stack moves the cube aside"),
         [&s, &flow] {
             if (nadrixManager()->nadrix()->parameters.screenOffsetX < 0) {
                 nadrixActed();
                 return true;
             }
             if (flow.elapsed() - s.actedAt > 10000)
                 flow.finish(false, QStringLiteral("the property stack did not move the cube aside"));
             return false;
         }},
        {QStringLiteral("with no input the screen shows the cube beside the stack"),
         [&s, &flow] {
             // Half a second holds many frames of the loop; the one that
             // moved the cube may already be drawn, so the screen decides.
             kvon::KvonView* view = oriv::e2e::activeView();
             if (flow.elapsed() - s.actedAt < 500)
                 return false;
             const int offset = nadrixManager()->nadrix()->parameters.screenOffsetX;
             const QImage beside = oriv::e2e::screenFrame(*view);
             beside.save(QDir(flow.out).filePath("beside.png"));
             const QRect moved = s.box.translated(offset, 0) & view->rect();
             int differ = 0;
             for (int y = moved.top(); y <= moved.bottom(); ++y)
                 for (int x = moved.left(); x <= moved.right(); ++x) {
                     const QRgb a = s.hidden.pixel(x, y), b = beside.pixel(x, y);
                     differ += nadrixDiffer(a, b);
                 }
             const QString counted = QStringLiteral("%1 of %2 pixels at offset %3")
                                         .arg(differ).arg(moved.width() * moved.height()).arg(offset);
             flow.note(QStringLiteral("cube beside the stack: ") + counted);
             if (differ * 20 < moved.width() * moved.height())
                 return flow.finish(false, QStringLiteral("the cube is not drawn beside the stack: ") + counted), true;
             view->Document()->GetSelectionSet()->combineFeatures(kvon::SelectionSet::Replace,
                                                                  std::vector<kvon::ClassFeatureID>());
             nadrixActed();
             return true;
         }},
        {QStringLiteral("the cube is back in its corner"),
         [&s, &flow] {
             if (nadrixManager()->nadrix()->parameters.screenOffsetX == 0)
                 return true;
             if (flow.elapsed() - s.actedAt > 10000)
                 flow.finish(false, QStringLiteral("the cube did not come back when the stack closed"));
             return false;
         }},
        {QStringLiteral("click the top face"),
         [&s, &flow] {
             kvon::KvonView* view = oriv::e2e::activeView();
             QPoint at;
             if (!nadrixFind(*view, 3, 3, at))
                 return flow.finish(false, QStringLiteral("no top face on the cube")), true;
             nadrixMouse(*view, "move", Qt::NoButton, at);
             nadrixMouse(*view, "press", Qt::LeftButton, at);
             nadrixMouse(*view, "release", Qt::LeftButton, at);
             nadrixActed();
             (void)s;
             return true;
         }},
        {QStringLiteral("the camera looks straight down"),
         [&flow] {
             if (!nadrixMoveEnded(QStringLiteral("the click")))
                 return false;
             const double off = nadrixDegrees(nadrixViewDirection(), kvon::Vec3d(0, 0, -1));
             flow.note(QStringLiteral("down within %1 degrees").arg(off, 0, 'f', 4));
             if (off > 1.0)
                 return flow.finish(false, QStringLiteral("the top face did not turn the camera down")), true;
             return true;
         }},
        {QStringLiteral("set the current view as home from the cube's menu"),
         [&s, &flow] {
             kvon::KvonView* view = oriv::e2e::activeView();
             QPoint at;
             if (!nadrixFind(*view, 0, Gyrant::Nadrix::RegionCount - 1, at))
                 return flow.finish(false, QStringLiteral("no region on the cube")), true;
             QTimer::singleShot(300, [&s] {
                 auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                 if (!menu)
                     return;
                 for (QAction* action : menu->actions())
                     s.menuTexts << (action->isSeparator() ? QStringLiteral("|") : action->text());
                 for (QAction* action : menu->actions())
                     if (action->text() == QStringLiteral("Set Current View as Home")) {
                         menu->close();
                         action->trigger();
                         return;
                     }
                 menu->close();
             });
             s.home = oriv::e2e::activeGC()->viewPoint();
             nadrixMouse(*view, "move", Qt::NoButton, at);
             nadrixMouse(*view, "press", Qt::RightButton, at);
             nadrixMouse(*view, "release", Qt::RightButton, at);
             flow.note(QStringLiteral("menu ") + s.menuTexts.join(QStringLiteral(", ")));
             if (s.menuTexts != QStringList({"Home", "Set Current View as Home", "Reset Home", "|", "Properties..."}))
                 return flow.finish(false, QStringLiteral("the cube's menu is not as expected")), true;
             return true;
         }},
        {QStringLiteral("orbit with a drag on the cube"),
         [&flow] {
             if (!nadrixOrbitDrag(*oriv::e2e::activeView()))
                 return flow.finish(false, QStringLiteral("no region on the cube to drag")), true;
             nadrixActed();
             return true;
         }},
        {QStringLiteral("the camera has turned"),
         [&s, &flow] {
             if (!nadrixMoveEnded(QStringLiteral("the drag")))
                 return false;
             const double turned = nadrixDegrees(nadrixViewDirection(), (s.home.target - s.home.eye));
             flow.note(QStringLiteral("orbited %1 degrees").arg(turned, 0, 'f', 2));
             if (turned < 5.0)
                 return flow.finish(false, QStringLiteral("the drag did not orbit the camera")), true;
             oriv::e2e::sendKey(Qt::Key_Home);
             nadrixActed();
             return true;
         }},
        {QStringLiteral("Home brings the home camera back"),
         [] { return nadrixBackHome(QStringLiteral("Home")); }},
        {QStringLiteral("close the model"),
         [] {
             kvon::KvonApplication* app = kvon::KvonApplication::Instance();
             // From the event loop: the view goes with the document.
             QTimer::singleShot(0, app, [app] { app->CloseDocument(); });
             return true;
         }},
        {QStringLiteral("open the model again"),
         [&flow] {
             if (!oriv::e2e::noModelShown() || oriv::e2e::activeView())
                 return false;
             if (!kvon::KvonApplication::Instance()->OpenDocument(flow.model, false, false, false, nullptr))
                 flow.finish(false, QStringLiteral("the model did not open again"));
             return true;
         }},
        {QStringLiteral("orbit away from the home"),
         [&s, &flow] {
             kvon::KvonView* view = oriv::e2e::activeView();
             if (!view || !s.settledAgain())
                 return false;
             if (!nadrixOrbitDrag(*view))
                 return flow.finish(false, QStringLiteral("no region on the cube to drag")), true;
             nadrixActed();
             return true;
         }},
        {QStringLiteral("Navigate Home"),
         [&s, &flow] {
             if (!nadrixMoveEnded(QStringLiteral("the second drag")))
                 return false;
             const double turned = nadrixDegrees(nadrixViewDirection(), s.home.target - s.home.eye);
             if (turned < 5.0)
                 return flow.finish(false, QStringLiteral("the camera did not move away from the home")), true;
             if (!oriv::e2e::trigger(oriv::e2e::action("action_Navigate_Home")))
                 return false; // enabled once the window has refreshed for the model
             flow.note(QStringLiteral("away by %1 degrees").arg(turned, 0, 'f', 2));
             nadrixActed();
             return true;
         }},
        {QStringLiteral("Navigate Home returns to the home kept with the model"),
         [] { return nadrixBackHome(QStringLiteral("Navigate Home")); }},
    };
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = nadrixFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_NADRIX_MODEL", "ORIV_E2E_NADRIX_OUT"))
        return 0;
    flow.logName = QStringLiteral("nadrix flow");
    flow.noteSteps = true;
    flow.steps = nadrixSteps();
    flow.steps.push_back(flow.doneStep(QStringLiteral("end"), QStringLiteral("cube worked")));
    flow.start(100);
    return 0;
}
