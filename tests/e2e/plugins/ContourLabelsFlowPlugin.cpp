// A plug-in for the contour-labels end-to-end test, built only with the
// tests. Inside the real program it opens the sample model named by
// ORIV_E2E_CONTOURS_MODEL with the Open action and looks down on its hilly
// terrain, then works the design view's contour settings as the view-settings
// panel does: contour lines and their elevation labels on, labels in green.
// The frame on screen shows green text; the label colour set to magenta, the
// next frames show magenta text and the green is gone. The view's text
// renderer holds the shipped style (the program found
// "incanvas-styles-default.json"). Writes status.txt ("count <what> <n>"
// lines) and the frames into ORIV_E2E_CONTOURS_OUT.

#include "E2eFlow.h"
#include "E2eOpening.h"
#include "E2eView.h"

#include <Framework/DesignViews/Components/DesignViewConfigModel.h>
#include <Framework/DesignViews/DesignViewModule.h>
#include <Framework/KvonView.h>
#include <Studio/StudioMainWindow.h>

#include <Oriv_Json/Dom.h>
#include <Oriv_TextRendering/QtTextRenderer.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/ContourLinesConfig.h>

#include <QDir>
#include <QImage>

#include <cstdlib>

namespace {

struct ContoursState {
    oriv::e2e::SceneSettled settled;
    int framesBefore = 0;
    int green = 0;
};

ContoursState& contoursState()
{
    static ContoursState state;
    return state;
}

oriv::e2e::Flow& contoursFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

kvon::DesignViewConfigModel* contoursModel()
{
    kvon::DesignViewModule* module = kvon::DesignViewModule::Get();
    return module ? module->configModel() : nullptr;
}

// Pixels of about the colour (each channel within 60).
int contoursCount(const QImage& frame, const QColor& colour)
{
    int n = 0;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x) {
            const QColor c = frame.pixelColor(x, y);
            n += std::abs(c.red() - colour.red()) < 60 && std::abs(c.green() - colour.green()) < 60
                    && std::abs(c.blue() - colour.blue()) < 60
                ? 1
                : 0;
        }
    return n;
}

bool contoursSet(kvon::DesignViewConfigModel::Property* property, const kvon::Dom& value)
{
    return property && property->setValue(value);
}

bool contoursSwitchOn()
{
    kvon::DesignViewConfigModel* model = contoursModel();
    kvon::KvonView* view = oriv::e2e::activeView();
    if (!model || !view || !view->GetGC())
        return contoursFlow().finish(false, QStringLiteral("no design-view settings")), true;
    const auto texts = std::dynamic_pointer_cast<kvon::QtTextRenderer>(view->GetGC()->getTextRenderer());
    if (!texts || !texts->hasStyle(kvon::ContourLinesConfig::elevationTextStyle))
        return contoursFlow().finish(false, QStringLiteral("the view's text renderer has not the shipped styles")), true;
    if (!contoursSet(model->displayContours(), kvon::Dom(true)) || !contoursSet(model->minorInterval(), kvon::Dom(1.0))
        || !contoursSet(model->majorInterval(), kvon::Dom(5.0))
        || !contoursSet(model->customIntervalRange(), kvon::Dom(5000.0))
        || !contoursSet(model->displayElevationText(), kvon::Dom(true))
        || !contoursSet(model->elevationTextColor(), kvon::Dom("#ff00ff00"))
        || !contoursSet(model->elevationTextSize(), kvon::Dom(14)))
        return contoursFlow().finish(false, QStringLiteral("a contour setting was refused")), true;
    contoursState().framesBefore = view->renderedFrames();
    view->postUpdate();
    return true;
}

// Waits for a frame drawn since the change, then counts the colours.
bool contoursSeen(const char* what, const QColor& shown, const QColor& gone, bool first)
{
    ContoursState& s = contoursState();
    kvon::KvonView* view = oriv::e2e::activeView();
    view->postUpdate();
    if (view->renderedFrames() < s.framesBefore + 2)
        return false;
    const QImage frame = oriv::e2e::screenFrame(*view);
    const int seen = contoursCount(frame, shown);
    const int left = contoursCount(frame, gone);
    if (seen < 30) {
        if (contoursFlow().elapsed() < 60000)
            return false;
        frame.save(QDir(contoursFlow().out).filePath(QStringLiteral("missing.png")));
        kvon::ContourLinesConfig config;
        view->GetGC()->getRenderingEffectConfig(config);
        contoursFlow().note(QStringLiteral("contours %1 labels %2").arg(config.displayContours).arg(config.displayElevationText));
        return contoursFlow().finish(false, QStringLiteral("no %1 labels on screen").arg(QLatin1String(what))), true;
    }
    if (!first && left * 4 > s.green) {
        if (contoursFlow().elapsed() < 60000)
            return false;
        return contoursFlow().finish(false, QStringLiteral("the green labels are still shown")), true;
    }
    if (first)
        s.green = seen;
    contoursFlow().note(QStringLiteral("count %1 %2").arg(QLatin1String(what)).arg(seen));
    frame.save(QDir(contoursFlow().out).filePath(QStringLiteral("%1.png").arg(QLatin1String(what))));
    return true;
}

bool contoursRecolour()
{
    kvon::DesignViewConfigModel* model = contoursModel();
    if (!contoursSet(model ? model->elevationTextColor() : nullptr, kvon::Dom("#ffff00ff")))
        return contoursFlow().finish(false, QStringLiteral("the label colour was refused")), true;
    contoursState().framesBefore = oriv::e2e::activeView()->renderedFrames();
    return true;
}

std::vector<oriv::e2e::Step> contoursSteps()
{
    ContoursState& s = contoursState();
    std::vector<oriv::e2e::Step> steps;
    oriv::e2e::appendOpenAndLookDown(steps, contoursFlow(), s.settled, s.framesBefore, 250.0);
    steps.push_back({QStringLiteral("contours and labels on"), &contoursSwitchOn});
    steps.push_back({QStringLiteral("green labels"), [] {
                         return contoursSeen("green", QColor(0, 255, 0), QColor(255, 0, 255), true);
                     }});
    steps.push_back({QStringLiteral("labels in magenta"), &contoursRecolour});
    steps.push_back({QStringLiteral("magenta labels"), [] {
                         return contoursSeen("magenta", QColor(255, 0, 255), QColor(0, 255, 0), false);
                     }});
    steps.push_back(contoursFlow().doneStep(QStringLiteral("end"), QStringLiteral("contour labels restyled")));
    return steps;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = contoursFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_CONTOURS_MODEL", "ORIV_E2E_CONTOURS_OUT"))
        return 0;
    flow.logName = QStringLiteral("contour labels");
    flow.noteSteps = true;
    flow.ready = [] { return oriv::e2e::mainWindow() && oriv::e2e::windowShown(); };
    flow.steps = contoursSteps();
    const QString model = flow.model;
    StudioMainWindow::SetOpenFileQuestion(
        [model](QWidget*, const QString&, const QString&, const QString&) { return model; });
    flow.start(100);
    return 0;
}
