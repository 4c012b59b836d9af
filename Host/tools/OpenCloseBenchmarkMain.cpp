// OrivOpenCloseBenchmark: starts the application as terrovan does, with a
// private home, and times opening and closing a model through the
// application's own OpenDocument and CloseDocument, with the process's
// memory before, at its peak and after, and how long the tiles take to
// arrive once the window is usable. Makes the sample model first when
// it is not there. scripts/open-benchmark runs it.
//   OrivOpenCloseBenchmark FOLDER NAME [features] [runs]

#include "BenchmarkMemory.h"
#include "BenchmarkStudio.h"

#include <Studio/StudioApp.h>
#include <Studio/StudioLib.h>
#include <Studio/StudioMainWindow.h>

#include <Framework/KvonDocument.h>
#include <Framework/KvonView.h>
#include <Oriv_Platform/TimingTool.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/RenderList.h>
#include <Oriv_Data/SampleModel.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QOpenGLWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <dlfcn.h>
#include <malloc.h>
#include <cstdlib>
#include <vector>

namespace {

// CPU seconds of this thread or of the whole process: on a loaded machine
// the wall-clock figures mostly measure the load.
double openBenchCpuSeconds(clockid_t clock)
{
    timespec t{};
    return clock_gettime(clock, &t) == 0 ? double(t.tv_sec) + double(t.tv_nsec) / 1e9 : 0.0;
}

// The machine's load, printed with the figures, which depend on it.
QString openBenchLoadAverage()
{
    const std::string load = kvon::TimingTool::LoadAverage();
    return load.empty() ? QString() : QStringLiteral("load average: ") + QString::fromStdString(load);
}

double openBenchMedian(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// The triangles drawn and the bytes their meshes hold on the CPU (the
// picking trees and the GPU copies come on top).
struct OpenBenchDrawn {
    size_t triangles = 0;
    size_t ground = 0; // of them in the ground
    double meshMb = 0.0;
};

OpenBenchDrawn openBenchDrawn(const kvon::BrivoGraphicsContext* gc)
{
    OpenBenchDrawn drawn;
    if (!gc)
        return drawn;
    size_t bytes = 0;
    for (const auto& entry : gc->renderList()->snapshot())
        for (const auto& tree : entry->meshes) {
            const kvon::SceneMesh& mesh = tree->mesh();
            drawn.triangles += mesh.triangleCount();
            if (entry->ground)
                drawn.ground += mesh.triangleCount();
            bytes += mesh.positions.capacity() * sizeof(kvon::Vec3f) + mesh.colors.capacity() * sizeof(kvon::Color)
                     + (mesh.indices.capacity() + mesh.triangleObjects.capacity()) * sizeof(uint32_t)
                     + mesh.objects.capacity() * sizeof(kvon::ObjectInfo);
        }
    drawn.meshMb = bytes / 1048576.0;
    return drawn;
}

// The heap's live bytes split between the program and the software
// renderer, from scripts/alloc-split's preload when it is loaded
// (ORIV_ALLOC_SPLIT=1 in scripts/open-benchmark); absent otherwise.
struct OpenBenchSplit {
    using Report = void (*)(double*, double*, double*, double*, int);
    using Reset = void (*)();
    Report report = reinterpret_cast<Report>(dlsym(RTLD_DEFAULT, "allocsplit_report"));
    Reset reset = reinterpret_cast<Reset>(dlsym(RTLD_DEFAULT, "allocsplit_reset_peak"));
    double programBefore = 0.0, rendererBefore = 0.0;

    explicit operator bool() const { return report && reset; }
    void start()
    {
        double peakProgram = 0.0, peakRenderer = 0.0;
        report(&programBefore, &rendererBefore, &peakProgram, &peakRenderer, 0);
        reset();
    }
    void print(int table) const
    {
        double program = 0.0, renderer = 0.0, peakProgram = 0.0, peakRenderer = 0.0;
        if (table)
            std::printf("    live heap by library, with all drawn and at the heap's peak since the open:\n");
        report(&program, &renderer, &peakProgram, &peakRenderer, table);
        std::printf("  heap in use above before the open, with all drawn: the program %.0f MB, the software renderer "
                    "%.0f MB; at the heap's peak: the program %.0f MB, the software renderer %.0f MB\n",
                    program - programBefore, renderer - rendererBefore, peakProgram - programBefore,
                    peakRenderer - rendererBefore);
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: OrivOpenCloseBenchmark FOLDER NAME [features] [runs]\n");
        return 1;
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const QString name = QString::fromLocal8Bit(argv[2]);
    const int features = argc > 3 ? std::atoi(argv[3]) : 1000000;
    const int runs = argc > 4 ? std::max(1, std::atoi(argv[4])) : 3;

    BenchmarkStudio studio(argv[0]);
    if (!studio.app)
        return 1;
    StudioApp& app = *studio.app;

    const QString path = QDir(folder).filePath(name + QStringLiteral(".sqlite"));
    if (!QFile::exists(path)) {
        kvon::SampleModelOptions options;
        options.features = features;
        QString error;
        QDir().mkpath(folder);
        if (!kvon::CreateSampleModel(folder, name, options, &error)) {
            std::fprintf(stderr, "cannot make the sample model: %s\n", qPrintable(error));
            return 1;
        }
    }

    if (!studio.start())
        return 1;

    std::printf("%s\n", qPrintable(openBenchLoadAverage()));
    // The aims count memory above an empty model: one of a single feature
    // is opened and closed first, so the panels, shaders and views any
    // model's first open loads are in the baseline.
    {
        const double bare = benchmarkStatusMb("VmRSS:");
        const QString emptyPath = QDir(folder).filePath(QStringLiteral("Empty.sqlite"));
        kvon::SampleModelOptions options;
        options.features = 1;
        QString error;
        if (!QFile::exists(emptyPath) && !kvon::CreateSampleModel(folder, QStringLiteral("Empty"), options, &error)) {
            std::fprintf(stderr, "cannot make the empty model: %s\n", qPrintable(error));
            return 1;
        }
        if (!app.OpenDocument(emptyPath, false, false, false, nullptr)) {
            std::fprintf(stderr, "the empty model did not open\n");
            return 1;
        }
        for (int i = 0; i < 100; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        app.CloseDocument();
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::printf("an empty model (one feature) opened and closed first: %.0f MB, %.0f MB more than the application "
                    "without a model\n",
                    benchmarkStatusMb("VmRSS:"), benchmarkStatusMb("VmRSS:") - bare);
    }
    std::vector<double> opens, closes, peaks, drawnAll;
    OpenBenchSplit split;
    for (int run = 0; run < runs; ++run) {
        const double before = benchmarkStatusMb("VmRSS:");
        if (run == 0) {
            const struct mallinfo2 heap = mallinfo2();
            std::printf("before the first open: heap in use %.0f MB, resident %.0f MB anonymous and %.0f MB of files\n",
                        (heap.uordblks + heap.hblkhd) / 1048576.0, benchmarkStatusMb("RssAnon:"),
                        benchmarkStatusMb("RssFile:"));
        }
        benchmarkResetPeak();
        if (split)
            split.start();
        QElapsedTimer clock;
        const double mainCpu = openBenchCpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        const double processCpu = openBenchCpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        clock.start();
        kvon::KvonDocument* doc = app.OpenDocument(path, false, false, false, nullptr);
        QCoreApplication::processEvents();
        const double open = clock.nsecsElapsed() / 1e9;
        const double openMainCpu = openBenchCpuSeconds(CLOCK_THREAD_CPUTIME_ID) - mainCpu;
        const double openProcessCpu = openBenchCpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - processCpu;
        if (!doc) {
            std::fprintf(stderr, "the model did not open\n");
            return 1;
        }
        const double peak = benchmarkStatusMb("VmHWM:") - before;

        // The tiles arrive after the open: until the view has drawn them
        // all, the longest wait of the event loop says how responsive the
        // window stayed meanwhile.
        clock.restart();
        double longestWait = 0.0;
        kvon::KvonView* view = app.ActiveDocumentView();
        kvon::BrivoGraphicsContext* gc = view ? view->GetGC() : nullptr;
        // Done once nothing is pending and no frame came for a while: the
        // time is that of the last frame drawn.
        int frames = view ? view->framesDrawn() : 0;
        const int firstFrame = frames;
        const auto settle = [&] {
            qint64 lastFrame = 0;
            QElapsedTimer since;
            since.start();
            for (qint64 last = since.nsecsElapsed(); gc && since.elapsed() < 600000;) {
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
                const qint64 now = since.nsecsElapsed();
                longestWait = std::max(longestWait, (now - last) / 1e9);
                last = now;
                if (view->framesDrawn() != frames) {
                    frames = view->framesDrawn();
                    lastFrame = now;
                }
                if (gc->pendingTileMeshes() == 0 && !view->drawingIncomplete() && now - lastFrame > 500000000)
                    break;
            }
            return lastFrame;
        };
        const qint64 lastFrame = settle();
        const int drawnFrames = frames - firstFrame;
        const double tiles = lastFrame / 1e9;
        const double tilesProcessCpu = openBenchCpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - processCpu;
        const double tilesPeak = benchmarkStatusMb("VmHWM:") - before;
        const double drawn = benchmarkStatusMb("VmRSS:") - before;
        const OpenBenchDrawn meshes = openBenchDrawn(gc);
        const size_t fullTriangles = gc ? gc->fullDetailTriangles() : 0;
        const int coarseTiles = gc ? gc->coarseTiles() : 0;
        const int coarseGround = gc ? gc->coarseGroundTiles() : 0;
        const struct mallinfo2 drawnHeap = mallinfo2();
        if (split)
            split.print(qEnvironmentVariableIntValue("ORIV_ALLOC_SPLIT_TABLE"));
        // ORIV_OPEN_BENCHMARK_SHOT=<file.png>: what the view shows with all drawn.
        if (const QString shot = qEnvironmentVariable("ORIV_OPEN_BENCHMARK_SHOT"); !shot.isEmpty() && app.MainWindow())
            for (QOpenGLWidget* gl : app.MainWindow()->findChildren<QOpenGLWidget*>())
                if (gl->isVisible() && gl->width() > 400)
                    gl->grabFramebuffer().save(shot);
        // What the allocator keeps of memory already freed (the tile
        // workers' arenas) against what the drawn model holds.
        malloc_trim(0);
        const double trimmed = benchmarkStatusMb("VmRSS:") - before;

        // Close over a corner of the model: the tiles there are made in full.
        double closeUp = 0.0;
        if (gc && !gc->renderList()->isEmpty()) {
            const kvon::BBox3d box = gc->renderList()->bounds();
            const kvon::Vec3d target(box.min[0] + 0.1 * (box.max[0] - box.min[0]),
                                     box.min[1] + 0.1 * (box.max[1] - box.min[1]), 0.5 * (box.min[2] + box.max[2]));
            gc->setViewPoint(kvon::ViewPoint(target + kvon::Vec3d(-120.0, -120.0, 120.0), target, kvon::Vec3d(0, 0, 1)));
            view->update();
            closeUp = settle() / 1e9;
            if (const QString shot = qEnvironmentVariable("ORIV_OPEN_BENCHMARK_SHOT"); !shot.isEmpty())
                for (QOpenGLWidget* gl : app.MainWindow()->findChildren<QOpenGLWidget*>())
                    if (gl->isVisible() && gl->width() > 400)
                        gl->grabFramebuffer().save(QFileInfo(shot).path() + QStringLiteral("/close-")
                                                   + QFileInfo(shot).fileName());
        }
        const size_t closeUpFull = gc ? gc->fullDetailTriangles() : 0;

        clock.restart();
        app.CloseDocument();
        QCoreApplication::processEvents();
        const double close = clock.nsecsElapsed() / 1e9;
        const double after = benchmarkStatusMb("VmRSS:");
        // Whether what stays after a close is still allocated (a leak) or only
        // kept by the allocator: the heap in use against the resident memory,
        // once the events the close left (deferred deletes) are handled.
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        const struct mallinfo2 heap = mallinfo2();
        const double heapInUse = (heap.uordblks + heap.hblkhd) / 1048576.0;
        const double heapFree = heap.fordblks / 1048576.0;
        const double settledAnon = benchmarkStatusMb("RssAnon:");
        const double settledFile = benchmarkStatusMb("RssFile:");
        malloc_trim(0);
        const double settledTrimmed = benchmarkStatusMb("VmRSS:");
        std::printf("run %d: open %.2f s (cpu: %.2f s on the main thread, %.2f s in all), close %.2f s, peak %.0f MB "
                    "above before the open (%.0f MB), %.0f MB after\n"
                    "  all tiles drawn %.2f s after the open (cpu %.2f s in all since the open), longest wait of the "
                    "event loop meanwhile %.3f s, peak %.0f MB above before the open, %.0f MB with all drawn\n",
                    run + 1, open, openMainCpu, openProcessCpu, close, peak, before, after, tiles, tilesProcessCpu,
                    longestWait, tilesPeak, drawn);
        std::printf("  drawn: %zu triangles in %d frames (%zu of them in the ground, %d ground tiles coarser, %zu in "
                    "tiles in full detail, %d tiles coarse), their meshes %.0f MB; %.0f MB above before the open once "
                    "the allocator gave back what it kept (heap in use %.0f MB, free in the heap %.0f MB before)\n",
                    meshes.triangles, drawnFrames, meshes.ground, coarseGround, fullTriangles, coarseTiles,
                    meshes.meshMb, trimmed, (drawnHeap.uordblks + drawnHeap.hblkhd) / 1048576.0,
                    drawnHeap.fordblks / 1048576.0);
        std::printf("  close over a corner: its tiles in full %.2f s after the camera moved (%zu triangles in full "
                    "detail)\n",
                    closeUp, closeUpFull);
        std::printf("  after the close: heap in use %.0f MB, free in the heap %.0f MB, resident %.0f MB anonymous and "
                    "%.0f MB of files; %.0f MB after a further trim\n",
                    heapInUse, heapFree, settledAnon, settledFile, settledTrimmed);
        std::fflush(stdout);
        opens.push_back(open);
        closes.push_back(close);
        peaks.push_back(peak);
        drawnAll.push_back(drawn);
    }
    std::printf("%s (%s, %.0f MB): open median %.2f s, close median %.2f s, peak median %.0f MB above before the "
                "open, with all drawn median %.0f MB above\n",
                qPrintable(QFileInfo(path).fileName()), qPrintable(QString::number(features)),
                QFileInfo(path).size() / 1048576.0, openBenchMedian(opens), openBenchMedian(closes),
                openBenchMedian(peaks), openBenchMedian(drawnAll));
    app.UnloadPlugins();
    kvon::ShutdownStudioLib();
    return 0;
}
