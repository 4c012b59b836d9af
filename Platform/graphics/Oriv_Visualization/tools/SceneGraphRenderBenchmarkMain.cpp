// The renderer benchmark's yardstick: the scene that OrivRenderBenchmark
// draws (written by its --export-scene), drawn by a general-purpose scene
// graph library through the same OpenGL, at the same size, into a
// framebuffer object on an offscreen pbuffer of the same display, and timed
// the same way: two frames to upload, then the median of 30, each ended by
// glFinish. Not part of the application: built only where that library is
// installed (scripts/render-anchor-benchmark installs it and runs both).
//   OrivSceneGraphRenderBenchmark <scene file> [--frame-image <png>]
//
// The scene is built as that library is ordinarily used: one geometry a
// mesh, its triangles' corners in vertex buffers with a normal each (the
// triangle's, for flat faces) and a colour, the fixed-function light from
// the eye (the renderer's light without a sun: 0.35 of even light and 0.65
// along the view), back faces of closed meshes culled, what lies on the
// ground lifted by the renderer's depth offset.

#include "BenchSceneFile.h"
#include "PipelineCounts.h"

#include <osg/CullFace>
#include <osg/Depth>
#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Image>
#include <osg/Light>
#include <osg/LightModel>
#include <osg/Material>
#include <osg/PolygonOffset>
#include <osgDB/WriteFile>
#include <osgViewer/Viewer>

#include <GL/gl.h>
#include <GL/glx.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <ctime>
#include <string>
#include <vector>

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

