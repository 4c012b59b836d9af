// Renderer benchmark: a generated scene of about 280,000 triangles and 2,000
// features drawn at 1920 x 1080 offscreen. Prints the median frame time, the
// time of one pick, of a full-screen id image and the extra time of 200
// labels in the overlay, a corner view drawn culled and with every tile
// drawn, and the frame and id image with the coarser levels the view draws
// far tiles at, and the frame as strips drawn at once (ORIV_FRAME_PARTS=<n>
// compares n strips with one; 2, 3 and 4 otherwise). Needs OpenGL 3.3
// (scripts/render-benchmark runs it under xvfb-run). Not a test: it only
// reports. Beside each wall-clock time it prints the CPU time of the whole
// process (llvmpipe's threads included), which other work on the machine
// disturbs much less.
//   OrivRenderBenchmark [--export-scene <file>] [--frame-only] [--frame-image <png>]
// --export-scene writes the scene and camera for another drawing program
// (BenchSceneFile.h) and stops; --frame-only times the frame alone;
// --frame-image saves that frame's picture.

#include <Oriv_Platform/TimingTool.h>
#include <Oriv_Visualization/AnnoAPI.h>
#include <Oriv_Visualization/BrivoCamera.h>
#include <Oriv_Visualization/LabelSprites.h>
#include <Oriv_Visualization/MeshSimplifier.h>
#include <Oriv_Visualization/OffscreenRenderer.h>
#include <Oriv_Visualization/RenderList.h>
#include <Oriv_Visualization/SceneParts.h>
#include <Oriv_Visualization/SceneRenderer.h>

#include "BenchSceneFile.h"
#include "OffscreenBench.h"
#include "PipelineCounts.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace kvon;

