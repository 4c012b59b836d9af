// Times the 3-D view on a sample model: from opening the model to the first
// frame that shows it (and to the first frame of all its tiles), then frames
// drawn while the camera orbits the model (median of 300). Needs an X server
// with OpenGL; scripts/view-benchmark runs it under Xvfb.
//   OrivViewBenchmark [features] [folder]   (default 100000, a temporary folder)
// ORIV_LEVEL_PIXELS=<pixels> sets the error on screen the level of detail
// allows (SceneRenderer::DefaultLevelPixels otherwise); the orbit is then
// drawn again, fewer frames, in full everywhere for comparison.
// The orbit's frames are drawn as the camera moves, at the tiles' moving
// levels (BrivoViewBase::setMovingLevelBias; ORIV_MOVING_LEVEL_BIAS=<factor>
// sets it, 1 draws them as still frames); then, once the camera has rested,
// the still frame. ORIV_VIEW_SHOTS=<folder> saves a mid-orbit frame and the
// still frame of its camera, the last still frame and a screenshot of it
// there, and compares each pair.
// Each frame is drawn as strips at once, each by its own context and thread,
// as the view draws it (BrivoViewBase::framePartsWanted: with llvmpipe on
// fewer threads than cores); ORIV_FRAME_PARTS=<n> sets their number.

#include <Oriv_Platform/TimingTool.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/Layer.h>
#include <Oriv_Data/SampleModel.h>
#include <Oriv_Flarex/BrivoViewBase.h>
#include <Oriv_Generator/TileMeshGenerator.h>
#include <Oriv_Image/IImage.h>
#include <Oriv_Platform/tools/BenchmarkHome.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/RenderList.h>
#include <Oriv_Visualization/SceneParts.h>
#include <Oriv_Visualization/SceneRenderer.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <map>
#include <memory>
#include <vector>

using namespace kvon;

namespace {

constexpr int kBenchWidth = 1920;
constexpr int kBenchHeight = 1080;
constexpr int kBenchFrames = 300;
constexpr double kBenchPi = 3.14159265358979323846;

class BenchView : public BrivoViewBase {
public:
    ToolManager* GetToolManager() override { return nullptr; }

    // Frames are drawn by drawFrame only, as the view's frame loop draws
    // them: the widget's own repaint after a frame that left uploads for
    // later would draw that frame twice.
    void paintEvent(QPaintEvent*) override {}