double cpuMs(clockid_t clock = CLOCK_PROCESS_CPUTIME_ID)
{
    timespec t{};
    clock_gettime(clock, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

osg::ref_ptr<osg::Geode> sceneGraph(const benchscene::Scene& scene, size_t& triangles)
{
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    triangles = 0;
    for (const benchscene::Mesh& mesh : scene.meshes) {
        osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
        osg::ref_ptr<osg::Vec3Array> normals = new osg::Vec3Array;
        osg::ref_ptr<osg::Vec4ubArray> colours = new osg::Vec4ubArray;
        const auto at = [&](uint32_t v) {
            return osg::Vec3(float(mesh.origin[0] + mesh.positions[3 * v]),
                             float(mesh.origin[1] + mesh.positions[3 * v + 1]),
                             float(mesh.origin[2] + mesh.positions[3 * v + 2]));
        };
        for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
            const osg::Vec3 a = at(mesh.indices[t]), b = at(mesh.indices[t + 1]), c = at(mesh.indices[t + 2]);
            osg::Vec3 n = (b - a) ^ (c - a);
            n.normalize();
            for (int k = 0; k < 3; ++k) {
                const uint32_t v = mesh.indices[t + size_t(k)];
                vertices->push_back(k == 0 ? a : k == 1 ? b : c);
                normals->push_back(n);
                colours->push_back(osg::Vec4ub(mesh.colors[4 * v], mesh.colors[4 * v + 1], mesh.colors[4 * v + 2],
                                               mesh.colors[4 * v + 3]));
            }
        }
        triangles += mesh.indices.size() / 3;
        osg::ref_ptr<osg::Geometry> geometry = new osg::Geometry;
        geometry->setUseDisplayList(false);
        geometry->setUseVertexBufferObjects(true);
        geometry->setVertexArray(vertices);
        geometry->setNormalArray(normals, osg::Array::BIND_PER_VERTEX);
        geometry->setColorArray(colours, osg::Array::BIND_PER_VERTEX);
        geometry->addPrimitiveSet(new osg::DrawArrays(GL_TRIANGLES, 0, GLsizei(vertices->size())));
        osg::StateSet* state = geometry->getOrCreateStateSet();
        if (mesh.closed)
            state->setAttributeAndModes(new osg::CullFace(osg::CullFace::BACK), osg::StateAttribute::ON);
        if (!mesh.ground)
            state->setAttributeAndModes(new osg::PolygonOffset(-1.0f, -2.0f), osg::StateAttribute::ON);
        geode->addDrawable(geometry);
    }
    osg::StateSet* state = geode->getOrCreateStateSet();
    osg::ref_ptr<osg::Material> material = new osg::Material;
    material->setColorMode(osg::Material::AMBIENT_AND_DIFFUSE);
    material->setSpecular(osg::Material::FRONT_AND_BACK, osg::Vec4(0, 0, 0, 1));
    state->setAttributeAndModes(material, osg::StateAttribute::ON);
    osg::ref_ptr<osg::LightModel> model = new osg::LightModel;
    model->setAmbientIntensity(osg::Vec4(0, 0, 0, 1));
    model->setTwoSided(true);
    state->setAttributeAndModes(model, osg::StateAttribute::ON);
    state->setMode(GL_LIGHTING, osg::StateAttribute::ON);
    state->setAttributeAndModes(new osg::Depth(osg::Depth::LEQUAL), osg::StateAttribute::ON);
    return geode;
}

// Ends each frame's drawing on the GPU, as the renderer's benchmark does.
struct FinishFrame : osg::Camera::DrawCallback {
    mutable std::string renderer;
    void operator()(osg::RenderInfo&) const override
    {
        if (renderer.empty())
            if (const GLubyte* name = glGetString(GL_RENDERER))
                renderer = reinterpret_cast<const char*>(name);
        glFinish();
    }
};

// Counts what the GPU does for one frame, between the camera's first and
// last drawing.
struct CountFrame : osg::Camera::DrawCallback {
    bool ending = false;
    explicit CountFrame(bool ending) : ending(ending) {}
    void operator()(osg::RenderInfo&) const override;
};

std::unique_ptr<benchscene::PipelineCounts> countsOfFrame;

void CountFrame::operator()(osg::RenderInfo&) const
{
    if (!ending) {
        if (!countsOfFrame)
            countsOfFrame = std::make_unique<benchscene::PipelineCounts>([](const char* name) {
                return reinterpret_cast<void*>(glXGetProcAddress(reinterpret_cast<const GLubyte*>(name)));
            });
        countsOfFrame->begin();
    } else if (countsOfFrame) {
        countsOfFrame->end("  the frame");
    }
}

std::string loadAverage()
{
    double load[3] = {0, 0, 0};
    if (getloadavg(load, 3) != 3)
        return "unknown";
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %.2f %.2f", load[0], load[1], load[2]);
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    std::string scenePath, imagePath;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--frame-image" && i + 1 < argc)
            imagePath = argv[++i];
        else if (scenePath.empty() && arg.rfind("--", 0) != 0)
            scenePath = arg;
        else
            scenePath.clear(), i = argc;
    }
    if (scenePath.empty()) {
        std::fprintf(stderr, "usage: %s <scene file> [--frame-image <png>]\n", argv[0]);
        return 2;
    }
    benchscene::Scene scene;
    if (!benchscene::read(scene, scenePath)) {
        std::fprintf(stderr, "cannot read the scene %s\n", scenePath.c_str());
        return 1;
    }
    size_t triangles = 0;
    osg::ref_ptr<osg::Geode> root = sceneGraph(scene, triangles);

    osg::ref_ptr<osg::GraphicsContext::Traits> traits = new osg::GraphicsContext::Traits;
    traits->readDISPLAY(); // the display xvfb-run gives
    traits->setUndefinedScreenDetailsToDefaultScreen();
    traits->x = 0;
    traits->y = 0;
    traits->width = scene.width;
    traits->height = scene.height;
    traits->red = traits->green = traits->blue = traits->alpha = 8;
    traits->depth = 24;
    traits->stencil = 8;
    traits->pbuffer = true;
    traits->doubleBuffer = false;
    traits->windowDecoration = false;
    traits->vsync = false;
    osg::ref_ptr<osg::GraphicsContext> gc = osg::GraphicsContext::createGraphicsContext(traits.get());
    if (!gc || !gc->valid()) {
        std::fprintf(stderr, "no offscreen OpenGL context: run under xvfb-run (scripts/render-anchor-benchmark)\n");
        return 1;
    }

    osgViewer::Viewer viewer;
    viewer.setThreadingModel(osgViewer::Viewer::SingleThreaded);
    viewer.setLightingMode(osg::View::HEADLIGHT);
    osg::Light* light = viewer.getLight();
    light->setAmbient(osg::Vec4(0.35f, 0.35f, 0.35f, 1));
    light->setDiffuse(osg::Vec4(0.65f, 0.65f, 0.65f, 1));
    light->setSpecular(osg::Vec4(0, 0, 0, 1));
    light->setPosition(osg::Vec4(0, 0, 1, 0));
    osg::Camera* camera = viewer.getCamera();
    camera->setGraphicsContext(gc.get());
    camera->setViewport(0, 0, scene.width, scene.height);
    camera->setRenderTargetImplementation(osg::Camera::FRAME_BUFFER_OBJECT);
    osg::ref_ptr<osg::Image> image;
    if (!imagePath.empty()) {
        image = new osg::Image;
        image->allocateImage(scene.width, scene.height, 1, GL_RGBA, GL_UNSIGNED_BYTE);
        camera->attach(osg::Camera::COLOR_BUFFER, image.get());
    } else {
        camera->attach(osg::Camera::COLOR_BUFFER, GL_RGBA8);
    }
    camera->attach(osg::Camera::PACKED_DEPTH_STENCIL_BUFFER, GL_DEPTH24_STENCIL8_EXT);
    camera->setClearColor(osg::Vec4(scene.clear[0], scene.clear[1], scene.clear[2], scene.clear[3]));
    camera->setClearMask(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    camera->setComputeNearFarMode(osg::CullSettings::DO_NOT_COMPUTE_NEAR_FAR);
    camera->setProjectionMatrix(osg::Matrixd(scene.projection));
    camera->setViewMatrix(osg::Matrixd(scene.view));
    osg::ref_ptr<FinishFrame> finish = new FinishFrame;
    camera->setFinalDrawCallback(finish.get());
    viewer.setSceneData(root.get());
    viewer.setCameraManipulator(nullptr);
    viewer.realize();

    std::printf("scene: %zu triangles in %zu meshes\n", triangles, scene.meshes.size());
    std::printf("load average: %s\n", loadAverage().c_str());
    for (int i = 0; i < 2; ++i)
        viewer.frame(); // uploads the buffers
    std::printf("OpenGL: %s\n", finish->renderer.c_str());
    if (image) {
        if (!osgDB::writeImageFile(*image, imagePath))
            std::fprintf(stderr, "cannot write %s\n", imagePath.c_str());
        return 0;
    }
    std::vector<double> wall, cpu, thread;
    for (int i = 0; i < 30; ++i) {
        const double cpuStart = cpuMs(), threadStart = cpuMs(CLOCK_THREAD_CPUTIME_ID);
        const auto start = std::chrono::steady_clock::now();
        viewer.frame();
        wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        cpu.push_back(cpuMs() - cpuStart);
        thread.push_back(cpuMs(CLOCK_THREAD_CPUTIME_ID) - threadStart);
    }
    // Its traversals and llvmpipe's preparing of the triangles run on this
    // thread; the rasterising on llvmpipe's own.
    std::printf("scene graph frame at %d x %d: median %.2f ms (cpu %.2f ms, %.2f ms of it on this thread)\n",
                scene.width, scene.height, median(wall), median(cpu), median(thread));
    osg::ref_ptr<CountFrame> first = new CountFrame(false), last = new CountFrame(true);
    camera->setInitialDrawCallback(first.get());
    camera->setPostDrawCallback(last.get());
    viewer.frame();
    return 0;
}
