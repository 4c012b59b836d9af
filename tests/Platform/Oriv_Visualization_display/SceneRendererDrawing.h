#pragma once

// A scene renderer drawing into a framebuffer object of its own OpenGL 3.3
// context, the camera straight down, north up; for the renderer's drawing
// tests.

#include <Oriv_Visualization/BrivoCamera.h>
#include <Oriv_Visualization/ModelInstances.h>
#include <Oriv_Visualization/RenderList.h>
#include <Oriv_Visualization/SceneRenderer.h>

#include <common/TestSupport.h>

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions_3_3_Core>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int rendererTestWidth = 200;
constexpr int rendererTestHeight = 150;

// The mesh as a model in its own coordinates (about 0), to be placed.
inline std::shared_ptr<const kvon::InstanceModel> rendererTestModel(const kvon::SceneMesh& mesh)
{
    auto own = std::make_shared<kvon::SceneMesh>(mesh);
    for (kvon::Vec3f& p : own->positions)
        p = kvon::Vec3f(kvon::Vec3d(p) + own->origin);
    own->origin = kvon::Vec3d();
    return kvon::InstanceModel::Make(own);
}

// A box of `side` by `side` by `height` from (x, y, 0), its faces wound
// outwards, appended to the mesh as one feature.
inline void rendererTestBox(kvon::SceneMesh& mesh, const kvon::ObjectInfo& object, double x, double y, double side,
                            double height, const kvon::Color& colour)
{
    std::vector<kvon::Vec3d> c;
    for (int k = 0; k < 8; ++k)
        c.push_back(kvon::Vec3d(x + ((k & 1) ? side : 0.0), y + ((k & 2) ? side : 0.0), (k & 4) ? height : 0.0));
    // Counter-clockwise seen from outside.
    const std::vector<uint32_t> faces{0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4,
                                      2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5};
    mesh.addFeature(object, c, faces, colour);
}

} // namespace

struct SceneRendererDrawing : ::testing::Test {
    // The fixture holds GL objects: the application must exist before it does.
    static void SetUpTestSuite() { oriv::test::app(); }
    void SetUp() override
    {
        oriv::test::app();
        QSurfaceFormat format;
        format.setVersion(3, 3);
        format.setProfile(QSurfaceFormat::CoreProfile);
        format.setDepthBufferSize(24);
        context.setFormat(format);
        ASSERT_TRUE(context.create()) << "no OpenGL: run under xvfb-run";
        surface.setFormat(context.format());
        surface.create();
        ASSERT_TRUE(context.makeCurrent(&surface));
        renderer = std::make_unique<kvon::SceneRenderer>();
        ASSERT_TRUE(renderer->initialize()) << "no OpenGL 3.3 core profile";
        fbo = std::make_unique<QOpenGLFramebufferObject>(rendererTestWidth, rendererTestHeight,
                                                         QOpenGLFramebufferObject::CombinedDepthStencil);
        ASSERT_TRUE(fbo->bind());
        // Straight down, north up.
        camera.setViewPoint(kvon::ViewPoint(kvon::Vec3d(0, 0, 100), kvon::Vec3d(0, 0, 0), kvon::Vec3d(0, 1, 0)));
        camera.setViewportSize(rendererTestWidth, rendererTestHeight);
    }

    void TearDown() override
    {
        if (!context.isValid())
            return;
        context.makeCurrent(&surface);
        fbo.reset();
        renderer.reset(); // frees its GL objects while the context is current
        context.doneCurrent();
    }

    void draw(const kvon::RenderList& list, const kvon::SceneRenderer::Region& region)
    {
        kvon::SceneRenderer::fitClipRange(camera, list.snapshot());
        renderer->drawColour(list.snapshot(), nullptr, camera, region);
    }
    void draw(const kvon::RenderList& list)
    {
        draw(list, kvon::SceneRenderer::Region::whole(rendererTestWidth, rendererTestHeight));
    }

    QColor pixelAt(const QImage& image, const kvon::Vec3d& world) const
    {
        const kvon::Vec3d s = camera.world2Screen(world, rendererTestWidth, rendererTestHeight);
        return image.pixelColor(int(std::floor(s.x)), int(std::floor(s.y)));
    }

    QOpenGLContext context;
    QOffscreenSurface surface;
    std::unique_ptr<kvon::SceneRenderer> renderer;
    std::unique_ptr<QOpenGLFramebufferObject> fbo;
    kvon::BrivoCamera camera;
};

// A framebuffer of the fixture's size for the id image: one unsigned
// integer a pixel, with depth. Made and freed with the context current.
struct SceneRendererIdTarget {
    bool create(QOpenGLContext& context)
    {
        gl = context.versionFunctions<QOpenGLFunctions_3_3_Core>();
        if (!gl || !gl->initializeOpenGLFunctions())
            return false;
        gl->glGenRenderbuffers(2, buffers);
        gl->glBindRenderbuffer(GL_RENDERBUFFER, buffers[0]);
        gl->glRenderbufferStorage(GL_RENDERBUFFER, GL_R32UI, rendererTestWidth, rendererTestHeight);
        gl->glBindRenderbuffer(GL_RENDERBUFFER, buffers[1]);
        gl->glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, rendererTestWidth, rendererTestHeight);
        gl->glGenFramebuffers(1, &fbo);
        gl->glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        gl->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers[0]);
        gl->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, buffers[1]);
        return gl->glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    // Its pixels, bottom row first.
    std::vector<uint32_t> pixels() const
    {
        std::vector<uint32_t> out(size_t(rendererTestWidth) * rendererTestHeight);
        gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
        gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
        gl->glReadPixels(0, 0, rendererTestWidth, rendererTestHeight, GL_RED_INTEGER, GL_UNSIGNED_INT, out.data());
        return out;
    }
    void destroy()
    {
        if (!gl)
            return;
        gl->glDeleteFramebuffers(1, &fbo);
        gl->glDeleteRenderbuffers(2, buffers);
        gl = nullptr;
    }

    QOpenGLFunctions_3_3_Core* gl = nullptr;
    GLuint fbo = 0;
    GLuint buffers[2] = {0, 0};
};
