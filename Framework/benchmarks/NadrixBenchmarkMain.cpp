// Times the navigation cube in the real 3-D view at 1000 x 800: frames drawn
// with the cube and without it (medians of 300 each, in alternating blocks
// so that both see the same machine), and the hover pick of a pointer move
// over the cube. Needs an X server with OpenGL; scripts/nadrix-benchmark runs it
// under Xvfb.

#include <Framework/Widgets/BrivoView.h>

#include <GyrantUI/GyrantOriv/Nadrix.h>
#include <GyrantUI/KvonGyrantManager.h>

#include <Oriv_Platform/ObjectInfo.h>
#include <Oriv_Platform/tools/BenchmarkHome.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/RenderList.h>
#include <Oriv_Visualization/SceneMesh.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

using namespace kvon;

namespace {

constexpr int kNadrixBenchWidth = 1000;
constexpr int kNadrixBenchHeight = 800;
constexpr int kNadrixBenchFrames = 300;
constexpr int kNadrixBenchMoves = 2000;

class NadrixBenchView : public BrivoView {
public:
    // One frame drawn to the end (llvmpipe draws on its threads after the
    // calls return); presenting it is not counted.
    void drawFrame()
    {
        Render(0.0, false);
        makeCurrent();
        context()->functions()->glFinish();
        doneCurrent();
    }
};

// This thread's CPU time: the cube's own work, which other load on the
// machine disturbs less than the wall clock.
double nadrixBenchThreadMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double nadrixBenchMedian(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    // The cube keeps its settings when the view closes: not in the user's.
    BenchmarkHome home;
    if (!home.isValid())
        return 2;
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);

    NadrixBenchView view;
    view.resize(kNadrixBenchWidth, kNadrixBenchHeight);
    view.show();
    while (!view.isValid() && view.graphicsAvailable())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    if (!view.graphicsAvailable() || !view.isValid() || !view.Initialize(L"/bench/", true, true)) {
        std::fprintf(stderr, "no OpenGL: run under xvfb-run (scripts/nadrix-benchmark)\n");
        return 1;
    }
    BrivoGraphicsContext* gc = view.GetGC();
    gc->setSize(kNadrixBenchWidth, kNadrixBenchHeight);
    auto ground = std::make_shared<SceneMesh>();
    ground->addFeature(ObjectInfo(1, 1), {Vec3d(-500, -500, 0), Vec3d(500, -500, 0), Vec3d(500, 500, 0), Vec3d(-500, 500, 0)},
                       {0, 1, 2, 0, 2, 3}, Color(90, 140, 60));
    gc->renderList()->setTile(1, TileCoords(0, 0, 0), {ground}, true);
    gc->setViewPoint(ViewPoint(Vec3d(0, -800, 600), Vec3d(0, 0, 0), Vec3d(0, 0, 1)));
    KvonGyrantManager* manager = view.gyrantManager();
    if (!manager || !view.isNadrixVisible()) {
        std::fprintf(stderr, "the view has no navigation cube\n");
        return 1;
    }
    for (int i = 0; i < 20; ++i) // textures, buffers and caches made before the clock runs
        view.drawFrame();

    // The cube really is drawn: its corner differs from the frame without it.
    const QRect corner(kNadrixBenchWidth - 120, 0, 120, 120);
    view.drawFrame();
    const QImage withCube = view.grabFramebuffer().copy(corner);
    view.setNadrixVisible(false);
    view.drawFrame();
    const QImage withoutCube = view.grabFramebuffer().copy(corner);
    if (withCube == withoutCube) {
        std::fprintf(stderr, "the cube is not drawn\n");
        return 1;
    }

    // Blocks of 50 frames, with and without the cube in turn; the frame
    // after each switch (which lays the view out again) is not counted.
    std::vector<double> with, without, withCpu, withoutCpu;
    for (int block = 0; block < 2 * kNadrixBenchFrames / 50; ++block) {
        const bool cube = block % 2 == 0;
        view.setNadrixVisible(cube);
        view.drawFrame();
        for (int i = 0; i < 50; ++i) {
            QElapsedTimer frame;
            const double cpuStart = nadrixBenchThreadMs();
            frame.start();
            view.drawFrame();
            (cube ? with : without).push_back(double(frame.nsecsElapsed()) / 1e6);
            (cube ? withCpu : withoutCpu).push_back(nadrixBenchThreadMs() - cpuStart);
        }
    }
    view.setNadrixVisible(true);
    view.drawFrame();

    // Points over the cube in the top-right corner, found by hovering.
    const auto hoverAt = [manager](const QPointF& at) {
        QMouseEvent move(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        manager->mouseMoveEvent(&move);
        return manager->nadrix() && manager->nadrix()->IsOverRegionOrLetter();
    };
    std::vector<QPointF> points;
    for (int y = 0; y < 200 && points.size() < 2; y += 4)
        for (int x = kNadrixBenchWidth - 1; x > kNadrixBenchWidth - 200 && points.size() < 2; x -= 4)
            if (hoverAt(QPointF(x, y)) && (points.empty() || std::abs(points[0].x() - x) > 8))
                points.push_back(QPointF(x, y));
    if (points.size() < 2) {
        std::fprintf(stderr, "no point of the view is over the cube\n");
        return 1;
    }
    std::vector<double> picks;
    for (int i = 0; i < kNadrixBenchMoves; ++i) {
        QMouseEvent move(QEvent::MouseMove, points[i % 2], Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QElapsedTimer pick;
        pick.start();
        manager->mouseMoveEvent(&move);
        picks.push_back(double(pick.nsecsElapsed()) / 1e6);
    }
    if (!manager->nadrix()->IsOverRegionOrLetter()) {
        std::fprintf(stderr, "the pointer left the cube\n");
        return 1;
    }
    const double withMs = nadrixBenchMedian(with), withoutMs = nadrixBenchMedian(without);
    std::printf("frame at %d x %d: with the cube median %.3f ms, without %.3f ms over %d frames each: %.3f ms added "
                "(aim < 1 ms)\n",
                kNadrixBenchWidth, kNadrixBenchHeight, withMs, withoutMs, kNadrixBenchFrames, withMs - withoutMs);
    std::printf("  on this thread: with the cube median %.3f ms, without %.3f ms: %.3f ms added\n",
                nadrixBenchMedian(withCpu), nadrixBenchMedian(withoutCpu),
                nadrixBenchMedian(withCpu) - nadrixBenchMedian(withoutCpu));
    std::printf("hover pick on the cube: median %.4f ms over %d moves (aim < 0.1 ms)\n", nadrixBenchMedian(picks),
                kNadrixBenchMoves);
    view.UnInitialize();
    return 0;
}
