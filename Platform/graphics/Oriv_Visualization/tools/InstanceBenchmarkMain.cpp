// Placed-model benchmark: 10,000 trees (the shipped tree model, read from
// the application folder's library) placed on a 100 x 100 grid 8 m apart,
// drawn as placed models with their levels of detail, against the same
// count of boxes (the tree's size) drawn as features, and the trees' own
// triangles drawn as features (each tree copied into the tile meshes, as a
// single model is drawn), each scene over the same flat ground in 4 x 4
// tiles. Prints, for each, the median frame while
// the camera orbits the grove (120 frames at 1920 x 1080, once round, from
// 35 degrees above at 1.2 times its half diagonal), its CPU time, what the
// frames handed over, and the time of one pick. Needs OpenGL 3.3
// (scripts/instance-benchmark runs it under xvfb-run). Not a test: it only
// reports.
//   OrivInstanceBenchmark [trees]

#include <Oriv_Platform/TimingTool.h>
#include <Oriv_Visualization/BrivoCamera.h>
#include <Oriv_Visualization/ContourLinesConfig.h>
#include <Oriv_Visualization/ModelInstances.h>
#include <Oriv_Visualization/ModelMesh.h>
#include <Oriv_Visualization/RenderList.h>
#include <Oriv_Visualization/SceneRenderer.h>
#include <Oriv_Visualization/VisOptions.h>

#include "OffscreenBench.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

using namespace kvon;

namespace {

constexpr int InstanceBenchWidth = 1920;
constexpr int InstanceBenchHeight = 1080;
constexpr double InstanceBenchSpacing = 8.0;
constexpr int InstanceBenchTiles = 4;
constexpr int InstanceBenchFrames = 120;

// The tile of a grid point.
int instanceBenchTile(double v, double side)
{
    return std::clamp(int(std::floor(v / side * InstanceBenchTiles)), 0, InstanceBenchTiles - 1);
}

std::shared_ptr<const SceneMesh> instanceBenchGround(double side, int tx, int ty)
{
    auto mesh = std::make_shared<SceneMesh>();
    const double step = side / InstanceBenchTiles, x0 = tx * step, y0 = ty * step;
    mesh->addFeature(ObjectInfo(1, 1),
                     {Vec3d(x0, y0, 0), Vec3d(x0 + step, y0, 0), Vec3d(x0 + step, y0 + step, 0), Vec3d(x0, y0 + step, 0)},
                     {0, 1, 2, 0, 2, 3}, Color(120, 140, 100));
    return mesh;
}

enum class InstanceBenchKind { Placed, Boxes, Copies };

// Every tile: the ground, and the trees as placed models, as boxes or as
// copies of the model's triangles.
void instanceBenchScene(RenderList& list, int trees, const std::shared_ptr<const InstanceModel>& model,
                        const ModelMesh& mesh, InstanceBenchKind kind, size_t& triangles)
{
    const bool placed = kind == InstanceBenchKind::Placed;
    const int side = std::max(1, int(std::ceil(std::sqrt(double(trees)))));
    const double extent = side * InstanceBenchSpacing;
    std::vector<std::vector<Mat4d>> placements(InstanceBenchTiles * InstanceBenchTiles);
    std::vector<std::vector<ObjectInfo>> objects(placements.size());
    std::vector<SceneMesh> boxes(placements.size());
    const BBox3d box = model->bounds();
    triangles = 0;
    for (int i = 0; i < trees; ++i) {
        const double x = (i % side + 0.5) * InstanceBenchSpacing, y = (i / side + 0.5) * InstanceBenchSpacing;
        const size_t t = size_t(instanceBenchTile(x, extent) * InstanceBenchTiles + instanceBenchTile(y, extent));
        const ObjectInfo object(2, i + 1);
        if (placed) {
            placements[t].push_back(Mat4d::translation(Vec3d(x, y, 0)));
            objects[t].push_back(object);
            continue;
        }
        if (kind == InstanceBenchKind::Copies) {
            ModelMeshReader::AddToSceneMesh(boxes[t], object, mesh, Mat4d::translation(Vec3d(x, y, 0)));
            continue;
        }
        std::vector<Vec3d> corners;
        for (int c = 0; c < 8; ++c)
            corners.push_back(Vec3d(x + (c & 1 ? box.max.x : box.min.x), y + (c & 2 ? box.max.y : box.min.y),
                                    c & 4 ? box.max.z : box.min.z));
        boxes[t].addFeature(object, corners,
                            {0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4,
                             2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5},
                            Color(60, 120, 50));
    }
    for (int tx = 0; tx < InstanceBenchTiles; ++tx)
        for (int ty = 0; ty < InstanceBenchTiles; ++ty) {
            const size_t t = size_t(tx * InstanceBenchTiles + ty);
            const TileCoords tile(tx, ty, 10);
            list.setTile(0, tile, {instanceBenchGround(extent, tx, ty)}, true);
            triangles += 2;
            if (placed) {
                if (auto instances = ModelInstances::Make(model, placements[t], objects[t])) {
                    triangles += instances->count() * model->levels().front().mesh->triangleCount();
                    list.setTileTrees(1, tile, {}, false, {}, {instances});
                }
            } else if (boxes[t].triangleCount() > 0) {
                boxes[t].closed = kind == InstanceBenchKind::Boxes;
                triangles += boxes[t].triangleCount();
                list.setTile(1, tile, {std::make_shared<const SceneMesh>(std::move(boxes[t]))});
            }
        }
}

struct InstanceBenchResult {
    double frameMs = 0.0, cpuMs = 0.0, pickMs = 0.0;
    SceneRenderer::DrawCounts counts;
};

InstanceBenchResult instanceBenchOrbit(SceneRenderer& renderer, QOpenGLFunctions* gl, const RenderList& list,
                                       double extent)
{
    const RenderList::Snapshot entries = list.snapshot();
    const Vec3d centre(extent / 2, extent / 2, 0);
    const double radius = 1.2 * extent / std::sqrt(2.0);
    const auto region = SceneRenderer::Region::whole(InstanceBenchWidth, InstanceBenchHeight);
    std::vector<double> wall, cpu;
    InstanceBenchResult result;
    for (int i = -10; i < InstanceBenchFrames; ++i) { // ten frames first: uploads and shader builds
        const double a = 2.0 * M_PI * std::max(0, i) / InstanceBenchFrames;
        BrivoCamera camera;
        camera.setViewportSize(InstanceBenchWidth, InstanceBenchHeight);
        camera.setViewPoint(ViewPoint(centre + Vec3d(radius * std::cos(a) * std::cos(0.61),
                                                     radius * std::sin(a) * std::cos(0.61), radius * std::sin(0.61)),
                                      centre, Vec3d(0, 0, 1)));
        SceneRenderer::fitClipRange(camera, entries);
        QElapsedTimer timer;
        const double c0 = benchCpuMs(CLOCK_PROCESS_CPUTIME_ID);
        timer.start();
        renderer.drawColour(entries, nullptr, camera, region);
        gl->glFinish();
        if (i >= 0) {
            wall.push_back(timer.nsecsElapsed() / 1e6);
            cpu.push_back(benchCpuMs(CLOCK_PROCESS_CPUTIME_ID) - c0);
        }
        if (i == 0)
            result.counts = renderer.lastDrawCounts();
    }
    result.frameMs = benchMedian(wall);
    result.cpuMs = benchMedian(cpu);
    // One pick down onto the grove's middle.
    std::vector<double> picks;
    for (int k = 0; k < 21; ++k) {
        QElapsedTimer timer;
        timer.start();
        ScenePick pick;
        list.pick(Ray(centre + Vec3d(0.3 * k, 0.2 * k, 100), Vec3d(0, 0, -1)), nullptr, pick);
        picks.push_back(timer.nsecsElapsed() / 1e6);
    }
    result.pickMs = benchMedian(picks);
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QGuiApplication app(argc, argv);
    // [trees] [--shadows]: with the sun's shadows on (the sun low in the south-east).
    int trees = 10000;
    bool shadows = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--shadows") == 0)
            shadows = true;
        else
            trees = std::max(1, std::atoi(argv[i]));
    }
    const QString file = QDir(QCoreApplication::applicationDirPath())
                             .filePath(QStringLiteral("LocalLibrary/SharedAssets/Models/Trees/BroadleafTree.obj"));
    std::wstring error;
    const auto mesh = ModelMeshReader::Read(file.toStdWString(), ModelMeshOptions(), error);
    if (!mesh) {
        std::fprintf(stderr, "%ls\n", error.c_str());
        return 1;
    }
    // The shipped style's levels: coarser from 150 m, twice.
    const auto model = InstanceModel::FromModelMesh(*mesh, 150.0, 2);
    std::printf("tree model: %zu triangles, levels:", model->levels().front().mesh->triangleCount());
    for (const auto& level : model->levels())
        std::printf(" %zu from %.0f m", level.mesh->triangleCount(), level.fromDistance);
    std::printf("\n");

