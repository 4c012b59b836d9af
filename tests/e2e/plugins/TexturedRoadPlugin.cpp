// A plug-in for the textured road end-to-end test, built only with the
// tests. In the real program it makes a new model through the New Model
// dialog, looks down on it from 60 m, draws a design road west to east with
// the palette's Design Roads tool (its style the default street, whose
// roadway is the shipped asphalt), waits for its tiles, and reads the pixels
// the view shows on the road's lanes (those the id image names the road):
// with ORIV_E2E_TEXROAD_EXPECT "textured" they must vary with the asphalt's
// pattern, with "flat" (the texture file taken away) they must be one colour.
// It writes status.txt ("road ...", "pixels ...", then "ok <text>" or
// "failed <text>") and road.png in ORIV_E2E_TEXROAD_OUT;
// ORIV_E2E_TEXROAD_MODEL names the model file to make.

#include "E2eDrawTool.h"
#include "E2eEditing.h"
#include "E2eModelFile.h"
#include "E2eNewModel.h"

#include <Studio/StudioMainWindow.h>

#include <Oriv_Platform/ObjectInfo.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <QDir>
#include <QImage>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

using kvon::Vec3d;
using oriv::e2e::Step;

oriv::e2e::Flow& texFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

constexpr double kTexMinLon = 15.0, kTexMinLat = 47.85, kTexMaxLon = 15.02, kTexMaxLat = 47.864;

struct TexState {
    Vec3d middle;
    int framesBefore = 0;
    qint64 roadsBefore = 0;
    int64_t definition = -1, roadRow = -1;
    int shotFrames = -1;
    oriv::e2e::SceneSettled settled;
};

TexState& texState()
{
    static TexState state;
    return state;
}

bool texFail(const QString& message)
{
    texFlow().finish(false, message);
    return false;
}

// The lanes' pixels on screen: a lattice along the road 1 to 2 m either
// side of its line, each kept where a pick there finds the road.
bool texRoadPixels()
{
    TexState& s = texState();
    kvon::KvonView* view = oriv::e2e::activeView();
    const auto lit = oriv::e2e::activeGC()->highlights();
    if (!s.settled() || (lit && !lit->empty()))
        return false;
    if (s.shotFrames < 0)
        s.shotFrames = view->renderedFrames();
    view->postUpdate();
    if (view->renderedFrames() < s.shotFrames + 4)
        return false;
    const QImage shot = oriv::e2e::screenFrame(*view);
    if (shot.isNull() || !shot.save(QDir(texFlow().out).filePath(QStringLiteral("road.png"))))
        return texFail(QStringLiteral("no screenshot of the road"));
    std::vector<double> grey;
    // Beside the centreline and its grips, which the view draws over the road.
    for (double x = -25.0; x <= 25.0; x += 0.5)
        for (double y : {-2.0, -1.5, -1.0, 1.0, 1.5, 2.0}) {
            const QPoint at = oriv::e2e::screenPoint(s.middle + Vec3d(x, y, 0.0));
            kvon::Vec3d hit;
            kvon::ObjectInfo info;
            if (!shot.rect().contains(at)
                || !oriv::e2e::activeGC()->hitTest(kvon::Vec<2, int>(at.x(), at.y()), 1, &hit, &info)
                || info.featureID() != s.roadRow)
                continue;
            const QColor c = shot.pixelColor(at);
            grey.push_back(0.299 * c.red() + 0.587 * c.green() + 0.114 * c.blue());
        }
    if (grey.size() < 100)
        return texFail(QStringLiteral("only %1 pixels of the road are on screen").arg(grey.size()));
    double mean = 0.0, lo = 1e9, hi = -1e9;
    for (double g : grey) {
        mean += g;
        lo = std::min(lo, g);
        hi = std::max(hi, g);
    }
    mean /= double(grey.size());
    double spread = 0.0;
    for (double g : grey)
        spread += (g - mean) * (g - mean);
    spread = std::sqrt(spread / double(grey.size()));
    texFlow().note(QStringLiteral("pixels %1 mean %2 deviation %3 range %4 to %5")
                       .arg(grey.size())
                       .arg(mean, 0, 'f', 1)
                       .arg(spread, 0, 'f', 2)
                       .arg(lo, 0, 'f', 0)
                       .arg(hi, 0, 'f', 0));
    const bool textured = qgetenv("ORIV_E2E_TEXROAD_EXPECT") != "flat";
    if (textured && !(spread > 2.0 && hi - lo > 10.0))
        return texFail(QStringLiteral("the road's pixels do not vary with a texture"));
    if (!textured && !(spread < 1.0 && hi - lo <= 4.0))
        return texFail(QStringLiteral("the road's pixels are not one colour without its texture"));
    return true;
}

std::vector<Step> texSteps()
{
    oriv::e2e::Flow& flow = texFlow();
    TexState& s = texState();
    std::vector<Step> steps;
    oriv::e2e::appendNewUtmModelLookingDown(steps, flow, QRectF(QPointF(kTexMinLon, kTexMinLat), QPointF(kTexMaxLon, kTexMaxLat)),
                                            60.0, s.middle, s.framesBefore);
    steps.push_back(oriv::e2e::startDrawToolStep(flow, QStringLiteral("the Design Roads tool"), "Design Roads"));
    steps.push_back({QStringLiteral("a design road west to east"), [&s] {
                         s.roadsBefore = oriv::e2e::designRoadCount(texFlow().model);
                         oriv::e2e::focusView();
                         oriv::e2e::clickShape({oriv::e2e::screenPoint(s.middle + Vec3d(-40, 0, 0)),
                                                oriv::e2e::screenPoint(s.middle + Vec3d(40, 0, 0))});
                         return true;
                     }});
    steps.push_back({QStringLiteral("the design road stored"), [&s] {
                         if (!oriv::e2e::designRoadStored(texFlow().model, s.roadsBefore, s.definition, s.roadRow))
                             return false;
                         texFlow().note(QStringLiteral("road %1").arg(s.roadRow));
                         return s.roadRow >= 0 || texFail(QStringLiteral("the design road has no road row"));
                     }});
    // Escape and the selection cleared, so no highlight lies over the road.
    steps.push_back({QStringLiteral("unselect"), [&s] {
                         oriv::e2e::focusView();
                         oriv::e2e::sendKey(Qt::Key_Escape);
                         oriv::e2e::unselectAll();
                         s.settled = oriv::e2e::SceneSettled();
                         return true;
                     }});
    steps.push_back({QStringLiteral("the road's pixels"), &texRoadPixels});
    steps.push_back(flow.doneStep(QStringLiteral("done"), QStringLiteral("textured road flow done")));
    return steps;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = texFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_TEXROAD_MODEL", "ORIV_E2E_TEXROAD_OUT"))
        return 0;
    flow.logName = QStringLiteral("textured road flow");
    flow.noteSteps = true;
    flow.giveUpMs = 150000;
    flow.ready = [] { return qobject_cast<StudioMainWindow*>(oriv::e2e::mainWindow()) != nullptr; };
    flow.steps = texSteps();
    flow.onFailure = [] {
        if (kvon::KvonView* view = oriv::e2e::activeView())
            oriv::e2e::screenFrame(*view).save(QDir(texFlow().out).filePath(QStringLiteral("failed.png")));
    };
    flow.timeoutDetail = [] {
        return QStringLiteral("roads %1, undo '%2', %3")
            .arg(oriv::e2e::designRoadCount(texFlow().model))
            .arg(oriv::e2e::undoText())
            .arg(texFlow().waiting);
    };
    flow.start(50);
    return 0;
}