namespace {

constexpr int BenchWidth = 1920;
constexpr int BenchHeight = 1080;
constexpr int BenchTiles = 4;          // 4 x 4 tiles
constexpr double BenchExtent = 2000.0; // metres across
constexpr int BenchGroundQuads = 200;  // 200 x 200 quads: 80,000 triangles
constexpr int BenchBuildings = 1999;   // with the ground: 2,000 features
constexpr int BenchPrismSides = 26;    // 100 triangles a building

// Wall-clock, process CPU and calling thread's CPU times of repeated runs.
// llvmpipe prepares the triangles on the calling thread and rasterises
// them on its own threads, so the calling thread's share is the part that
// more threads do not shorten.
struct BenchTimes {
    std::vector<double> wall, cpu, thread;
    template <typename Work>
    void measure(Work work)
    {
        QElapsedTimer timer;
        const double cpuStart = benchCpuMs(CLOCK_PROCESS_CPUTIME_ID);
        const double threadStart = benchCpuMs(CLOCK_THREAD_CPUTIME_ID);
        timer.start();
        work();
        wall.push_back(timer.nsecsElapsed() / 1e6);
        cpu.push_back(benchCpuMs(CLOCK_PROCESS_CPUTIME_ID) - cpuStart);
        thread.push_back(benchCpuMs(CLOCK_THREAD_CPUTIME_ID) - threadStart);
    }
};

int benchTileOf(double coordinate)
{
    return std::clamp(static_cast<int>((coordinate / BenchExtent + 0.5) * BenchTiles), 0, BenchTiles - 1);
}

// Ground in its own layer, buildings (prisms) in another, both cut into tiles.
RenderList& benchScene(RenderList& list, size_t& triangles)
{
    std::mt19937 random(5);
    std::uniform_real_distribution<double> position(-BenchExtent / 2 + 20, BenchExtent / 2 - 20);
    std::uniform_real_distribution<double> radius(4.0, 12.0), height(6.0, 60.0);
    const auto terrain = [](double x, double y) { return 8.0 * std::sin(x / 170.0) * std::cos(y / 230.0); };

    std::map<std::pair<int, int>, std::shared_ptr<SceneMesh>> ground, buildings;
    const auto meshOf = [](auto& tiles, int tx, int ty) -> SceneMesh& {
        auto& mesh = tiles[{tx, ty}];
        if (!mesh)
            mesh = std::make_shared<SceneMesh>();
        return *mesh;
    };
    // The ground of each tile is one grid of shared vertices.
    const int quadsPerTile = BenchGroundQuads / BenchTiles;
    const double step = BenchExtent / BenchGroundQuads;
    for (int tx = 0; tx < BenchTiles; ++tx)
        for (int ty = 0; ty < BenchTiles; ++ty) {
            std::vector<Vec3d> grid;
            std::vector<uint32_t> indices;
            const int n = quadsPerTile + 1;
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j) {
                    const double x = -BenchExtent / 2 + (tx * quadsPerTile + i) * step;
                    const double y = -BenchExtent / 2 + (ty * quadsPerTile + j) * step;
                    grid.push_back(Vec3d(x, y, terrain(x, y)));
                }
            for (int i = 0; i < quadsPerTile; ++i)
                for (int j = 0; j < quadsPerTile; ++j) {
                    const uint32_t a = uint32_t(i * n + j), b = a + uint32_t(n);
                    indices.insert(indices.end(), {a, b, b + 1, a, b + 1, a + 1});
                }
            meshOf(ground, tx, ty).addFeature(ObjectInfo(102, 1), grid, indices, Color(110, 140, 90));
        }
    for (int b = 0; b < BenchBuildings; ++b) {
        const double cx = position(random), cy = position(random), r = radius(random), h = height(random);
        const double z = terrain(cx, cy) - 1.0;
        std::vector<Vec3d> corners;
        std::vector<uint32_t> indices;
        const uint32_t n = BenchPrismSides;
        for (uint32_t k = 0; k < n; ++k) {
            const double a = 2.0 * M_PI * k / n;
            corners.push_back(Vec3d(cx + r * std::cos(a), cy + r * std::sin(a), z));
            corners.push_back(Vec3d(cx + r * std::cos(a), cy + r * std::sin(a), z + h));
        }
        for (uint32_t k = 0; k < n; ++k) {
            const uint32_t a = 2 * k, b2 = 2 * ((k + 1) % n);
            indices.insert(indices.end(), {a, b2, b2 + 1, a, b2 + 1, a + 1});
        }
        for (uint32_t k = 1; k + 1 < n; ++k) {
            indices.insert(indices.end(), {1, 2 * k + 1, 2 * k + 3}); // roof
            indices.insert(indices.end(), {0, 2 * k + 2, 2 * k});     // floor
        }
        SceneMesh& mesh = meshOf(buildings, benchTileOf(cx), benchTileOf(cy));
        mesh.closed = true;
        mesh.addFeature(ObjectInfo(208, b + 1), corners, indices,
                        Color(uint8_t(150 + b % 60), uint8_t(140 + b % 50), uint8_t(130 + b % 40)));
    }
    triangles = 0;
    for (auto* tiles : {&ground, &buildings})
        for (const auto& t : *tiles) {
            triangles += t.second->triangleCount();
            list.setTile(tiles == &ground ? 1 : 2, TileCoords(2, t.first.first, t.first.second), {t.second},
                         tiles == &ground);
        }
    return list;
}

// The labels' boxes, as the view knows them when it paints them.
std::vector<QRect> benchLabelBoxes()
{
    std::vector<QRect> boxes;
    for (int i = 0; i < 200; ++i)
        boxes.push_back(QRect((i * 97) % (BenchWidth - 160), (i * 53) % (BenchHeight - 30), 150, 22));
    return boxes;
}

void benchLabels(QPainter& painter, const std::vector<QRect>& boxes)
{
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (size_t i = 0; i < boxes.size(); ++i) {
        const QRect& box = boxes[i];
        painter.fillRect(box, QColor(255, 255, 255, 200));
        painter.setPen(Qt::black);
        painter.drawText(box, Qt::AlignCenter, QStringLiteral("Building %1").arg(i + 1));
    }
}

