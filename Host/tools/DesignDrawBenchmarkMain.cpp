// OrivDesignDrawBenchmark: starts the application as terrovan does, with a
// private home, opens a small sample model and draws a design-geometry line
// of 200 PIs with the real draw tool on level ground. It times each click to
// the moment the grips show the new PI, and a frame of the UI handler manager
// and its handlers (the per-frame update the tool's property UI gets, and a
// pointer move with it) while drawing and at 200 PIs. Medians; the load
// average is printed with them. scripts/design-draw-benchmark runs it.
//   OrivDesignDrawBenchmark [PIs]

#include "BenchmarkStudio.h"

#include <Studio/StudioApp.h>
#include <Studio/StudioLib.h>
#include <Studio/StudioMainWindow.h>

#include <Framework/FeaturePropertySystem/FeaturePropertyUiHandlerMgr.h>
#include <Framework/FeaturePropertySystem/GripUiHandler.h>
#include <Framework/FeaturePropertySystem/ViewChangeInfo.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonView.h>
#include <Framework/Services/DrawToolSettings.h>
#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryDrawTool.h>
#include <Framework/Tools/ToolManager.h>

#include <Oriv_Platform/TimingTool.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/SampleModel.h>
#include <Oriv_Data/StandardClasses.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryDrawToolViewModel.h>
#include <Oriv_DesignGeometryCore/FeaturePropertyBindingHandlerBase.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_Platform/ObjectInfo.h>
#include <Oriv_Visualization/BrivoCamera.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/RenderList.h>
#include <Oriv_Visualization/SceneMesh.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

namespace {

// Above the sample model's surface (300 m +- 40 m), so the pointer meets it first.
constexpr double kDrawBenchGround = 400.0;
constexpr double kDrawBenchX = 500500.0, kDrawBenchY = 5500500.0;
constexpr int kDrawBenchFramesAtEnd = 200;

const char kDrawBenchTool[] = R"({"Tool": {"GeometryType": "LineString", "ConstraintBased": true, "ElementBased": true,
    "MarkupStyle": {"BaseAssetType": "Railway"}}})";

QString drawBenchLoadAverage()
{
    const std::string load = kvon::TimingTool::LoadAverage();
    return load.empty() ? QString() : QStringLiteral("load average: ") + QString::fromStdString(load);
}

