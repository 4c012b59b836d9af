// A plug-in for the Look At end-to-end test, built only with the tests. The
// script has shown the navigation bar with its Look At item in the user
// settings before the program starts. Inside the real program it opens the
// sample model named by ORIV_E2E_LOOKAT_MODEL and, with mouse input through
// the window system: clicks the bar's Look At item (the look-at tool
// starts), then a point of the scene away from the middle of the view; the
// camera turns to that point, looking from where it stood. Writes status.txt
// and the pictures into ORIV_E2E_LOOKAT_OUT.

#include "E2eFlow.h"
#include "E2eNadrix.h"
#include "E2eNavigationBar.h"
#include "E2eView.h"

#include <Framework/KvonView.h>

#include <GyrantUI/GyrantOriv/Widgets/NavigationBar.h>
#include <GyrantUI/KvonGyrantManager.h>

#include <Oriv_Visualization/ViewPoint.h>

#include <QDir>

namespace {

constexpr int kLookAtItem = 13;

struct LookAtState {
    qint64 actedAt = 0;
    QRect item;
    QPoint clicked;
    kvon::Vec3d point;        // what the scene shows at the clicked pixel
    kvon::ViewPoint before;   // the camera when the point was clicked
    oriv::e2e::SceneSettled settled;
};

LookAtState& lookState()
{
    static LookAtState state;
    return state;
}

oriv::e2e::Flow& lookFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

QString lookText(const kvon::Vec3d& v)
{
    return QStringLiteral("%1 %2 %3").arg(v.x, 0, 'f', 2).arg(v.y, 0, 'f', 2).arg(v.z, 0, 'f', 2);
}

std::vector<oriv::e2e::Step> lookSteps()
{
    LookAtState& s = lookState();
    oriv::e2e::Flow& flow = lookFlow();
    return {
        flow.openModelStep(),
        {QStringLiteral("the bar shows its Look At item"),
         [&s, &flow] {
             kvon::KvonView* view = oriv::e2e::settledFocusedView(s.settled);
             if (!view)
                 return false;
             kvon::KvonGyrantManager* manager = oriv::e2e::activeGyrantManager();
             Gyrant::NavigationBar* bar = manager ? manager->navigationBarWidget() : nullptr;
             if (!bar || !manager->isNavigationBarVisible())
                 return flow.finish(false, QStringLiteral("the view shows no navigation bar")), true;
             if (bar->IsItemHidden(kLookAtItem))
                 return flow.finish(false, QStringLiteral("the bar hides its Look At item")), true;
             s.item = oriv::e2e::navigationBarItemRect(kLookAtItem, false, view->height());
             if (s.item.isEmpty() || !view->rect().contains(s.item))
                 return flow.finish(false, QStringLiteral("the Look At item is not in the view")), true;
             // The bar fades in near the pointer.
             oriv::e2e::windowMouse(*view, "move", Qt::NoButton, s.item.center());
             s.actedAt = flow.elapsed();
             return true;
         }},
        {QStringLiteral("Look At starts the look-at tool"),
         [&s, &flow] {
             if (flow.elapsed() - s.actedAt < 1000)
                 return false;
             oriv::e2e::clickInView(*oriv::e2e::activeView(), s.item);
             if (oriv::e2e::navigationBarActiveTool() != kLookAtItem)
                 return flow.finish(false, QStringLiteral("Look At started tool %1")
                                               .arg(oriv::e2e::navigationBarActiveTool())),
                        true;
             return true;
         }},
        {QStringLiteral("a point of the scene is clicked"),
         [&s, &flow] {
             kvon::KvonView* view = oriv::e2e::activeView();
             // Left of and below the middle, where the model's ground lies.
             for (const QPointF& f : {QPointF(0.35, 0.65), QPointF(0.3, 0.75), QPointF(0.45, 0.7)}) {
                 const QPoint at(int(view->width() * f.x()), int(view->height() * f.y()));
                 if (view->hitTest(kvon::Vec<2, int>(at.x(), at.y()), -1, &s.point, nullptr)) {
                     s.clicked = at;
                     break;
                 }
             }
             if (s.clicked.isNull())
                 return flow.finish(false, QStringLiteral("the view shows no scene to click")), true;
             s.before = view->getCurrentView();
             flow.note(QStringLiteral("clicked %1 %2 at %3, camera target %4")
                           .arg(s.clicked.x()).arg(s.clicked.y()).arg(lookText(s.point), lookText(s.before.target)));
             oriv::e2e::clickInView(*view, QRect(s.clicked, QSize(1, 1)));
             s.actedAt = flow.elapsed();
             return true;
         }},
        {QStringLiteral("the camera turns to the point from where it stood"),
         [&s, &flow] {
             kvon::KvonView* view = oriv::e2e::activeView();
             const kvon::ViewPoint now = view->getCurrentView();
             const double reach = (s.before.eye - s.point).length();
             const bool there = (now.target - s.point).length() < 0.01 * reach + 0.05;
             if (!there) {
                 if (flow.elapsed() - s.actedAt > 10000)
                     flow.finish(false, QStringLiteral("the camera did not turn to the point: target %1")
                                            .arg(lookText(now.target)));
                 return false;
             }
             // It looks from where it stood: the eye stays on the line from
             // the point through the old eye (the tool may come closer).
             const kvon::Vec3d was = (s.before.eye - s.point).normalized();
             const kvon::Vec3d is = (now.eye - s.point).normalized();
             if ((was - is).length() > 0.01)
                 return flow.finish(false, QStringLiteral("the camera left its place: eye %1, was %2")
                                               .arg(lookText(now.eye), lookText(s.before.eye))),
                        true;
             // The point now lies in the middle of the picture, once the
             // camera's flight has come to rest (near its end the target is
             // within the tolerance above while the picture still moves).
             const QPoint middle = oriv::e2e::screenPoint(s.point);
             if ((middle - view->rect().center()).manhattanLength() > 6) {
                 if (flow.elapsed() - s.actedAt > 10000)
                     flow.finish(false, QStringLiteral("the point is drawn at %1 %2, not in the middle")
                                            .arg(middle.x()).arg(middle.y()));
                 return false;
             }
             oriv::e2e::screenFrame(*view).save(QDir(flow.out).filePath("looked.png"));
             flow.note(QStringLiteral("camera target %1").arg(lookText(now.target)));
             return true;
         }},
    };
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = lookFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_LOOKAT_MODEL", "ORIV_E2E_LOOKAT_OUT"))
        return 0;
    flow.logName = QStringLiteral("look at flow");
    flow.noteSteps = true;
    flow.steps = lookSteps();
    flow.steps.push_back(flow.doneStep(QStringLiteral("end"), QStringLiteral("look at worked")));
    flow.start(100);
    return 0;
}
