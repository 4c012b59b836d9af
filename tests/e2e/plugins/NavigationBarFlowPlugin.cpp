// A plug-in for the navigation bar's end-to-end test, built only with the
// tests. The script has enabled the bar in the user settings (shown, the
// Look At item hidden) before the program starts. Inside the real program it
// opens the sample model named by ORIV_E2E_NAVBAR_MODEL and, with mouse
// input through the window system and the frames read off the screen:
// finds the bar below the cube with Look At hidden as stored, clicks Pan
// twice (the pan tool starts, then ends), clicks the wheel item (the full
// navigation wheel opens) and again (it closes), then the bar's close item:
// the bar leaves the picture where its Pan item was drawn. Writes status.txt and the
// pictures into ORIV_E2E_NAVBAR_OUT.

#include "E2eFlow.h"
#include "E2eNadrix.h"
#include "E2eNavigationBar.h"
#include "E2eView.h"

#include <Framework/KvonView.h>

#include <GyrantUI/GyrantOriv/Core/ViewManager.h>
#include <GyrantUI/GyrantOriv/Tillora/Tillora.h>
#include <GyrantUI/GyrantOriv/Widgets/NavigationBar.h>
#include <GyrantUI/GyrantOriv/Widgets/Toolbar.h>
#include <GyrantUI/KvonGyrantManager.h>

#include <QDir>
#include <QImage>