double drawBenchMedian(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

double drawBenchPercentile95(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[std::min(values.size() - 1, values.size() * 95 / 100)];
}

double drawBenchMs(const QElapsedTimer& clock) { return double(clock.nsecsElapsed()) / 1e6; }

// The i-th PI, relative to the centre: a zigzag 5 m on and 20 m across.
kvon::Vec3d drawBenchPoint(int i, int count)
{
    return kvon::Vec3d(kDrawBenchX + 5.0 * (i - count / 2), kDrawBenchY + (i % 2 == 0 ? -10.0 : 10.0), kDrawBenchGround);
}

} // namespace

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::max(3, std::atoi(argv[1])) : 200;

    BenchmarkStudio studio(argv[0]);
    if (!studio.app)
        return 1;
    StudioApp& app = *studio.app;

    kvon::KvonView* view = studio.startOnSampleModel(QStringLiteral("Draw"));
    if (!view)
        return 1;
    kvon::BrivoGraphicsContext* gc = view->GetGC();

    // Level ground under a camera looking down on the whole line.
    const double span = 5.0 * count + 100.0;
    auto ground = std::make_shared<kvon::SceneMesh>();
    ground->addFeature(kvon::ObjectInfo(1, 1),
                       {{kDrawBenchX - span, kDrawBenchY - span, kDrawBenchGround},
                        {kDrawBenchX + span, kDrawBenchY - span, kDrawBenchGround},
                        {kDrawBenchX + span, kDrawBenchY + span, kDrawBenchGround},
                        {kDrawBenchX - span, kDrawBenchY + span, kDrawBenchGround}},
                       {0, 1, 2, 0, 2, 3}, kvon::Color(90, 140, 60));
    gc->renderList()->setTile(1, kvon::TileCoords(0, 0, 0), {ground}, true);
    gc->setViewPoint(kvon::ViewPoint({kDrawBenchX, kDrawBenchY - 1.0, kDrawBenchGround + span},
                                     {kDrawBenchX, kDrawBenchY, kDrawBenchGround}, {0, 0, 1}));
    QCoreApplication::processEvents();
    const int width = gc->width(), height = gc->height();
    const auto pixel = [&](const kvon::Vec3d& world) {
        const kvon::Vec3d screen = gc->camera()->world2Screen(world, width, height);
        return QPointF(screen.x, screen.y);
    };

    const std::shared_ptr<kvon::DrawToolSettings> settings = studio.loadToolSettings(*view, kDrawBenchTool);
    if (!settings)
        return 1;
    auto tool = std::make_unique<kvon::DesignGeometryDrawTool>(settings);
    view->GetToolManager()->PushTool(tool.get(), false);

    const auto mouse = [&](QEvent::Type type, const QPointF& at) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonPress ? Qt::MouseButtons(Qt::LeftButton) : Qt::MouseButtons();
        QMouseEvent event(type, at, button, held, Qt::NoModifier);
        if (type == QEvent::MouseButtonPress)
            tool->OnMouseButtonDown(&event);
        else if (type == QEvent::MouseButtonRelease)
            tool->OnMouseButtonUp(&event);
        else
            tool->OnMousePosition(&event);
    };
    const auto grips = [&]() -> std::size_t {
        const auto& manager = tool->uiHandlerManager();
        const auto handler = manager ? std::dynamic_pointer_cast<kvon::DesignGeometry::GripUiHandler>(
                                           manager->handler(kvon::DesignGeometry::HT_Grip))
                                     : nullptr;
        return handler ? handler->grips().size() : 0;
    };
    const auto vertices = [&]() -> std::size_t {
        const auto geometry = tool->ViewModel() ? tool->ViewModel()->designGeometry() : nullptr;
        return geometry ? geometry->getConstraintManager()->horizontal().vertexCount() : 0;
    };
    // One frame of the property UI: the update its manager gets each frame
    // (timed alone) after a pointer move and the tool's own frame.
    double frameTime = 0.0;
    const auto frame = [&](const QPointF& at, std::vector<double>& managerMs, std::vector<double>& frameMs) {
        QElapsedTimer whole;
        whole.start();
        mouse(QEvent::MouseMove, at);
        frameTime += 1.0 / 60.0;
        tool->animate(1.0 / 60.0);
        if (const auto& manager = tool->uiHandlerManager()) {
            kvon::DesignGeometryUI::ViewChangeInfo change;
            change.cursorX = float(at.x());
            change.cursorY = float(at.y());
            change.time = frameTime;
            QElapsedTimer clock;
            clock.start();
            manager->onGizmoUpdate(change.cursorX, change.cursorY, frameTime, change);
            managerMs.push_back(drawBenchMs(clock));
        }
        frameMs.push_back(drawBenchMs(whole));
    };

    std::printf("%s\n", qPrintable(drawBenchLoadAverage()));
    std::vector<double> clicks, drawManager, drawFrame, lastClicks, lastHandled;
    std::size_t lastGrips = grips();
    int gripsMissed = 0;
    for (int i = 0; i < count; ++i) {
        const QPointF at = pixel(drawBenchPoint(i, count));
        mouse(QEvent::MouseMove, at);
        QElapsedTimer clock;
        clock.start();
        mouse(QEvent::MouseButtonPress, at);
        mouse(QEvent::MouseButtonRelease, at);
        // The tool's own part; the rest is mostly the view's repaint, which
        // the software renderer under Xvfb makes follow the machine's load.
        const double handled = drawBenchMs(clock);
        // Whatever the click queued for the grips runs before they are counted.
        QCoreApplication::processEvents();
        const double ms = drawBenchMs(clock);
        const std::size_t now = grips();
        // Grips come with the third PI; from then on each click adds some.
        if (now <= lastGrips && i >= 2)
            ++gripsMissed;
        lastGrips = now;
        clicks.push_back(ms);
        if (i >= count - 20) {
            lastClicks.push_back(ms);
            lastHandled.push_back(handled);
        }
        // The pointer moves on towards the next PI over a few frames.
        const QPointF next = pixel(drawBenchPoint(i + 1, count));
        for (int f = 1; f <= 3; ++f)
            frame(at + (next - at) * (f / 4.0), drawManager, drawFrame);
    }
    if (vertices() != std::size_t(count)) {
        std::fprintf(stderr, "the line has %zu PIs, not %d\n", vertices(), count);
        return 1;
    }
    std::vector<double> endManager, endFrame;
    const QPointF last = pixel(drawBenchPoint(count - 1, count)), next = pixel(drawBenchPoint(count, count));
    for (int f = 0; f < kDrawBenchFramesAtEnd; ++f)
        frame(last + (next - last) * ((f % 10) / 10.0), endManager, endFrame);

    std::printf("a line of %d PIs drawn with the design-geometry draw tool: %zu grips\n", count, grips());
    std::printf("click to updated grips: median %.3f ms, 95th percentile %.3f ms over %d clicks; the last %zu (%d to %d "
                "PIs): median %.3f ms (aim < 20 ms)%s\n",
                drawBenchMedian(clicks), drawBenchPercentile95(clicks), count, lastClicks.size(),
                count - int(lastClicks.size()) + 1, count,
                drawBenchMedian(lastClicks), gripsMissed ? " [some clicks left the grips unchanged]" : "");
    std::printf("of which the press and release alone, the last %zu: median %.3f ms\n", lastHandled.size(),
                drawBenchMedian(lastHandled));
    std::printf("frame of the manager and handlers while drawing: median %.4f ms, 95th percentile %.4f ms over %zu "
                "frames; with the pointer move and the tool's frame: median %.4f ms\n",
                drawBenchMedian(drawManager), drawBenchPercentile95(drawManager), drawManager.size(),
                drawBenchMedian(drawFrame));
    std::printf("frame of the manager and handlers at %d PIs: median %.4f ms, 95th percentile %.4f ms over %d frames; "
                "with the pointer move and the tool's frame: median %.4f ms (aim < 4 ms)\n",
                count, drawBenchMedian(endManager), drawBenchPercentile95(endManager), kDrawBenchFramesAtEnd,
                drawBenchMedian(endFrame));
    std::printf("%s\n", qPrintable(drawBenchLoadAverage()));

    view->GetToolManager()->PopTool();
    tool.reset();
    app.CloseDocument();
    return gripsMissed ? 2 : 0;
}
