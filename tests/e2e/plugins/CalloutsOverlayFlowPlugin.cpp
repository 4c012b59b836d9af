// A plug-in for the callout overlay's end-to-end test, built only with the
// tests. It is the component that wants the overlay: at its load it
// registers the overlay drawing canvas module as a model-session module.
// In the real program it opens the sample model, finds the canvas over the
// 3-D view playing "Callouts.swf", adds a callout through the movie and
// reads the screen (the box's colour inside its box, callout.png), clears
// it and reads the screen again; then closes the model (no canvas left),
// opens it again (the same feature, one canvas) and closes it.
// It writes status.txt in ORIV_E2E_CALLOUTS_OUT ("canvas", "drawn",
// "cleared", "closed", "again" lines, then "ok <text>" or "failed <text>").
// ORIV_E2E_CALLOUTS_MODEL names the model. Without the variables it does
// nothing.

#include "E2eFlow.h"
#include "E2eView.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonModelSession.h>
#include <Framework/KvonView.h>
#include <Framework/SharedPanels/OverlayDrawingCanvasModule.h>

#include <Oriv_Flarex/CalloutsMovie.h>
#include <Oriv_Json/Dom.h>
#include <UIPlatform/API/overlay/Canvas2D.h>
#include <UIPlatform/API/overlay/Canvas2DList.h>
#include <UIPlatform/API/overlay/OverlayDrawingCanvasFeature.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <QImage>

#include <memory>

namespace {

using oriv::e2e::Step;

oriv::e2e::Flow& calloutsFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

struct CalloutsState {
    std::shared_ptr<kvon::uiplatform::service::UIPlatformFeature> feature;
    QRect box; // the callout's box in the view's pixels
};

CalloutsState& calloutsState()
{
    static CalloutsState state;
    return state;
}

std::shared_ptr<kvon::uiplatform::service::UIPlatformFeature> calloutsFeature()
{
    using kvon::uiplatform::service::UIPlatform;
    return UIPlatform::IsInitialized()
               ? UIPlatform::Instance().getFeature(kvon::uiplatform::overlay::OverlayDrawingCanvasFeature::FEATURE_NAME)
               : nullptr;
}

int calloutsCanvases()
{
    const auto feature = calloutsFeature();
    const auto list =
        feature ? std::dynamic_pointer_cast<kvon::uiplatform::overlay::Canvas2DList>(feature->getRoot()) : nullptr;
    return list ? int(list->canvases().size()) : -1;
}

// The callout movie playing over the active view; null until it shows.
kvon::CalloutsMovie* calloutsMovie()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    if (!view || !view->isVisible())
        return nullptr;
    for (kvon::CalloutsMovie* movie : view->findChildren<kvon::CalloutsMovie*>())
        if (movie->isVisible())
            return movie;
    return nullptr;
}

// The pixels of the screen inside the box that show the box's fill.
int calloutsBoxPixels(const QRect& box)
{
    kvon::KvonView* view = oriv::e2e::activeView();
    if (!view)
        return -1;
    const QImage frame = oriv::e2e::screenFrame(*view);
    int filled = 0;
    for (int y = box.top() + 3; y <= box.bottom() - 3; ++y)
        for (int x = box.left() + 3; x <= box.right() - 3; ++x) {
            const QRgb p = frame.pixel(x, y);
            filled += qRed(p) >= 225 && qGreen(p) >= 225 && qBlue(p) >= 180 && qBlue(p) + 10 < qRed(p);
        }
    return filled;
}

// Steps that close the model and wait until no model shows.
void calloutsClose(std::vector<Step>& steps, const QString& name)
{
    steps.push_back({name, [] { return oriv::e2e::closeModel(); }});
    steps.push_back({name + QStringLiteral(": closed"), [] {
                         if (!oriv::e2e::noModelShown() || kvon::KvonApplication::Instance()->ActiveDocument())
                             return false;
                         calloutsFlow().note(QStringLiteral("closed canvases %1").arg(calloutsCanvases()));
                         return true;
                     }});
}