namespace {

struct NavigationBarState {
    int framesBefore = -1;
    qint64 actedAt = 0;
    QImage shown;
    QRect pan; // the Pan item, view pixels from the top left
    QRect wheels; // the main part of the wheel item
    QRect close;
    oriv::e2e::SceneSettled settled;
};

NavigationBarState& barState()
{
    static NavigationBarState state;
    return state;
}

oriv::e2e::Flow& barFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

kvon::KvonGyrantManager* barManager()
{
    return oriv::e2e::activeGyrantManager();
}

void barActed()
{
    barState().framesBefore = oriv::e2e::activeView()->renderedFrames();
    barState().actedAt = barFlow().elapsed();
}

// The view drew a frame since the last action (fails after 10 s).
bool barFrameDrawn(const QString& what)
{
    kvon::KvonView* view = oriv::e2e::activeView();
    if (view && view->renderedFrames() > barState().framesBefore && barFlow().elapsed() - barState().actedAt > 300)
        return true;
    if (barFlow().elapsed() - barState().actedAt > 10000)
        barFlow().finish(false, QStringLiteral("no frame was drawn after %1").arg(what));
    return false;
}

int barWheelType()
{
    kvon::KvonGyrantManager* manager = barManager();
    return manager && manager->tillora() ? manager->tillora()->GetCurrentType() : -1;
}

std::vector<oriv::e2e::Step> barSteps()
{
    NavigationBarState& s = barState();
    oriv::e2e::Flow& flow = barFlow();
    return {
        flow.openModelStep(),
        {QStringLiteral("the bar stands beside the cube as stored"),
         [&s, &flow] {
             kvon::KvonView* view = oriv::e2e::settledFocusedView(s.settled);
             if (!view)
                 return false;
             kvon::KvonGyrantManager* manager = barManager();
             Gyrant::NavigationBar* bar = manager ? manager->navigationBarWidget() : nullptr;
             if (!bar || !oriv::e2e::navigationBarToolbar() || !manager->tillora())
                 return flow.finish(false, QStringLiteral("the view has no navigation bar or wheel")), true;
             if (!manager->isNavigationBarVisible() || bar->GetLocation() != Gyrant::NavigationBar::LinkedToNadrix)
                 return flow.finish(false, QStringLiteral("the bar is not shown linked to the cube")), true;
             if (!bar->IsItemHidden(13) || bar->IsItemHidden(18))
                 return flow.finish(false, QStringLiteral("the stored hidden items were not applied")), true;
             const int H = view->height();
             s.pan = oriv::e2e::navigationBarItemRect(18, false, H);
             s.wheels = oriv::e2e::navigationBarItemRect(Gyrant::NavigationBar::WheelFlyoutItem, true, H);
             const QRect cube = oriv::e2e::nadrixBox(*view);
             flow.note(QStringLiteral("pan item %1 %2 %3 %4, cube %5 %6 %7 %8")
                           .arg(s.pan.x()).arg(s.pan.y()).arg(s.pan.width()).arg(s.pan.height())
                           .arg(cube.x()).arg(cube.y()).arg(cube.width()).arg(cube.height()));
             if (s.pan.isEmpty() || s.wheels.isEmpty() || !view->rect().contains(s.pan) ||
                 !view->rect().contains(s.wheels))
                 return flow.finish(false, QStringLiteral("the bar's items are not in the view")), true;
             if (s.pan.center().x() < view->width() / 2 || s.pan.top() < cube.bottom() - 4)
                 return flow.finish(false, QStringLiteral("the bar is not below the cube in the top right")), true;
             // Items drawn and hit outside the bar's own box could not be clicked.
             if (!oriv::e2e::navigationBarToolbar()->ContainsPoint(s.pan.center().x(), H - 1 - s.pan.center().y()))
                 return flow.finish(false, QStringLiteral("the Pan item lies outside the bar")), true;
             // The bar fades in near the pointer.
             oriv::e2e::windowMouse(*view, "move", Qt::NoButton, s.pan.center());
             barActed();
             return true;
         }},
        {QStringLiteral("the bar is drawn"),
         [&s, &flow] {
             // The screen shows the bar whether or not the move asked for a frame.
             if (flow.elapsed() - s.actedAt < 1000)
                 return false;
             s.shown = oriv::e2e::screenFrame(*oriv::e2e::activeView());
             s.shown.save(QDir(flow.out).filePath("bar.png"));
             return true;
         }},
        {QStringLiteral("Pan starts the pan tool"),
         [&s, &flow] {
             oriv::e2e::clickInView(*oriv::e2e::activeView(), s.pan);
             if (oriv::e2e::navigationBarActiveTool() != 18)
                 return flow.finish(false, QStringLiteral("Pan started tool %1")
                                               .arg(oriv::e2e::navigationBarActiveTool())),
                        true;
             return true;
         }},
        {QStringLiteral("Pan again ends it"),
         [&s, &flow] {
             oriv::e2e::clickInView(*oriv::e2e::activeView(), s.pan);
             if (oriv::e2e::navigationBarActiveTool() != 0)
                 return flow.finish(false, QStringLiteral("a second Pan left tool %1")
                                               .arg(oriv::e2e::navigationBarActiveTool())),
                        true;
             return true;
         }},
        {QStringLiteral("the wheel item opens the full navigation wheel"),
         [&s, &flow] {
             oriv::e2e::clickInView(*oriv::e2e::activeView(), s.wheels);
             if (barWheelType() != 2)
                 return flow.finish(false, QStringLiteral("the wheel item showed wheel %1").arg(barWheelType())), true;
             return true;
         }},
        {QStringLiteral("the wheel item again closes it"),
         [&s, &flow] {
             oriv::e2e::clickInView(*oriv::e2e::activeView(), s.wheels);
             if (barWheelType() != 8)
                 return flow.finish(false, QStringLiteral("the wheel stayed open (%1)").arg(barWheelType())), true;
             s.close = oriv::e2e::navigationBarItemRect(Gyrant::NavigationBar::CloseItem, false,
                                                        oriv::e2e::activeView()->height());
             if (s.close.isEmpty())
                 return flow.finish(false, QStringLiteral("the bar has no close item")), true;
             return true;
         }},
        {QStringLiteral("the close item closes the bar"),
         [&s, &flow] {
             oriv::e2e::clickInView(*oriv::e2e::activeView(), s.close);
             if (barManager()->isNavigationBarVisible())
                 return flow.finish(false, QStringLiteral("the close item left the bar shown")), true;
             barActed();
             return true;
         }},
        {QStringLiteral("closed, the bar leaves the picture"),
         [&s, &flow] {
             if (!barFrameDrawn(QStringLiteral("the bar was closed")))
                 return false;
             const QImage hidden = oriv::e2e::screenFrame(*oriv::e2e::activeView());
             hidden.save(QDir(flow.out).filePath("nobar.png"));
             int differ = 0;
             for (int y = s.pan.top(); y <= s.pan.bottom(); ++y)
                 for (int x = s.pan.left(); x <= s.pan.right(); ++x)
                     differ += oriv::e2e::screenPixelsDiffer(s.shown.pixel(x, y), hidden.pixel(x, y));
             flow.note(QStringLiteral("count pan item pixels %1").arg(differ));
             if (differ * 10 < s.pan.width() * s.pan.height())
                 return flow.finish(false, QStringLiteral("no Pan item was drawn on the bar")), true;
             return true;
         }},
    };
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = barFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_NAVBAR_MODEL", "ORIV_E2E_NAVBAR_OUT"))
        return 0;
    flow.logName = QStringLiteral("navigation bar flow");
    flow.noteSteps = true;
    flow.steps = barSteps();
    flow.steps.push_back(flow.doneStep(QStringLiteral("end"), QStringLiteral("bar worked")));
    flow.start(100);
    return 0;
}