    // One frame drawn to the end (llvmpipe draws on its threads after the
    // calls return); presenting it on screen is not counted.
    void drawFrame()
    {
        Render(0.0, false);
        makeCurrent();
        context()->functions()->glFinish();
        doneCurrent();
    }
};

// A camera on a circle around the model's centre, 35 degrees above it.
double benchCpuMs(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double benchMedianOf(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

ViewPoint benchOrbit(const BBox3d& box, double angle)
{
    const Vec3d centre = (box.min + box.max) * 0.5;
    const double radius = 0.5 * std::hypot(box.max.x - box.min.x, box.max.y - box.min.y);
    const double distance = 1.9 * radius, elevation = 35.0 * kBenchPi / 180.0;
    const Vec3d eye = centre + Vec3d(std::cos(angle) * std::cos(elevation), std::sin(angle) * std::cos(elevation),
                                     std::sin(elevation)) *
                                   distance;
    return ViewPoint(eye, centre, Vec3d(0, 0, 1));
}

} // namespace

int main(int argc, char** argv)
{
    BenchmarkHome home;
    if (!home.isValid())
        return 2;
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int features = args.size() > 1 ? args[1].toInt() : 100000;
    QTemporaryDir temporary;
    const QString folder = args.size() > 2 ? args[2] : temporary.path();
    if (features < 1 || folder.isEmpty()) {
        std::fprintf(stderr, "usage: OrivViewBenchmark [features] [folder]\n");
        return 2;
    }
    const QString name = QStringLiteral("ViewBench%1").arg(features);
    const QString path = QDir(folder).absoluteFilePath(name + QStringLiteral(".sqlite"));
    SampleModelOptions options;
    options.features = features;
    QString error;
    if (!QFile::exists(path) && !CreateSampleModel(folder, name, options, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const BBox3d area(Vec3d(options.originX, options.originY, 0.0),
                      Vec3d(options.originX + options.size, options.originY + options.size, 0.0));

    BenchView view;
    view.resize(kBenchWidth, kBenchHeight);
    view.show();
    // The window and its OpenGL context exist before the clock starts, and
    // it has drawn once, empty, as the main window has when a user opens a
    // model.
    while (!view.isValid() && view.graphicsAvailable())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    if (!view.graphicsAvailable() || !view.isValid()) {
        std::fprintf(stderr, "no OpenGL: run under xvfb-run (scripts/view-benchmark)\n");
        return 1;
    }
    view.drawFrame();

    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<Database> db = Database::Open(path.toStdWString(), &error, Database::OpenMode::ReadOnly);
    if (!db) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    if (!view.Initialize(L"/bench/", true))
        return 1;
    auto* gc = static_cast<BrivoGraphicsContext*>(view.canvas());
    if (const char* pixels = std::getenv("ORIV_LEVEL_PIXELS"))
        view.sceneRenderer()->setLevelOfDetail(true, std::atof(pixels));
    const char* movingBias = std::getenv("ORIV_MOVING_LEVEL_BIAS");
    const double bias = movingBias ? std::atof(movingBias) : SceneRenderer::MovingLevelBias;
    view.setMovingLevelBias(bias);
    const char* shots = std::getenv("ORIV_VIEW_SHOTS");
    // ORIV_VIEW_EFFECTS=1: the quality preset's shadows and ambient occlusion
    // (medium) under a sun 45 degrees high in the south-east; 2 the shadows
    // alone, 3 the occlusion alone.
    const int effects = std::getenv("ORIV_VIEW_EFFECTS") ? std::atoi(std::getenv("ORIV_VIEW_EFFECTS")) : 0;
    if (effects >= 1 && effects <= 3) {
        VisOptions options = gc->getVisOptions();
        options.lodQuality = 1.1;
        options.shadows = effects != 3;
        options.ambientOcclusion = effects != 2 ? 3 : 0;
        options.sunAltitude = 45.0f;
        options.sunAzimuth = 135.0f;
        gc->setVisOptions(options);
    }
    // ORIV_VIEW_HIDDEN_LAYERS=<id>,<id> hides those layers (the ids printed
    // below), so what each costs an orbiting frame shows.
    if (const char* hidden = std::getenv("ORIV_VIEW_HIDDEN_LAYERS"))
        for (const QString& id : QString::fromLatin1(hidden).split(QLatin1Char(','), Qt::SkipEmptyParts))
            gc->setLayerVisible(id.trimmed().toLongLong(), false);
    gc->setViewPoint(benchOrbit(area, 0.0));
    // Every tile in full, as the camera orbits: the figures are the renderer's.
    gc->setFullDetailBudget(std::numeric_limits<size_t>::max());
    gc->setTileMeshSource(std::make_shared<TileMeshGenerator>(db.get()));
    for (const Layer& layer : Layer::GetLayers(db.get()))
        gc->LoadTileCache(std::make_shared<const TileSetInfo>(layer.getID(), layer.getName(), layer.getClassIDs(),
                                                              layer.isGround(), nullptr),
                          L"");
    // Each change of the scene is drawn, and a frame that left uploads for
    // later is followed by another, as the view's frame loop does.
    double firstFrame = -1.0, completeFrame = -1.0;
    uint64_t drawnScene = 0;
    while (completeFrame < 0.0 && clock.elapsed() < 120000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const uint64_t scene = gc->getSceneTransactionNumber();
        if (scene == drawnScene && !view.drawingIncomplete())
            continue;
        const bool complete = gc->pendingTileMeshes() == 0;
        drawnScene = scene;
        view.drawFrame();
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        if (firstFrame < 0.0 && !gc->renderList()->isEmpty())
            firstFrame = seconds;
        if (complete && !view.drawingIncomplete())
            completeFrame = seconds;
    }
    if (completeFrame < 0.0) {
        std::fprintf(stderr, "the model's tiles did not arrive within 120 s\n");
        return 1;
    }
    size_t triangles = 0;
    struct LayerCounts {
        size_t all = 0, closed = 0, tiles = 0, tilesWithLevels = 0, inTilesWithLevels = 0;
        size_t levels[3] = {0, 0, 0};
        double errors[3] = {0, 0, 0};
    };
    std::map<int64_t, LayerCounts> layerTriangles;
    for (const auto& entry : gc->renderList()->snapshot()) {
        auto& counts = layerTriangles[entry->layer];
        ++counts.tiles;
        size_t inTile = 0;
        for (const auto& mesh : entry->meshes) {
            inTile += mesh->mesh().triangleCount();
            if (mesh->mesh().closed)
                counts.closed += mesh->mesh().triangleCount();
        }
        triangles += inTile;
        counts.all += inTile;
        if (!entry->levels.empty()) {
            ++counts.tilesWithLevels;
            counts.inTilesWithLevels += inTile;
        }
        for (size_t l = 0; l < entry->levels.size() && l < 3; ++l) {
            counts.levels[l] += entry->levels[l].triangles;
            counts.errors[l] = std::max(counts.errors[l], entry->levels[l].error);
        }
    }

    // Beside the wall clock, the CPU time of the process and of this thread
    // (llvmpipe sets triangles up here and rasterises them on its own
    // threads), which other work on the machine disturbs less.
    QImage movingShot;
    std::vector<double> frames, cpu, thread, drawnTriangles, coarseTiles, drawnTiles, drawCalls, facingAway;
    frames.reserve(kBenchFrames);
    const int drawnBefore = view.framesDrawn();
    for (int i = 0; i < kBenchFrames; ++i) {
        gc->setViewPoint(benchOrbit(area, 2.0 * kBenchPi * (i + 1) / kBenchFrames));
        QElapsedTimer frame;
        const double cpuStart = benchCpuMs(CLOCK_PROCESS_CPUTIME_ID);
        const double threadStart = benchCpuMs(CLOCK_THREAD_CPUTIME_ID);
        frame.start();
        view.drawFrame();
        frames.push_back(double(frame.nsecsElapsed()) / 1e6);
        cpu.push_back(benchCpuMs(CLOCK_PROCESS_CPUTIME_ID) - cpuStart);
        thread.push_back(benchCpuMs(CLOCK_THREAD_CPUTIME_ID) - threadStart);
        const SceneRenderer::DrawCounts counts =
            view.sceneParts() ? view.sceneParts()->lastDrawCounts() : view.sceneRenderer()->lastDrawCounts();
        drawnTriangles.push_back(double(counts.triangles));
        coarseTiles.push_back(double(counts.coarseTiles));
        drawnTiles.push_back(double(counts.tiles));
        drawCalls.push_back(double(counts.drawCalls));
        facingAway.push_back(double(counts.trianglesFacingAway));
        if (shots && i == kBenchFrames / 2)
            movingShot = view.grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    }
    const int drawn = view.framesDrawn() - drawnBefore - (shots ? 1 : 0);
    const bool movedAtTheEnd = view.cameraMoving();
    // The camera rests: the settle timer asks for a frame in full.
    const auto rest = [&] {
        QElapsedTimer resting;
        resting.start();
        while (resting.elapsed() < BrivoViewBase::kSettleMilliseconds + 150)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        view.drawFrame();
    };
    const auto differing = [](const QImage& a, const QImage& b) {
        long long n = 0;
        for (int y = 0; y < std::min(a.height(), b.height()); ++y)
            for (int x = 0; x < std::min(a.width(), b.width()); ++x)
                n += a.pixel(x, y) != b.pixel(x, y);
        return n;
    };
    long long movingDifferent = -1;
    if (shots) {
        // The mid-orbit frame against the still frame of its camera.
        movingShot.save(QDir(shots).filePath(QStringLiteral("orbit-moving.png")));
        gc->setViewPoint(benchOrbit(area, 2.0 * kBenchPi * (kBenchFrames / 2 + 1) / kBenchFrames));
        view.drawFrame();
        rest();
        const QImage still = view.grabFramebuffer().convertToFormat(QImage::Format_RGB32);
        still.save(QDir(shots).filePath(QStringLiteral("orbit-moving-at-rest.png")));
        movingDifferent = differing(movingShot, still);
        gc->setViewPoint(benchOrbit(area, 2.0 * kBenchPi));
        view.drawFrame();
    }
    rest();
    const SceneRenderer::DrawCounts settled =
        view.sceneParts() ? view.sceneParts()->lastDrawCounts() : view.sceneRenderer()->lastDrawCounts();
    const bool movedAfterRest = view.cameraMoving();
    long long shotDifferent = -1;
    if (shots) {
        const QImage still = view.grabFramebuffer().convertToFormat(QImage::Format_RGB32);
        still.save(QDir(shots).filePath(QStringLiteral("orbit-still.png")));
        if (const std::unique_ptr<IImage> shot = gc->screenShot(kBenchWidth, kBenchHeight, nullptr)) {
            QImage picture(kBenchWidth, kBenchHeight, QImage::Format_RGB32);
            for (int y = 0; y < kBenchHeight; ++y) {
                const uint8_t* row = shot->lineData(unsigned(y));
                for (int x = 0; x < kBenchWidth; ++x)
                    picture.setPixel(x, y, qRgb(row[4 * x], row[4 * x + 1], row[4 * x + 2]));
            }
            shotDifferent = differing(picture, still);
            picture.save(QDir(shots).filePath(QStringLiteral("orbit-screenshot.png")));
        }
    }
    // The same orbit (fewer frames) with the GPU culling every back face
    // itself, then in full everywhere as well, for comparison.
    const auto orbitAgain = [&](std::vector<double>& times, std::vector<double>& handed) {
        for (int i = 0; i < kBenchFrames / 5; ++i) {
            gc->setViewPoint(benchOrbit(area, 2.0 * kBenchPi * (5 * i + 1) / kBenchFrames));
            QElapsedTimer frame;
            frame.start();
            view.drawFrame();
            times.push_back(double(frame.nsecsElapsed()) / 1e6);
            handed.push_back(double(view.sceneParts() ? view.sceneParts()->lastDrawCounts().triangles
                                                      : view.sceneRenderer()->lastDrawCounts().triangles));
        }
    };
    // (The strips' renderers keep their defaults: compared in one piece only.)
    std::vector<double> unsortedFrames, unsortedTriangles, fullFrames, fullTriangles;
    if (!view.sceneParts()) {
        view.sceneRenderer()->setFacingCulling(false);
        orbitAgain(unsortedFrames, unsortedTriangles);
        view.sceneRenderer()->setLevelOfDetail(false);
        orbitAgain(fullFrames, fullTriangles);
    }
    size_t tilesWithLevels = 0, levelTriangles[3] = {0, 0, 0};
    for (const auto& [layer, counts] : layerTriangles) {
        tilesWithLevels += counts.tilesWithLevels;
        for (int l = 0; l < 3; ++l)
            levelTriangles[l] += counts.levels[l];
    }
    std::sort(frames.begin(), frames.end());
    const double median = frames[frames.size() / 2];
    std::printf("load average: %s\n", TimingTool::LoadAverage().c_str());
    const char* llvmpipeThreads = std::getenv("LP_NUM_THREADS");
    std::printf("view of %d features (%zu triangles) at %d x %d, %s llvmpipe threads (%d cores):\n", features,
                triangles, kBenchWidth, kBenchHeight, llvmpipeThreads ? llvmpipeThreads : "default",
                QThread::idealThreadCount());
    std::printf("  effects: %s\n", effects == 1   ? "shadows and ambient occlusion (medium)"
                                     : effects == 2 ? "shadows"
                                     : effects == 3 ? "ambient occlusion (medium)"
                                                    : "off (ORIV_VIEW_EFFECTS=1 draws them)");
    std::printf("  frame drawn as %d strips at once (ORIV_FRAME_PARTS=1 draws it in one)\n", view.sceneParts() ? view.sceneParts()->count() : 1);
    std::printf("  first frame with the model %.2f s (aim < 1 s), all its tiles drawn %.2f s\n", firstFrame,
                completeFrame);
    std::printf("  orbit: median frame %.1f ms = %.1f frames a second over %d frames (aim >= 20); slowest %.1f ms\n",
                median, 1000.0 / median, drawn, frames.back());
    std::printf("  orbit cpu: median %.1f ms a frame, %.1f ms of it on this thread\n", benchMedianOf(cpu),
                benchMedianOf(thread));
    std::printf("  orbit draws a median %.0f triangles, %.0f tiles coarser than in full (level of detail; %zu tiles "
                "have coarser levels: %zu, %zu and %zu triangles in all at their first, second and third)\n",
                benchMedianOf(drawnTriangles), benchMedianOf(coarseTiles), tilesWithLevels, levelTriangles[0],
                levelTriangles[1], levelTriangles[2]);
    std::printf("  orbit drawn as the camera moves: %s (moving levels at %.2f times the still error); then, "
                "%d ms after it stopped, the still frame: %s, %zu triangles, %zu tiles coarser than in full\n",
                movedAtTheEnd ? "yes" : "no", bias, BrivoViewBase::kSettleMilliseconds + 150,
                movedAfterRest ? "still moving" : "in full", settled.triangles, settled.coarseTiles);
    if (shotDifferent >= 0)
        std::printf("  pictures in %s: the still frame and a screenshot of it differ in %lld pixels, the mid-orbit "
                    "frame and the still frame of its camera in %lld\n",
                    shots, shotDifferent, movingDifferent);
    std::printf("  orbit draws a median %.0f tiles in %.0f draw calls; %.0f triangles of closed meshes left out "
                "before the GPU as facing away\n",
                benchMedianOf(drawnTiles), benchMedianOf(drawCalls), benchMedianOf(facingAway));
    if (view.sceneParts()) {
        std::printf("  (the orbits with every back face culled by the GPU and without level of detail are drawn in one "
                    "strip only)\n");
    } else {
        std::printf("  orbit with every back face culled by the GPU: median frame %.1f ms = %.1f frames a second, %.0f "
                    "triangles\n",
                    benchMedianOf(unsortedFrames), 1000.0 / benchMedianOf(unsortedFrames),
                    benchMedianOf(unsortedTriangles));
        std::printf("  orbit without level of detail either: median frame %.1f ms = %.1f frames a second, %.0f "
                    "triangles\n",
                    benchMedianOf(fullFrames), 1000.0 / benchMedianOf(fullFrames), benchMedianOf(fullTriangles));
    }
    for (const auto& [layer, counts] : layerTriangles)
        std::printf("  layer %lld: %zu triangles (%.1f %%), %zu of them in closed meshes; %zu of its %zu tiles have "
                    "coarser levels: %zu triangles in full, %zu, %zu and %zu at their first, second and third (errors up "
                    "to %.2f, %.2f and %.2f)\n",
                    static_cast<long long>(layer), counts.all,
                    100.0 * double(counts.all) / double(std::max<size_t>(triangles, 1)), counts.closed,
                    counts.tilesWithLevels, counts.tiles, counts.inTilesWithLevels, counts.levels[0],
                    counts.levels[1], counts.levels[2], counts.errors[0], counts.errors[1], counts.errors[2]);
    view.UnInitialize(); // waits for generation before the model closes
    return drawn == kBenchFrames ? 0 : 1;
}