std::vector<Step> calloutsSteps()
{
    oriv::e2e::Flow& flow = calloutsFlow();
    std::vector<Step> steps;
    steps.push_back(flow.openModelStep());
    steps.push_back({QStringLiteral("the canvas over the view"), [] {
                         kvon::CalloutsMovie* movie = calloutsMovie();
                         kvon::KvonView* view = oriv::e2e::activeView();
                         if (!movie || !oriv::e2e::modelShown(calloutsFlow().model) || view->width() < 200)
                             return false;
                         calloutsState().feature = calloutsFeature();
                         const QRect over(movie->mapTo(view, QPoint(0, 0)), movie->size());
                         calloutsFlow().note(QStringLiteral("canvas %1 covers %2 canvases %3")
                                                 .arg(QString::fromStdString(movie->movieName()))
                                                 .arg(over == view->rect() ? "yes" : "no")
                                                 .arg(calloutsCanvases()));
                         return true;
                     }});
    steps.push_back({QStringLiteral("add a callout"), [] {
                         kvon::CalloutsMovie* movie = calloutsMovie();
                         kvon::KvonView* view = oriv::e2e::activeView();
                         kvon::Dom arguments = kvon::Dom::Array();
                         arguments.append(kvon::Dom("Inlet 7: 2.40 m"));
                         arguments.append(kvon::Dom(view->width() / 3));
                         arguments.append(kvon::Dom(view->height() * 2 / 3));
                         kvon::Dom added;
                         if (!movie->callFunction("AddCallout", arguments, &added) || !added.asBool(false)) {
                             calloutsFlow().finish(false, QStringLiteral("AddCallout refused"));
                             return true;
                         }
                         calloutsState().box = movie->boxRect(movie->callouts().back()).translated(
                             movie->mapTo(view, QPoint(0, 0)));
                         return true;
                     }});
    steps.push_back({QStringLiteral("the callout on the screen"), [] {
                         const QRect box = calloutsState().box;
                         const int filled = calloutsBoxPixels(box);
                         const int inside = (box.width() - 6) * (box.height() - 6);
                         // Drawn once the window has shown the movie's new frame.
                         if (filled * 2 < inside)
                             return false;
                         oriv::e2e::screenFrame(*oriv::e2e::activeView())
                             .save(calloutsFlow().out + QStringLiteral("/callout.png"));
                         calloutsFlow().note(QStringLiteral("drawn %1 of %2").arg(filled).arg(inside));
                         return true;
                     }});
    steps.push_back({QStringLiteral("clear the callouts"), [] {
                         calloutsMovie()->callFunction("ClearCallouts", kvon::Dom::Array());
                         return true;
                     }});
    steps.push_back({QStringLiteral("the callout gone from the screen"), [] {
                         const int filled = calloutsBoxPixels(calloutsState().box);
                         if (filled != 0)
                             return false;
                         calloutsFlow().note(QStringLiteral("cleared %1").arg(filled));
                         return true;
                     }});
    calloutsClose(steps, QStringLiteral("close the model"));
    steps.push_back(flow.openModelStep(QStringLiteral("the model did not open again")));
    steps.push_back({QStringLiteral("the canvas over the view again"), [] {
                         if (!calloutsMovie() || !oriv::e2e::modelShown(calloutsFlow().model))
                             return false;
                         calloutsFlow().note(QStringLiteral("again feature %1 canvases %2")
                                                 .arg(calloutsFeature() == calloutsState().feature ? "same" : "new")
                                                 .arg(calloutsCanvases()));
                         return true;
                     }});
    calloutsClose(steps, QStringLiteral("close the model again"));
    steps.push_back(flow.doneStep(QStringLiteral("done"), QStringLiteral("callouts overlay flow done")));
    return steps;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = calloutsFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_CALLOUTS_MODEL", "ORIV_E2E_CALLOUTS_OUT"))
        return 0;
    // The application does not make the module: a component that wants the
    // overlay registers it.
    if (!kvon::KvonModelSession::RegisterModuleFactory([] { return kvon::OverlayDrawingCanvasModule::Create(); },
                                                       "CalloutsOverlay", {})) {
        flow.finish(false, QStringLiteral("the module factory was refused"));
        return 0;
    }
    flow.logName = QStringLiteral("callouts overlay flow");
    flow.noteSteps = true;
    flow.ready = &oriv::e2e::windowShown;
    flow.steps = calloutsSteps();
    flow.start(50);
    return 0;
}