// The scene as drawn, for another program to draw the same.
bool benchExport(const RenderList::Snapshot& entries, const BrivoCamera& camera, const std::string& path)
{
    benchscene::Scene scene;
    scene.width = BenchWidth;
    scene.height = BenchHeight;
    const float clear[4] = {0.62f, 0.74f, 0.86f, 1.0f};
    std::copy(clear, clear + 4, scene.clear);
    const Mat4d view = camera.viewMatrix(Vec3d(0, 0, 0)), projection = camera.projectionMatrix(BenchWidth, BenchHeight);
    for (int i = 0; i < 16; ++i) {
        scene.view[i] = view[i];
        scene.projection[i] = projection[i];
    }
    for (const auto& entry : entries)
        for (const auto& tree : entry->meshes) {
            const SceneMesh& mesh = tree->mesh();
            benchscene::Mesh out;
            out.closed = mesh.closed;
            out.ground = entry->ground;
            out.origin[0] = mesh.origin.x;
            out.origin[1] = mesh.origin.y;
            out.origin[2] = mesh.origin.z;
            for (size_t v = 0; v < mesh.positions.size(); ++v) {
                out.positions.insert(out.positions.end(), {mesh.positions[v].x, mesh.positions[v].y, mesh.positions[v].z});
                const Color& c = mesh.colors[v];
                out.colors.insert(out.colors.end(), {c.r, c.g, c.b, c.a});
            }
            out.indices = mesh.indices;
            scene.meshes.push_back(std::move(out));
        }
    return benchscene::write(scene, path);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QGuiApplication app(argc, argv);
    std::string exportPath, imagePath;
    bool frameOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--export-scene" && i + 1 < argc)
            exportPath = argv[++i];
        else if (arg == "--frame-image" && i + 1 < argc)
            imagePath = argv[++i];
        else if (arg == "--frame-only")
            frameOnly = true;
        else {
            std::fprintf(stderr, "usage: %s [--export-scene <file>] [--frame-only] [--frame-image <png>]\n", argv[0]);
            return 2;
        }
    }

    RenderList list;
    size_t triangles = 0;
    QElapsedTimer timer;
    timer.start();
    benchScene(list, triangles);
    const double buildMs = timer.nsecsElapsed() / 1e6;
    const RenderList::Snapshot entries = list.snapshot();
    std::printf("scene: %zu triangles, 2000 features, %zu tiles; meshes and picking trees built in %.0f ms\n",
                triangles, entries.size(), buildMs);

    std::shared_ptr<RenderList> levelled;
    RenderList::Snapshot levelledEntries;
    BrivoCamera camera;
    camera.setViewPoint(ViewPoint(Vec3d(-900, -1100, 650), Vec3d(0, 0, 0), Vec3d(0, 0, 1)));
    camera.setViewportSize(BenchWidth, BenchHeight);
    SceneRenderer::fitClipRange(camera, entries);
    if (!exportPath.empty()) {
        if (!benchExport(entries, camera, exportPath)) {
            std::fprintf(stderr, "cannot write %s\n", exportPath.c_str());
            return 1;
        }
        std::printf("scene written to %s\n", exportPath.c_str());
        return 0;
    }

    // Frames: the live view's path (the renderer into a framebuffer object).
    QOpenGLContext context;
    QOffscreenSurface surface;
    if (!benchOffscreenContext(context, surface, "scripts/render-benchmark"))
        return 1;
    // Other work on the machine slows llvmpipe's threads: say how busy it was.
    std::printf("load average: %s\n", TimingTool::LoadAverage().c_str());
    std::printf("OpenGL: %s\n", reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER)));
    {
        SceneRenderer renderer;
        if (!renderer.initialize()) {
            std::fprintf(stderr, "no OpenGL 3.3 core profile\n");
            return 1;
        }
        // Depth and stencil combined, as the view's: the strips hand their
        // depth back in that layout.
        QOpenGLFramebufferObject fbo(BenchWidth, BenchHeight, QOpenGLFramebufferObject::CombinedDepthStencil);
        fbo.bind();
        QOpenGLFunctions* gl = context.functions();
        const auto region = SceneRenderer::Region::whole(BenchWidth, BenchHeight);
        // Labels as the view paints them: one overlay image kept between
        // frames, the last frame's boxes cleared, the labels painted again
        // and only their boxes handed over; and, for comparison, a new
        // full-size image each frame.
        QImage overlay(BenchWidth, BenchHeight, QImage::Format_ARGB32_Premultiplied);
        overlay.fill(Qt::transparent);
        const std::vector<QRect> boxes = benchLabelBoxes();
        QRegion painted;
        for (const QRect& box : boxes)
            painted += box;
        enum class Labels { None, Boxes, WholeImage };
        const auto frame = [&](BenchTimes& times, Labels labels) {
            times.measure([&] {
                renderer.drawColour(entries, nullptr, camera, region);
                if (labels == Labels::Boxes) {
                    QPainter painter(&overlay);
                    painter.setCompositionMode(QPainter::CompositionMode_Source);
                    // Each box cleared on its own: the union of overlapping
                    // boxes is many more, thinner rectangles.
                    for (const QRect& box : boxes)
                        painter.fillRect(box, Qt::transparent);
                    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
                    benchLabels(painter, boxes);
                    painter.end();
                    renderer.drawOverlay(overlay, painted);
                } else if (labels == Labels::WholeImage) {
                    QImage image(BenchWidth, BenchHeight, QImage::Format_ARGB32_Premultiplied);
                    image.fill(Qt::transparent);
                    QPainter painter(&image);
                    benchLabels(painter, boxes);
                    painter.end();
                    renderer.drawOverlay(image);
                }
                gl->glFinish();
            });
        };
        BenchTimes warm;
        frame(warm, Labels::Boxes); // uploads the meshes and the overlay
        frame(warm, Labels::WholeImage);
        BenchTimes plain, labelled, whole;
        for (int i = 0; i < 30; ++i) {
            frame(plain, Labels::None);
            frame(labelled, Labels::Boxes);
            frame(whole, Labels::WholeImage);
        }
        const double framems = benchMedian(plain.wall), frameCpu = benchMedian(plain.cpu);
        std::printf("frame at %d x %d: median %.2f ms (aim <= 26 ms; cpu %.2f ms, %.2f ms of it on this thread)\n",
                    BenchWidth, BenchHeight, framems, frameCpu, benchMedian(plain.thread));
        {
            const SceneRenderer::DrawCounts drew = renderer.lastDrawCounts();
            std::printf("  %zu triangles handed over in %zu draw calls, %zu tiles\n", drew.triangles, drew.drawCalls,
                        drew.tiles);
        }
        {
            benchscene::PipelineCounts pipeline(
                [&](const char* name) { return reinterpret_cast<void*>(context.getProcAddress(name)); });
            pipeline.begin();
            renderer.drawColour(entries, nullptr, camera, region);
            pipeline.end("  the frame");
        }
        if (!imagePath.empty()) {
            renderer.drawColour(entries, nullptr, camera, region);
            gl->glFinish();
            if (!fbo.toImage().save(QString::fromStdString(imagePath)))
                std::fprintf(stderr, "cannot write %s\n", imagePath.c_str());
        }
        if (frameOnly)
            return 0;
        std::printf("200 labels: median %.2f ms extra (aim < 3 ms; cpu %.2f ms)\n",
                    benchMedian(labelled.wall) - framems, benchMedian(labelled.cpu) - frameCpu);
        std::printf("200 labels in a new full-size image: median %.2f ms extra (cpu %.2f ms)\n",
                    benchMedian(whole.wall) - framems, benchMedian(whole.cpu) - frameCpu);
        // The view's label layer as the live view paints it (a new full-size
        // overlay each frame): 200 labels over the scene, their pictures made
        // on the first frame and then only placed while the camera moves.
        AnnoAPI annotations;
        std::mt19937 labelRandom(11);
        std::uniform_real_distribution<double> labelAt(-BenchExtent / 2 + 50, BenchExtent / 2 - 50);
        for (int i = 0; i < 200; ++i) {
            const AnnoID id = annotations.addAnno(AnnoConfig(), Vec3d(labelAt(labelRandom), labelAt(labelRandom), 20));
            annotations.updateContent(id, QStringLiteral("Building %1").arg(i + 1).toStdWString());
        }
        BenchTimes layer, movingPlain;
        BrivoCamera moving = camera;
        for (int i = 0; i < 31; ++i) {
            moving.setViewPoint(ViewPoint(Vec3d(-900 + 3 * i, -1100, 650), Vec3d(0, 0, 0), Vec3d(0, 0, 1)));
            movingPlain.measure([&] {
                renderer.drawColour(entries, nullptr, moving, region);
                gl->glFinish();
            });
            layer.measure([&] {
                renderer.drawColour(entries, nullptr, moving, region);
                QImage image(BenchWidth, BenchHeight, QImage::Format_RGBA8888_Premultiplied);
                image.fill(Qt::transparent);
                QPainter painter(&image);
                annotations.paint(painter, moving, BenchWidth, BenchHeight);
                painter.end();
                renderer.drawOverlay(image);
                gl->glFinish();
            });
        }
        const double firstLayer = layer.wall.front() - movingPlain.wall.front();
        layer.wall.erase(layer.wall.begin());
        layer.cpu.erase(layer.cpu.begin());
        movingPlain.wall.erase(movingPlain.wall.begin());
        movingPlain.cpu.erase(movingPlain.cpu.begin());
        std::printf("200 labels of the label layer, camera moving, in a new full-size image: median %.2f ms extra "
                    "(aim < 3 ms; cpu %.2f ms; the first frame, which makes their pictures, %.2f ms)\n",
                    benchMedian(layer.wall) - benchMedian(movingPlain.wall),
                    benchMedian(layer.cpu) - benchMedian(movingPlain.cpu), firstLayer);
        // The same labels as the live view now draws them: laid out once per
        // camera change, their pictures in one atlas texture uploaded once.
        BenchTimes atlasLayer, atlasPlain;
        for (int i = 0; i < 31; ++i) {
            moving.setViewPoint(ViewPoint(Vec3d(-900 + 3 * i, -1100, 650), Vec3d(0, 0, 0), Vec3d(0, 0, 1)));
            atlasPlain.measure([&] {
                renderer.drawColour(entries, nullptr, moving, region);
                gl->glFinish();
            });
            atlasLayer.measure([&] {
                renderer.drawColour(entries, nullptr, moving, region);
                const LabelSprites& laidOut = annotations.layout(moving, BenchWidth, BenchHeight, 1.0);
                std::vector<std::pair<QRect, QRect>> pieces;
                pieces.reserve(laidOut.sprites.size());
                for (const LabelSprites::Sprite& sprite : laidOut.sprites)
                    pieces.emplace_back(sprite.source, sprite.target);
                renderer.drawImagePieces(laidOut.atlas, pieces, BenchWidth, BenchHeight);
                gl->glFinish();
            });
        }
        const double firstAtlas = atlasLayer.wall.front() - atlasPlain.wall.front();
        for (BenchTimes* t : {&atlasLayer, &atlasPlain}) {
            t->wall.erase(t->wall.begin());
            t->cpu.erase(t->cpu.begin());
        }
        std::printf("200 labels of the label layer, camera moving, from one atlas texture: median %.2f ms extra "
                    "(aim < 3 ms; cpu %.2f ms; the first frame, which makes the atlas, %.2f ms)\n",
                    benchMedian(atlasLayer.wall) - benchMedian(atlasPlain.wall),
                    benchMedian(atlasLayer.cpu) - benchMedian(atlasPlain.cpu), firstAtlas);
        const SceneRenderer::DrawCounts all = renderer.lastDrawCounts();
        std::printf("  that frame drew %zu of %zu tiles, %zu triangles in %zu draw calls (%zu of closed meshes left "
                    "out before the GPU as facing away)\n",
                    all.tiles, all.tiles + all.tilesCulled, all.triangles, all.drawCalls, all.trianglesFacingAway);

        // The same scene seen from above its south-west corner, looking out:
        // most tiles lie behind the camera, and culling leaves them out.
        BrivoCamera corner;
        corner.setViewPoint(ViewPoint(Vec3d(-700, -700, 300), Vec3d(-900, -900, 0), Vec3d(0, 0, 1)));
        corner.setViewportSize(BenchWidth, BenchHeight);
        SceneRenderer::fitClipRange(corner, entries);
        const auto cornerFrame = [&](BenchTimes& times, bool culling) {
            renderer.setFrustumCulling(culling);
            times.measure([&] {
                renderer.drawColour(entries, nullptr, corner, region);
                gl->glFinish();
            });
        };
        BenchTimes culled, unculled;
        for (int i = 0; i < 30; ++i) {
            cornerFrame(culled, true);
            cornerFrame(unculled, false);
        }
        renderer.setFrustumCulling(true);
        cornerFrame(culled, true);
        const SceneRenderer::DrawCounts seen = renderer.lastDrawCounts();
        std::printf("corner frame: median %.2f ms culled (%zu of %zu tiles, %zu triangles; cpu %.2f ms), "
                    "%.2f ms with every tile drawn (cpu %.2f ms)\n",
                    benchMedian(culled.wall), seen.tiles, seen.tiles + seen.tilesCulled, seen.triangles,
                    benchMedian(culled.cpu), benchMedian(unculled.wall), benchMedian(unculled.cpu));

        // The same scene as the view gets it: each tile with the coarser
        // levels the graphics context makes, drawn through the same culling
        // and level of detail from the same camera.
        levelled = std::make_shared<RenderList>();
        QElapsedTimer levelTimer;
        levelTimer.start();
        for (const auto& entry : entries) {
            std::vector<std::shared_ptr<const SceneMesh>> meshes;
            for (const auto& tree : entry->meshes)
                meshes.push_back(tree->sharedMesh());
            levelled->setTileTrees(entry->layer, entry->tile, entry->meshes, entry->ground,
                                  MeshSimplifier::Levels(meshes, entry->ground));
        }
        const double levelMs = levelTimer.nsecsElapsed() / 1e6;
        levelledEntries = levelled->snapshot();
        BenchTimes detailed;
        for (int i = 0; i < 31; ++i)
            detailed.measure([&] {
                renderer.drawColour(levelledEntries, nullptr, camera, region);
                gl->glFinish();
            });
        const SceneRenderer::DrawCounts lod = renderer.lastDrawCounts();
        std::printf("frame through the view's culling and level of detail: median %.2f ms (cpu %.2f ms); drew %zu "
                    "of %zu tiles, %zu of them coarser, %zu triangles in %zu draw calls, %zu facing away left out "
                    "(levels made in %.0f ms)\n",
                    benchMedian(detailed.wall), benchMedian(detailed.cpu), lod.tiles, lod.tiles + lod.tilesCulled,
                    lod.coarseTiles, lod.triangles, lod.drawCalls, lod.trianglesFacingAway, levelMs);
        // The frame as strips drawn at once, each by its own context and
        // thread (1: the frame as above), interleaved.
        {
            std::vector<int> counts = {1, 2, 3, 4};
            if (const char* env = std::getenv("ORIV_FRAME_PARTS"))
                counts = {1, std::max(1, std::atoi(env))};
            std::vector<std::unique_ptr<SceneParts>> split;
            for (int count : counts)
                split.push_back(count > 1 ? std::make_unique<SceneParts>(count) : nullptr);
            const auto frameIn = [&](size_t c) {
                if (split[c])
                    split[c]->drawColour(entries, nullptr, camera, BenchWidth, BenchHeight, fbo.handle(), nullptr);
                else
                    renderer.drawColour(entries, nullptr, camera, region);
                gl->glFinish();
            };
            std::vector<BenchTimes> times(counts.size());
            for (int i = 0; i < 32; ++i)
                for (size_t c = 0; c < counts.size(); ++c) {
                    if (i < 2)
                        frameIn(c); // uploads, and the strips find their balance
                    else
                        times[c].measure([&] { frameIn(c); });
                }
            frameIn(0);
            const QImage whole = fbo.toImage();
            for (size_t c = 0; c < counts.size(); ++c) {
                frameIn(c);
                const QImage drawn = fbo.toImage();
                int differ = 0;
                for (int y = 0; y < BenchHeight; ++y)
                    for (int x = 0; x < BenchWidth; ++x)
                        differ += drawn.pixel(x, y) != whole.pixel(x, y);
                const SceneRenderer::DrawCounts drew =
                    split[c] ? split[c]->lastDrawCounts() : renderer.lastDrawCounts();
                std::printf("frame as %d strips at once: median %.2f ms (cpu %.2f ms, %.2f ms on this thread); %zu "
                            "triangles handed over, %d pixels differ from one piece\n",
                            counts[c], benchMedian(times[c].wall), benchMedian(times[c].cpu),
                            benchMedian(times[c].thread), drew.triangles, differ);
            }
            if (QOpenGLContext::currentContext() != &context)
                context.makeCurrent(&surface);
        }
        fbo.release();
    }
    context.doneCurrent();

    // Picks: random pixels, ray through the picking trees.
    std::mt19937 random(9);
    std::uniform_real_distribution<double> px(0, BenchWidth), py(0, BenchHeight);
    int hits = 0;
    const int picks = 2000;
    timer.restart();
    for (int i = 0; i < picks; ++i) {
        ScenePick pick;
        hits += list.pick(camera.screen2WorldRay(px(random), py(random), BenchWidth, BenchHeight), nullptr, pick);
    }
    std::printf("pick: %.4f ms each (aim < 0.1 ms; %d of %d rays hit)\n", timer.nsecsElapsed() / 1e6 / picks, hits,
                picks);

    // Id image of the whole screen.
    OffscreenRenderer offscreen;
    const auto idImage = [&](const RenderList::Snapshot& drawn, const char* what) {
        BenchTimes idTimes;
        size_t found = 0;
        for (int i = 0; i < 11; ++i) {
            std::vector<ObjectInfo> ids;
            idTimes.measure([&] {
                offscreen.idsInRegion(drawn, nullptr, camera, BenchWidth, BenchHeight, 0, 0, BenchWidth,
                                      BenchHeight, ids);
            });
            found = ids.size();
        }
        // The first one uploads the meshes.
        idTimes.wall.erase(idTimes.wall.begin());
        idTimes.cpu.erase(idTimes.cpu.begin());
        idTimes.thread.erase(idTimes.thread.begin());
        std::printf("id image of the full screen%s: median %.2f ms (aim < 20 ms; cpu %.2f ms, %.2f ms of it on this "
                    "thread; %zu features visible)\n",
                    what, benchMedian(idTimes.wall), benchMedian(idTimes.cpu), benchMedian(idTimes.thread), found);
    };
    idImage(entries, "");
    idImage(levelledEntries, " through the level of detail");
    return 0;
}