    QOpenGLContext context;
    QOffscreenSurface surface;
    if (!benchOffscreenContext(context, surface, "scripts/instance-benchmark"))
        return 1;
    std::printf("load average: %s\n", TimingTool::LoadAverage().c_str());
    std::printf("OpenGL: %s\n", reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER)));
    const double extent = std::ceil(std::sqrt(double(trees))) * InstanceBenchSpacing;
    {
        SceneRenderer renderer;
        if (!renderer.initialize()) {
            std::fprintf(stderr, "no OpenGL 3.3 core profile\n");
            return 1;
        }
        if (shadows) {
            VisOptions options;
            options.shadows = true;
            options.sunAltitude = 35.0f;
            options.sunAzimuth = 135.0f;
            renderer.setDrawSettings(options, ContourLinesConfig(), false);
        }
        std::printf("shadows: %s\n", shadows ? "on" : "off");
        QOpenGLFramebufferObject fbo(InstanceBenchWidth, InstanceBenchHeight,
                                     QOpenGLFramebufferObject::CombinedDepthStencil);
        fbo.bind();
        for (const InstanceBenchKind kind : {InstanceBenchKind::Placed, InstanceBenchKind::Boxes, InstanceBenchKind::Copies}) {
            RenderList list;
            size_t triangles = 0;
            instanceBenchScene(list, trees, model, *mesh, kind, triangles);
            const InstanceBenchResult r = instanceBenchOrbit(renderer, context.functions(), list, extent);
            std::printf("%d %s: %zu triangles in full; orbit median frame %.1f ms (%.1f frames a second), CPU %.1f ms; "
                        "first frame handed over %zu triangles in %zu draw calls, %zu places drawn, %zu culled; "
                        "pick %.3f ms\n",
                        trees,
                        kind == InstanceBenchKind::Placed  ? "trees as placed models"
                        : kind == InstanceBenchKind::Boxes ? "boxes as features"
                                                           : "trees copied into the features' meshes",
                        triangles, r.frameMs,
                        r.frameMs > 0 ? 1000.0 / r.frameMs : 0.0, r.cpuMs, r.counts.triangles, r.counts.drawCalls,
                        r.counts.instances, r.counts.instancesCulled, r.pickMs);
            renderer.collectGarbage();
        }
    }
    context.doneCurrent();
    return 0;
}
